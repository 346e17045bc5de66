#include "frame/startup/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/schema.h"
#include "db/status.h"
#include "frame/services/workstation.h"
#include "labels/register.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "runtime/statusbar.h"
#include "tests/support/scripted.h"
#include "tests/support/patience.h"

namespace {

TEST(FontPoints, FollowTheScreenWidth) {
  struct Case {
    int width, points;
  };
  for (auto c : {Case{1920, 13}, Case{1001, 13}, Case{1000, 11}, Case{701, 11}, Case{700, 8},
                 Case{0, 8}}) {
    EXPECT_EQ(frame::fontPointsForWidth(c.width), c.points) << c.width;
  }
}

TEST(ConnectionFailure, ShowsTheServersErrorOrTheInvalidHandle) {
  db::Status withServer;
  withServer.code = db::kFatal;
  withServer.sqlstate = "IM002";
  withServer.text = "Data source name not found";
  EXPECT_EQ(frame::connectionFailureText(withServer, -1),
            "Error: IM002 Data source name not found Aborting.");
  db::Status noHandle;
  noHandle.code = db::kFatal;
  EXPECT_EQ(frame::connectionFailureText(noHandle, -1),
            "Invalid connection handle. (        -1) Aborting.");
}

TEST(MainProgramTest, OnlyTheFirstModuleIsTheMainProgram) {
  {
    frame::MainProgramTest outer;
    EXPECT_TRUE(outer.isMain());
    EXPECT_TRUE(runtime::eventLoopRunning());
    frame::MainProgramTest nested;
    EXPECT_FALSE(nested.isMain());
  }
  // The marker went with the main program: the next one is main again.
  frame::MainProgramTest again;
  EXPECT_TRUE(again.isMain());
  runtime::setEventLoopRunning(false);
}

// Records what the start-up asks of the desktop, in order.
class RecordingShell : public frame::Shell {
 public:
  int screenWidth() const override { return 1280; }
  void setMainWindow(const std::string& title, const std::string& font, int points) override {
    log.push_back("window " + title + " / " + font + " / " + std::to_string(points));
  }
  void setIcon(const std::string& icon) override { log.push_back("icon " + icon); }
  void showWallpaper() override { log.push_back("wallpaper"); }
  void setShutdownHandler(std::function<void()> h) override {
    log.push_back(h ? "handler on" : "handler off");
  }
  void runEventLoop() override {
    log.push_back("event loop");
    runtime::setEventLoopRunning(false);
  }
  void showProgress(const db::ProgressBoard::Shown& shown) override {
    log.push_back("progress " + db::progressLine(shown));
    if (progressShown) progressShown();
  }
  void endProgress() override { log.push_back("progress end"); }
  void restoreMenus() override { log.push_back("menus restored"); }
  void clearMainWindow() override { log.push_back("window cleared"); }
  std::vector<std::string> log;
  std::function<void()> progressShown;
};

// A screen of another module, opened over the label request screen.
runtime::ScreenInfo otherInfo() {
  runtime::ScreenInfo i;
  i.module = "wotro";
  i.className = "CW9100";
  i.caption = "Otra";
  i.programName = "WOtro";
  i.objectNumber = 9100;
  return i;
}
class OtherScreen : public runtime::Screen {
 public:
  OtherScreen() : runtime::Screen(otherInfo()) {}
  // While set, the screen refuses to be left, as a record whose rule does not hold.
  bool refuses = false;
  int closeSteps = 0;  // the close steps that ran (a maintenance screen commits there)

