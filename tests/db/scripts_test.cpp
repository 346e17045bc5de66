// The start scripts of `make run` and `make demo` make the folders the program would have
// made: the owner's alone, so that a new database starts without the warning about one
// that an older version left readable.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "db/connection.h"
#include "tests/db/dbtest.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A program run with only the variables given (and PATH, the tests' ODBC configuration and
// the sanitizers' options), under the usual umask; its exit status.
int runProgram(std::string path, std::vector<std::string> args, std::vector<std::string> env) {
  for (const char* keep : {"PATH", "ODBCSYSINI", "ODBCINSTINI", "ASAN_OPTIONS", "LSAN_OPTIONS",
                           "UBSAN_OPTIONS"})
    if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
  std::vector<char*> envp, argv = {path.data()};
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const mode_t mask = ::umask(022);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data());
  ::umask(mask);
  if (spawned != 0) return -1;
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

int runScript(const std::string& script, const std::string& build, std::vector<std::string> env,
              const std::string& edition = "") {
  std::vector<std::string> args = {build};
  if (!edition.empty()) args.push_back(edition);
  return runProgram(std::string(QUORVEL_SOURCE_DIR "/scripts/") + script, args, std::move(env));
}

// The permission bits in octal, as ls shows them; "none" when missing.
std::string mode(const fs::path& p) {
  struct stat st {};
  if (::stat(p.c_str(), &st) != 0) return "none";
  char text[8];
  std::snprintf(text, sizeof text, "%03o", static_cast<unsigned>(st.st_mode & 0777));
  return text;
}

class StartScripts : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvel-scripts-XXXXXX";
    dir_ = mkdtemp(pattern);
    // The build folder as the scripts see it: the init tool, and a program that ends at once.
    fs::create_directories(build());
    fs::create_symlink(QUORVEL_DBINIT, build() / "quorvel-dbinit");
    fs::create_symlink(fs::exists("/bin/true") ? "/bin/true" : "/usr/bin/true", build() / "quorvel");
    fs::create_directories(home());
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path build() const { return dir_ / "build"; }
  fs::path home() const { return dir_ / "home"; }
  fs::path dir_;
};

TEST_F(StartScripts, EveryFolderTheyMakeIsTheOwnersAlone) {
  const fs::path data = home() / "data";
  ASSERT_EQ(runScript("run.sh", build(), {"HOME=" + home().string(), "XDG_DATA_HOME=" + data.string(),
                                           "XDG_CONFIG_HOME=" + (home() / "config").string()}),
            0);
  for (const fs::path& p : {data, data / "quorvel", data / "quorvel/etiquetas"})
    EXPECT_EQ(mode(p), "700") << p;
  EXPECT_TRUE(db::restrictToOwner((data / "quorvel/quorvel.db").string()).empty());

  ASSERT_EQ(runScript("demo.sh", build(), {"HOME=" + home().string()}), 0);
  const fs::path demo = build() / "demo/data/quorvel";
  for (const fs::path& p : {build() / "demo", demo, demo / "etiquetas"}) EXPECT_EQ(mode(p), "700") << p;
  EXPECT_EQ(mode(demo / "quorvel.db"), "600");
  // What the program would tighten, and so warn of, at its start.
  EXPECT_EQ(db::restrictToOwner((demo / "quorvel.db").string()), std::vector<std::string>{});
}

