// Opening connections: data sources, the embedded default, and secrets kept out of texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/folders.h"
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

// psqlODBC's log files of a process: in /tmp, named after the program and the pid.
std::vector<fs::path> driverLogsOf(pid_t process) {
  const std::string pid = std::to_string(process);
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator("/tmp")) {
    const std::string name = entry.path().filename().string();
    if ((name.starts_with("mylog_") || name.starts_with("psqlodbc_")) && name.ends_with(pid + ".log"))
      found.push_back(entry.path());
  }
  return found;
}

// The PostgreSQL test data source, there or skipped (failed under CI) before the body.
class ConfiguredSource : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("QUORVEL_TEST_PG_DSN");
    if (name && *name) {
      dsn = name;
      return;
    }
    if (testsupport::underCi()) FAIL() << "QUORVEL_TEST_PG_DSN is not set (CI needs PostgreSQL)";
    GTEST_SKIP() << "no test data source configured";
  }
  // The driver's log files of this process.
  static std::vector<fs::path> logs() { return driverLogsOf(getpid()); }
  static void removeLogs() {
    for (const fs::path& log : logs()) fs::remove(log);
  }
  // The test database's settings, as the tests connect.
  db::ConnectionSettings settings() const {
    db::ConnectionSettings s;
    s.dataSource = dsn;
    if (const char* user = std::getenv("QUORVEL_TEST_PG_USER")) s.user = user;
    if (const char* password = std::getenv("QUORVEL_TEST_PG_PASSWORD")) s.password = password;
    return s;
  }
  std::string dsn;
};

// The tests' data source leaves no log of the driver's behind, whatever the machine's
// driver entry says (Debian's turns psqlODBC's CommLog on): a file per test process would
// pile up in /tmp.
TEST_F(ConfiguredSource, LeavesNoDriverLogBehind) {
  removeLogs();
  {
    db::Status status;
    auto c = db::Connection::open(settings(), status);
    ASSERT_TRUE(c) << db::errorText(status);
    EXPECT_TRUE(c->executeDirect("SELECT 1").ok());
  }
  EXPECT_EQ(logs(), std::vector<fs::path>{});
  removeLogs();
}

// On a machine whose drivers' entry turns psqlODBC's own logs on (CommLog=1, as Debian's does,
// and Debug=1), a run of the init tool leaves none of them behind, nor its copy of the drivers.
class DriverLogsOn : public dbtest::DatabaseTest {};
QUORVEL_ON_POSTGRES(DriverLogsOn);

TEST_P(DriverLogsOn, TheInitToolLeavesNoDriverLogNorItsCopyOfTheDrivers) {
  char pattern[] = "/tmp/quorvel-drivers-XXXXXX";
  const fs::path dir = mkdtemp(pattern), machine = dir / "etc", runtime = dir / "run";
  fs::create_directories(machine);
  fs::create_directories(runtime);
  // The machine's drivers as the tests read them, each with its logs turned on.
  std::string drivers;
  {
    std::ifstream in(fs::path(std::getenv("ODBCSYSINI")) / "odbcinst.ini");
    drivers.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const auto& [off, on] : {std::pair<std::string, std::string>{"CommLog=0", "CommLog=1"}, {"Debug=0", "Debug=1"}})
    for (auto at = drivers.find(off); at != std::string::npos; at = drivers.find(off, at)) drivers.replace(at, off.size(), on);
  ASSERT_NE(drivers.find("CommLog=1"), std::string::npos) << drivers;
  std::ofstream(machine / "odbcinst.ini") << drivers;
  std::ofstream(machine / "odbc.ini") << "";

  const auto begun = fs::file_time_type::clock::now();
  std::string out;
  int status = -1;
  const std::string command = "ODBCSYSINI='" + machine.string() + "' XDG_RUNTIME_DIR='" + runtime.string() +
                              "' sh -c 'echo $$; exec \"$0\" \"$@\"' " + initTool() + " 2>&1";
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t k = fread(buf, 1, sizeof buf, p)) out.append(buf, k);
    status = pclose(p);
  }
  ASSERT_EQ(status, 0) << out;
  const pid_t tool = std::atoi(out.c_str());
  ASSERT_GT(tool, 0) << out;
  std::vector<fs::path> left;
  for (const fs::path& log : driverLogsOf(tool))
    if (fs::last_write_time(log) >= begun) left.push_back(log);
  EXPECT_EQ(left, std::vector<fs::path>{}) << "the driver's log of the tool's run";
  EXPECT_TRUE(fs::is_empty(runtime)) << "the tool's copy of the drivers outlived it";
  fs::remove_all(dir);
}

