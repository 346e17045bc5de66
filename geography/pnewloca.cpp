#include "geography/pnewloca.h"

#include <string>

#include "runtime/dialogs.h"

namespace geography {
namespace {

constexpr std::int64_t kFirstAutomatic = 1901;
constexpr std::int64_t kHighest = 99999;  // five digits

// The first gap after the lowest code above 1900, as the rows stand now. A cancel ends the
// search at the row reached: the code after it.
std::int64_t firstFree(db::Statement& read, const std::function<bool()>& cancel) {
  std::int64_t previous = 0;
  db::Cursor cursor(read);
  for (const db::Status* st = &read.first(db::Lock::Retry); st->ok(); st = &read.fetch(db::Lock::Retry)) {
    std::int64_t current = read.integer(1);
    if (previous == 0) previous = current;
    if (previous + 1 < current) return previous + 1;
    previous = current;
    if (cancel && cancel()) break;
  }
  return previous == 0 ? kFirstAutomatic : previous + 1;
}

}  // namespace

void pnewloca(db::Connection& c, std::int64_t& code, const std::function<bool()>& cancel) {
  code = 0;
  db::Statement& read =
      c.declare({"PNEWLOCA", "P21722"},
                db::Sql("SELECT Cod_loc FROM LOCALI WHERE Cod_loc > 1900 ORDER BY Cod_loc "),
                db::Write::No, {{}, {db::integer(5)}});
  // The empty name is the column's 30 blanks, as every other row holds it: SQLite does not
  // pad a CHAR constant.
  db::Statement& insert =
      c.declare({"PNEWLOCA", "P21723"},
                db::Sql("INSERT INTO LOCALI (Cod_loc, Des_loc, LocMTSS) VALUES (?, '" + std::string(30, ' ') + "', 0)"),
                db::Write::Yes, {{db::integer(5)}, {}});
  const std::int64_t found = firstFree(read, cancel);
  if (found > kHighest) {
    runtime::message("No quedan códigos de localidad libres");
    return;
  }
  insert.set(1, found);
  // A code another workstation stored meanwhile (or the one after a cancel) is that
  // locality's: nothing is inserted, and the code goes back all the same.
  const db::Status& st = insert.execute(db::Lock::Retry);
  if (!st.ok() && st.code != db::kDuplicate) return;  // the status check has spoken
  if (c.commit().ok()) code = found;
}

void pnewloca(std::int64_t& code) { pnewloca(db::conn(), code, runtime::cancelPrompt); }

}  // namespace geography
