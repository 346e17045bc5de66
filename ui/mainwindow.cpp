#include "ui/mainwindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QToolTip>

#include "runtime/statusbar.h"
#include "ui/icons/icons.h"
#include "ui/surface.h"

namespace ui {
namespace {

// Kept once painted twice at a size: every screen that moves or closes over it repaints
// it. The first paint at a size draws straight on the window, so that the start does not
// also fill a copy.
class Wallpaper : public QWidget {
 public:
  // It draws every pixel: the window's background is not filled under it first.
  explicit Wallpaper(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

 protected:
  void paintEvent(QPaintEvent*) override {
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    QPainter p(this);
    if (drawn_.size() != pixels) {
      if (painted_ != pixels) {
        painted_ = pixels;
        paintWallpaper(p, rect());
        return;
      }
      drawn_ = QPixmap(pixels);
      drawn_.setDevicePixelRatio(ratio);
      QPainter d(&drawn_);
      paintWallpaper(d, rect());
    }
    p.drawPixmap(0, 0, drawn_);
  }

 private:
  QSize painted_;
  QPixmap drawn_;
};

QString qs(const std::string& s) { return QString::fromStdString(s); }

// "Acciones" with "ALT+A" becomes "&Acciones".
QString padTitle(const runtime::MenuBar::Pad& pad) {
  QString title = qs(pad.caption);
  QString hot = qs(pad.hotKey).toUpper();
  if (hot.startsWith("ALT+") && hot.size() == 5) {
    int at = title.indexOf(hot.back(), 0, Qt::CaseInsensitive);
    if (at >= 0) title.insert(at, '&');
  }
  return title;
}

}  // namespace

QFont mappedFont(const QString& family, int points) {
  for (const QString& original : {QStringLiteral("MS Sans serif"), QStringLiteral("MS Shell Dlg")})
    QFont::insertSubstitutions(original, {"Liberation Sans", "DejaVu Sans"});
  QFont font(family, points);
  return font;
}

MainWindow::MainWindow() {
  setWindowTitle("Quorvel");
  setWindowIcon(icon("typer00c"));
  wallpaper_ = new Wallpaper(this);
  wallpaper_->setVisible(false);
  setCentralWidget(wallpaper_);
  mode_ = new QLabel(this);
  mode_->setObjectName("modePanel");
  mode_->setMinimumWidth(90);
  mode_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  mode_->setTextFormat(Qt::PlainText);
  message_ = new QLabel(this);
  message_->setObjectName("messagePanel");
  message_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  message_->setTextFormat(Qt::PlainText);  // "Preparando Producto : " and a stored description
  statusBar()->addWidget(mode_);
  statusBar()->addWidget(message_, 1);
  statusBar()->setVisible(false);
  noticeTimer_ = new QTimer(this);
  noticeTimer_->setSingleShot(true);
  connect(noticeTimer_, &QTimer::timeout, this, [this] {
    notice_.clear();
    syncStatusBar();
  });
  menuBar()->setNativeMenuBar(false);
  keepMenuBarHeight();
  keepStatusBarHeight();
  mode_->installEventFilter(this);
  message_->installEventFilter(this);
  resize(1024, 700);
}

// The bar keeps the height it has with pads while it has none (from a screen's activation
// until its pads come), so that the room under it, where the screen was placed, stays.
void MainWindow::keepMenuBarHeight() {
  QMenuBar* bar = menuBar();
  bar->setMinimumHeight(0);
  QMenu* probe = bar->addMenu(QStringLiteral("Acciones"));
  const int height = bar->sizeHint().height();
  bar->removeAction(probe->menuAction());
  delete probe;
  bar->setMinimumHeight(height);
}

// The status bar is as high whatever its panels say (an accent stands higher than a plain
// capital): the room under it, where the screens are fitted, stays.
void MainWindow::keepStatusBarHeight() {
  if (keepingStatus_) return;
  keepingStatus_ = true;
  for (QLabel* panel : {mode_, message_}) {
    const QString said = panel->text();
    panel->setMinimumHeight(0);
    panel->setMaximumHeight(QWIDGETSIZE_MAX);
    panel->setText(QStringLiteral("ÁÑÇgjpqy"));
    const int height = panel->sizeHint().height();
    panel->setText(said);
    panel->setFixedHeight(height);
  }
  keepingStatus_ = false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FontChange && (watched == mode_ || watched == message_)) keepStatusBarHeight();
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::FontChange) keepMenuBarHeight();
}

