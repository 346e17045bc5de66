// The chart of accounts screen: the code tree on a new code, the values forced on grouping
// accounts, the attribute checks, the delete checks and the add-imputation dialog.
#include "runtime/settings.h"
#include "tests/finance/fixture.h"

namespace financetest {
namespace {

using runtime::Key;

// The fixture under these tests: rows go straight into the tables, handlers for the dialogs are
// queued with expect(), and the callback given to open() then drives "tplanct". Most checks on the
// tables come after open() returns, so they also cover what leaving the screen does.
class ChartScreen : public FinanceTest {
 protected:
  // Currency 1 is there for every test, so an account stored or typed with it passes the currency
  // check. Code 9 is the one the tests use for a currency that does not exist.
  void prepare() override {
    FinanceTest::prepare();
    currency(1, "PESOS");
  }
  // The condition goes into the SQL as it stands, so text values carry their own quotes; "1 = 1"
  // counts the whole table.
  std::int64_t accounts(const std::string& where) {
    return count("SELECT COUNT(*) FROM RUBROS WHERE " + where);
  }
  // Counts over the whole test, not since the last open(): a test that reads 1 and later 2 saw one
  // more dialog in between.
  int shown(const std::string& module) {
    return static_cast<int>(std::count(host.shown.begin(), host.shown.end(), module));
  }
};

// A code reads as 1|2|34|56|789, one group for each level, and the last group that is not zero
// sets the level. 123457001 is a Cuenta and wants 123457000, which is not stored. 100000001 is
// refused too although 100000000 exists, because its SubRubro digits are zero. A stored code is
// simply read, with no test of its parents.
TEST_P(ChartScreen, ANewCodeIsTestedAgainstItsImmediateParentOnly) {
  // One complete branch, a row for each level from Capitulo to SubRubro, so that 110000000 and
  // 123456789 find the row above them.
  for (std::int64_t code : {100000000, 120000000, 123400000, 123456000})
    account(code, "GRUPO " + std::to_string(code));
  account(777000001, "HUERFANA");  // stored although its parents are missing
  struct Case {
    const char* typed;
    Mode mode;
    const char* message;  // "" when accepted
  } cases[] = {
      {"300000000", Mode::Insert, ""},
      {"310000000", Mode::Insert, "No existe Capitulo para SubCapitulo"},
      {"110000000", Mode::Insert, ""},
      {"1,2,34,56,789", Mode::Insert, ""},
      {"123457001", Mode::Insert, "No existe SubRubro para Cuenta"},
      {"100000001", Mode::Insert, "No existe SubRubro para Cuenta"},
      {"100001000", Mode::Insert, "No existe Rubro para SubRubro"},
      {"100100000", Mode::Insert, "No existe SubCapitulo para Rubro"},
      {"99999999", Mode::Insert, "Campo Rubro fuera de rango"},
      {"0", Mode::Insert, "Campo Rubro fuera de rango"},
      {"777000001", Mode::Update, ""},
      {"123456000", Mode::Update, ""},
  };
  // The codes are only entered, never confirmed. 300000000 is therefore accepted but not stored,
  // and 310000000 right after it still lacks its Capitulo.
  open("tplanct", [&](MaintenanceScreen& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      // Without this an accepted code would be compared with the message of the case before it.
      dialogs.clear();
      enter(s, "Cod_rubro", c.typed, "Nom_rubro");
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      EXPECT_EQ(s.mode(), c.mode);
      // An empty message has the terminator as its first character, which reads as false: the
      // focus went on to the name. After a refusal it is back in the code.
      EXPECT_EQ(s.focused(), &s.field(*c.message ? "Cod_rubro" : "Nom_rubro"));
    }
  });
}

// The header's date shows as every user header's does: today, day/month/two-digit year.
TEST_P(ChartScreen, TheHeadersDateIsTodayInTwoDigitsEach) {
  open("tplanct", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Fecha").text(), runtime::formatShortDate(db::Date::today()));
    // Two digits, three times, and two separators: 2 + 1 + 2 + 1 + 2 = 8. A one-digit day or month
    // must bring its leading zero.
    EXPECT_EQ(s.field("Fecha").text().size(), 8u);
  });
}

