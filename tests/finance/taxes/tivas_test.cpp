// The VAT code record: the key rules, the two grids (classes and rate history), the delete
// checks in order and the cascade, as a user drives them.
#include "finance/taxes/rates.h"
#include "tests/finance/taxes/fixture.h"
#include "tests/support/held.h"

namespace taxestest {
namespace {

using runtime::Key;

class VatCodeScreen : public TaxesTest {
 protected:
  void prepare() override {
    TaxesTest::prepare();
    db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (110100001, 'CAJA CHICA')");
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (1.5, 110100001), (12.5, 110100001)");
  }
  void code(int c, const char* name = "X") {
    db().exec("INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (" + std::to_string(c) + ", '" + name + "')");
  }
  static Level& classes(MaintenanceScreen& s) { return *s.levels()[1]; }
  static Level& rates(MaintenanceScreen& s) { return *s.levels()[2]; }
};

TEST_P(VatCodeScreen, NewCodeWithAClassAndARateIsCommittedWhenTheFocusComesBack) {
  auto other = db().second();
  open("tivas", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);  // an empty table
    EXPECT_EQ(s.field("Cod_iva").integer(), 0);
    EXPECT_EQ(s.user.workstation, "TESTWKST  ");
    enter(s, "Cod_iva", "5", "Des_res_iv");
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "Des_res_iv", "general");
    s.tab();  // into the classes: the header is written on the way
    ASSERT_EQ(&s.currentLevel(), &classes(s));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS WHERE Cod_iva = 5 AND Des_res_iv = 'GENERAL'"), 1);
    typeInto(s, "ItemIVA", "iv");
    EXPECT_EQ(s.field("ItemIVA").str(), "IV");
    typeInto(s, "Cod_imputa", "1.5");
    s.tab();
    EXPECT_EQ(s.field("Nom_rubro").trimmed(), "CAJA CHICA");
    EXPECT_EQ(s.field("IvaEqDGI").integer(), 1);  // "Exento de IVA" for a new class
    s.tab();  // the row is written; an empty one follows
    EXPECT_EQ(classes(s).grid->rowCount(), 2);
    s.key(Key::Esc);  // on to the rate history
    ASSERT_EQ(&s.currentLevel(), &rates(s));
    typeInto(s, "IvaFchVig", "01/01/2025");
    typeInto(s, "IvaPct2", "22");
    s.tab();
    EXPECT_EQ(s.field("IvaPor").decimal(), dec("22"));
    s.tab();
    EXPECT_EQ(rates(s).grid->rowCount(), 2);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM IVAS"), 0);  // nothing durable yet
    s.key(Key::Esc);  // back to the key: the commit point
    EXPECT_EQ(&s.currentLevel(), &s.header());
    EXPECT_EQ(s.mode(), Mode::Insert);  // ready for the next new code
    EXPECT_EQ(s.field("Cod_iva").integer(), 0);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM IVAS"), 1);
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = 5 AND ItemIVA = 'IV' AND IvaEqDGI = 1 "
                  "AND TipoGCI = '' AND CtaGCI = '' AND Cod_imputa = 1.5"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 5 AND IvaFchVig = '2025-01-01' "
                  "AND IvaPor = 22 AND IvaPct1 = 0 AND IvaPct2 = 22"), 1);
  other.reset();
}

TEST_P(VatCodeScreen, CodeRangeIsCheckedAfterTheRead) {
  code(25, "VIEJO");
  open("tivas", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_iva").integer(), 25);  // navigation shows it
    struct Case {
      const char* typed;
      const char* message;
    };
    const Case cases[] = {
        {"0", "El IVA debe ser mayor que cero"},
        {"21", "Campo Código IVA fuera de rango"},
        {"1", ""},
        {"20", ""},
        {"25", "Campo Código IVA fuera de rango"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      dialogs.clear();
      enter(s, "Cod_iva", c.typed, "Des_res_iv");
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      EXPECT_EQ(s.focused(), &s.field(*c.message ? "Cod_iva" : "Des_res_iv"));
    }
    // The read stands when the range then refuses the code.
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Des_res_iv").trimmed(), "VIEJO");
  });
}

