// The supplier pick list and the purchase price-list pick list: filters, what comes back,
// Agregar by edition, the cap, and the supplier list reached from the label screen.
#include "db/capitals.h"
#include "families/register.h"
#include "labels/lookups.h"
#include "labels/register.h"
#include "labels/uetiqven2.h"
#include "labels/wetiqvl.h"
#include "products/selection/register.h"
#include "runtime/statusbar.h"
#include "screens/picklist/picklist.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {
namespace {


// Drives the supplier and purchase price-list pick lists through scripts that set filters, press
// keys and read rows while the list is open, then checks the number handed back. Each fixture's
// pick gives the list the address of its own parameter, so a close that writes nothing returns the
// number passed in. Tables are filled before opening, because the supplier list reads its rows
// when focus enters it and keeps them until it is read again. In the tests that start from the
// label screen, the scripts are registered first and then run nested, as one screen opens the
// next.
std::vector<std::int64_t> numbers(PickList& p, int column) {
  std::vector<std::int64_t> out;
  for (int r = 0; r < p.list().rowCount(); ++r) out.push_back(std::get<std::int64_t>(p.list().cell(r, column)));
  return out;
}

class SupplierList : public SuppliersTest {
 protected:
  // The parameter is a local copy whose address goes to the list. The caller therefore sees what
  // the list wrote there, or its own number again when the list wrote nothing.
  std::int64_t pick(std::int64_t passed, std::function<void(PickList&)> script) {
    open<PickList>("wselacre", std::move(script), {&passed});
    return passed;
  }
  // The rows are chosen to tell the filters apart: 1 and 3 start with PE, 2 and 800 only contain
  // it, 4 has a blank in front, 500 is stored in small letters and 700 fills all thirty
  // characters. The tax ids of 2 and 3 differ in the case of their letters, and the last three
  // suppliers have none.
  void suppliers() {
    supplier(1, "PEREZ", 0, 0, "211234560019");
    supplier(2, "LOPEZ PEÑA", 0, 0, "AB12");
    supplier(3, "PEDRO", 0, 0, "ab34");
    supplier(4, " PEPE", 0, 0, "2100");
    supplier(500, "pequeño", 0, 0, "");
    supplier(700, std::string(30, 'Z'), 0, 0, "");
    supplier(800, "CASA PE", 0, 0, "");
  }
};

TEST_P(SupplierList, OpensEmptyAndReadsOnlyOnceTheFocusEntersTheList) {
  suppliers();
  EXPECT_EQ(pick(42, [](PickList& p) {
              EXPECT_EQ(p.list().rowCount(), 0);
              EXPECT_EQ(p.focused(), &p.filter("Nom_acreed"));
              EXPECT_EQ(p.filter("Nro_acreed").integer(), 0);
              // Focus starts on the name filter, so two tabs still stay among the three filters
              // and must not cause a read.
              p.tab();
              p.tab();
              EXPECT_EQ(p.list().rowCount(), 0);
              p.tab();  // into the list
              EXPECT_EQ(numbers(p, 0), (std::vector<std::int64_t>{1, 2, 3, 4, 500, 700, 800}));
              // A name stored otherwise shows in capitals.
              EXPECT_EQ(db::rtrim(std::get<std::string>(p.list().cell(4, 1))), "PEQUEÑO");
              // Rows count from 0, so row 2 of 1, 2, 3, 4... is supplier 3, which replaces the 42
              // passed in.
              p.moveRow(2);
              p.doEnter();
            }),
            3);
}

// One set of typed filters and the supplier numbers expected, in list order. An empty string means
// the filter is left untouched, not that a blank is typed into it.
struct FilterCase {
  const char* name;
  const char* typedName;
  const char* code;
  const char* ruc;
  std::vector<std::int64_t> listed;
};

TEST_P(SupplierList, EachFilterSelectsByItsPrefixAsTyped) {
  suppliers();
  // The case table keeps only the pointer from c_str(), so this string must live as long as the
  // table. Its small letters must still find supplier 700, stored as thirty capitals.
  static const std::string kWhole(30, 'z');
  // Typed names are turned into capitals but stored ones are matched as they are: "pe" finds 1 and
  // 3 and misses 500, stored as "pequeño". In the last case "p" leaves 1, 2 and 3, numbers from 2
  // up leave 2 and 3, and a tax id starting with a small "a" leaves only 3.
  const FilterCase cases[] = {
      {"NameInCapitals", "pe", "", "", {1, 3}},
      {"PercentMeansContains", "%pe", "", "", {1, 2, 3, 4, 800}},
      {"LeadingBlankMustMatch", " pe", "", "", {4}},
      {"AWholeWidthNameMatchesTheWhole", kWhole.c_str(), "", "", {700}},
      {"FromANumberUp", "", "500", "", {500, 700, 800}},
      {"TaxIdAsTypedNoCapitals", "", "", "ab", {3}},
      {"TaxIdPrefix", "", "", "21", {1, 4}},
      {"AllThree", "p", "2", "a", {3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pick(0, [&](PickList& p) {
      if (*c.typedName) { EXPECT_TRUE(p.setFilter("Nom_acreed", c.typedName)); }
      if (*c.code) { EXPECT_TRUE(p.setFilter("Nro_acreed", c.code)); }
      if (*c.ruc) { EXPECT_TRUE(p.setFilter("Ruc_acreed", c.ruc)); }
      // Entering the list does the read, so the filters have to be set before this.
      p.focusList();
      EXPECT_EQ(numbers(p, 0), c.listed);
      p.key(Key::Esc);
    });
  }
}

// "RUT ::" of wildcards alone lists the suppliers that have a tax id, on both backends: a
// blank one is no character, stored unpadded (another program's) or padded to its width.
TEST_P(SupplierList, ATaxIdOfWildcardsListsNoBlankTaxId) {
  suppliers();
  // Supplier 900 goes in through a bound statement instead of supplier(), which gives blank tax
  // ids a second way into the table.
  auto& insert = conn().declare({"TEST", "ACREED"}, db::Sql("INSERT INTO ACREED (Nro_acreed, Nom_acreed, Ruc_acreed) "
                                                            "VALUES (?, ?, ?)"),
                                db::Write::Yes, {{db::integer(6), db::text(30), db::text(14)}, {}});
  insert.set(1, std::int64_t{900});
  insert.set(2, "SIN RUT");
  insert.set(3, "");
  ASSERT_TRUE(insert.execute().ok());
  ASSERT_TRUE(conn().commit().ok());
  // An underscore needs at least one character, so both "_" and "%_" drop the suppliers with a
  // blank tax id. A lone "%" also accepts no characters at all and brings them back, 900 included.
  const std::pair<const char*, std::vector<std::int64_t>> cases[] = {
      {"_", {1, 2, 3, 4}}, {"%_", {1, 2, 3, 4}}, {"%", {1, 2, 3, 4, 500, 700, 800, 900}}};
  for (const auto& [typed, listed] : cases) {
    SCOPED_TRACE(typed);
    pick(0, [&](PickList& p) {
      p.setFilter("Ruc_acreed", typed);
      p.focusList();
      EXPECT_EQ(numbers(p, 0), listed);
      p.key(Key::Esc);
    });
  }
}

// A name typed lists the rows of the list's statement as declared, in its order, whichever
// way the list reads them (a narrow name's range of its index, or the walk).
TEST_P(SupplierList, ANameListsWhatTheStatementAsDeclaredLists) {
  suppliers();
  std::int64_t number = 1000;
  // Numbers run from 1010 to 1080. The names put wildcards, an exclamation mark, a blank and
  // letters outside ASCII at or near the start, where a range over the index and a pattern match
  // could disagree.
  for (const char* name : {"ÑANDÚ SA", "ÑU", "ÒLEO", "PE!A", "PE%A", "PEÑA", "PE A", "ÿ"}) supplier(number += 10, name);
  for (const char* typed : {"PE", "PE!", "PE%A", "Ñ", "ÑANDÚ", "ÿ", "PE   ", "P_", "ZZZ", "%A", ""}) {
    SCOPED_TRACE(typed);
    // Both are filled while the list is open and compared once it has closed. The comparison
    // covers order as well as content.
    std::vector<std::int64_t> listed, declared;
    pick(0, [&](PickList& p) {
      p.setFilter("Nom_acreed", typed);
      p.focusList();
      // Going to the last row first makes sure the whole result is collected, even if rows are
      // loaded only as the highlight moves down.
      p.doLast();
      listed = numbers(p, 0);
      // The three inputs are the number, the name pattern and the tax id pattern. The row limit is
      // one above the cap, and the output columns come from the list's own specification so that
      // the statement is declared with the shape it expects.
      db::Shape shape{{db::integer(6), db::text(0), db::text(0)}, {}, screens::kPickListCap + 1};
      for (const auto& c : p.spec().columns) shape.columns.push_back(*c.spec);
      auto& q = conn().declare({"TEST", "WSELACRE"}, db::Sql(p.spec().sql), db::Write::No, shape);
      // Zero and the pattern of an empty tax id stand for the two filters left untouched. Only the
      // name varies, and it gets the same capitals and width of 30 that the list is expected to
      // use.
      q.set(1, std::int64_t{0});
      q.set(2, std::string_view(screens::likePattern(db::toCapitals(typed), 30)));
      q.set(3, std::string_view(screens::likePattern("", 14)));
      db::Cursor cursor(q);
      // Statement columns count from 1 and the supplier number is the third, while on the screen
      // it is column 0.
      for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) declared.push_back(q.integer(3));
      p.key(Key::Esc);
    });
    EXPECT_EQ(listed, declared);
  }
}

TEST_P(SupplierList, WhatComesBackDependsOnHowTheListCloses) {
  suppliers();
  // Confirming with no rows writes 0 over the 42, unlike Esc, which leaves the passed number
  // alone.
  EXPECT_EQ(pick(42, [](PickList& p) { p.doEnter(); }), 0);  // nothing read
  EXPECT_EQ(pick(42, [](PickList& p) {
              p.focusList();
              p.moveRow(3);
              p.key(Key::Esc);
            }),
            42);
  EXPECT_EQ(pick(42, [](PickList& p) {
              p.setFilter("Nom_acreed", "x");
              p.focusList();
              p.doEnter();
            }),
            0);  // no supplier passes
  // A filter changed and not read yet: Confirmar takes the row as last read.
  EXPECT_EQ(pick(42, [](PickList& p) {
              // The list holds 1, 2, 3... when row 1 is chosen, so supplier 2 comes back although
              // the number filter now says 700.
              p.focusList();
              p.moveRow(1);
              p.setFilter("Nro_acreed", "700");
              p.leaveFilter();
              p.key(Key::AltC);
            }),
            2);
  // None of these ways of closing may leave a message behind, not even those that confirm without
  // a row.
  EXPECT_EQ(runtime::statusBar().message(), "");
}

TEST_P(SupplierList, AgregarOpensTheInstalledEditionsRecordWithZeroAndReadsAgain) {
  suppliers();
  // The records are not built yet: the list says so and stays as it is.
  if (!runtime::isRegistered("tacreed")) {
    // This part has to come before the records are registered below, since afterwards F6 would
    // open one of them. The highlight staying on row 2 shows that the list was not read again, as
    // a new read puts it on the first row.
    pick(9, [](PickList& p) {
      p.focusList();
      p.moveRow(2);
      p.key(Key::F6);
      EXPECT_EQ(runtime::statusBar().message(), runtime::unavailableText("tacreed"));
      EXPECT_EQ(p.list().current(), 2);
    });
  }
  // Shared by the three registered procedures, which add their own name to it. It is emptied
  // before each edition so that it shows just that edition's calls.
  std::vector<std::string> opened;
  for (const char* module : {"tacreed", "ttruvcreed", "tkdlacreed"})
    runtime::registerProcedure(module, [this, &opened, module](const runtime::Args& a) {
      // Zero asks the record for a new supplier, whatever row is highlighted and whatever number
      // was passed to the list.
      EXPECT_EQ(a.get(0), db::Value(std::int64_t{0}));
      a.integer(0) = 5;  // nothing of it reaches the list
      opened.push_back(module);
      // The name was added just before, so the size is 1 and the new supplier gets 901. That is
      // above every number already stored and puts it last in the list.
      supplier(static_cast<std::int64_t>(opened.size()) + 900, "NUEVO");
    });
  struct Edition {
    const char* name;
    std::vector<const char*> folders;
    const char* record;
  };
  // The edition follows from the types found in FOLDER: none gives the plain record, KDL or TRUV
  // its own, and with both present TRUV wins.
  const Edition editions[] = {
      {"Standard", {}, "tacreed"},
      {"Kodal", {"KDL"}, "tkdlacreed"},
      {"Truvs", {"TRUV"}, "ttruvcreed"},
      {"BothTruvsFirst", {"KDL", "TRUV"}, "ttruvcreed"},
  };
  for (const auto& e : editions) {
    SCOPED_TRACE(e.name);
    db().exec("DELETE FROM FOLDER");
    for (const char* type : e.folders)
      db().exec(std::string("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('") + type + "', 1)");
    opened.clear();
    EXPECT_EQ(pick(9, [](PickList& p) {
                // From 700 up the list holds 700 and 800. The highlight is moved to 800 so that
                // its return to row 0 after F6 can be seen.
                p.setFilter("Nro_acreed", "700");
                p.focusList();
                p.moveRow(1);
                p.key(Key::F6);
                // Read again under the filters shown, the highlight on the first row.
                EXPECT_EQ(numbers(p, 0).back(), 900 + 1);
                EXPECT_EQ(p.list().current(), 0);
                EXPECT_FALSE(p.isClosed());
                p.key(Key::Esc);
              }),
              9);
    EXPECT_EQ(opened, std::vector<std::string>{e.record});
    // Supplier 901 has to go, because the next edition's record adds the same number again.
    db().exec("DELETE FROM ACREED WHERE Nro_acreed > 900");
  }
}

TEST_P(SupplierList, TheTenThousandAndFirstSupplierBringsTheCap) {
  // One row more than the list may hold: 10000 are kept, and the extra one is what brings the
  // message.
  fill("ACREED", "Nro_acreed", 1, 10001, ", Nom_acreed", ", 'P'");
  pick(0, [&](PickList& p) {
    p.focusList();
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), 10000);
    // Rows count from 0, so row 9999 is the last of the ten thousand and supplier 10001 is left
    // out.
    EXPECT_EQ(std::get<std::int64_t>(p.list().cell(9999, 0)), 10000);
    p.key(Key::Esc);
  });
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{screens::kPickListCapMessage});
}