// 124000000 ends in 000, so it is a grouping account, and its parent is 120000000. The forced
// values appear as soon as the code is left, before anything is saved.
TEST_P(ChartScreen, AGroupingAccountIsSavedWithItsForcedValuesAndSkipsItsCurrency) {
  account(120000000, "SUBCAPITULO");
  open("tplanct", [&](MaintenanceScreen& s) {
    enter(s, "Cod_rubro", "124000000", "Nom_rubro");
    EXPECT_EQ(s.field("Tipo_cta_r").str(), "S");
    EXPECT_EQ(s.field("Dif_cambio").str(), "N");
    EXPECT_EQ(s.field("RubrCarpAb").str(), "N");
    EXPECT_EQ(s.field("RubCeCoEs").str(), "N");
    typeInto(s, "Nom_rubro", "activo corriente");
    s.tab();  // currency, exchange difference and type are passed over
    EXPECT_EQ(s.focused(), &s.field("OrdOAF1"));
    s.backTab();
    EXPECT_EQ(s.focused(), &s.field("Nom_rubro"));
    // The forced "N" is only a starting value here: the "S" chosen now is what the row must hold
    // after the confirm.
    s.field("RubCeCoEs").choose(std::string("S"));  // the cost-centre lists stay open
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Insert);
    // After an insert the screen is ready for another new account, with the code back at 0.
    EXPECT_EQ(s.field("Cod_rubro").integer(), 0);
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  // Currency 0 is stored without complaint, since the field that would ask for it was passed over.
  EXPECT_EQ(accounts("Cod_rubro = 124000000 AND Nom_rubro = 'ACTIVO CORRIENTE' AND Tipo_cta_r = 'S' "
                     "AND Dif_cambio = 'N' AND RubrCarpAb = 'N' AND RubCeCoEs = 'S' AND Cod_moneda = 0"),
            1);
  EXPECT_EQ(shown("wwalimpu"), 0);  // grouping accounts get no imputation code

  // Read again it shows "No Monetaria", which the next confirm stores.
  open("tplanct", [&](MaintenanceScreen& s) {
    enter(s, "Cod_rubro", "124000000", "Nom_rubro");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Tipo_cta_r").str(), "N");
    s.doEnter();
  });
  EXPECT_EQ(accounts("Cod_rubro = 124000000 AND Tipo_cta_r = 'N'"), 1);
}

// The last three digits, 001, make this a detail account. The confirm is tried with no currency,
// then with the unknown 9, then with 1; the first two must save nothing and leave the focus in the
// currency field.
TEST_P(ChartScreen, ADetailAccountNeedsAStoredCurrencyAndThenOffersAnImputationCode) {
  account(123456000, "SUBRUBRO");
  // Queued before the screen opens, because the dialog runs inside the doEnter() that saves the
  // account; its checks are made there and not at this point.
  expect("wwalimpu", [&](runtime::Screen& d) {
    EXPECT_EQ(d.caption(), "Alta Imputación desde Rubros");
    EXPECT_EQ(d.field("Cod_rubro").text(), "1,2,34,56,001");
    EXPECT_EQ(d.field("Nom_rubro").trimmed(), "CAJA");
    EXPECT_EQ(d.focused(), &d.field("Cod_imputacion"));
    ASSERT_TRUE(d.type(d.field("Cod_imputacion"), "1.5"));
    d.key(Key::Tab);  // out of the code: as the confirm button
    EXPECT_TRUE(d.isClosed());
  });
  open("tplanct", [&](MaintenanceScreen& s) {
    enter(s, "Cod_rubro", "123456001", "Nom_rubro");
    typeInto(s, "Nom_rubro", "caja");
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Debe Especificarse Moneda");
    EXPECT_EQ(s.focused(), &s.field("Cod_moneda"));
    typeInto(s, "Cod_moneda", "9");
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"Moneda\"..");
    EXPECT_EQ(s.focused(), &s.field("Cod_moneda"));
    // The one row is the SubRubro stored at the start of the test.
    EXPECT_EQ(accounts("1 = 1"), 1);  // nothing saved yet
    typeInto(s, "Cod_moneda", "1");
    s.tab();
    EXPECT_EQ(s.field("Nom_moneda").trimmed(), "PESOS");
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Insert);  // the dialog came after the commit
  });
  EXPECT_EQ(shown("wwalimpu"), 1);
  // Nothing but the name and the currency was typed; the other values are the ones a new detail
  // account starts with, and the last two are "S" where a grouping account gets "N".
  EXPECT_EQ(accounts("Cod_rubro = 123456001 AND Tipo_cta_r = 'S' AND Cod_moneda = 1 AND "
                     "Dif_cambio = 'N' AND RubrCarpAb = 'S' AND RubCeCoEs = 'S'"),
            1);
  EXPECT_EQ(count("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = 1.5"), 123456001);
}

