#include "tests/support/testdb.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

namespace testsupport {
namespace {

std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

db::ConnectionSettings postgresSettings() {
  db::ConnectionSettings s;
  s.dataSource = env("QUORVEL_TEST_PG_DSN");
  s.user = env("QUORVEL_TEST_PG_USER");
  s.password = env("QUORVEL_TEST_PG_PASSWORD");
  return s;
}

// An unused file name in the temporary folder; SQLite creates the file.
std::string tempDatabaseFile() {
  std::string dir = env("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  std::string pattern = dir + "/quorvel-test-XXXXXX";
  int fd = mkstemp(pattern.data());
  if (fd >= 0) close(fd);
  return pattern;
}

std::atomic<int> schemaCounter{0};

// Schema set-up and clean-up may wait for the catalogue on a busy server. They run on a
// connection of their own, so that the tests' connection keeps the program's no-wait
// setting while every statement of the set-up, before and after its commits, may wait.
constexpr const char* kPatient = "SET lock_timeout = '30s'";

}  // namespace

bool underCi() { return env("CI") == "true"; }

void missingTool(std::string_view what) {
  if (underCi()) FAIL() << what << " missing (CI installs it: scripts/setup.sh)";
  GTEST_SKIP() << what << " missing (scripts/setup.sh)";
}

std::vector<db::Backend> backends() { return {db::Backend::Sqlite, db::Backend::Postgres}; }

std::string backendName(const ::testing::TestParamInfo<db::Backend>& info) {
  return info.param == db::Backend::Sqlite ? "Sqlite" : "Postgres";
}

TestDatabase::TestDatabase(db::Backend backend) : backend_(backend) { open(); }

void TestDatabase::open() {
  db::Status status;
  if (backend_ == db::Backend::Sqlite) {
    file_ = tempDatabaseFile();
    settings_ = db::embeddedSettings(file_);
  } else {
    db::ConnectionSettings admin = postgresSettings();
    if (admin.dataSource.empty()) {
      if (underCi()) FAIL() << "QUORVEL_TEST_PG_DSN is not set (CI needs PostgreSQL)";
      GTEST_SKIP() << "PostgreSQL not configured (QUORVEL_TEST_PG_DSN)";
    }
    auto adminConn = db::Connection::open(admin, status);
    if (!adminConn) {
      if (underCi()) FAIL() << "PostgreSQL unreachable: " << db::errorText(status);
      GTEST_SKIP() << "PostgreSQL unreachable: " << db::errorText(status);
    }
    // Our own name, not input: a schema per instance lets tests run in parallel. The random
    // part keeps a process whose id was used before clear of a schema that a crashed
    // test left behind.
    static const std::string run = [] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(std::random_device{}()));
      return std::string(buf);
    }();
    schema_ = "t_" + std::to_string(getpid()) + "_" + run + "_" + std::to_string(++schemaCounter);
    status = adminConn->executeDirect("CREATE SCHEMA " + schema_);
    if (status.ok()) status = adminConn->commit();
    if (!status.ok()) {
      schema_.clear();
      FAIL() << "cannot create a test schema: " << db::errorText(status);
    }
    settings_ = admin;
    settings_.searchPath = schema_;
  }
  {
    auto setup = db::Connection::open(settings_, status);
    if (!setup) FAIL() << "cannot open the test database: " << db::errorText(status);
    if (backend_ == db::Backend::Postgres) status = setup->executeDirect(kPatient);
    if (status.ok()) status = db::createSchema(*setup);
    if (status.ok()) status = db::registerWorkstation(*setup, kWorkstation);
    if (status.ok()) status = setup->commit();
    if (!status.ok()) FAIL() << "cannot set up the test database: " << db::errorText(status);
  }
  conn_ = db::Connection::open(settings_, status);
  if (!conn_) FAIL() << "cannot open the test database: " << db::errorText(status);
  db::setDefaultConnection(conn_.get());
  db::setReporter(&reporter_);
}

TestDatabase::~TestDatabase() {
  if (db::defaultConnection() == conn_.get()) db::setDefaultConnection(nullptr);
  if (&db::reporter() == &reporter_) db::setReporter(nullptr);
  // Nothing of this connection may hold a table when its schema is dropped.
  if (conn_) (void)conn_->commit();
  conn_.reset();
  if (!file_.empty()) {
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((file_ + suffix).c_str());
  }
  if (!schema_.empty()) {
    db::Status status;
    auto admin = db::Connection::open(postgresSettings(), status);
    if (admin) {
      // A connection just closed may still be letting go of its tables on the server.
      status = admin->executeDirect(kPatient);
      if (status.ok()) status = admin->executeDirect("DROP SCHEMA IF EXISTS " + schema_ + " CASCADE");
      if (status.ok()) status = admin->commit();
    }
    if (!status.ok()) ADD_FAILURE() << "cannot drop schema " << schema_ << ": " << db::errorText(status);
  }
}

std::unique_ptr<db::Connection> TestDatabase::second() {
  db::Status status;
  auto other = db::Connection::open(settings_, status);
  EXPECT_TRUE(other) << "cannot open a second connection: " << db::errorText(status);
  return other;
}

void TestDatabase::exec(std::string_view sql) {
  // A set-up waits for the locks it needs as long as a loaded server takes (a VACUUM behind
  // another schema's DROP): the program's short lock wait is put back after it.
  const bool server = backend_ == db::Backend::Postgres;
  db::Status status;
  if (server) {
    // Committed on its own: a VACUUM runs outside any transaction.
    status = conn_->executeDirect(
        "SELECT set_config('quorvel.wait', current_setting('lock_timeout'), false), "
        "set_config('lock_timeout', '30s', false)");
    if (status.ok()) status = conn_->commit();
  }
  if (status.ok()) status = conn_->executeDirect(sql);
  if (status.ok()) status = conn_->commit();
  if (server) {
    db::Status back = conn_->executeDirect("SELECT set_config('lock_timeout', current_setting('quorvel.wait'), false)");
    if (back.ok()) back = conn_->commit();
    if (status.ok()) status = back;
  }
  if (!status.ok()) ADD_FAILURE() << sql << ": " << db::errorText(status);
}

std::int64_t TestDatabase::scalar(std::string_view sql) { return scalar(*conn_, sql); }

std::int64_t TestDatabase::scalar(db::Connection& on, std::string_view sql) {
  // Declared under its own text, so asking the same again reuses the statement.
  db::Statement& s = on.declare({"TESTDB", std::string(sql)}, db::Sql(std::string(sql)),
                                    db::Write::No, {{}, {db::integer(18)}});
  const db::Status& status = s.first();
  std::int64_t value = status.ok() ? s.integer(1) : 0;
  if (!status.ok()) ADD_FAILURE() << sql << ": " << db::errorText(status);
  s.release();
  return value;
}

}  // namespace testsupport
