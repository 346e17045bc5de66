// The currency record: its fields and key rules, the 23 delete checks in order, and what a
// delete does when the row has gone or the server refuses it.
#include "tests/finance/fixture.h"

namespace financetest {
namespace {

// The fixture for the currency record "tpmoned". Unlike the chart's it stores no currency
// beforehand, so a test that adds none opens the screen on an empty table, in insert mode.
class CurrencyScreen : public FinanceTest {
 protected:
  // Called without a condition it counts every currency, which shows that a delete took one row
  // and no more.
  std::int64_t currencies(const std::string& where = "1 = 1") {
    return count("SELECT COUNT(*) FROM MONEDA WHERE " + where);
  }
};

// A new code starts with a blank name, "C" and zero. The refused roundings must leave no trace:
// the row holds the values typed last and the starting values of the fields never touched.
TEST_P(CurrencyScreen, NewCodeStartsBlankAndConfirmWritesWhatTheScreenHolds) {
  open("tpmoned", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);  // an empty table
    enter(s, "Cod_moneda", "2", "Nom_moneda");
    EXPECT_EQ(s.mode(), Mode::Insert);
    // The name is fifteen characters wide and comes padded with blanks, which is why other checks
    // trim it.
    EXPECT_EQ(s.field("Nom_moneda").str(), std::string(15, ' '));
    EXPECT_EQ(s.field("MoneCotiza").str(), "C");
    EXPECT_EQ(s.field("Redondeo_m").decimal(), db::Decimal(0));
    typeInto(s, "Nom_moneda", "dólar");
    typeInto(s, "Simbolo_mo", "u$s");
    typeInto(s, "ListaPreRe", "0.05");
    EXPECT_FALSE(s.type(s.field("Redondeo_m"), "100"));  // "99.999" holds two whole digits
    EXPECT_EQ(dialogs.lastMessage(), "Valor inválido");
    // Nor a sign.
    dialogs.clear();
    EXPECT_FALSE(s.type(s.field("Redondeo_m"), "-1"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Valor inválido"});
    EXPECT_EQ(s.focused(), &s.field("Redondeo_m"));
    // A refused value keeps the focus in its field, so a valid one goes in before the test moves
    // on.
    EXPECT_TRUE(s.type(s.field("Redondeo_m"), "0"));
    // Cleared here so that the check after the screen closes covers only the last field and the
    // confirm.
    dialogs.clear();
    EXPECT_TRUE(s.type(s.field("Diferencia"), "99.999"));
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 0);
    EXPECT_EQ(s.field("Nom_moneda").trimmed(), "");
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  // The name is stored in capitals, the accented letter too, while the symbol keeps its small
  // letters.
  EXPECT_EQ(currencies("Cod_moneda = 2 AND Nom_moneda = 'DÓLAR' AND Simbolo_mo = 'u$s' AND "
                       "MonEquDGI = '' AND MoneCotiza = 'C' AND YMoneCod = '' AND "
                       "Redondeo_m = 0 AND ListaPreRe = 0.05 AND Diferencia = 99.999"),
            1);
}

// YMoneCod is filled by SQL and the test never types it; an update has to leave it at 'LEG'. Code
// 0 is refused even though the screen already shows a stored currency.
TEST_P(CurrencyScreen, KeyRulesAndTheStoredCodeYMoneCodKeeps) {
  db().exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MoneCotiza, YMoneCod) VALUES (1, 'PESOS', 'A', 'LEG')");
  open("tpmoned", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("MoneCotiza").str(), "A");
    enter(s, "Cod_moneda", "0", "Nom_moneda");
    EXPECT_EQ(dialogs.lastMessage(), "La Moneda no Puede ser Cero");
    EXPECT_EQ(s.focused(), &s.field("Cod_moneda"));
    enter(s, "Cod_moneda", "1", "Nom_moneda");
    EXPECT_EQ(s.mode(), Mode::Update);
    typeInto(s, "Nom_moneda", "pesos del uruguay");
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Update);  // the currency stays after an update
    // "pesos del uruguay" has 17 characters and the field takes 15, so the last two are lost.
    EXPECT_EQ(s.field("Nom_moneda").trimmed(), "PESOS DEL URUGU");
  });
  EXPECT_EQ(currencies("Nom_moneda = 'PESOS DEL URUGU' AND YMoneCod = 'LEG' AND MoneCotiza = 'A'"), 1);
}

