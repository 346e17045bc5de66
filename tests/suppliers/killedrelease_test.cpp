// The release of a supplier's purchase lists as another workstation sees it all along, when
// the workstation that runs it is killed half way, and when its last step fails: at every
// moment the supplier names its lists, whole or partly emptied, or names none and they are
// gone; a release that did not end is finished by the next one.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ostream>

#include "suppliers/pricelists.h"
#include "tests/support/patience.h"
#include "tests/suppliers/fixture.h"

namespace supplierstest {
namespace {

constexpr std::int64_t kSupplier = 7;
constexpr std::int64_t kLocal = 100007;
constexpr std::int64_t kDollar = 200007;

class KilledRelease : public SuppliersTest {
 protected:
  // The products of each list, each with two dated prices: enough for a release to last a
  // good while after a product is seen gone (SQLite deletes each several times faster).
  std::int64_t products() const { return GetParam() == db::Backend::Postgres ? 1000 : 4000; }
  // What another workstation reads at one moment, in one statement: the supplier's two lists
  // and its box, how many of its LISTA rows are stored, each list's products and their dated
  // prices.
  struct Seen {
    std::int64_t list1 = -1, list2 = -1;
    std::string opens;
    std::int64_t lists = -1, local = -1, dollar = -1, prices = -1;
    bool operator==(const Seen&) const = default;
    friend std::ostream& operator<<(std::ostream& o, const Seen& v) {
      return o << v.list1 << "/" << v.list2 << " " << v.opens << ", " << v.lists << " lists, " << v.local << "+"
               << v.dollar << " products, " << v.prices << " prices";
    }
  };
  static Seen seen(db::Connection& other) {
    auto& q = other.declare(
        {"TEST", "RELEASESEEN"},
        db::Sql("SELECT ProvLst1, ProvLst2, ProvApLst, "
                "(SELECT COUNT(*) FROM LISTA WHERE Cod_lista IN (100007, 200007)), "
                "(SELECT COUNT(*) FROM PRODPR WHERE Cod_lista = 100007), "
                "(SELECT COUNT(*) FROM PRODPR WHERE Cod_lista = 200007), "
                "(SELECT COUNT(*) FROM FECHAP WHERE Cod_lista IN (100007, 200007)) "
                "FROM ACREED WHERE Nro_acreed = 7"),
        db::Write::No,
        {{},
         {db::integer(6), db::integer(6), db::text(1), db::integer(9), db::integer(9), db::integer(9),
          db::integer(9)}});
    Seen out;
    if (q.first().ok())
      out = {q.integer(1), q.integer(2), std::string(db::rtrim(q.text(3))), q.integer(4), q.integer(5), q.integer(6),
             q.integer(7)};
    q.release();
    EXPECT_TRUE(other.commit().ok());
    return out;
  }
  // Whether what was seen keeps the rule; empty when it does, else what breaks it.
  static std::string broken(const Seen& s) {
    // A product goes with its dated prices, in one commit.
    if (s.prices != 2 * (s.local + s.dollar)) return "products without their prices";
    if (s.list1 == kLocal && s.list2 == kDollar) return s.lists == 2 ? "" : "a named list is gone";
    if (s.list1 == 0 && s.list2 == 0 && s.opens == "N")
      return s.lists == 0 && s.local == 0 && s.dollar == 0 ? "" : "lists named by nobody are still there";
    return "the supplier names half its lists";
  }