TEST_P(VatCodeScreen, DeleteChecksRefuseInTheirOrderThenTheCascadeQuestion) {
  code(3);
  struct Reference {
    const char* caption;
    const char* table;
    const char* insert;
  };
  const Reference references[] = {
      {" Docume ", "DOCUME", "(DocuTip, DocuNro, DocuCodIva) VALUES ('FV', 1, 3)"},
      {" Linea de Retención DGI ", "DGIRLIN", "(DGIRForm, DGIRLin, DGIRIVA) VALUES (1, 1, 3)"},
      {" Comprobante de Compra ", "CDOCUM", "(CDocuTip, CDocuNro, Nro_acreed, CDocuCodIv) VALUES ('FC', 1, 1, 3)"},
      {" SubFamilia ", "SUBFAM", "(Cod_famili, SFamCod, ProdIva) VALUES (1, 1, 3)"},
      {" Producto en Lista ", "PRODPR", "(Cod_lista, Cod_prod, Pcod_iva) VALUES (1, 1, 3)"},
      {" Linea de Compra ", "CDOCUL",
       "(CDocuTip, CDocuNro, Nro_acreed, CDocuNroLi, CDocuIvaLi) VALUES ('FC', 1, 1, 1, 3)"},
      {" Tipo de Carpeta ", "CARPTI", "(CarpTipo, CTiCodIVA) VALUES ('IMP', 3)"},
  };
  for (const auto& r : references) db().exec(std::string("INSERT INTO ") + r.table + " " + r.insert);
  open("tivas", [&](MaintenanceScreen& s) {
    // Each refusal names the first table that still holds the code; then that row goes.
    for (const auto& r : references) {
      SCOPED_TRACE(r.table);
      dialogs.clear();
      expectRefused(s, r.caption);
      EXPECT_EQ(s.focused(), &s.field("Cod_iva"));
      db().exec(std::string("DELETE FROM ") + r.table);
    }
    dialogs.clear();
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Ivas ?"});
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS"), 1);
  EXPECT_TRUE(db().reporter().errors.empty());
}

TEST_P(VatCodeScreen, CascadeDeletesRatesByDateThenClassesThenTheCodeInOneCommit) {
  code(3);
  code(4);
  db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES "
            "(3, '2025-07-01', 1, 0, 1), (3, '0001-01-01', 2, 0, 2), (3, '2025-01-01', 3, 0, 3), "
            "(4, '2025-01-01', 4, 0, 4)");
  db().exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, IvaEqDGI, Cod_imputa) VALUES "
            "(3, 'IV', 1, 1.5), (3, 'CC', 2, 1.5), (4, 'IV', 1, 1.5)");
  auto other = db().second();
  open("tivas", [&](MaintenanceScreen& s) {
    std::vector<std::string> deleted;
    rates(s).afterDelete = [&] { deleted.push_back("IVAHIS " + s.field("IvaFchVig").date().toIso()); };
    classes(s).afterDelete = [&] { deleted.push_back("IVAS2 " + s.field("ItemIVA").trimmed()); };
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(deleted, (std::vector<std::string>{"IVAHIS 0001-01-01", "IVAHIS 2025-01-01",
                                                 "IVAHIS 2025-07-01", "IVAS2 CC", "IVAS2 IV"}));
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM IVAHIS"), 1);  // committed at once
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM IVAS2"), 1);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM IVAS WHERE Cod_iva = 3"), 0);
    // The next code, with its own grids.
    EXPECT_EQ(s.field("Cod_iva").integer(), 4);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(rates(s).grid->rowCount(), 2);
    EXPECT_EQ(classes(s).grid->rowCount(), 2);
    // The highest code gone: an empty record in insert mode.
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_iva").integer(), 0);
    EXPECT_EQ(rates(s).grid->rowCount(), 1);
  });
  other.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS") + count("SELECT COUNT(*) FROM IVAS2") +
                count("SELECT COUNT(*) FROM IVAHIS"),
            0);
}

// A rate row held by another workstation.
class VatCodeScreenElsewhere : public VatCodeScreen {};

