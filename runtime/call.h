#pragma once
// Screens and procedures are run by name with their arguments by reference: the caller
// waits, and reads the results from its own variables when the call returns.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "db/types.h"

namespace runtime {

class Screen;

// A reference to one of the caller's variables.
using Ref = std::variant<std::int64_t*, std::string*, db::Decimal*, db::Date*>;

class Args {
 public:
  Args() = default;
  Args(std::initializer_list<Ref> refs) : refs_(refs) {}
  explicit Args(std::vector<Ref> refs) : refs_(std::move(refs)) {}  // a count known at run time
  std::size_t size() const { return refs_.size(); }
  db::Value get(std::size_t i) const;  // the referenced variable's value
  void put(std::size_t i, const db::Value& value) const;  // writes the variable back
  std::int64_t& integer(std::size_t i) const { return *std::get<std::int64_t*>(refs_.at(i)); }
  std::string& text(std::size_t i) const { return *std::get<std::string*>(refs_.at(i)); }
  db::Decimal& decimal(std::size_t i) const { return *std::get<db::Decimal*>(refs_.at(i)); }
  db::Date& date(std::size_t i) const { return *std::get<db::Date*>(refs_.at(i)); }

 private:
  std::vector<Ref> refs_;
};

using ScreenFactory = std::function<std::unique_ptr<Screen>()>;
using Procedure = std::function<void(const Args&)>;

void registerScreen(std::string module, ScreenFactory factory);
void registerProcedure(std::string module, Procedure procedure);
bool isRegistered(std::string_view module);
// The modules registered as screens, in name order.
std::vector<std::string> registeredScreens();
// Builds a registered screen without opening it (nothing when the module is no screen).
std::unique_ptr<Screen> makeScreen(std::string_view module);

// Runs a screen (modal; returns when it has closed, with the return copies written back)
// or a procedure. A screen whose class is already open is not opened a second time: the
// call returns at once, arguments as passed; a pick list is opened at every call. False
// when no module of that name exists: the arguments stay as passed and the status bar
// says so (unavailableText).
bool call(std::string_view module, const Args& args = {});
// "El programa <module> no está disponible en esta versión".
std::string unavailableText(std::string_view module);

class Field;
// F4 on a field: the pick list gets the field's value (or `passed`) by reference, between
// `before` and `after`, the list's other parameters, and the field takes the value that
// comes back, as chosen. A module that is not there leaves the field as it was; false then.
bool prompt(Field& field, std::string_view module, std::vector<Ref> before = {},
            std::vector<Ref> after = {}, std::optional<db::Value> passed = std::nullopt);

// Open screens, oldest first; the last one is the active screen.
const std::vector<Screen*>& openScreens();
Screen* activeScreen();
Screen* openScreen(std::string_view className);

// Shows a screen modally. The program installs the Qt host; tests the scripted one.
class Host {
 public:
  virtual ~Host() = default;
  // Runs the user interaction of an open, activated screen until it closes.
  virtual void show(Screen& screen) = 0;
  // The model changed in a way the view should mirror (values, visibility, focus).
  virtual void refresh(Screen&) {}
  // The screen's menu bar timer was armed (50 ms after an activation).
  virtual void armMenuTimer(Screen& screen);
  // Help was asked for at a topic (0: the help file without a topic).
  virtual void showHelp(Screen& screen, int topic) { (void)screen, (void)topic; }
};
Host& host();
void setHost(Host* host);

}  // namespace runtime
