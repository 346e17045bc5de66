#pragma once
// Start-up, event loop and shut-down of the program: the main-program test, the main
// block, the connect-once step that every maintenance screen calls, the common part that
// opens the label request screen, and the shut-down sequence.
#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "db/progress.h"

namespace db {
class Reporter;
struct Status;
}
namespace runtime {
class Dialogs;
class Field;
class Screen;
}  // namespace runtime

namespace frame {

// The program's first screen, the label request screen.
inline constexpr const char* kMainProgram = "uetiqven2";

// The main window's font size: 13 points above 1000 pixels of screen width, 11 above 700,
// else 8.
int fontPointsForWidth(int pixels);
// The main window's font, at that size (the shell maps it to a free font).
inline constexpr const char* kScreenFont = "MS Sans serif";

// What the failed connection shows before the program stops: the server's number and
// text with " Aborting.", or, when no valid handle came back (no diagnostics),
// "Invalid connection handle. (" + the handle right-aligned in ten + ") Aborting.".
std::string connectionFailureText(const db::Status& status, long handle);

// The desktop the program runs on: its main window and its event loop. The program
// installs the Qt one; tests install one that records.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual int screenWidth() const { return 1024; }
  // Title and font of the main window ("MS Sans serif" maps to a free font); shows it.
  virtual void setMainWindow(const std::string& title, const std::string& fontFamily,
                             int points) {
    (void)title, (void)fontFamily, (void)points;
  }
  virtual void setIcon(const std::string& icon) { (void)icon; }
  // Maximises the main window and draws the wallpaper.
  virtual void showWallpaper() {}
  virtual void setHelpFile(const std::string& path) { (void)path; }
  // Run when the main window is closed from outside (or the session ends); empty removes.
  virtual void setShutdownHandler(std::function<void()> handler) { (void)handler; }
  // Runs user-interface events while runtime::eventLoopRunning() is true.
  virtual void runEventLoop();
  virtual void processEvents() {}
  // What the start waits for while the database opens, once that lasts (a completion of a
  // large database), again at each step and count; endProgress once it is open.
  virtual void showProgress(const db::ProgressBoard::Shown& shown) { (void)shown; }
  virtual void endProgress() {}
  virtual void restoreMenus() {}
  virtual void clearMainWindow() {}
  // Stops the process after an error the program cannot go on from.
  virtual void abort(int code);
};
// The shell of the running program (a headless one outside runProgram).
Shell& shell();

// The connect-once step: only the first call in a process tries. Connects "Default" to
// the data source of the settings, else "norv2", else the embedded SQLite database
// (created with the schema and this workstation on first start). False when there is no
// usable connection; the failure has been shown.
bool ensureConnection();

// Starts the connect-once step's work on a thread of its own, with the settings loaded
// now; ensureConnection then waits for it and shows what it found. For the program's start,
// which has its window to build meanwhile. The libraries' start steps then run after the
// database is opened: none of them bears on it. While ensureConnection waits, the shell's
// events are served and, once the open has lasted half a second, its progress shown.
void openDatabaseEarly();
// The clock that times the wait (the steady clock when empty; a test's own).
void setStartClock(std::function<std::chrono::steady_clock::time_point()> clock);

// The environment steps of the label request screen's START, after its own part:
// wallpaper, then the workstation check. False when the workstation has no name: then
// "Puesto de Trabajo no Identificado" was shown and the screen is closed.
bool startEnvironment(runtime::Screen& screen, runtime::Field& workstation);

// The main-program test that each main-capable module runs first. The first module that
// runs it while no marker is visible is the main program; the marker it declares lives
// as long as that module's test object, and every later module sees it as nested.
class MainProgramTest {
 public:
  MainProgramTest();
  ~MainProgramTest();
  MainProgramTest(const MainProgramTest&) = delete;
  MainProgramTest& operator=(const MainProgramTest&) = delete;
  bool isMain() const { return main_; }

 private:
  bool main_ = false;
  bool declared_ = false;
};

// The status check's reporter the program installs: message boxes, the repaint while a
// locked row is waited for, and the question once it has been waited for a while.
db::Reporter& programReporter();

// A library's part of the start-up, which the library registers with its modules: `load`
// runs with the main block's loader hook, before the settings file is read; `configure`
// gets the keys of the settings file that the frame does not read itself (Settings::other).
// Steps run in the order of their first registration; a name registered again replaces
// its step, and an empty step does nothing.
struct StartStep {
  std::function<void()> load;
  std::function<void(const std::map<std::string, std::string>& keys)> configure;
};
void registerStartStep(std::string name, StartStep step);

// The loader hook of the main block: the load step of every registered library.
void startlibs();

// The program "uetiqven2": start-up, the label request screen, the event loop while it
// is wanted, shut-down. Returns the exit code: 0, or 1 when the connection failed.
int runProgram(Shell& shell);

// Run when the main window is closed from outside: asks every open screen to close, the
// top one first, and ends the event loop. A screen that refuses to be left (its rule has
// said why) stops it there: the program goes on with that screen, nothing committed for it.
void shutdownHandler();

// Run when the session ends (SIGTERM, SIGHUP), from the event loop: the screens close as by
// the close box, with nobody there to answer (unattendedDialogs). Where a screen refuses,
// what is not committed is rolled back and the screens left close without their close
// steps; then the event loop ends. While the database opens (ensureConnection's wait), the
// open stops at its next statement with the database as it was, and the run ends there,
// with no screen shown.
void endSession();
// Whether the session has ended in this run; from any thread.
bool sessionEnded();
// Messages go to the standard error stream; every question is answered No.
runtime::Dialogs& unattendedDialogs();

}  // namespace frame
