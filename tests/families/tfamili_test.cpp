// The family record: a family and its subfamilies on a second key level, the discount
// subfamilies, the delete checks of both levels, the check boxes read at load and the
// re-pointing of price rows after a changed sales imputation.
#include "tests/families/fixture.h"

namespace familiestest {
namespace {

using screens::MaintenanceScreen;
using screens::Mode;

// Every test here starts from one stored family, 1, and opens the record on it or on a neighbour
// it adds. A second connection, where a test takes one, sees only committed rows, so it tells a
// commit apart from a write that is still pending on the record's own connection.
class FamilyRecord : public FamiliesTest {
 protected:
  // The base rows go in first. FamiPct 2.5 is a value no test types, so finding it intact after a
  // rewrite shows that the screen writes back what it read.
  void prepare() override {
    FamiliesTest::prepare();
    subfamilyReferences({"4.001", "4.002", "4.003"});
    // VAT code 25 has to exist: the rules test types it to reach the range refusal, and without
    // this row the lookup could refuse it first as missing.
    db().exec("INSERT INTO IVAS (Cod_iva) VALUES (25)");
    db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili, FamiPct, FamiDecima) VALUES (1, 'LACTEOS', 2.5, 'N')");
  }
  // KODAL without the right to discount subfamilies.
  void kodalWithoutDiscounts() {
    // Tests call this before they open the record, so the rows are in place when the screen first
    // looks at them.
    db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
    db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (1598, 6)");
  }
  // The family typed, then the focus into the subfamily code (the family is written).
  static void toSubfamily(MaintenanceScreen& s, const char* family, const char* code) {
    // Both key levels are walked by hand. Entering SFamCod leaves the family part, which writes
    // the family, and the tab then validates the subfamily code. From there mode() speaks of the
    // subfamily: Insert for a code not stored, Update for a stored one. Messages from either step
    // land in dialogs, so callers that check them clear it beforehand.
    typeKey(s, family);
    typeInto(s, "SFamCod", code);
    // Leaving the code field is what loads or starts the subfamily. A test that wants to stop at
    // the code without validating it uses typeInto alone.
    s.tab();
  }
};

TEST_P(FamilyRecord, ANewSubfamilyTakesItsDefaultsAndTheDefaultConsumptionImputation) {
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "7");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.mode(), Mode::Insert);
    typeInto(s, "SFamDesc", "quesos");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    s.key(runtime::Key::Esc);
  });
  // Only the description was typed, so every other value in this condition is a default the screen
  // supplied. Cmo_imputa 4.003 is one of the three imputations stored by prepare().
  EXPECT_EQ(count("SUBFAM", "Cod_famili = 1 AND SFamCod = 7 AND SFamDesc = 'QUESOS' AND StkActua = 'N' "
                            "AND LoteActua = 'N' AND SFamTipo = 'OT' AND Cmo_imputa = 4.003 AND kPrmCod = 0 "
                            "AND SFamIVACta = 0"),
            1);
  // The family was rewritten with what it held unseen.
  EXPECT_EQ(count("FAMILI", "Cod_famili = 1 AND FamiPct = 2.5"), 1);
}

TEST_P(FamilyRecord, DiscountSubfamiliesAreRefusedWithoutTheRight) {
  struct Case {
    const char* code;
    bool refused;
  };
  // The rule goes by the leading digits "20", not by a numeric range: 20, 205 and 20999 are
  // refused, while 210 lies between two refused codes and passes. 120 holds the digits 20 but does
  // not begin with them, and 2 is too short.
  const Case cases[] = {{"20", true}, {"205", true}, {"20999", true}, {"2", false}, {"120", false}, {"210", false}};
  kodalWithoutDiscounts();
  open("tfamili", [&](MaintenanceScreen& s) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.code);
      dialogs.clear();
      // The family is typed again on every pass, so a case begins the same way whether the one
      // before was refused at the code or went on into a new subfamily.
      toSubfamily(s, "1", c.code);
      if (c.refused) {
        EXPECT_EQ(dialogs.messages,
                  std::vector<std::string>{"El usuario no tiene permiso para trabajar con SubFamilias de descuento"});
        // A refused code keeps the focus, so none of the subfamily's other fields can be reached
        // under it.
        EXPECT_EQ(s.focused(), &s.field("SFamCod"));
      } else {
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      }
    }
  });
}

TEST_P(FamilyRecord, AStoredDiscountSubfamilyCannotBeDeletedWithoutTheRight) {
  subfamily(205);
  kodalWithoutDiscounts();
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    // Typing 205 would be refused at the code, so the row is reached by a move instead. Entering 0
    // without a tab puts the focus on the subfamily level, and First then reads the lowest stored
    // code, here the only one, 205.
    typeInto(s, "SFamCod", "0");
    s.doFirst();
    ASSERT_EQ(s.field("SFamCod").integer(), 205);
    dialogs.clear();
    s.doDelete();
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"El usuario no tiene permiso para trabajar con SubFamilias de descuento"});
    // The right is checked before the delete question, so the user is not asked to confirm
    // something that will be refused.
    EXPECT_TRUE(dialogs.questions.empty());
  });
  EXPECT_EQ(count("SUBFAM", "SFamCod = 205"), 1);
}

