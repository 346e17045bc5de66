// The four product lists on a small catalogue: what each lists and in what order, the
// attribute filter and its default, the letters, the row message, the hand-back and Agregar.
#include <algorithm>

#include "tests/products/selection/fixture.h"

namespace selectiontest {
namespace {

using runtime::Key;

constexpr const char* kRefusal = "No Permite Agregar Producto si Precio es Forzado";

class ProductLists : public SelectionTest {
 protected:
  void prepare() override {
    SelectionTest::prepare();
    family(1, "LACTEOS");
    family(2, "LIMPIEZA");
    measure(1, "kilo");
    subfamily(1, 1, "QUESOS", "CVS", 1);
    subfamily(1, 2, "LECHES", "CS");
    subfamily(2, 1, "JABONES", "V");
    const Product rows[] = {
        {100, "QUESO DAMBO", 1, 1, "q100", "ab-1", 7},
        {200, "QUESO COLONIA", 1, 1, "Q200", "AB-2", 7},
        {300, "LECHE ENTERA", 1, 2, "L300", "xab-3", 8},
        {400, "JABON", 2, 1, "J400", "Ab-4", 7},
        {500, "SIN SUBFAMILIA", 3, 9, "", "AC9", 0},  // neither its family nor its subfamily exist
        {600, "QUESO DE BAJA", 1, 1, "Q600", "AB-6", 7, "S"},
        {700, "Q_ESO RARO", 1, 1, "Q700", "A%B", 8},
    };
    for (const auto& p : rows) product(p);
  }

  // Products 1 to n of family 1, subfamily 1, their assigned codes made by the expression.
  void fillProducts(int n, const std::string& assigned = "'AB'") {
    const std::string series =
        db().backend() == db::Backend::Postgres
            ? "SELECT i FROM generate_series(1, " + std::to_string(n) + ") AS g(i)"
            : "WITH RECURSIVE g(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM g WHERE i < " + std::to_string(n) +
                  ") SELECT i FROM g";
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, DSTK_COD_P) SELECT i, 'P', 1, 1, " +
              assigned + " FROM (" + series + ") AS s");
  }

  // Opens a list of the product pick dialog's five values (the list by assigned code takes
  // the supplier after the assigned code); answers the chosen code.
  std::int64_t openList(const std::string& module, std::int64_t code, std::string text, std::string name,
                        std::string moduleCode, std::function<void(PickList&)> script, std::int64_t supplier = 0) {
    std::int64_t chosen = -1;
    text = module == "wselprdacr" ? "" : text;
    expect<PickList>(module, std::move(script));
    if (module == "wselprd5")
      EXPECT_TRUE(runtime::call(module, {&code, &text, &supplier, &name, &moduleCode, &chosen}));
    else if (module == "wselprdacr")
      EXPECT_TRUE(runtime::call(module, {&code, &supplier, &name, &moduleCode, &chosen}));
    else
      EXPECT_TRUE(runtime::call(module, {&code, &text, &name, &moduleCode, &chosen}));
    return chosen;
  }
};

struct ListCase {
  const char* name;
  const char* module;
  std::int64_t code;
  const char* text;  // alternate or assigned code
  const char* description;
  const char* moduleCode;
  std::int64_t supplier;
  std::vector<std::int64_t> listed;
};