// Under `make run` each label form that no printer is named for, by its variable or by
// printers.conf as the program reads it, prints to its PDF file; a form named keeps its
// printer. The program stands in as a script that writes what it was given.
TEST_F(StartScripts, AFormWithoutAPrinterPrintsToItsPdfFile) {
  struct Case {
    const char* name;
    std::vector<std::string> env;
    const char* conf;  // printers.conf, none when null
    std::string super, marcado;  // what the program gets; "PDF" its file
  };
  const fs::path data = home() / "data";
  const Case cases[] = {
      {"NothingNamed", {}, nullptr, "PDF", "PDF"},
      {"OneByItsVariable", {"ETIQUETASUPER=Zebra_1"}, nullptr, "Zebra_1", "PDF"},
      {"ABlankVariableNamesNone", {"ETIQUETASUPER=  ", "ETIQUETAMARCADO="}, nullptr, "PDF", "PDF"},
      {"OneInTheFileInAnyCase", {}, "# etiquetas\n etiquetamarcado = Zebra_2 \n", "PDF", ""},
      {"TheFileNamesNoLabelPrinter", {}, "#ETIQUETASUPER = Zebra_1\nLISTADOS = Laser\nETIQUETAMARCADO = Zebra_2\nETIQUETAMARCADO =\n",
       "PDF", "PDF"},
  };
  const fs::path seen = dir_ / "seen";
  fs::remove(build() / "quorvel");
  {
    std::ofstream program(build() / "quorvel");
    program << "#!/bin/sh\nprintf '%s\\n%s\\n' \"${ETIQUETASUPER-}\" \"${ETIQUETAMARCADO-}\" >\"" << seen.string() << "\"\n";
  }
  fs::permissions(build() / "quorvel", fs::perms::owner_all);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(home() / "config");
    if (c.conf) {
      fs::create_directories(home() / "config/quorvel");
      std::ofstream(home() / "config/quorvel/printers.conf") << c.conf;
    }
    std::vector<std::string> env = {"HOME=" + home().string(), "XDG_DATA_HOME=" + data.string(),
                                    "XDG_CONFIG_HOME=" + (home() / "config").string()};
    env.insert(env.end(), c.env.begin(), c.env.end());
    ASSERT_EQ(runScript("run.sh", build(), env), 0);
    std::ifstream in(seen);
    std::string super, marcado;
    std::getline(in, super);
    std::getline(in, marcado);
    const std::string labels = (data / "quorvel/etiquetas").string();
    EXPECT_EQ(super, c.super == "PDF" ? labels + "/gondola.pdf" : c.super);
    EXPECT_EQ(marcado, c.marcado == "PDF" ? labels + "/marcado.pdf" : c.marcado);
  }
  // A folder the program would not take (not an absolute path) is not taken here either.
  ASSERT_EQ(runScript("run.sh", build(), {"HOME=" + home().string(), "XDG_DATA_HOME=datos"}), 0);
  std::ifstream in(seen);
  std::string super;
  std::getline(in, super);
  EXPECT_EQ(super, (home() / ".local/share/quorvel/etiquetas/gondola.pdf").string());
}

// A database file the init tool makes or prepares is the owner's alone too, whatever the umask.
TEST_F(StartScripts, TheInitToolMakesItsFileTheOwnersAlone) {
  const fs::path file = dir_ / "nueva.db";
  ASSERT_EQ(runProgram(QUORVEL_DBINIT, {"--sqlite", file.string()}, {"HOME=" + home().string()}), 0);
  EXPECT_EQ(mode(file), "600");
  EXPECT_TRUE(db::restrictToOwner(file.string()).empty());

  // One that others could read is made the owner's alone; its folder, which the user named,
  // is left as it was.
  fs::permissions(file, fs::perms(0666));
  fs::permissions(dir_, fs::perms(0755));
  ASSERT_EQ(runProgram(QUORVEL_DBINIT, {"--sqlite", file.string()}, {"HOME=" + home().string()}), 0);
  EXPECT_EQ(mode(file), "600");
  EXPECT_EQ(mode(dir_), "755");
}

