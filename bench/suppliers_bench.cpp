// The supplier reads by key on 10,000, 100,000 and 1,000,000 suppliers (numbers spread
// over 1 to 1,000,000, so that the new-number band holds a share of them as the table
// grows; one in ten with a purchase list of its own, one in twenty with a dollar list), on
// SQLite (a temporary file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own),
// each beside the least SQL of the same answer through the bare ODBC driver:
// - SharedList: the supplier save's look for another supplier holding one of its lists
//   (pprovlsn), on 100 suppliers whose lists nobody else holds, its worst case: nothing is
//   found; beside one statement of the two keyed reads.
// - NextNumber: the new supplier number (pgetnroacr), 100 times, beside a MAX of the band.
// Goals: within 1.5x the baseline and flat, at 1,000,000 within 1.5x the time at 10,000.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/benchdb.h"
#include "bench/growth.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "db/connection.h"
#include "suppliers/pricelists.h"
#include "suppliers/records.h"

namespace {

constexpr long kSizes[] = {10'000, 100'000, 1'000'000};
constexpr int kCalls = 100;

class Suppliers {
 public:
  Suppliers(db::Backend kind, long count) : db_(kind, "suppliers_bench"), count_(count) {
    const std::string step = std::to_string(1'000'000 / count);
    // Supplier i is numbered (i - 1) * step + 1; every tenth holds list 100000 + i / 10 and
    // every twentieth list 500000 + i / 20.
    db_.run("INSERT INTO ACREED (Nro_acreed, Nom_acreed, ProvLst1, ProvLst2) SELECT (i - 1) * " + step +
            " + 1, 'PROVEEDOR', CASE WHEN i % 10 = 0 THEN 100000 + i / 10 ELSE 0 END, "
            "CASE WHEN i % 20 = 0 THEN 500000 + i / 20 ELSE 0 END FROM " + db_.series(std::to_string(count)));
    db_.finishFill({"ACREED"});
  }
  db::Connection& conn() { return db_.conn(); }
  const bench::BenchDatabase& database() const { return db_; }
  db::Backend kind() const { return db_.kind(); }
  long size() const { return count_; }
  // The suppliers that hold both lists (every twentieth), spread over the table: number
  // and lists.
  struct Holder {
    std::int64_t number, list1, list2;
  };
  std::vector<Holder> holders() const {
    std::vector<Holder> out;
    const long step = 1'000'000 / count_;
    for (long i = 20; i <= count_ && out.size() < kCalls; i += count_ / kCalls / 20 * 20)
      out.push_back({(i - 1) * step + 1, 100000 + i / 10, 500000 + i / 20});
    return out;
  }

 private:
  bench::BenchDatabase db_;
  long count_;
};

Suppliers& suppliersOf(db::Backend kind, long count) { return bench::ofSize<Suppliers>(kind, count); }

// Bound whole-number parameters and one text column, through the bare driver.
class BareRead {
 public:
  BareRead(const Suppliers& s, const std::string& sql, int params) : raw_(s.database(), sql), values_(params), inds_(params) {
    using bench::check;
    SQLHSTMT stmt = raw_.handle();
    for (int i = 0; i < params; ++i)
      check(SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                             &values_[i], 0, &inds_[i]),
            SQL_HANDLE_STMT, stmt, "param");
    check(SQLBindCol(stmt, 1, SQL_C_CHAR, column_, sizeof column_, &columnInd_), SQL_HANDLE_STMT, stmt, "column");
  }
  SQLBIGINT& operator[](int i) { return values_[i]; }
  int load() { return raw_.load(1); }

 private:
  bench::RawStatement raw_;
  std::vector<SQLBIGINT> values_;
  std::vector<SQLLEN> inds_;
  char column_[32] = {};
  SQLLEN columnInd_ = 0;
};

bench::Works sharedList(db::Backend kind, long count) {
  Suppliers& s = suppliersOf(kind, count);
  auto holders = std::make_shared<std::vector<Suppliers::Holder>>(s.holders());
  auto bare = std::make_shared<BareRead>(
      s,
      "SELECT 1 FROM ACREED WHERE ProvLst1 = ? AND ProvLst1 > 0 AND Nro_acreed <> ? UNION ALL "
      "SELECT 1 FROM ACREED WHERE ProvLst2 = ? AND ProvLst2 > 0 AND Nro_acreed <> ? LIMIT 1",
      4);
  // The silent dialogs answer No to the release: the lists stay as they are.
  auto work = [holders] {
    for (const auto& h : *holders) {
      std::int64_t l1 = h.list1, l2 = h.list2;
      suppliers::pprovlsn(h.number, l1, l2);
      if (l1 != h.list1 || l2 != h.list2) throw std::runtime_error("pprovlsn released the lists");
    }
  };
  auto baseline = [bare, holders] {
    int found = 0;
    for (const auto& h : *holders) {
      (*bare)[0] = h.list1, (*bare)[1] = h.number, (*bare)[2] = h.list2, (*bare)[3] = h.number;
      found += bare->load();
    }
    benchmark::DoNotOptimize(found);
  };
  if (holders->size() != kCalls) throw std::runtime_error("not enough list holders");
  work();
  return {work, baseline, {}, {}};
}

bench::Works nextNumber(db::Backend kind, long count) {
  Suppliers& s = suppliersOf(kind, count);
  auto bare = std::make_shared<BareRead>(
      s, "SELECT MAX(Nro_acreed) FROM ACREED WHERE Nro_acreed > 17000 AND Nro_acreed < 77000", 0);
  const std::int64_t step = 1'000'000 / count, highest = 76998 / step * step + 1;
  // Every call proposes the number after the band's highest.
  auto wrong = std::make_shared<std::int64_t>(0);
  auto check = [wrong, highest]() -> std::string {
    return *wrong == 0 ? std::string() : "pgetnroacr proposed " + std::to_string(*wrong) + ", not " +
                                             std::to_string(highest + 1);
  };
  auto work = [wrong, highest] {
    for (int i = 0; i < kCalls; ++i) {
      std::int64_t n = 0;
      suppliers::pgetnroacr(n);
      if (n != highest + 1) *wrong = n;
    }
  };
  work();
  if (std::string said = check(); !said.empty()) throw std::runtime_error(said);
  return {work, [bare] {
            for (int i = 0; i < kCalls; ++i) benchmark::DoNotOptimize(bare->load());
          },
          {}, check};
}

void registerAll(db::Backend kind, const char* backend) {
  using Run = bench::Works (*)(db::Backend, long);
  const struct {
    const char* name;
    Run run;
  } reads[] = {{"SharedList", sharedList}, {"NextNumber", nextNumber}};
  for (const auto& r : reads)
    bench::growths().push_back({std::string(r.name) + "/" + backend, {std::begin(kSizes), std::end(kSizes)}, 1.5});
  for (long size : kSizes)
    for (const auto& r : reads)
      bench::registerGoal(bench::sized(std::string(r.name) + "/" + backend, size), {1.5},
                          [kind, size, run = r.run](benchmark::State&) { return run(kind, size); })
          ->Iterations(51);
}

}  // namespace

int main(int argc, char** argv) {
  bench::runOnBackends(argc, argv, registerAll, [] { bench::current<Suppliers>().reset(); });
  bench::printGrowths();
  return bench::exitStatus();
}