// From the label screen: the hand-made list, its product prompt, the product pick dialog
// and F4 on its supplier.
TEST_P(SupplierList, TheLabelScreenReachesItThroughTheProductPickDialog) {
  suppliers();
  // Starts at -1 because 0 is a real answer, the one an empty list gives.
  std::int64_t chosen = -1;
  // Only prepares the scripts for the screens on the way; they run inside the call below. "pe"
  // lists 1 and 3, three tabs lead from the name filter into the list, and row 1 is supplier 3.
  roadToSupplierList(
      chosen,
      [](PickList& p) {
        p.setFilter("Nom_acreed", "pe");
        p.tab();
        p.tab();
        p.tab();
        p.moveRow(1);
        p.key(Key::Enter);
      },
      [](labels::Uetiqven2& s) { EXPECT_EQ(s.op.trimmed(), "L"); });
  ASSERT_TRUE(runtime::call("uetiqven2"));
  runtime::setMainProgram("");
  EXPECT_EQ(host.shown, (std::vector<std::string>{"uetiqven2", "wetiqvl", "wselprod", "wselacre"}));
  EXPECT_EQ(chosen, 3);
}

// From the label screen's family filter: the family list's Agregar opens the family record,
// whose subfamily supplier takes its number from the list by F4; the record's own
// Seleccionar still opens the family list.
TEST_P(SupplierList, TheFamilyRecordsSubfamilySupplierPicksFromIt) {
  // The screens are opened by name through the runtime, so they must be registered before the
  // call.
  labels::registerLabelScreens();
  labels::registerLookups();
  families::registerFamiliesScreens();
  suppliers();
  db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN')");
  // What a subfamily at its defaults refers to.
  db().exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (0, 'NINGUNA')");
  db().exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (0, 'SUELTO')");
  db().exec("INSERT INTO IVAS (Cod_iva) VALUES (0)");
  db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, PdxActua, ORDCActua, "
            "PPRCActua, CstActua, LoteActua, SFamTipo) VALUES (1, 5, 'QUESOS', 'N', 'N', 'N', 'N', 'N', 'N', 'N', "
            "'N', 'CT')");
  runtime::setMainProgram("uetiqven2");
  // The scripts nest: F4 here opens the family list, whose F6 opens the family record, whose F4
  // opens the supplier list. The Esc runs only after all of them have returned.
  expect<labels::Uetiqven2>("uetiqven2", [](labels::Uetiqven2& s) {
    s.op.choose(std::string("F"));
    s.focus(s.dfam);
    s.key(Key::F4);
    s.key(Key::Esc);
  });
  expect<PickList>("wselfami", [](PickList& p) { p.key(Key::F6); });
  std::int64_t chosen = -1, selected = -1;
  expect<screens::MaintenanceScreen>("tfamili", [&](screens::MaintenanceScreen& s) {
    typeInto(s, "Cod_famili", "1");
    s.tab();
    typeInto(s, "SFamCod", "5");
    s.tab();
    // Confirms that subfamily 5 was read from the table before its supplier field is used, because
    // the inserted row is the one with type CT.
    ASSERT_EQ(s.field("SFamTipo").trimmed(), "CT");
    s.focus(s.field("SFamCodPro"));
    ASSERT_EQ(s.focused(), &s.field("SFamCodPro")) << dialogs.lastMessage();
    s.key(Key::F4);
    // F4 returns only when the supplier list has closed, so the field already holds the chosen
    // number.
    chosen = s.field("SFamCodPro").integer();
    s.doEnter();
    s.key(Key::Esc);  // back on the family: committed
    ASSERT_FALSE(s.isClosed());
    s.doSelect();
    selected = s.field("Cod_famili").integer();
    s.key(Key::Esc);
  });
  expect<PickList>("wselacre", [](PickList& p) {
    // From 500 up the list holds 500, 700 and 800, so row 1 is supplier 700.
    p.setFilter("Nro_acreed", "500");
    p.focusList();
    p.moveRow(1);
    p.doEnter();
  });
  // The second script for the same screen name serves the record's own selection and takes the
  // first row, family 1.
  expect<PickList>("wselfami", [](PickList& p) { p.doEnter(); });
  ASSERT_TRUE(runtime::call("uetiqven2"));
  runtime::setMainProgram("");
  EXPECT_EQ(host.shown,
            (std::vector<std::string>{"uetiqven2", "wselfami", "tfamili", "wselacre", "wselfami"}));
  EXPECT_EQ(chosen, 700);
  EXPECT_EQ(selected, 1);
  // Looks in the table as well as on the screen, so a number shown but not saved would fail here.
  EXPECT_EQ(count("SUBFAM", "SFamCod = 5 AND SFamCodPro = 700"), 1);
}

