// Purchase price lists: numbering, the limit, the release question, the commit of what is
// made or released, the deletion of a list with its prices, and the check.
#include "suppliers/pricelists.h"

#include "runtime/call.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {
namespace {

// Exercises the making, release, deletion and checking of a supplier's pair of purchase lists, the
// local one in currency 1 and the dollar one in currency 2. What is committed matters as much as
// what is written, so many checks read through a second connection, which sees only committed
// rows. The services are called directly or by name through the runtime; in both cases the numbers
// go in and come back through the caller's variables. Tests that loop over a case table first
// clear the rows and recorded dialogs that an earlier case could have left.
class PriceLists : public SuppliersTest {
 protected:
  // The four dates are joined into one string, so a single comparison covers them all.
  struct Row {
    std::string description, type, associated;
    std::int64_t currency, associatedCode;
    std::string dates;
  };
  Row row(std::int64_t code) {
    auto& q = conn().declare(
        {"TEST", "LISTROW"},
        db::Sql("SELECT Des_lista, ListaTipo, DesListAso, Cod_moneda, CodListAso, ListaDFePr, ListaHFePr, "
                "ListaDFeBl, ListaHFeBl FROM LISTA WHERE Cod_lista = ?"),
        db::Write::No,
        {{db::integer(6)},
         {db::text(10), db::text(1), db::text(10), db::integer(2), db::decimal(6, 0), db::date(), db::date(),
          db::date(), db::date()}});
    q.set(1, code);
    // With no row found this stays empty with currency 0, so a missing list fails the comparisons
    // instead of passing unnoticed.
    Row r{};
    if (q.first().ok()) {
      r = {q.text(1), q.text(2), q.text(3), q.integer(4), q.decimal(5).truncated(), ""};
      // Columns 6 to 9 are the dates. Each is followed by a blank, the last one too, and the
      // expected text has to end the same way.
      for (int c = 6; c <= 9; ++c) r.dates += q.date(c).toIso() + " ";
    }
    // Released whether or not a row was found, since the next call uses the same statement again.
    q.release();
    return r;
  }
};

// The numbers in taken are already in LISTA before the call; list1 and list2 are the local and
// dollar numbers expected.
struct Numbering {
  const char* name;
  std::int64_t supplier;
  std::vector<std::int64_t> taken;
  std::int64_t list1, list2;
  const char* description;
};

TEST_P(PriceLists, EachListIsNumberedOnItsOwnFromItsStart) {
  // Suppliers up to 99999 start at 100000 and 200000 plus their number, higher ones at 3 and 4,
  // and each list steps up to the first free number. With 3, 4, 5 and 7 taken, the local list goes
  // from 3 to 6; the dollar list then starts at 4, finds 6 taken as well, and ends at 8. The
  // description gives the supplier number six places.
  const Numbering cases[] = {
      {"Supplier42", 42, {}, 100042, 200042, "PROV    42"},
      {"TopOfTheLowNumbers", 99999, {}, 199999, 299999, "PROV 99999"},
      {"HighSupplierFromThreeAndFour", 100000, {}, 3, 4, "PROV100000"},
      {"ThreeTakenGivesFourAndFive", 100000, {3}, 4, 5, "PROV100000"},
      {"ATakenLocalListStepsAlone", 42, {100042}, 100043, 200042, "PROV    42"},
      {"SupplierZero", 0, {}, 100000, 200000, "PROV     0"},
      {"GapsBetweenTakenNumbers", 150000, {3, 4, 5, 7}, 6, 8, "PROV150000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM LISTA");
    for (auto t : c.taken) list(t);
    // No valid list has the number -1, so a variable the service failed to set would show.
    std::int64_t l1 = -1, l2 = -1;
    ASSERT_TRUE(suppliers::pprovlst(c.supplier, l1, l2));
    EXPECT_EQ(l1, c.list1);
    EXPECT_EQ(l2, c.list2);
    for (auto [code, currency] : {std::pair{l1, 1}, std::pair{l2, 2}}) {
      Row r = row(code);
      EXPECT_EQ(r.description, c.description);
      EXPECT_EQ(r.currency, currency);
      EXPECT_EQ(r.type, "C");
      EXPECT_EQ(r.associatedCode, 0);
      EXPECT_EQ(r.associated, std::string(10, ' '));
      EXPECT_EQ(r.dates, "0001-01-01 0001-01-01 0001-01-01 0001-01-01 ");
    }
    // Committed at once: another workstation sees them.
    EXPECT_FALSE(conn().inTransaction());
    auto other = db().second();
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LISTA WHERE Cod_lista IN (" + n(l1) + ", " + n(l2) + ")"), 2);
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// When the dollar list cannot be made, the local list made before it stays, committed and
// named by no supplier, and the caller's numbers stay as they came.
TEST_P(PriceLists, WithoutADollarListTheLocalListStaysAndNothingComesBack) {
  // in1 and in2 are the caller's numbers before the call and must come back unchanged; local is
  // the number of the local list that stays behind.
  struct Case {
    const char* name;
    std::int64_t supplier;
    bool atTheLimit;  // else the database refuses the dollar list
    std::int64_t in1, in2;
    std::vector<std::string> messages;
    std::size_t errors;
    std::int64_t local;
  };
  // Supplier 99999 gets local list 199999, but its dollar list starts at 299999, where every
  // usable number is filled. That ends in a message to the user, while a refusal by the database
  // is reported as one error and shows no message.
  const Case cases[] = {
      {"AtTheLimit", 99999, true, 7, 8, {suppliers::kNoListsMessage}, 0, 199999},
      {"RefusedByTheDatabase", 42, false, 0, 0, {}, 1, 100042},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM LISTA");
    dialogs.clear();
    dialogs.titles.clear();
    db().reporter().errors.clear();
    // Every number the dollar list could take, 999999 aside: that one is never given.
    if (c.atTheLimit) fill("LISTA", "Cod_lista", 299999, 999998);
    refuseDollarLists(!c.atTheLimit);
    std::int64_t l1 = c.in1, l2 = c.in2;
    EXPECT_FALSE(suppliers::pprovlst(c.supplier, l1, l2));
    EXPECT_EQ(l1, c.in1);
    EXPECT_EQ(l2, c.in2);
    EXPECT_EQ(dialogs.messages, c.messages);
    EXPECT_EQ(dialogs.titles, c.atTheLimit ? std::vector<std::string>{suppliers::kListsTitle}
                                           : std::vector<std::string>{});
    EXPECT_EQ(db().reporter().errors.size(), c.errors);
    EXPECT_FALSE(conn().inTransaction());
    auto other = db().second();
    // A sum instead of a count: it equals the expected number when that list is the only one in
    // currency 1.
    EXPECT_EQ(db().scalar(*other, "SELECT SUM(Cod_lista) FROM LISTA WHERE Cod_moneda = 1"), c.local);
    // The single row is the local list, so there is no dollar list and 999999 was not used even
    // with all the numbers below it taken.
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LISTA WHERE Cod_moneda = 1 OR Cod_moneda = 2 OR "
                                  "Cod_lista = 999999"),
              1);
    other.reset();
    // Lifted inside the loop, so that no case leaves the refusal in force behind it.
    refuseDollarLists(false);
  }
}

// A list number another workstation holds.
class HeldPriceList : public PriceLists {};

TEST_P(HeldPriceList, ANumberAnotherWorkstationHoldsIsPassedOver) {
  auto other = db().second();
  auto& insert = other->declare({"TEST", "INS"}, db::Sql("INSERT INTO LISTA (Cod_lista, ListaTipo) VALUES (100042, 'C')"),
                                db::Write::Yes, {});
  // Not committed yet: the service's connection cannot see this row, but cannot take its number
  // either. It has to move on to 100043, while the dollar list still gets its normal start.
  ASSERT_TRUE(insert.execute().ok());
  std::int64_t l1 = 0, l2 = 0;
  ASSERT_TRUE(suppliers::pprovlst(42, l1, l2));
  EXPECT_EQ(l1, 100043);
  EXPECT_EQ(l2, 200042);
  // Committed only after the service has finished, so the final list of codes shows all three
  // numbers side by side.
  ASSERT_TRUE(other->commit().ok());
  other.reset();
  EXPECT_EQ(listCodes(), (std::vector<std::int64_t>{100042, 100043, 200042}));
}

// back1 and back2 are the numbers the caller holds afterwards: zeros after a release, the original
// ones when the lists are kept.
struct Release {
  const char* name;
  std::vector<std::pair<std::int64_t, std::int64_t>> others;  // other suppliers' lists
  std::int64_t list1, list2;
  bool asked;
  bool yes;
  std::int64_t back1, back2;
};

TEST_P(PriceLists, TheReleaseAsksOnlyWhenNoOtherSupplierHoldsAListAboveZero) {
  // A list counts as held only when another supplier has it in the same column, so 200001 and
  // 100001 the wrong way round do not stop the question. Zero and negative numbers are never held,
  // even when another supplier has the same value. One held list is enough to keep both, without
  // asking.
  const Release cases[] = {
      {"ZeroIsNobodysList", {{0, 0}}, 100001, 0, true, true, 0, 0},
      {"ZeroFirstListToo", {{0, 0}}, 0, 200001, true, true, 0, 0},
      {"LocalListHeldElsewhere", {{100001, 0}}, 100001, 200001, false, true, 100001, 200001},
      {"DollarListHeldElsewhere", {{0, 200001}}, 100001, 200001, false, true, 100001, 200001},
      {"EachListInItsOwnColumn", {{200001, 100001}}, 100001, 200001, true, true, 0, 0},
      {"NoKeepsBoth", {}, 100001, 200001, true, false, 100001, 200001},
      {"OnlyTheSecondListHeld", {{300001, 0}, {0, 200001}}, 100001, 200001, false, true, 100001, 200001},
      {"BelowZeroIsNobodysList", {{-4, -5}}, -4, -5, true, true, 0, 0},
      {"OtherListsDoNotCount", {{7, 8}}, 100001, 200001, true, true, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM ACREED");
    supplier(1, "ESTE", c.list1, c.list2);
    // Supplier 1 is the one releasing, so the others are numbered from 2.
    std::int64_t other = 2;
    for (auto [a, b] : c.others) supplier(other++, "OTRO", a, b);
    dialogs.clear();
    dialogs.titles.clear();
    // An answer is set only for No; without one the question counts as answered Yes.
    if (!c.yes) dialogs.answer(false);
    std::int64_t l1 = c.list1, l2 = c.list2;
    std::int64_t supplierNumber = 1;
    ASSERT_TRUE(runtime::call("pprovlsn", {&supplierNumber, &l1, &l2}));
    EXPECT_EQ(dialogs.questions, c.asked ? std::vector<std::string>{suppliers::kReleaseQuestion}
                                         : std::vector<std::string>{});
    if (c.asked) {
      EXPECT_EQ(dialogs.titles, std::vector<std::string>{suppliers::kListsTitle});
    }
    EXPECT_EQ(l1, c.back1);
    EXPECT_EQ(l2, c.back2);
  }
}

// What is made or released is committed before the call returns, and the caller's own
// pending work with it; a release answered No commits nothing.
TEST_P(PriceLists, ListsMadeOrReleasedAreCommittedWithWhatIsPending) {
  struct Step {
    const char* name;
    bool release;  // the supplier's lists 100041/200041 offered for release; else two made
    bool yes;
    std::int64_t back1, back2;
    std::vector<std::int64_t> seen;  // the lists another workstation sees
    std::int64_t prices;             // the price rows and dated prices it sees
    bool pendingSeen;                // the caller's own change
  };
  // Each priced product makes one price row and two dated prices, so three lists give 9 rows and a
  // release of two leaves 3. Supplier 41's usual numbers are already taken by its existing lists,
  // so the two newly made become 100042 and 200042.
  const Step steps[] = {
      {"ReleasedWithYes", true, true, 0, 0, {300000}, 3, true},
      {"ReleaseAnsweredNo", true, false, 100041, 200041, {100041, 200041, 300000}, 9, false},
      {"Made", false, true, 100042, 200042, {100041, 100042, 200041, 200042, 300000}, 9, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.name);
    for (const char* t : {"ACREED", "LISTA", "PRODPR", "FECHAP"}) db().exec(std::string("DELETE FROM ") + t);
    supplier(41, "PROVEEDOR", 100041, 200041);
    list(100041);
    list(200041, 2);
    list(300000);  // another list, the same product in it
    priced(100041, 5);
    priced(200041, 5);
    priced(300000, 5);
    // This change is the caller's own and is left uncommitted. Whether the second connection sees
    // it tells if the service committed.
    auto& name = conn().declare({"TEST", "NAME"}, db::Sql("UPDATE ACREED SET Nom_acreed = 'CAMBIADO' WHERE Nro_acreed = 41"),
                                db::Write::Yes, {});
    ASSERT_TRUE(name.execute().ok());
    dialogs.clear();
    if (!s.yes) dialogs.answer(false);
    std::int64_t l1 = 100041, l2 = 200041;
    if (s.release) {
      suppliers::pprovlsn(41, l1, l2);
    } else {
      // Making lists starts from zeros, although the supplier's row already names two.
      l1 = l2 = 0;
      ASSERT_TRUE(suppliers::pprovlst(41, l1, l2));
    }
    EXPECT_EQ(l1, s.back1);
    EXPECT_EQ(l2, s.back2);
    auto other = db().second();
    EXPECT_EQ(listCodes(*other), s.seen);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PRODPR") + db().scalar(*other, "SELECT COUNT(*) FROM FECHAP"),
              s.prices);
    EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM ACREED WHERE Nom_acreed = 'CAMBIADO'"), s.pendingSeen ? 1 : 0);
    other.reset();
    // After a No the name change is still pending. Committing it ends the transaction before the
    // next case empties the tables.
    ASSERT_TRUE(conn().commit().ok());
  }
}

TEST_P(PriceLists, DeletingAListTakesItsProductsAndTheirDatedPricesOnly) {
  list(7);
  list(8);
  // Product 3 is priced in both lists, so a deletion by product alone would also take the row of
  // list 8.
  for (int p = 1; p <= 25; ++p) priced(7, p);
  priced(8, 3);
  // Dated prices of the list for a product that has no row in it.
  db().exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (7, 99, '2024-02-01', 5)");
  std::int64_t code = 7;
  ASSERT_TRUE(runtime::call("pdellist", {&code}));
  EXPECT_EQ(count("PRODPR", "Cod_lista = 7"), 0);
  // The row left is the dated price of product 99. Dated prices go along with the products found
  // in the list, and 99 is not one of them.
  EXPECT_EQ(count("FECHAP", "Cod_lista = 7"), 1);
  EXPECT_EQ(count("PRODPR", "Cod_lista = 8"), 1);
  EXPECT_EQ(count("FECHAP", "Cod_lista = 8"), 2);
  // The products are gone for good; the list's own row waits for the next commit.
  auto other = db().second();
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM PRODPR WHERE Cod_lista = 7"), 0);
  EXPECT_EQ(db().scalar(*other, "SELECT COUNT(*) FROM LISTA WHERE Cod_lista = 7"), 1);
  other.reset();
  ASSERT_TRUE(conn().commit().ok());
  EXPECT_EQ(listCodes(), std::vector<std::int64_t>{8});
}

TEST_P(PriceLists, ACodeWithoutAListDeletesNothing) {
  // Prices without a row in LISTA: nothing is deleted when the list itself is not found, so the
  // price row and its two dated prices remain.
  priced(9, 1);
  std::int64_t code = 9;
  ASSERT_TRUE(runtime::call("pdellist", {&code}));
  EXPECT_EQ(count("PRODPR"), 1);
  EXPECT_EQ(count("FECHAP"), 2);
}

struct Check {
  std::int64_t list1, list2;
  const char* answer;
  int reads;  // lists whose row was read (the cancel prompt is offered after each)
};

TEST_P(PriceLists, TheCheckWantsEachListAboveZeroOfItsCurrencyAndSomeType) {
  list(11, 1, "C");
  list(12, 2, "C");
  list(13, 1, " ");  // a sale list
  list(14, 1, "X");  // a type other than "C" passes
  list(15, 2, "X");
  // A number of zero or below is skipped and passes. The first list must be in currency 1 and the
  // second in currency 2, so 11 twice fails on the second read. A bad first list ends the check:
  // 13 has a blank type and gives one read, while 99 does not exist and gives none.
  const Check cases[] = {
      {0, 0, "S", 0},   {-5, -3, "S", 0}, {11, 11, "N", 2}, {11, 0, "S", 1},  {0, 12, "S", 1},
      {13, 12, "N", 1}, {99, 12, "N", 0}, {11, 14, "N", 2}, {14, 15, "S", 2}, {11, 12, "S", 2},
      {0, 99, "N", 0},  {12, 0, "N", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.list1) + " " + std::to_string(c.list2));
    // The prompt count keeps growing across calls, so it is reset to count only this case's reads.
    dialogs.escPolls = 0;
    std::int64_t l1 = c.list1, l2 = c.list2;
    std::string answer = " ";
    ASSERT_TRUE(runtime::call("pchklstp", {&l1, &l2, &answer}));
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(dialogs.escPolls, c.reads);
    EXPECT_EQ(l1, c.list1);
    EXPECT_EQ(l2, c.list2);
  }
  // Cancelling after the first list changes nothing: the second is still read.
  dialogs.escPolls = 0;
  // Esc is pressed at the first prompt and the question is answered Yes, yet the answer is still
  // "S" after two reads.
  dialogs.escAt(1);
  dialogs.answer(true);
  EXPECT_EQ(suppliers::pchklstp(11, 12), "S");
  EXPECT_EQ(dialogs.escPolls, 2);
  EXPECT_FALSE(conn().inTransaction());
}

QUORVEL_ON_BACKENDS(PriceLists);
// The test with a held number has a class of its own so that it can run on PostgreSQL alone, apart
// from the rest.
QUORVEL_ON_POSTGRES(HeldPriceList);

}  // namespace
}  // namespace supplierstest