// Every table that refers to a currency, in the order the delete asks them.
struct Reference {
  // Expected in the refusal with a blank on each side, which the test adds.
  const char* caption;
  const char* table;
  const char* insert;  // a row that refers to currency 7
};
// The order of the lines is what is tested. All the rows are stored together, so a line moved here
// changes which refusal is expected first. The 7 in each row has to match the currency the test
// deletes.
const Reference kReferences[] = {
    {"Valor Reposicion", "VREPO", "(Cod_prod, VRepoFech, VRepoMone) VALUES (1, '2024-01-01', 7)"},
    {"Proceso", "PRPROM", "(PrPrProd, PrPrTipo, PrPrInicio, PrPrMoneda) VALUES (1, 'P', '2024-01-01', 7)"},
    {"Trasiego", "TRASIE", "(RasiTip, RasiNro, RasiMoneda) VALUES ('T', 1, 7)"},
    {"KPrx", "KPRX", "(kPrxProd, kPrxTipo, kPrxInicio, kPrxMoneda) VALUES (1, 'K', '2024-01-01', 7)"},
    {"Pagos", "PAGOS", "(PagoTip, PagoNro, PagoMoneda) VALUES ('PAG', 1, 7)"},
    {"DoBanc", "DOBANC", "(DoBaTip, DoBaNro, Bco_cod, DoBaMoneda) VALUES ('CH', '0001', 1, 7)"},
    {"Funcionario", "PERSON", "(Cod_per, PCMoneda) VALUES (1, 7)"},
    {"Cupones", "CUPONES", "(FichaCod, CupNro, CupkMon) VALUES ('F', 'C', 7)"},
    {"Subfamilia en Política", "POLMSF", "(PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (1, 7, 1, 1)"},
    {"Comprobante de Compra", "CDOCUM", "(CDocuTip, CDocuNro, Nro_acreed, CDocuMoned) VALUES ('FC', 1, 1, 7)"},
    {"Cargos", "CARGOS", "(Cod_cargo, CCMoneda) VALUES (1, 7)"},
    {"Caja", "CAJA", "(Nro_asient, CajaNro, CajaMone) VALUES (1, 1, 7)"},
    {"Docume", "DOCUME", "(DocuTip, DocuNro, DocuMoneda) VALUES ('FV', 1, 7)"},
    {"ReVaPe", "REVAPE", "(VPFecha, VPNro, Cod_moneda) VALUES ('2024-01-01', 1, 7)"},
    {"Rubro", "RUBROS", "(Cod_rubro, Nom_rubro, Cod_moneda) VALUES (100000001, 'CAJA', 7)"},
    {"Documentos", "OPFI", "(OpFiTipo, OpFiNro, OpFiEmitNr, Cod_moneda) VALUES ('OP', '1', 1, 7)"},
    {"Parametro Contabilidad", "CONPRE", "(Con_pre, Cod_moneda) VALUES (1, 7)"},
    {"Lista de Precios", "LISTA", "(Cod_lista, Des_lista, Cod_moneda) VALUES (1, 'VENTA', 7)"},
    {"VaRe", "VARE", "(ArtiCod, VaReFe, Cod_moneda) VALUES ('A', '2024-01-01', 7)"},
    {"Imputacion de Status", "OFSTIM", "(OpFiStatus, OpFiTipo, Cod_moneda) VALUES (1, 'OP', 7)"},
    {"CamMon", "CAMMON", "(Cod_moneda, CamValor) VALUES (7, 40.25)"},
    {"Cotizacion", "COTIZA", "(Cod_moneda, Fecha_coti) VALUES (7, '2024-01-01')"},
    {"Auxiliar para rubros", "AUXRUB", "(AuxRTipo, AuxRNro, Cod_moneda) VALUES ('AUX', 1, 7)"},
};

// Every table refers to currency 7 at the start, and the references are taken away one by one in
// the order of the list. Only when none is left can the delete go through, and the screen then
// moves on to 8.
TEST_P(CurrencyScreen, DeleteIsRefusedByTheFirstReferringTableInOrder) {
  currency(7, "EURO");
  currency(8, "REAL");
  std::vector<testsupport::Reference> references;
  // Each entry becomes an insert, a delete and a caption. The first gives "INSERT INTO VREPO
  // (...)", "DELETE FROM VREPO" and " Valor Reposicion ". The delete has no condition and empties
  // the table.
  for (const auto& r : kReferences)
    references.push_back({std::string("INSERT INTO ") + r.table + " " + r.insert,
                          std::string("DELETE FROM ") + r.table, std::string(" ") + r.caption + " "});
  storeReferences(references);
  open("tpmoned", [&](MaintenanceScreen& s) {
    enter(s, "Cod_moneda", "7", "Nom_moneda");
    expectDeleteChecks(s, references);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 8);  // the next currency
  });
  EXPECT_EQ(currencies("Cod_moneda = 7"), 0);
  EXPECT_EQ(currencies(), 1);
}

// Four deletes, three questions: a no that changes nothing, a yes that moves from 3 to 5, a yes
// that leaves the table empty, and a last one in insert mode that does not ask.
TEST_P(CurrencyScreen, DeleteAsksAndShowsTheNextCurrencyOrAnEmptyRecord) {
  currency(3, "TRES");
  currency(5, "CINCO");
  open("tpmoned", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_moneda").integer(), 3);
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 3);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.field("Cod_moneda").integer(), 5);
    // No transaction may stay open behind the delete while the screen waits for the next key.
    EXPECT_FALSE(conn().inTransaction());  // committed at once
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 0);
    s.doDelete();  // insert mode: nothing to delete, nothing asked
  });
  EXPECT_EQ(dialogs.questions.size(), 3u);
  EXPECT_EQ(currencies(), 0);
}

