// The payment-mode record and its pick list.
#include "tests/commercial/fixture.h"

namespace commercialtest {
namespace {

using runtime::Key;

// Drives the payment-mode screen and its pick list with scripts and checks what they leave in
// KMPAG. A test seeds rows with SQL, opens a module by name with a script that plays the user's
// part, and reads the table back once the call has returned, so what the screen showed and what
// was stored are checked separately. Messages collect in dialogs and opened modules in host.shown,
// which the tests inspect after the script.
class PaymentModes : public CommercialTest {
 protected:
  std::string stored(const std::string& column, int code) {
    // A column name can't be a bound parameter, so it is joined into the SQL; it is also part of
    // the statement's name, which keeps the statements for different columns apart.
    auto& q = conn().declare({"TEST", "KMPAG" + column},
                             db::Sql("SELECT " + column + " FROM KMPAG WHERE MPagCod = ?"), db::Write::No,
                             {{db::integer(3)}, {db::text(30)}});
    q.set(1, std::int64_t{code});
    std::string out = q.first().ok() ? std::string(db::rtrim(q.text(1))) : "<none>";
    q.release();
    return out;
  }
};

TEST_P(PaymentModes, NewCodeTakesTheDefaultsAndCodeZeroIsStored) {
  open("tkmpag", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("MPagCod").integer(), 0);
    const std::pair<const char*, const char*> defaults[] = {
        {"MPagDesc", ""}, {"MPagTipo", "A"}, {"MPagClase", "P"}, {"MPagAbre", "S"},
        {"MPagDocu", ""}, {"MPagVenc", "S"}};
    for (auto [name, value] : defaults) EXPECT_EQ(s.field(name).trimmed(), value) << name;
    typeInto(s, "MPagDesc", "efectivo");
    s.doEnter();
    // Committed at once; the screen clears for the next new mode, at code 0 again, which
    // the mode re-read now finds.
    EXPECT_FALSE(s.afterWrite());
    EXPECT_EQ(s.field("MPagDesc").trimmed(), "");
    EXPECT_EQ(s.mode(), Mode::Update);
  });
  EXPECT_EQ(stored("MPagDesc", 0), "EFECTIVO");
  // Joined in the order modality, class, Abre and due-date flag: "A" + "P" + "S" + "S", the
  // defaults seen on the screen before the save.
  EXPECT_EQ(stored("MPagTipo", 0) + stored("MPagClase", 0) + stored("MPagAbre", 0) + stored("MPagVenc", 0),
            "APSS");
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(PaymentModes, MovesShowRowsInUpdateModeEvenAfterASavedInsert) {
  mode(3, "TRES", "A");
  mode(8, "OCHO", "C");
  open("tkmpag", [&](MaintenanceScreen& s) {
    // Code 5 is not stored, so Enter inserts it and the screen returns to code 0. No row has code
    // 0 here, hence Insert mode rather than the Update mode of the test above.
    enterValue(s, "MPagCod", "5", "MPagDesc");
    s.doEnter();
    EXPECT_EQ(s.mode(), Mode::Insert);
    EXPECT_EQ(s.field("MPagCod").integer(), 0);
    // Moving on from code 0 reaches 3, the lowest stored code, and not the 8 that follows the 5
    // just saved.
    s.doNext();
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.field("MPagDesc").trimmed(), "TRES");
    s.doLast();
    EXPECT_EQ(s.field("MPagTipo").trimmed(), "C");
    s.doNext();  // at the highest code: nothing changes
    EXPECT_EQ(s.field("MPagCod").integer(), 8);
  });
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

TEST_P(PaymentModes, DocumentTypeMustExistUnlessBlank) {
  db().exec("INSERT INTO OFTIP (OpFiTipo) VALUES ('CHEQUE')");
  struct Case {
    const char* typed;
    const char* message;  // "" when accepted
    const char* stored;
  } cases[] = {
      {"cheque", "", "CHEQUE"},
      {"", "", ""},
      {"PAGARE", "No existe \"MpagOfTip\"..", "<none>"},
  };
  int code = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    // The cases use codes 11, 12 and 13, so each starts as a new record and none finds the row of
    // the case before.
    ++code;
    // Without this, a message from an earlier case could be taken for this one's, since an
    // accepted case expects an empty last message.
    dialogs.clear();
    open("tkmpag", [&](MaintenanceScreen& s) {
      enterValue(s, "MPagCod", std::to_string(code), "MPagDesc");
      typeInto(s, "MPagDocu", c.typed);
      s.doEnter();
      EXPECT_EQ(dialogs.lastMessage(), c.message);
      if (*c.message) {
        EXPECT_EQ(s.focused(), &s.field("MPagDocu"));
      }
    });
    EXPECT_EQ(stored("MPagDocu", code), c.stored);
  }
}

