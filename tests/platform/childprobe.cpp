// A program of the tests' own: it sets up its drivers as the workstation does at its start,
// says where its driver manager now reads them, and starts a program as the workstation
// starts one, env, which writes the environment it was given, as given, after that line.
#include <cstdlib>
#include <iostream>

#include "db/driverlogs.h"
#include "platform/launcher.h"

int main() {
  db::quietDriverLogs();
  const char* drivers = std::getenv("ODBCSYSINI");
  std::cout << (drivers ? drivers : "") << std::endl;
  return platform::runAndWait({"env"});
}
