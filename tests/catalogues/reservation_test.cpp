// The colour code proposal and the reservation slot, one workstation at a time.
#include <regex>

#include "catalogues/reservation.h"
#include "tests/catalogues/fixture.h"

namespace cataloguestest {
namespace {

using catalogues::preservar;
using catalogues::psumcolor;

struct Slot {
  std::string type;
  std::int64_t number = 0;
  std::string stamp;
};

class ReservationTest : public CataloguesTest {
 protected:
  void prepare() override {
    CataloguesTest::prepare();
    db().exec("INSERT INTO SPRF (SPrfCod, SprfColrUl) VALUES (0, 40)");
  }
  void colours(std::initializer_list<int> codes) {
    for (int c : codes)
      db().exec("INSERT INTO COLOR (ColrCod, ColrAbrv, ColrDes) VALUES (" + std::to_string(c) + ", 'C', 'C')");
  }
  void workstation(const std::string& name, const std::string& type = "", std::int64_t number = 0) {
    db().exec("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod, WkstDTip, WkstDNro) VALUES ('" + name +
              "', 1, 1, '" + type + "', " + std::to_string(number) + ")");
  }
  Slot slot(const std::string& name) {
    auto& s = conn().declare({"TEST", "SLOT"},
                             db::Sql("SELECT WkstDTip, WkstDNro, WksSeNr FROM LOGIN WHERE LogiWkSt = ?"),
                             db::Write::No, {{db::text(10)}, {db::text(7), db::integer(7), db::text(30)}});
    s.set(1, name);
    Slot out;
    if (s.first().ok()) out = {std::string(db::rtrim(s.text(1))), s.integer(2), std::string(db::rtrim(s.text(3)))};
    s.release();
    return out;
  }
  std::int64_t propose(const std::string& name = testsupport::kWorkstation) {
    std::int64_t code = 0;
    psumcolor(conn(), name, code);
    return code;
  }
};

struct WalkCase {
  const char* name;
  std::vector<int> colours;
  std::vector<std::pair<const char*, int>> reserved;  // other workstations' COLOR slots
  std::int64_t proposed;
};

const WalkCase kWalks[] = {
    {"NothingAboveTheMark", {}, {}, 41},
    {"ExistingColoursAreSkipped", {41, 42, 43}, {}, 44},
    {"ReservedThenExisting", {42}, {{"OTRA", 41}}, 43},
    {"GapAboveTheMarkIsFilled", {42}, {}, 41},
    {"ColoursBelowTheMarkDoNotCount", {10, 40}, {}, 41},
    {"ReservationsAndColoursInterleave", {41, 43}, {{"B", 42}, {"C", 44}}, 45},
    {"ReservationWellAboveIsNotInTheWay", {}, {{"B", 60}}, 41},
};

TEST_P(ReservationTest, ProposalWalksPastReservationsAndColours) {
  int n = 0;
  for (const auto& c : kWalks) {
    SCOPED_TRACE(c.name);
    // Each case in a clean state of its own.
    db().exec("DELETE FROM COLOR");
    db().exec("DELETE FROM LOGIN WHERE LogiWkSt <> '" + std::string(testsupport::kWorkstation) + "'");
    db().exec("UPDATE LOGIN SET WkstDTip = '', WkstDNro = 0");
    for (int code : c.colours) colours({code});
    for (auto [name, code] : c.reserved) workstation(name + std::to_string(++n), "COLOR", code);
    EXPECT_EQ(propose(), c.proposed);
    Slot own = slot(testsupport::kWorkstation);
    EXPECT_EQ(own.type, "COLOR");
    EXPECT_EQ(own.number, c.proposed);
    EXPECT_EQ(db().scalar("SELECT SprfColrUl FROM SPRF WHERE SPrfCod = 0"), 40);  // never raised
    EXPECT_EQ(count("LOGIN", "WkstDTip = 'COLOR' AND WkstDNro = " + std::to_string(c.proposed)), 1);
  }
}

TEST_P(ReservationTest, SlotGetsTypeNumberAndTimeStampCommitted) {
  auto other = db().second();
  std::int64_t code = propose();
  EXPECT_EQ(code, 41);
  // Committed before the code is handed back: another workstation sees it at once.
  EXPECT_EQ(db().scalar(*other, "SELECT WkstDNro FROM LOGIN WHERE WkstDTip = 'COLOR'"), 41);
  EXPECT_FALSE(conn().inTransaction());
  Slot s = slot(testsupport::kWorkstation);
  EXPECT_TRUE(std::regex_match(s.stamp, std::regex(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)"))) << s.stamp;
  db::Date today = db::Date::today();
  char day[16];
  std::snprintf(day, sizeof day, "%02d/%02d/%04d", today.day(), today.month(), today.year());
  EXPECT_EQ(s.stamp.substr(0, 10), day);

  preservar(conn(), testsupport::kWorkstation, "COLOR", 0);
  EXPECT_EQ(db().scalar(*other, "SELECT WkstDNro FROM LOGIN WHERE WkstDTip = 'COLOR'"), 0);
}

TEST_P(ReservationTest, OwnReservationStaysUntilASaveAndOthersSkipIt) {
  workstation("OTRA");
  EXPECT_EQ(propose(), 41);
  EXPECT_EQ(propose(), 41);  // nothing changed: the same code again
  EXPECT_EQ(propose("OTRA"), 42);
  EXPECT_EQ(propose("OTRA"), 42);
  // A save: the colour exists and the slot is cleared; the other keeps its reservation.
  colours({41});
  preservar(conn(), testsupport::kWorkstation, "COLOR", 0);
  EXPECT_EQ(propose(), 43);
  EXPECT_EQ(propose("OTRA"), 42);
}

TEST_P(ReservationTest, ReservationOfAnotherKindIsReplaced) {
  workstation("OTRA", "MAPA", 41);  // not a colour: no obstacle
  db().exec("UPDATE LOGIN SET WkstDTip = 'MAPA', WkstDNro = 7 WHERE LogiWkSt = '" +
            std::string(testsupport::kWorkstation) + "'");
  EXPECT_EQ(propose(), 41);
  Slot own = slot(testsupport::kWorkstation);
  EXPECT_EQ(own.type, "COLOR");
  EXPECT_EQ(own.number, 41);
}

TEST_P(ReservationTest, WithoutThePreferencesRowNothingIsProposedAndTheSlotIsCleared) {
  EXPECT_EQ(propose(), 41);
  db().exec("DELETE FROM SPRF");
  for (std::int64_t passed : {0, 7}) {
    std::int64_t code = passed;
    psumcolor(conn(), testsupport::kWorkstation, code);
    EXPECT_EQ(code, passed);
    Slot own = slot(testsupport::kWorkstation);
    EXPECT_EQ(own.type, "COLOR");
    EXPECT_EQ(own.number, 0);
  }
}

TEST_P(ReservationTest, WorkstationWithoutLoginRowGetsAProposalAndWritesNothing) {
  workstation("OTRA", "COLOR", 41);
  EXPECT_EQ(propose("SINFILA"), 42);
  EXPECT_EQ(count("LOGIN"), 2);
  EXPECT_EQ(count("LOGIN", "WkstDTip = 'COLOR' AND WkstDNro = 42"), 0);
  EXPECT_EQ(slot("OTRA").number, 41);
}

TEST_P(ReservationTest, NamesCompareAsTheirFirstTenCharacters) {
  // LOGIN keys are ten characters: a longer network name is its first ten.
  workstation("ESTACION-P");
  workstation("ESTACION-Q");
  EXPECT_EQ(propose("ESTACION-PRINCIPAL"), 41);
  EXPECT_EQ(slot("ESTACION-P").number, 41);
  // Its own reservation, under the long name again, does not move it.
  EXPECT_EQ(propose("ESTACION-PRINCIPAL"), 41);
  // A name that differs within ten characters is another workstation.
  EXPECT_EQ(propose("ESTACION-QUINTA"), 42);
  // Names equal in their first ten characters are one workstation: one slot between them.
  EXPECT_EQ(propose("ESTACION-PRINCIPAL-2"), 41);
  // A short name is padded as the key is.
  EXPECT_EQ(propose("ESTACION-Q"), 42);
}

TEST_P(ReservationTest, NoFourDigitCodeLeftProposesNothing) {
  db().exec("UPDATE SPRF SET SprfColrUl = 9998");
  EXPECT_EQ(propose(), 9999);
  colours({9999});
  EXPECT_EQ(propose(), 0);
  EXPECT_EQ(slot(testsupport::kWorkstation).number, 0);
}

TEST_P(ReservationTest, EscEndsTheWalkWithTheCodeReached) {
  colours({41, 42, 43});
  struct Case {
    const char* what;
    int escAt;  // the poll at which Esc waits
    bool yes;
    std::int64_t proposed;
  } cases[] = {
      {"No goes on", 2, false, 44},
      // Polls: after the mark, then after each colour found.
      {"Yes after the first colour found", 2, true, 42},
      {"Yes before the walk", 1, true, 41},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogs.escAt(dialogs.escPolls + c.escAt);
    dialogs.answer(c.yes);
    EXPECT_EQ(propose(), c.proposed);
    EXPECT_EQ(slot(testsupport::kWorkstation).number, c.proposed);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0], "¿Cancela el programa? (S/N)");
    dialogs.clear();
  }
}

TEST_P(ReservationTest, ByNameOnTheDefaultConnectionForThisWorkstation) {
  std::int64_t code = 0;
  ASSERT_TRUE(runtime::call("psumcolor", {&code}));
  EXPECT_EQ(code, 41);
  EXPECT_EQ(slot(testsupport::kWorkstation).number, 41);
  std::string type = "COLOR";
  std::int64_t zero = 0;
  ASSERT_TRUE(runtime::call("preservar", {&type, &zero}));
  EXPECT_EQ(slot(testsupport::kWorkstation).number, 0);
  EXPECT_EQ(type, "COLOR");
}

QUORVEL_ON_BACKENDS(ReservationTest);

}  // namespace
}  // namespace cataloguestest