 protected:
  bool leaveCheck() override {
    if (refuses) runtime::message("Los Porcentajes Deben Sumar 100");
    return !refuses;
  }
  void beforeClose() override { ++closeSteps; }
};

// The program against a fresh embedded database in a folder of its own.
class StartupRun : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvel-startup-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    unsetenv("QUORVEL_DB_PASSWORD");
    labels::registerLabelScreens();
    runtime::registerScreen("wotro", [] { return std::make_unique<OtherScreen>(); });
    // The wait for the database never lasts, however slow the machine: what a start shows
    // does not turn on its speed.
    frame::setStartClock([] { return std::chrono::steady_clock::time_point{}; });
  }
  void TearDown() override {
    frame::setStartClock({});
    db::setUpgradeStatementHook({});
    frame::setWorkstationNameOverride(std::nullopt);
    std::filesystem::remove_all(dir_);
  }
  void settings(const std::string& text) {
    std::filesystem::create_directories(dir_ + "/quorvel");
    std::ofstream(dir_ + "/quorvel/quorvel.conf") << text;
  }
  std::string databaseFile() const { return dir_ + "/quorvel/quorvel.db"; }
  // Rows of LOGIN for a workstation, read through a connection of its own.
  std::int64_t loginRows(const std::string& workstation) {
    db::Status status;
    auto c = db::Connection::open(db::embeddedSettings(databaseFile()), status);
    if (!c) return -1;
    auto& s = c->declare({"TEST", "LOGIN"}, db::Sql("SELECT COUNT(*) FROM LOGIN WHERE LogiWkSt = ?"),
                         db::Write::No, {{db::text(10)}, {db::integer(9)}});
    s.set(1, workstation);
    if (!s.first().ok()) return -1;
    std::int64_t n = s.integer(1);
    s.release();
    return n;
  }

  std::string dir_;
  testsupport::ScriptedDialogs dialogs_;
  testsupport::ScriptedHost host_;
  RecordingShell shell_;
};

// The program's own start opens the database on a thread of its own while it builds its
// window (openDatabaseEarly); a start without it opens it in the connect-once step. Both
// show the same, in the same order.
class StartupRunEitherWay : public StartupRun, public ::testing::WithParamInterface<bool> {
 protected:
  int run() {
    if (GetParam()) frame::openDatabaseEarly();
    return frame::runProgram(shell_);
  }
};
INSTANTIATE_TEST_SUITE_P(Start, StartupRunEitherWay, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OpenedEarly" : "OpenedOnDemand"; });

TEST_P(StartupRunEitherWay, OpensTheLabelScreenAndEndsWhenItCloses) {
  settings("workstation = CAJA01\n");
  runtime::Screen* label = nullptr;
  host_.expect("uetiqven2", [&](runtime::Screen& s) {
    label = &s;
    shell_.log.push_back("shown " + s.info().module);
    EXPECT_TRUE(runtime::eventLoopRunning());
    // Connected once: a later ensure connection keeps the same connection.
    db::Connection* before = db::defaultConnection();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(frame::ensureConnection());
    EXPECT_EQ(db::defaultConnection(), before);
    // Closing a screen of another module leaves the program running.
    runtime::call("wotro");
    EXPECT_TRUE(runtime::eventLoopRunning());
    EXPECT_FALSE(s.isClosed());
    s.requestClose();
    EXPECT_FALSE(runtime::eventLoopRunning());
  });

  EXPECT_EQ(run(), 0);

  EXPECT_EQ(host_.shown, (std::vector<std::string>{"uetiqven2", "wotro"}));
  EXPECT_TRUE(dialogs_.messages.empty());
  EXPECT_EQ(shell_.log, (std::vector<std::string>{
                            "handler on", "window Quorvel / MS Sans serif / 13", "icon typer00c",
                            "wallpaper", "shown uetiqven2", "menus restored", "window cleared",
                            "handler off"}));
  EXPECT_EQ(db::defaultConnection(), nullptr);
  // First start: the schema is there and this workstation is registered.
  EXPECT_EQ(loginRows("CAJA01"), 1);
}

// A start whose database takes long to open (a large one completed) shows what it waits for,
// once that lasts, and takes it away before the main window comes.
TEST_F(StartupRun, ALongOpenShowsWhatItWaitsFor) {
  settings("workstation = CAJA01\n");
  // A second at each reading: the open lasts from its first step.
  std::atomic<int> seconds{0};
  frame::setStartClock([&] { return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++seconds); });
  // The completion's first statement waits until the shell has shown the wait: a schedule,
  // not a race with the open's speed.
  std::promise<void> shown;
  std::shared_future<void> seen = shown.get_future().share();
  shell_.progressShown = [&, once = true]() mutable {
    if (std::exchange(once, false)) shown.set_value();
  };
  db::setUpgradeStatementHook([seen](std::size_t statement) {
    if (statement == 1) seen.wait_for(testsupport::kPatience);
  });
  host_.expect("uetiqven2", [&](runtime::Screen& s) { s.requestClose(); });
  frame::openDatabaseEarly();
  EXPECT_EQ(frame::runProgram(shell_), 0);
  ASSERT_GE(shell_.log.size(), 3u);
  EXPECT_EQ(shell_.log[0], "handler on");
  EXPECT_TRUE(shell_.log[1].starts_with("progress Creando la tabla ")) << shell_.log[1];
  const auto end = std::find(shell_.log.begin(), shell_.log.end(), "progress end");
  ASSERT_NE(end, shell_.log.end());
  EXPECT_TRUE(std::all_of(shell_.log.begin() + 1, end, [](const std::string& e) { return e.starts_with("progress "); }));
  EXPECT_EQ(*(end + 1), "window Quorvel / MS Sans serif / 13");
  EXPECT_EQ(loginRows("CAJA01"), 1);
}

