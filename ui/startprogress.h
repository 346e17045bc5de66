#pragma once
// The window that says what the start is waiting for while the database opens (a
// completion of a large database): the step, a bar and the count, for as long as it lasts.
#include <QDialog>

#include "db/progress.h"

class QLabel;
class QProgressBar;

namespace ui {

class StartProgress : public QDialog {
 public:
  StartProgress();
  // Shows the window with what the wait says now, and paints it.
  void showStep(const db::ProgressBoard::Shown& shown);

 protected:
  // The wait cannot be cut short: the close box and Esc do nothing.
  void closeEvent(QCloseEvent* event) override;
  void reject() override {}

 private:
  QLabel* step_;
  QProgressBar* bar_;
  QLabel* count_;
};

}  // namespace ui