QUORVEL_ON_BACKENDS(SupplierList);

class PurchaseListPick : public SuppliersTest {
 protected:
  std::int64_t pick(std::int64_t passed, std::function<void(PickList&)> script) {
    open<PickList>("wselcpre", std::move(script), {&passed});
    return passed;
  }
};

TEST_P(PurchaseListPick, ListsPurchaseListsOfBothCurrenciesAndAddsNothing) {
  // Only type "C" counts as a purchase list. Number 5 has a blank type and 200007 type "X", so
  // neither may appear, while currencies 1 and 2 both do.
  list(3, 1, "C", "PROV    42");
  list(4, 2, "C", "PROV    42");
  list(5, 1, " ", "VENTA");
  list(100007, 1, "C", "PROV     7");
  list(200007, 2, "X", "OTRA");
  EXPECT_EQ(pick(0, [&](PickList& p) {
              // This list is filled as soon as it opens, before any filter is set or focus is
              // moved.
              EXPECT_EQ(numbers(p, 0), (std::vector<std::int64_t>{3, 4, 100007}));
              EXPECT_EQ(p.helpTopic(), 263442);
              EXPECT_FALSE(p.button("Agregar")->isEnabled());
              EXPECT_EQ(p.button("Agregar")->tooltip, "Ingresar Datos");
              EXPECT_EQ(p.field(screens::kTitleField).tooltipText(), "Nombre de la Empresa");
              // The blanks are part of the prefix: four of them and a 4 match "PROV    42" but not
              // "PROV     7", which has five. The text is shown in capitals once it has been read.
              p.setFilter("Des_lista", "prov    4");
              p.focusList();
              EXPECT_EQ(p.filter("Des_lista").trimmed(), "PROV    4");
              EXPECT_EQ(numbers(p, 0), (std::vector<std::int64_t>{3, 4}));
              p.setFilter("Des_lista", "");
              p.setFilter("Cod_lista", "4");
              p.focusList();
              EXPECT_EQ(numbers(p, 0), (std::vector<std::int64_t>{4, 100007}));
              // F6 does nothing; the menu's Agregar reads again and the list stays.
              list(8, 2, "C", "NUEVA");
              EXPECT_FALSE(p.key(Key::F6));
              // List 8 is already in the table here, so its absence proves that F6 did not read
              // again.
              EXPECT_EQ(numbers(p, 0), (std::vector<std::int64_t>{4, 100007}));
              p.menuBar().find("Acciones", "Agregar")->run();
              EXPECT_EQ(numbers(p, 0), (std::vector<std::int64_t>{4, 8, 100007}));
              EXPECT_FALSE(p.isClosed());
              p.moveRow(1);
              p.doEnter();
            }),
            8);
  // Type "X" is never listed, yet its number comes back on Esc: the passed value is returned
  // without being looked up.
  EXPECT_EQ(pick(200007, [](PickList& p) { p.key(Key::Esc); }), 200007);
  EXPECT_EQ(pick(0, [](PickList& p) { p.key(Key::Esc); }), 0);
  // One entry for each pick, which shows that Agregar opened no other screen.
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselcpre", "wselcpre", "wselcpre"}));
}

QUORVEL_ON_BACKENDS(PurchaseListPick);

}  // namespace
}  // namespace supplierstest
