// The abbreviated product record, by name on both backends (nothing in the program opens it):
// the product it is fixed to, its rights, the owners of an alternate code, "Archivar", the
// refused product delete, the bar-code delete told to the legacy system after its commit,
// and the hand-off after each committed save.
#include <algorithm>

#include "screens/picklist/picklist.h"
#include "tests/products/mini/fixture.h"
#include "tests/support/held.h"

namespace minitest {
namespace {

constexpr const char* kTaken = "Este Código Alternativo Pertenece a otro Producto";

class Mini : public MiniTest {};

TEST_P(Mini, TheProductIsShownWithItsBarCodesAndNoMoveLeavesIt) {
  EXPECT_EQ(visit(kProduct, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("ProdCodAlt")) << "the key takes no input";
    EXPECT_EQ(s.field("Des_prod").trimmed(), "FILTRO");
    EXPECT_EQ(s.field("ProvNom").trimmed(), "PROVEEDOR SIETE");
    EXPECT_EQ(s.field("Des_famili").trimmed(), "ALMACEN");
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "ARROZ");
    EXPECT_EQ(s.field("DSTK_TIPET").trimmed(), "P");
    EXPECT_EQ(rows(s), (std::vector<std::string>{"A1", "B2", ""}));
    for (auto move : {&MaintenanceScreen::doNext, &MaintenanceScreen::doLast, &MaintenanceScreen::doFirst}) {
      (s.*move)();
      EXPECT_EQ(s.field("Cod_prod").integer(), kProduct);
    }
    EXPECT_FALSE(s.button("Primero")->visible);
    EXPECT_FALSE(s.button("Seleccionar")->visible);
    EXPECT_EQ(s.button("Salir")->tooltip, "Vuelve al Diálogo Anterior");
    // "Seleccionar" opens no list: the product is read again from its start.
    s.focus(s.field("DSTK_COD_P"));
    s.menuTimerFired();
    const auto* select = s.menuBar().find("Ver", "Seleccionar");
    ASSERT_NE(select, nullptr);
    select->run();
    EXPECT_EQ(s.focused(), &s.field("ProdCodAlt"));
    EXPECT_EQ(s.mode(), Mode::Update);
  }), kProduct);
  EXPECT_EQ(host.shown, std::vector<std::string>{"tprodmini"});
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(Mini, WithoutItsRightTheViewerShowsTheProductAndTheRecordNeverOpens) {
  without(20);
  expect("wverprod", [](runtime::Screen& v) { EXPECT_EQ(v.field("Des_prod").trimmed(), "FILTRO"); });
  std::int64_t code = kProduct;
  ASSERT_TRUE(runtime::call("tprodmini", {&code}));
  EXPECT_EQ(code, kProduct);
  EXPECT_EQ(host.shown, std::vector<std::string>{"wverprod"});
}

// The whole road without the record's right: the viewer in its place, its two lists from
// its buttons, and the code handed back through all of them.
TEST_P(Mini, WithoutItsRightTheViewerOpensItsListsAndHandsTheCodeBack) {
  without(20);
  db().exec("INSERT INTO BLZPRD (BalaCod, BalaProd, Cod_prod) VALUES (2, 31, 1234567890)");
  expect("wverprod", [&](runtime::Screen& v) {
    EXPECT_EQ(v.field("DSTK_TIPET").str(), "P");
    expect<screens::PickList>("wvercbarra", [](screens::PickList& p) {
      std::vector<std::string> codes;
      for (int r = 0; r < p.list().rowCount(); ++r) codes.emplace_back(db::rtrim(p.list().cellText(r, 0)));
      std::sort(codes.begin(), codes.end());
      EXPECT_EQ(codes, (std::vector<std::string>{"A1", "B2"})) << "the alternate code ALT-1 is not one";
      p.key(runtime::Key::Esc);
    });
    v.button("CodigoBarra")->press();
    expect<screens::PickList>("wverplu", [](screens::PickList& p) {
      ASSERT_EQ(p.list().rowCount(), 1);
      EXPECT_EQ(p.list().cellText(0, 0), "2") << "the scale before its PLU";
      EXPECT_EQ(p.list().cellText(0, 1), "31");
      p.key(runtime::Key::Esc);
    });
    v.button("PLU")->press();
    EXPECT_FALSE(v.isClosed());
    v.button("Salir")->press();
  });
  std::int64_t code = kProduct;
  ASSERT_TRUE(runtime::call("tprodmini", {&code}));
  EXPECT_EQ(code, kProduct);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wverprod", "wvercbarra", "wverplu"}));
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND Des_prod = 'FILTRO'"), 1) << "nothing written";
}

