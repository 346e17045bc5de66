#pragma once
// Statements straight through the ODBC C API: what a benchmark sets beside the program's
// figures. Prepared once; parameters and columns are bound to buffers of their own, so
// nothing is converted after the fetch.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "bench/benchdb.h"
#include "bench/odbccheck.h"
#include "bench/ratio.h"
#include "db/connection.h"

namespace bench {

// A connection of its own to the benchmark's database through the bare driver, its session
// comparing as the program's does, so that the same statements return the same rows.
// Without autocommit, commit() ends each transaction.
class BareConnection {
 public:
  explicit BareConnection(const BenchDatabase& database, bool autocommit = true) {
    const db::ConnectionSettings& settings = database.settings();
    const std::string connection = database.kind() == db::Backend::Sqlite
                                       ? settings.connectionString
                                       : "DSN=" + settings.dataSource + ";UID=" + settings.user +
                                             ";PWD=" + settings.password + ";Protocol=7.4-2;";
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, env_, "env");
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_, "dbc");
    check(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)connection.c_str(), SQL_NTS, nullptr, 0,
                           nullptr, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_, "connect");
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_HANDLE_DBC, dbc_, "stmt");
    char dbms[64] = {};
    SQLGetInfo(dbc_, SQL_DBMS_NAME, dbms, sizeof dbms, nullptr);
    if (std::string(dbms).starts_with("SQLite")) {
      check(SQLExecDirect(stmt, (SQLCHAR*)"PRAGMA case_sensitive_like=ON", SQL_NTS), SQL_HANDLE_STMT, stmt, "like");
      SQLFreeStmt(stmt, SQL_CLOSE);
    }
    if (!database.schemaName().empty()) {
      std::string set = "SET search_path TO " + database.schemaName();  // our own schema name
      check(SQLExecDirect(stmt, (SQLCHAR*)set.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt, "path");
      SQLFreeStmt(stmt, SQL_CLOSE);
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    if (!autocommit) {
      SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT);  // the session's settings stand
      check(SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0), SQL_HANDLE_DBC, dbc_,
            "autocommit");
    }
  }
  BareConnection(const BareConnection&) = delete;
  BareConnection& operator=(const BareConnection&) = delete;
  ~BareConnection() {
    SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  SQLHDBC handle() const { return dbc_; }
  void commit() { check(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT), SQL_HANDLE_DBC, dbc_, "commit"); }
  // A statement of the session's own, a setting of its planner, run at once.
  void execute(const std::string& sql) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt), SQL_HANDLE_DBC, dbc_, "stmt");
    const SQLRETURN r = SQLExecDirect(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS);
    SQLFreeStmt(stmt, SQL_CLOSE);
    try {
      check(r, SQL_HANDLE_STMT, stmt, sql.c_str());
    } catch (...) {
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      throw;
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
};

class RawStatement {
 public:
  // How a statement runs: prepared once, or sent with its values at each run, so that a
  // server plans it for them (never one plan kept for any values).
  enum class Run { Prepared, Direct };
  // The statement on a connection of its own to the benchmark's database, after the
  // session's own statements (settings of its planner), if any.
  RawStatement(const BenchDatabase& database, const std::string& sql, Run run = Run::Prepared,
               const std::vector<std::string>& session = {})
      : own_(std::make_unique<BareConnection>(database)) {
    for (const std::string& setting : session) own_->execute(setting);
    if (run == Run::Direct) {
      allocate(*own_);
      direct_ = sql;
      return;
    }
    prepare(*own_, sql);
  }
  // The statement on a connection shared with others.
  RawStatement(BareConnection& connection, const std::string& sql) { prepare(connection, sql); }
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;
  ~RawStatement() { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }

  SQLHSTMT handle() const { return stmt_; }
  // Rows fetched: up to max, or every row when max < 0; each, when given, tells the row fetched.
  int load(int max, const std::function<void()>& each = {}) {
    if (direct_.empty())
      check(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_, "execute");
    else
      check(SQLExecDirect(stmt_, (SQLCHAR*)direct_.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt_, "execute");
    int n = 0;
    while ((max < 0 || n < max) && SQL_SUCCEEDED(SQLFetch(stmt_))) {
      ++n;
      if (each) each();
    }
    SQLFreeStmt(stmt_, SQL_CLOSE);
    return n;
  }

 private:
  void allocate(BareConnection& connection) {
    check(SQLAllocHandle(SQL_HANDLE_STMT, connection.handle(), &stmt_), SQL_HANDLE_DBC, connection.handle(), "stmt");
  }
  void prepare(BareConnection& connection, const std::string& sql) {
    allocate(connection);
    check(SQLPrepare(stmt_, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt_, "prepare");
  }

  std::unique_ptr<BareConnection> own_;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::string direct_;  // the text sent at each run; empty: prepared
};

// A statement with its parameters (whole numbers, or texts: decimals and dates as their
// text) and every result column bound to buffers of its own, as a C program would write it.
// After a run the columns hold the last row fetched.
class BareRead {
 public:
  using Param = std::variant<std::int64_t, std::string>;
  BareRead(BareConnection& connection, const std::string& sql, std::vector<Param> params, int columns)
      : raw_(connection, sql), params_(params.size()), cols_(columns), colInds_(columns) {
    for (int c = 0; c < columns; ++c)
      check(SQLBindCol(raw_.handle(), static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, cols_[c].data(), cols_[c].size(),
                       &colInds_[c]),
            SQL_HANDLE_STMT, raw_.handle(), "column");
    for (std::size_t i = 0; i < params.size(); ++i) set(static_cast<int>(i) + 1, std::move(params[i]));
  }
  // Parameter i (from 1): a whole number changes in its buffer, a text is bound again.
  void set(int i, Param value) {
    Bound& p = params_.at(i - 1);
    const auto n = static_cast<SQLUSMALLINT>(i);
    if (auto* v = std::get_if<std::int64_t>(&value)) {
      p.integer = *v;
      if (p.bound == Kind::Integer) return;
      p.bound = Kind::Integer;
      check(SQLBindParameter(raw_.handle(), n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, &p.ind),
            SQL_HANDLE_STMT, raw_.handle(), "param");
      return;
    }
    p.text = std::move(std::get<std::string>(value));
    p.bound = Kind::Text;
    p.ind = static_cast<SQLLEN>(p.text.size());
    check(SQLBindParameter(raw_.handle(), n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, std::max<std::size_t>(1, p.text.size()),
                           0, p.text.data(), static_cast<SQLLEN>(p.text.size() + 1), &p.ind),
          SQL_HANDLE_STMT, raw_.handle(), "param");
  }
  int run(int max = -1) { return raw_.load(max); }
  // For a caller that fetches the rows itself, reading each as its cursor stands on it.
  SQLHSTMT handle() const { return raw_.handle(); }
  // Column c (from 1) of the last row fetched.
  const char* text(int c) const { return cols_.at(c - 1).data(); }
  std::int64_t integer(int c) const { return std::strtoll(text(c), nullptr, 10); }

 private:
  enum class Kind { None, Integer, Text };
  struct Bound {
    Kind bound = Kind::None;
    SQLBIGINT integer = 0;
    std::string text;
    SQLLEN ind = 0;
  };
  RawStatement raw_;
  std::vector<Bound> params_;
  std::vector<std::array<char, 4004>> cols_;
  std::vector<SQLLEN> colInds_;
};

// What the rows a benchmark's work should list are read with: the statement as declared,
// through the bare driver, on a session of its own whose planner joins by nested loops on
// PostgreSQL alone (the rows are the statement's whatever its plan: so it reads the first
// table in its order, and never all of it through a join, whatever the statistics).
inline std::vector<std::string> referenceSession(db::Backend kind) {
  if (kind != db::Backend::Postgres) return {};
  return {"SET enable_hashjoin = off", "SET enable_mergejoin = off"};
}

// The main of a benchmark set beside the bare driver: registerAll(kind, name) for SQLite and,
// when QUORVEL_TEST_PG_DSN is set, for PostgreSQL; done() drops what the runs built; then
// the table of goals. The program's exit status follows (exitStatus) once any other table is
// printed.
inline void runOnBackends(int argc, char** argv, void (*registerAll)(db::Backend, const char*), void (*done)()) {
  benchmark::Initialize(&argc, argv);
  registerAll(db::Backend::Sqlite, "Sqlite");
  const char* pg = std::getenv("QUORVEL_TEST_PG_DSN");
  if (pg && *pg) registerAll(db::Backend::Postgres, "Postgres");
  runBenchmarks();
  benchmark::Shutdown();
  db::setDefaultConnection(nullptr);
  done();
  printGoals();
}

// One benchmark, timed in milliseconds of real time.
template <class... Args>
void registerTimed(const std::string& name, void (*fn)(benchmark::State&, Args...), Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), fn, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace bench
