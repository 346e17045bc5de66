// The account code tree, the parent check and the imputation procedures.
#include "finance/accounts.h"
#include "tests/finance/fixture.h"
#include "tests/support/held.h"

namespace financetest {
namespace {

using finance::AccountLevel;

TEST(AccountTree, LevelsAndGroupingParts) {
  struct Case {
    std::int64_t code;
    AccountLevel level;
    bool grouping;
  } cases[] = {
      {123456789, AccountLevel::Cuenta, false},   {123456000, AccountLevel::SubRubro, true},
      {123400000, AccountLevel::Rubro, true},     {120000000, AccountLevel::SubCapitulo, true},
      {100000000, AccountLevel::Capitulo, true},  {100000001, AccountLevel::Cuenta, false},
      {100010000, AccountLevel::SubRubro, true},     {900000000, AccountLevel::Capitulo, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(finance::accountLevel(c.code), c.level);
    EXPECT_EQ(finance::isGrouping(c.code), c.grouping);
    EXPECT_EQ(finance::groupingPart(c.code), c.code / 1000 * 1000);
  }
}

class AccountProcedures : public FinanceTest {};

// The tree as a table of codes: which rows exist, and what a new code answers.
TEST_P(AccountProcedures, OnlyTheImmediateParentIsRead) {
  for (std::int64_t code : {100000000, 120000000, 123400000, 123456000, 300000000})
    account(code, "CUENTA " + std::to_string(code));
  account(154000000, "RUBRO SIN SUBCAPITULO");   // its SubCapitulo 1,5 is missing
  account(162030000, "SUBRUBRO SIN RUBRO");      // its Rubro 1,6,20 is missing
  struct Case {
    std::int64_t code;
    std::int64_t answer;
  } cases[] = {
      {300000000, 0},  // a Capitulo has no parent
      {310000000, 0},  {410000000, 4},   // SubCapitulo: the Capitulo
      {123456789, 0},  {123457001, 1},   // Cuenta: the SubRubro
      {162030001, 0},                    // 1,6,20,30,000 exists, its Rubro does not: enough
      {123450000, 0},  {133500000, 3},   // SubRubro, Rubro
      {154010000, 0},                    // the Rubro exists; its missing SubCapitulo is not read
      {154000001, 1},                    // no SubRubro digits: 1 without reading
      {100010000, 2},                    // no Rubro digits
      {101000000, 3},                    // no SubCapitulo digit
      {120100000, 0},  {130100000, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::int64_t answer = 77;  // never read
    finance::pctrlrub(c.code, answer);
    EXPECT_EQ(answer, c.answer);
  }
  EXPECT_EQ(finance::parentMessage(1), "No existe SubRubro para Cuenta");
  EXPECT_EQ(finance::parentMessage(2), "No existe Rubro para SubRubro");
  EXPECT_EQ(finance::parentMessage(3), "No existe SubCapitulo para Rubro");
  EXPECT_EQ(finance::parentMessage(4), "No existe Capitulo para SubCapitulo");
}

TEST_P(AccountProcedures, ImputationCodesAreExactDecimalsAndNeverDuplicated) {
  account(100000001, "CAJA");
  struct Step {
    const char* code;
    std::int64_t account;
    const char* answer;
  } steps[] = {
      {"1.001", 100000001, "N"},
      {"1.002", 100000001, "N"},  // a second code for the same account
      {"1.001", 200000001, "S"},  // exists for another account: untouched
      {"1.01", 100000001, "N"},   // 1.010 is another code than 1.001
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.code);
    std::string answer = "?";
    finance::palimpu(dec(s.code), s.account, answer);
    EXPECT_EQ(answer, s.answer);
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA"), 3);
  EXPECT_EQ(count("SELECT Cod_rubro FROM IMPUTA WHERE Cod_imputa = 1.001"), 100000001);
  EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA WHERE YRubrCod = ''"), 3);
  EXPECT_FALSE(conn().inTransaction());  // palimpu commits on every path
}

// Another workstation deleting the account holds its row from before its checks to its
// commit: a code made meanwhile waits for it, and then finds no account to name.
TEST_P(AccountProcedures, ACodeForAnAccountBeingDeletedElsewhereWaitsAndIsNotWritten) {
  account(100000001, "CAJA");
  auto other = db().second();
  testsupport::holdRows(*other, "SELECT Nom_rubro FROM RUBROS WHERE Cod_rubro = 100000001");
  struct Deleting : testsupport::RecordingReporter {
    db::Connection* other;
    bool done = false;
    void lockWait() override {
      RecordingReporter::lockWait();
      if (done) return;
      done = true;  // the other workstation's delete goes on and commits
      EXPECT_TRUE(other->executeDirect("DELETE FROM RUBROS WHERE Cod_rubro = 100000001").ok());
      EXPECT_TRUE(other->commit().ok());
    }
  } deleting;
  deleting.other = other.get();
  db::setReporter(&deleting);
  std::string answer;
  finance::palimpu(dec("1.5"), 100000001, answer);
  db::setReporter(&db().reporter());
  EXPECT_TRUE(deleting.done) << "the code did not wait for the account";
  EXPECT_EQ(answer, "R");
  EXPECT_EQ(count("SELECT COUNT(*) FROM IMPUTA"), 0);
  EXPECT_FALSE(conn().inTransaction());
}

// Another workstation writing meanwhile.
class AccountProceduresElsewhere : public AccountProcedures {};

TEST_P(AccountProceduresElsewhere, AnImputationTakenMeanwhileIsADuplicateNotASuccess) {
  // The read sees no row; another workstation commits the code before the insert.
  account(100000001, "CAJA");
  db().exec("CREATE FUNCTION quorvel_take() RETURNS trigger AS $$ BEGIN "
            "RAISE unique_violation USING MESSAGE = 'duplicate key'; END $$ LANGUAGE plpgsql");
  db().exec("CREATE TRIGGER take BEFORE INSERT ON IMPUTA FOR EACH ROW EXECUTE FUNCTION quorvel_take()");
  std::string answer;
  finance::palimpu(dec("5"), 100000001, answer);
  EXPECT_EQ(answer, "S");
  EXPECT_TRUE(db().reporter().fatals.empty());
}

TEST_P(AccountProcedures, AccountNameOfAnImputationCode) {
  account(100000001, "CAJA");
  imputation("1.5", 100000001);
  imputation("2", 999000001);  // its account is missing
  struct Case {
    const char* code;
    std::string expected;
  } cases[] = {
      {"1.5", db::fit("CAJA", 30)},
      {"2", std::string(30, ' ')},
      {"3", "AS PASSED"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    std::string name = "AS PASSED";
    db::Decimal code = dec(c.code);
    ASSERT_TRUE(runtime::call("pgetder", {&code, &name}));
    EXPECT_EQ(name, c.expected);
  }
}

QUORVEL_ON_BACKENDS(AccountProcedures);
QUORVEL_ON_POSTGRES(AccountProceduresElsewhere);

}  // namespace
}  // namespace financetest