// The dialog drops a code it refuses or is left without; the account screen then says so,
// and how to give the account its code, as long as the account has none: not after a code
// another account has, where the dialog's own box ends it.
TEST_P(ChartScreen, AnAccountLeftWithoutAnImputationCodeIsTold) {
  const std::string told =
      "La cuenta quedó sin código de imputación: sin él no puede usarse en las subfamilias ni en las listas de "
      "precios. Para darle uno, confirme la cuenta de nuevo y escriba el código (mayor que 1) en \"Alta "
      "Imputación desde Rubros\".";
  account(123456000, "SUBRUBRO");
  imputation("7", 999999999);  // taken by another account
  struct Case {
    const char* typed;  // nullptr: the dialog is left with Esc
    std::vector<std::string> messages;
  };
  // The cases build on each other, all on account 123456001. The first inserts it and the later
  // ones update it. The code 1 is refused because it must be greater than 1, 7 because it is
  // taken, and 4.5 is stored, which is why the last Esc brings no message. In another order the
  // expected messages would differ.
  const Case cases[] = {
      {nullptr, {told}},
      {"1", {"Rubro Incorrecto", told}},
      {"7", {"No se puede duplicar el Rubro"}},
      {"4.5", {}},
      {nullptr, {}},  // the account has its code now
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed ? c.typed : "Esc");
    expect("wwalimpu", [&](runtime::Screen& d) {
      // The comma with void() drops whatever key() gives back. The lambda has to return void,
      // since ASSERT_TRUE leaves it with a plain return.
      if (!c.typed) return d.key(Key::Esc), void();
      ASSERT_TRUE(d.type(d.field("Cod_imputacion"), c.typed));
      d.key(Key::Tab);
    });
    dialogs.clear();
    open("tplanct", [&](MaintenanceScreen& s) {
      enter(s, "Cod_rubro", "123456001", "Nom_rubro");
      typeInto(s, "Nom_rubro", "caja");
      typeInto(s, "Cod_moneda", "1");
      s.doEnter();
      EXPECT_EQ(dialogs.messages, c.messages);
    });
  }
  // Only 4.5 was stored: the refused codes left no row, and neither did the Esc.
  EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA WHERE Cod_rubro = 123456001"), 1);
}

// The screen opens on the lower code, 123456001. The count of dialogs goes to 1 with the unchanged
// confirm, stays there through the delete, and reaches 2 with the last update.
TEST_P(ChartScreen, EveryConfirmedUpdateOfADetailAccountOffersTheDialogLeavingTooButNoDelete) {
  account(123456001, "CAJA", 1);
  account(123456002, "BANCO", 1);
  open("tplanct", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_rubro").integer(), 123456001);
    s.doEnter();  // unchanged: still an update, and still the dialog
    EXPECT_EQ(shown("wwalimpu"), 1);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.field("Cod_rubro").integer(), 123456002);
    EXPECT_EQ(shown("wwalimpu"), 1);
    typeInto(s, "Nom_rubro", "banco central");
    s.doEnter();
    // The confirm and the Esc together must add one dialog, not one each.
    s.key(Key::Esc);  // left before the focus came back: committed, and the dialog
  });
  EXPECT_EQ(shown("wwalimpu"), 2);
  EXPECT_EQ(accounts("Nom_rubro = 'BANCO CENTRAL'"), 1);
  EXPECT_EQ(accounts("Cod_rubro = 123456001"), 0);
}