TEST_P(VatCodeScreenElsewhere, RateRowHeldElsewhereDuringTheCascadeOffersAWayOut) {
  code(3);
  db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor) VALUES (3, '2025-01-01', 22), (3, '2025-07-01', 23)");
  db().exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, IvaEqDGI, Cod_imputa) VALUES (3, 'IV', 1, 1.5)");
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT IvaPor FROM IVAHIS WHERE Cod_iva = 3 AND IvaFchVig = '2025-07-01'");
  open("tivas", [&](MaintenanceScreen& s) {
    dialogs.answers({true, true, false});  // delete; try again; give up
    s.doDelete();
    ASSERT_EQ(dialogs.questions.size(), 3u);
    EXPECT_EQ(dialogs.questions[1], "IVAHIS   reservado por otro. ¿Reintenta? (S/N)");
    EXPECT_EQ(dialogs.questions[2], dialogs.questions[1]);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_iva").integer(), 3);
  });
  ASSERT_TRUE(other->commit().ok());
  other.reset();
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS"), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS"), 1);
}

TEST_P(VatCodeScreen, DeleteOfACodeGoneElsewhereStopsAndOneInInsertModeAsksNothing) {
  code(3);
  code(4);
  open("tivas", [&](MaintenanceScreen& s) {
    ASSERT_EQ(s.field("Cod_iva").integer(), 3);
    db().exec("DELETE FROM IVAS WHERE Cod_iva = 3");
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se encontró el registro"});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.clear();
    enter(s, "Cod_iva", "9", "Des_res_iv");
    ASSERT_EQ(s.mode(), Mode::Insert);
    s.doDelete();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.focused(), &s.field("Cod_iva"));
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS WHERE Cod_iva = 4"), 1);  // never the next code
}

// " % Total " shows the rate, never the total stored: the readers' total is derived again
// from the rate on every save, unless a total is typed after the rate.
TEST_P(VatCodeScreen, TotalShowsTheRateAndEverySaveDerivesItAgain) {
  code(1);
  open("tivas", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(rates(s), 0));
    typeInto(s, "IvaFchVig", "01/07/2026");
    typeInto(s, "IvaPct2", "10");
    s.tab();
    EXPECT_EQ(s.field("IvaPor").decimal(), dec("10"));
    typeInto(s, "IvaPor", "9");
    s.tab();
    s.key(Key::Esc);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 1 AND IvaFchVig = '2026-07-01' AND IvaPor = 9 "
                  "AND IvaPct1 = 0 AND IvaPct2 = 10"), 1);
  // Another program's first component rides along.
  db().exec("UPDATE IVAHIS SET IvaPct1 = 1.5");
  struct Road {
    const char* name;
    std::function<void(MaintenanceScreen&)> keys;
    const char* total;  // IvaPor stored
    const char* rate;   // IvaPct2 stored
  };
  const Road roads[] = {
      {"the rate typed again", [](MaintenanceScreen& s) { typeInto(s, "IvaPct2", "10"); s.tab(); s.tab(); }, "10", "10"},
      {"the date typed again",
       [](MaintenanceScreen& s) {
         typeInto(s, "IvaFchVig", "01/07/2026");
         s.tab();  // the row read afresh shows its rate again
         EXPECT_EQ(s.field("IvaPor").decimal(), dec("10"));
         s.tab();
         s.tab();
       },
       "10", "10"},
      {"a total typed alone", [](MaintenanceScreen& s) { typeInto(s, "IvaPor", "9"); s.tab(); }, "9", "10"},
      {"a total, then the rate again",
       [](MaintenanceScreen& s) {
         typeInto(s, "IvaPor", "9");
         s.backTab();
         s.type(s.field("IvaPct2"), "10");
         s.tab();
         s.tab();
       },
       "10", "10"},
      {"a rate, then a total",
       [](MaintenanceScreen& s) { typeInto(s, "IvaPct2", "24"); typeInto(s, "IvaPor", "20"); s.tab(); }, "20", "24"},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    db().exec("UPDATE IVAHIS SET IvaPor = 9, IvaPct2 = 10");
    open("tivas", [&](MaintenanceScreen& s) {
      ASSERT_TRUE(s.enterGrid(rates(s), 0));
      EXPECT_EQ(s.field("IvaPct2").decimal(), dec("10"));
      EXPECT_EQ(s.field("IvaPor").decimal(), dec("10"));
      Level& r = rates(s);
      EXPECT_EQ(r.grid->cell(0, r.columnIndex("IvaPor")), db::Value(dec("10")));
      road.keys(s);
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      s.key(Key::Esc);
    });
    EXPECT_EQ(count(std::string("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 1 AND IvaFchVig = '2026-07-01' AND "
                                "IvaPct1 = 1.5 AND IvaPor = ") + road.total + " AND IvaPct2 = " + road.rate),
              1);
  }
}

