#pragma once
// A fresh test database per test, on each backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "tests/support/testdb.h"

namespace dbtest {

class DatabaseTest : public ::testing::TestWithParam<db::Backend> {
 protected:
  // A backend that cannot be reached skips the test (fails it under CI=true) here, so that
  // neither prepare() nor the test body runs without a database.
  void SetUp() override {
    db_.emplace(GetParam());
    if (ready()) {
      prepare();
    } else if (!IsSkipped() && !HasFailure()) {
      FAIL() << "the test database is not available";
    }
  }
  // The fixture's own set-up, on a database that is there: fixtures seed their rows here,
  // never in a SetUp of their own, so that no body runs on a missing database.
  virtual void prepare() {}
  testsupport::TestDatabase& db() { return *db_; }
  db::Connection& conn() { return db_->conn(); }
#ifdef QUORVEL_DBINIT
  // The init tool's command line for this test's database; the password travels in the
  // environment, as an administrator passes it.
  std::string initTool() {
    const auto& settings = db().settings();
    std::string command = QUORVEL_DBINIT;
    if (GetParam() == db::Backend::Sqlite) return command + " --sqlite " + settings.file;
    setenv("QUORVEL_TEST_DBINIT_PASSWORD", settings.password.c_str(), 1);
    return command + " --dsn " + settings.dataSource + " --user " + settings.user +
           " --password-env QUORVEL_TEST_DBINIT_PASSWORD --schema " + settings.searchPath;
  }
#endif

  std::optional<testsupport::TestDatabase> db_;

 private:
  bool ready() const { return db_ && db_->available(); }
};

#define QUORVEL_ON_BACKENDS(suite)                                                  \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::ValuesIn(testsupport::backends()), \
                           testsupport::backendName)

// A suite that needs rows locked by two workstations at once, which SQLite (one write lock
// for the whole database) cannot have: on PostgreSQL only, skipped in the set-up like any
// suite whose backend is not there.
#define QUORVEL_ON_POSTGRES(suite)                                                   \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::Values(db::Backend::Postgres), \
                           testsupport::backendName)

}  // namespace dbtest
