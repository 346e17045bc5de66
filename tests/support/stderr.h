#pragma once
// What the program writes to the standard error while a piece of a test runs: the lines it
// gives with nobody there to answer ("quorvel: ..."), without their prefix.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

inline std::vector<std::string> programErrorLines(const std::function<void()>& run) {
  std::fflush(stderr);
  std::FILE* out = std::tmpfile();
  const int saved = ::dup(2);
  ::dup2(::fileno(out), 2);
  run();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::rewind(out);
  std::vector<std::string> lines;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, out)) {
    std::string line(buffer);
    if (line.rfind("quorvel: ", 0) == 0) lines.push_back(line.substr(9, line.find_last_not_of('\n') - 8));
  }
  std::fclose(out);
  return lines;
}

}  // namespace testsupport