TEST_P(VatCodeScreen, RateRowsByDateTheEmptyDateIncluded) {
  code(3);
  db().exec("INSERT INTO IVAHIS (Cod_iva, IvaFchVig, IvaPor, IvaPct1, IvaPct2) VALUES (3, '2025-01-01', 22, 0, 22)");
  open("tivas", [&](MaintenanceScreen& s) {
    Level& r = rates(s);
    ASSERT_TRUE(s.enterGrid(r, 1));  // the empty row
    // A date the grid already has takes the cursor to its row; no second row.
    typeInto(s, "IvaFchVig", "01/01/2025");
    s.tab();
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(r.grid->rowCount(), 2);
    // An empty date is a date like any other.
    s.moveRow(1);
    typeInto(s, "IvaFchVig", "");
    typeInto(s, "IvaPct2", "10");
    s.tab();
    s.tab();
    EXPECT_EQ(r.grid->rowCount(), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 3 AND IvaFchVig = '0001-01-01' AND IvaPor = 10"), 1);
    // Delete on the empty row does nothing; on a stored row it asks and takes that row alone.
    s.moveRow(2);
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    s.moveRow(0);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(r.grid->rowCount(), 2);
    EXPECT_TRUE(s.afterWrite());  // pending until the next commit point
    s.key(Key::Esc);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS"), 1);
  EXPECT_EQ(finance::taxes::rateInForce(3, db::Date(2030, 1, 1)), dec("10"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS"), 1);
}

TEST_P(VatCodeScreen, ClassRulesInTheirOrder) {
  code(3);
  db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (2, 999999999), (0, 110100001)");
  open("tivas", [&](MaintenanceScreen& s) {
    Level& c = classes(s);
    ASSERT_TRUE(s.enterGrid(c, 0));
    struct Case {
      const char* item;
      const char* imputation;  // null: the class alone is left
      const char* message;
      const char* stays;
    };
    const Case cases[] = {
        {"XX", nullptr, "Campo ItemIVA fuera de rango", "ItemIVA"},
        {"", nullptr, "Campo ItemIVA fuera de rango", "ItemIVA"},
        {"IV", "7", "No existe \"Imputacion\"..", "Cod_imputa"},
        {"IV", "2", "No existe \"Rubro\"..", "Cod_imputa"},
        {"IV", "0", "Campo Imputación fuera de rango", "Cod_imputa"},  // IMPUTA has a code 0
    };
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(k.item) + "/" + (k.imputation ? k.imputation : ""));
      dialogs.clear();
      s.moveRow(c.grid->rowCount() - 1);
      typeInto(s, "ItemIVA", k.item);
      if (k.imputation) typeInto(s, "Cod_imputa", k.imputation);
      s.tab();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{k.message});
      EXPECT_EQ(s.focused(), &s.field(k.stays));
    }
    // "sin definir" may be chosen: it is stored as 0.
    dialogs.clear();
    typeInto(s, "Cod_imputa", "1.5");
    s.tab();
    ASSERT_EQ(s.focused(), &s.field("IvaEqDGI"));
    ASSERT_TRUE(s.field("IvaEqDGI").choose(std::int64_t{0}));
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = 3 AND ItemIVA = 'IV' AND IvaEqDGI = 0 AND Cod_imputa = 1.5"), 1);
}

// An imputation refused after both its look-ups ran (its account's name shown) is looked up
// again in both steps when another is typed in its place.
TEST_P(VatCodeScreen, AnImputationTypedAfterARefusedOneFindsItsOwnAccount) {
  code(1);
  db().exec("INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (520101001, 'CONSUMO INTERNO'), "
            "(130101001, 'MERCADERIAS ALMACEN')");
  db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 520101001), (1.301, 130101001), (2, 999999999)");
  struct Case {
    const char* imputation;
    const char* message;  // empty: accepted
    const char* name;     // " Nombre Rubro " after the Tab
  };
  const Case cases[] = {
      {"1.301", "", "MERCADERIAS ALMACEN"},
      {"7", "No existe \"Imputacion\"..", "CONSUMO INTERNO"},
      {"2", "No existe \"Rubro\"..", "CONSUMO INTERNO"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.imputation);
    open("tivas", [&](MaintenanceScreen& s) {
      ASSERT_TRUE(s.enterGrid(classes(s), 0));
      typeInto(s, "ItemIVA", "cc");
      s.tab();
      typeInto(s, "Cod_imputa", "0");
      s.tab();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Campo Imputación fuera de rango"});
      EXPECT_EQ(s.field("Nom_rubro").trimmed(), "CONSUMO INTERNO");
      ASSERT_EQ(s.focused(), &s.field("Cod_imputa"));
      dialogs.clear();
      s.type(s.field("Cod_imputa"), c.imputation);  // where the cursor was kept
      s.tab();
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      EXPECT_EQ(s.field("Nom_rubro").trimmed(), c.name);
      EXPECT_EQ(s.focused(), &s.field(*c.message ? "Cod_imputa" : "IvaEqDGI"));
      s.tab();
      s.key(Key::Esc);
      s.key(Key::Esc);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2"), *c.message ? 0 : 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = 1 AND ItemIVA = 'CC' AND Cod_imputa = 1.301"),
              *c.message ? 0 : 1);
    db().exec("DELETE FROM IVAS2");
    dialogs.clear();
  }
}

TEST_P(VatCodeScreen, UpdatedClassKeepsTheColumnsOtherProgramsWrote) {
  code(3);
  db().exec("INSERT INTO IVAS2 (Cod_iva, ItemIVA, IvaEqDGI, TipoGCI, CtaGCI, Cod_imputa) VALUES "
            "(3, 'IV', 3, 'AB', '123456', 1.5)");
  open("tivas", [&](MaintenanceScreen& s) {
    ASSERT_TRUE(s.enterGrid(classes(s), 0));
    EXPECT_EQ(s.field("Nom_rubro").trimmed(), "CAJA CHICA");
    EXPECT_EQ(s.field("IvaEqDGI").integer(), 3);
    s.focus(s.field("IvaEqDGI"));
    ASSERT_TRUE(s.field("IvaEqDGI").choose(std::int64_t{5}));
    s.tab();
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE IvaEqDGI = 5 AND TipoGCI = 'AB' AND CtaGCI = '123456'"), 1);
}

TEST_P(VatCodeScreen, PromptOnlyInTheImputationColumnAfterTheClass) {
  code(3);
  open("tivas", [&](MaintenanceScreen& s) {
    s.focus(s.field("Des_res_iv"));
    s.key(Key::F4);  // nothing on the header
    ASSERT_TRUE(s.enterGrid(classes(s), 0));
    s.key(Key::F4);  // nor in the class
    EXPECT_EQ(imputationDialogs, 0);
    typeInto(s, "ItemIVA", "ic");
    s.focus(s.field("Cod_imputa"));
    imputationAnswer = dec("12.5");
    s.key(Key::F4);
    EXPECT_EQ(imputationDialogs, 1);
    EXPECT_EQ(s.field("Cod_imputa").decimal(), dec("12.5"));
    s.tab();  // the code handed back is validated when the cursor moves on
    EXPECT_EQ(s.field("Nom_rubro").trimmed(), "CAJA CHICA");
    s.tab();
    ASSERT_TRUE(s.enterGrid(rates(s), 0));
    s.key(Key::F4);  // nor in the rate history
    EXPECT_EQ(imputationDialogs, 1);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE ItemIVA = 'IC' AND Cod_imputa = 12.5"), 1);
}

TEST_P(VatCodeScreen, MovesAndSelectOnTheHeaderOnly) {
  code(3);
  code(5, "CINCO");
  code(12);
  open("tivas", [&](MaintenanceScreen& s) {
    auto at = [&] { return s.field("Cod_iva").integer(); };
    s.doLast();
    EXPECT_EQ(at(), 12);
    s.doPrevious();
    EXPECT_EQ(at(), 5);
    s.doNext();
    EXPECT_EQ(at(), 12);
    s.doNext();
    EXPECT_EQ(at(), 12);  // nothing above the highest
    s.doFirst();
    s.doPrevious();
    EXPECT_EQ(at(), 3);
    expect<PickList>("wseliva", [](PickList& p) {
      p.clickList(1);
      p.doEnter();
    });
    s.doSelect();
    EXPECT_EQ(at(), 5);
    EXPECT_EQ(s.field("Des_res_iv").trimmed(), "CINCO");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("Cod_iva"));
    ASSERT_TRUE(s.enterGrid(classes(s), 0));
    s.doSelect();
    s.key(Key::F8);
    EXPECT_EQ(at(), 5);
  });
  EXPECT_EQ(std::count(host.shown.begin(), host.shown.end(), "wseliva"), 1);
}

TEST_P(VatCodeScreen, OpenedOnAGivenCode) {
  std::int64_t given = 7;
  open("tivas", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_iva").integer(), 7);
    EXPECT_EQ(s.focused(), &s.field("Des_res_iv"));
  }, {&given});
  EXPECT_EQ(given, 7);
  given = 25;
  ASSERT_TRUE(runtime::call("tivas", {&given}));
  EXPECT_EQ(dialogs.lastMessage(), "Campo Código IVA fuera de rango");
  EXPECT_EQ(given, 25);
}

// The tab order runs from the header through the classes into the rate history; past the
// last grid the cursor arrives on Confirmar, which confirms the row and keeps the cursor in
// the grid, so Tab never wraps round to the code. A class chosen for a row whose class was
// left blank is refused like a typed one.
TEST_P(VatCodeScreen, TabRunsThroughBothGridsAndAChoiceChecksTheRowsClass) {
  open("tivas", [&](MaintenanceScreen& s) {
    enter(s, "Cod_iva", "1", "Des_res_iv");
    typeInto(s, "Des_res_iv", "basico");
    s.key(Key::Tab);
    ASSERT_EQ(&s.currentLevel(), &classes(s));
    // A choice in the new row, its class never typed: refused at once, nothing written.
    s.focus(s.field("IvaEqDGI"));
    ASSERT_TRUE(s.field("IvaEqDGI").choose(std::int64_t{5}));
    s.key(Key::Tab);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Campo ItemIVA fuera de rango"});
    EXPECT_EQ(s.focused(), &s.field("ItemIVA"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2"), 0);
    dialogs.clear();
    typeInto(s, "ItemIVA", "iv");  // mended: the row goes in with its class
    typeInto(s, "Cod_imputa", "1.5");
    for (int i = 0; i < 3 && count("SELECT COUNT(*) FROM IVAS2") == 0; ++i) s.key(Key::Tab);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2 WHERE Cod_iva = 1 AND ItemIVA = 'IV' AND IvaEqDGI = 5"), 1);
    for (int i = 0; i < 6 && &s.currentLevel() == &classes(s); ++i) s.key(Key::Tab);
    ASSERT_EQ(&s.currentLevel(), &rates(s));
    EXPECT_EQ(s.focused(), &s.field("IvaFchVig"));
    typeInto(s, "IvaFchVig", "01/01/2020");
    s.key(Key::Tab);
    typeInto(s, "IvaPct2", "22");
    s.key(Key::AltC);  // in the rate's cell: the row written, the cursor on the next
    EXPECT_EQ(count("SELECT COUNT(*) FROM IVAHIS WHERE Cod_iva = 1 AND IvaPor = 22"), 1);
    EXPECT_EQ(s.currentRow(), 1);
    EXPECT_EQ(s.focused(), &s.field("IvaFchVig"));
    for (int i = 0; i < 6; ++i) s.key(Key::Tab);  // round the new row, twice over
    EXPECT_EQ(&s.currentLevel(), &rates(s));
    EXPECT_EQ(s.focused(), &s.field("IvaFchVig"));
    EXPECT_EQ(s.field("Cod_iva").integer(), 1);
    s.key(Key::Esc);  // the commit point: cleared for the next code, with no check run
    EXPECT_EQ(s.focused(), &s.field("Cod_iva"));
    EXPECT_EQ(s.field("Cod_iva").integer(), 0);
    EXPECT_EQ(s.mode(), Mode::Insert);
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS2"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IVAS WHERE Cod_iva = 1"), 1);
}

QUORVEL_ON_BACKENDS(VatCodeScreen);
QUORVEL_ON_POSTGRES(VatCodeScreenElsewhere);

}  // namespace
}  // namespace taxestest
