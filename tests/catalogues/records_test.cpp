// The code records: elaborations, packagings, measures, sizes and variants.
#include "tests/catalogues/fixture.h"

namespace cataloguestest {
namespace {

using screens::MaintenanceScreen;
using screens::Mode;

// Looks the module up in a short list of pairs. A module that is not listed gives an empty name,
// so a record added to the delete or text cases needs its pair here too, because both build SQL
// from the result.
std::string tableOf(const std::string& module) {
  const std::pair<const char*, const char*> tables[] = {{"telabor", "ELABOR"}, {"tempaqu", "EMPAQU"},
                                                        {"tmedida", "MEDIDA"}, {"ttalles", "TALLES"},
                                                        {"tvarian", "VARIAN"}};
  // The parameter is a std::string, so this compares characters, not the addresses of two
  // literals.
  for (auto [m, t] : tables)
    if (module == m) return t;
  return "";
}

// Adds to the shared fixture a way to store rows behind the screens' backs. Each test body loops
// over its own cases, so state left by one case is still there for the next unless the loop
// removes it.
class RecordsTest : public CataloguesTest {
 protected:
  // Runs the statements one by one in the order given. Since no screen is involved, rows can hold
  // what a screen would refuse or change, such as section -2 or a name in small letters.
  void rows(const std::vector<std::string>& statements) {
    for (const auto& sql : statements) db().exec(sql);
  }
};

// What a record shows on an empty table: the key names the field to read, the caption is the
// window's, and the program is the text expected in the "programa" field.
struct RecordCase {
  const char* module;
  const char* key;
  const char* caption;
  const char* program;
};

const RecordCase kRecords[] = {
    {"telabor", "ElabCod", "Elaboración", "TElabor"},  {"tempaqu", "EmpaCod", "Empaque", "TEmpaqu"},
    {"tmedida", "Cod_medida", "Medidas", "TMedida"},    {"ttalles", "TalleNro", "Talles", "TTalles"},
    {"tvarian", "VariNro", "Variantes", "TVarian"},
};

// Relies on the five tables starting empty: with a row stored, the screen would open on that row
// in update mode.
TEST_P(RecordsTest, EmptyTablesOpenOnANewRecordWithCodeZero) {
  for (const auto& r : kRecords) {
    SCOPED_TRACE(r.module);
    openRecord(r.module, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.caption(), r.caption);
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field(r.key).integer(), 0);
      EXPECT_EQ(s.field("titulo").trimmed(), "QUORVEL");
      EXPECT_EQ(s.field("programa").trimmed(), r.program);
      EXPECT_FALSE(s.panelVisible());
      EXPECT_EQ(s.button("Seleccionar")->tooltip, "Panel de Selección");
    });
  }
  // The loop never clears the dialogs, so this one check covers every record opened above.
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// One delete attempt on a single stored record. The key serves as a field name on the screen, and
// the code is kept as text because it is compared with the field's text.
struct DeleteCase {
  const char* name;
  const char* module;
  const char* key;
  const char* code;
  std::vector<std::string> setup;  // the row and what refers to it
  const char* refusal;             // nullptr: deleted
};

