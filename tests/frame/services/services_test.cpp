/*
 * Checks the services that tell a program who works at this workstation, for which company, with
 * which rights and in which edition. The name override selects the LOGIN row; its user and branch
 * codes then lead to the names and the rights. The identity services fill arguments that the
 * caller has initialised, and what is not found stays as passed, so tests start them with
 * recognisable values. Most tests run once per backend on a database seeded by their fixture, and
 * the override remains until it is changed or the fixture closes.
 */
#include "frame/services/services.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "runtime/call.h"
#include "services_fixture.h"

namespace {

using servicestest::ServicesTest;

std::string blanks(std::size_t n) { return std::string(n, ' '); }
// The text must not be longer than n: the subtraction is unsigned and would wrap round to a huge
// length.
std::string padded(const std::string& text, std::size_t n) { return text + blanks(n - text.size()); }

// The six arguments of puspusu, initialised as callers do.
struct Header {
  std::int64_t user = 0;
  // The blanks have the widths to which the results are padded: 10 for user and workstation, 25
  // for the branch, 40 for the title.
  std::string userName = blanks(10), workstation = blanks(10);
  std::int64_t branch = 0;
  std::string branchName = blanks(25), title = blanks(40);
  friend bool operator==(const Header&, const Header&) = default;
};

// Two workstations of our own: CAJA3 with its user and branch, SOLO whose user has no
// USUARI row; companies 0 and 3.
class Identity : public ServicesTest {
 protected:
  void seed() override {
    db().exec("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('CAJA3', 7, 2)");
    db().exec("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('SOLO', 8, 2)");
    db().exec("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (7, 'MARTA')");
    db().exec("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (2, 'CENTRO')");
    // Clears the table so that 3 and 0 are the only companies. Company 0 goes in last, so taking
    // the first row inserted would give the wrong title.
    db().exec("DELETE FROM EMPRES");
    db().exec("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (3, 'OTRA SA')");
    db().exec("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'PROPIA SA')");
  }