TEST_P(Mini, WithoutTheChangeRightEachGuardedFieldKeepsItsLoadedValue) {
  without(15);
  const struct {
    const char *field, *typed, *loaded, *message;
  } cases[] = {
      {"Des_prod", "otro", "FILTRO", "No tiene permiso para cambiar el Nombre"},
      {"ProdDetAbr", "x", "FILT", "No tiene permiso para cambiar la Abreviada"},
      {"DSTK_PROVE", "8", "7", "No tiene permiso para cambiar el Proveedor"},
      {"DSTK_COD_P", "zz", "asig", "No tiene permiso para cambiar el Asignado"},
      {"SFamCod", "2", "1", "No tiene permiso para cambiar el SubFamilia"},
      {"DSTK_FEMPA", "9", "6", "No tiene permiso para cambiar el Factor de Empaque"},
  };
  visit(kProduct, [&](MaintenanceScreen& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.field);
      dialogs.clear();
      typeInto(s, c.field, c.typed);
      s.tab();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.message});
      EXPECT_EQ(s.focused(), &s.field(c.field)) << "the value typed stays for the user to mend";
      dialogs.clear();
      typeInto(s, c.field, c.loaded);
      s.tab();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    }
    // The alternate code and the label kind are anyone's.
    typeInto(s, "ProdCodAlt", "nuevo");
    s.field("DSTK_TIPET").choose(std::string("E"));
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND ProdCodAlt = 'NUEVO' AND DSTK_TIPET = 'E'"), 1);
}

