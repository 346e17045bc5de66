// The pick-list pattern on a list of numbered rows: paging, the row cap, moves, sorting of
// rows loaded later, and the variations a declaration can choose.
#include <tuple>

#include "tests/screens/picklist/fixture.h"

namespace picklisttest {
namespace {

using runtime::Key;

class RowsList : public PickListDb {};
class RowsListOnPostgres : public RowsList {};

TEST_P(RowsList, ExactlyTheCapLoadsWholeWithoutTheMessage) {
  fillRows(screens::kPickListCap);
  open("wselfilas", 0, [this](PickList& p) {
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), screens::kPickListCap);
    EXPECT_TRUE(p.allLoaded());
    EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), screens::kPickListCap);
    EXPECT_TRUE(dialogs.messages.empty());
  });
}

TEST_P(RowsList, OneRowPastTheCapStopsWithTheMessageOnce) {
  fillRows(screens::kPickListCap + 1);
  open("wselfilas", 0, [this](PickList& p) {
    p.key(Key::CtrlEnd);
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"Número de lineas excedió el límite de10000"});
    EXPECT_EQ(p.list().rowCount(), screens::kPickListCap);
    EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), screens::kPickListCap);
    p.scroll();
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), screens::kPickListCap);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // The next reload counts from 0 again.
    p.doRefresh();
    EXPECT_EQ(p.rowsLoaded(), p.list().pageRows());
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), screens::kPickListCap);
    EXPECT_EQ(dialogs.messages.size(), 2u);
  });
}

// Ctrl+End and "Ultimo" past the cap: the last row is current, already when the message
// box comes up over the list.
TEST_P(RowsList, UltimoPastTheCapStandsOnTheLastRow) {
  fillRows(screens::kPickListCap + 1);
  struct Watching : testsupport::ScriptedDialogs {
    std::function<void()> onMessage;
    void message(std::string_view text) override {
      ScriptedDialogs::message(text);
      if (onMessage) onMessage();
    }
  } watching;
  const std::pair<const char*, std::function<void(PickList&)>> ways[] = {
      {"CtrlEnd", [](PickList& p) { p.key(Key::CtrlEnd); }},
      {"Ultimo", [](PickList& p) { p.menuBar().find("Ver", "Ultimo")->run(); }},
  };
  for (const auto& [name, way] : ways) {
    SCOPED_TRACE(name);
    open("wselfilas", 0, [&](PickList& p) {
      int atMessage = -1;
      watching.onMessage = [&] { atMessage = p.list().current(); };
      way(p);
      EXPECT_EQ(atMessage, screens::kPickListCap - 1);
      EXPECT_EQ(p.list().current(), screens::kPickListCap - 1);
      EXPECT_EQ(p.list().cell(p.list().current(), 0), db::Value(std::int64_t{screens::kPickListCap}));
    });
  }
  EXPECT_EQ(watching.messages.size(), 2u);
}

// Rows loaded after an action on 30 rows with a page of 9 (8 rows shown and part of a ninth),
// and whether the list tells its view that more may follow.
struct PagingCase {
  const char* name;
  std::function<void(PickList&)> action;
  int loaded;
  std::int64_t current;
  bool more;
};

