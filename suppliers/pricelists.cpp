#include "suppliers/pricelists.h"

#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/settings.h"
#include "suppliers/register.h"

namespace suppliers {
namespace {

constexpr std::int64_t kListLimit = 999999;
// Below every product code: where the walk over a list's products starts.
constexpr std::int64_t kBeforeProducts = -999999999999999;

// One purchase list's row; its status.
int insertList(std::int64_t number, const std::string& description, std::int64_t currency) {
  db::Statement& s = db::declare(
      "PPROVLST", "P23702",
      "INSERT INTO LISTA (Cod_lista, Des_lista, Cod_moneda, ListaTipo, CodListAso, DesListAso, "
      "ListaDFePr, ListaHFePr, ListaDFeBl, ListaHFeBl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      {{db::integer(6), db::text(10), db::integer(2), db::text(1), db::decimal(6, 0), db::text(10), db::date(),
        db::date(), db::date(), db::date()},
       {}},
      db::Write::Yes);
  s.set(1, number);
  s.set(2, description);
  s.set(3, currency);
  s.set(4, "C");
  s.set(5, db::Decimal(0));
  s.set(6, "");
  for (int i = 7; i <= 10; ++i) s.set(i, db::Date());
  // On PostgreSQL a number that another workstation has just written and not yet committed
  // is held by its pending work: taken for now, like a stored one. On SQLite a lock is the
  // whole database's, waited for.
  const bool server = db::conn().backend() == db::Backend::Postgres;
  const int code = s.execute(server ? db::Lock::Report : db::Lock::Retry).code;
  return server && code == db::kLocked ? db::kDuplicate : code;
}

// The first number from n that no stored list has, read a page of stored numbers at a time.
std::int64_t firstGap(std::int64_t n) {
  constexpr int kPage = 1000;
  db::Statement& stored = db::declare(
      "PPROVLST", "P23701", "SELECT Cod_lista FROM LISTA WHERE Cod_lista >= ? ORDER BY Cod_lista",
      {{db::integer(6)}, {db::integer(6)}, kPage});
  for (;;) {
    int rows = 0;
    bool gap = false;
    stored.set(1, n);
    db::Cursor cursor(stored);
    for (const db::Status* st = &stored.first(db::Lock::Retry); st->ok() && !gap; st = &stored.fetch(db::Lock::Retry)) {
      ++rows;
      if (stored.integer(1) == n)
        ++n;
      else
        gap = true;
    }
    if (gap || rows < kPage || n >= kListLimit) return n;
  }
}

// The next free number from `from`, inserted; 0 when the search reaches the limit or the
// database refuses otherwise.
std::int64_t firstFree(std::int64_t from, const std::string& description, std::int64_t currency) {
  for (std::int64_t n = firstGap(from); n < kListLimit; n = firstGap(n + 1)) {
    const int code = insertList(n, description, currency);
    if (code == db::kOk) return n;
    if (code != db::kDuplicate) return 0;
  }
  runtime::inform(kNoListsMessage, kListsTitle);
  return 0;
}

// The list's row read under its lock (waited for); false when there is none.
bool lockList(std::int64_t list) {
  db::Statement& head = db::declare("PDELLIST", "P08196", "SELECT Cod_lista FROM LISTA WHERE Cod_lista = ?",
                                    {{db::integer(6)}, {db::integer(6)}}, db::Write::Lock);
  head.set(1, list);
  return head.firstOnly().ok();
}

