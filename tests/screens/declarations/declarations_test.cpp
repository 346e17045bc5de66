// Every registered screen, built headless: its declarations against the schema and the tab
// order, its events, and every module it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/modules.h"
#include "runtime/call.h"
#include "screens/maintenance/declarations.h"
#include "screens/picklist/picklist.h"
#include "tests/support/scripted.h"

namespace {

// Modules that screens name today and that later versions bring.
const std::set<std::string> kLater = {
#include "tests/screens/declarations/later_modules.inc"
};

class Declarations : public ::testing::Test {
 protected:
  void SetUp() override { app::registerModules(); }
  testsupport::ScriptedDialogs dialogs;
};

// A screen declared with each fault the structural test looks for.
class Faulty : public screens::MaintenanceScreen {
 public:
  Faulty() : MaintenanceScreen(screens::maintenanceInfo("tfaulty", "Prueba", "TFaulty", 9901)) {
    screens::Level& l = addLevel("ORIGEN", 1);
    addColumn(l, "OrigNro", true);
    addLevelField(l, "OrigCod", db::text(3)).at({.row = 1});                    // the table's is 2
    addLevelField(l, "OrigDes", db::text(20)).at({.row = 1}).enabledIf({"Later"}, [] { return true; });
    addLevelField(l, "Later", db::integer(2)).at({.beside = "Later"});           // no such column
    addLevelField(l, "Otra", db::text(1), false).at({.page = "P", .beside = "OrigNro"});
    l.shownFrom = {{"OrigDes", "Otra"}, {"OrigDes", "OrigNro"}};  // no column; another type
    screens::Level& c = addLevel("ORIGEN", 2, &l);
    addLevelField(c, "OrigCod", db::text(4)).column("OrigCod");
    c.names.lock = l.statementPrefix + "2";  // the header's lock is found for it
    onEvent("AFTER SAVE", [] {});
    addButton({"Otro", "Otro", "", "", raising("'OTRO'")});  // raised: not reported
    onEvent("'OTRO'", [] {});
  }
};

TEST_F(Declarations, EachFaultOfADeclarationIsReported) {
  Faulty screen;
  EXPECT_EQ(screens::declarationProblems(screen), (std::vector<std::string>{
      "ORIGEN.OrigCod: declared text(3), the table has text(2)",
      "ORIGEN.Later: no such column",
      "ORIGEN.OrigCod: declared text(4), the table has text(2)",
      "ORIGEN.OrigCod: declared twice, as text(3) and text(4)",
      "ORIGEN: OrigDes shown from Otra, which are not both its columns",
      "ORIGEN: OrigDes shown from OrigNro, of another type",
      "statement T99012 named for ORIGEN lock and ORIGEN lock",
      "OrigCod: two fields of that name",
      "OrigDes: its state reads Later, which comes after it",
      "Later: beside Later, which is no earlier field of its page",
      "Otra: beside OrigNro, which is no earlier field of its page",
      "OrigDes and OrigCod share the cell  1,0",
  }));
  EXPECT_EQ(screens::eventProblems(screen), std::vector<std::string>{"the event AFTER SAVE is raised by nothing"});
}

TEST_F(Declarations, EveryMaintenanceScreenAgreesWithItsTablesAndItsTabOrder) {
  int maintenance = 0;
  for (const auto& module : runtime::registeredScreens()) {
    auto screen = runtime::makeScreen(module);
    ASSERT_TRUE(screen) << module;
    auto* m = dynamic_cast<screens::MaintenanceScreen*>(screen.get());
    if (!m) continue;
    ++maintenance;
    for (const auto& problem : screens::declarationProblems(*m)) ADD_FAILURE() << module << ": " << problem;
  }
  EXPECT_GT(maintenance, 0);
}

// Every field a user types into, on every registered screen, as the screen takes what is
// typed: a number whose picture has no sign takes no minus ("Valor inválido"), one whose
// picture has a sign takes it; a text of one line takes no line break inside it; a text
// longer than the field holds keeps the characters that fit, with a passing notice of how
// many that is. A range message built from any field names it.
TEST_F(Declarations, EveryTypedFieldTakesNoMinusWithoutASignAndCutsNoTextSilently) {
  int numbers = 0, texts = 0;
  for (const auto& module : runtime::registeredScreens()) {
    auto screen = runtime::makeScreen(module);
    for (runtime::Field& f : screen->fields()) {
      SCOPED_TRACE(module + " " + f.name());
      EXPECT_NE(f.rangeText().find_first_not_of(' '), std::string::npos) << f.rangeMessage();
      const auto kind = f.controlKind();
      if (f.isDisplayOnly() || (kind != runtime::Control::Text && kind != runtime::Control::Edit)) continue;
      const std::string& mask = f.maskText();
      const db::Type type = f.spec().type;
      if ((type == db::Type::Integer || type == db::Type::Decimal) && !mask.empty()) {
        ++numbers;
        const bool sign = mask.front() == '-' || mask.front() == '+';
        EXPECT_EQ(screen->refusalOf(f, "1"), "");
        EXPECT_EQ(screen->refusalOf(f, "-1"), sign ? "" : "Valor inválido");
      } else if (type == db::Type::Text) {
        ++texts;
        if (kind == runtime::Control::Text) {
          EXPECT_EQ(screen->refusalOf(f, "AB\nCD"), "El texto contiene un salto de línea");
        }
        const bool digits = !mask.empty() && mask.find_first_not_of('9') == std::string::npos;
        const std::string fits(f.textRoom(), digits ? '7' : 'A');
        dialogs.clear();
        // The screen's own taking of a typed text, without the rules its pattern runs on.
        EXPECT_TRUE(screen->runtime::Screen::type(f, fits + std::string(16, digits ? '8' : 'B')));
        EXPECT_EQ(f.trimmed(), fits);
        EXPECT_EQ(dialogs.notices, std::vector<std::string>{f.roomText()});
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      }
    }
  }
  EXPECT_GT(numbers, 0);
  EXPECT_GT(texts, 0);
}

// Every match of the pattern's first group in the program's sources.
std::set<std::string> inSources(const std::regex& pattern) {
  std::set<std::string> out;
  for (const char* dir : {"app", "catalogues", "commercial", "finance", "frame", "geography", "labels",
                          "runtime", "screens", "families", "products", "suppliers", "ui"}) {
    std::filesystem::path root = std::filesystem::path(QUORVEL_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
      if (!e.is_regular_file()) continue;
      auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string s = text.str();
      for (auto it = std::sregex_iterator(s.begin(), s.end(), pattern); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    }
  }
  return out;
}

TEST_F(Declarations, EveryEventWithABodyIsRaisedBySomething) {
  for (const auto& module : runtime::registeredScreens()) {
    auto screen = runtime::makeScreen(module);
    for (const auto& problem : screens::eventProblems(*screen)) ADD_FAILURE() << module << ": " << problem;
  }
}

TEST_F(Declarations, EveryModuleNamedIsRegisteredOrListedAsLater) {
  std::set<std::pair<std::string, std::string>> named;  // (who, module)
  for (const auto& module : runtime::registeredScreens()) {
    auto screen = runtime::makeScreen(module);
    for (const auto& f : screen->fields())
      if (!f.promptModule().empty()) named.insert({module + " F4 " + f.name(), f.promptModule()});
    if (auto* m = dynamic_cast<screens::MaintenanceScreen*>(screen.get())) {
      if (!m->selectModule.empty()) named.insert({module + " Seleccionar", m->selectModule});
      for (auto& l : m->levels())
        if (!l->selectModule.empty()) named.insert({module + " Seleccionar", l->selectModule});
    }
    if (auto* p = dynamic_cast<screens::PickList*>(screen.get()); p && !p->spec().addTarget.empty())
      named.insert({module + " Agregar", p->spec().addTarget});
  }
  for (const auto& module : inSources(std::regex(R"re(\bcall\("([a-z0-9_]+)")re")))
    named.insert({"call", module});
  for (const auto& module : inSources(std::regex(R"re(\bprompt\([^,()]+, "([a-z0-9_]+)")re")))
    named.insert({"prompt", module});
  for (const auto& [who, module] : named)
    EXPECT_TRUE(runtime::isRegistered(module) || kLater.count(module)) << who << " names " << module;
  // The list holds only modules that are named and still missing.
  for (const auto& module : kLater) {
    EXPECT_FALSE(runtime::isRegistered(module)) << module << " is registered now";
    EXPECT_TRUE(std::any_of(named.begin(), named.end(), [&](const auto& n) { return n.second == module; }))
        << module << " is named by nothing";
  }
}

}  // namespace
