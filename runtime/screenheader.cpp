// A screen's title and user header, read through the procedures that know the company
// and the user.
#include "runtime/call.h"
#include "runtime/screen.h"

namespace runtime {

void Screen::loadTitle() {
  title = std::string(40, ' ');
  call("pgetnemp", {&title});
}

Field& Screen::asTitle(Field& field) {
  return field.displayOnly().tooltip("Nombre de la Empresa").at({.header = true});
}

void Screen::loadUserHeader() {
  hasUserHeader = true;
  call("puspusu", {&user.userCode, &user.userName, &user.workstation, &user.branchCode,
                   &user.branchName, &user.title});
  title = user.title;
  user.date = db::Date::today();
}

}  // namespace runtime
