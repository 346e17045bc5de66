#pragma once
// The runtime's dialogs as Qt message boxes, and the Esc watch of long loops.
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <memory>
#include <string_view>
#include <vector>

#include "runtime/dialogs.h"

namespace runtime {
class Screen;
}

namespace ui {

// Where a window whose frame stands at `start` goes on the room: of the places clear of the
// rectangles to keep clear (the field a box is about, the keyboard's), the one that covers
// fewest of the values, the nearest to start; where no place is clear of them all, one clear
// of the first; else start.
QPoint clearPlace(const QRect& start, const std::vector<QRect>& keep, const std::vector<QRect>& values,
                  const QRect& room);

class QtDialogs : public QObject, public runtime::Dialogs {
 public:
  QtDialogs();
  ~QtDialogs() override;

  // The error message box: warning icon, OK only, titled with the active window's title.
  void message(std::string_view text) override;
  // Yes/No; the default button follows the flag.
  bool ask(std::string_view question, bool yesIsDefault) override;
  // Yes/No/Cancel under its own title, exclamation icon, No the default; closing is Cancel.
  runtime::Reply choose(std::string_view question, std::string_view title) override;
  // OK/Cancel under its own title, exclamation icon, Cancel the default; closing is Cancel.
  bool confirm(std::string_view text, std::string_view title) override;
  // OK only under its own title, information icon.
  void inform(std::string_view text, std::string_view title) override;
  // Yes/No under its own title, question icon; the default button follows the flag.
  bool askTitled(std::string_view question, std::string_view title, bool yesIsDefault) override;
  // On the main window's status bar, for a few seconds.
  void notice(std::string_view text) override;
  // Runs pending events and answers whether Esc was pressed meanwhile (consumed). Other
  // input arriving then is dropped, as a keyboard buffer read in a loop would.
  bool escPending() override;
  // Repaints and timers, without user input.
  void processEvents() override;

  // Every standard button of a box named in Spanish, as the rest of the program is, and its
  // text shown as written (it may carry a stored description or a server's text).
  static void setUp(QMessageBox& box);
  // The boxes as message() and ask() show them.
  static std::unique_ptr<QMessageBox> messageBox(std::string_view text);
  static std::unique_ptr<QMessageBox> questionBox(std::string_view question, bool yesIsDefault,
                                                  std::string_view title = {});
  static std::unique_ptr<QMessageBox> choiceBox(std::string_view question, std::string_view title);
  static std::unique_ptr<QMessageBox> confirmBox(std::string_view text, std::string_view title);
  // Runs a box modally, the keyboard in it and then back where it was.
  static int run(QMessageBox& box);
  // Runs a modal window (a box, Qt's file chooser or print dialog) with the keyboard in it;
  // when it closes the keyboard goes back to the window and the widget that had it, even
  // where no window manager hands the activation back.
  static int runModal(QDialog& dialog);
  // The owner window's title; else the active screen's caption; else "Quorvel".
  static QString activeTitle();
  // The window a box belongs to: that of the screen at work (drawn first while it comes up,
  // but for its start), else the window beneath it, else the active window.
  static QWidget* ownerWindow();
  // The screen runs its start, its window not made yet.
  static bool starting(const runtime::Screen& screen);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool watching_ = false;
  bool escSeen_ = false;
};

}  // namespace ui