  // The arguments are taken by value: the service writes into this copy, which is returned, and
  // the caller's Header stays as it was. The override is left set for later calls.
  Header header(const char* workstation, Header passed = {}) {
    frame::setWorkstationNameOverride(workstation);
    frame::puspusu(passed.user, passed.userName, passed.workstation, passed.branch,
                   passed.branchName, passed.title);
    return passed;
  }
};

TEST_P(Identity, HeaderOfARegisteredWorkstation) {
  // CAJA3 leads through LOGIN to user 7 and branch 2, and these to MARTA and CENTRO. The title
  // does not depend on the workstation.
  const Header h = header("CAJA3");
  EXPECT_EQ(h.user, 7);
  EXPECT_EQ(h.userName, padded("MARTA", 10));
  EXPECT_EQ(h.workstation, padded("CAJA3", 10));
  EXPECT_EQ(h.branch, 2);
  EXPECT_EQ(h.branchName, padded("CENTRO", 25));
  EXPECT_EQ(h.title, padded("PROPIA SA", 40));
}

TEST_P(Identity, WorkstationWithoutLoginRowKeepsUserAndBranchAsPassed) {
  // The workstation and the title are filled in even without a LOGIN row. The codes stay 0, for
  // which there are no names, so the names stay blank.
  const Header h = header("NADIE");
  EXPECT_EQ(h.user, 0);
  EXPECT_EQ(h.userName, blanks(10));
  EXPECT_EQ(h.workstation, padded("NADIE", 10));
  EXPECT_EQ(h.branch, 0);
  EXPECT_EQ(h.branchName, blanks(25));
  EXPECT_EQ(h.title, padded("PROPIA SA", 40));
}

TEST_P(Identity, NamesAreReadForTheCodesAsPassedWhenLoginHasNoRow) {
  // The names are looked up by whatever codes stand after the LOGIN step, here the ones passed in.
  Header passed;
  passed.user = 7;
  passed.branch = 2;
  const Header h = header("NADIE", passed);
  EXPECT_EQ(h.userName, padded("MARTA", 10));
  EXPECT_EQ(h.branchName, padded("CENTRO", 25));
}

TEST_P(Identity, LongWorkstationNameIsCutForTheLookup) {
  // The row holds the name already cut to ten characters, which is the key the longer name must
  // reach.
  db().exec("INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('CAJA3-PLAN', 7, 2)");
  const Header h = header("CAJA3-PLANTA-ALTA");
  EXPECT_EQ(h.workstation, "CAJA3-PLAN");
  EXPECT_EQ(h.user, 7);
}

TEST_P(Identity, WithoutCompanyZeroOnlyTheHeaderFindsATitle) {
  // Companies 3 and 5 remain. pgetnemp looks for 0 alone and leaves its argument untouched, while
  // the header falls back to 3, the lower code.
  db().exec("DELETE FROM EMPRES WHERE Cod_empres = 0");
  db().exec("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (5, 'QUINTA SA')");
  std::string title = "SIN CAMBIO";
  frame::pgetnemp(title);
  EXPECT_EQ(title, "SIN CAMBIO");
  EXPECT_EQ(header("CAJA3").title, padded("OTRA SA", 40));
}

TEST_P(Identity, CompanyTitleIsCompanyZero) {
  std::string title = blanks(40);
  frame::pgetnemp(title);
  EXPECT_EQ(title, padded("PROPIA SA", 40));
}

TEST_P(Identity, WorkstationUser) {
  struct Case {
    const char* workstation;
    std::int64_t user;
    const char* name;
  };
  // NADIE has no LOGIN row, SOLO's user no USUARI row: what is missing stays as passed.
  const Case cases[] = {{"CAJA3", 7, "MARTA     "}, {"NADIE", 5, "PASADO"}, {"SOLO", 8, "PASADO"}};
  for (const Case& c : cases) {
    frame::setWorkstationNameOverride(c.workstation);
    std::int64_t user = 5;
    std::string name = "PASADO";
    frame::pgetusua(user, name);
    EXPECT_EQ(user, c.user) << c.workstation;
    EXPECT_EQ(name, c.name) << c.workstation;
  }
}

TEST_P(Identity, CalledByNameWithArgumentsInOrder) {
  frame::registerServices();
  frame::setWorkstationNameOverride("CAJA3");
  Header h;
  // Arguments travel as pointers in the order of the parameters, and the service writes its
  // results through them. The outcome must equal that of the direct call.
  ASSERT_TRUE(runtime::call("puspusu", {&h.user, &h.userName, &h.workstation, &h.branch,
                                        &h.branchName, &h.title}));
  EXPECT_TRUE(h == header("CAJA3"));

  // Option 99 is not registered in OPCION, so it is open to everybody; the 7 shows that the answer
  // was written.
  std::int64_t menu = 2150, option = 99, granted = 7;
  ASSERT_TRUE(runtime::call("ptienepermiso", {&menu, &option, &granted}));
  EXPECT_EQ(granted, 1);
  for (const char* module : {"pgetnemp", "pgetusua", "peskodal", "pestruvs", "paudit"})
    EXPECT_TRUE(runtime::isRegistered(module)) << module;
}

// A run that keeps the identity reads it once: what changes afterwards is not seen until the
// next run (or a connection of its own); the rights are read at every call all the same.
TEST_P(Identity, ARunThatKeepsTheIdentityReadsItOnceAndTheRightsEachTime) {
  // The switch is global. The destructor turns it off even when a failed ASSERT leaves the test
  // early, so later tests do not run with a kept identity.
  struct Keep {
    Keep() { frame::keepIdentity(true); }
    ~Keep() { frame::keepIdentity(false); }
  } keep;
  const Header first = header("CAJA3");
  std::string title = blanks(40);
  frame::pgetnemp(title);
  EXPECT_EQ(title, padded("PROPIA SA", 40));
  std::int64_t kodal = 7;
  frame::peskodal(kodal);
  EXPECT_EQ(kodal, 0);
  // Once registered, the option needs a right, and there is none yet, so the answer is 0.
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)");
  std::int64_t granted = 7;
  frame::ptienepermiso(2150, 12, granted);
  EXPECT_EQ(granted, 0);

