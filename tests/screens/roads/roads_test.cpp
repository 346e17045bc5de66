// The roads a user takes between the lists and the records: every record that a pick list's
// Agregar opens reaches its own lists again from there, by Seleccionar and by F4.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "app/modules.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "tests/support/held.h"
#include "tests/support/screentest.h"

namespace {

using screens::MaintenanceScreen;
using screens::PickList;

// A pick list's call arguments, empty values of their types: the leading fixed ones as the
// statement, a filter or a display takes them, the returned ones as their grid columns.
class ListArguments {
 public:
  explicit ListArguments(const screens::PickListSpec& s) {
    std::vector<std::optional<db::Spec>> types(s.firstReturned + s.returns.size());
    auto fix = [&types](int i, const db::Spec& spec) {
      if (i < 0) return;
      if (static_cast<std::size_t>(i) >= types.size()) types.resize(i + 1);
      if (!types[i]) types[i] = spec;
    };
    for (std::size_t k = 0; k < s.returns.size(); ++k) fix(s.firstReturned + static_cast<int>(k), *s.grid[s.returns[k]].spec);
    for (const auto& p : s.params) fix(p.argument, p.spec);
    for (const auto& f : s.filters) fix(f.argument, *f.spec);
    for (const auto& d : s.shown) fix(d.argument, d.spec);
    for (const auto& t : types) values_.push_back(db::emptyValue(t.value_or(db::integer(9))));
  }
  runtime::Args args() {
    std::vector<runtime::Ref> refs;
    for (auto& v : values_) std::visit([&refs](auto& x) { refs.push_back(&x); }, v);
    return runtime::Args(std::move(refs));
  }

 private:
  std::deque<db::Value> values_;
};

class Roads : public testsupport::ScreenTest {
 protected:
  void registerModules() override { app::registerModules(); }

  // The records that a pick list's Agregar opens, with the list.
  struct Road {
    std::string list, record;
  };
  static std::vector<Road> roads() {
    std::vector<Road> out;
    for (const auto& module : runtime::registeredScreens()) {
      auto screen = runtime::makeScreen(module);
      auto* list = dynamic_cast<PickList*>(screen.get());
      if (!list || list->spec().addTarget.empty()) continue;
      out.push_back({module, list->spec().addTarget});
    }
    return out;
  }
  // Opens the list, then Agregar, then runs the script in the record opened.
  void overAgregar(const Road& road, std::function<void(MaintenanceScreen&)> record) {
    auto screen = runtime::makeScreen(road.list);
    ListArguments arguments(dynamic_cast<PickList&>(*screen).spec());
    expect<PickList>(road.list, [](PickList& p) { p.runEvent("'AGREGAR'"); });
    expect<runtime::Screen>(road.record, [record](runtime::Screen& s) {
      if (auto* m = dynamic_cast<MaintenanceScreen*>(&s)) record(*m);
    });
    ASSERT_TRUE(runtime::call(road.list, arguments.args()));
  }
};

// Seleccionar on a record opened from a list's Agregar opens the record's own list, which may
// be the list beneath; that list's own Agregar returns at once, the record being open.
TEST_P(Roads, EveryRecordOpenedByAgregarOpensItsSelectListAgain) {
  int tried = 0;
  for (const auto& road : roads()) {
    auto record = runtime::makeScreen(road.record);
    auto* m = dynamic_cast<MaintenanceScreen*>(record.get());
    if (!m || m->selectModule.empty()) continue;
    const std::string select = m->selectModule;
    SCOPED_TRACE(road.list + " > " + road.record + " > " + select);
    ++tried;
    host.shown.clear();
    expect<runtime::Screen>(select, [](runtime::Screen& s) {
      if (s.hasEvent("'AGREGAR'")) s.runEvent("'AGREGAR'");
    });
    overAgregar(road, [](MaintenanceScreen& s) { s.doSelect(); });
    if (host.shown.size() < 3) {
      ADD_FAILURE() << "no list over the record; last message: " << dialogs.lastMessage();
      continue;
    }
    EXPECT_EQ(host.shown[0], road.list);
    EXPECT_EQ(host.shown[1], road.record);
    EXPECT_EQ(host.shown[2], select);
    EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), road.record), 1);
  }
  EXPECT_GT(tried, 10);
}