TEST_P(FamilyRecord, DeleteChecksOfBothLevels) {
  subfamily(5);
  const auto subfamilyRefs = subfamilyReferencesOf5();
  // Both sets of references are stored before the first delete. The subfamily's delete must
  // therefore succeed while rows that point at the family are still there.
  storeReferences(subfamilyRefs);
  const auto familyRefs = familyReferences();
  storeReferences(familyRefs);
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    ASSERT_EQ(s.mode(), Mode::Update);
    expectDeleteChecks(s, subfamilyRefs);
  });
  EXPECT_EQ(count("SUBFAM"), 0);
  // Deleting the subfamily leaves the family's own references alone; the second half of the test
  // relies on them.
  EXPECT_EQ(count("MASTER", "Cod_famili = 1"), 1);
  // A fresh subfamily is stored so that the family has a child again, which is one more thing that
  // must block its delete.
  subfamily(6);
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    auto refs = familyRefs;
    // The first text is empty because subfamily(6) has already stored the row; only the statement
    // that clears it and the name used in the refusal are needed.
    refs.push_back({"", "DELETE FROM SUBFAM", " SubFamilia "});
    expectDeleteChecks(s, refs);
  });
  EXPECT_EQ(count("FAMILI", "Cod_famili = 1"), 0);
}

TEST_P(FamilyRecord, AFamilyDeleteIsCommittedAtOnceAndTheNextFamilyShown) {
  db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (4, 'CARNES')");
  // The count read on this connection turns 0 only if the delete was committed, whatever the
  // record's own connection sees.
  auto other = db().second();
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    // Answers are queued before the action, since the question is asked and answered inside
    // doDelete().
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FAMILI WHERE Cod_famili = 1"), 0);
    // With family 1 gone the screen moves on to the next stored code, 4, instead of going blank.
    EXPECT_EQ(s.field("Cod_famili").integer(), 4);
    EXPECT_EQ(s.field("Des_famili").trimmed(), "CARNES");
  });
  other.reset();
}

TEST_P(FamilyRecord, StoredBoxValuesOutsideTheirPairAreToldAndUnticked) {
  // The two boxes have different pairs of values. 'N' is a valid FamiDecima but not a valid
  // FamiLiFiTe, whose unticked value is a blank. Family 3 holds 'S' and a blank, and neither of
  // them is reported.
  db().exec("INSERT INTO FAMILI (Cod_famili, FamiLiFiTe, FamiDecima) VALUES (2, 'N', 'X'), (3, 'S', ' ')");
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "2");
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Integra Liquidacion Fin de  Temporada fuera de rango",
                                                           "Acepta Decimales fuera de rango"}));
    // Each box falls back to its own unticked value: blank for FamiLiFiTe, which held 'N', and "N"
    // for FamiDecima, which held 'X'.
    EXPECT_EQ(s.field("FamiLiFiTe").str(), " ");
    EXPECT_EQ(s.field("FamiDecima").str(), "N");
    dialogs.clear();
    typeKey(s, "3");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("FamiLiFiTe").str(), "S");
  });
}

TEST_P(FamilyRecord, AChangedSalesImputationIsOfferedToThePriceRows) {
  // The last two arguments extend the column list and the value list of the insert. Subfamily 5
  // starts with a sales imputation, 6 without one, and 8 is left unstored for the third case.
  subfamily(5, ", Ven_Imputa", ", 4.001");
  subfamily(6);
  product(101, 1, 5);
  price(1, 101, "4.001");
  struct Case {
    const char* code;
    const char* imputation;
    bool asked;
  };
  // The box is expected only when a stored subfamily moves from one imputation to another. Going
  // from 0 to 4.001, or saving a new subfamily with 4.001, has no earlier imputation whose price
  // rows could be moved.
  const Case cases[] = {
      {"5", "4.002", true},    // 4.001 to 4.002
      {"6", "4.001", false},   // from 0
      {"8", "4.001", false},   // a new subfamily
  };
  open("tfamili", [&](MaintenanceScreen& s) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.code);
      dialogs.clear();
      dialogs.titles.clear();
      toSubfamily(s, "1", c.code);
      // The reply is queued only where the box is expected, so none is left over for a later case.
      if (c.asked) dialogs.choice(runtime::Reply::Yes);
      typeInto(s, "Ven_Imputa", c.imputation);
      s.doEnter();
      EXPECT_EQ(dialogs.titles.size(), c.asked ? 1u : 0u);
    }
  });
  // The price row followed subfamily 5 from 4.001 to 4.002, and the saves of 6 and 8 with 4.001
  // did not move it back.
  EXPECT_EQ(imputationOf(1, 101), "4.002");
  EXPECT_EQ(count("SUBFAM", "SFamCod = 6 AND Ven_Imputa = 4.001"), 1);
}