// Built once, on the first call, and handed out by reference. Some rows are there to catch a check
// on the wrong column or value: in FreeElaborationIsDeleted the subfamily's own code is 5, like
// the elaboration's, but it refers to elaboration 6, so the delete must pass. FreeSizeIsDeleted
// likewise has a product, but of size 5 and not 4.
const std::vector<DeleteCase>& deleteCases() {
  static const std::vector<DeleteCase> cases = {
      {"ElaborationOfASubfamily", "telabor", "ElabCod", "5",
       {"INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (5, 'CORTE')",
        "INSERT INTO ELABOR (ElabCod) VALUES (5)",
        "INSERT INTO SUBFAM (Cod_famili, SFamCod, ElabCod) VALUES (1, 100000, 5)"},
       " SubFamilia "},
      {"PackagingOfASubfamily", "tempaqu", "EmpaCod", "3",
       {"INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (3, 'CAJA')",
        "INSERT INTO SUBFAM (Cod_famili, SFamCod, EmpaCod) VALUES (1, 2, 3)"},
       " SubFamilia "},
      {"MeasureOfASubfamily", "tmedida", "Cod_medida", "2",
       {"INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (2, 'KILO')",
        "INSERT INTO SUBFAM (Cod_famili, SFamCod, Cod_medida) VALUES (1, 2, 2)"},
       " SubFamilia "},
      {"SizeAsMapDestination", "ttalles", "TalleNro", "4",
       {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (4, 'M', 'MEDIANO')",
        "INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2) VALUES (1, 9, 4)"},
       " Talle en Mapa "},
      {"SizeAsMapOrigin", "ttalles", "TalleNro", "4",
       {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (4, 'M', 'MEDIANO')",
        "INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2) VALUES (1, 4, 9)"},
       " Talle en Mapa "},
      {"SizeOfAProduct", "ttalles", "TalleNro", "4",
       {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (4, 'M', 'MEDIANO')",
        "INSERT INTO PRODUC (Cod_prod, TalleNro) VALUES (10, 4)"},
       " Producto "},
      {"SizeOfAMasterOnly", "ttalles", "TalleNro", "4",
       {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (4, 'M', 'MEDIANO')",
        "INSERT INTO MASTAL (MastCod, TalleNro) VALUES (8, 4)"},
       " Talle en Maestro "},
      {"SizeMapBeforeProduct", "ttalles", "TalleNro", "4",
       {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (4, 'M', 'MEDIANO')",
        "INSERT INTO PRODUC (Cod_prod, TalleNro) VALUES (10, 4)",
        "INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2) VALUES (1, 9, 4)"},
       " Talle en Mapa "},
      {"VariantAsMapDestination", "tvarian", "VariNro", "6",
       {"INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (6, 'AZ', 'Azul')",
        "INSERT INTO MAPVAR (MapaCod, VariNro1, VariNro2) VALUES (1, 2, 6)"},
       " Variante en Mapa "},
      {"VariantAsMapOrigin", "tvarian", "VariNro", "6",
       {"INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (6, 'AZ', 'Azul')",
        "INSERT INTO MAPVAR (MapaCod, VariNro1, VariNro2) VALUES (1, 6, 2)"},
       " Variante en Mapa "},
      {"VariantOfAProduct", "tvarian", "VariNro", "6",
       {"INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (6, 'AZ', 'Azul')",
        "INSERT INTO PRODUC (Cod_prod, VariNro) VALUES (10, 6)"},
       " Producto "},
      {"VariantOfAMaster", "tvarian", "VariNro", "6",
       {"INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (6, 'AZ', 'Azul')",
        "INSERT INTO MASVAR (MastCod, VariNro) VALUES (8, 6)"},
       " Variante en Maestro "},
      {"FreeSizeIsDeleted", "ttalles", "TalleNro", "4",
       {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (4, 'M', 'MEDIANO')",
        "INSERT INTO PRODUC (Cod_prod, TalleNro) VALUES (10, 5)"},
       nullptr},
      {"FreeElaborationIsDeleted", "telabor", "ElabCod", "5",
       {"INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (5, 'CORTE')",
        "INSERT INTO ELABOR (ElabCod) VALUES (5)",
        "INSERT INTO SUBFAM (Cod_famili, SFamCod, ElabCod) VALUES (1, 5, 6)"},
       nullptr},
  };
  return cases;
}

