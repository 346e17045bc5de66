#pragma once
// A fresh test database per test, on each backend.
#include <gtest/gtest.h>

#include <optional>

#include "tests/support/testdb.h"

namespace dbtest {

class DatabaseTest : public ::testing::TestWithParam<db::Backend> {
 protected:
  void SetUp() override { db_.emplace(GetParam()); }
  // False when the backend was skipped or failed to set up; SetUp overrides stop then.
  bool ready() const { return db_ && db_->available(); }
  testsupport::TestDatabase& db() { return *db_; }
  db::Connection& conn() { return db_->conn(); }

  std::optional<testsupport::TestDatabase> db_;
};

#define QUORVEL_ON_BACKENDS(suite)                                                  \
  INSTANTIATE_TEST_SUITE_P(Backends, suite, ::testing::ValuesIn(testsupport::backends()), \
                           testsupport::backendName)

}  // namespace dbtest
