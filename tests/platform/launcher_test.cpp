#include "platform/launcher.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/office.h"
#include "platform/printer.h"
#include "tests/support/childprograms.h"
#include "tests/frame/library/libtest.h"

namespace platform {
namespace {

TEST(Launcher, ProgramsByArgumentVector) {
  EXPECT_EQ(findProgram("sh").front(), '/');
  EXPECT_EQ(findProgram("no-such-program-anywhere"), "");
  EXPECT_EQ(runAndWait({"sh", "-c", "exit 3"}), 3);
  EXPECT_EQ(runAndWait({"no-such-program-anywhere"}), -1);
  EXPECT_EQ(runAndWait({"sleep", "10"}, 1), -1) << "stopped after its time-out";
  libtest::TempDir dir;
  std::string in = dir.write("in.txt", "hola mundo\n");
  EXPECT_EQ(runAndWait({"grep", "-q", "mundo"}, 0, in), 0);
  EXPECT_EQ(runAndWait({"grep", "-q", "mundo"}), 1) << "standard input is empty otherwise";
  std::string error;
  EXPECT_FALSE(startDetached({"no-such-program-anywhere"}, error));
  EXPECT_FALSE(error.empty());

  struct Case {
    const char* command;
    std::vector<std::string> words;
  } cases[] = {{"a b  c", {"a", "b", "c"}},
               {"run \"two words\" 'and more' x\"y z\"", {"run", "two words", "and more", "xy z"}},
               {"empty '' arg", {"empty", "", "arg"}},
               {"  ", {}}};
  for (const auto& c : cases) EXPECT_EQ(splitCommand(c.command), c.words) << c.command;
}

// A started program (waited for or detached) gets no password variable of ours and no
// descriptor past the standard three; its arguments reach it as given, no shell between.
TEST(Launcher, StartedProgramsGetNoSecretsAndNoDescriptors) {
  libtest::TempDir dir;
  // The script reports what it got; the report is moved into place whole.
  const std::string script = dir.write("report.sh",
                                       "#!/bin/sh\n"
                                       "out=\"$1\"; shift\n"
                                       "{ env; echo ARGS; for a in \"$@\"; do echo \"[$a]\"; done; echo FDS;\n"
                                       "  for f in /proc/$$/fd/*; do readlink \"$f\"; done;\n"
                                       "  echo SESSION $(cut -d' ' -f6 /proc/$$/stat); } > \"$out.tmp\"\n"
                                       "mv \"$out.tmp\" \"$out\"\n");
  chmod(script.c_str(), 0700);
  setenv("QUORVEL_DB_PASSWORD", "db-secret", 1);
  setenv("QUORVEL_MAIL_PASSWORD", "mail-secret", 1);
  setenv("QUORVEL_OTHER_PASSWORD", "other-secret", 1);
  setenv("QUORVEL_AUTOCLOSE", "1", 1);
  // Descriptors this process has open without close-on-exec (the shell has some of its own).
  int loose = open(dir.write("marker", "x").c_str(), O_RDONLY);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ASSERT_GT(loose, 2);
  struct stat pipeStat {};
  fstat(pipeEnds[0], &pipeStat);
  const std::string ourPipe = "pipe:[" + std::to_string(pipeStat.st_ino) + "]";
  const std::string odd = "a; touch " + dir.file("pwned") + " $(id) `id`";

  auto check = [&](const std::string& report) {
    EXPECT_EQ(report.find("secret"), std::string::npos) << report;
    EXPECT_NE(report.find("QUORVEL_AUTOCLOSE=1"), std::string::npos) << "the rest of the environment stays";
    EXPECT_NE(report.find("PATH="), std::string::npos);
    EXPECT_NE(report.find("ARGS\n[" + odd + "]\n[dos palabras]\nFDS\n"), std::string::npos) << report;
    EXPECT_EQ(report.find(dir.file("marker")), std::string::npos) << report;
    EXPECT_EQ(report.find(ourPipe), std::string::npos) << report;
    EXPECT_FALSE(std::filesystem::exists(dir.file("pwned"))) << "no shell read the arguments";
  };
  EXPECT_EQ(runAndWait({script, dir.file("waited"), odd, "dos palabras"}), 0);
  check(dir.read("waited"));

  std::string error;
  // By a relative path too.
  const std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  EXPECT_TRUE(startDetached({"./report.sh", dir.file("detached"), odd, "dos palabras"}, error)) << error;
  std::filesystem::current_path(previous);
  const std::string report = testsupport::readOnceThere(dir.file("detached"));
  check(report);
  EXPECT_EQ(report.find("SESSION " + std::to_string(getsid(0)) + "\n"), std::string::npos) << "a session of its own";
  EXPECT_NE(report.find("SESSION "), std::string::npos) << report;

  // A program that cannot be executed is told, with its reason.
  const std::string broken = dir.write("broken.sh", "#!/no/such/interpreter\n");
  chmod(broken.c_str(), 0700);
  EXPECT_FALSE(startDetached({broken}, error));
  EXPECT_NE(error.find("no se pudo iniciar"), std::string::npos) << error;

  close(loose);
  close(pipeEnds[0]);
  close(pipeEnds[1]);
  for (const char* v : {"QUORVEL_DB_PASSWORD", "QUORVEL_MAIL_PASSWORD", "QUORVEL_OTHER_PASSWORD", "QUORVEL_AUTOCLOSE"})
    unsetenv(v);
}

// A started program gets none of our secrets and none of our open files, waited for or not.
TEST(Launcher, AStartedProgramInheritsNoPasswordAndNoDescriptorOfOurs) {
  const int leaked = ::open("/dev/null", O_RDONLY);
  ASSERT_GT(leaked, 2);
  setenv("QUORVEL_DB_PASSWORD", "secreto", 1);
  setenv("QUORVEL_MAIL_PASSWORD", "otro", 1);
  setenv("QUORVEL_PRUEBA", "visible", 1);
  const std::string fd = std::to_string(leaked);
  const std::string check = "[ -z \"$QUORVEL_DB_PASSWORD$QUORVEL_MAIL_PASSWORD\" ] && [ \"$QUORVEL_PRUEBA\" = visible ] && "
                            "[ ! -e /proc/$$/fd/" + fd + " ]";
  EXPECT_EQ(runAndWait({"sh", "-c", check}), 0);
  libtest::TempDir dir;
  // The detached program's verdict, moved into place whole once it has run.
  const std::string done = dir.path() + "/done";
  std::string error;
  ASSERT_TRUE(startDetached({"/bin/sh", "-c",
                             "{ " + check + " && echo limpio || echo visto; } > '" + done + ".tmp' && mv '" + done +
                                 ".tmp' '" + done + "'"},
                            error))
      << error;
  EXPECT_EQ(testsupport::readOnceThere(done), "limpio\n") << "the detached program saw a password or a descriptor of ours";
  unsetenv("QUORVEL_DB_PASSWORD");
  unsetenv("QUORVEL_MAIL_PASSWORD");
  unsetenv("QUORVEL_PRUEBA");
  ::close(leaked);
}

// A program started while the workstation reads a copy of its own of the machine's drivers
// (there with their logs off) gets the machine's drivers as the workstation found them: the
// copy goes when the workstation ends, and the program may outlive it.
TEST(Launcher, AStartedProgramGetsTheMachinesDriversNotOurCopyOfThem) {
  libtest::TempDir dir;
  const std::string machine = dir.file("etc"), runtime = dir.file("run");
  std::filesystem::create_directories(machine);
  std::filesystem::create_directories(runtime);
  std::ofstream(machine + "/odbc.ini") << "";
  struct Case {
    const char* what;
    std::string list;  // the driver list's name, given in ODBCINSTINI unless empty
  };
  for (const Case& c : {Case{"the driver list of the usual name", ""}, Case{"one named in ODBCINSTINI", "drivers.ini"}}) {
    SCOPED_TRACE(c.what);
    std::ofstream(machine + "/" + (c.list.empty() ? "odbcinst.ini" : c.list))
        << "[PostgreSQL Unicode]\nDriver=psqlodbcw.so\nCommLog=1\n";
    const std::string command = "env -u ODBCINSTINI ODBCSYSINI='" + machine + "' XDG_RUNTIME_DIR='" + runtime + "' " +
                                (c.list.empty() ? "" : "ODBCINSTINI=" + c.list + " ") + QUORVEL_CHILD_PROBE;
    std::string read;
    if (FILE* p = popen(command.c_str(), "r")) {
      char buf[4096];
      while (std::size_t k = fread(buf, 1, sizeof buf, p)) read.append(buf, k);
      EXPECT_EQ(pclose(p), 0);
    }
    EXPECT_EQ(read.rfind(runtime + "/quorvel-odbc-", 0), 0u) << "the workstation read the drivers with their logs on: " << read;
    // The started program's driver manager variables, each line of them, the first line
    // being the workstation's own.
    std::vector<std::string> drivers;
    std::istringstream environment(read.substr(read.find('\n') + 1));
    for (std::string line; std::getline(environment, line);)
      if (line.starts_with("ODBCSYSINI=") || line.starts_with("ODBCINSTINI=")) drivers.push_back(line);
    std::vector<std::string> machines = {"ODBCSYSINI=" + machine};
    if (!c.list.empty()) machines.push_back("ODBCINSTINI=" + c.list);
    std::sort(drivers.begin(), drivers.end(), std::greater<>());
    EXPECT_EQ(drivers, machines);
    EXPECT_TRUE(std::filesystem::is_empty(runtime)) << "the copy of the drivers outlived the workstation";
  }
}

// Every road that starts a program hands it no password variable of ours nor of the
// database driver, and keeps the rest of the environment.
TEST(Launcher, NoRoadHandsAChildADatabasePassword) {
  testsupport::ChildPrograms children({"xdg-open", "soffice", "lp", "batch"});
  libtest::TempDir dir;
  const std::string document = dir.write("carta.odt", "x");
  const std::string batch = (children.dir() / "batch").string();
  struct Road {
    const char* name;
    const char* program;
    std::function<void()> start;
  } roads[] = {
      {"the desktop's opener", "xdg-open", [&] {
         std::string error;
         EXPECT_TRUE(openWithDesktop(document, error)) << error;
       }},
      {"the office converter", "soffice", [&] { (void)convertToPdf(document, dir.path()); }},
      {"the raw printer command", "lp", [&] {
         std::string error;
         (void)printRaw("Epson_LX300", "hola\n", error);
       }},
      {"a program waited for", "batch", [&] { EXPECT_EQ(runAndWait({batch, "uno"}), 0); }},
  };
  for (const Road& road : roads) {
    SCOPED_TRACE(road.name);
    road.start();
    const std::string record = children.record(road.program);
    ASSERT_FALSE(record.empty()) << "it did not run";
    EXPECT_EQ(testsupport::ChildPrograms::secretsIn(record), std::vector<std::string>{}) << record;
    EXPECT_NE(record.find(std::string("\n") + testsupport::ChildPrograms::kKept + "=visible\n"), std::string::npos)
        << record;
  }
  // Detached, as the legacy batch files are started.
  std::filesystem::remove(children.dir() / "batch.started");
  std::string error;
  ASSERT_TRUE(startDetached({batch, "dos"}, error)) << error;
  const std::string record = children.record("batch");
  ASSERT_NE(record.find("[dos]"), std::string::npos) << record;
  EXPECT_EQ(testsupport::ChildPrograms::secretsIn(record), std::vector<std::string>{}) << record;
}

TEST(Launcher, PrivateTemporaryFiles) {
  libtest::TempDir dir;
  setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(cacheDir(), dir.path() + "/quorvel/");
  struct stat st{};
  ASSERT_EQ(stat(cacheDir().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  std::string a = makeTempFile("x-", ".xlsx"), b = makeTempFile("x-", ".xlsx");
  EXPECT_NE(a, b);
  EXPECT_EQ(a.substr(a.size() - 5), ".xlsx");
  ASSERT_EQ(stat(a.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  unsetenv("XDG_CACHE_HOME");
}

TEST(Images, FallbackOverlayAndPng) {
  ImageRef none = fallbackIcon();
  EXPECT_EQ(imageWidth(none), 16);
  EXPECT_EQ(imageHeight(none), 16);
  EXPECT_EQ(pixel(none, 0, 0) >> 24, 0u) << "transparent around the square";
  std::string png = toPng(none);
  EXPECT_EQ(png.substr(0, 4), "\x89PNG");
  libtest::TempDir dir;
  ImageRef loaded = loadImage(dir.write("i.png", png));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(pixel(loaded, 8, 8), pixel(none, 8, 8));
  EXPECT_FALSE(loadImage(dir.write("bad.png", "nope")));
  ImageRef both = overlayImages(loaded, none);
  ASSERT_TRUE(both);
  EXPECT_EQ(pixel(both, 8, 8), pixel(none, 8, 8));
  EXPECT_FALSE(overlayImages(nullptr, none));
  EXPECT_EQ(screenDpi(true), 96);
}

}  // namespace
}  // namespace platform