TEST_F(ConfiguredSource, IsKnownInAnyLetterCase) {
  std::string upper(dsn);
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(db::dataSourceExists(dsn));
  EXPECT_TRUE(db::dataSourceExists(upper));
  EXPECT_FALSE(db::dataSourceExists("quorvel_no_such_source"));
}

// A data source that turns psqlODBC's logs on (Debug, CommLog) gets no password into them:
// the logs of a connection made as the program makes it, then of one made without its
// settings, which shows that the data source does log.
TEST_F(ConfiguredSource, TheDriversLogsNeverHoldThePassword) {
  const char* ini = std::getenv("ODBCINI");
  const char* user = std::getenv("QUORVEL_TEST_PG_USER");
  const char* password = std::getenv("QUORVEL_TEST_PG_PASSWORD");
  ASSERT_TRUE(ini && user && password && *password);
  std::string sources;
  {
    std::ifstream in(ini);
    sources.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto at = sources.find("[" + dsn + "]");
  ASSERT_NE(at, std::string::npos) << ini;
  std::string logged = sources.substr(at);
  logged.replace(0, dsn.size() + 2, "[quorvel_logged]\nDebug=1\nCommLog=1");
  std::ofstream(ini, std::ios::app) << "\n" << logged << "\n";

  auto holdingPassword = [&] {
    std::vector<std::string> found;
    for (const fs::path& log : logs()) {
      std::ifstream in(log);
      const std::string text(std::istreambuf_iterator<char>(in), {});
      if (text.find(password) != std::string::npos) found.push_back(log.string());
    }
    return found;
  };
  removeLogs();
  auto connectWith = [&](db::ConnectionSettings settings) {
    db::Status status;
    auto c = db::Connection::open(settings, status);
    EXPECT_TRUE(c) << db::errorText(status);
  };

  db::ConnectionSettings program;
  program.dataSource = "quorvel_logged";
  program.user = user;
  program.password = password;
  connectWith(program);
  EXPECT_EQ(holdingPassword(), std::vector<std::string>{});

  // Last, since the driver keeps writing to the files it opened.
  db::ConnectionSettings bare;
  bare.connectionString = "DSN=quorvel_logged;UID=" + std::string(user) + ";PWD={" + password + "};";
  connectWith(bare);
  EXPECT_FALSE(holdingPassword().empty()) << "the data source should have turned the driver's logs on";
  removeLogs();
}

// Whatever the machine defines ("norv2" in /etc/odbc.ini or ~/.odbc.ini), a test process
// sees only its own data sources, so the embedded default is what start-up tests get.
TEST(Connection, TestsSeeOnlyTheirOwnDataSources) {
  EXPECT_FALSE(db::dataSourceExists("norv2"));
  const char* sys = std::getenv("ODBCSYSINI");
  ASSERT_TRUE(sys);
  EXPECT_NE(std::string(sys).find("quorvel-odbc-"), std::string::npos) << sys;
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
    // Others may not read the firm's data.
    EXPECT_EQ(fs::status(c.expected.parent_path()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(c.expected).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
  }
  db::Status status;
  auto conn = db::Connection::open(db::embeddedSettings(db::embeddedDatabasePath()), status);
  ASSERT_TRUE(conn) << db::errorText(status);
  EXPECT_EQ(conn->backend(), db::Backend::Sqlite);
  conn.reset();
  fs::remove_all(root);
}

// What an earlier version left open to others, the folder, the file and its journals, is
// the owner's alone afterwards; the owner's own bits stay, a link is left alone.
TEST(Connection, AnOpenEmbeddedDatabaseIsMadeTheOwnersAlone) {
  fs::path root = fs::temp_directory_path() / ("quorvel-modes-" + std::to_string(getpid()));
  fs::path dir = root / "quorvel";
  fs::create_directories(dir);
  const std::string file = (dir / "quorvel.db").string();
  struct Entry {
    std::string path;
    unsigned before, after;
  };
  const Entry entries[] = {
      {dir.string(), 0755, 0700},          {file, 0644, 0600},         {file + "-journal", 0664, 0600},
      {file + "-wal", 0640, 0600},         {file + "-shm", 0400, 0400},
  };
  for (const Entry& e : entries) {
    if (e.path != dir.string()) std::ofstream(e.path) << "x";
  }
  fs::path elsewhere = root / "elsewhere";
  std::ofstream(elsewhere) << "x";
  fs::permissions(elsewhere, fs::perms(0644));
  for (const Entry& e : entries) fs::permissions(e.path, fs::perms(e.before));
  std::vector<std::string> changed = db::restrictToOwner(file);
  EXPECT_EQ(changed, (std::vector<std::string>{dir.string(), file, file + "-journal", file + "-wal"}));
  for (const Entry& e : entries)
    EXPECT_EQ(static_cast<unsigned>(fs::status(e.path).permissions()) & 0777, e.after) << e.path;
  EXPECT_TRUE(db::restrictToOwner(file).empty()) << "nothing left to change";
  // A journal that is a link to another file changes nothing there.
  fs::remove(file + "-wal");
  fs::create_symlink(elsewhere, file + "-wal");
  EXPECT_TRUE(db::restrictToOwner(file).empty());
  EXPECT_EQ(static_cast<unsigned>(fs::status(elsewhere).permissions()) & 0777, 0644u);
  // A database path that names a folder (a user's mistake) leaves the folder as it was.
  fs::path shared = root / "compartida";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms(0777));
  EXPECT_TRUE(db::restrictFileToOwner(shared.string()).empty());
  EXPECT_EQ(static_cast<unsigned>(fs::status(shared).permissions()) & 0777, 0777u);
  fs::remove_all(root);
}

// A folder whose name holds what a connection string uses (";", braces, "%") is still
// the one used, and a file that cannot be opened is named.
TEST(Connection, EmbeddedDatabaseGoesExactlyWhereItIsPut) {
  fs::path root = fs::temp_directory_path() / ("quorvel-odd-" + std::to_string(getpid()));
  fs::path dir = root / "a;Database=b{c}d e%41";
  fs::create_directories(dir);
  fs::path file = dir / "quorvel.db";
  db::Status status;
  auto conn = db::Connection::open(db::embeddedSettings(file.string()), status);
  ASSERT_TRUE(conn) << db::errorText(status);
  ASSERT_TRUE(conn->executeDirect("CREATE TABLE T (A INTEGER)").ok());
  conn.reset();
  EXPECT_TRUE(fs::exists(file));
  std::vector<std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(root)) entries.push_back(e.path().string());
  EXPECT_EQ(entries.size(), 2u) << "nothing made elsewhere: " << ::testing::PrintToString(entries);

  const std::string missing = (root / "no such folder" / "quorvel.db").string();
  EXPECT_EQ(db::Connection::open(db::embeddedSettings(missing), status), nullptr);
  EXPECT_EQ(status.code, db::kFatal);
  EXPECT_NE(db::errorText(status).find(missing), std::string::npos) << db::errorText(status);
  fs::remove_all(root);
}

