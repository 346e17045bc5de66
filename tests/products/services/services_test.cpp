// The depot stock rows of a new product, the alternate-code test, the small look-ups and
// the grouping step, called by name as the product screens call them.
#include <functional>

#include "tests/products/services/fixture.h"

namespace productstest {
namespace {

class DepotRows : public ServicesTest {
 protected:
  void depots(int from, int to) {
    for (int d = from; d <= to; ++d)
      db().exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (" + std::to_string(d) + ", 'DEPOSITO')");
  }
  void fill(std::int64_t code) { ASSERT_TRUE(runtime::call("pfildepo", {&code})); }
  std::string maximumOf(std::int64_t code, db::Connection* on = nullptr) {
    db::Connection& c = on ? *on : conn();
    auto& s = c.declare({"TEST", "MAX"}, db::Sql("SELECT Stkmax_pro FROM PRODUC WHERE Cod_prod = ?"),
                        db::Write::No, {{db::integer(15)}, {db::decimal(10, 2)}});
    s.set(1, code);
    std::string out = s.first().ok() ? s.decimal(1).toString() : "none";
    s.release();
    return out;
  }
};

// The maximum as written back: 0 becomes 100 whatever the minimum, any other stays.
TEST_P(DepotRows, TheMaximumIsWrittenBackAndZeroBecomesAHundred) {
  depots(1, 2);
  const struct {
    const char* minimum;
    const char* maximum;
    const char* written;
  } cases[] = {{"150", "0", "100.00"}, {"1", "7.5", "7.50"}, {"0", "-3", "-3.00"}};
  std::int64_t code = 10;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.maximum);
    product(++code);
    update(code, std::string("Stkmin_pro = ") + c.minimum + ", Stkmax_pro = " + c.maximum);
    fill(code);
    EXPECT_EQ(maximumOf(code), c.written);
    EXPECT_EQ(count("STKDEP", "Cod_prod = " + std::to_string(code) + " AND StkDMinimo = " + c.minimum +
                                  " AND StkDUComFe = '0001-01-01' AND Stk_deposi = 0 AND StkDCMNPon = 0 AND "
                                  "StkDCMOPon = 0 AND StkDCUSPon = 0 AND StkDCMNUCo = 0 AND StkDCMOUCo = 0 AND "
                                  "StkDCUSUCo = 0"),
              2);
  }
  EXPECT_TRUE(db().reporter().errors.empty());
}

// Without depots no row, but the maximum is still settled; a missing product gets nothing.
// Either way the work pending on the connection is committed.
TEST_P(DepotRows, WithoutDepotsOrWithoutTheProductTheWorkIsStillCommitted) {
  product(20);
  auto pending = [this](int group) {
    auto& s = conn().declare({"TEST", "PENDING"}, db::Sql("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (?, 'X')"),
                             db::Write::Yes, {{db::integer(3)}, {}});
    s.set(1, std::int64_t{group});
    ASSERT_TRUE(s.execute().ok());
  };
  auto other = db().second();
  pending(5);
  fill(20);
  EXPECT_EQ(count("STKDEP"), 0);
  EXPECT_EQ(maximumOf(20, other.get()), "100.00");
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM GRUPOS"), 1);
  pending(6);
  fill(21);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM GRUPOS"), 2);
  EXPECT_EQ(count("PRODUC", "Cod_prod = 21"), 0);
  EXPECT_EQ(count("STKDEP"), 0);
  other.reset();
}

// The screen inserts the product and calls the filler before its own commit: a depot that
// already holds the product's row keeps it, without a word, the depots after it get
// theirs, and the product and its rows are committed by the filler.
TEST_P(DepotRows, ADepotThatHoldsTheRowKeepsItAndTheNewProductIsCommitted) {
  depots(1, 3);
  db().exec("INSERT INTO STKDEP (Cod_prod, Cod_deposi, StkDMinimo, Stk_deposi) VALUES (30, 2, 9, 4)");
  auto& insert = conn().declare({"TEST", "NEW"},
                                db::Sql("INSERT INTO PRODUC (Cod_prod, Des_prod, Stkmin_pro) VALUES (30, 'NUEVO', 2)"),
                                db::Write::Yes, {});
  ASSERT_TRUE(insert.execute().ok());
  fill(30);
  auto other = db().second();
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 30"), 1);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 30 AND StkDMinimo = 2"), 2);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 30 AND Cod_deposi = 2 AND "
                                "StkDMinimo = 9 AND Stk_deposi = 4"),
            1);
  EXPECT_EQ(maximumOf(30, other.get()), "100.00");
  other.reset();
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
  EXPECT_TRUE(db().reporter().errors.empty()) << db().reporter().errors.front();
}