// A database and folder an earlier version left open to others (0644, 0755) are the
// owner's alone after a start, and the status bar says so; a start that finds them so
// says nothing. (Its journals: tests/db.)
TEST_P(StartupRunEitherWay, AnOpenDatabaseIsMadeTheOwnersAlone) {
  namespace fs = std::filesystem;
  settings("workstation = CAJA01\n");
  host_.expect("uetiqven2", [](runtime::Screen& s) { s.requestClose(); });
  ASSERT_EQ(run(), 0);
  const std::string folder = dir_ + "/quorvel";
  fs::permissions(folder, fs::perms(0755));
  fs::permissions(databaseFile(), fs::perms(0644));
  std::string shown;
  host_.expect("uetiqven2", [&](runtime::Screen& s) {
    shown = runtime::statusBar().message();
    s.requestClose();
  });
  ASSERT_EQ(run(), 0);
  auto mode = [](const std::string& path) { return static_cast<unsigned>(fs::status(path).permissions()) & 0777; };
  EXPECT_EQ(mode(folder), 0700u);
  EXPECT_EQ(mode(databaseFile()), 0600u);
  EXPECT_EQ(shown, "Permisos de la base de datos restringidos al usuario: " + folder);
  EXPECT_EQ(loginRows("CAJA01"), 1) << "every row kept";
  runtime::statusBar().setMessage("");
  host_.expect("uetiqven2", [&](runtime::Screen& s) {
    shown = runtime::statusBar().message();
    s.requestClose();
  });
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(shown, "");
}

TEST_P(StartupRunEitherWay, BlankWorkstationEndsBeforeTheEventLoop) {
  settings("workstation = \"   \"\n");
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(dialogs_.messages, (std::vector<std::string>{"Puesto de Trabajo no Identificado"}));
  EXPECT_TRUE(host_.shown.empty());
  for (const auto& line : shell_.log) EXPECT_NE(line, "event loop");
  EXPECT_FALSE(runtime::eventLoopRunning());
  EXPECT_EQ(db::defaultConnection(), nullptr);
}

