/*
 * Turns each progress snapshot into a measured bar with a count, or, without a total, a moving bar
 * with the step's seconds. Each call sets all three widgets anew, so steps of both kinds may
 * alternate.
 */
#include "ui/startprogress.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

namespace ui {
namespace {

QString text(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

}  // namespace

StartProgress::StartProgress()
    : step_(new QLabel(this)), bar_(new QProgressBar(this)), count_(new QLabel(this)) {
  setWindowTitle(QStringLiteral("Quorvel"));
  // CustomizeWindowHint turns off the default title bar buttons, leaving the title alone.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("Abriendo la base de datos"), this));
  layout->addWidget(step_);
  layout->addWidget(bar_);
  layout->addWidget(count_);
  bar_->setTextVisible(false);
  setMinimumWidth(480);
}

void StartProgress::showStep(const db::ProgressBoard::Shown& shown) {
  const db::Progress& p = shown.progress;
  step_->setText(text(p.step));
  if (p.total > 0) {
    // The bar counts in thousandths, whatever the rows.
    bar_->setRange(0, 1000);
    // Multiplied before dividing, as whole numbers would lose the fraction: 1 of 3 gives 333, not
    // 0. A count past its total stays at 1000.
    bar_->setValue(static_cast<int>(std::clamp<std::int64_t>(p.done * 1000 / p.total, 0, 1000)));
    count_->setText(text(db::progressCount(p)));
  } else {
    bar_->setRange(0, 0);  // a statement's length nobody tells: the bar moves to and fro
    count_->setText(QString::number(shown.inStep.count()) + QStringLiteral(" s"));
  }
  if (!isVisible()) show();
}

// An ignored close event leaves the window open.
void StartProgress::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace ui