// A grouping account normally has its currency field passed over, so a stored currency that no
// longer exists could not be put right from the keyboard. The refused confirm opens the field, and
// 0 is accepted there.
TEST_P(ChartScreen, AGroupingAccountWhoseCurrencyHasGoneIsMendedInTheCurrencyField) {
  account(123456000, "SUBRUBRO", 9, "'N', 'N', 'N', 'N', 0, ''");
  open("tplanct", [&](MaintenanceScreen& s) {
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"Moneda\"..");
    EXPECT_EQ(s.focused(), &s.field("Cod_moneda"));
    ASSERT_TRUE(s.field("Cod_moneda").enterable());
    ASSERT_TRUE(s.type(s.field("Cod_moneda"), "0"));
    s.doEnter();
    // Still the one message from the first confirm: the second raised none.
    EXPECT_EQ(dialogs.messages.size(), 1u);
  });
  EXPECT_EQ(accounts("Cod_rubro = 123456000 AND Cod_moneda = 0"), 1);
}

// The values after the currency are the account type, the exchange difference, the two cost-centre
// lists and the funds-statement line. 'X' and 1000 are not in their lists, so "N" and 0 take their
// place; the blank type is a valid entry and is kept.
TEST_P(ChartScreen, StoredValuesOutsideTheListsAreShownAsTheirFirstEntryAndSavedSo) {
  // The lower code takes the opening load, which corrects nothing, so that the account under test
  // is read by typing its code.
  account(100000001, "PRIMERA", 1);  // the screen opens here
  account(123456001, "RARA", 1, "' ', 'X', 'S', 'S', 1000, ''");
  open("tplanct", [&](MaintenanceScreen& s) {
    dialogs.clear();
    enter(s, "Cod_rubro", "123456001", "Nom_rubro");
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{
                                    "Ajusta dif.cambio O Bienes Uso fuera de rango",
                                    "Orden Flujo de Fuentes y Uso fuera de rango"}));
    EXPECT_EQ(s.field("Dif_cambio").str(), "N");
    EXPECT_EQ(s.field("OrdOAF1").integer(), 0);
    EXPECT_EQ(s.field("Tipo_cta_r").str(), " ");  // "No Aplica" stays
    s.doEnter();
  });
  // The type shown as one blank is found as an empty string in the table.
  EXPECT_EQ(accounts("Cod_rubro = 123456001 AND Dif_cambio = 'N' AND OrdOAF1 = 0 AND Tipo_cta_r = ''"), 1);
}