// Calls a step at every silent retry of a locked row.
class WaitingReporter : public db::Reporter {
 public:
  explicit WaitingReporter(db::Reporter& restore) : restore_(restore) { db::setReporter(this); }
  ~WaitingReporter() override { db::setReporter(&restore_); }
  void error(const db::Status& s) override { restore_.error(s); }
  void fatal(const db::Status& s) override { restore_.fatal(s); }
  void lockWait() override {
    if (onWait) onWait();
  }
  std::function<void()> onWait;

 private:
  db::Reporter& restore_;
};

// Depot rows that other workstations hold.
class HeldDepotRows : public DepotRows {};

// With 250 depots the work is committed after the 101st and the 201st row: two other
// workstations hold uncommitted rows of depots 150 and 230, and while the filler waits for
// each, a third sees what it has committed so far. The first holder's row then stands (a
// duplicate passed over), the second's is taken back and the filler writes its own.
TEST_P(HeldDepotRows, TwoHundredAndFiftyDepotsCommitAfterTheHundredAndFirstAndTheTwoHundredAndFirst) {
  depots(1, 250);
  auto& insert = conn().declare({"TEST", "NEW"},
                                db::Sql("INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (40, 'NUEVO')"),
                                db::Write::Yes, {});
  ASSERT_TRUE(insert.execute().ok());
  auto first = db().second(), second = db().second(), observer = db().second();
  for (auto [holder, depot] : {std::pair{first.get(), 150}, std::pair{second.get(), 230}}) {
    auto& row = holder->declare({"TEST", "HOLD"},
                                db::Sql("INSERT INTO STKDEP (Cod_prod, Cod_deposi, StkDMinimo) VALUES (40, ?, 7)"),
                                db::Write::Yes, {{db::integer(3)}, {}});
    row.set(1, std::int64_t{depot});
    ASSERT_TRUE(row.execute(db::Lock::Report).ok());
  }
  std::vector<std::int64_t> seen;
  std::int64_t productSeen = -1;
  WaitingReporter waits(db().reporter());
  waits.onWait = [&] {
    seen.push_back(db().scalar(*observer, "SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 40"));
    if (seen.size() == 1) {
      productSeen = db().scalar(*observer, "SELECT COUNT(*) FROM PRODUC WHERE Cod_prod = 40");
      EXPECT_TRUE(first->commit().ok());
    } else {
      EXPECT_TRUE(second->rollback().ok());
    }
  };
  fill(40);
  EXPECT_EQ(seen, (std::vector<std::int64_t>{101, 201}));
  EXPECT_EQ(productSeen, 1);
  EXPECT_EQ(db().scalar(*observer, "SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 40"), 250);
  EXPECT_EQ(db().scalar(*observer, "SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 40 AND StkDMinimo = 7"), 1);
  first.reset(), second.reset(), observer.reset();
  EXPECT_TRUE(db().reporter().errors.empty()) << db().reporter().errors.front();
}

QUORVEL_ON_BACKENDS(DepotRows);
QUORVEL_ON_POSTGRES(HeldDepotRows);

class AlternateCode : public ServicesTest {};