TEST_P(FamilyRecord, TheFamilyFieldsRules) {
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (500, 'GENERICO')");
  open("tfamili", [&](MaintenanceScreen& s) {
    // Family 4 is not stored, so the fields are tried on a new family and start without stored
    // values.
    typeKey(s, "4");
    EXPECT_EQ(s.mode(), Mode::Insert);
    struct Case {
      const char* from;
      const char* to;
      bool accepted;
    };
    // The range includes both ends: 10 to 9 is refused, while 10 to 10, a range of one code, is
    // accepted.
    for (const Case& c : {Case{"10", "9", false}, Case{"10", "10", true}}) {
      SCOPED_TRACE(std::string(c.from) + ".." + c.to);
      dialogs.clear();
      typeInto(s, "FamiMastPi", c.from);
      typeInto(s, "FamiMastTe", c.to);
      // The pair is checked on leaving the upper end, when both values are known.
      s.tab();
      EXPECT_EQ(dialogs.messages, c.accepted ? std::vector<std::string>{} : std::vector<std::string>{"Verificar Rango"});
    }
    // Any product code passes; a missing one shows blank.
    for (auto [code, name] : {std::pair{"500", "GENERICO"}, {"501", ""}}) {
      dialogs.clear();
      typeInto(s, "FamiPrdTes", code);
      s.tab();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      // 501 is tried after 500, so the blank also shows that the name of the earlier product was
      // wiped and not left beside a code it does not belong to.
      EXPECT_EQ(s.field("FamiDPrdTe").trimmed(), name);
    }
  });
}

TEST_P(FamilyRecord, BackAtTheFamilyAnUpdatedFamilyIsShownAgainAndANewOneCleared) {
  auto other = db().second();
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    typeInto(s, "Des_famili", "lacteos y quesos");
    // Entering the subfamily code writes the family, and the Esc that follows commits it. The code
    // 7 itself is never validated, so no subfamily is started.
    typeInto(s, "SFamCod", "7");
    s.key(runtime::Key::Esc);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FAMILI WHERE Des_famili = 'LACTEOS Y QUESOS'"), 1);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("Cod_famili").integer(), 1);
    EXPECT_EQ(s.field("Des_famili").trimmed(), "LACTEOS Y QUESOS");
    // Family 8 takes the same road as a new record. It is committed with its defaults, but the
    // screen then clears to code 0 in Insert mode, where the updated family 1 stayed on show.
    typeKey(s, "8");
    typeInto(s, "SFamCod", "7");
    s.key(runtime::Key::Esc);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM FAMILI WHERE Cod_famili = 8 AND FamiDecima = 'N' AND FamiPct = 0"), 1);
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("Cod_famili").integer(), 0);
  });
  other.reset();
}

// A commit on the way lets go of the family's and the subfamily's locks: each update reads
// its row again first, so that what the screen writes back as read (the family's FamiPct,
// the subfamily's SFamIVACta) is what another stored since, and what was typed is written.
TEST_P(FamilyRecord, AnUpdateAfterTheLockWentKeepsWhatAnotherStoredSince) {
  subfamily(3, ", SFamDesc, Cod_medida, EmpaCod, Cmo_imputa", ", 'VIEJA', 0, 0, 4.003");
  auto other = db().second();
  // The order matters. The record's connection commits first, because its lock could otherwise
  // hold up the other connection's update; the other connection then commits, because its change
  // must be visible when the screen reads the row again.
  auto meanwhile = [&](const char* sql) {
    ASSERT_TRUE(conn().commit().ok());  // another screen's commit point ends the lock
    ASSERT_TRUE(other->executeDirect(sql).ok());
    ASSERT_TRUE(other->commit().ok());
  };
  open("tfamili", [&](MaintenanceScreen& s) {
    typeKey(s, "1");
    typeInto(s, "Des_famili", "cambio");
    // The screen read FamiPct as 2.5 when the family was typed. If it wrote that value back on
    // leaving the family, the 7.5 stored here would be lost.
    meanwhile("UPDATE FAMILI SET FamiPct = 7.5 WHERE Cod_famili = 1");
    typeInto(s, "SFamCod", "3");
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    typeInto(s, "SFamDesc", "nueva");
    // The same trial one level down, between the typing of the description and the confirm.
    meanwhile("UPDATE SUBFAM SET SFamIVACta = 9 WHERE Cod_famili = 1 AND SFamCod = 3");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // The first Esc goes back to the family and the second leaves the record.
    s.key(runtime::Key::Esc);
    s.key(runtime::Key::Esc);
  });
  other.reset();
  EXPECT_EQ(count("FAMILI", "Cod_famili = 1 AND Des_famili = 'CAMBIO' AND FamiPct = 7.5"), 1);
  EXPECT_EQ(count("SUBFAM", "SFamCod = 3 AND SFamDesc = 'NUEVA' AND SFamIVACta = 9"), 1);
}