TEST_P(ProductLists, ListWhatTheirValuesSelectInTheirOrder) {
  const ListCase cases[] = {
      {"ByCodeEverything", "wselprd2", 0, "", "", "   ", 0, {100, 200, 300, 400, 500, 700}},
      {"ByCodeFrom250", "wselprd2", 250, "", "", "   ", 0, {300, 400, 500, 700}},
      {"ByCodeNamePrefix", "wselprd2", 0, "", "QUESO", "   ", 0, {100, 200}},
      {"ByCodeUnderscoreIsAnyCharacter", "wselprd2", 0, "", "Q_ESO", "   ", 0, {100, 200, 700}},
      {"ByCodePercentInTheName", "wselprd2", 0, "", "Q%RA", "   ", 0, {700}},
      {"ByCodeAlternateFrom", "wselprd2", 0, "L", "", "   ", 0, {100, 200, 300, 700}},
      // Bytes: small letters after every capital; the value passed, though shown in capitals.
      {"ByCodeAlternateFromInByteOrder", "wselprd2", 0, "a", "", "   ", 0, {100}},
      {"ByCodeSalesLeaveOutSubfamiliesNotSoldOrMissing", "wselprd2", 0, "", "", "VEN", 0, {100, 200, 400, 700}},
      {"ByCodeStock", "wselprd2", 0, "", "", "STK", 0, {100, 200, 300, 700}},
      {"ByCodeAnyOtherModulePurchases", "wselprd2", 0, "", "", "XYZ", 0, {100, 200, 300, 700}},
      {"ByAlternateCodeInItsOrder", "wselprd3", 500, "Q", "", "   ", 0, {200, 700}},
      {"ByAlternateCodeWholeWidth", "wselprd3", 0, "Q200           ", "", "   ", 0, {200}},
      {"ByAlternateCodeAndName", "wselprd3", 0, "Q", "Q_ESO R", "   ", 0, {700}},
      {"ByAssignedCodeInCapitals", "wselprd5", 900, "ab", "", "   ", 0, {200, 400, 100}},
      {"ByAssignedCodeOfOneSupplier", "wselprd5", 0, "A", "", "   ", 8, {700}},
      {"ByAssignedCodeWildcards", "wselprd5", 0, "A%B", "", "   ", 0, {700, 200, 400, 100}},
      {"ByAssignedCodeUnderscore", "wselprd5", 0, "_B", "", "   ", 0, {200, 400, 100}},
      {"ByAssignedCodeSales", "wselprd5", 0, "A", "", "VEN", 0, {700, 200, 400, 100}},
      {"BySupplierFromItsLowestCode", "wselprdacr", 900, "", "", "   ", 7, {100, 200, 400}},
      {"BySupplierAndName", "wselprdacr", 0, "", "QUESO C", "   ", 7, {200}},
      {"BySupplierZero", "wselprdacr", 0, "", "", "   ", 0, {500}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    openList(c.module, c.code, c.text, c.description, c.moduleCode, [&](PickList& p) {
      p.doLast();
      EXPECT_EQ(codes(p), c.listed);
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    }, c.supplier);
  }
}

TEST_P(ProductLists, AttributeFilterStartsFromTheModuleCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"VEN", "V"}, {"COM", "C"}, {"STK", "S"}, {"PDX", "P"}, {"   ", " "}, {"ABC", "C"}};
  for (const auto& [module, letter] : cases) {
    SCOPED_TRACE(module);
    openList("wselprd3", 0, "Q", "", module, [&](PickList& p) {
      EXPECT_EQ(p.filter("Atributo").str(), letter);
      EXPECT_EQ(p.filter("Familia").integer(), 0);
    });
  }
}

TEST_P(ProductLists, RowsShowLettersMeasureAndCapitalsAndTellTheirFamily) {
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    ASSERT_EQ(codes(p), (std::vector<std::int64_t>{100, 200, 300, 400, 500, 700}));
    EXPECT_EQ(cell(p, 0, 1), "Q100           ");
    EXPECT_EQ(db::rtrim(cell(p, 0, 3)), "KILO");
    EXPECT_EQ(cell(p, 0, 5), "CVS  ");
    EXPECT_EQ(cell(p, 2, 5), "C S  ");  // purchased and stocked only
    EXPECT_EQ(cell(p, 3, 5), " V   ");
    EXPECT_EQ(cell(p, 4, 5), "     ");  // no subfamily row
    EXPECT_EQ(db::rtrim(cell(p, 4, 3)), "");
    EXPECT_EQ(p.list().columns()[5].caption, " Atrib ");
    EXPECT_EQ(runtime::statusBar().message(), db::fit("LACTEOS", 30) + " " + db::fit("QUESOS", 30));
    p.moveRow(4);
    EXPECT_EQ(runtime::statusBar().message(), std::string(31, ' ') + std::string(30, ' '));
    p.moveRow(-1);
    EXPECT_EQ(runtime::statusBar().message(), db::fit("LIMPIEZA", 30) + " " + db::fit("JABONES", 30));
  });
  openList("wselprd5", 0, "a", "", "   ", [&](PickList& p) {
    // Assigned code, description, family, subfamily, measure, letters.
    ASSERT_EQ(codes(p), (std::vector<std::int64_t>{700, 200, 500, 400, 100}));
    EXPECT_EQ(cell(p, 3, 1), db::fit("Ab-4", 16));  // as stored
    EXPECT_EQ(p.list().cell(3, 3), db::Value(std::int64_t{2}));
    EXPECT_EQ(p.list().cell(3, 4), db::Value(std::int64_t{1}));
    EXPECT_EQ(cell(p, 3, 6), " V   ");
    EXPECT_EQ(p.list().columns()[6].caption, " Atributos ");
    EXPECT_EQ(p.filter("Asignado").str(), db::fit("A", 16));
  });
}

