// A key the pattern gives back to the record on screen, over its unsaved changes: after a key
// another workstation holds is refused, and after No to the discard question. The key is then
// the record's own: every road on from there goes on as from that record, asking nothing, and
// what was typed is what a save stores.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/keys.h"
#include "tests/screens/maintenance/enginefixture.h"
#include "tests/support/held.h"

namespace {

using namespace enginetest;

constexpr const char* kDiscard = "¿Descarta modificaciones? (S/N)";

class KeyBackTest : public EngineTest {};

TEST_P(KeyBackTest, AKeyGivenBackIsTheRecordsOwnOnEveryRoadOut) {
  struct Cause {
    const char* name;
    bool held;  // key 2 held by another workstation; else stored and free, and No answered
  };
  struct Road {
    const char* name;
    std::function<void(Tmaes&)> leave;
    bool saves;  // the road itself writes the record (on the way into its lines)
    bool closes;
  };
  const Cause causes[] = {{"refused by its lock", true}, {"No to the question", false}};
  const Road roads[] = {
      {"Tab", [](Tmaes& s) { s.tab(); }, false, false},
      {"Alt+C", [](Tmaes& s) { s.doEnter(); }, true, false},
      {"a click on another field", [](Tmaes& s) { s.focus(s.field("MaeObs")); }, false, false},
      {"Esc", [](Tmaes& s) { s.key(runtime::Key::Esc); }, false, true},
  };
  for (const Cause& cause : causes) {
    for (const Road& road : roads) {
      SCOPED_TRACE(std::string(cause.name) + ", then " + road.name);
      db().exec("DELETE FROM TMAE");
      master(1, "UNO");
      master(2, "DOS");
      dialogs.clear();
      auto other = db().second();
      open([&](Tmaes& s) {
        typeInto(s, "MaeDes", "cambio");
        if (cause.held) {
          ASSERT_TRUE(conn().commit().ok());  // another screen's commit point lets go of record 1
          testsupport::holdRows(*other, row(2));
        } else {
          dialogs.answer(false);
        }
        typeInto(s, "MaeCod", "2");
        s.tab();
        EXPECT_EQ(dialogs.messages, cause.held ? std::vector<std::string>{"Registro reservado por otro"}
                                               : std::vector<std::string>{});
        EXPECT_EQ(dialogs.questions, cause.held ? std::vector<std::string>{} : std::vector<std::string>{kDiscard});
        ASSERT_EQ(s.field("MaeCod").integer(), 1);
        ASSERT_EQ(s.field("MaeDes").trimmed(), "cambio");
        // A refusal keeps the cursor on the key; after No the validation has gone on with it.
        ASSERT_EQ(s.focused() == &s.field("MaeCod"), cause.held);
        // SQLite's hold is the whole file: it lets go before the record's own key is read again.
        if (cause.held && db().backend() == db::Backend::Sqlite) {
          ASSERT_TRUE(other->commit().ok());
        }
        dialogs.clear();
        road.leave(s);
        EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_EQ(s.isClosed(), road.closes);
        if (road.closes) return;
        EXPECT_NE(s.focused(), &s.field("MaeCod"));
        EXPECT_EQ(s.field("MaeCod").integer(), 1);
        EXPECT_EQ(s.field("MaeDes").trimmed(), "cambio");
        EXPECT_EQ(s.header().mode, Mode::Update);
        if (!road.saves) s.doEnter();
        ASSERT_TRUE(s.currentLevel().isChild()) << "written on the way into its lines";
        ASSERT_TRUE(s.leaveGrid());
        EXPECT_TRUE(dialogs.questions.empty()) << dialogs.questions.front();
      });
      (void)other->commit();
      EXPECT_EQ(count("TMAE", road.closes ? "MaeCod = 1 AND MaeDes = 'UNO'" : "MaeCod = 1 AND MaeDes LIKE 'cambio%'"),
                1);
      EXPECT_EQ(count("TMAE", "MaeCod = 2 AND MaeDes = 'DOS'"), 1);
    }
  }
}

// The key given back is the record's own only as it stands: another stored key typed in its
// place asks about the changes, and Yes shows that record as stored.
TEST_P(KeyBackTest, AnotherKeyTypedOverTheKeyGivenBackAsks) {
  master(1, "UNO");
  master(2, "DOS");
  master(3, "TRES");
  auto other = db().second();
  open([&](Tmaes& s) {
    typeInto(s, "MaeDes", "cambio");
    ASSERT_TRUE(conn().commit().ok());
    testsupport::holdRows(*other, row(2));
    typeKey(s, "2");
    ASSERT_EQ(dialogs.messages, std::vector<std::string>{"Registro reservado por otro"});
    ASSERT_EQ(s.field("MaeCod").integer(), 1);
    ASSERT_TRUE(other->commit().ok());
    typeInto(s, "MaeCod", "3");
    dialogs.answer(true);
    s.tab();
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{kDiscard});
    EXPECT_EQ(s.field("MaeCod").integer(), 3);
    EXPECT_EQ(s.field("MaeDes").trimmed(), "TRES");
  });
  EXPECT_EQ(count("TMAE", "MaeDes LIKE 'cambio%'"), 0);
}

QUORVEL_ON_BACKENDS(KeyBackTest);

}  // namespace
