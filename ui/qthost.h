#pragma once
#include <functional>
// The Qt host of the screen runtime: each screen shown is a window built from its model,
// modal over the screens beneath it; the main window's menu bar, status bar and help.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "ui/screendialog.h"

namespace ui {

class MainWindow;

class QtHost : public runtime::Host {
 public:
  explicit QtHost(MainWindow& main);
  ~QtHost() override;

  // runtime::Host: show() returns when the model has closed.
  void show(runtime::Screen& screen) override;
  void refresh(runtime::Screen& screen) override;
  void armMenuTimer(runtime::Screen& screen, bool loaded) override;
  void showHelp(runtime::Screen& screen, int topic) override;

  // show() in two halves, for a caller that runs the events itself (tests): open builds
  // and shows the window and disables the one beneath; dismiss takes it away again.
  // comingUp: shown for a box while the screen is still coming up.
  ScreenDialog& open(runtime::Screen& screen, bool comingUp = false);
  // The screen's window, opened now when it has none yet (a box its activation shows comes
  // over its own window, not the one beneath); none once the screen has closed.
  ScreenDialog* windowFor(runtime::Screen& screen);
  void dismiss(runtime::Screen& screen);
  ScreenDialog* dialogFor(const runtime::Screen& screen) const;
  // What a box or a window over `over` leaves in sight: what `over` keeps in sight (its
  // clearance), and the values of every screen's window up to `over`, as far as the windows
  // above each leave them in sight.
  ScreenDialog::Clearance clearance(const ScreenDialog& over, const QRect& about, const QRect& keyboard) const;

  // "APPHLP.CHM", when the start-up found it; help opens only then.
  void setHelpFile(const QString& path) { helpFile_ = path; }
  int lastHelpTopic() const { return lastHelp_; }
  // Closes every screen as soon as it is shown (a smoke run of the program).
  void setAutoClose(bool on) { autoClose_ = on; }

 private:
  class KeysToTheScreen;
  void installMenu(runtime::Screen& screen);
  static bool isOpen(const runtime::Screen* screen);

  MainWindow& main_;
  QPointer<KeysToTheScreen> keys_;  // with the main window, and gone with this
  std::vector<ScreenDialog*> stack_;
  // Where the keyboard was in each covered window, for when the window above it goes.
  std::vector<QPointer<QWidget>> coveredFocus_;
  const runtime::Screen* menuOwner_ = nullptr;
  QString helpFile_;
  int lastHelp_ = 0;
  bool autoClose_ = false;
};

// Runs `task` once what the event being handled brings about is done, the windows it asked
// to draw drawn, as an event of its own; at once without an event loop.
void whenIdle(std::function<void()> task);

}  // namespace ui
