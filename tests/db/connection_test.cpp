// Opening connections: data sources, the embedded default, and secrets kept out of texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "db/connection.h"
#include "tests/db/dbtest.h"

namespace {

namespace fs = std::filesystem;

TEST(Connection, FailureTextsNeverCarryThePassword) {
  db::ConnectionSettings settings;
  settings.dataSource = "quorvel_no_such_source";
  settings.user = "someone";
  settings.password = "Pw-9z!secret";
  db::Status status;
  EXPECT_EQ(db::Connection::open(settings, status), nullptr);
  EXPECT_EQ(status.code, db::kFatal);
  EXPECT_FALSE(status.text.empty());
  EXPECT_EQ(db::errorText(status).find(settings.password), std::string::npos) << db::errorText(status);
}

TEST(Connection, KnowsConfiguredDataSources) {
  const char* dsn = std::getenv("QUORVEL_TEST_PG_DSN");
  if (!dsn || !*dsn) GTEST_SKIP() << "no test data source configured";
  std::string upper(dsn);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(db::dataSourceExists(dsn));
  EXPECT_TRUE(db::dataSourceExists(upper));
  EXPECT_FALSE(db::dataSourceExists("quorvel_no_such_source"));
}

TEST(Connection, EmbeddedDatabaseLivesInTheUsersDataFolder) {
  fs::path root = fs::temp_directory_path() / ("quorvel-xdg-" + std::to_string(getpid()));
  struct Case {
    std::optional<std::string> xdg;  // XDG_DATA_HOME, unset when empty
    fs::path expected;
  };
  const Case cases[] = {
      {(root / "data").string(), root / "data" / "quorvel" / "quorvel.db"},
      {std::nullopt, root / "home" / ".local" / "share" / "quorvel" / "quorvel.db"},
      {"relative", root / "home" / ".local" / "share" / "quorvel" / "quorvel.db"},  // not absolute: ignored
  };
  setenv("HOME", (root / "home").c_str(), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg.value_or("unset"));
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(db::embeddedDatabasePath(), c.expected.string());
    EXPECT_TRUE(fs::is_directory(c.expected.parent_path()));
  }
  // The file itself is made by the first connection.
  db::Status status;
  auto conn = db::Connection::open(db::embeddedSettings(db::embeddedDatabasePath()), status);
  ASSERT_TRUE(conn) << db::errorText(status);
  EXPECT_EQ(conn->backend(), db::Backend::Sqlite);
  conn.reset();
  fs::remove_all(root);
}

class DefaultConnection : public dbtest::DatabaseTest {};

TEST_P(DefaultConnection, TestDatabaseIsTheDefault) {
  EXPECT_EQ(&db::conn(), &conn());
  EXPECT_EQ(conn().backend(), GetParam());
  db_.reset();
  EXPECT_EQ(db::defaultConnection(), nullptr);
  EXPECT_THROW(db::conn(), std::logic_error);
}

QUORVEL_ON_BACKENDS(DefaultConnection);

}  // namespace