TEST_P(StartupRunEitherWay, FailedConnectionShowsTheErrorAndNoScreen) {
  settings("dataSource = quorvel_no_such_source\nworkstation = CAJA01\n");
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  const std::string& m = dialogs_.messages[0];
  EXPECT_EQ(m.rfind("Error: ", 0), 0u) << m;
  EXPECT_TRUE(m.ends_with(" Aborting.")) << m;
  EXPECT_NE(m.find("(quorvel_no_such_source)"), std::string::npos) << "which data source: " << m;
  EXPECT_TRUE(host_.shown.empty());
  for (const auto& line : shell_.log) EXPECT_EQ(line.rfind("window", 0), std::string::npos) << line;
  EXPECT_EQ(db::defaultConnection(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(databaseFile()));
}

// A setting whose value cannot be used is said once, before the first screen, which then opens.
TEST_P(StartupRunEitherWay, ASettingThatCannotBeUsedIsSaidAndTheProgramGoesOn) {
  settings("workstation = CAJA01\nlockWaitSeconds = 2s\n");
  host_.expect("uetiqven2", [&](runtime::Screen& s) {
    EXPECT_EQ(dialogs_.messages.size(), 1u);
    s.requestClose();
  });
  EXPECT_EQ(run(), 0);
  EXPECT_EQ(host_.shown, std::vector<std::string>{"uetiqven2"});
  EXPECT_EQ(dialogs_.messages,
            std::vector<std::string>{"lockWaitSeconds = 2s de " + dir_ +
                                     "/quorvel/quorvel.conf no se usa: la espera de un registro reservado es de 1 a "
                                     "3600 segundos enteros; se esperan 5 segundos"});
}

// Another program writing the embedded database while this start must complete it: waited
// for silently, then asked about; Yes waits on and the program starts once it is free, No
// ends the start with the lock's error.
TEST_P(StartupRunEitherWay, ADatabaseAnotherProgramWritesIsWaitedFor) {
  using namespace std::chrono_literals;
  settings("workstation = CAJA01\nlockWaitSeconds = 1\n");
  std::chrono::steady_clock::time_point now{};
  db::setLockClock({[&] { return now; }, [&](std::chrono::milliseconds d) { now += d; }});
  for (const bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "Yes" : "No");
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(databaseFile() + suffix);
    std::filesystem::create_directories(dir_ + "/quorvel");
    db::Status status;
    auto other = db::Connection::open(db::embeddedSettings(databaseFile()), status);
    ASSERT_TRUE(other) << db::errorText(status);
    ASSERT_TRUE(other->beginWrite().ok());
    dialogs_.clear();
    host_.shown.clear();
    now = {};
    dialogs_.onAsk = [&](std::string_view) {
      EXPECT_GE(now - std::chrono::steady_clock::time_point{}, 1s) << "the silent wait comes first";
      if (yes) (void)other->commit();
    };
    dialogs_.answer(yes);
    if (yes) host_.expect("uetiqven2", [](runtime::Screen& s) { s.requestClose(); });
    EXPECT_EQ(run(), yes ? 0 : 1);
    EXPECT_EQ(dialogs_.questions,
              std::vector<std::string>{databaseFile() + "   reservado por otro. ¿Reintenta? (S/N)"});
    if (yes) {
      EXPECT_EQ(host_.shown, std::vector<std::string>{"uetiqven2"});
      EXPECT_TRUE(dialogs_.messages.empty());
    } else {
      EXPECT_TRUE(host_.shown.empty());
      EXPECT_EQ(dialogs_.messages,
                std::vector<std::string>{"Error: 5 database is locked (" + databaseFile() + ") Aborting."});
    }
    other.reset();
  }
  db::setLockClock({});
}

// A database file that holds no database: the message names the file, and nothing opens.
TEST_P(StartupRunEitherWay, AFileThatIsNoDatabaseIsNamed) {
  settings("workstation = CAJA01\n");
  std::ofstream(databaseFile()) << std::string(4096, 'x');
  EXPECT_EQ(run(), 1);
  ASSERT_EQ(dialogs_.messages.size(), 1u);
  const std::string& m = dialogs_.messages[0];
  EXPECT_NE(m.find("file is not a database"), std::string::npos) << m;
  EXPECT_NE(m.find("(" + databaseFile() + ")"), std::string::npos) << m;
  EXPECT_TRUE(m.ends_with(" Aborting.")) << m;
  EXPECT_TRUE(host_.shown.empty());
  EXPECT_EQ(db::defaultConnection(), nullptr);
}