// Found is 1 when any other product above 0 holds the code, in whatever order its holders
// come; the product's own code and product 0 do not count.
TEST_P(AlternateCode, AnyOtherProductAboveZeroHoldingTheCodeCounts) {
  const struct {
    const char* name;
    std::vector<std::int64_t> holders;
    std::int64_t found;
  } cases[] = {
      {"nobody", {}, 0},          {"only itself", {7}, 0},     {"another", {8}, 1},
      {"itself and a lower", {3, 7}, 1}, {"itself and a higher", {7, 9}, 1}, {"product 0", {0}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM PRODUC");
    for (auto h : c.holders) {
      product(h);
      update(h, "ProdCodAlt = 'ALT-1'");
    }
    db::Decimal code(7);  // the screen's field holds a decimal or an integer: both pass
    std::string alternate = "ALT-1";
    std::int64_t found = 5;
    ASSERT_TRUE(runtime::call("pfndalte", {&code, &alternate, &found}));
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(code, db::Decimal(7));
    EXPECT_EQ(alternate, "ALT-1");
  }
}

QUORVEL_ON_BACKENDS(AlternateCode);

class LookUps : public ServicesTest {};

// Master description, supplier name and folder-type description: the row's text at its
// width; without a row the description stays as passed, the names come back empty.
TEST_P(LookUps, TheRowsTextOrWhatAMissingRowLeaves) {
  db().exec("INSERT INTO MASTER (MastCod, MastDes) VALUES (12, 'REMERA')");
  db().exec("INSERT INTO ACREED (Nro_acreed, Nom_acreed) VALUES (3, 'TEXTIL SA')");
  db().exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('IMP', 'IMPORTACION')");
  auto run = [](const char* module, runtime::Ref key, std::string passed) {
    runtime::call(module, {key, &passed});
    return passed;
  };
  std::int64_t master = 12, noMaster = 0, supplier = 3, noSupplier = 4;
  std::string type = "IMP", noType = "EXP";
  EXPECT_EQ(run("pgetmdes", &master, std::string(15, ' ')), db::fit("REMERA", 15));
  EXPECT_EQ(run("pgetmdes", &noMaster, std::string(15, ' ')), std::string(15, ' '));
  EXPECT_EQ(run("pgetmdes", &noMaster, "COMO VINO"), "COMO VINO");
  EXPECT_EQ(run("pgetacrnom", &supplier, std::string(30, ' ')), db::fit("TEXTIL SA", 30));
  EXPECT_EQ(run("pgetacrnom", &noSupplier, std::string(30, ' ')), "");
  EXPECT_EQ(run("pgetctip", &type, ""), db::fit("IMPORTACION", 30));
  EXPECT_EQ(run("pgetctip", &noType, std::string(30, ' ')), "");
  EXPECT_EQ(master, 12);
  EXPECT_EQ(type, "IMP");
  EXPECT_TRUE(dialogs.questions.empty());
}

// Esc waiting while a master or folder type is read: the cancel prompt asks once.
TEST_P(LookUps, EscWaitingAsksTheCancelPromptOnceAfterTheRowRead) {
  db().exec("INSERT INTO MASTER (MastCod, MastDes) VALUES (12, 'REMERA')");
  db().exec("INSERT INTO CARPTI (CarpTipo, CarpTipoDe) VALUES ('IMP', 'IMPORTACION')");
  std::int64_t master = 12;
  std::string description(15, ' ');
  dialogs.escAt(1);
  runtime::call("pgetmdes", {&master, &description});
  EXPECT_EQ(description, db::fit("REMERA", 15));
  std::string type = "IMP";
  dialogs.escAt(2);
  runtime::call("pgetctip", {&type, &description});
  EXPECT_EQ(description, db::fit("IMPORTACION", 30));
  EXPECT_EQ(dialogs.questions,
            (std::vector<std::string>{"¿Cancela el programa? (S/N)", "¿Cancela el programa? (S/N)"}));
}

// The grouping step commits what the caller left pending and writes nothing itself.
TEST_P(LookUps, TheGroupingStepCommitsThePendingWorkAndWritesNothing) {
  product(50);
  auto& change = conn().declare({"TEST", "CHANGE"},
                                db::Sql("UPDATE PRODUC SET Des_prod = 'CAMBIADO' WHERE Cod_prod = 50"),
                                db::Write::Yes, {});
  ASSERT_TRUE(change.execute().ok());
  std::int64_t code = 50;
  ASSERT_TRUE(runtime::call("pgrbprco", {&code}));
  EXPECT_EQ(code, 50);
  EXPECT_FALSE(conn().inTransaction());
  auto other = db().second();
  EXPECT_EQ(text("SELECT Des_prod FROM PRODUC WHERE Cod_prod = 50", other.get()), "CAMBIADO");
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PRODUC"), 1);
  other.reset();
}

QUORVEL_ON_BACKENDS(LookUps);

}  // namespace
}  // namespace productstest