// Without the right a new product is saved only with the guarded fields empty.
TEST_P(Mini, WithoutTheChangeRightANewProductTakesNoGuardedValue) {
  without(15);
  visit(555, [&](MaintenanceScreen& s) {
    typeInto(s, "Des_prod", "nuevo");
    s.tab();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No tiene permiso para cambiar el Nombre"});
    typeInto(s, "Des_prod", "");
    typeInto(s, "ProdCodAlt", "ALT555");
    s.doEnter();
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 555 AND Des_prod = '' AND ProdCodAlt = 'ALT555'"), 1);
}

// "Archivar" on a new product not yet confirmed moves nothing and starts it again empty.
TEST_P(Mini, ArchiveOnANewProductMovesNothingAndStartsItAgain) {
  visit(555, [&](MaintenanceScreen& s) {
    typeInto(s, "ProdCodAlt", "SUELTO");
    typeInto(s, "Des_prod", "a medias");
    s.run("Archivar");
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("ProdCodAlt").trimmed(), "");
    EXPECT_EQ(s.field("Des_prod").trimmed(), "");
  });
  EXPECT_EQ(count("LOTES", "LoteCod = 'SUELTO'"), 0);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 555"), 0);
}

// The supplier number is checked for its sign before the right; the name beside it stays the
// one read when the screen opened, whatever number is typed or saved.
TEST_P(Mini, ASupplierBelowZeroIsRefusedAndTheNameStaysTheOneReadAtOpening) {
  visit(kProduct, [&](MaintenanceScreen& s) {
    const struct {
      const char* typed;
      bool refused;
    } cases[] = {{"-1", true}, {"0", false}, {"999999", false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed);
      dialogs.clear();
      typeInto(s, "DSTK_PROVE", c.typed);
      s.tab();
      EXPECT_EQ(dialogs.messages, c.refused ? std::vector<std::string>{"Campo Codigo de Proveedor para NORV fuera de rango"}
                                            : std::vector<std::string>{});
      EXPECT_EQ(s.field("ProvNom").trimmed(), "PROVEEDOR SIETE");
    }
    s.doEnter();
    EXPECT_EQ(s.field("ProvNom").trimmed(), "PROVEEDOR SIETE");
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND DSTK_PROVE = 999999"), 1);
}

// An update writes its ten columns and leaves every other as stored; each committed save,
// and only a save, is handed off when the gate lets it.
TEST_P(Mini, ASaveWritesItsTenColumnsAndIsHandedOffOnceWhenTheGateLetsIt) {
  visit(kProduct, [&](MaintenanceScreen& s) {
    typeInto(s, "Des_prod", "nuevo nombre");
    s.doEnter();
    EXPECT_EQ(&s.currentLevel(), &codes(s)) << "on to the bar codes";
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND Des_prod = 'NUEVO NOMBRE' AND ProdMargen = 12.5 AND "
                            "ProdFactor = 5 AND ProdComent = 'nota' AND DSTK_COD_P = 'asig'"),
            1);
  EXPECT_EQ(calls, std::vector<std::string>{"pintpro9acobol 1234567890 M"});
  calls.clear();
  gate = 1;
  visit(kProduct, [&](MaintenanceScreen& s) {
    typeInto(s, "Des_prod", "otra vez");
    s.doEnter();
  });
  visit(kProduct, [&](MaintenanceScreen&) {});
  EXPECT_TRUE(calls.empty());
}

TEST_P(Mini, ACodeWithoutARowIsInsertedWithEveryOtherColumnEmpty) {
  visit(555, [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("DSTK_TIPET").trimmed(), "N");
    EXPECT_EQ(rows(s), std::vector<std::string>{""});
    typeInto(s, "Des_prod", "nuevo");
    s.doEnter();
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 555 AND Des_prod = 'NUEVO' AND DSTK_TIPET = 'N' AND ProdFactor = 0 AND "
                            "PridUPre = 0 AND Prod_fecha = '0001-01-01' AND ProdComent = '' AND ProdReUT = ''"),
            1);
  EXPECT_EQ(calls, std::vector<std::string>{"pintpro9acobol 555 M"});
}

TEST_P(Mini, AnAlternateCodeAnotherProductHoldsIsRefusedAtConfirmOnly) {
  db().exec("INSERT INTO PRODUC (Cod_prod, ProdCodAlt) VALUES (55, 'OTRO')");
  db().exec("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (56, 'LOTE56'), (56, 'A1')");
  const struct {
    const char* code;
    bool refused;
  } cases[] = {{"OTRO", true}, {"LOTE56", true}, {"A1", true}, {"B2", false}, {"", false}};
  visit(kProduct, [&](MaintenanceScreen& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.code);
      dialogs.clear();
      typeInto(s, "ProdCodAlt", c.code);
      s.tab();
      EXPECT_TRUE(dialogs.messages.empty()) << "leaving the field never refuses";
      s.doEnter();
      EXPECT_EQ(dialogs.messages, c.refused ? std::vector<std::string>{kTaken} : std::vector<std::string>{});
      if (!c.refused) s.focus(s.field("ProdCodAlt"));
    }
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND ProdCodAlt = ''"), 1);
}

TEST_P(Mini, AStoredLabelKindOutOfTheListIsToldAndWrittenAsN) {
  db().exec("UPDATE PRODUC SET DSTK_TIPET = '' WHERE Cod_prod = 1234567890");
  visit(kProduct, [&](MaintenanceScreen& s) {
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Tipo de Etiqueta fuera de rango"});
    EXPECT_EQ(s.field("DSTK_TIPET").trimmed(), "N");
    s.doEnter();
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND DSTK_TIPET = 'N'"), 1);
}

TEST_P(Mini, ArchiveMovesTheStoredAlternateCodeUnlessSomeProductHoldsItAsABarCode) {
  db().exec("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (42, 'AJENO')");
  visit(kProduct, [&](MaintenanceScreen& s) {
    const struct {
      const char* shown;
      std::string message;
    } refused[] = {
        {"A1", "El Codigo de Barras " + db::fit("A1", 15) + "\rya se encuentra adjudicado al Producto:   1234 567 890"},
        {"AJENO", "El Codigo de Barras " + db::fit("AJENO", 15) + "\rya se encuentra adjudicado al Producto: " +
                      std::string(12, ' ') + "42"},
        {"", ""},
    };
    for (const auto& r : refused) {
      SCOPED_TRACE(r.shown);
      dialogs.clear();
      typeInto(s, "ProdCodAlt", r.shown);
      s.run("Archivar");
      EXPECT_EQ(dialogs.messages, r.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{r.message});
    }
    EXPECT_EQ(count("LOTES"), 3) << "nothing moved";
    // The stored code moves, not the one typed over it.
    typeInto(s, "ProdCodAlt", "TIPEADO");
    s.run("Archivar");
    EXPECT_EQ(s.field("ProdCodAlt").trimmed(), "");
    EXPECT_EQ(rows(s), (std::vector<std::string>{"A1", "ALT-1", "B2", ""}));
  });
  EXPECT_EQ(count("LOTES", "Cod_prod = 1234567890 AND LoteCod = 'ALT-1' AND LoteFchIni = '0001-01-01'"), 1);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND ProdCodAlt = ''"), 1);
}

// The move commits, and the product read again is not locked: when another workstation
// deletes it, the save that follows says so and keeps what was typed.
TEST_P(Mini, ASaveAfterArchiveToldThatTheRowIsGoneKeepsTheEdits) {
  auto other = db().second();
  visit(kProduct, [&](MaintenanceScreen& s) {
    s.run("Archivar");
    ASSERT_TRUE(other->executeDirect("DELETE FROM PRODUC WHERE Cod_prod = 1234567890").ok());
    ASSERT_TRUE(other->commit().ok());
    typeInto(s, "Des_prod", "cambiado");
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se encontró el registro"});
    EXPECT_EQ(s.field("Des_prod").trimmed(), "CAMBIADO");
    EXPECT_EQ(&s.currentLevel(), &s.header());
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890"), 0);
  other.reset();
}

TEST_P(Mini, AProductIsNeverDeletedAndWhatWasTypedGoesWithoutAQuestion) {
  visit(kProduct, [&](MaintenanceScreen& s) {
    typeInto(s, "Des_prod", "cambiado");
    s.doDelete();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se Permite Eliminar Productos"});
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.field("Des_prod").trimmed(), "FILTRO");
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND Des_prod = 'FILTRO'"), 1);
}

// The legacy system is told after the delete is committed, never for a row still stored;
// a refused or declined delete tells it nothing; a row gone meanwhile goes with its code.
TEST_P(Mini, ABarCodeDeleteIsCommittedBeforeTheLegacySystemIsTold) {
  auto other = db().second();
  std::vector<std::string> told;
  runtime::registerProcedure("pborrarbar", [&](const runtime::Args& a) {
    const std::string code(db::rtrim(a.text(1)));
    told.push_back(std::to_string(a.integer(0)) + " " + code + " stored elsewhere: " +
                   std::to_string(db().scalar(*other, "SELECT COUNT(*) FROM LOTES WHERE LoteCod = '" + code + "'")));
  });
  db().exec("INSERT INTO PIEZAS (PiezCod, Cod_prod, LoteCod) VALUES ('P1', 1234567890, 'A1')");
  db().exec("INSERT INTO LOTDEP (Cod_prod, LoteCod, Cod_deposi) VALUES (1234567890, 'A1', 1)");
  visit(kProduct, [&](MaintenanceScreen& s) {
    toRow(s, 0);
    expectRefused(s, " Pieza ");
    db().exec("DELETE FROM PIEZAS");
    dialogs.clear();
    expectRefused(s, " Lote en Depósito ");
    db().exec("DELETE FROM LOTDEP");
    dialogs.clear();
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_TRUE(told.empty());
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(told, std::vector<std::string>{"1234567890 A1 stored elsewhere: 0"});
    EXPECT_EQ(rows(s), (std::vector<std::string>{"B2", ""}));
    EXPECT_EQ(&s.currentLevel(), &codes(s));
    // Gone before the delete: told all the same, with the grid's code.
    ASSERT_TRUE(other->executeDirect("DELETE FROM LOTES WHERE LoteCod = 'B2'").ok());
    ASSERT_TRUE(other->commit().ok());
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(told.back(), "1234567890 B2 stored elsewhere: 0");
    // The empty row deletes nothing.
    s.doDelete();
    EXPECT_EQ(told.size(), 2u);
  });
  other.reset();
}

// A code typed into the empty row, or a stored code typed over, a blank one too: refused
// for the archive, and nothing written.
TEST_P(Mini, ACodeTypedIntoTheBarCodesIsRefusedForArchive) {
  const std::pair<int, const char*> typed[] = {{2, "NUEVO"}, {0, ""}};
  for (auto [row, code] : typed) {
    SCOPED_TRACE(code);
    dialogs.clear();
    visit(kProduct, [&](MaintenanceScreen& s) {
      toRow(s, row);
      typeInto(s, "LoteCod", code);
      s.tab();
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Utilice el Botón Archivar para Agregar Códigos"});
    });
    EXPECT_EQ(count("LOTES"), 2);
  }
}

// F4 on the subfamily: the family's own list; the description beside it stays until the
// product is read again.
TEST_P(Mini, TheSubfamilyIsPickedInItsFamilyAndItsDescriptionWaitsForTheNextRead) {
  visit(kProduct, [&](MaintenanceScreen& s) {
    s.focus(s.field("SFamCod"));
    expect<screens::PickList>("wselsfam", [](screens::PickList& p) {
      EXPECT_EQ(p.field("Familia").integer(), 1);
      p.moveRow(1);
      p.doEnter();
    });
    s.doPrompt();
    EXPECT_EQ(s.field("SFamCod").integer(), 2);
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "ARROZ");
    s.doEnter();
  });
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND SFamCod = 2"), 1);
}

// F4 on the subfamily, the list's Agregar into the family's record and back: the subfamily
// added there is listed and chosen, and the record saves it.
TEST_P(Mini, ASubfamilyAddedFromThePromptsListIsChosenAndSaved) {
  families::registerTfamipa();
  db().exec("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (0, 'NINGUNA')");
  db().exec("INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (0, 'SUELTO')");
  db().exec("INSERT INTO IVAS (Cod_iva) VALUES (0)");
  expect<screens::PickList>("wselsfam", [&](screens::PickList& p) {
    expect<MaintenanceScreen>("tfamipa", [&](MaintenanceScreen& f) {
      EXPECT_EQ(f.param(0), db::Value(std::int64_t{1}));
      f.tab();
      typeInto(f, "SFamCod", "7");
      f.tab();
      typeInto(f, "SFamDesc", "cremas");
      f.doEnter();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      f.key(runtime::Key::Esc);
      f.key(runtime::Key::Esc);
    });
    p.key(runtime::Key::F6);
    ASSERT_EQ(p.list().rowCount(), 3);
    p.moveRow(2);
    p.key(runtime::Key::Enter);
  });
  visit(kProduct, [&](MaintenanceScreen& s) {
    s.focus(s.field("SFamCod"));
    s.doPrompt();
    EXPECT_EQ(s.field("SFamCod").integer(), 7);
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(host.shown, (std::vector<std::string>{"tprodmini", "wselsfam", "tfamipa"}));
  EXPECT_EQ(count("PRODUC", "Cod_prod = 1234567890 AND SFamCod = 7"), 1);
}

// The product row held by another workstation.
class MiniHeldElsewhere : public MiniTest {};

TEST_P(MiniHeldElsewhere, AProductHeldByAnotherWorkstationClosesTheRecord) {
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT Des_prod FROM PRODUC WHERE Cod_prod = 1234567890");
  std::int64_t code = kProduct;
  ASSERT_TRUE(runtime::call("tprodmini", {&code}));
  EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
  EXPECT_TRUE(host.shown.empty()) << "closed before it is shown";
  other.reset();
}

QUORVEL_ON_BACKENDS(Mini);
QUORVEL_ON_POSTGRES(MiniHeldElsewhere);

}  // namespace
}  // namespace minitest