TEST_P(PaymentModes, StoredValuesStayAsStoredAndTheDueDateFlagIsChecked) {
  // Written by another program: a modality and a due-date flag that the lists do not offer.
  db().exec("INSERT INTO KMPAG (MPagCod, MPagDesc, MPagTipo, MPagClase, MPagAbre, MPagVenc, MPagDocu) "
            "VALUES (4, 'VIEJO', 'Z', 'P', 'S', ' ', '')");
  // No code is typed before the first check: the screen comes up on mode 4, the only row in the
  // table.
  open("tkmpag", [&](MaintenanceScreen& s) {
    EXPECT_EQ(s.field("MPagTipo").trimmed(), "Z");
    typeInto(s, "MPagDesc", "nuevo");
    s.doEnter();  // the blank flag passes
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
    // The save cleared the screen, so the record has to be called up again before its flag can be
    // changed.
    enterValue(s, "MPagCod", "4", "MPagDesc");
    // Set directly in the field, so that the check made on Enter is what meets the value.
    s.field("MPagVenc").set(std::string("X"));
    s.doEnter();
    EXPECT_EQ(dialogs.lastMessage(), "Campo Abre vencimientos fuera de rango");
    EXPECT_EQ(s.focused(), &s.field("MPagVenc"));
    s.field("MPagVenc").set(std::string("N"));
    s.doEnter();
  });
  EXPECT_EQ(stored("MPagDesc", 4), "NUEVO");
  // The unlisted modality came through two saves without being replaced by the default "A".
  EXPECT_EQ(stored("MPagTipo", 4), "Z");
  EXPECT_EQ(stored("MPagVenc", 4), "N");
}

TEST_P(PaymentModes, DeleteIsRefusedByPromotionsFirstThenProfiles) {
  mode(1, "UNO", "A");
  mode(2, "DOS", "A");
  mode(3, "TRES", "A");
  // Mode 1 is used by both a promotion and profile 5, so the promotion's refusal shows which check
  // comes first. Mode 2 has only profile 6, and mode 3 has neither.
  db().exec("INSERT INTO PROPOS (PromNro, PromModo) VALUES (70, 1)");
  profile(5, 1);
  profile(6, 2);
  struct Case {
    int code;
    const char* refusal;  // "" when deleted
  } cases[] = {{1, " Promoción de NORVPOS "}, {2, " Perfil de Vencimientos "}, {3, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    dialogs.clear();
    open("tkmpag", [&](MaintenanceScreen& s) {
      enterValue(s, "MPagCod", std::to_string(c.code), "MPagDesc");
      if (*c.refusal) {
        expectRefused(s, c.refusal);
      } else {
        // The answer is queued before the delete because the question is asked while doDelete
        // runs.
        dialogs.answer(true);
        s.doDelete();
        EXPECT_EQ(dialogs.questions.back(), "Realmente desea eliminar estos datos?");
        // The highest code gone: a new mode with the defaults.
        EXPECT_EQ(s.mode(), Mode::Insert);
        EXPECT_EQ(s.field("MPagCod").integer(), 0);
        EXPECT_EQ(s.field("MPagClase").trimmed(), "P");
      }
      EXPECT_EQ(s.focused(), &s.field("MPagCod"));
    });
    // A refused mode must still have its one row; the deleted one must have none.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM KMPAG WHERE MPagCod = " + std::to_string(c.code)),
              *c.refusal ? 1 : 0);
  }
}

TEST_P(PaymentModes, SelectPromptAndAddOpenNothingAndF2TogglesTheName) {
  mode(1, "UNO", "A");
  open("tkmpag", [&](MaintenanceScreen& s) {
    EXPECT_FALSE(s.panelVisible());
    s.key(Key::F2);
    EXPECT_TRUE(s.panelVisible());
    EXPECT_EQ(s.field("programa").trimmed(), "TkMPag");
    s.key(Key::F2);
    EXPECT_FALSE(s.panelVisible());
    s.focus(s.field("MPagDesc"));
    s.doSelect();
    EXPECT_EQ(s.focused(), &s.field("MPagCod"));
    s.key(Key::F4);
    s.key(Key::F6);
    EXPECT_EQ(s.user.userName.substr(0, 5), "ADMIN");
  });
  // Only the screen itself was shown, which proves that the select, F4 and F6 above opened no list
  // or second screen.
  EXPECT_EQ(host.shown, std::vector<std::string>{"tkmpag"});
}

QUORVEL_ON_BACKENDS(PaymentModes);

