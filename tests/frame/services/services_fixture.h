#pragma once
// A test database per backend with this workstation set to the one testsupport registers.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frame/services/workstation.h"
#include "tests/support/scripted.h"
#include "tests/support/testdb.h"

namespace servicestest {

// Opens the database for the workstation that testsupport registers.
class Workstation {
 protected:
  void open(db::Backend backend) {
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    db_ = std::make_unique<testsupport::TestDatabase>(backend);
  }
  void close() {
    db_.reset();
    frame::setWorkstationNameOverride(std::nullopt);
  }
  testsupport::TestDatabase& db() { return *db_; }

  testsupport::ScriptedDialogs dialogs_;  // installed while the fixture lives
  std::unique_ptr<testsupport::TestDatabase> db_;
};

class ServicesTest : public ::testing::TestWithParam<db::Backend>, protected Workstation {
 protected:
  void SetUp() override {
    open(GetParam());
    if (db_->available()) seed();
  }
  void TearDown() override { close(); }
  // The rows a suite adds to the fresh database.
  virtual void seed() {}
};

}  // namespace servicestest