// F4 in a field of a record opened from a list's Agregar opens the field's list, the list
// beneath too.
TEST_P(Roads, EveryPromptOfARecordOpenedByAgregarOpensItsList) {
  int tried = 0, beneath = 0;
  for (const auto& road : roads()) {
    auto record = runtime::makeScreen(road.record);
    auto* m = dynamic_cast<MaintenanceScreen*>(record.get());
    if (!m) continue;
    for (const auto& f : m->fields()) {
      if (f.promptModule().empty()) continue;
      const std::string name = f.name(), prompt = f.promptModule();
      SCOPED_TRACE(road.list + " > " + road.record + " > " + name + " F4 > " + prompt);
      host.shown.clear();
      overAgregar(road, [&](MaintenanceScreen& s) {
        // The record's own rules decide how the user gets there (their tests walk it): here
        // the focus is put there.
        runtime::Field& field = s.field(name);
        s.focus(field);
        if (s.focused() != &field) s.setFocus(&field);
        s.key(runtime::Key::F4);
      });
      ++tried;
      if (prompt == road.list) ++beneath;
      ASSERT_GE(host.shown.size(), 2u);
      if (host.shown.size() < 3) {
        ADD_FAILURE() << "no list over the record; last message: " << dialogs.lastMessage();
        continue;
      }
      EXPECT_EQ(host.shown[2], prompt);
    }
  }
  EXPECT_GT(tried, 30);
  EXPECT_GT(beneath, 0);
}

// What a screen put on the status bar goes with it: the record's mode word when the list
// beneath is active again, the list's row message when the label screen is.
TEST_P(Roads, EveryScreenTakesItsStatusBarTextsWithItWhenItCloses) {
  int tried = 0, told = 0;
  for (const auto& road : roads()) {
    SCOPED_TRACE(road.list + " > " + road.record);
    auto screen = runtime::makeScreen(road.list);
    ListArguments arguments(dynamic_cast<PickList&>(*screen).spec());
    std::string recordMode = "?", listMessage;
    expect<PickList>(road.list, [&](PickList& p) {
      p.runEvent("'AGREGAR'");
      recordMode = runtime::statusBar().mode();
      listMessage = runtime::statusBar().message();
    });
    expect<runtime::Screen>(road.record, [&](runtime::Screen&) { ++tried; });
    runtime::statusBar().setMessage("");
    ASSERT_TRUE(runtime::call(road.list, arguments.args()));
    EXPECT_EQ(recordMode, "");
    EXPECT_EQ(runtime::statusBar().mode(), "");
    EXPECT_EQ(runtime::statusBar().message(), "");
    if (!listMessage.empty()) ++told;  // an empty table's, or that no record is there
  }
  EXPECT_GT(tried, 20);
  EXPECT_GT(told, 20);
}