TEST_P(ProductLists, ChosenCodeComesBackOnlyFromEnter) {
  struct Case {
    const char* name;
    const char* description;
    std::function<void(PickList&)> act;
    std::int64_t byCode, byAssignedCode;
  } cases[] = {
      {"EnterOnTheThirdRow", "", [](PickList& p) { p.moveRow(2); p.key(Key::Enter); }, 300, 500},
      {"DoubleClickOnARow", "", [](PickList& p) { p.doubleClickList(3); }, 400, 400},
      {"EscLeavesItAsItCame", "", [](PickList& p) { p.moveRow(2); p.key(Key::Esc); }, -1, -1},
      {"EnterOnAnEmptyList", "NADA", [](PickList& p) { p.doEnter(); }, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(openList("wselprd2", 0, "", c.description, "   ", [&](PickList& p) { c.act(p); }), c.byCode);
    EXPECT_EQ(openList("wselprd5", 0, "A", c.description, "   ", [&](PickList& p) { c.act(p); }),
              c.byAssignedCode);
  }
  // The empty list says so.
  openList("wselprdacr", 0, "", "", "   ", [&](PickList& p) {
    EXPECT_EQ(p.list().rowCount(), 0);
    EXPECT_EQ(runtime::statusBar().message(), screens::kPickListEmptyMessage);
  }, 99);
}

TEST_P(ProductLists, FamilyAndAttributeReloadAtTheNextRefreshOnly) {
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    p.moveRow(1);
    p.setFilter("Familia", "2");
    p.leaveFilter();
    EXPECT_EQ(codes(p).size(), 6u);  // a button straight after the change finds no reload
    p.focusList();
    EXPECT_EQ(codes(p), std::vector<std::int64_t>{400});
    p.focusFilter(p.filterCount() - 2);
    ASSERT_TRUE(p.filter("Atributo").choose(std::string("C")));
    p.focusList();
    EXPECT_TRUE(codes(p).empty());
    p.setFilter("Familia", "0");
    p.key(Key::F5);
    EXPECT_EQ(codes(p), (std::vector<std::int64_t>{100, 200, 300, 700}));
  });
  // The family typed and Confirmar at once: the row that was current before the change.
  EXPECT_EQ(openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    p.moveRow(1);
    p.setFilter("Familia", "2");
    p.doEnter();
  }), 200);
}

// Until the product record is there, Agregar says so and the list stays as it was.
TEST_P(ProductLists, AgregarWithoutTheProductRecordLeavesTheList) {
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    p.moveRow(3);
    p.key(Key::F6);
    EXPECT_EQ(runtime::statusBar().message(), runtime::unavailableText("tprdnew"));
    EXPECT_EQ(p.list().current(), 3);
    p.doLast();
    EXPECT_EQ(codes(p).size(), 6u);
  });
}