TEST_P(FamilyRecord, OpenedWithAFamilyTheScreenKeepsToIt) {
  std::int64_t family = 1;
  open("tfamili", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("Cod_famili").integer(), 1);
    EXPECT_EQ(s.field("Des_famili").trimmed(), "LACTEOS");
    EXPECT_EQ(s.mode(), Mode::Update);
    // The family comes from the caller, so the focus starts beyond its code.
    EXPECT_NE(s.focused(), &s.field("Cod_famili"));
  }, {&family});
  // The argument is passed by address, so the record could have changed the caller's variable; it
  // comes back as it went in.
  EXPECT_EQ(family, 1);
}

TEST_P(FamilyRecord, NoToTheRepointingStillCommitsTheSubfamilyUpdate) {
  subfamily(5, ", Ven_Imputa", ", 4.001");
  auto other = db().second();
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    typeInto(s, "Ven_Imputa", "4.002");
    // No refuses the change to the price lists, not the change to the subfamily, which is saved
    // with 4.002 all the same.
    dialogs.choice(runtime::Reply::No);
    s.doEnter();
    EXPECT_EQ(dialogs.titles, std::vector<std::string>{"Modifica Imputación"});
    // Read before any Esc, so the commit belongs to the confirm itself. A subfamily delete, by
    // contrast, stays pending until the next commit point.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE SFamCod = 5 AND Ven_Imputa = 4.002"), 1);
  });
  other.reset();
}

TEST_P(FamilyRecord, FieldsArePassedOverWhileTheyMeanNothing) {
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "7");
    struct Case {
      const char* field;
      const char* input;
      const char* value;
      const char* dependent;
      bool enterable;
    };
    // Each flag is tried with the value that closes its dependent field and then with the one that
    // opens it, so the field is seen to change state and not merely to start in the right one.
    const Case cases[] = {
        {"LoteActua", nullptr, "N", "PiezActua", false}, {"LoteActua", nullptr, "S", "PiezActua", true},
        {"VenActua", nullptr, "N", "SFamPrior", false},  {"VenActua", nullptr, "S", "SFamPrior", true},
        {"SFamTipo", nullptr, "OT", "SFamCodPro", false}, {"SFamTipo", nullptr, "CT", "SFamCodPro", true},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.field) + "=" + c.value + " " + c.dependent);
      s.field(c.field).choose(std::string(c.value));
      // The value is set from code, not through the keyboard, so the states are worked out again
      // explicitly before they are read.
      s.applyStates();
      EXPECT_EQ(s.field(c.dependent).enterable(), c.enterable);
    }
  });
}

TEST_P(FamilyRecord, TheRulesOfTheSubfamilyFields) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> typed;  // imputations typed
    std::vector<const char*> ticked;                          // S/N flags set to "S"
    std::string message;                                      // "" when it saves
  };
  // Each refused case breaks one rule and leaves the rest at their defaults, so the message can be
  // traced to that rule. Code 9.999 fails because IMPUTA lacks it, whereas 0.500 is stored below
  // and fails on its range. In the same way VAT code 3 is missing, and 25 exists but is above 20.
  const Case cases[] = {
      {"bought without a purchases imputation", {}, {"ComActua"}, "Debe Indicarse Imputación de Compras/Stock"},
      {"stocked without a purchases imputation", {}, {"StkActua"}, "Debe Indicarse Imputación de Compras/Stock"},
      {"sold without a cost of sales", {{"Ven_Imputa", "4.001"}}, {"VenActua"},
       "Debe Indicarse Imputación de Ventas y Costo de Ventas"},
      {"sold with both", {{"Ven_Imputa", "4.001"}, {"Cst_Imputa", "4.002"}}, {"VenActua"}, ""},
      {"an imputation missing from IMPUTA", {{"Cst_Imputa", "9.999"}}, {}, "No existe \"CosPrd\".."},
      {"an imputation below 1 other than 0", {{"Cst_Imputa", "0.500"}}, {}, "Campo Cst Imputacion fuera de rango"},
      {"nothing asked for", {}, {}, ""},
      {"a VAT code missing from IVAS", {{"ProdIva", "3"}}, {}, "No existe \"prodiva\".."},
      {"a VAT code above 20", {{"ProdIva", "25"}}, {}, "Campo ProdIva fuera de rango"},
      {"an elaboration missing", {{"ElabCod", "4"}}, {}, "No existe \"Elaboracion\".."},
      {"produced without an elaboration", {}, {"PdxActua"}, "Debe Indicarse Elaboración"},
      {"a packaging missing", {{"EmpaCod", "9"}}, {}, "No existe \"Empaque\".."},
      {"a measure missing", {{"Cod_medida", "8"}}, {}, "No existe \"Medida\".."},
      {"an adjustment product missing", {{"SFamProdAj", "55"}}, {}, "Producto para Ajuste Financiero Incorrecto"},
  };
  // A code IMPUTA holds that no imputation may take.
  db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0.5, 1)");
  // Every case takes a new code, 11 to 24, so a row saved by one case cannot be counted for
  // another. Code 20, which falls to the missing elaboration, passes here because this test does
  // not take away the right to discount subfamilies.
  int code = 10;
  open("tfamili", [&](MaintenanceScreen& s) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      toSubfamily(s, "1", std::to_string(++code).c_str());
      for (const char* f : c.ticked) s.field(f).choose(std::string("S"));
      for (auto [f, v] : c.typed) typeInto(s, f, v);
      // Cleared after the typing, so the message compared below comes from the confirm and not
      // from an earlier step.
      dialogs.clear();
      s.doEnter();
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      // A refused confirm must leave no row behind, and an accepted one exactly one.
      EXPECT_EQ(count("SUBFAM", "SFamCod = " + std::to_string(code)), c.message.empty() ? 1 : 0);
      s.key(runtime::Key::Esc);
    }
  });
}

