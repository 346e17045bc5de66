#pragma once
// Test databases on both backends. SQLite always; PostgreSQL when QUORVEL_TEST_PG_DSN
// names a data source (with QUORVEL_TEST_PG_USER / QUORVEL_TEST_PG_PASSWORD). Under
// CI=true an unreachable PostgreSQL fails the test instead of skipping it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/schema.h"

namespace db {
// Readable test names: ".../Sqlite, where GetParam() = Sqlite".
inline void PrintTo(Backend backend, std::ostream* os) {
  *os << (backend == Backend::Sqlite ? "Sqlite" : "Postgres");
}
}  // namespace db

namespace testsupport {

// The workstation name every test database registers.
inline constexpr const char* kWorkstation = "TESTWKST";

// Backends to run database tests on: {Sqlite, Postgres}. Postgres is always listed;
// a TestDatabase on it skips (or fails under CI) when no server is configured.
std::vector<db::Backend> backends();
// CI=true: what a test needs and cannot reach fails it instead of skipping it.
bool underCi();
// A program from outside that a test needs is missing: the test is skipped, or under CI,
// where scripts/setup.sh installs it, failed. From a set-up: `return missingTool(...);`.
void missingTool(std::string_view what);
std::string backendName(const ::testing::TestParamInfo<db::Backend>& info);

// Records what the status check shows instead of showing it.
class RecordingReporter : public db::Reporter {
 public:
  void error(const db::Status& status) override { errors.push_back(db::errorText(status)); }
  void fatal(const db::Status& status) override { fatals.push_back(db::fatalText(status)); }
  void lockWait() override { ++lockWaits; }
  std::vector<std::string> errors;
  std::vector<std::string> fatals;
  std::atomic<int> lockWaits{0};  // read by a releasing thread in locking tests
};

// A fresh, empty database with the whole schema and kWorkstation registered; it becomes
// the default connection and installs a RecordingReporter. On PostgreSQL each instance
// works in a schema of its own, so tests may run in parallel; it is dropped afterwards.
// Construct it in SetUp(); when the backend is unavailable it calls GTEST_SKIP (or fails
// under CI), and available() is false.
class TestDatabase {
 public:
  explicit TestDatabase(db::Backend backend);
  ~TestDatabase();
  bool available() const { return conn_ != nullptr; }

  db::Backend backend() const { return backend_; }
  db::Connection& conn() { return *conn_; }
  RecordingReporter& reporter() { return reporter_; }
  // How conn() was opened (the password included: never print it).
  const db::ConnectionSettings& settings() const { return settings_; }
  // Another connection to the same database (a second workstation, for locking tests).
  // Close it before the TestDatabase goes, or its locks keep the schema from being dropped.
  std::unique_ptr<db::Connection> second();
  // Runs SQL directly and commits; fails the test on error.
  void exec(std::string_view sql);
  // The single integer of a query such as SELECT COUNT(*); fails the test on error.
  std::int64_t scalar(std::string_view sql);
  // The same on another connection, e.g. to see what second() sees.
  std::int64_t scalar(db::Connection& on, std::string_view sql);

 private:
  void open();  // the constructor's work; gtest's FAIL and SKIP need a void function

  db::Backend backend_;
  db::ConnectionSettings settings_;
  std::string file_;    // SQLite
  std::string schema_;  // PostgreSQL
  RecordingReporter reporter_;
  std::unique_ptr<db::Connection> conn_;
};

}  // namespace testsupport