// The order of the checks shows only when two of them apply: in SizeMapBeforeProduct size 4 is
// used by a product and by a map, and the map's caption must win although the product was inserted
// first.
TEST_P(RecordsTest, DeleteChecksRefuseWithTheFirstCaptionInOrder) {
  // Holds the referring tables as well as the records' own. A MAPTAL row left from
  // SizeAsMapDestination would still name size 4, and SizeOfAProduct would then be refused with
  // the map's caption. A case that uses a further table must add it here.
  const char* tables[] = {"SECCIO", "ELABOR", "EMPAQU", "MEDIDA", "TALLES", "VARIAN", "SUBFAM",
                          "MAPTAL", "MAPVAR", "PRODUC", "MASTAL", "MASVAR"};
  for (const auto& c : deleteCases()) {
    SCOPED_TRACE(c.name);
    for (const char* t : tables) db().exec(std::string("DELETE FROM ") + t);
    rows(c.setup);
    dialogs.clear();
    // Queued ahead of the screen, to confirm the delete question in the cases where the record
    // goes.
    dialogs.answer(true);
    openRecord(c.module, [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.field(c.key).text(), c.code);  // the only row is the opening one
      if (c.refusal) {
        expectRefused(s, c.refusal);
      } else {
        s.doDelete();
        EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
        // Nothing follows: a new record with code 0.
        EXPECT_EQ(s.mode(), Mode::Insert);
        EXPECT_EQ(s.field(c.key).integer(), 0);
      }
    });
    std::string table = tableOf(c.module);
    // Each setup stores exactly one row in the record's own table, so a count without a condition
    // tells whether it was kept.
    EXPECT_EQ(count(table), c.refusal ? 1 : 0);
  }
}

// ELABOR stores just the code, and the name shown comes from the section with the same number. The
// steps below share one open screen, so each starts from the state the one before left.
TEST_P(RecordsTest, ElaborationIsASectionAndKeepsNothingButItsCode) {
  // Each code serves one step: 3 is both section and elaboration, 7 a section only, 9 an
  // elaboration without its section, and -2 a section with a code out of range. Code 8 is left out
  // of both tables on purpose.
  rows({"INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (3, 'corte fino')",
        "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (7, 'PINTURA')",
        "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (-2, 'NEGATIVA')",
        "INSERT INTO ELABOR (ElabCod) VALUES (3)", "INSERT INTO ELABOR (ElabCod) VALUES (9)"});
  auto other = db().second();
  openRecord("telabor", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("ElabCod").integer(), 3);
    EXPECT_EQ(s.field("ElabDes").trimmed(), "CORTE FINO");  // shown in capitals
    EXPECT_FALSE(s.field("ElabDes").enterable());

    // An elaboration whose section has gone: shown by navigation, refused by validation.
    s.doLast();
    EXPECT_EQ(s.field("ElabCod").integer(), 9);
    EXPECT_EQ(s.field("ElabDes").trimmed(), "");
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No existe \"Elab\".."});
    EXPECT_EQ(s.focused(), &s.field("ElabCod"));

    // A section not yet offered: insert mode with the section's name; Confirm inserts it.
    dialogs.clear();
    typeInto(s, "ElabCod", "7");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // Counted on the second connection, so the insert must already be committed and not just
    // written.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM ELABOR WHERE ElabCod = 7"), 1);

    // In neither table: refused, nothing inserted, the focus stays in the code.
    typeInto(s, "ElabCod", "8");
    s.doEnter();
    // The whole list is compared, not just the last message, so a second message for the same
    // refusal would fail the test.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No existe \"Elab\".."});
    EXPECT_EQ(s.focused(), &s.field("ElabCod"));

    // A negative code that is a section is refused by its range.
    dialogs.clear();
    s.focus(s.field("ElabCod"));
    // Section -2 exists, so the look-up succeeds and the range is the rule left to refuse it.
    // Without that row the message would be the one for a missing section.
    s.field("ElabCod").set(-2);
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Campo Elaboración fuera de rango"});

    // An existing elaboration confirmed writes nothing and stays shown.
    dialogs.clear();
    typeInto(s, "ElabCod", "3");
    s.doEnter();
    // Unlike an insert, which clears the screen for the next code, confirming a stored record
    // leaves it in update mode.
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("ElabCod").integer(), 3);
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  // Codes 3 and 9 from the setup plus 7, inserted by Confirm.
  EXPECT_EQ(count("ELABOR"), 3);
  EXPECT_EQ(count("ELABOR", "ElabCod IN (8, -2)"), 0);
}