// The list's products ten at a time, each with its dated prices deleted and committed by
// itself; each page read afresh after the last product of the one before, so that the
// commits between them close nothing that is still being read. False when the list has no row.
bool emptyList(std::int64_t list) {
  if (!lockList(list)) return false;
  db::Statement& page = db::declare(
      "PDELLIST", "P08198",
      "SELECT Cod_lista, Cod_prod FROM PRODPR WHERE Cod_lista = ? AND Cod_prod > ? ORDER BY Cod_prod",
      {{db::integer(6), db::integer(15)}, {db::integer(6), db::integer(15)}, 10});
  db::Statement& row = db::declare(
      "PDELLIST", "P08197", "SELECT Cod_lista, Cod_prod FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ?",
      {{db::integer(6), db::integer(15)}, {db::integer(6), db::integer(15)}}, db::Write::Lock);
  db::Statement& prices = db::declare("PDELLIST", "P08199",
                                      "DELETE FROM FECHAP WHERE Cod_lista = ? AND Cod_prod = ?",
                                      {{db::integer(6), db::integer(15)}, {}}, db::Write::Yes);
  db::Statement& product = db::declare("PDELLIST", "P081910",
                                       "DELETE FROM PRODPR WHERE Cod_lista = ? AND Cod_prod = ?",
                                       {{db::integer(6), db::integer(15)}, {}}, db::Write::Yes);
  std::int64_t after = kBeforeProducts;
  for (;;) {
    std::vector<std::int64_t> products;
    page.set(1, list);
    page.set(2, after);
    {
      db::Cursor cursor(page);
      for (const db::Status* st = &page.first(db::Lock::Retry); st->ok(); st = &page.fetch(db::Lock::Retry))
        products.push_back(page.integer(2));
    }
    if (products.empty()) return true;
    after = products.back();
    for (std::int64_t code : products) {
      row.set(1, list);
      row.set(2, code);
      const bool there = row.firstOnly().ok();
      if (!there) continue;  // gone meanwhile
      for (db::Statement* s : {&prices, &product}) {
        s->set(1, list);
        s->set(2, code);
        (void)s->execute(db::Lock::Retry);
      }
      (void)db::conn().commit();
    }
  }
}

// The list's own row, left for the next commit.
const db::Status& removeListRow(std::int64_t list) {
  db::Statement& remove = db::declare("PDELLIST", "P081911", "DELETE FROM LISTA WHERE Cod_lista = ?",
                                      {{db::integer(6)}, {}}, db::Write::Yes);
  remove.set(1, list);
  return remove.execute(db::Lock::Retry);
}

// The emptied lists' rows and the supplier's row that names them, as one unit (uncommitted):
// the supplier names no list once they are gone, and names them for as long as they are
// there. A step that fails undoes the unit's own writes: false, and the lists stay named.
bool releaseRows(std::int64_t supplier, std::int64_t list1, std::int64_t list2) {
  constexpr const char* kMark = "LIST_RELEASE";
  // The rows held first, their locks waited for, so that the mark begins no write of its own.
  for (std::int64_t list : {list1, list2})
    if (list != 0) (void)lockList(list);
  db::Connection& connection = db::conn();
  if (!connection.savepoint(kMark).ok()) return false;
  bool done = true;
  for (std::int64_t list : {list1, list2})
    if (done && list != 0) done = removeListRow(list).ok();
  db::Statement& supplierRow = db::declare(
      "PPROVLSN", "P23693",
      "UPDATE ACREED SET ProvLst1 = CASE WHEN ProvLst1 = ? THEN 0 ELSE ProvLst1 END, "
      "ProvLst2 = CASE WHEN ProvLst2 = ? THEN 0 ELSE ProvLst2 END, ProvApLst = 'N' "
      "WHERE Nro_acreed = ? AND (ProvLst1 = ? OR ProvLst2 = ?)",
      {{db::integer(6), db::integer(6), db::integer(6), db::integer(6), db::integer(6)}, {}}, db::Write::Yes);
  if (done) {
    supplierRow.set(1, list1);
    supplierRow.set(2, list2);
    supplierRow.set(3, supplier);
    supplierRow.set(4, list1);
    supplierRow.set(5, list2);
    done = supplierRow.execute(db::Lock::Retry).ok();  // a refusal has been told
  }
  if (!done) (void)connection.rollbackToSavepoint(kMark);
  (void)connection.releaseSavepoint(kMark);
  return done;
}

}  // namespace

std::string listDescription(std::int64_t supplier) {
  std::string n = std::to_string(supplier);
  return "PROV" + std::string(n.size() < 6 ? 6 - n.size() : 0, ' ') + n;
}