  // From here every source of the kept values changes behind the run's back: user 7 becomes 9 and
  // branch 2 becomes 4.
  db().exec("UPDATE LOGIN SET WkstUsua = 9, SucuCod = 4 WHERE LogiWkSt = 'CAJA3'");
  // The name of user 7 changes as well, so reading it again by the kept code would also be
  // noticed.
  db().exec("UPDATE USUARI SET UsuaNom = 'OTRA' WHERE UsuaCod = 7");
  db().exec("UPDATE EMPRES SET Des_empres = 'CAMBIADA'");
  // The right goes to 7, the user the run has kept. LOGIN now says 9, so reading the user again
  // would make the last answer 0 instead of 1.
  db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, 7, 12)");
  db().exec("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ('KDL', 1)");
  EXPECT_TRUE(header("CAJA3") == first);
  frame::pgetnemp(title);
  EXPECT_EQ(title, padded("PROPIA SA", 40));
  frame::peskodal(kodal);
  EXPECT_EQ(kodal, 0) << "the edition as the run first read it";
  std::int64_t user = 0;
  std::string name = blanks(10);
  frame::pgetusua(user, name);
  EXPECT_EQ(user, 7);
  EXPECT_EQ(name, padded("MARTA", 10));
  frame::ptienepermiso(2150, 12, granted);
  EXPECT_EQ(granted, 1) << "the right granted meanwhile, to the user the run knows";
  // Another workstation's identity is read the first time it is asked for.
  EXPECT_EQ(header("SOLO").user, 8);

  // Turning the switch off drops the kept values, so the next calls see the rows as they are now.
  frame::keepIdentity(false);
  const Header now = header("CAJA3");
  EXPECT_EQ(now.user, 9);
  EXPECT_EQ(now.branch, 4);
  EXPECT_EQ(now.title, padded("CAMBIADA", 40));
  frame::peskodal(kodal);
  EXPECT_EQ(kodal, 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, Identity, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

// Menu 2150 option 12 is registered in OPCION; 2150/99 is not. The registered
// workstation's user is set to 7.
class Rights : public ServicesTest {
 protected:
  void seed() override {
    db().exec("UPDATE LOGIN SET WkstUsua = 7 WHERE LogiWkSt = 'TESTWKST'");
    db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)");
  }
  // The defaults are the registered option, so grant(7) is enough to open it to the workstation's
  // user.
  void grant(int user, int menu = 2150, int option = 12) {
    db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (" + std::to_string(menu) +
              ", " + std::to_string(user) + ", " + std::to_string(option) + ")");
  }
  std::int64_t ask(std::int64_t menu, std::int64_t option) {
    std::int64_t granted = 7;  // anything but 0 or 1: the answer must be written
    frame::ptienepermiso(menu, option, granted);
    return granted;
  }
};