const PagingCase kPagingCases[] = {
    {"OpeningLoadsOnePage", [](PickList&) {}, 9, 1, true},
    {"ScrollLoadsAnotherPage", [](PickList& p) { p.scroll(); }, 18, 1, true},
    {"MovingUpLoadsNothing", [](PickList& p) { p.key(Key::F7); }, 9, 1, true},
    {"MovingDownNearTheEndLoadsAPage", [](PickList& p) { p.key(Key::F8); }, 18, 2, true},
    {"PageDownPastTheLoadedRows", [](PickList& p) { p.key(Key::PgDn); }, 27, 10, true},
    {"UltimoLoadsTheRest", [](PickList& p) { p.menuBar().find("Ver", "Ultimo")->run(); }, 30, 30, false},
    {"PrimeroAfterUltimo",
     [](PickList& p) {
       p.key(Key::CtrlEnd);
       p.key(Key::CtrlHome);
     }, 30, 1, false},
    {"SiguienteAndAnterior",
     [](PickList& p) {
       p.key(Key::CtrlPgDn);
       p.key(Key::CtrlPgDn);
       p.menuBar().find("Ver", "Anterior")->run();
     }, 18, 2, true},
    {"ClickOnTheLastShownRow", [](PickList& p) { p.clickList(8); }, 18, 9, true},
    {"ScrollPastTheLastRow",
     [](PickList& p) {
       for (int i = 0; i < 4; ++i) p.scroll();
     }, 30, 1, false},
    {"RenovarStartsAgain",
     [](PickList& p) {
       p.key(Key::CtrlEnd);
       p.key(Key::F5);
     }, 9, 1, true},
};

TEST_P(RowsList, LoadsAPageAtATime) {
  fillRows(30);
  for (const auto& c : kPagingCases) {
    SCOPED_TRACE(c.name);
    open("wselfilas", 0, [&](PickList& p) {
      c.action(p);
      EXPECT_EQ(p.list().rowCount(), c.loaded);
      EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), c.current);
      EXPECT_EQ(p.list().moreRows(), c.more);
    });
  }
}

TEST_P(RowsList, RowsLoadedLaterTakeTheirPlaceInTheOrder) {
  fillRows(30);
  open("wselfilas", 0, [](PickList& p) {
    p.sortBy(0);
    p.sortBy(0);  // descending
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    p.key(Key::Down);  // onto 8; another page comes in above it
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6,
                                                   5, 4, 3, 2, 1}));
    EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), 8);
    EXPECT_EQ(p.list().cell(p.list().current(), 0), db::Value(std::int64_t{8}));
  });
}

// Read a chunk at a time from its key: a later chunk begins with the last row read, passed
// over when it is still there; when it was deleted meanwhile, the row after it is no less
// a row of the list.
TEST_P(RowsList, AChunkAfterTheLastRowReadLosesAndRepeatsNoRow) {
  auto spec = rowsListSpec();
  spec.info.module = "wselfilasp";
  spec.statement.module = "WSELFILASP";
  screens::pageByKey(spec, "Nro");
  registerList(spec);
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "the last row read deleted" : "the last row read still there");
    db().exec("DELETE FROM FILAS");
    fillRows(50);
    open("wselfilasp", 0, [&](PickList& p) {
      ASSERT_EQ(p.list().rowCount(), p.list().pageRows());
      const int lastRead = 2 * p.list().pageRows();  // the first chunk's last row
      if (deleted) db().exec("DELETE FROM FILAS WHERE Nro = " + std::to_string(lastRead));
      p.doLast();
      std::vector<std::int64_t> expected;
      for (std::int64_t i = 1; i <= 50; ++i) expected.push_back(i);
      EXPECT_EQ(keys(p), expected);  // a deleted row came with its chunk, the next one too
    });
  }
}

TEST_P(RowsList, ColumnsComputedByLoadAndALoadThatStops) {
  fillRows(30);
  auto spec = rowsListSpec();
  spec.info.module = "wselcalc";
  spec.grid.push_back({.caption = " Par ", .spec = db::text(2)});
  spec.onLoad = [](std::vector<db::Value>& row) {
    auto n = std::get<std::int64_t>(row[0]);
    row[2] = std::string(n % 2 ? "NO" : "SI");
    return n < 12;  // the row with 12 stops the load
  };
  registerList(spec);
  open("wselcalc", 0, [](PickList& p) {
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), 11);
    EXPECT_EQ(p.list().cell(1, 2), db::Value(std::string("SI")));
  });
}

TEST_P(RowsList, AgregarCanKeepTheCurrentRow) {
  fillRows(30);
  auto spec = rowsListSpec();
  spec.info.module = "wselkeep";
  spec.addKeepsPosition = true;
  registerList(spec);
  open("wselkeep", 0, [](PickList& p) {
    p.clickList(12);
    p.key(Key::F6);
    EXPECT_EQ(p.list().current(), 12);
    EXPECT_EQ(std::get<std::int64_t>(p.currentValues()[0]), 13);
  });
}