TEST_P(RecordsTest, ElaborationPromptPutsTheCodeBackUnread) {
  // Only the section is stored. With ELABOR empty the screen opens on code 0, which is the value
  // the list then receives.
  rows({"INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (7, 'PINTURA')"});
  registerStub("wselelab");
  // Parameter 0 works both ways: it brings the field's current code in and takes the chosen one
  // out. The expectation has to be set before F4 opens the list.
  host.expect("wselelab", [](runtime::Screen& list) {
    EXPECT_EQ(std::get<std::int64_t>(list.param(0)), 0);
    // The parameter is read with std::get, so the value is written as the same 64-bit type instead
    // of a plain int.
    list.param(0) = std::int64_t{7};
    list.markChosen();
    list.close();
  });
  openRecord("telabor", [&](MaintenanceScreen& s) {
    s.focus(s.field("ElabCod"));
    s.key(runtime::Key::F4);
    EXPECT_EQ(s.field("ElabCod").integer(), 7);
    EXPECT_EQ(s.field("ElabDes").trimmed(), "");  // read when the field is left
    // Confirm has to do the skipped reading itself: it looks up section 7 and then inserts the
    // elaboration.
    s.doEnter();
  });
  // The list was opened once, and no other screen came up on the way.
  EXPECT_EQ(host.shown, (std::vector<std::string>{"telabor", "wselelab"}));
  EXPECT_EQ(count("ELABOR", "ElabCod = 7"), 1);
}

// A minus typed in the code: each record's rule says what the code gets. The measure's
// range and the elaboration's section look-up or range refuse it after the read (insert
// mode with a cleared description, the cursor kept in the code); a packaging takes it.
TEST_P(RecordsTest, NegativeCodesByRecord) {
  // The key is used twice, as the field on the screen and as the column in the final count, so the
  // two names must be the same.
  struct Case {
    const char* name;
    const char* module;
    const char* key;
    const char* description;
    std::vector<std::string> setup;
    const char* shown;    // the description then
    const char* message;  // nullptr: stored
    const char* table;
  } cases[] = {
      {"Measure", "tmedida", "Cod_medida", "Des_medida", {}, "", "Campo Medida fuera de rango", "MEDIDA"},
      {"ElaborationWithoutSection", "telabor", "ElabCod", "ElabDes", {}, "", "No existe \"Elab\"..", "ELABOR"},
      {"ElaborationOfASection", "telabor", "ElabCod", "ElabDes",
       {"INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (-5, 'MENOS')"}, "MENOS",
       "Campo Elaboración fuera de rango", "ELABOR"},
      {"Packaging", "tempaqu", "EmpaCod", "EmpaDes", {}, "", nullptr, "EMPAQU"},
  };
  // Gives each screen a stored record to open on, in update mode with a description. The insert
  // mode and changed description seen later can then only come from reading -5, not from an empty
  // start.
  rows({"INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'UNO')",
        "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (1, 'UNO')",
        "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (1, 'UNO')",
        "INSERT INTO ELABOR (ElabCod) VALUES (1)"});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows pile up from case to case, so the order matters: section -5 is stored only after
    // ElaborationWithoutSection has run. The other way round, that case would find a section and
    // get the range message.
    rows(c.setup);
    dialogs.clear();
    openRecord(c.module, [&](MaintenanceScreen& s) {
      runtime::Field& key = s.field(c.key);
      s.focus(key);
      // Typed straight into the field so that the result can be tested: the minus is accepted as
      // input, and no rule speaks while the cursor is still in the code.
      EXPECT_TRUE(s.type(key, "-5"));
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      // Leaving the code triggers the read and then the record's rule.
      s.focus(s.field(c.description));
      EXPECT_EQ(s.mode(), Mode::Insert);
      EXPECT_EQ(s.field(c.description).trimmed(), c.shown);
      if (c.message) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(s.focused(), &key);
        EXPECT_EQ(key.integer(), -5);
        // Leaves only the lambda. The count after it still runs and shows that nothing was stored.
        return;
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      typeInto(s, c.description, "negativo");
      s.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    });
    EXPECT_EQ(count(c.table, std::string(c.key) + " = -5"), c.message ? 0 : 1);
  }
  // The negative packaging stored is not shown: the opening position, First and Last start
  // from 0.
  openRecord("tempaqu", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("EmpaCod").integer(), 1);
    s.doLast();
    EXPECT_EQ(s.field("EmpaCod").integer(), 1);
    s.doFirst();
    EXPECT_EQ(s.field("EmpaCod").integer(), 1);
  });
  EXPECT_EQ(count("MEDIDA", "Cod_medida < 0"), 0);
  // Code -5 is still in the table, so the screen passed over it; it was not lost.
  EXPECT_EQ(count("EMPAQU", "EmpaCod < 0"), 1);
}