// A backend that cannot be reached stops the test in its fixture's set-up: skipped, or
// failed under CI, and the body (which would use the missing connection) never runs.
TEST(Fixture, AnUnreachableBackendSkipsOrFailsBeforeTheBody) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  auto run = [&](const char* ci) {
    std::string command = "QUORVEL_TEST_PG_DSN=quorvel_no_such_source CI=" + std::string(ci) + " '" + self +
                          "' --gtest_filter='Backends/DefaultConnection.TestDatabaseIsTheDefault/Postgres' 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    char buf[512];
    while (pipe && fgets(buf, sizeof buf, pipe)) out += buf;
    int rc = pipe ? pclose(pipe) : -1;
    return std::make_pair(rc, out);
  };
  auto [skipRc, skipOut] = run("");
  EXPECT_EQ(skipRc, 0) << skipOut;
  EXPECT_NE(skipOut.find("[  SKIPPED ] 1 test"), std::string::npos) << skipOut;
  auto [failRc, failOut] = run("true");
  EXPECT_NE(failRc, 0) << failOut;
  EXPECT_NE(failOut.find("[  FAILED  ] 1 test"), std::string::npos) << failOut;
  EXPECT_NE(failOut.find("PostgreSQL unreachable"), std::string::npos) << failOut;
}