// A user who has no imputation yet is told where they come from, after the refusal; one who
// has some is not.
TEST_P(FamilyRecord, WithoutImputationsTheRefusalSaysWhereTheyComeFrom) {
  const std::string where =
      "Todavía no hay imputaciones. Se crean en el plan de cuentas: F4 en la imputación, Confirmar y Agregar; al "
      "confirmar allí una cuenta de detalle, escriba su código de imputación en \"Alta Imputación desde Rubros\" "
      "y elíjalo luego en la lista.";
  // Emptied before the record opens, so the first refusal already meets a user without
  // imputations.
  db().exec("DELETE FROM CONAUT");
  db().exec("DELETE FROM IMPUTA");
  struct Case {
    const char* flag;
    std::string refusal;
  };
  const Case cases[] = {{"VenActua", "Debe Indicarse Imputación de Ventas y Costo de Ventas"},
                        {"ComActua", "Debe Indicarse Imputación de Compras/Stock"}};
  open("tfamili", [&](MaintenanceScreen& s) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.flag);
      // Code 7 can be used again on each pass because the refused confirms never store it.
      toSubfamily(s, "1", "7");
      s.field(c.flag).choose(std::string("S"));
      dialogs.clear();
      s.doEnter();
      // The refusal comes first and the explanation second, as two separate messages.
      EXPECT_EQ(dialogs.messages, (std::vector<std::string>{c.refusal, where}));
      s.key(runtime::Key::Esc);
    }
    // The first imputation is stored while the record is still open, so the explanation must
    // disappear without reopening it. The refusal itself stays, as the subfamily still names no
    // imputation.
    db().exec("INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 1)");
    toSubfamily(s, "1", "7");
    s.field("VenActua").choose(std::string("S"));
    dialogs.clear();
    s.doEnter();
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{cases[0].refusal});
  });
  EXPECT_EQ(count("SUBFAM"), 0);
}

TEST_P(FamilyRecord, LoadedBehaviourValuesAreMendedOrKeptUntilValidated) {
  subfamily(5, ", PiezActua", ", 'S'");                                 // lots "N": no pieces
  // SFamTipo and ComActua are spoilt in the stored row directly, since the screen would not accept
  // them. One of them is mended at load and the other is not.
  db().exec("UPDATE SUBFAM SET SFamTipo = '  ', ComActua = 'X' WHERE SFamCod = 5");
  subfamily(6, ", PiezActua, SfamPromAb", ", 'N', 'Z'");
  open("tfamili", [&](MaintenanceScreen& s) {
    // Three treatments of bad stored values are told apart in this test. PiezActua without lots
    // and a blank SFamTipo are mended silently, ComActua "X" is kept until the confirm refuses it,
    // and subfamily 6's bad boxes are reported as soon as it loads.
    toSubfamily(s, "1", "5");
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    EXPECT_EQ(s.field("PiezActua").str(), " ");
    EXPECT_EQ(s.field("SFamTipo").str(), "OT");
    EXPECT_EQ(s.field("ComActua").str(), "X");  // kept as stored
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Campo Se Compra fuera de rango");
    dialogs.clear();
    s.field("ComActua").choose(std::string("S"));
    // Ticking ComActua brings in the rule that a bought subfamily needs a purchases imputation, so
    // one is typed as well or the confirm would be refused again.
    typeInto(s, "Com_imputa", "4.001");
    s.doEnter();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    dialogs.clear();
    // Subfamily 6 is typed straight over 5, without going back to the family.
    typeInto(s, "SFamCod", "6");
    s.tab();
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"Seriado fuera de rango",
                                                           "Flag de Desactivación de Promociones fuera de rango"}));
    EXPECT_EQ(s.field("SfamPromAb").str(), " ");
    s.key(runtime::Key::Esc);
  });
  // The values mended at load were written by the confirm, although the user never touched them.
  EXPECT_EQ(count("SUBFAM", "SFamCod = 5 AND PiezActua = ' ' AND SFamTipo = 'OT' AND ComActua = 'S'"), 1);
}