// A library's start step: its load with the loader hook, before the settings are read;
// its configure with the keys the frame leaves to the libraries, before the connection.
TEST_P(StartupRunEitherWay, RegisteredStartStepsRunInOrderWithTheirSettings) {
  settings("workstation = \"   \"\ntaxdocs.dgiHost = dgi.test\nuser = ana\n");
  auto step = [this](const std::string& name) {
    return frame::StartStep{[this, name] { shell_.log.push_back("load " + name); },
                            [this, name](const std::map<std::string, std::string>& keys) {
                              std::string line = "configure " + name;
                              for (const auto& [key, value] : keys) line += " " + key + "=" + value;
                              shell_.log.push_back(line);
                            }};
  };
  frame::registerStartStep("uno", {[this] { shell_.log.push_back("replaced"); }, {}});
  frame::registerStartStep("dos", step("dos"));
  frame::registerStartStep("uno", step("uno"));  // replaces its step, keeps its place
  frame::registerStartStep("tres", {});          // nothing to do

  EXPECT_EQ(run(), 0);

  EXPECT_EQ(shell_.log, (std::vector<std::string>{
                            "handler on", "load uno", "load dos", "configure uno taxdocs.dgihost=dgi.test",
                            "configure dos taxdocs.dgihost=dgi.test", "window Quorvel / MS Sans serif / 13",
                            "icon typer00c", "wallpaper", "menus restored", "window cleared", "handler off"}));
  frame::registerStartStep("uno", {});
  frame::registerStartStep("dos", {});
}

TEST_F(StartupRun, ShutdownHandlerClosesEveryOpenScreen) {
  settings("workstation = CAJA01\n");
  runtime::Screen* label = nullptr;
  runtime::Screen* other = nullptr;
  host_.expect("uetiqven2", [&](runtime::Screen& s) {
    label = &s;
    runtime::call("wotro");
    EXPECT_TRUE(s.isClosed());
  });
  host_.expect("wotro", [&](runtime::Screen& s) {
    other = &s;
    frame::shutdownHandler();
    EXPECT_TRUE(s.isClosed());
    EXPECT_TRUE(label->isClosed());
    EXPECT_FALSE(runtime::eventLoopRunning());
  });
  EXPECT_EQ(frame::runProgram(shell_), 0);
  EXPECT_NE(other, nullptr);
  EXPECT_EQ(db::defaultConnection(), nullptr);
}

// The close box over a screen that refuses to be left: the program goes on, its handler still
// there and no close step run; once the screen lets go, the next close ends the run. The
// session's end closes the refusing screen without its close steps, and the label screen by
// its own close.
TEST_F(StartupRun, ShutdownHandlerStopsAtAScreenThatRefuses) {
  settings("workstation = CAJA01\n");
  for (bool sessionEnds : {false, true}) {
    SCOPED_TRACE(sessionEnds ? "session end" : "close box");
    runtime::Screen* label = nullptr;
    OtherScreen* other = nullptr;
    shell_.log.clear();
    dialogs_.clear();
    host_.expect("uetiqven2", [&](runtime::Screen& s) {
      label = &s;
      runtime::call("wotro");
    });
    host_.expect("wotro", [&](runtime::Screen& s) {
      other = &dynamic_cast<OtherScreen&>(s);
      other->refuses = true;
      if (sessionEnds) {
        frame::endSession();
        runtime::setDialogs(&dialogs_);
        EXPECT_TRUE(s.isClosed());
        EXPECT_EQ(other->closeSteps, 0);
        EXPECT_TRUE(label->isClosed());
        EXPECT_FALSE(runtime::eventLoopRunning());
        return;
      }
      frame::shutdownHandler();
      EXPECT_FALSE(s.isClosed());
      EXPECT_FALSE(label->isClosed());
      EXPECT_TRUE(runtime::eventLoopRunning());
      EXPECT_EQ(other->closeSteps, 0);
      EXPECT_EQ(dialogs_.messages, std::vector<std::string>{"Los Porcentajes Deben Sumar 100"});
      EXPECT_EQ(std::count(shell_.log.begin(), shell_.log.end(), "handler off"), 0);
      other->refuses = false;
      frame::shutdownHandler();
      EXPECT_TRUE(s.isClosed());
      EXPECT_EQ(other->closeSteps, 1);
      EXPECT_TRUE(label->isClosed());
      EXPECT_FALSE(runtime::eventLoopRunning());
    });
    EXPECT_EQ(frame::runProgram(shell_), 0);
    ASSERT_NE(other, nullptr);
  }
}

}  // namespace