TEST_P(ProductLists, AgregarOpensTheEditionsRecordUnlessPricesAreForcedForSales) {
  struct Case {
    const char* name;
    const char* behaviour;
    const char* moduleCode;
    bool kodalEdition;
    const char* opened;  // nullptr: refused
  } cases[] = {
      {"ForcedForSalesIsRefused", "F", "VEN", false, nullptr},
      {"ForcedForNoModule", "F", "   ", false, "tprdnew"},
      {"NotForcedForSales", " ", "VEN", false, "tprdnew"},
      {"KodalEdition", "X", "VEN", true, "tkdlprdnew"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    priceBehaviour(c.behaviour);
    if (c.kodalEdition) kodal();
    for (const char* module : {"tprdnew", "tkdlprdnew"}) {
      runtime::registerProcedure(module, [this, module](const runtime::Args& a) {
        host.shown.push_back(module);
        EXPECT_EQ(a.get(0), db::Value(std::int64_t{0}));
        // A product made there that passes the filters is listed after the reload.
        product({150, "QUESO NUEVO", 1, 1});
      });
    }
    dialogs.clear();
    host.shown.clear();
    openList("wselprd2", 0, "", "QUESO", c.moduleCode, [&](PickList& p) {
      p.moveRow(1);
      p.key(Key::F6);
      if (c.opened) {
        EXPECT_EQ(codes(p), (std::vector<std::int64_t>{100, 150, 200}));
        EXPECT_EQ(p.list().current(), 0);
      } else {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{kRefusal});
        EXPECT_EQ(p.list().current(), 1);
        p.menuBar().find("Acciones", "Agregar")->run();
        EXPECT_EQ(dialogs.messages.size(), 2u);
      }
    });
    const std::vector<std::string> shown =
        c.opened ? std::vector<std::string>{"wselprd2", c.opened} : std::vector<std::string>{"wselprd2"};
    EXPECT_EQ(host.shown, shown);
    db().exec("DELETE FROM PRODUC WHERE Cod_prod = 150");
    db().exec("DELETE FROM FOLDER");
  }
}

// Another program keeps the price behaviour and may change it at any time: a list reads it
// when its Agregar first asks, once an opening, and an opening that adds nothing reads nothing.
TEST_P(ProductLists, ThePriceBehaviourIsReadWhenAgregarFirstAsksInEachOpening) {
  int reads = 0;
  runtime::registerProcedure("pvprepre", [&reads](const runtime::Args& a) {
    ++reads;
    products::pvprepre(a.text(0));
  });
  for (const char* module : {"tprdnew", "tkdlprdnew"})
    runtime::registerProcedure(module, [this, module](const runtime::Args&) { host.shown.push_back(module); });
  priceBehaviour(" ");
  openList("wselprd2", 0, "", "QUESO", "VEN", [](PickList&) {});
  EXPECT_EQ(reads, 0) << "an opening without Agregar";
  dialogs.clear();
  openList("wselprd2", 0, "", "QUESO", "VEN", [&](PickList& p) {
    priceBehaviour("F");  // changed after the opening
    p.key(Key::F6);
    priceBehaviour(" ");
    p.key(Key::F6);  // the opening keeps what it read
  });
  EXPECT_EQ(dialogs.messages, std::vector<std::string>(2, kRefusal));
  EXPECT_EQ(reads, 1);
  host.shown.clear();
  openList("wselprd2", 0, "", "QUESO", "VEN", [&](PickList& p) { p.key(Key::F6); });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselprd2", "tprdnew"})) << "a new opening reads it again";
  EXPECT_EQ(reads, 2);
}

// Each list reads its statement a chunk at a time: rows tied in the list's order are
// neither lost nor read twice where a chunk ends, and the cap holds as over one read.
TEST_P(ProductLists, ChunksKeepTiedRowsAndTheCap) {
  db().exec("DELETE FROM PRODUC");
  for (int i = 1; i <= 45; ++i) product({1000 - i, "EMPATE", 1, 1, "TIE", "AB", 7});
  openList("wselprd3", 0, "TIE", "", "   ", [&](PickList& p) {
    p.doLast();
    std::vector<std::int64_t> expected;
    for (int i = 45; i >= 1; --i) expected.push_back(1000 - i);
    EXPECT_EQ(codes(p), expected);
  });
  db().exec("DELETE FROM PRODUC");
  fillProducts(screens::kPickListCap);
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    p.doLast();  // an exact fit says nothing
    EXPECT_EQ(p.list().rowCount(), screens::kPickListCap);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  product({screens::kPickListCap + 1, "P", 1, 1});
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), screens::kPickListCap);
    EXPECT_EQ(codes(p).back(), screens::kPickListCap);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{screens::kPickListCapMessage});
    p.doLast();
    EXPECT_EQ(dialogs.messages.size(), 1u);
  });
  // Scrolled into the large chunks first: "Ultimo" goes on from the last row read, up to the cap.
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    for (int i = 0; i < 4; ++i) p.scroll();
    p.doLast();
    std::vector<std::int64_t> expected;
    for (int i = 1; i <= screens::kPickListCap; ++i) expected.push_back(i);
    EXPECT_EQ(codes(p), expected);
    EXPECT_EQ(dialogs.messages.size(), 2u);
  });
}

