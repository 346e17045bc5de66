#pragma once
// The main window: title, font, wallpaper, the one menu bar that the active screen fills,
// and the status bar shared by all screens (panel 1 the mode word, panel 2 the message).
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QTimer>
#include <functional>

#include "runtime/screen.h"

namespace ui {

// "MS Sans serif" and other families of the original design map to a free font.
QFont mappedFont(const QString& family, int points);

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  MainWindow();
  ~MainWindow() override;

  // Mirrors runtime::statusBar() from now on.
  void bindStatusBar();
  void syncStatusBar();
  QLabel* modePanel() const { return mode_; }
  QLabel* messagePanel() const { return message_; }
  // A passing notice: panel 2 shows it for a few seconds over the message, the mode word
  // left in sight; where the status bar is hidden, a tip under the widget the keyboard is in.
  void notice(const QString& text);

  // The menu bar: emptied on every activation of a screen, filled with its pads when its
  // menu timer fires. `ran` runs after a bar's command.
  void clearMenus();
  // before runs ahead of a bar's command (what is being typed reaches the model), ran after.
  void installMenu(const runtime::MenuBar& menu, std::function<void()> before, std::function<void()> ran);
  // Opens a pad's menu below the bar (Alt+A, Alt+V, Alt+Y from a screen); false when the
  // bar has no pad with that hot key letter.
  bool popupPad(QChar letter);
  bool hasPad(QChar letter) const { return padFor(letter) != nullptr; }

  void setShutdownHandler(std::function<void()> handler) { shutdown_ = std::move(handler); }
  // The room the screens open in, in screen coordinates: the window under its menu bar and
  // above its status bar, so that neither is ever covered.
  QRect workArea() const;
  void showWallpaper(bool on);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The bar's pad with that hot key letter; none.
  QAction* padFor(QChar letter) const;
  void keepMenuBarHeight();
  void keepStatusBarHeight();
  QLabel* mode_;
  QLabel* message_;
  QString notice_;
  QTimer* noticeTimer_;
  bool keepingStatus_ = false;
  QWidget* wallpaper_;
  std::function<void()> shutdown_;
};

}  // namespace ui