// The demo database holds the client edition's row only when that edition is asked for;
// an edition the shop has no folder for starts nothing.
TEST_F(StartScripts, TheDemoLoadsTheEditionAskedFor) {
  auto kodalRows = [&] {
    db::Status status;
    auto c = db::Connection::open(db::embeddedSettings((build() / "demo/data/quorvel/quorvel.db").string()), status);
    if (!c) return std::int64_t{-1};
    auto& q = c->declare({"TEST", "KDL"}, db::Sql("SELECT COUNT(*) FROM FOLDER WHERE CarpTipo = 'KDL' AND CarpNro = 1"),
                         db::Write::No, {{}, {db::integer(9)}});
    std::int64_t n = q.first().ok() ? q.integer(1) : -1;
    q.release();
    return n;
  };
  const std::vector<std::string> env = {"HOME=" + home().string()};
  ASSERT_EQ(runScript("demo.sh", build(), env), 0);
  EXPECT_EQ(kodalRows(), 0);
  ASSERT_EQ(runScript("demo.sh", build(), env, "kodal"), 0);
  EXPECT_EQ(kodalRows(), 1);
  EXPECT_EQ(runScript("demo.sh", build(), env, "nada"), 2);
}

// .ci/run, in a tree of its own whose set-up installs nothing and whose `make` only says
// what it was asked and with which server: both passes run with one cluster, and however
// they end, the cluster is stopped and the file of its variables removed.
class CiRun : public dbtest::DatabaseTest {};
QUORVEL_ON_POSTGRES(CiRun);

TEST_P(CiRun, LeavesNeitherItsClusterNorItsFileBehind) {
  char pattern[] = "/tmp/quorvel-ci-XXXXXX";
  const fs::path dir = mkdtemp(pattern), tree = dir / "tree", bin = dir / "bin", tmp = dir / "tmp";
  for (const fs::path& p : {tree / ".ci", tree / "scripts", bin, tmp}) fs::create_directories(p);
  fs::copy_file(QUORVEL_SOURCE_DIR "/.ci/run", tree / ".ci/run");
  for (const char* script : {"with-test-postgres.sh", "test-postgres.sh"})
    fs::copy_file(fs::path(QUORVEL_SOURCE_DIR "/scripts") / script, tree / "scripts" / script);
  std::ofstream(tree / "scripts/setup.sh") << "#!/bin/sh\nexit 0\n";
  const fs::path calls = dir / "calls";
  std::ofstream(bin / "make") << "#!/bin/sh\necho \"$* ${QUORVEL_TEST_PG_DSN:-} ${ODBCINI:-}\" >> '" << calls.string()
                              << "'\nexit \"${MAKE_STATUS:-0}\"\n";
  for (const fs::path& p : {tree / ".ci/run", tree / "scripts/setup.sh", bin / "make"})
    fs::permissions(p, fs::perms::owner_all);
  // As root the server's own account runs its programs from here.
  for (const fs::path& p : {dir, tree}) fs::permissions(p, fs::perms(0755));
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
  struct Case {
    const char* what;
    std::string status;  // make's
    std::size_t passes;
  };
  for (const Case& c : {Case{"both passes", "0", 2}, Case{"the first fails", "2", 1}}) {
    SCOPED_TRACE(c.what);
    fs::remove(calls);
    ::setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    const int status = runProgram((tree / ".ci/run").string(), {},
                                  {"HOME=" + dir.string(), "TMPDIR=" + tmp.string(), "MAKE_STATUS=" + c.status});
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(status, c.status == "0" ? 0 : 2);
    std::vector<std::string> seen;
    std::ifstream in(calls);
    for (std::string line; std::getline(in, line);) seen.push_back(line);
    ASSERT_EQ(seen.size(), c.passes);
    std::istringstream first(seen[0]);
    std::string target, dsn, ini;
    first >> target >> dsn >> ini;
    EXPECT_EQ(target, "test");
    EXPECT_EQ(dsn, "quorvel_test") << "make test ran with the cluster";
    if (c.passes == 2) {
      EXPECT_EQ(seen[1], "test-sanitize " + dsn + " " + ini) << "the same cluster";
    }
    EXPECT_FALSE(ini.empty());
    EXPECT_FALSE(fs::exists(fs::path(ini).parent_path())) << "the cluster was left: " << ini;
    EXPECT_TRUE(fs::is_empty(tmp)) << "a temporary file was left";
  }
  fs::remove_all(dir);
}

}  // namespace