TEST_P(RowsList, TextKeyFromComparesAtFullWidth) {
  fillRows(30);
  auto spec = rowsListSpec();
  spec.info.module = "wselnom";
  spec.filters = {{.name = "Nom", .caption = "Nombre >=", .spec = db::text(20), .capitals = true}};
  spec.statement = {"WSELNOM", "W90013"};
  spec.sql = "SELECT Nom, Nro FROM FILAS WHERE (Nom >= ?) ORDER BY Nom";
  spec.params = {{.filter = "Nom"}};
  registerList(spec);
  open("wselnom", 0, [](PickList& p) {
    p.setFilter("Nom", "fila 28");
    p.focusList();
    // "FILA 28", "FILA 29", "FILA 3", "FILA 30", ... as texts compare.
    EXPECT_EQ(keys(p), (std::vector<std::int64_t>{28, 29, 3, 30, 4, 5, 6, 7, 8}));
  });
}

// Agregar behind an access right: menu 30, option 4 of OPCION, held by user 1 or not.
struct RightCase {
  const char* name;
  bool held;
};

TEST_P(RowsList, AgregarBehindAnAccessRight) {
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (30, 4)");
  auto spec = rowsListSpec();
  spec.info.module = "wselderecho";
  spec.right = PickListSpec::Right{30, 4, "No tiene permiso para agregar"};
  registerList(spec);
  for (const RightCase c : {RightCase{"NotHeld", false}, RightCase{"Held", true}}) {
    SCOPED_TRACE(c.name);
    if (c.held) db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (30, 1, 4)");
    host.shown.clear();
    dialogs.clear();
    open("wselderecho", 0, [&](PickList& p) {
      EXPECT_EQ(p.button("Agregar")->visible, c.held);
      p.key(Key::F6);
      p.run("Agregar");
    });
    std::vector<std::string> opened = {"wselderecho"};
    if (c.held) opened.insert(opened.end(), {"tfilas", "tfilas"});
    EXPECT_EQ(host.shown, opened);
    EXPECT_EQ(dialogs.messages, c.held ? std::vector<std::string>{}
                                        : std::vector<std::string>(2, "No tiene permiso para agregar"));
  }
}

// Only "%" and "_" are wildcards, on both backends: a backslash is an ordinary character
// (PostgreSQL takes it as its default escape), also at the end of a filter, and so is the
// escape character itself.
TEST_P(RowsList, TextFiltersHaveOnlyTwoWildcards) {
  const std::string full = "ABCDEFGHIJKLMNOPQRS\\";  // the field's 20 characters
  const std::vector<std::string> names = {"A\\B", "A\\", "A%B", "A_B", "AXB", "A!B", "\\X", full, "B"};
  auto& insert = conn().declare({"TEST", "FILAS"}, db::Sql("INSERT INTO FILAS (Nro, Nom) VALUES (?, ?)"),
                                     db::Write::Yes, {{db::integer(6), db::text(20)}, {}});
  for (std::size_t i = 0; i < names.size(); ++i) {
    insert.set(1, static_cast<std::int64_t>(i + 1));
    insert.set(2, names[i]);
    ASSERT_TRUE(insert.execute().ok()) << db::errorText(insert.status());
  }
  ASSERT_TRUE(conn().commit().ok());
  struct Case {
    const char* filter;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"A\\", {"A\\B", "A\\"}},                  // a trailing backslash
      {"A\\%", {"A\\B", "A\\"}},                 // a backslash, then any run
      {"\\", {"\\X"}},
      {"A%B", {"A\\B", "A%B", "A_B", "AXB", "A!B", full}},
      {"A_B", {"A\\B", "A%B", "A_B", "AXB", "A!B"}},
      {"A!", {"A!B"}},
      {full.c_str(), {full}},                    // the whole field: that value only
  };
  open("wselfilas", 0, [&](PickList& p) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.filter);
      p.setFilter("Nom", c.filter);
      p.focusList();
      std::vector<std::string> listed;
      for (int r = 0; r < p.list().rowCount(); ++r)
        listed.emplace_back(db::rtrim(std::get<std::string>(p.list().cell(r, 1))));
      EXPECT_EQ(listed, c.listed);
    }
  });
  EXPECT_TRUE(dialogs.messages.empty());
}