// A key of 0 or blanks (or a minus), on each record that keeps such keys, by the roads a user
// takes to a write: Confirm (Alt+C), Tab through the fields, and, on a grid's new row, a
// choice in a list box before anything is typed, then Tab. Where the table's rules refuse
// such a key the refusal comes whichever the road; where they allow one, it is stored like
// any other.
TEST_P(Roads, AnEmptyKeyIsRefusedOrStoredAsEachTablesRulesSayOnEveryRoad) {
  db().exec("INSERT INTO KMPAG (MPagCod, MPagDesc, MPagTipo, MPagClase, MPagAbre, MPagVenc) VALUES "
            "(1, 'CONTADO', 'A', 'C', 'S', 'S')");
  db().exec("INSERT INTO MARCAS (MarkCod, MarkDes) VALUES ('FORD', 'FORD')");
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'TORNILLO')");
  db().exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (3, 'BASICO')");
  db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (110100001, 'CAJA')");
  db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1.5, 110100001)");
  db().exec("INSERT INTO DGIRET (DGIRForm, DGIRFNom) VALUES (1, 'FORMULARIO')");
  db().exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc, PlazDesFvs, MPagCod) VALUES (1, 'F', 'CONTADO', 'N', 1)");
  db().exec("INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (1, 'MAPA', 'E')");
  db().exec("INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (1, 'S', 'CHICO')");
  db().exec("INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (1, 'V', 'VARIANTE')");
  using Reach = std::function<void(MaintenanceScreen&)>;
  auto confirm = [](MaintenanceScreen& s) { s.key(runtime::Key::AltC); };
  auto page = [](const char* name) { return [name](MaintenanceScreen& s) { s.key(runtime::Key::AltC); s.pageChosen(name); }; };
  struct Case {
    const char* table;
    Road road;               // the pick list whose Agregar opens the record ("": the record alone)
    const char* key;         // the key field, typed as `empty`
    const char* empty;
    std::vector<std::pair<const char*, const char*>> fill;  // the other fields typed, in order
    const char* stored;      // the condition of the row the key makes
    const char* refusal;     // nullptr: stored
    Reach reach{};           // from the opened record to the level's new row
    std::pair<const char*, const char*> choice{};  // a list box of the level and a value of it
  };
  const Case cases[] = {
      // Code tables whose key 0 (or blank) is a code like any other.
      {"EMPAQU", {"wselempa", "tempaqu"}, "EmpaCod", "0", {{"EmpaDes", "suelto"}}, "EmpaCod = 0", nullptr},
      {"ORIGEN", {"wselorig", "torigen"}, "OrigNro", "0", {{"OrigDes", "local"}}, "OrigNro = 0", nullptr},
      {"MEDIDA", {"wselmedi", "tmedida"}, "Cod_medida", "0", {{"Des_medida", "unidad"}}, "Cod_medida = 0", nullptr},
      {"GRUPOS", {"wselgrup", "tprodgr"}, "ProdGrupCo", "0", {{"ProdGrupDe", "general"}}, "ProdGrupCo = 0", nullptr},
      {"CUESTT", {"wselcust", "tcuestt"}, "CueSCod", "0", {{"CueSDet", "al dia"}}, "CueSCod = 0", nullptr},
      {"TALLES", {"wseltalle", "ttalles"}, "TalleNro", "0", {{"TalleDes", "unico"}}, "TalleNro = 0", nullptr},
      {"ZONAS", {"wselzona", "tzonas"}, "ZonaCod", "", {{"ZonaDesc", "centro"}}, "TRIM(ZonaCod) = ''", nullptr},
      {"KMPAG", {"wselmpag", "tkmpag"}, "MPagCod", "0", {{"MPagDesc", "efectivo"}}, "MPagCod = 0", nullptr},
      {"RAMOS", {"wselramo", "tramos"}, "Cod_ramo", "0", {{"Des_ramo", "comercio"}}, "Cod_ramo = 0", nullptr},
      {"PERFIL", {"wselplaz", "tkplazo"}, "PlazCod", "0", {{"PlazDesc", "contado"}, {"MPagCod", "1"}},
       "PlazCod = 0", nullptr},
      {"COMODE", {"wselmode", "tmodelo"}, "Cod_modelo", "", {{"Des_modelo", "generico"}, {"MarkCod", "ford"}},
       "TRIM(Cod_modelo) = ''", nullptr},
      {"DGIRET", {"wseldgirlin", "tdgiret"}, "DGIRForm", "0", {{"DGIRFNom", "general"}}, "DGIRForm = 0", nullptr},
      // Rows under a record: a line 0, a term of 0 days, a blank factory code are rows too.
      {"DGIRLIN", {"wseldgirlin", "tdgiret"}, "DGIRLin", "0",
       {{"DGiRDesc", "linea"}, {"DGIRProd", "100"}, {"DGIRIVA", "3"}}, "DGIRForm = 1 AND DGIRLin = 0", nullptr,
       confirm},
      {"PLAZOS", {"wselplaz", "tkplazo"}, "PlazDias", "0", {{"PlazPorcen", "100"}}, "PlazCod = 1 AND PlazDias = 0",
       nullptr, confirm},
      {"CODFAB", {"", "tprdold"}, "Cod_fabric", "", {{"Des_fabric", "pieza"}},
       "Cod_prod = 100 AND TRIM(Cod_fabric) = ''", nullptr,
       [](MaintenanceScreen& s) { s.key(runtime::Key::Esc); }},  // on from the models to the codes
      // Rows whose key must name something: a model of the catalogue, a class among the four,
      // a stored size or variant.
      {"PROMOD", {"", "tprdold"}, "Cod_modelo", "", {{"ModeAnio", "2010"}},
       "Cod_prod = 100 AND TRIM(Cod_modelo) = ''", "No existe \"Modelo\".."},
      {"IVAS2", {"wseliva", "tivas"}, "ItemIVA", "", {{"Cod_imputa", "1.5"}}, "Cod_iva = 3",
       "Campo ItemIVA fuera de rango", confirm, {"IvaEqDGI", "5"}},
      {"MAPTAL", {"wselmapa", "tmapa"}, "TalleNro1", "0", {{"TalleNro2", "1"}, {"TallePct", "50"}},
       "MapaCod = 1", "No existe \"MapaTalle\"..", confirm},
      {"MAPVAR", {"wselmapa", "tmapa"}, "VariNro1", "0", {{"VariNro2", "1"}, {"VariPct", "50"}},
       "MapaCod = 1", "No existe \"MapaVariante\"..", page("Variantes")},
      // A minus where the code's picture has none: no value of the field, refused as typed;
      // a packaging's code takes one, and is stored like any other.
      {"ORIGEN", {"wselorig", "torigen"}, "OrigNro", "-3", {{"OrigDes", "local"}}, "OrigNro = -3",
       "Valor inválido"},
      {"EMPAQU", {"wselempa", "tempaqu"}, "EmpaCod", "-3", {{"EmpaDes", "suelto"}}, "EmpaCod = -3", nullptr},
  };
  enum class Way { Confirm, Tab, Choice };
  for (const Case& c : cases) {
    for (const Way way : {Way::Confirm, Way::Tab, Way::Choice}) {
      if (way == Way::Choice && !c.choice.first) continue;
      const bool byTab = way != Way::Confirm;
      SCOPED_TRACE(std::string(c.table) + (way == Way::Confirm ? " by Confirm" : way == Way::Tab ? " by Tab" : " by a choice"));
      dialogs.clear();
      auto walk = [&](MaintenanceScreen& s) {
        if (c.reach) c.reach(s);
        runtime::Field& key = s.field(c.key);
        s.focus(key);
        ASSERT_EQ(s.focused(), &key) << dialogs.lastMessage();
        if (way == Way::Choice) {
          // The list box first, the key as it came.
          runtime::Field& box = s.field(c.choice.first);
          s.focus(box);
          ASSERT_EQ(s.focused(), &box) << dialogs.lastMessage();
          const bool number = box.spec().type == db::Type::Integer;
          ASSERT_TRUE(number ? box.choose(std::int64_t{std::stoi(c.choice.second)}) : box.choose(std::string(c.choice.second)));
        } else {
          s.type(key, c.empty);
        }
        std::size_t next = 0;
        if (!byTab) {
          for (; next < c.fill.size() && dialogs.messages.empty(); ++next) {
            runtime::Field& f = s.field(c.fill[next].first);
            s.focus(f);
            if (s.focused() == &f) s.type(f, c.fill[next].second);
          }
          if (dialogs.messages.empty()) s.key(runtime::Key::AltC);
        } else {
          for (int i = 0; i < 40 && dialogs.messages.empty() && count(c.table, c.stored) == 0; ++i) {
            s.key(runtime::Key::Tab);
            runtime::Field* at = s.focused();
            if (at && next < c.fill.size() && at->name() == c.fill[next].first) s.type(*at, c.fill[next++].second);
          }
        }
        if (c.refusal) {
          EXPECT_EQ(dialogs.lastMessage(), c.refusal);
          EXPECT_EQ(count(c.table, c.stored), 0);
        } else {
          EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
          EXPECT_EQ(count(c.table, c.stored), 1);
        }
        dialogs.answer(true);  // a question on leaving (the rows left unsaved) drops them
      };
      if (c.road.list.empty()) {
        std::int64_t product = 100;
        expect<MaintenanceScreen>(c.road.record, walk);
        ASSERT_TRUE(runtime::call(c.road.record, {&product}));
      } else {
        overAgregar(c.road, walk);
      }
      EXPECT_EQ(count(c.table, c.stored), c.refusal ? 0 : 1);
      db().exec(std::string("DELETE FROM ") + c.table + " WHERE " + c.stored);
    }
  }
}