bool pprovlst(std::int64_t supplier, std::int64_t& list1, std::int64_t& list2) {
  runtime::applyModuleSettings();
  const std::string description = listDescription(supplier);
  const bool low = supplier < 100000;
  const std::int64_t local = firstFree(low ? 100000 + supplier : 3, description, 1);
  // A local list made when no dollar list can be stays, committed, named by no supplier.
  const std::int64_t dollar = local == 0 ? 0 : firstFree(low ? 200000 + supplier : 4, description, 2);
  // Lists whose commit failed (it has been told) are none: the fields stay as they came and
  // the next pass tries again.
  const bool committed = db::conn().commit().ok();
  if (dollar == 0 || !committed) return false;
  list1 = local;
  list2 = dollar;
  return true;
}

void pprovlsn(std::int64_t supplier, std::int64_t& list1, std::int64_t& list2) {
  runtime::applyModuleSettings();
  // A list of 0 is no list: it is nobody's to share. Each list is looked for through its own
  // column's index (an OR of the two columns scans every supplier), and only whether
  // another supplier holds one counts.
  db::Statement& other = db::declare(
      "PPROVLSN", "P23692",
      "SELECT ProvLst2, ProvLst1, Nro_acreed FROM ACREED WHERE ProvLst1 = ? AND ProvLst1 > 0 AND Nro_acreed <> ? "
      "UNION ALL "
      "SELECT ProvLst2, ProvLst1, Nro_acreed FROM ACREED WHERE ProvLst2 = ? AND ProvLst2 > 0 AND Nro_acreed <> ?",
      {{db::integer(6), db::integer(6), db::integer(6), db::integer(6)},
       {db::integer(6), db::integer(6), db::integer(6)},
       1});
  other.set(1, list1);
  other.set(2, supplier);
  other.set(3, list2);
  other.set(4, supplier);
  const bool shared = other.firstOnly().ok();
  if (shared) return;
  if (!runtime::dialogs().askTitled(kReleaseQuestion, kListsTitle, true)) return;
  // Product by product, each committed, while the supplier still names both lists: a run cut
  // short leaves lists partly emptied that the next release finishes. Then the lists' rows go
  // with the supplier's naming of them, in one commit.
  for (std::int64_t list : {list1, list2})
    if (list != 0) (void)emptyList(list);
  if (!releaseRows(supplier, list1, list2)) return;
  // A commit that failed (it has been told) leaves the lists the supplier's.
  if (!db::conn().commit().ok()) return;
  list1 = 0;
  list2 = 0;
}

void pdellist(std::int64_t list) {
  runtime::applyModuleSettings();
  if (emptyList(list)) (void)removeListRow(list);
}

std::string pchklstp(std::int64_t list1, std::int64_t list2) {
  runtime::applyModuleSettings();
  // The same text under two names, one per list.
  auto passes = [](const char* name, std::int64_t list, std::int64_t currency) {
    db::Statement& s = db::declare(
        "PCHKLSTP", name, "SELECT Cod_lista, ListaTipo, Cod_moneda FROM LISTA WHERE Cod_lista = ? ORDER BY Cod_lista",
        {{db::integer(6)}, {db::integer(6), db::text(1), db::integer(2)}, 1});
    s.set(1, list);
    if (!s.firstOnly().ok()) return false;
    const bool ok = s.integer(3) == currency && !db::rtrim(s.text(2)).empty();
    // The user may answer; the list's read is over either way.
    (void)runtime::cancelPrompt();
    return ok;
  };
  if (list1 > 0 && !passes("P04722", list1, 1)) return "N";
  if (list2 > 0 && !passes("P04723", list2, 2)) return "N";
  return "S";
}

void registerPriceLists() {
  runtime::registerProcedure("pprovlst", [](const runtime::Args& a) {
    pprovlst(a.integer(0), a.integer(1), a.integer(2));
  });
  runtime::registerProcedure("pprovlsn", [](const runtime::Args& a) {
    pprovlsn(a.integer(0), a.integer(1), a.integer(2));
  });
  runtime::registerProcedure("pdellist", [](const runtime::Args& a) { pdellist(a.integer(0)); });
  runtime::registerProcedure("pchklstp", [](const runtime::Args& a) {
    a.text(2) = pchklstp(a.integer(0), a.integer(1));
  });
}

}  // namespace suppliers