// With 3 gone, a read for the next code from 3 on would find 5. The delete must report the missing
// row without asking, keep 3 on the screen and leave 5 alone, even with a yes queued.
TEST_P(CurrencyScreen, ACurrencyDeletedElsewhereIsNeverTakenForTheNextOne) {
  currency(3, "TRES");
  currency(5, "CINCO");
  open("tpmoned", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_moneda").integer(), 3);
    db().exec("DELETE FROM MONEDA WHERE Cod_moneda = 3");
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.lastMessage(), "No se encontró el registro");
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 3);
  });
  EXPECT_EQ(currencies("Cod_moneda = 5 AND Nom_moneda = 'CINCO'"), 1);
}

TEST_P(CurrencyScreen, ADeleteTheServerRefusesLeavesTheCurrencyInUpdateMode) {
  currency(3, "TRES");
  currency(5, "CINCO");
  // Each server needs its own way to refuse: SQLite can raise the error in the trigger body, while
  // PostgreSQL needs a trigger function, here with the error class of a broken foreign key.
  if (db().backend() == db::Backend::Sqlite) {
    db().exec("CREATE TRIGGER keep BEFORE DELETE ON MONEDA BEGIN SELECT RAISE(ABORT, 'refused'); END");
  } else {
    db().exec("CREATE FUNCTION quorvel_keep() RETURNS trigger AS $$ BEGIN "
              "RAISE foreign_key_violation USING MESSAGE = 'refused'; END $$ LANGUAGE plpgsql");
    db().exec("CREATE TRIGGER keep BEFORE DELETE ON MONEDA FOR EACH ROW EXECUTE FUNCTION quorvel_keep()");
  }
  open("tpmoned", [&](MaintenanceScreen& s) {
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(db().reporter().errors.size(), 1u);  // the status check showed the refusal
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_moneda").integer(), 3);
    EXPECT_EQ(s.field("Nom_moneda").trimmed(), "TRES");
    // A refused delete must not count as a write, or the screen would go on as if the currency had
    // gone.
    EXPECT_FALSE(s.afterWrite());
  });
  EXPECT_EQ(currencies(), 2);
}

// A code passed in is the only currency the screen works on: it opens there, the moves
// end there, a code typed into the key is not taken, and the parameter comes back as passed.
TEST_P(CurrencyScreen, ACodePassedInIsTheOnlyCurrencyShownAndWritten) {
  currency(3, "TRES");
  currency(5, "CINCO");
  struct Case {
    std::int64_t passed;
    Mode opensIn;
    const char* name;
  };
  // 4 is not stored, so the screen opens on it in insert mode; 5 is stored and opens for update.
  // Both are confirmed with the name FIJA.
  for (const Case& c : {Case{4, Mode::Insert, ""}, Case{5, Mode::Update, "CINCO"}}) {
    SCOPED_TRACE(c.passed);
    // A copy, because the screen gets its address and could write to it; c.passed stays as the
    // value to compare with.
    std::int64_t code = c.passed;
    open("tpmoned", [&](MaintenanceScreen& s) {
      EXPECT_EQ(s.field("Cod_moneda").integer(), c.passed);
      EXPECT_EQ(s.mode(), c.opensIn);
      EXPECT_EQ(s.field("Nom_moneda").trimmed(), c.name);
      // With a free key this would move to 3, the lowest code.
      s.doFirst();
      EXPECT_EQ(s.field("Cod_moneda").integer(), c.passed);
      EXPECT_FALSE(s.type(s.field("Cod_moneda"), "9"));
      typeInto(s, "Nom_moneda", "fija");
      s.doEnter();
    }, {&code});
    EXPECT_EQ(code, c.passed);
    EXPECT_EQ(currencies("Cod_moneda = " + std::to_string(c.passed) + " AND Nom_moneda = 'FIJA'"), 1);
  }
  EXPECT_EQ(currencies("Cod_moneda = 9"), 0);
  // The currency outside the passed codes kept its name, though the move to the first record was
  // tried twice.
  EXPECT_EQ(currencies("Cod_moneda = 3 AND Nom_moneda = 'TRES'"), 1);
}

// With 0 the key is free: the screen starts on the lowest currency and takes any code.
TEST_P(CurrencyScreen, ZeroLeavesTheKeyFree) {
  currency(3, "TRES");
  std::int64_t code = 0;
  open("tpmoned", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_moneda").integer(), 3);
    enter(s, "Cod_moneda", "9", "Nom_moneda");
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "Nom_moneda", "nueve");
    s.doEnter();
  }, {&code});
  EXPECT_EQ(code, 0);
  EXPECT_EQ(currencies("Cod_moneda = 9 AND Nom_moneda = 'NUEVE'"), 1);
}

// Runs the tests of CurrencyScreen on the backends; the test with the refused delete has a branch
// for each kind.
QUORVEL_ON_BACKENDS(CurrencyScreen);

}  // namespace
}  // namespace financetest