// Another workstation holds a record (a second connection; on SQLite its write transaction
// holds the whole file). Its key typed on the record and read, by Tab or by a click into the
// field after it, is refused, and the level whose key it is holds nothing of the held row,
// whatever it showed before: the held record itself as a move or the opening shows it without
// the lock, another record with or without changes typed, a new record. Changed, the record
// shown stays under its own key, its changes kept; otherwise the level waits empty under the
// key typed. The level takes no input meanwhile, and nothing is written.
TEST_P(Roads, AKeyRefusedByItsLockLeavesNothingOfTheHeldRowOnEveryRecord) {
  struct Case {
    Road road;
    const char* table;
    std::vector<std::string> rows;  // the held row (the lowest key, "HELD DOS") and another ("ÑA NDÚ")
    const char* key;                // the key of the level refused
    const char* held;               // the held row's key as typed
    const char* another;            // the other row's
    const char* unused;             // a key no row has
    const char* next;               // the field after the key, clicked into
    const char* text;               // a field of the level that takes a change
    const char* where;              // the held row's condition
    std::function<void(MaintenanceScreen&)> reach{};  // from the record opened to the level
  };
  const Case cases[] = {
      {{"wselorig", "torigen"}, "ORIGEN",
       {"INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (2, 'K2', 'HELD DOS'), (34, 'K4', 'ÑA NDÚ')"},
       "OrigNro", "2", "34", "99", "OrigCod", "OrigDes", "OrigNro = 2"},
      {{"wselmpag", "tkmpag"}, "KMPAG",
       {"INSERT INTO KMPAG (MPagCod, MPagDesc, MPagTipo, MPagClase, MPagAbre, MPagVenc) VALUES "
        "(2, 'HELD DOS', 'A', 'C', 'S', 'S'), (34, 'ÑA NDÚ', 'A', 'C', 'S', 'S')"},
       "MPagCod", "2", "34", "99", "MPagDesc", "MPagDesc", "MPagCod = 2"},
      {{"wselmone", "tpmoned"}, "MONEDA",
       {"INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MoneCotiza) VALUES (2, 'HELD DOS', 'U$S', 'C'), "
        "(34, 'ÑA NDÚ', '$', 'C')"},
       "Cod_moneda", "2", "34", "99", "Nom_moneda", "Nom_moneda", "Cod_moneda = 2"},
      {{"wselrubro", "tplanct"}, "RUBROS",
       {"INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Tipo_cta_r, Dif_cambio, RubrCarpAb, RubCeCoEs) VALUES "
        "(110101000, 'HELD DOS', 'S', 'N', 'S', 'S'), (110101034, 'ÑA NDÚ', 'S', 'N', 'S', 'S')"},
       "Cod_rubro", "110101000", "110101034", "110101099", "Nom_rubro", "Nom_rubro", "Cod_rubro = 110101000"},
      {{"wselacre", "tacreed"}, "ACREED",
       {"INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (2, 'HELD DOS'), (34, 'ÑA NDÚ')"},
       "Nro_acreed", "2", "34", "99", "Nom_acreed", "Nom_acreed", "Nro_acreed = 2"},
      {{"wselprd2", "tprdnew"}, "PRODUC",
       {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (2, 'HELD DOS'), (34, 'ÑA NDÚ')"},
       "Cod_prod", "2", "34", "99", "Des_prod", "Des_prod", "Cod_prod = 2"},
      {{"wselfami", "tfamili"}, "SUBFAM",
       {"DELETE FROM FAMILI", "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN')",
        "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc) VALUES (1, 2, 'HELD DOS'), (1, 34, 'ÑA NDÚ')"},
       "SFamCod", "2", "34", "99", "SFamAbrv", "SFamDesc", "Cod_famili = 1 AND SFamCod = 2",
       [](MaintenanceScreen& s) {
         typeInto(s, "Cod_famili", "1");
         s.tab();
         s.focus(s.field("SFamCod"));  // the family written on the way in
       }},
  };
  enum class Before { Held, Another, Changed, New };
  const std::pair<Before, const char*> befores[] = {
      {Before::Held, "the held record on show"}, {Before::Another, "another record on show"},
      {Before::Changed, "another record changed"}, {Before::New, "a new record"}};
  for (const Case& c : cases) {
    for (const auto& [before, name] : befores) {
      for (const bool click : {false, true}) {
        SCOPED_TRACE(std::string(c.road.record) + ", " + name + (click ? ", a click after the key" : ", Tab"));
        db().exec(std::string("DELETE FROM ") + c.table);
        for (const auto& row : c.rows) db().exec(row);
        auto other = db().second();
        dialogs.clear();
        overAgregar(c.road, [&](MaintenanceScreen& s) {
          if (c.reach) c.reach(s);
          if (before != Before::Held) {
            typeInto(s, c.key, before == Before::New ? c.unused : c.another);
            s.focus(s.field(c.next));
            ASSERT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
          }
          ASSERT_TRUE(conn().commit().ok());  // another screen's commit point lets go of what was read
          testsupport::holdRows(*other, std::string("SELECT ") + c.key + " FROM " + c.table + " WHERE " + c.where);
          if (before == Before::Held && !c.reach) s.doFirst();  // shown without the lock
          if (before == Before::Held) {
            ASSERT_EQ(s.field(c.text).trimmed(), "HELD DOS");
          }
          if (before == Before::Changed) typeInto(s, c.text, "CAMBIO");
          typeInto(s, c.key, c.held);

          if (click)
            s.focus(s.field(c.next));
          else
            s.tab();
          EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
          EXPECT_EQ(s.focused(), &s.field(c.key));
          const runtime::Field& key = s.field(c.key);
          EXPECT_EQ(key.value(), runtime::parseValue(before == Before::Changed ? c.another : c.held, key.spec(), key.maskText()));
          EXPECT_EQ(s.field(c.text).trimmed(), before == Before::Changed ? "CAMBIO" : "");
          for (const auto& f : s.fields()) EXPECT_EQ(f.text().find("HELD"), std::string::npos) << f.name();
          // Waiting on the key held, the level takes no input: the way in reads the key again.
          if (before != Before::Changed) {
            dialogs.clear();
            s.focus(s.field(c.text));
            EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
            EXPECT_EQ(s.focused(), &s.field(c.key));
          }
          dialogs.answer(true);  // a change to drop on leaving
        });
        ASSERT_TRUE(other->commit().ok());
        EXPECT_EQ(count(c.table, c.where), 1);
        EXPECT_EQ(count(c.table, "1 = 1"), static_cast<std::int64_t>(2));
      }
    }
  }
}

QUORVEL_ON_BACKENDS(Roads);

}  // namespace