// A fixed-width text's trailing blanks are no characters of it on either backend, whether
// the layer padded it or another program stored it unpadded: "_" stands for a character
// that is there.
TEST_P(RowsList, TrailingBlanksAreNoCharacters) {
  auto& insert = conn().declare({"TEST", "FILAS"}, db::Sql("INSERT INTO FILAS (Nro, Nom) VALUES (?, ?)"),
                                db::Write::Yes, {{db::integer(6), db::text(20)}, {}});
  for (const auto& [code, name] : {std::pair{1, ""}, std::pair{2, "A"}, std::pair{3, "AB"}, std::pair{4, " B"}}) {
    insert.set(1, std::int64_t{code});
    insert.set(2, name);
    ASSERT_TRUE(insert.execute().ok()) << db::errorText(insert.status());
  }
  ASSERT_TRUE(conn().commit().ok());
  db().exec("INSERT INTO FILAS (Nro, Nom) VALUES (5, ''), (6, 'A')");  // unpadded
  const std::pair<const char*, std::vector<std::int64_t>> cases[] = {
      {"_", {2, 3, 4, 6}}, {"%_", {2, 3, 4, 6}}, {"A_", {3}}, {"%", {1, 2, 3, 4, 5, 6}},
      {"_B", {3, 4}},      {"%B", {3, 4}},
  };
  open("wselfilas", 0, [&](PickList& p) {
    for (const auto& [typed, listed] : cases) {
      SCOPED_TRACE(typed);
      p.setFilter("Nom", typed);
      p.focusList();
      EXPECT_EQ(keys(p), listed);
    }
  });
}

// On PostgreSQL a list's reads are planned for each run's values, never by the one plan for
// every value that the server may keep for a statement after a few runs (one that walks the
// whole table for a value that its first runs found over an index), and its statement is
// parsed once for several openings, not again at each.
TEST_P(RowsListOnPostgres, ReadsArePlannedForTheirValuesAndParsedOnceForSeveralOpenings) {
  fillRows(30);
  for (int opening = 0; opening < 3; ++opening) open("wselfilas", 0, [](PickList& p) { EXPECT_EQ(keys(p).size(), 9u); });
  EXPECT_EQ(preparedReading("FILAS WHERE (NRO", "custom_plans = 3"), 1) << "one statement served the three openings";
  open("wselfilas", 0, [&](PickList& p) {
    for (int round = 0; round < 4; ++round)
      for (const char* typed : {"FILA 1", "%ILA", "FILA 2", "%LA 2", "F", "FILA 11"}) {
        p.setFilter("Nom", typed);
        p.focusList();
        p.doLast();
      }
  });
  EXPECT_EQ(preparedReading("FILAS", "generic_plans > 0"), 0);
}

// What fills the field's width is one "%", and any run of them typed is sent as one.
TEST(LikePattern, FilledToTheWidthByOneWildcardWithTheEscapeDoubled) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"AB  ", 4, "AB%"},      {" A", 3, " A%"},         {"A!", 3, "A!!%"},        {"ÑANDÚ", 5, "ÑANDÚ"},
      {"ABC!", 3, "ABC"},      {"", 2, "%"},             {"%XUMPI", 30, "%XUMPI%"}, {"AB%%", 30, "AB%"},
      {"A%%%B", 30, "A%B%"},   {"AB%", 3, "AB%"},        {"A!%", 30, "A!!%"},      {"%_%", 30, "%_%"},
  };
  for (const auto& [typed, width, pattern] : cases) EXPECT_EQ(screens::likePattern(typed, width), pattern) << typed;
}

