#pragma once
// A throw-away database for one benchmark run: a temporary SQLite file, or a schema of its
// own on the PostgreSQL server the tests use (QUORVEL_TEST_PG_DSN, _USER, _PASSWORD).
// Dropped at the end of the run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/connection.h"
#include "db/schema.h"

namespace bench {

inline std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// A series 1..n (its column i) as a row source of the backend, for filling tables.
inline std::string series(db::Backend kind, const std::string& n) {
  return kind == db::Backend::Postgres
             ? "generate_series(1, " + n + ") AS s(i)"
             : "(WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " + n +
                   ") SELECT i FROM s) AS s";
}

class BenchDatabase {
 public:
  // name (letters, digits, _) tells the file or schema apart from other benchmarks'. On SQLite
  // `file`, when given, is the database (one that the program made), else one of its own.
  BenchDatabase(db::Backend kind, const std::string& name, const db::Schema& schema = db::schema(),
                const std::string& file = {})
      : kind_(kind) {
    db::Status status;
    if (kind == db::Backend::Sqlite) {
      std::string dir = env("TMPDIR").empty() ? "/tmp" : env("TMPDIR");
      file_ = !file.empty() ? file : dir + "/quorvel-" + name + "-" + std::to_string(getpid()) + ".db";
      settings_ = db::embeddedSettings(file_);
    } else {
      settings_.dataSource = env("QUORVEL_TEST_PG_DSN");
      settings_.user = env("QUORVEL_TEST_PG_USER");
      settings_.password = env("QUORVEL_TEST_PG_PASSWORD");
      auto admin = db::Connection::open(settings_, status);
      if (!admin) throw std::runtime_error("PostgreSQL: " + db::errorText(status));
      schema_ = name + "_" + std::to_string(getpid());
      status = admin->executeDirect("CREATE SCHEMA " + schema_);
      if (status.ok()) status = admin->commit();
      if (!status.ok()) throw std::runtime_error(db::errorText(status));
      settings_.searchPath = schema_;
    }
    conn_ = db::Connection::open(settings_, status);
    if (!conn_) throw std::runtime_error(db::errorText(status));
    if (!(status = db::createSchema(*conn_, schema)).ok()) throw std::runtime_error(db::errorText(status));
  }
  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;
  ~BenchDatabase() {
    if (db::defaultConnection() == conn_.get()) db::setDefaultConnection(nullptr);
    conn_.reset();
    if (!file_.empty())
      for (const char* suffix : {"", "-wal", "-shm"}) std::remove((file_ + suffix).c_str());
    if (!schema_.empty()) {
      db::Status status;
      db::ConnectionSettings admin = settings_;
      admin.searchPath.clear();
      if (auto c = db::Connection::open(admin, status)) {
        status = c->executeDirect("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
        if (status.ok()) (void)c->commit();
      }
    }
  }

  db::Backend kind() const { return kind_; }
  // A series 1..n as a row source of the backend, for filling tables.
  std::string series(const std::string& n) const { return bench::series(kind_, n); }
  // The end of the fill: statistics for PostgreSQL's planner, then the commit.
  void finishFill(std::initializer_list<const char*> tables) {
    if (kind_ == db::Backend::Postgres)
      for (const char* t : tables) run(std::string("ANALYZE ") + t);
    db::Status status = conn_->commit();
    if (!status.ok()) throw std::runtime_error(db::errorText(status));
  }
  // A statement of the fill; a failure ends the run. On PostgreSQL it waits for the locks it
  // needs as long as a loaded server takes (a DROP behind a read still open elsewhere), the
  // program's short lock wait put back after it; each committed on its own, as a VACUUM runs
  // outside any transaction.
  void run(const std::string& sql) {
    const bool server = kind_ == db::Backend::Postgres;
    db::Status status;
    if (server)
      status = committed(
          "SELECT set_config('quorvel.wait', current_setting('lock_timeout'), false), "
          "set_config('lock_timeout', '30s', false)");
    if (status.ok()) status = server ? committed(sql) : conn_->executeDirect(sql);
    if (server) {
      const db::Status back = committed("SELECT set_config('lock_timeout', current_setting('quorvel.wait'), false)");
      if (status.ok()) status = back;
    }
    if (!status.ok()) throw std::runtime_error(db::errorText(status) + " in " + sql);
  }
  db::Connection& conn() { return *conn_; }
  const db::ConnectionSettings& settings() const { return settings_; }
  const std::string& schemaName() const { return schema_; }

 private:
  db::Status committed(const std::string& sql) {
    db::Status status = conn_->executeDirect(sql);
    return status.ok() ? conn_->commit() : status;
  }

  db::Backend kind_;
  db::ConnectionSettings settings_;
  std::string file_, schema_;
  std::unique_ptr<db::Connection> conn_;
};

// The filled databases of kind T, one per backend, for the whole run.
template <class T>
std::map<db::Backend, std::unique_ptr<T>>& allShared() {
  static std::map<db::Backend, std::unique_ptr<T>> all;
  return all;
}
// The filled database of kind T of a backend, made the first time it is asked for (and then
// `first` runs: the modules the benchmarks register), as the default connection.
template <class T>
T& shared(db::Backend kind, void (*first)() = nullptr) {
  auto& b = allShared<T>()[kind];
  if (!b) {
    b = std::make_unique<T>(kind);
    if (first) first();
  }
  db::setDefaultConnection(&b->conn());
  return *b;
}
// Drops them all (their files and schemas go with them).
template <class T>
void dropShared() {
  db::setDefaultConnection(nullptr);
  allShared<T>().clear();
}

// PostgreSQL runs only where the tests' server is named.
inline bool skipWithoutServer(benchmark::State& state, db::Backend kind) {
  if (kind == db::Backend::Postgres && env("QUORVEL_TEST_PG_DSN").empty()) {
    state.SkipWithError("QUORVEL_TEST_PG_DSN not set");
    return true;
  }
  return false;
}

}  // namespace bench
