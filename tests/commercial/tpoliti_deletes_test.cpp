// The policy screen's deletes on each level, each joining the open transaction and committed
// on the way back to the policy; and what another workstation holds or is inserting.
#include "tests/commercial/policyscreen.h"

namespace policytest {
namespace {

// Items held by another workstation.
class PolicyScreenElsewhere : public PolicyScreen {};

TEST_P(PolicyScreenElsewhere, AnItemAnotherWorkstationIsChangingIsRefusedAtTheFirstChange) {
  auto other = db().second();
  ASSERT_TRUE(holdItem30(*other));
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    s.moveRow(1);
    s.focus(s.field("PlazDesF"));
    ASSERT_TRUE(s.type(s.field("PlazDesF"), "7"));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{kLocked});
    EXPECT_EQ(s.focused(), &s.field("PlazCod"));
    ASSERT_TRUE(other->commit().ok());
    dialogs.clear();
    s.focus(s.field("PlazDesF"));
    s.focus(s.field("SFamCPct"));
    s.tab();
    EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  });
  EXPECT_EQ(items(4, 1, 5, 3)[1].discount, "7.000");
  other.reset();
}

TEST_P(PolicyScreen, APolicyIsDeletedOnlyWhenNoCustomerSupplierOrLineHasItAndTheDeleteIsCommitted) {
  line(5, 2, 6, 1);
  storeReferences({{"INSERT INTO DEUDOR (Nro_deudor, PoliCod) VALUES (100, 5)", "", ""},
                   {"INSERT INTO ACREED (Nro_acreed, PoliCod) VALUES (200, 5)", "", ""}});
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.doNext();
    ASSERT_EQ(s.field("PoliCod").integer(), 5);
    // Answered No: nothing goes, the stored description is shown again.
    typeInto(s, "PoliDes", "cambiada");
    dialogs.answer(false);
    db().exec("DELETE FROM DEUDOR");
    db().exec("DELETE FROM ACREED");
    db().exec("DELETE FROM POLMSF WHERE PoliCod = 5");
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(s.field("PoliDes").trimmed(), "MINORISTA");
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(count("POLITI", "PoliCod = 5"), 1);
    storeReferences({{"INSERT INTO DEUDOR (Nro_deudor, PoliCod) VALUES (100, 5)", "", ""},
                     {"INSERT INTO ACREED (Nro_acreed, PoliCod) VALUES (200, 5)", "", ""},
                     {"INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (5, 2, 6, 1)", "", ""}});
    // The checks in their order, each refusing until its rows go.
    expectDeleteChecks(s, {{"", "DELETE FROM DEUDOR", " Deudor "},
                           {"", "DELETE FROM ACREED", " Acreedor "},
                           {"", "DELETE FROM POLMSF WHERE PoliCod = 5", " Subfamilia en Política "}});
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 5"), 0);
    EXPECT_EQ(s.field("PoliCod").integer(), 9);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
    // The highest policy: then an empty new policy with code 0.
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(countOn(*other, "POLITI", "PoliCod = 9"), 0);
    EXPECT_EQ(s.field("PoliCod").integer(), 0);
    EXPECT_EQ(s.field("PoliDes").trimmed(), "");
    EXPECT_EQ(s.mode(), Mode::Insert);
    // In insert mode there is nothing to delete.
    dialogs.clear();
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(s.focused(), &s.field("PoliCod"));
  });
  EXPECT_EQ(count("POLITI"), 1);
  other.reset();
}