// "Ultimo" again and again reads every row each time; on a server its large chunk never
// runs through the first page's prepared statement, which after a few runs may keep one
// plan made for any bound and key.
TEST_P(ProductLists, UltimoTimeAfterTimeReadsEveryRowPlannedForItsOwnValues) {
  db().exec("DELETE FROM PRODUC");
  fillProducts(400);
  int firstPages = 0;
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    ++firstPages;
    for (int run = 0; run < 8; ++run) {
      SCOPED_TRACE(run);
      p.doLast();
      std::vector<std::int64_t> expected;
      for (int i = 1; i <= 400; ++i) expected.push_back(i);
      EXPECT_EQ(codes(p), expected);
      p.doRefresh();
      ++firstPages;
    }
  });
  // Only the server counts its plans; the rows above are checked on both.
  if (GetParam() == db::Backend::Postgres) {
    EXPECT_LE(db().scalar("SELECT COALESCE(MAX(generic_plans + custom_plans), 0) FROM pg_prepared_statements "
                          "WHERE statement ILIKE '%FROM PRODUC%LIMIT $%'"),
              firstPages);
  }
}

// A later chunk begins with the last row read when it is still there; one deleted meanwhile
// costs the row after it nothing.
TEST_P(ProductLists, AChunkAfterARowDeletedMeanwhileLosesNoRow) {
  db().exec("DELETE FROM PRODUC");
  fillProducts(50);
  openList("wselprd2", 0, "", "", "   ", [&](PickList& p) {
    ASSERT_EQ(p.list().rowCount(), p.list().pageRows());
    const int chunk = 2 * p.list().pageRows();  // the first chunk's last row
    db().exec("DELETE FROM PRODUC WHERE Cod_prod = " + std::to_string(chunk));
    p.doLast();
    std::vector<std::int64_t> expected;
    for (int i = 1; i <= 50; ++i) expected.push_back(i);
    EXPECT_EQ(codes(p), expected);  // the deleted one came with its chunk, the next one too
  });
}

// The list by assigned code reads past the rows it leaves out: more rows than one chunk of
// its statement, most of them skipped, none counted toward the cap.
TEST_P(ProductLists, AssignedCodeTestSkipsRowsAcrossChunksWithoutCountingThem) {
  db().exec("DELETE FROM PRODUC");
  const int n = 12000;
  // Every fifth product's code begins with "k" (small or capital), the others with "J".
  fillProducts(n, "CASE WHEN i % 5 = 0 THEN (CASE WHEN i % 2 = 0 THEN 'k' ELSE 'K' END) ELSE 'J' END || "
                  "CAST(100000 + i AS VARCHAR(10))");
  openList("wselprd5", 0, "K1", "", "   ", [&](PickList& p) {
    EXPECT_EQ(p.list().rowCount(), p.list().pageRows());
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), n / 5);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    const auto listed = codes(p);
    EXPECT_EQ(listed.front(), 5);
    EXPECT_EQ(listed.back(), n);
    // In the order of the stored codes, small letters after capitals.
    EXPECT_EQ(std::get<std::string>(p.list().cell(0, 1))[0], 'K');
    EXPECT_EQ(std::get<std::string>(p.list().cell(p.list().rowCount() - 1, 1))[0], 'k');
  });
}