// The pick list.
class PaymentModeList : public CommercialTest {
 protected:
  // The descriptions tell a prefix match from a search inside the text: "EF" begins modes 3 and 5
  // but only ends "CHEQUE EF". Two modes share modality T, so that filter has to return more than
  // one row.
  void prepare() override {
    CommercialTest::prepare();
    mode(3, "EFECTIVO", "A");
    mode(5, "EFECTO A COBRAR", "C");
    mode(12, "CHEQUE EF", "T");
    mode(20, "TARJETA", "T");
  }
};

// A null filter is left untouched, while " " is actually entered; the two are separate cases that
// happen to list the same rows.
struct ModeFilterCase {
  const char* name;
  const char* code;
  const char* description;
  const char* modality;
  std::vector<std::int64_t> listed;
};

// The code is a lower bound, not an exact match: 5 lists 5, 12 and 20, and 21 lies above the
// highest code and lists nothing. In the modality, "%" acts as a wildcard.
const ModeFilterCase kModeFilterCases[] = {
    {"All", nullptr, nullptr, nullptr, {3, 5, 12, 20}},
    {"CodeFrom", "5", nullptr, nullptr, {5, 12, 20}},
    {"AboveEveryCode", "21", nullptr, nullptr, {}},
    {"DescriptionBegins", nullptr, "EF", nullptr, {3, 5}},
    {"LowerCaseModality", nullptr, nullptr, "t", {12, 20}},
    {"BlankModalityLetsAllThrough", nullptr, nullptr, " ", {3, 5, 12, 20}},
    {"ModalityNoModeHas", nullptr, nullptr, "X", {}},
    {"PercentMatchesEveryModality", nullptr, nullptr, "%", {3, 5, 12, 20}},
};

TEST_P(PaymentModeList, FiltersByCodeDescriptionAndModality) {
  for (const auto& c : kModeFilterCases) {
    SCOPED_TRACE(c.name);
    // The list is opened anew for each case, so filters set for one don't narrow the next.
    open<PickList>("wselmpag", [&](PickList& p) {
      EXPECT_EQ(p.filter(0).labelText(), "Modo de Pago");
      if (c.code) p.setFilter("MPagCod", c.code);
      if (c.description) p.setFilter("MPagDesc", c.description);
      if (c.modality) p.setFilter("MPagTipo", c.modality);
      // The filters are set first and the rows read only after focus has moved to the list.
      p.focusList();
      EXPECT_EQ(column<std::int64_t>(p, 0), c.listed);
      EXPECT_EQ(runtime::statusBar().message(), c.listed.empty() ? screens::kPickListEmptyMessage : "");
    });
  }
  open<PickList>("wselmpag", [&](PickList& p) {
    p.setFilter("MPagTipo", "c");
    EXPECT_EQ(p.filter("MPagTipo").trimmed(), "C");
    p.focusList();
    EXPECT_EQ(column<std::string>(p, 2), std::vector<std::string>{"C"});  // the letter, not a text
  });
}

TEST_P(PaymentModeList, HandsBackTheChosenCodeOrTheOneItWasGiven) {
  // Rows count from zero, so row 2 of 3, 5, 12, 20 is code 12. Esc must leave the caller's 5 in
  // spite of the move; Enter must replace it with 12.
  EXPECT_EQ(open<PickList>("wselmpag", [](PickList& p) {
              p.moveRow(2);
              p.key(Key::Esc);
            }, 5), 5);
  EXPECT_EQ(open<PickList>("wselmpag", [](PickList& p) {
              p.moveRow(2);
              p.doEnter();
            }, 5), 12);
}

TEST_P(PaymentModeList, AgregarOpensThePaymentModeScreenAndListsAgain) {
  // Registered before the list is opened, because F6 calls this screen while the list's own script
  // is still running.
  expect<MaintenanceScreen>("tkmpag", [&](MaintenanceScreen& s) {
    // The screen is given 0, not the 3 that the list was opened with.
    EXPECT_EQ(s.param(0), db::Value(std::int64_t{0}));
    enterValue(s, "MPagCod", "7", "MPagDesc");
    typeInto(s, "MPagDesc", "giro");
    // The default "A" would keep the new mode out of the list, which is filtered on T.
    s.field("MPagTipo").choose(std::string("T"));
    s.doEnter();
  });
  EXPECT_EQ(open<PickList>("wselmpag", [&](PickList& p) {
              p.setFilter("MPagTipo", "T");
              p.focusList();
              p.key(Key::F6);
              // The filter still holds after the return: the new 7 joins 12 and 20, while 3 and 5
              // stay out. The script ends without choosing a row, so the caller keeps its 3.
              EXPECT_EQ(column<std::int64_t>(p, 0), (std::vector<std::int64_t>{7, 12, 20}));
              EXPECT_EQ(p.list().current(), 0);
            }, 3), 3);
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselmpag", "tkmpag"}));
}

QUORVEL_ON_BACKENDS(PaymentModeList);

}  // namespace
}  // namespace commercialtest