// A row tested in memory as the server would test it: LIKE from the first character.
TEST(LikeMatches, PercentAnyRunUnderscoreOneCharacterTheRestItself) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"ABC   ", "AB%", true},      {"AB", "AB%", true},         {"XAB", "AB%", false},
      {"AXXB-1", "A%B%", true},     {"AB", "A%B%", true},        {"A", "A%B%", false},
      {"ÑU", "_U%", true},          {"U", "_U%", false},         {"A!B", "A!B%", true},
      {"ABC", "ABC", true},         {"ABCD", "ABC", false},      {"", "%", true},
      {"AAB", "%AB", true},         {"ABAB", "%A_B", false},     {"ABAXB", "%A_B", true},
  };
  for (const auto& [text, pattern, matches] : cases)
    EXPECT_EQ(screens::likeMatches(text, pattern), matches) << text << " " << pattern;
}

// Columns are typed by name; a name that matches nothing is a declaration fault, found when
// the list is built rather than when a row is shown.
TEST(PickListDeclaration, TypesComeFromTheSchemaByColumnName) {
  auto s = screens::pickListSpec("wselorigx", "Orígenes", "WSelOrigX", 9002);
  s.table = "ORIGEN";
  s.filters = {{.name = "OrigNro", .caption = "Origen >="},
               {.name = "Nombre", .caption = "Nombre ::", .column = "ORIGEN.OrigDes"}};
  s.columns = {{"OrigDes"}, {"ORIGEN.OrigNro"}};
  s.grid = {{.caption = " Origen ", .column = "OrigNro", .width = 40},
            {.caption = " Descripción ", .column = "OrigDes"},
            {.caption = " Marca ", .spec = db::text(1)}};
  PickList list(s);
  EXPECT_EQ(list.filter("OrigNro").spec().width, 2);
  EXPECT_EQ(list.filter("Nombre").spec().width, 20);
  const auto& grid = list.list().columns();
  EXPECT_EQ(grid[0].spec.type, db::Type::Integer);
  EXPECT_EQ(grid[0].width, 40);
  EXPECT_EQ(grid[1].spec.width, 20);
  EXPECT_EQ(grid[2].spec.width, 1);
  EXPECT_EQ(s.statement.name, "W90022");
  for (auto [number, statement, className] :
       {std::tuple{708, "W07082", "CW708"}, std::tuple{1330, "W13302", "CW1330"}}) {
    auto spec = screens::pickListSpec("wiplan", "", "", number);
    EXPECT_EQ(spec.statement.name, statement);
    EXPECT_EQ(spec.info.className, className);
  }

  const std::pair<const char*, std::function<void(PickListSpec&)>> faults[] = {
      {"ResultNotInTheTable", [](PickListSpec& d) { d.columns.push_back({"OrigAbc"}); }},
      {"ResultOfAnUnknownTable", [](PickListSpec& d) { d.columns.push_back({"NADA.OrigNro"}); }},
      {"GridColumnNotRead", [](PickListSpec& d) { d.grid.push_back({.caption = " X ", .column = "OrigCod"}); }},
      {"ComputedColumnWithoutType", [](PickListSpec& d) { d.grid.push_back({.caption = " X "}); }},
      {"FilterWithoutType", [](PickListSpec& d) { d.filters.push_back({.name = "Otro", .caption = "Otro ::"}); }},
      {"LikeWithoutEscape", [](PickListSpec& d) { d.sql = "SELECT OrigDes, OrigNro FROM ORIGEN WHERE OrigDes LIKE ?"; }},
  };
  for (const auto& [name, fault] : faults) {
    SCOPED_TRACE(name);
    PickListSpec d = s;
    fault(d);
    EXPECT_THROW(PickList{d}, std::logic_error);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RowsList, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);
INSTANTIATE_TEST_SUITE_P(Backends, RowsListOnPostgres, ::testing::Values(db::Backend::Postgres),
                         testsupport::backendName);

}  // namespace
}  // namespace picklisttest
