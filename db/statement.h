#pragma once
// Prepared statements, declared once per process by module and statement name.
// The ODBC C API stays inside db/.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"
#include "db/types.h"

namespace db {

// A statement's identity and its SQL text are different types, so one cannot be passed
// for the other.
struct StatementName {
  std::string module;  // upper case, e.g. "TORIGEN"
  std::string name;    // e.g. "T03632"
};
class Sql {
 public:
  explicit Sql(std::string text) : text_(std::move(text)) {}
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// The write flag: plain read, write (INSERT, UPDATE, DELETE), or locking read of a row.
// A locking read is rendered by the dialect (FOR UPDATE NOWAIT, or a write transaction).
enum class Write { No, Yes, Lock };

// Lock action of the retry loop: 0 reports 103 to the caller, 1 retries silently.
enum class Lock { Report = 0, Retry = 1 };

// Parameters and result columns, in order, with their widths. limit > 0 bounds the
// rows a SELECT may return (rendered by the dialect), so no driver reads more than a
// caller can use. A text of width 0 is bound and read as it is, neither padded nor cut
// (LIKE patterns: a padded pattern matches other rows).
struct Shape {
  std::vector<Spec> params;
  std::vector<Spec> columns;
  int limit = 0;
  // Only whether a row comes back is read (an existence check written with the columns of
  // its original text): no columns are declared and the text's own are not bound.
  bool rowsOnly = false;
  // In place of limit, the bound comes with each run: the last parameter (a whole number),
  // for a statement read a chunk at a time.
  bool limitParameter = false;
  // On a server, never kept prepared long enough to fall to one plan for any values, as a
  // prepared statement may after a few runs: each run is planned for its own values, the
  // text parsed once for every five runs.
  bool unprepared = false;
  friend bool operator==(const Shape&, const Shape&) = default;
};

class Connection;
struct StatementImpl;

class Statement {
 public:
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  const StatementName& id() const { return id_; }
  Write write() const { return write_; }
  const Shape& shape() const { return shape_; }
  const std::string& sql() const { return sql_.text(); }

  // Parameters are counted from 1; an index past them throws std::out_of_range. Texts are
  // blank-padded or cut to the parameter's width; numbers and decimals are converted to the
  // parameter's kind, decimals rounded to its scale. A value the column cannot hold (more
  // digits than its width, an impossible date, a text that is not UTF-8 or holds a NUL, a
  // text that is no number for a number) is refused: the next execute() returns status 500
  // with SQLSTATE 22xxx and a text naming the statement and parameter, shown as an error,
  // and nothing reaches the server.
  void set(int index, std::int64_t value);
  void set(int index, const Decimal& value);
  void set(int index, std::string_view value);
  void set(int index, const char* value) { set(index, std::string_view(value)); }
  void set(int index, const std::string& value) { set(index, std::string_view(value)); }
  void set(int index, const Date& value);
  void set(int index, const DateTime& value);
  void set(int index, const Value& value);

  // Runs the statement in the retry loop. The first run prepares it and checks the declared
  // parameters and columns against the text: a mismatch is status 999 naming the statement. a SELECT opens its cursor (a Cursor, below, closes it),
  // a write executes. Status 103 is retried silently under Lock::Retry (for lockPatience(),
  // then as long as the reporter's retryLocked() wants; else returned) and returned
  // under Lock::Report; 105 and 500 are shown and returned; 999 is shown and stops.
  // A write or locking read first joins the connection's write transaction (on SQLite one
  // that takes the database's write lock at once and holds it until the commit). A write that matches
  // no row is status 0 with rowCount() 0.
  const Status& execute(Lock action = Lock::Retry);
  // Next row of an open cursor: 0, or 101 at the end (which also closes the cursor).
  // At 101 the columns keep the last row's values.
  const Status& fetch(Lock action = Lock::Retry);
  // execute() then fetch(): the first row, or 101.
  const Status& first(Lock action = Lock::Retry);
  // first(), and the cursor closed at once: a read whose first row is all it needs.
  const Status& firstOnly(Lock action = Lock::Retry);
  // Closes the cursor and keeps the prepared statement. Harmless when nothing is open.
  // The columns keep the row last fetched.
  void release();
  // Rows changed by the last write.
  std::int64_t rowCount() const;

  const Status& status() const { return status_; }

  // Columns of the current row, counted from 1 (past them std::out_of_range). Texts come blank-padded to the width and
  // cut to it; decimals at the column's scale; a NULL (the missing side of an outer join)
  // reads as blanks, 0, the empty date or date-time. Each accessor converts from the column's kind.
  std::int64_t integer(int column) const;
  Decimal decimal(int column) const;
  const std::string& text(int column) const;
  Date date(int column) const;
  DateTime dateTime(int column) const;
  Value value(int column) const;

 private:
  friend class Connection;
  Statement(Connection& connection, StatementName id, Sql sql, Write write, Shape shape);

  Connection& connection_;
  StatementName id_;
  Sql sql_;
  Write write_;
  Shape shape_;
  Status status_;
  std::unique_ptr<StatementImpl> impl_;
};

// The table a statement's text reads or writes first (after FROM, INTO or UPDATE), in
// capitals: the one named when its row stays locked.
std::string lockedTable(std::string_view sql);

// A cursor closed by scope. Whatever opens a statement's cursor (execute, first) does it
// under a Cursor, which releases it when its scope ends, on every way out (early returns
// and exceptions too), so that no branch has to remember a release:
//   auto& s = level.lock();
//   db::Cursor cursor(s);  // beside the statement, as a lock_guard stands by its mutex ...
//   if (!s.first(db::Lock::Report).ok()) return false;
//   db::Cursor rows(stmt);  // ... or read through it: rows.first(), rows.fetch(), rows->text(1)
// A read that needs its first row alone takes no guard: s.firstOnly() closes at once and
// the row stays readable. To close before later work of the same function (a write, a
// commit, a call that may run the statement again), give the Cursor a block that ends
// there. An explicit release() stays only where a cursor outlives every scope (a list read
// as it scrolls), with a line saying why.
class Cursor {
 public:
  explicit Cursor(Statement& statement) : s_(statement) {}
  Cursor(const Cursor&) = delete;
  Cursor& operator=(const Cursor&) = delete;
  ~Cursor() { s_.release(); }
  const Status& execute(Lock action = Lock::Retry) { return s_.execute(action); }
  const Status& fetch(Lock action = Lock::Retry) { return s_.fetch(action); }
  const Status& first(Lock action = Lock::Retry) { return s_.first(action); }
  Statement& operator*() const { return s_; }
  Statement* operator->() const { return &s_; }

 private:
  Statement& s_;
};

}  // namespace db