TEST_P(PolicyScreen, ALineIsDeletedWithItsItemsInProfileOrderAndTheDeleteWaitsForTheReturn) {
  item(4, 1, 5, 7, {999, "S", "0", "0", "0", "0"});
  item(4, 1, 5, 7, {1, "", "0", "0", "0", "0"});
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    std::vector<std::int64_t> deleted;
    itemLevel(s).afterDelete = [&] { deleted.push_back(s.field("PlazCod").integer()); };
    s.focus(s.field("PoliMoneda"));
    s.doNext();
    ASSERT_EQ(shown(s), (Line{1, 5, 7}));
    ASSERT_EQ(profiles(s), (std::vector<std::int64_t>{1, 5, 999}));
    // No: nothing goes.
    dialogs.answer(false);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Eliminar toda la información en Subfamilia en Política ?"});
    EXPECT_EQ(items(4, 1, 5, 7).size(), 3u);
    EXPECT_EQ(s.mode(), Mode::Update);
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(deleted, (std::vector<std::int64_t>{1, 5, 999}));
    EXPECT_TRUE(items(4, 1, 5, 7).empty());
    EXPECT_EQ(lines(4), (std::vector<Line>{{1, 5, 3}, {1, 6, 1}, {2, 1, 1}}));
    EXPECT_EQ(shown(s), (Line{1, 6, 1}));
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(s.focused(), &s.field("PoliMoneda"));
    EXPECT_EQ(items(4, 1, 5, 7, other.get()).size(), 3u);
    // The last line, without items: one question; then a new line where it stood.
    s.doLast();
    dialogs.clear();
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(shown(s), (Line{2, 1, 0}));
    EXPECT_EQ(s.field("SFamDesc").trimmed(), "");
    EXPECT_EQ(s.mode(), Mode::Insert);
    // Back at the policy: both deletes are committed.
    s.key(Key::Esc);
    EXPECT_EQ(lines(4, other.get()), (std::vector<Line>{{1, 5, 3}, {1, 6, 1}}));
    EXPECT_TRUE(items(4, 1, 5, 7, other.get()).empty());
  });
  other.reset();
}

TEST_P(PolicyScreenElsewhere, ALineWhoseItemAnotherWorkstationHoldsOffersAWayOutAndStaysWhole) {
  auto other = db().second();
  ASSERT_TRUE(holdItem30(*other));
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PoliMoneda"));
    dialogs.answers({true, false});
    s.doDelete();
    EXPECT_EQ(dialogs.questions, (std::vector<std::string>{"Eliminar toda la información en Subfamilia en Política ?",
                                                           "POLITE   reservado por otro. ¿Reintenta? (S/N)"}));
    EXPECT_EQ(items(4, 1, 5, 3).size(), 2u);
    EXPECT_EQ(lines(4).size(), 4u);
    EXPECT_EQ(s.mode(), Mode::Update);
    // Released meanwhile: Yes goes on, and the line goes with both items.
    dialogs.clear();
    dialogs.answers({true, true});
    dialogs.onAsk = [&](std::string_view q) {
      if (q.find("reservado") != std::string_view::npos) { EXPECT_TRUE(other->commit().ok()); }
    };
    ASSERT_TRUE(holdItem30(*other));
    s.doDelete();
    dialogs.onAsk = nullptr;
    EXPECT_EQ(dialogs.questions.size(), 2u);
    EXPECT_TRUE(items(4, 1, 5, 3).empty());
    EXPECT_EQ(lines(4).size(), 3u);
  });
  other.reset();
}

// Line and item deletes join the open transaction and mark nothing pending: with nothing
// written since the last commit, the way back to the policy commits neither.
TEST_P(PolicyScreen, LineAndItemDeletesLeaveNothingMarkedPending) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    ASSERT_EQ(&s.currentLevel(), &itemLevel(s));
    commitHere(s);
    ASSERT_FALSE(s.afterWrite());
    dialogs.answer(true);
    s.doDelete();
    ASSERT_EQ(profiles(s), (std::vector<std::int64_t>{30}));
    EXPECT_FALSE(s.afterWrite());
    s.focus(s.field("PoliMoneda"));
    ASSERT_EQ(&s.currentLevel(), &lineLevel(s));
    dialogs.answer(true);
    s.doDelete();
    ASSERT_EQ(lines(4), (std::vector<Line>{{1, 5, 7}, {1, 6, 1}, {2, 1, 1}}));
    EXPECT_FALSE(s.afterWrite());
    s.key(Key::Esc);
    ASSERT_EQ(&s.currentLevel(), &s.header());
    EXPECT_EQ(lines(4, other.get()).size(), 4u);
    EXPECT_EQ(items(4, 1, 5, 3, other.get()).size(), 2u);
  });
  // The close commits what waited.
  EXPECT_EQ(lines(4, other.get()).size(), 3u);
  EXPECT_TRUE(items(4, 1, 5, 3, other.get()).empty());
  other.reset();
}