// An imputation 0 is read like any other code, when the subfamily is loaded and when the
// field is validated: an IMPUTA row 0 shows its account and name, as the product records
// show them; without one, 0 is no imputation and shows none.
TEST_P(FamilyRecord, AZeroImputationIsReadLikeAnyOtherCode) {
  struct Shown {
    std::int64_t account;
    const char* name;
  };
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    Shown loaded, validated;
    std::vector<std::string> messages;  // the 0 typed back and left
  };
  // In the last case validation puts the new account, 520101002, on the screen before its lookup
  // fails, so "VENTAS" from the imputation typed earlier stays beside it. At load there is no
  // earlier name, and the same account shows a blank.
  const Case cases[] = {
      {"NoImputationZero", {}, {0, ""}, {0, ""}, {}},
      {"ImputationZero",
       {"INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 520101001)",
        "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (520101001, 'consumo interno')"},
       {520101001, "CONSUMO INTERNO"}, {520101001, "CONSUMO INTERNO"}, {}},
      // Its account read like any other: refused, the name beside it left as it was.
      {"ItsAccountMissing", {"INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (0, 520101002)"},
       {520101002, ""}, {520101002, "VENTAS"}, {"No existe \"RubCons\".."}},
  };
  subfamily(5, ", Com_imputa, Ven_Imputa, Cst_Imputa", ", 4.001, 4.001, 4.001");  // the consumption's 0 alone
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rows of the case before are cleared first. Account 1 is kept because imputation 4.002, typed
    // in between, shows its name.
    db().exec("DELETE FROM IMPUTA WHERE Cod_imputa = 0");
    db().exec("DELETE FROM RUBROS WHERE Cod_rubro <> 1");
    db().exec("UPDATE SUBFAM SET Cmo_imputa = 0");
    for (const auto& r : c.rows) db().exec(r);
    open("tfamili", [&](MaintenanceScreen& s) {
      toSubfamily(s, "1", "5");
      // First reading: what the load alone shows for the stored 0, before anything is typed.
      EXPECT_EQ(s.field("Cmo_Rubro").integer(), c.loaded.account);
      EXPECT_EQ(s.field("Cmo_NRubro").trimmed(), c.loaded.name);
      // Another imputation first, so that what the 0 shows comes from its own reads.
      typeInto(s, "Cmo_imputa", "4.002");
      s.tab();
      EXPECT_EQ(s.field("Cmo_NRubro").trimmed(), "VENTAS");
      dialogs.clear();
      // Second reading: the same 0, now validated by leaving the field. It must replace what 4.002
      // showed, or refuse as the case says.
      typeInto(s, "Cmo_imputa", "0");
      s.tab();
      EXPECT_EQ(dialogs.messages, c.messages);
      EXPECT_EQ(s.field("Cmo_Rubro").integer(), c.validated.account);
      EXPECT_EQ(s.field("Cmo_NRubro").trimmed(), c.validated.name);
      s.key(runtime::Key::Esc);
    });
  }
}

// An account's name is shown in capitals, whether the subfamily is loaded or its imputation
// validated.
TEST_P(FamilyRecord, AnAccountsNameIsShownInCapitals) {
  subfamily(5, ", Ven_Imputa", ", 4.001");
  // The name is put in small letters in the table, so capitals on the screen can only come from
  // the reading.
  db().exec("UPDATE RUBROS SET Nom_rubro = 'ventas de plaza' WHERE Cod_rubro = 1");
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    EXPECT_EQ(s.field("Ven_NRubro").trimmed(), "VENTAS DE PLAZA");
    typeInto(s, "Com_imputa", "4.001");
    // The purchases imputation is validated by moving the focus away from it. That the focus
    // arrives shows the code was accepted.
    s.focus(s.field("Ven_Imputa"));
    EXPECT_EQ(s.focused(), &s.field("Ven_Imputa"));
    EXPECT_EQ(s.field("Com_NRubro").trimmed(), "VENTAS DE PLAZA");
    s.key(runtime::Key::Esc);
  });
}