TEST_P(RecordsTest, TextsAreStoredInCapitalsExceptTheVariantDescription) {
  struct Case {
    const char* module;
    const char* key;
    // Field and text, typed in this order after the key. The empty packaging description is a case
    // of its own: it is accepted and stored as empty text.
    std::vector<std::pair<const char*, const char*>> typed;
    const char* stored;  // a condition on the row stored under key 1
  } cases[] = {
      {"tempaqu", "EmpaCod", {{"EmpaDes", "caja chica"}}, "EmpaDes = 'CAJA CHICA'"},
      {"tempaqu", "EmpaCod", {{"EmpaDes", ""}}, "EmpaDes = ''"},
      {"tmedida", "Cod_medida", {{"Des_medida", "kilo"}}, "Des_medida = 'KILO'"},
      {"ttalles", "TalleNro", {{"TalleCod", "xl"}, {"TalleDes", "extra grande"}},
       "TalleCod = 'XL' AND TalleDes = 'EXTRA GRANDE'"},
      {"tvarian", "VariNro", {{"VariCod", "az"}, {"VariDes", "Azul Marino"}},
       "VariCod = 'AZ' AND VariDes = 'Azul Marino'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    std::string table = tableOf(c.module);
    // Both packaging cases use key 1. Without this, the second would find the first one's row and
    // update it, and the screen would stay in update mode instead of clearing.
    db().exec("DELETE FROM " + table);
    openRecord(c.module, [&](MaintenanceScreen& s) {
      typeInto(s, c.key, "1");
      for (auto [field, text] : c.typed) typeInto(s, field, text);
      s.doEnter();
      EXPECT_EQ(s.mode(), Mode::Insert);  // cleared for the next code
    });
    EXPECT_EQ(count(table, std::string(c.key) + " = 1 AND " + c.stored), 1);
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(RecordsTest, VariantZeroIsReadThenRefused) {
  // Variant 3 gives the test a valid record to come from and to fall back on, so that typing 0 is
  // a real change of key.
  rows({"INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (0, 'CER', 'cero')",
        "INSERT INTO VARIAN (VariNro, VariCod, VariDes) VALUES (3, 'TRE', 'tres')"});
  const std::string refusal = "Debe ingresar un código mayor que cero";
  openRecord("tvarian", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("VariNro").integer(), 0);  // reached as the opening row
    typeInto(s, "VariNro", "3");
    s.focus(s.field("VariCod"));
    EXPECT_TRUE(dialogs.messages.empty());

    typeInto(s, "VariNro", "0");
    s.focus(s.field("VariCod"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{refusal});
    // The text belongs to row 0, not to variant 3 shown before, which proves the read came ahead
    // of the rule. It stays in small letters, as variant descriptions keep their case.
    EXPECT_EQ(s.field("VariDes").trimmed(), "cero");  // read and shown first
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("VariNro"));

    // With changes on screen and No to the question, the number back in the field is tested.
    dialogs.clear();
    typeInto(s, "VariNro", "3");
    s.focus(s.field("VariCod"));
    // The unsaved change is what brings up the question: the earlier move from 3 to 0, with
    // nothing changed, asked nothing.
    typeInto(s, "VariDes", "cambio");
    typeInto(s, "VariNro", "0");
    dialogs.answer(false);
    s.focus(s.field("VariCod"));
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("VariNro").integer(), 3);

    // The delete runs no key rule: variant 0 is deleted like any other.
    dialogs.answer(true);
    // The edit to variant 3 is still on screen, so an answer is queued for the move to the first
    // record, separate from the one for the delete.
    s.doFirst();
    dialogs.answer(true);
    s.doDelete();
    // The record after the deleted one is shown, so it was variant 0 that went.
    EXPECT_EQ(s.field("VariNro").integer(), 3);
  });
  EXPECT_EQ(count("VARIAN"), 1);
  // Not stored: insert mode, then the same refusal.
  openRecord("tvarian", [&](MaintenanceScreen& s) {
    dialogs.clear();
    typeInto(s, "VariNro", "0");
    s.focus(s.field("VariCod"));
    // The refusal is the same as for a stored variant 0; the mode tells the two apart, being
    // update when the row was found.
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{refusal});
  });
}