// The load that opens the screen corrects nothing; every later read for change corrects the
// four lists in their own order, the funds-statement line last, and never the account type.
TEST_P(ChartScreen, OnlyAReadForChangeCorrectsTheListsAndNeverTheType) {
  // Every list holds a value it does not know, the type included, so that the number and the order
  // of the messages can be compared whole.
  const char* odd = "'X', ' ', ' ', 'Q', 1000, ''";
  account(100000001, "PRIMERA", 1, odd);  // the screen opens here
  account(123456001, "RARA", 1, odd);
  const std::vector<std::string> corrections = {
      "Ajusta dif.cambio O Bienes Uso fuera de rango", "RubrCarpAble fuera de rango",
      "Costo Estructural fuera de rango", "Orden Flujo de Fuentes y Uso fuera de rango"};
  open("tplanct", [&](MaintenanceScreen& s) {
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("OrdOAF1").integer(), 1000);
    // The second code is the account the screen opened on. It was shown uncorrected then, and the
    // same row is corrected now that its code is typed.
    for (const char* code : {"123456001", "100000001"}) {
      SCOPED_TRACE(code);
      // Drops what the previous account and its confirm reported, leaving only the messages of
      // this read.
      dialogs.clear();
      enter(s, "Cod_rubro", code, "Nom_rubro");
      EXPECT_EQ(dialogs.messages, corrections);
      const std::pair<const char*, const char*> shown[] = {
          {"Tipo_cta_r", "X"}, {"Dif_cambio", "N"}, {"RubrCarpAb", "S"}, {"RubCeCoEs", "S"}};
      for (auto [name, value] : shown) EXPECT_EQ(s.field(name).trimmed(), value) << name;
      EXPECT_EQ(s.field("OrdOAF1").integer(), 0);
      // The corrections are only on the screen until this confirm writes them; the count of 2 at
      // the end depends on it for both accounts.
      s.doEnter();
    }
  });
  EXPECT_EQ(accounts("Tipo_cta_r = 'X' AND Dif_cambio = 'N' AND RubrCarpAb = 'S' AND RubCeCoEs = 'S' "
                     "AND OrdOAF1 = 0"), 2);
}

// The folder type is checked when the focus leaves it: "xx" pulls the focus back, "imp" is found
// as IMP. With "N" in RubrCarpAb the field is skipped, but its value is still saved.
TEST_P(ChartScreen, FolderTypeIsLookedUpAndPassedOverWithoutAnAuxiliaryCostCentre) {
  account(123456001, "CAJA", 1);
  db().exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('IMP', 'IMPORTACIONES')");
  open("tplanct", [&](MaintenanceScreen& s) {
    typeInto(s, "CarpTip", "xx");
    s.focus(s.field("RubCeCoEs"));
    EXPECT_EQ(dialogs.lastMessage(), "No existe \"carp\"..");
    EXPECT_EQ(s.focused(), &s.field("CarpTip"));
    typeInto(s, "CarpTip", "imp");
    s.focus(s.field("RubCeCoEs"));
    EXPECT_EQ(s.field("CarpTipDes").trimmed(), "IMPORTACIONES");
    s.focus(s.field("RubrCarpAb"));
    s.field("RubrCarpAb").choose(std::string("N"));
    s.tab();
    EXPECT_EQ(s.focused(), &s.field("RubCeCoEs"));  // "por Defecto" passed over, kept
    s.doEnter();
  });
  EXPECT_EQ(accounts("CarpTip = 'IMP' AND RubrCarpAb = 'N'"), 1);
}

// All three references are stored at the start, so each refusal names the first table that still
// has a row. Emptying that table lets the next check speak: RESTRI, then IMPUTA, then AGRRUB.
TEST_P(ChartScreen, DeleteChecksRestrictionsImputationsAndGroupingsInOrder) {
  account(123456001, "CAJA", 1);
  db().exec("INSERT INTO RESTRI (RestLin, Cod_rubro) VALUES (1, 123456001)");
  imputation("1.001", 123456001);
  db().exec("INSERT INTO AGRRUB (AgruCod, Cod_rubro) VALUES ('AG1', 123456001)");
  const std::pair<const char*, const char*> steps[] = {
      {" Restricción ", "RESTRI"}, {" Imputacion ", "IMPUTA"}, {" AgrRub ", "AGRRUB"}};
  open("tplanct", [&](MaintenanceScreen& s) {
    for (auto [caption, table] : steps) {
      dialogs.clear();
      expectRefused(s, caption);
      db().exec(std::string("DELETE FROM ") + table);
    }
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Insert);  // no account above it
    // The currency name is not part of the account's row, so it has to be cleared along with it.
    EXPECT_EQ(s.field("Nom_moneda").trimmed(), "");
  });
  EXPECT_EQ(accounts("1 = 1"), 0);
  EXPECT_EQ(shown("wwalimpu"), 0);
}