TEST_P(FamilyRecord, APromotionMissingFromKpromoIsToldAndTheSubfamilyStaysEditable) {
  // Promotion 7 is named by the subfamily but has no row of its own.
  subfamily(5, ", kPrmCod", ", 7");
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No existe \"Promoción General\".."});
    EXPECT_EQ(s.mode(), Mode::Update);
    // The focus has passed the code, so the missing promotion is a notice and not a refusal,
    // unlike a missing measure or packaging, which stops the confirm.
    EXPECT_NE(s.focused(), &s.field("SFamCod"));
    typeInto(s, "SFamDesc", "nueva");
    s.doEnter();
    s.key(runtime::Key::Esc);
  });
  // The confirm keeps the 7 as stored; it is neither cleared nor a reason to refuse the save.
  EXPECT_EQ(count("SUBFAM", "SFamCod = 5 AND SFamDesc = 'NUEVA' AND kPrmCod = 7"), 1);
}

TEST_P(FamilyRecord, MovesStayInsideTheFamilyAndPreviousReadsThePreviousRow) {
  // Family 2 gets codes 1 and 20, outside family 1's 3 to 9 on both sides. A move that ignored the
  // family would land on 20 for Last or for Next from 9.
  for (int c : {3, 5, 9}) subfamily(c);
  db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (2, 'OTRA')");
  db().exec("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamTipo) VALUES (2, 1, 'OT'), (2, 20, 'OT')");
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    s.doPrevious();
    EXPECT_EQ(s.field("SFamCod").integer(), 3);
    s.doLast();
    EXPECT_EQ(s.field("SFamCod").integer(), 9);
    s.doNext();  // nothing above 9 in this family
    EXPECT_EQ(s.field("SFamCod").integer(), 9);
    // Checked besides the code, so that a row of another family with the same code could not pass
    // for this one.
    EXPECT_EQ(s.field("SFamFamili").integer(), 1);
  });
}

TEST_P(FamilyRecord, ASubfamilyDeleteIsCommittedByTheNextCommitPoint) {
  subfamily(5);
  auto other = db().second();
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    dialogs.answer(true);
    s.doDelete();
    // The other connection still counts the row, so the delete is pending at this point. A family
    // delete is committed at once.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE SFamCod = 5"), 1);
    s.key(runtime::Key::Esc);  // back to the family: the commit point
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM SUBFAM WHERE SFamCod = 5"), 0);
  });
  other.reset();
}

TEST_P(FamilyRecord, TheChosenSubfamilyCodeIsValidatedAtOnce) {
  subfamily(5, ", SFamDesc", ", 'QUESOS'");
  subfamily(205);
  kodalWithoutDiscounts();
  std::int64_t pick = 0;
  runtime::registerProcedure("wselsfam", [&pick](const runtime::Args& a) { a.integer(1) = pick; });
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "7");
    pick = 5;
    // No tab follows: the event itself must validate the chosen code and load the subfamily.
    s.runEvent("'SELSFAM'");
    EXPECT_EQ(s.field("SFamCod").integer(), 5);
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "QUESOS");
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.clear();
    pick = 205;
    s.runEvent("'SELSFAM'");
    EXPECT_EQ(dialogs.messages,
              std::vector<std::string>{"El usuario no tiene permiso para trabajar con SubFamilias de descuento"});
    // The list had returned 205, yet the field goes back to 5, so the code shown still matches the
    // subfamily that is loaded.
    EXPECT_EQ(s.field("SFamCod").integer(), 5);
  });
}

// The subfamily header fields stand above the pages, under their caption.
TEST_P(FamilyRecord, TheSubfamilyFieldsBeginUnderTheirHeading) {
  open("tfamili", [&](MaintenanceScreen& s) {
    const runtime::Place& place = s.field("SFamCod").place();
    EXPECT_EQ(place.heading, "Sub Familias:");
    // An empty page places the field above the tabs, outside both of them.
    EXPECT_EQ(place.page, "");
    // The caption belongs to the first field of the group and is not repeated on the next one.
    EXPECT_EQ(s.field("SFamAbrv").place().heading, "");
  });
}

