#include "runtime/call.h"

#include <algorithm>
#include <map>
#include <optional>

#include "runtime/field.h"
#include "runtime/screen.h"
#include "runtime/statusbar.h"

namespace runtime {
namespace {

struct Registry {
  std::map<std::string, ScreenFactory, std::less<>> screens;
  std::map<std::string, Procedure, std::less<>> procedures;
  std::vector<Screen*> open;
  // module -> its window class, for the screens that keep one instance per class
  std::map<std::string, std::string, std::less<>> classOf;
};
Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

// A module is a screen or a procedure: the last registration of its name counts.
void registerScreen(std::string module, ScreenFactory f) {
  registry().classOf.erase(module);
  if (auto it = registry().procedures.find(module); it != registry().procedures.end())
    registry().procedures.erase(it);
  registry().screens[std::move(module)] = std::move(f);
}
void registerProcedure(std::string module, Procedure p) {
  if (auto it = registry().screens.find(module); it != registry().screens.end()) {
    registry().classOf.erase(module);
    registry().screens.erase(it);
  }
  registry().procedures[std::move(module)] = std::move(p);
}
bool isRegistered(std::string_view m) {
  return registry().screens.count(m) || registry().procedures.count(m);
}

std::string unavailableText(std::string_view module) {
  return "El programa " + std::string(module) + " no está disponible en esta versión";
}

namespace {
Pick promptField(Field& field, std::string_view module, std::vector<Ref> before, std::vector<Ref> after,
                 const db::Value& passed, bool chosenOnly) {
  return std::visit(
      [&](auto value) {
        before.push_back(&value);
        before.insert(before.end(), after.begin(), after.end());
        // The list is about the field: its window stands clear of it.
        std::optional<Screen::About> about;
        if (!openScreens().empty()) about.emplace(*openScreens().back(), &field);
        const Pick p = pick(module, Args(std::move(before)));
        if (p == Pick::Chosen || (p == Pick::Left && !chosenOnly)) field.choose(value);
        return p;
      },
      passed);
}
}  // namespace

bool prompt(Field& field, std::string_view module, std::vector<Ref> before, std::vector<Ref> after,
            std::optional<db::Value> passed) {
  return promptField(field, module, std::move(before), std::move(after), passed ? *passed : field.value(),
                     false) != Pick::Missing;
}

bool promptChoice(Field& field, std::string_view module, std::vector<Ref> before, std::vector<Ref> after) {
  return promptField(field, module, std::move(before), std::move(after), field.value(), true) == Pick::Chosen;
}

std::vector<std::string> registeredScreens() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : registry().screens) names.push_back(name);
  return names;
}

std::unique_ptr<Screen> makeScreen(std::string_view module) {
  auto f = registry().screens.find(module);
  if (f == registry().screens.end()) return nullptr;
  return f->second();
}

namespace {
Pick run(std::string_view module, const Args& args, bool another) {
  auto& r = registry();
  if (auto p = r.procedures.find(module); p != r.procedures.end()) {
    p->second(args);
    return Pick::Chosen;
  }
  auto f = r.screens.find(module);
  if (f == r.screens.end()) {
    statusBar().setMessage(unavailableText(module));
    return Pick::Missing;
  }
  // One instance per class: a screen whose window is open is not built a second time.
  // A pick list is the exception: it opens once per call, also over the record that its own
  // Agregar opened, so that the record's Seleccionar and F4 reach it again. The record is
  // open then, so the nested list's Agregar returns at once: the nesting stops there.
  if (!another)
    if (auto c = r.classOf.find(module); c != r.classOf.end() && openScreen(c->second)) return Pick::Left;
  std::unique_ptr<Screen> screen = f->second();
  if (screen->kind() != ScreenKind::PickList) {
    r.classOf.insert_or_assign(std::string(module), screen->info().className);
    if (!another && openScreen(screen->info().className)) return Pick::Left;
  }
  Screen* beneath = r.open.empty() ? nullptr : r.open.back();
  r.open.push_back(screen.get());
  // An exception out of the screen must not leave it listed as open once it is gone, nor
  // its texts on the status bar.
  struct Listed {
    std::vector<Screen*>& open;
    Screen* screen;
    Screen* beneath;
    ~Listed() {
      if (auto it = std::find(open.begin(), open.end(), screen); it != open.end()) open.erase(it);
      statusBar().release(screen);
      statusBar().setOwner(beneath);
    }
  };
  {
    Listed listed{r.open, screen.get(), beneath};
    statusBar().setOwner(screen.get());
    screen->load(args);
    screen->activate();
    if (!screen->isClosed()) host().show(*screen);
    if (!screen->isClosed()) screen->close();
    screen->unload();
  }
  const Pick ended = screen->chose() ? Pick::Chosen : Pick::Left;
  screen.reset();
  // The screen beneath becomes active again.
  if (beneath && !beneath->isClosed()) beneath->activate();
  return ended;
}
}  // namespace

bool call(std::string_view module, const Args& args) { return run(module, args, false) != Pick::Missing; }

bool callAnother(std::string_view module, const Args& args) {
  return run(module, args, true) != Pick::Missing;
}

Pick pick(std::string_view module, const Args& args) { return run(module, args, false); }

Pick pickAnother(std::string_view module, const Args& args) { return run(module, args, true); }

const std::vector<Screen*>& openScreens() { return registry().open; }
Screen* activeScreen() { return registry().open.empty() ? nullptr : registry().open.back(); }
Screen* openScreen(std::string_view className) {
  for (auto* s : registry().open)
    if (s->info().className == className) return s;
  return nullptr;
}

}  // namespace runtime
