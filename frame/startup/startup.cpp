#include "frame/startup/startup.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/connection.h"
#include "db/driverlogs.h"
#include "db/schema.h"
#include "frame/export/gridsource.h"
#include "frame/library/files.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "frame/startup/settings.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/screen.h"
#include "runtime/statusbar.h"

namespace frame {
namespace {

constexpr const char* kDataSource = "norv2";
constexpr const char* kHelpFile = "APPHLP.CHM";

Shell headless;

// What opening the database found, shown by ensureConnection on the program's thread.
struct Opened {
  std::unique_ptr<db::Connection> connection;
  db::Status status;
  std::string embeddedPath;
  bool restricted = false;   // an earlier version left the database readable by others
  std::vector<std::string> kept;  // columns an earlier version left whose values do not fit
};

struct State {
  Shell* shell = &headless;
  bool connected = false;
  std::unique_ptr<db::Connection> connection;
  std::future<Opened> early;  // openDatabaseEarly's, until ensureConnection takes it
  std::unique_ptr<db::ProgressBoard> progress;  // what early's work has said so far, and its stop
  std::atomic<bool> sessionEnded{false};         // in this run: nothing more is opened
  db::ProgressBoard::Clock clock;
  std::optional<Settings> settings;
  std::optional<bool> mainMarker;
  std::vector<std::pair<std::string, StartStep>> steps;
};
State& state() {
  static State s;
  return s;
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// Shows nothing, so that it can run on a thread of its own: the data source of the
// settings, else "norv2", else the embedded database, completed unless `stop` stops it
// (then it is left as it was).
Opened openDatabase(const Settings& settings, const std::string& workstation, db::ProgressReport progress = {},
                    db::StopAsked stop = {}) {
  Opened o;
  db::ConnectionSettings target;
  if (!settings.dataSource.empty() || db::dataSourceExists(kDataSource)) {
    target.dataSource = settings.dataSource.empty() ? kDataSource : settings.dataSource;
    target.user = settings.user;
    target.password = settings.password;
  } else {
    o.embeddedPath = db::embeddedDatabasePath();
    o.restricted = !db::restrictToOwner(o.embeddedPath).empty();
    target = db::embeddedSettings(o.embeddedPath);
  }
  // Connection::open also runs the dialect's no-wait lock setting on the new connection.
  o.connection = db::Connection::open(target, o.status);
  // The embedded database is completed at every start: one made by an earlier version, or
  // by a start cut short, gets what it lacks. Existing rows stay.
  // Another program writing the file while it needs completing is waited for silently a
  // while, as a locked row is (ensureConnection asks past that).
  if (o.connection && !o.embeddedPath.empty()) {
    const db::LockClock& clock = db::lockClock();
    const auto until = clock.now() + db::lockPatience();
    for (;;) {
      o.status = db::prepareDatabase(*o.connection, workstation, &o.kept, nullptr, progress, stop);
      if (!o.status.locked() || clock.now() >= until || (stop && stop())) break;
      clock.pause(std::chrono::milliseconds(250));  // each try reads the whole schema's stamp
    }
  }
  return o;
}

// The early open's result. The window system is served meanwhile, so that the screen is
// never left black while a large database is completed: once that lasts, the shell shows
// what is being done.
Opened awaitEarly(State& s) {
  bool shown = false;
  while (s.early.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    if (auto now = s.progress->due()) {
      shell().showProgress(*now);
      shown = true;
    }
    shell().processEvents();
  }
  if (shown) shell().endProgress();
  Opened o = s.early.get();
  s.progress.reset();
  return o;
}

void disconnect() {
  auto& s = state();
  if (s.early.valid()) s.early.get();  // its connection goes with it
  if (s.connected) {
    db::setDefaultConnection(nullptr);
    s.connection.reset();
  }
  s.connected = false;
}

// The runtime error handler for database calls: 105 and 500 are shown and the call
// counts as no row; anything else is shown and stops the program.
class ErrorHandler : public db::Reporter {
 public:
  void error(const db::Status& status) override { runtime::message(db::errorText(status)); }
  void fatal(const db::Status& status) override {
    runtime::message(db::fatalText(status));
    disconnect();
    shell().restoreMenus();
    shell().abort(1);
  }
  // The window repaints while a locked row is waited for; past the silent wait the user
  // decides, as for a row to be deleted.
  void lockWait() override { runtime::dialogs().processEvents(); }
  bool retryLocked(std::string_view table) override {
    return runtime::askRetryLocked(table);
  }
};
ErrorHandler errorHandler;

// The embedded database is new (or empty) before its first connection.
void shutdownSequence() {
  disconnect();
  shell().restoreMenus();  // key assignments live with each window
  shell().clearMainWindow();
  runtime::statusBar().setVisible(false);
  db::setReporter(nullptr);
  shell().setShutdownHandler({});
}

// Installs a shell for the program's run.
class ShellScope {
 public:
  explicit ShellScope(Shell& shell) { state().shell = &shell; }
  ~ShellScope() { state().shell = &headless; }
  ShellScope(const ShellScope&) = delete;
  ShellScope& operator=(const ShellScope&) = delete;
};

}  // namespace

int fontPointsForWidth(int pixels) {
  if (pixels > 1000) return 13;
  if (pixels > 700) return 11;
  return 8;
}

std::string connectionFailureText(const db::Status& status, long handle) {
  if (!status.sqlstate.empty() || !status.native.empty()) return db::fatalText(status);
  char number[32];
  std::snprintf(number, sizeof number, "%10ld", handle);
  return std::string("Invalid connection handle. (") + number + ")" + " Aborting.";
}

void Shell::runEventLoop() { runtime::setEventLoopRunning(false); }
void Shell::abort(int code) { std::exit(code); }

Shell& shell() { return *state().shell; }

void openDatabaseEarly() {
  auto& s = state();
  if (s.connected || s.early.valid()) return;
  // Here, before the thread begins: it sets the environment.
  db::quietDriverLogs();
  s.settings = loadSettings();
  setWorkstationNameOverride(s.settings->workstation);
  db::setLockPatience(std::chrono::seconds(s.settings->lockWaitSeconds));
  s.progress = std::make_unique<db::ProgressBoard>(std::chrono::milliseconds(500), std::chrono::milliseconds(100),
                                                   s.clock);
  s.early = std::async(std::launch::async, openDatabase, *s.settings, workstationKey(), s.progress->reporter(),
                       s.progress->stopAsked());
}

void setStartClock(std::function<std::chrono::steady_clock::time_point()> clock) { state().clock = std::move(clock); }

bool ensureConnection() {
  auto& s = state();
  if (s.connected) return s.connection != nullptr;
  // Set before anything is tried, so that a second call never tries again.
  s.connected = true;
  if (!s.settings) s.settings = loadSettings();
  const Settings& settings = *s.settings;
  for (const std::string* said : {&settings.refusal, &settings.notice})
    if (!said->empty()) runtime::message(*said);

  Opened o = s.early.valid() ? awaitEarly(s) : openDatabase(settings, workstationKey());
  // The session ended while it opened: nobody to tell, and nothing more to open.
  if (s.sessionEnded) return false;
  while (o.status.locked() && !o.embeddedPath.empty() && runtime::askRetryLocked(o.embeddedPath))
    o = openDatabase(settings, workstationKey());
  if (o.restricted)
    runtime::statusBar().setMessage("Permisos de la base de datos restringidos al usuario: " +
                                    std::filesystem::path(o.embeddedPath).parent_path().string());
  if (!o.connection) {
    runtime::message(connectionFailureText(o.status, -1));
    return false;
  }
  for (const std::string& text : o.kept) runtime::message(text);
  if (!o.embeddedPath.empty() && !o.status.ok()) {
    o.status.text += " (" + o.embeddedPath + ")";  // which file the user must look at
    runtime::message(db::fatalText(o.status));
    return false;
  }
  s.connection = std::move(o.connection);
  db::setDefaultConnection(s.connection.get());
  return true;
}

bool startEnvironment(runtime::Screen& screen, runtime::Field& workstation) {
  shell().showWallpaper();
  // The general library: the export menu on every grid header, and the shared image list
  // the list views draw from.
  installGridMenu();
  iniciarIconos();
  workstation.set(workstationName(128));
  if (!blank(workstation.str())) return true;
  screen.refresh();
  runtime::message("Puesto de Trabajo no Identificado");
  screen.close();
  return false;
}

MainProgramTest::MainProgramTest() {
  runtime::setEventLoopRunning(true);
  auto& marker = state().mainMarker;
  if (!marker) {
    marker = true;
    declared_ = true;
  }
  main_ = *marker;
  marker = false;
}

MainProgramTest::~MainProgramTest() {
  if (declared_) state().mainMarker.reset();
}

db::Reporter& programReporter() { return errorHandler; }

void registerStartStep(std::string name, StartStep step) {
  auto& steps = state().steps;
  auto it = std::find_if(steps.begin(), steps.end(), [&](const auto& s) { return s.first == name; });
  if (it != steps.end()) it->second = std::move(step);
  else steps.emplace_back(std::move(name), std::move(step));
}

void startlibs() {
  for (const auto& [name, step] : state().steps)
    if (step.load) step.load();
}

int runProgram(Shell& sh) {
  ShellScope scope(sh);
  MainProgramTest test;
  if (test.isMain()) {
    state().sessionEnded = false;
    sh.setShutdownHandler(shutdownHandler);
    startlibs();
    // An early open loaded this run's settings already and is reading them on its thread.
    if (!state().early.valid()) {
      state().settings = loadSettings();
      setWorkstationNameOverride(state().settings->workstation);
      db::setLockPatience(std::chrono::seconds(state().settings->lockWaitSeconds));
    }
    applyLibrarySettings(*state().settings);
    for (const auto& [name, step] : state().steps)
      if (step.configure) step.configure(state().settings->other);
    // No database, or the session ended while it opened: the run ends here.
    if (!ensureConnection()) {
      disconnect();
      sh.restoreMenus();
      sh.setShutdownHandler({});
      runtime::setEventLoopRunning(false);
      return state().sessionEnded ? 0 : 1;
    }
    // The workstation's identity is read once, by the first screen, for the whole run.
    keepIdentity(true);
    runtime::setMainProgram(kMainProgram);
    // The runtime's decimal point and separator are "." and "," already.
    sh.setMainWindow("Quorvel", kScreenFont, fontPointsForWidth(sh.screenWidth()));
    db::setReporter(&errorHandler);
    std::error_code ec;
    if (std::filesystem::exists(kHelpFile, ec))
      sh.setHelpFile(std::filesystem::absolute(kHelpFile, ec).string());
  }
  // The common part.
  sh.setIcon("typer00c");
  runtime::statusBar().setVisible(true);
  if (!runtime::call(kMainProgram)) runtime::setEventLoopRunning(false);
  if (!test.isMain()) return 0;
  if (runtime::eventLoopRunning()) sh.runEventLoop();
  shutdownSequence();
  keepIdentity(false);
  return 0;
}

namespace {

class Unattended : public runtime::Dialogs {
 public:
  void message(std::string_view text) override {
    std::fprintf(stderr, "quorvel: %.*s\n", static_cast<int>(text.size()), text.data());
  }
  bool ask(std::string_view question, bool) override {
    message(question);
    return false;
  }
  runtime::Reply choose(std::string_view question, std::string_view) override {
    message(question);
    return runtime::Reply::Cancel;
  }
  bool escPending() override { return false; }
};

// The open screens, the top one first, each asked to close. False when one refused and
// `ending` is false; ending, a refusal rolls back what is not committed and the screens
// still open close without their close steps.
bool closeOpenScreens(bool ending) {
  static bool running = false;
  if (running) return false;  // a close box clicked again while the screens close
  running = true;
  std::vector<runtime::Screen*> open = runtime::openScreens();
  bool rolledBack = false;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    const auto& still = runtime::openScreens();
    if (std::find(still.begin(), still.end(), *it) == still.end() || (*it)->isClosed()) continue;
    if (!rolledBack) (*it)->requestClose();
    if (!(*it)->isClosed()) {
      if (!ending) {
        running = false;
        return false;
      }
      if (!rolledBack && db::defaultConnection()) (void)db::conn().rollback();
      rolledBack = true;
      (*it)->abandon();
    }
    shell().processEvents();
  }
  running = false;
  return true;
}

void endRun() {
  shell().setShutdownHandler({});
  runtime::setEventLoopRunning(false);
  shell().restoreMenus();
  db::setReporter(nullptr);
}

}  // namespace

void shutdownHandler() {
  if (closeOpenScreens(false)) endRun();
}

runtime::Dialogs& unattendedDialogs() {
  static Unattended dialogs;
  return dialogs;
}

bool sessionEnded() { return state().sessionEnded; }

void endSession() {
  // An open under way stops at its next statement, the database left as it was.
  auto& s = state();
  if (s.progress) s.progress->stop();
  s.sessionEnded = true;
  runtime::setDialogs(&unattendedDialogs());
  closeOpenScreens(true);
  endRun();
}

}  // namespace frame
