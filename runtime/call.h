#pragma once
// Screens and procedures are run by name with their arguments by reference: the caller
// waits, and reads the results from its own variables when the call returns.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/types.h"
#include "runtime/args.h"
#include "runtime/host.h"

namespace runtime {

class Screen;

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
// The same, except that a screen whose class is open already gets a window of its own: a
// record opened from its pick list's Agregar opens that list again from its Seleccionar.
// The open one keeps its parameters, filters and rows.
bool callAnother(std::string_view module, const Args& args = {});
// The same calls, telling how a list ended: no module of that name, left without a choice
// (Esc, Salir, the close box), or a row handed back. The answer is the called screen's own,
// whatever values it hands back on a cancel; a procedure always hands its results back.
enum class Pick { Missing, Left, Chosen };
Pick pick(std::string_view module, const Args& args = {});
Pick pickAnother(std::string_view module, const Args& args = {});
// "El programa <module> no está disponible en esta versión".
std::string unavailableText(std::string_view module);

class Field;
// F4 on a field: the pick list gets the field's value (or `passed`) by reference, between
// `before` and `after`, the list's other parameters, and the field takes the value that
// comes back, as chosen, also what a list left without a choice hands back then. A module
// that is not there leaves the field as it was; false then.
bool prompt(Field& field, std::string_view module, std::vector<Ref> before = {},
            std::vector<Ref> after = {}, std::optional<db::Value> passed = std::nullopt);
// The same on a record: the field takes only a row chosen; a list left without a choice
// leaves it as it was, whatever it hands back. True only when a row was chosen.
bool promptChoice(Field& field, std::string_view module, std::vector<Ref> before = {},
                  std::vector<Ref> after = {});

// Open screens, oldest first; the last one is the active screen.
const std::vector<Screen*>& openScreens();
Screen* activeScreen();
Screen* openScreen(std::string_view className);

}  // namespace runtime