MainWindow::~MainWindow() { runtime::statusBar().setObserver({}); }

QRect MainWindow::workArea() const {
  int top = 0, bottom = height();
  if (QWidget* menu = menuWidget(); menu && menu->isVisible()) top = menu->geometry().bottom() + 1;
  if (QStatusBar* bar = findChild<QStatusBar*>(); bar && bar->isVisible()) bottom = bar->geometry().top();
  return QRect(mapToGlobal(QPoint(0, top)), mapToGlobal(QPoint(width() - 1, bottom - 1)));
}

void MainWindow::bindStatusBar() {
  runtime::statusBar().setObserver([this] { syncStatusBar(); });
  syncStatusBar();
}

void MainWindow::syncStatusBar() {
  const auto& bar = runtime::statusBar();
  mode_->setText(qs(bar.mode()));
  mode_->setEnabled(bar.modeEnabled());
  message_->setText(notice_.isEmpty() ? qs(bar.message()) : notice_);
  statusBar()->setVisible(bar.visible());
}

void MainWindow::notice(const QString& text) {
  constexpr int kShownMs = 4000;
  notice_ = text;
  noticeTimer_->start(kShownMs);
  syncStatusBar();
  if (statusBar()->isVisible()) return;
  if (QWidget* at = QApplication::focusWidget())
    QToolTip::showText(at->mapToGlobal(QPoint(0, at->height())), text, at, {}, kShownMs);
}

void MainWindow::clearMenus() { menuBar()->clear(); }

void MainWindow::installMenu(const runtime::MenuBar& menu, std::function<void()> before,
                             std::function<void()> ran) {
  // Pads of the same titles as those on the bar only take the new bars: the bar itself is
  // not laid out and drawn again.
  const QList<QAction*> shown = menuBar()->actions();
  bool same = shown.size() == static_cast<qsizetype>(menu.pads.size());
  for (qsizetype i = 0; same && i < shown.size(); ++i)
    same = shown[i]->menu() && shown[i]->text() == padTitle(menu.pads[static_cast<std::size_t>(i)]);
  if (!same) menuBar()->clear();
  for (std::size_t i = 0; i < menu.pads.size(); ++i) {
    const auto& pad = menu.pads[i];
    QMenu* m = same ? shown[static_cast<qsizetype>(i)]->menu() : menuBar()->addMenu(padTitle(pad));
    if (same) m->clear();
    m->setObjectName(qs(pad.caption));
    for (const auto& bar : pad.bars) {
      QAction* a = m->addAction(qs(bar.caption));
      auto run = bar.run;
      connect(a, &QAction::triggered, this, [run, before, ran] {
        if (before) before();
        if (run) run();
        if (ran) ran();
      });
    }
  }
}

QAction* MainWindow::padFor(QChar letter) const {
  for (QAction* a : menuBar()->actions()) {
    const QString text = a->text();
    const int amp = text.indexOf('&');
    if (amp >= 0 && amp + 1 < text.size() && text[amp + 1].toUpper() == letter.toUpper()) return a->menu() ? a : nullptr;
  }
  return nullptr;
}

bool MainWindow::popupPad(QChar letter) {
  QAction* a = padFor(letter);
  if (!a) return false;
  QPoint at = menuBar()->mapToGlobal(menuBar()->actionGeometry(a).bottomLeft());
  a->menu()->popup(at);
  return true;
}

void MainWindow::showWallpaper(bool on) {
  wallpaper_->setVisible(on);
  if (!on) return;
  showMaximized();
  // Where no window manager maximises it, the window takes the screen's room itself.
  if (QScreen* shown = screen()) {
    QRect room = shown->availableGeometry();
    if (frameGeometry().width() < room.width() || frameGeometry().height() < room.height())
      setGeometry(room);
  }
  // Its surface the size of the screen, read in while the first screen is built: its first
  // paint would otherwise take it in a page at a time.
  readInSurface(*this);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // Closed from outside: the screens close themselves and the program ends its own way.
  if (shutdown_) {
    auto handler = shutdown_;
    handler();
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace ui