TEST_P(PolicyScreen, AnItemIsDeletedAloneAndTheDeleteIsCommittedOnTheReturn) {
  auto other = db().second();
  openPolicies([&](MaintenanceScreen& s) {
    s.focus(s.field("PlazCod"));
    dialogs.answer(true);
    s.doDelete();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(profiles(s), (std::vector<std::int64_t>{30}));
    EXPECT_EQ(s.currentRow(), 0);
    EXPECT_EQ(s.mode(), Mode::Update);
    EXPECT_EQ(&s.currentLevel(), &itemLevel(s));
    // On the empty row at the end there is nothing to delete.
    s.moveRow(1);
    dialogs.clear();
    s.doDelete();
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_EQ(items(4, 1, 5, 3, other.get()).size(), 2u);
    s.key(Key::Esc);
    s.key(Key::Esc);
    EXPECT_EQ(items(4, 1, 5, 3, other.get()), (std::vector<Item>{{30, "", "3.250", "4.125", "1.25", "1.50"}}));
  });
  other.reset();
}

// Another workstation holds the same new key uncommitted.
class PolicyElsewhere : public PolicyScreen {
 protected:
  void holdElsewhere(db::Connection& other, const std::string& sql) {
    auto& ins = other.declare({"TEST", "HELD"}, db::Sql(sql), db::Write::Yes, {});
    ASSERT_TRUE(ins.execute().ok());
  }
};

// On every level an insert of a key another workstation is inserting is told as existing,
// and nothing of that insert is left pending.
TEST_P(PolicyElsewhere, ANewKeyHeldElsewhereIsToldAsExistingOnEveryLevel) {
  struct Case {
    const char* level;
    const char* held;
    std::function<void(MaintenanceScreen&)> write;
  };
  const Case cases[] = {
      {"policy", "INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (7, 'OTRA', 0)",
       [](MaintenanceScreen& s) {
         typeKey(s, "7");
         ASSERT_EQ(s.mode(), Mode::Insert);
         typeInto(s, "PoliDes", "nueva");
         s.doEnter();
         EXPECT_FALSE(s.afterWrite());
       }},
      {"line", "INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (4, 1, 1, 1)",
       [](MaintenanceScreen& s) {
         s.focus(s.field("PoliMoneda"));
         typeLine(s, {1, 1, 1});
         s.tab();
       }},
      {"item",
       "INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazDesF, PlazRecF, "
       "SFamVPct, SFamCPct) VALUES (4, 1, 5, 3, 5, 'S', 0, 0, 0, 0)",
       [](MaintenanceScreen& s) {
         s.focus(s.field("PoliMoneda"));
         typeLine(s, {1, 5, 3});
         s.tab();
         ASSERT_EQ(profiles(s), (std::vector<std::int64_t>{1, 30}));
         toNewRow(s);
         typeItem(s, {5, "S", "1.000", "1.000", "0.10", "0.10"});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    auto other = db().second();
    holdElsewhere(*other, c.held);
    dialogs.clear();
    openPolicies([&](MaintenanceScreen& s) {
      c.write(s);
      EXPECT_EQ(dialogs.messages, std::vector<std::string>{kExists});
      ASSERT_TRUE(other->commit().ok());
      s.requestClose();
    });
    other.reset();
  }
  // Only the other workstation's rows are stored.
  EXPECT_EQ(count("POLITI", "PoliCod = 7 AND PoliDes = 'OTRA'"), 1);
  EXPECT_EQ(count("POLITE", "PlazCod = 5 AND PlazDesF = 0"), 1);
}

QUORVEL_ON_POSTGRES(PolicyScreenElsewhere);
QUORVEL_ON_POSTGRES(PolicyElsewhere);

}  // namespace
}  // namespace policytest