TEST_P(Rights, Answers) {
  struct Case {
    const char* what;
    const char* workstation;
    int rightsUser;  // -1: no RIGHTS row
    int menu, option;
    std::int64_t granted;
  };
  // An option missing from OPCION is open to all. A registered one needs a RIGHTS row for the
  // workstation's user, and a workstation without a LOGIN row asks as user 0.
  const Case cases[] = {
      {"unregistered option", "TESTWKST", -1, 2150, 99, 1},
      {"unregistered option, no LOGIN row", "NADIE", -1, 2150, 99, 1},
      {"registered option, no RIGHTS row", "TESTWKST", -1, 2150, 12, 0},
      {"right of the workstation's user", "TESTWKST", 7, 2150, 12, 1},
      {"right of another user", "TESTWKST", 8, 2150, 12, 0},
      {"no LOGIN row asks as user 0", "NADIE", 0, 2150, 12, 1},
      {"no LOGIN row, right of user 7", "NADIE", 7, 2150, 12, 0},
  };
  for (const Case& c : cases) {
    // Each case starts with no rights, so the single row it may add decides the answer.
    db().exec("DELETE FROM RIGHTS");
    if (c.rightsUser >= 0) grant(c.rightsUser);
    frame::setWorkstationNameOverride(c.workstation);
    EXPECT_EQ(ask(c.menu, c.option), c.granted) << c.what;
  }
  // A row that is not there is a normal answer, not an error.
  EXPECT_TRUE(db().reporter().errors.empty());
}