TEST(UserFolders, EachKindFollowsItsXdgVariable) {
  fs::path root = fs::temp_directory_path() / ("quorvel-folders-" + std::to_string(getpid()));
  setenv("HOME", (root / "home").c_str(), 1);
  struct Case {
    db::UserFolder which;
    const char* variable;
    const char* fallback;
  };
  const Case cases[] = {{db::UserFolder::Data, "XDG_DATA_HOME", ".local/share"},
                        {db::UserFolder::Config, "XDG_CONFIG_HOME", ".config"},
                        {db::UserFolder::Cache, "XDG_CACHE_HOME", ".cache"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    setenv(c.variable, (root / "x" / "y").c_str(), 1);
    EXPECT_EQ(db::userFolder(c.which), (root / "x" / "y" / "quorvel").string());
    EXPECT_FALSE(fs::exists(root / "x")) << "only made when asked";
    EXPECT_EQ(db::userFolder(c.which, true), (root / "x" / "y" / "quorvel").string());
    for (const fs::path& made : {root / "x", root / "x" / "y", root / "x" / "y" / "quorvel"})
      EXPECT_EQ(fs::status(made).permissions() & fs::perms::all, fs::perms::owner_all) << made;
    setenv(c.variable, "relative", 1);  // not absolute: ignored
    EXPECT_EQ(db::userFolder(c.which), (root / "home" / c.fallback / "quorvel").string());
    unsetenv(c.variable);
    EXPECT_EQ(db::userFolder(c.which), (root / "home" / c.fallback / "quorvel").string());
    fs::remove_all(root / "x");
  }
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

// A list's walk for a name of a few thousand rows, which the server's statistics may take
// for a rare one, runs in the session itself: starting parallel workers for it took four
// times as long as the page.
class ServerSession : public dbtest::DatabaseTest {};
INSTANTIATE_TEST_SUITE_P(Backends, ServerSession, ::testing::Values(db::Backend::Postgres), testsupport::backendName);

TEST_P(ServerSession, RunsNoParallelScans) {
  auto& s = conn().declare({"TEST", "PARALLEL"}, db::Sql("SELECT current_setting('max_parallel_workers_per_gather')"),
                           db::Write::No, {{}, {db::text(0)}});
  ASSERT_TRUE(db::firstRow(s));
  EXPECT_EQ(db::rtrim(s.text(1)), "0");
}

}  // namespace

namespace {

// A server connection lost in the middle of the work says so, not "internal SAVEPOINT failed".
class LostConnection : public dbtest::DatabaseTest {};

TEST_P(LostConnection, AWriteSaysTheConnectionWasLost) {
  auto& s = conn().declare({"TEST", "LOST"}, db::Sql("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, 'X')"),
                           db::Write::Yes, {{db::integer(3)}, {}});
  s.set(1, std::int64_t{4});
  ASSERT_TRUE(s.execute().ok());
  std::int64_t pid = db().scalar("SELECT pg_backend_pid()");
  auto other = db().second();
  ASSERT_TRUE(other);
  db().scalar(*other, "SELECT COUNT(*) FROM (SELECT pg_terminate_backend(" + std::to_string(pid) + ")) t");
  s.set(1, std::int64_t{5});
  db().reporter().fatals.clear();
  const db::Status& status = s.execute();
  EXPECT_EQ(status.code, db::kFatal);
  EXPECT_EQ(db().reporter().fatals,
            std::vector<std::string>{"Error: 08S01 se perdió la conexión con el servidor de la base de datos Aborting."});
  // A statement prepared only now finds the connection gone as well.
  auto& fresh = conn().declare({"TEST", "LOST2"}, db::Sql("SELECT UsuaCod FROM USUARI"), db::Write::No,
                               {{}, {db::integer(3)}});
  EXPECT_EQ(fresh.first().text, db::kConnectionLost);
}

// Only a server connection can be lost.
INSTANTIATE_TEST_SUITE_P(Backends, LostConnection, ::testing::Values(db::Backend::Postgres),
                         testsupport::backendName);

// An embedded database removed (as with its folder) or replaced under the program keeps
// taking writes through the open file, which go with it: they are refused, at the commit
// of what is pending and at the start of the next write, never reported saved.
class LostFile : public dbtest::DatabaseTest {};

TEST_P(LostFile, WritesIntoAFileNoLongerAtItsPathAreRefused) {
  struct Case {
    const char* what;
    void (*lose)(const fs::path& file);
  };
  const Case cases[] = {
      {"removed", [](const fs::path& file) {
         for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file.string() + suffix);
       }},
      {"replaced", [](const fs::path& file) {
         fs::copy_file(file, file.string() + ".copy");
         fs::rename(file.string() + ".copy", file);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db_.emplace(GetParam());
    ASSERT_TRUE(db().available());
    const fs::path file = db().settings().file;
    auto& insert = conn().declare({"TEST", "LOSTFILE"}, db::Sql("INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (?, 'X')"),
                                  db::Write::Yes, {{db::integer(3)}, {}});
    insert.set(1, std::int64_t{4});
    ASSERT_TRUE(insert.execute().ok());
    c.lose(file);
    const std::string shown = "Error: 1032 " + std::string(db::kFileGone) + " (" + file.string() + ") Aborting.";
    const db::Status committed = conn().commit();
    EXPECT_EQ(committed.code, db::kFatal);
    EXPECT_EQ(db().reporter().fatals, std::vector<std::string>{shown});
    // Nothing is pending now the commit was refused: the next write begins anew, and is refused.
    (void)conn().rollback();
    db().reporter().fatals.clear();
    insert.set(1, std::int64_t{5});
    EXPECT_EQ(insert.execute().code, db::kFatal);
    EXPECT_EQ(db().reporter().fatals, std::vector<std::string>{shown});
  }
}

// Only the embedded database is a file of its own.
INSTANTIATE_TEST_SUITE_P(Backends, LostFile, ::testing::Values(db::Backend::Sqlite), testsupport::backendName);

TEST(Connection, AServerThatCannotBeReachedKeepsItsReason) {
  db::ConnectionSettings settings;
  settings.connectionString = "DRIVER={PostgreSQL Unicode};Servername=127.0.0.1;Port=1;Database=none;";
  db::Status status;
  EXPECT_EQ(db::Connection::open(settings, status), nullptr);
  EXPECT_EQ(status.code, db::kFatal);
  EXPECT_NE(status.text, db::kConnectionLost) << "never connected, so nothing was lost";
  EXPECT_NE(status.text.find("127.0.0.1"), std::string::npos) << status.text;
}

}  // namespace