// The product list gets the module code (three blanks) after the product, the subfamily
// list the family shown before the parent subfamily; F4 and the buttons' events alike, and
// the events only in their own field.
TEST_P(FamilyRecord, ThePromptsOfTheAdjustmentProductAndTheParentPassTheirArguments) {
  struct Seen {
    std::vector<std::vector<db::Value>> calls;
  };
  // Shared ownership, because the registered procedures keep their copies of the lambdas and may
  // outlive this function's locals.
  auto seen = std::make_shared<Seen>();
  // The adjustment product must exist: the focus later leaves SFamProdAj with 77 in it, and a
  // missing product would be refused.
  product(77, 1, 3);
  runtime::registerProcedure("wselprod", [seen](const runtime::Args& a) {
    // The arguments are recorded before any is overwritten, so the record of the call shows what
    // the screen passed and not what the list answered.
    seen->calls.push_back({a.get(0), a.get(1)});
    a.put(0, db::Value(db::Decimal(77)));
  });
  runtime::registerProcedure("wselsfam", [seen](const runtime::Args& a) {
    seen->calls.push_back({a.get(0), a.get(1)});
    a.put(0, db::Value(std::int64_t{99}));  // a list that tried to change the family
    a.put(1, db::Value(std::int64_t{4}));
  });
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "7");
    s.focus(s.field("SFamProdAj"));
    s.key(runtime::Key::F4);
    ASSERT_EQ(seen->calls.size(), 1u);
    EXPECT_EQ(seen->calls[0][1], db::Value(std::string("   ")));
    EXPECT_EQ(s.field("SFamProdAj").decimal(), db::Decimal(77));
    s.runEvent("'SELPADRE'");  // not its field: nothing opens
    EXPECT_EQ(seen->calls.size(), 1u);
    s.runEvent("'SELPRODUCTO'");
    EXPECT_EQ(seen->calls.size(), 2u);
    s.focus(s.field("SFamPadre"));
    ASSERT_EQ(s.focused(), &s.field("SFamPadre")) << dialogs.lastMessage();
    // A parent already in the field must reach the list as its second argument, which is why {1,
    // 2} is expected: family 1, parent 2.
    s.field("SFamPadre").set(std::int64_t{2});
    s.runEvent("'SELPADRE'");
    ASSERT_EQ(seen->calls.size(), 3u);
    EXPECT_EQ(seen->calls[2], (std::vector<db::Value>{std::int64_t{1}, std::int64_t{2}}));
    EXPECT_EQ(s.field("SFamPadre").integer(), 4);
    // The list wrote 99 into the family argument. The screen takes the chosen parent, 4, and
    // ignores the change of family.
    EXPECT_EQ(s.field("Cod_famili").integer(), 1);
    EXPECT_EQ(s.field("SFamCod").integer(), 7);
    // The focus is still in the parent field, so F4 opens the same list as the event did, which
    // makes the fourth call.
    s.key(runtime::Key::F4);
    EXPECT_EQ(seen->calls.size(), 4u);
  });
}

TEST_P(FamilyRecord, ADeleteOfASubfamilyGoneMeanwhileStopsAndDeletesNothingElse) {
  subfamily(5);
  subfamily(6);
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "5");
    EXPECT_TRUE(conn().commit().ok());  // lets go of the row, as the next commit point would
    auto other = db().second();
    // The row is deleted and committed behind the screen, which still shows subfamily 5 in Update
    // mode.
    auto& gone = other->declare({"TEST", "GONE"}, db::Sql("DELETE FROM SUBFAM WHERE SFamCod = 5"),
                                db::Write::Yes, {{}, {}});
    ASSERT_TRUE(gone.execute().ok());
    ASSERT_TRUE(other->commit().ok());
    other.reset();
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    // The delete finds its row gone and says so. Subfamily 6, the neighbour checked at the end,
    // must not be taken in its place.
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"No se encontró el registro"});
    s.key(runtime::Key::Esc);
  });
  EXPECT_EQ(count("SUBFAM", "SFamCod = 6"), 1);
}

TEST_P(FamilyRecord, NoToTheDiscardQuestionAfterAChosenCodeKeepsTheSubfamilyBeingEdited) {
  subfamily(5, ", SFamDesc", ", 'QUESOS'");
  std::int64_t pick = 5;
  runtime::registerProcedure("wselsfam", [&pick](const runtime::Args& a) { a.integer(1) = pick; });
  open("tfamili", [&](MaintenanceScreen& s) {
    toSubfamily(s, "1", "7");
    // The typed description is the unsaved change that makes the chosen code ask before it
    // replaces the subfamily.
    typeInto(s, "SFamDesc", "yogures");
    dialogs.answer(false);  // "¿Descarta modificaciones? (S/N)"
    s.runEvent("'SELSFAM'");
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"¿Descarta modificaciones? (S/N)"});
    // The list had returned 5, but after No the code is 7 again and the typed text is still there
    // to be confirmed.
    EXPECT_EQ(s.field("SFamCod").integer(), 7);
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "YOGURES");
  });
}

TEST_P(FamilyRecord, TheTruvsEditionHidesTheInterestProduct) {
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('TRUV', 1)");
  // A value is stored in the field this edition hides, so that its loss would show.
  db().exec("UPDATE FAMILI SET FamiProdIn = 77 WHERE Cod_famili = 1");
  open("tfamili", [&](MaintenanceScreen& s) {
    EXPECT_TRUE(s.field("FamiProdIn").isHidden());
    EXPECT_TRUE(s.field("FamiProdNo").isHidden());
    // Going to the subfamily writes the family, hidden field included. The 77 must be written back
    // as read, not as blank or 0.
    toSubfamily(s, "1", "7");
    s.key(runtime::Key::Esc);
  });
  EXPECT_EQ(count("FAMILI", "Cod_famili = 1 AND FamiProdIn = 77"), 1);
}

// The TEST_P bodies above take their parameter from this line; without an instantiation none of
// them would run.
QUORVEL_ON_BACKENDS(FamilyRecord);

}  // namespace
}  // namespace familiestest