// The prompt is offered after the LOGIN row, each RIGHTS row and the OPCION row.
TEST_P(Rights, CancelPromptAfterEachRowRead) {
  struct Case {
    const char* what;
    std::vector<int> escAt;  // polls at which Esc waits
    std::vector<bool> answers;
    int option;
    std::int64_t granted;
    std::size_t questions;
    int polls;
  };
  // Option 12 polls after LOGIN and after RIGHTS; the right settles it and OPCION is not read,
  // which makes 2. Option 13 has no right, so its second poll follows OPCION. Option 99 finds a
  // row in LOGIN alone, which makes 1. After a Yes the reads go on to the same answer, but without
  // further polls.
  const Case cases[] = {
      {"no Esc", {}, {}, 12, 1, 0, 2},
      {"No after the LOGIN row", {1}, {false}, 12, 1, 1, 2},
      {"Yes after the RIGHTS row changes no answer", {2}, {true}, 12, 1, 1, 2},
      {"Yes after the LOGIN row silences the rest", {1}, {true}, 12, 1, 1, 1},
      {"registered option without right: after the OPCION row", {2}, {false}, 13, 0, 1, 2},
      {"unregistered option: no OPCION row", {}, {}, 99, 1, 0, 1},
  };
  // Option 13 is registered but gets no right; the grant below is for 12.
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 13)");
  grant(7);
  for (const Case& c : cases) {
    dialogs_.clear();
    // The count goes back to 0 so that each case numbers its own polls from 1.
    dialogs_.escPolls = 0;
    for (int poll : c.escAt) dialogs_.escAt(poll);
    for (bool answer : c.answers) dialogs_.answer(answer);
    EXPECT_EQ(ask(2150, c.option), c.granted) << c.what;
    EXPECT_EQ(dialogs_.questions.size(), c.questions) << c.what;
    EXPECT_EQ(dialogs_.escPolls, c.polls) << c.what;
    for (const std::string& q : dialogs_.questions) EXPECT_EQ(q, "¿Cancela el programa? (S/N)");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, Rights, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

// A read that fails (its table dropped) counts as no row: it never grants a right.
struct Failure {
  const char* name;
  const char* table;  // dropped before asking
  int rightsUser;     // -1: no RIGHTS row
  int option;         // 12 is registered, 99 not
  std::int64_t granted;
  std::size_t errors;  // shown by the status check
};
// Without OPCION, an option that has no right stays closed, because a failed read is not taken for
// an unregistered option. With a right OPCION is not read at all, hence no error. Without LOGIN
// the user is 0, so a right given to 0 counts and one given to 7 does not.
const Failure kFailures[] = {
    {"OpcionMissingIsNotUnregistered", "OPCION", -1, 12, 0, 1},
    {"OpcionNotReadAfterRight", "OPCION", 7, 12, 1, 0},
    {"RightsMissingRegistered", "RIGHTS", -1, 12, 0, 1},
    {"RightsMissingUnregistered", "RIGHTS", -1, 99, 1, 1},
    {"LoginMissingAsksUserZero", "LOGIN", 0, 12, 1, 1},
    {"LoginMissingNotUserSeven", "LOGIN", 7, 12, 0, 1},
};

void PrintTo(const Failure& failure, std::ostream* os) { *os << failure.name; }

// The parameter is a pair of backend and failure, so this cannot derive from ServicesTest, whose
// parameter is the backend alone. It opens the database through Workstation instead.
class RightsFailure : public ::testing::TestWithParam<std::tuple<db::Backend, Failure>>,
                      protected servicestest::Workstation {
 protected:
  void SetUp() override { open(std::get<0>(GetParam())); }
  void TearDown() override { close(); }
};

TEST_P(RightsFailure, CountsAsNoRowAndIsReported) {
  const Failure& c = std::get<1>(GetParam());
  db().exec("UPDATE LOGIN SET WkstUsua = 7 WHERE LogiWkSt = 'TESTWKST'");
  db().exec("INSERT INTO OPCION (MenuCod, MenuOpt) VALUES (2150, 12)");
  if (c.rightsUser >= 0)
    db().exec("INSERT INTO RIGHTS (MenuCod, UsuaCod, MenuOpt) VALUES (2150, " +
              std::to_string(c.rightsUser) + ", 12)");
  // The table goes last, since the statements above may need it.
  db().exec(std::string("DROP TABLE ") + c.table);
  std::int64_t granted = 7;
  frame::ptienepermiso(2150, c.option, granted);
  EXPECT_EQ(granted, c.granted);
  const auto& errors = db().reporter().errors;
  ASSERT_EQ(errors.size(), c.errors);
  // Searching backwards from position 0 can only match at the start, so this asks whether the text
  // begins with Error:.
  for (const std::string& e : errors) EXPECT_EQ(e.rfind("Error:", 0), 0u) << e;
  EXPECT_TRUE(db().reporter().fatals.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Backends, RightsFailure,
    ::testing::Combine(::testing::ValuesIn(testsupport::backends()), ::testing::ValuesIn(kFailures)),
    [](const ::testing::TestParamInfo<RightsFailure::ParamType>& info) {
      // backendName expects the info of a plain backend parameter, so one is built from the first
      // half of the pair. The failure's name is added to keep the test names distinct.
      const ::testing::TestParamInfo<db::Backend> backend(std::get<0>(info.param), info.index);
      return testsupport::backendName(backend) + "_" + std::get<1>(info.param).name;
    });

TEST_P(ServicesTest, Editions) {
  struct Case {
    const char* rows;  // VALUES of FOLDER (CarpTipo, CarpNro), or empty
    std::int64_t kodal, truvs;
  };
  // An edition is on only for its exact type with number 1, so KDL with 2, TRUV with 0 and KDLX
  // leave both off.
  const Case cases[] = {
      {"", 0, 0},
      {"('KDL', 1)", 1, 0},
      {"('TRUV', 1)", 0, 1},
      {"('KDL', 1), ('TRUV', 1)", 1, 1},
      {"('KDL', 2), ('TRUV', 0), ('KDLX', 1)", 0, 0},
  };
  for (const Case& c : cases) {
    db().exec("DELETE FROM FOLDER");
    // An INSERT with nothing after VALUES is not valid SQL, so the empty case leaves the table
    // empty.
    if (*c.rows) db().exec(std::string("INSERT INTO FOLDER (CarpTipo, CarpNro) VALUES ") + c.rows);
    std::int64_t kodal = 7, truvs = 7;
    frame::peskodal(kodal);
    frame::pestruvs(truvs);
    EXPECT_EQ(kodal, c.kodal) << c.rows;
    EXPECT_EQ(truvs, c.truvs) << c.rows;
    EXPECT_EQ(frame::esKodal(), c.kodal == 1) << c.rows;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, ServicesTest, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

}  // namespace