// The counterpart of the variant's rule: code 0 can be inserted, reached by navigation and
// deleted.
TEST_P(RecordsTest, SizeZeroIsAnOrdinarySize) {
  openRecord("ttalles", [&](MaintenanceScreen& s) {
    typeInto(s, "TalleNro", "0");
    typeInto(s, "TalleCod", "u");
    typeInto(s, "TalleDes", "unico");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    s.doFirst();
    // The cleared screen after the insert also shows code 0, so the code would prove nothing here.
    // The mode and the description show that the row was read back.
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("TalleDes").trimmed(), "UNICO");
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Insert);
  });
  EXPECT_EQ(count("TALLES"), 0);
}

TEST_P(RecordsTest, SelectShowsTheFirstRecordAtOrAboveTheChosenCode) {
  rows({"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (5, 'S', 'CHICO')",
        "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (10, 'M', 'MEDIANO')",
        "INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (20, 'L', 'GRANDE')"});
  registerStub("wseltalle");
  // Queues one opening of the list per call. The code is captured by value because the inner
  // lambda runs later, inside doSelect, when the parameter of this one no longer exists.
  auto choose = [this](std::int64_t code) {
    host.expect("wseltalle", [code](runtime::Screen& list) {
      list.param(0) = code;
      list.markChosen();
      list.close();
    });
  };
  openRecord("ttalles", [&](MaintenanceScreen& s) {
    // No size 12 is stored; the sizes around it are 10 and 20, and the search goes upwards, so 20
    // is shown.
    choose(12);
    s.doSelect();
    EXPECT_EQ(s.field("TalleNro").integer(), 20);
    EXPECT_EQ(s.field("TalleDes").trimmed(), "GRANDE");
    EXPECT_EQ(s.focused(), &s.field("TalleNro"));
    // Above the highest: only the key changes.
    choose(99);
    s.doSelect();
    EXPECT_EQ(s.field("TalleNro").integer(), 99);
    EXPECT_EQ(s.field("TalleDes").trimmed(), "GRANDE");
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  EXPECT_TRUE(dialogs.questions.empty());
}

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated with parameters, so
// another fixture class in this file would need a line of its own.
QUORVEL_ON_BACKENDS(RecordsTest);

}  // namespace
}  // namespace cataloguestest