// A name the pick dialog passes lists the rows of the list's statement as declared, in its
// order, whichever way the list reads them (a narrow name's range of its index, or the
// walk): names ending on a letter of two bytes, with the escape character, a wildcard inside
// or blanks after them.
TEST_P(ProductLists, ANameListsWhatTheStatementAsDeclaredLists) {
  const std::vector<std::string> descriptions = {"ÑANDÚ CRUDO", "ÑAME",  "ÑU",     "ÒLEO",    "ÿOGUR", "QUESO!FRESCO",
                                                 "QUESOS",      "Q%ESO", "QUESO", "QUESO FRESCO", "ZZ"};
  std::int64_t code = 1000;
  for (const auto& d : descriptions) product({code += 10, d, 1, 1, "A" + std::to_string(code)});
  for (const char* name : {"ÑA", "Ñ", "ÿ", "QUESO!", "QUESO %F", "Q_ESO", "QUESO   ", "ZZZ", "Q", ""}) {
    for (const char* module : {"wselprd2", "wselprd3"}) {
      SCOPED_TRACE(std::string(module) + " " + name);
      const std::string text = std::string(module) == "wselprd3" ? "A" : "";
      std::vector<std::int64_t> listed, declared;
      openList(module, 0, text, name, "   ", [&](PickList& p) {
        p.doLast();
        listed = codes(p);
        // The statement as declared, with what the list sends it: the first chunk's start,
        // the alternate code or its pattern, the name's pattern, every attribute, every family.
        db::Shape shape;
        for (const auto& c : p.spec().columns) shape.columns.push_back(*c.spec);
        shape.limit = screens::kPickListCap + 1;
        std::vector<db::Value> values;
        if (std::string(module) == "wselprd2") {
          values = {std::int64_t{0}, db::fit(text, 15)};
          shape.params = {db::integer(15), db::text(15)};
        } else {
          values = {db::fit(text, 15), std::int64_t{-999999999999999}, screens::likePattern(text, 15)};
          shape.params = {db::text(15), db::integer(15), db::text(0)};
        }
        values.emplace_back(screens::likePattern(name, 40));
        shape.params.push_back(db::text(0));
        for (int i = 0; i < 5; ++i) {
          values.emplace_back(std::string(" "));
          shape.params.push_back(db::text(1));
        }
        for (int i = 0; i < 2; ++i) {
          values.push_back(std::int64_t{0});
          shape.params.push_back(db::integer(3));
        }
        auto& q = conn().declare({"TEST", module}, db::Sql(p.spec().sql), db::Write::No, shape);
        for (std::size_t i = 0; i < values.size(); ++i) q.set(static_cast<int>(i + 1), values[i]);
        db::Cursor cursor(q);
        for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch())
          declared.push_back(q.integer(static_cast<int>(p.spec().columns.size())));
      });
      EXPECT_EQ(listed, declared);
    }
  }
}

// A text after a wildcard too short for the descriptions' trigram index walks the whole list,
// and the status bar says so while the list reads; the list by alternate code walks only the
// codes its alternate code begins, and says nothing.
TEST_P(ProductLists, AShortTextIsSaidToWalkTheWholeListUnlessTheOrdersCodeBoundsIt) {
  std::vector<std::string> shown;
  runtime::statusBar().setObserver([&] { shown.push_back(runtime::statusBar().message()); });
  struct Unwatch {
    ~Unwatch() { runtime::statusBar().setObserver({}); }
  } unwatch;
  const std::pair<const char*, bool> cases[] = {{"", true}, {"J", false}};
  for (const auto& [alternate, said] : cases) {
    SCOPED_TRACE(alternate);
    shown.clear();
    std::vector<std::int64_t> listed;
    openList("wselprd3", 0, alternate, "%AB", "   ", [&](PickList& p) { listed = codes(p); });
    EXPECT_EQ(listed, std::vector<std::int64_t>{400});
    EXPECT_EQ(std::count(shown.begin(), shown.end(), screens::kPickListShortTextMessage), said ? 1 : 0);
  }
}

QUORVEL_ON_BACKENDS(ProductLists);

}  // namespace
}  // namespace selectiontest