  // Supplier 7 opens lists 100007 and 200007, each with its products and their dated prices;
  // another supplier's list holds the same products.
  void stock(std::int64_t many) {
    for (const char* t : {"ACREED", "LISTA", "PRODPR", "FECHAP"}) db().exec(std::string("DELETE FROM ") + t);
    supplier(kSupplier, "PROVEEDOR", kLocal, kDollar);
    supplier(8, "OTRO", 300000, 0);
    db().exec("UPDATE ACREED SET ProvApLst = 'S'");
    list(kLocal);
    list(kDollar, 2);
    list(300000);
    const bool server = db().backend() == db::Backend::Postgres;
    for (std::int64_t l : {kLocal, kDollar, std::int64_t{300000}}) {
      fill("PRODPR", "Cod_prod", 1, many, ", Cod_lista", ", " + n(l));
      for (const char* day : {"2024-01-01", "2024-01-02"})
        fill("FECHAP", "Cod_prod", 1, many, ", Cod_lista, Fecha_prec, Precio_lis",
             ", " + n(l) + ", " + (server ? "DATE " : "") + "'" + day + "', 10");
    }
  }
  // The other supplier's list: its row, products and dated prices.
  std::int64_t untouched() {
    return count("PRODPR", "Cod_lista = 300000") + count("FECHAP", "Cod_lista = 300000") +
           count("LISTA", "Cod_lista = 300000");
  }
};

// The release runs in a workstation of its own, killed once another one sees the list named
// emptied in part; that one sees the rule kept at every look, during the release and after the
// kill, and the next release finishes what was left.
TEST_P(KilledRelease, ACutReleaseLeavesTheListsNamedAndTheNextOneFinishesThem) {
  struct Case {
    const char* name;
    bool inTheDollarList;  // killed while the dollar list is being emptied, else the local one
  };
  const Case cases[] = {{"InTheLocalList", false}, {"InTheDollarList", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::int64_t many = products();
    stock(many);
    auto other = db().second();
    const Seen whole{kLocal, kDollar, "S", 2, many, many, 4 * many};
    ASSERT_EQ(seen(*other), whole);
    const db::ConnectionSettings settings = db().settings();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Another workstation: its own connection; the question is answered Yes, its default.
      db::Status status;
      auto own = db::Connection::open(settings, status);
      if (!own) _exit(2);
      db::setDefaultConnection(own.get());
      std::int64_t l1 = kLocal, l2 = kDollar;
      suppliers::pprovlsn(kSupplier, l1, l2);
      _exit(l1 == 0 && l2 == 0 ? 0 : 3);
    }
    Seen now = whole;
    bool reached = false;
    for (auto until = std::chrono::steady_clock::now() + testsupport::kPatience;
         !reached && std::chrono::steady_clock::now() < until;) {
      now = seen(*other);
      const std::string fault = broken(now);
      if (!fault.empty()) {
        ADD_FAILURE() << fault << ": " << now;
        break;
      }
      reached = c.inTheDollarList ? now.local == 0 && now.dollar < many : now.local < many;
    }
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(reached) << now;
    // Killed before it ended: the release was cut where it was looked for.
    ASSERT_TRUE(WIFSIGNALED(status)) << "the release ended before the kill: " << now;

    now = seen(*other);
    EXPECT_EQ(broken(now), "") << now;
    EXPECT_EQ(now.list1, kLocal);
    EXPECT_EQ(now.list2, kDollar);
    EXPECT_EQ(now.lists, 2);
    if (c.inTheDollarList) {
      EXPECT_EQ(now.local, 0);
      EXPECT_LT(now.dollar, many);
    } else {
      EXPECT_LT(now.local, many);
      EXPECT_EQ(now.dollar, many);
    }

    // The supplier still names its lists: a new release finds them and finishes.
    std::int64_t l1 = now.list1, l2 = now.list2;
    dialogs.clear();
    suppliers::pprovlsn(kSupplier, l1, l2);
    EXPECT_EQ(dialogs.questions, std::vector<std::string>{suppliers::kReleaseQuestion});
    EXPECT_EQ(l1, 0);
    EXPECT_EQ(l2, 0);
    EXPECT_EQ(seen(*other), (Seen{0, 0, "N", 0, 0, 0, 0}));
    EXPECT_EQ(untouched(), 3 * many + 1);
  }
}

// The last step refused by the database: the lists' products are gone, committed as they
// went, but their rows stay with the supplier naming them, also once the connection commits
// what it holds (as the supplier's save does); the numbers come back as they went, the error
// has been told, and the next release finishes.
TEST_P(KilledRelease, ARefusedLastStepLeavesTheListsNamed) {
  constexpr std::int64_t many = 50;
  stock(many);
  const bool server = db().backend() == db::Backend::Postgres;
  db().exec(server ? "ALTER TABLE ACREED ADD CONSTRAINT stillopens CHECK (ProvApLst <> 'N')"
                   : "CREATE TRIGGER stillopens BEFORE UPDATE ON ACREED WHEN NEW.ProvApLst = 'N' "
                     "BEGIN SELECT RAISE(ABORT, 'refused'); END");
  std::int64_t l1 = kLocal, l2 = kDollar;
  suppliers::pprovlsn(kSupplier, l1, l2);
  EXPECT_EQ(l1, kLocal);
  EXPECT_EQ(l2, kDollar);
  EXPECT_EQ(db().reporter().errors.size(), 1u);
  ASSERT_TRUE(conn().commit().ok());
  auto other = db().second();
  EXPECT_EQ(seen(*other), (Seen{kLocal, kDollar, "S", 2, 0, 0, 0}));

  db().exec(server ? "ALTER TABLE ACREED DROP CONSTRAINT stillopens" : "DROP TRIGGER stillopens");
  suppliers::pprovlsn(kSupplier, l1, l2);
  EXPECT_EQ(l1, 0);
  EXPECT_EQ(l2, 0);
  EXPECT_EQ(seen(*other), (Seen{0, 0, "N", 0, 0, 0, 0}));
  EXPECT_EQ(untouched(), 3 * many + 1);
}

QUORVEL_ON_BACKENDS(KilledRelease);

}  // namespace
}  // namespace supplierstest