// The row goes while the screen still shows it. The delete has to notice before it asks, so the
// queued yes stays unused, and the account after it must not be deleted instead.
TEST_P(ChartScreen, AnAccountDeletedElsewhereStopsTheDelete) {
  account(123456001, "CAJA", 1);
  account(123456002, "BANCO", 1);
  open("tplanct", [&](MaintenanceScreen& s) {
    db().exec("DELETE FROM RUBROS WHERE Cod_rubro = 123456001");
    dialogs.answer(true);
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  EXPECT_EQ(accounts("Cod_rubro = 123456002"), 1);
}

// F9 changes only the code on the screen, so the confirm meets another account's code beside the
// changes of the one shown. Yes drops the changes and reads 120000000; No puts 123456001 back and
// keeps them.
TEST_P(ChartScreen, VerGrandesRubrosPutsACodeThatConfirmReadsAgain) {
  account(120000000, "GRUPO", 0, "'N', 'N', 'N', 'N', 0, ''");
  account(123456001, "DETALLE", 1);
  // One handler for each F9. The first also checks that the list offers the grouping account
  // alone, without the detail account.
  expect<PickList>("wverpadr", [](PickList& p) {
    EXPECT_EQ(column<std::int64_t>(p, 0), std::vector<std::int64_t>{120000000});
    p.key(Key::Enter);
  });
  expect<PickList>("wverpadr", [](PickList& p) { p.key(Key::Enter); });
  open("tplanct", [&](MaintenanceScreen& s) {
    s.doNext();
    EXPECT_EQ(s.field("Cod_rubro").integer(), 123456001);
    typeInto(s, "Nom_rubro", "cambiado");
    s.key(Key::F9);
    EXPECT_EQ(s.field("Cod_rubro").integer(), 120000000);
    EXPECT_EQ(s.field("Nom_rubro").trimmed(), "CAMBIADO");  // nothing loaded yet
    dialogs.answer(true);  // the changes go
    s.doEnter();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Descarta modificaciones? (S/N)"});
    EXPECT_EQ(s.field("Nom_rubro").trimmed(), "GRUPO");

    s.doNext();
    typeInto(s, "Nom_rubro", "otra vez");
    s.key(Key::F9);
    dialogs.answer(false);  // No: the account shown keeps its code and its changes
    s.doEnter();
    EXPECT_EQ(s.field("Cod_rubro").integer(), 123456001);
  });
  // The name typed over 123456001 must not end up in the account whose code was picked.
  EXPECT_EQ(accounts("Cod_rubro = 120000000 AND Nom_rubro = 'GRUPO'"), 1);
  EXPECT_EQ(accounts("Cod_rubro = 123456001 AND Nom_rubro = 'OTRA VEZ'"), 1);
}

TEST_P(ChartScreen, PromptsOpenTheCurrencyAndFolderListsOnlyInTheirFields) {
  account(123456001, "CAJA", 1);
  currency(2, "DOLARES");
  // The only list queued. Down moves from PESOS to DOLARES, so the 2 seen later can only come from
  // the pick.
  expect<PickList>("wselmone", [](PickList& p) {
    p.key(Key::Down);
    p.key(Key::Enter);
  });
  open("tplanct", [&](MaintenanceScreen& s) {
    s.key(Key::F4);  // the code field has none
    typeInto(s, "Nom_rubro", "caja");
    s.key(Key::F4);
    s.focus(s.field("Cod_moneda"));
    s.key(Key::F4);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 2);
    s.tab();
    EXPECT_EQ(s.field("Nom_moneda").trimmed(), "DOLARES");
  });
  // The whole list is compared, so an F4 that opened anything in the code or the name would show
  // up here.
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tplanct", "wselmone"}));
}

// Tests written with TEST_P run only when their fixture is instantiated, which this line does for
// ChartScreen.
QUORVEL_ON_BACKENDS(ChartScreen);

}  // namespace
}  // namespace financetest
