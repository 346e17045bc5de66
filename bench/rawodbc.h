#pragma once
// One statement straight through the ODBC C API, on a connection of its own: what a
// benchmark sets beside the layer's figures. Prepared once; the caller binds parameters and
// columns to buffers of its own through handle(), so nothing is converted after the fetch.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "bench/benchdb.h"
#include "bench/ratio.h"
#include "db/connection.h"

namespace bench {

inline void check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE h, const char* what) {
  if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA) return;
  SQLCHAR state[6] = {}, text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len);
  throw std::runtime_error(std::string(what) + ": " + reinterpret_cast<char*>(state) + " " +
                           reinterpret_cast<char*>(text));
}

class RawStatement {
 public:
  // The statement on a connection of its own to the benchmark's database.
  RawStatement(const BenchDatabase& database, const std::string& sql) {
    const db::ConnectionSettings& settings = database.settings();
    const std::string connection = database.kind() == db::Backend::Sqlite
                                       ? settings.connectionString
                                       : "DSN=" + settings.dataSource + ";UID=" + settings.user +
                                             ";PWD=" + settings.password + ";Protocol=7.4-2;";
    const std::string& searchPath = database.schemaName();
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, env_, "env");
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_, "dbc");
    check(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)connection.c_str(), SQL_NTS, nullptr, 0,
                           nullptr, SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_, "connect");
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_), SQL_HANDLE_DBC, dbc_, "stmt");
    // The session compares as the program's does, so that the statement returns the same rows.
    char dbms[64] = {};
    SQLGetInfo(dbc_, SQL_DBMS_NAME, dbms, sizeof dbms, nullptr);
    if (std::string(dbms).starts_with("SQLite")) {
      check(SQLExecDirect(stmt_, (SQLCHAR*)"PRAGMA case_sensitive_like=ON", SQL_NTS), SQL_HANDLE_STMT, stmt_, "like");
      SQLFreeStmt(stmt_, SQL_CLOSE);
    }
    if (!searchPath.empty()) {
      std::string set = "SET search_path TO " + searchPath;  // our own schema name
      check(SQLExecDirect(stmt_, (SQLCHAR*)set.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt_, "path");
      SQLFreeStmt(stmt_, SQL_CLOSE);
    }
    check(SQLPrepare(stmt_, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt_, "prepare");
  }
  RawStatement(const RawStatement&) = delete;
  RawStatement& operator=(const RawStatement&) = delete;
  ~RawStatement() {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  SQLHSTMT handle() const { return stmt_; }
  // Rows fetched: up to max, or every row when max < 0.
  int load(int max) {
    check(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_, "execute");
    int n = 0;
    while ((max < 0 || n < max) && SQL_SUCCEEDED(SQLFetch(stmt_))) ++n;
    SQLFreeStmt(stmt_, SQL_CLOSE);
    return n;
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
};

// The main of a benchmark set beside the bare driver: registerAll(kind, name) for SQLite and,
// when QUORVEL_TEST_PG_DSN is set, for PostgreSQL; done() drops what the runs built; then
// the table of goals.
inline int runOnBackends(int argc, char** argv, void (*registerAll)(db::Backend, const char*),
                         void (*done)()) {
  benchmark::Initialize(&argc, argv);
  registerAll(db::Backend::Sqlite, "Sqlite");
  const char* pg = std::getenv("QUORVEL_TEST_PG_DSN");
  if (pg && *pg) registerAll(db::Backend::Postgres, "Postgres");
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  db::setDefaultConnection(nullptr);
  done();
  printGoals();
  return 0;
}

// One benchmark, timed in milliseconds of real time.
template <class... Args>
void registerTimed(const std::string& name, void (*fn)(benchmark::State&, Args...), Args... args) {
  benchmark::RegisterBenchmark(name.c_str(), fn, args...)->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace bench
