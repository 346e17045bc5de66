#include "ui/qtdialogs.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <utility>
#include <vector>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QPushButton>

#include "runtime/call.h"
#include "runtime/host.h"
#include "runtime/screen.h"
#include "ui/mainwindow.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"

namespace ui {
namespace {
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
}  // namespace

// A box speaks for the screen at work. Just after a screen over it has closed, the window
// system may not yet have handed the activation back to its window (without a window
// manager it never does), so the active window alone does not tell which one it is.
QWidget* QtDialogs::ownerWindow() {
  if (runtime::Screen* s = runtime::activeScreen()) {
    // A screen on its way up has its window drawn first, for a box of its first load. In its
    // start, and in a step that decides whether it opens, it is not shown yet (a refusal
    // there closes it unseen): that box stands over the window beneath.
    auto* host = dynamic_cast<QtHost*>(&runtime::host());
    if (host && !s->isClosed() && !starting(*s)) host->windowFor(*s);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<ScreenDialog*>(w); d && &d->screen() == s && d->isVisible() && !d->finished())
        return d;
    if (host) {
      const auto& open = runtime::openScreens();
      for (auto it = open.rbegin(); it != open.rend(); ++it)
        if (ScreenDialog* d = host->dialogFor(**it); d && d->isVisible() && !d->finished()) return d;
    }
  }
  return QApplication::activeWindow();
}

bool QtDialogs::starting(const runtime::Screen& screen) {
  auto* host = dynamic_cast<QtHost*>(&runtime::host());
  return screen.starting() && !(host && host->dialogFor(screen));
}

QtDialogs::QtDialogs() {
  if (qApp) qApp->installEventFilter(this);
}

QtDialogs::~QtDialogs() {
  if (qApp) qApp->removeEventFilter(this);
  if (&runtime::dialogs() == this) runtime::setDialogs(nullptr);
}

QString QtDialogs::activeTitle() {
  // The box of a screen in its start is its screen's, over another's window.
  if (const runtime::Screen* s = runtime::activeScreen(); s && starting(*s)) return QString::fromStdString(s->caption());
  if (QWidget* w = ownerWindow(); w && !w->windowTitle().isEmpty())
    return w->windowTitle();
  if (auto* s = runtime::activeScreen()) return QString::fromStdString(s->caption());
  return "Quorvel";
}

void QtDialogs::setUp(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  const std::pair<QMessageBox::StandardButton, const char*> names[] = {
      {QMessageBox::Ok, "Aceptar"}, {QMessageBox::Yes, "Sí"}, {QMessageBox::No, "No"}, {QMessageBox::Cancel, "Cancelar"}};
  for (const auto& [which, name] : names)
    if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf8(name));
}

std::unique_ptr<QMessageBox> QtDialogs::messageBox(std::string_view text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, activeTitle(), qs(text),
                                           QMessageBox::Ok, ownerWindow());
  setUp(*box);
  box->setDefaultButton(QMessageBox::Ok);
  return box;
}

std::unique_ptr<QMessageBox> QtDialogs::questionBox(std::string_view question, bool yesIsDefault,
                                                    std::string_view title) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title.empty() ? activeTitle() : qs(title),
                                           qs(question),
                                           QMessageBox::Yes | QMessageBox::No,
                                           ownerWindow());
  setUp(*box);
  box->setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  return box;
}

std::unique_ptr<QMessageBox> QtDialogs::choiceBox(std::string_view question,
                                                 std::string_view title) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Warning, qs(title), qs(question),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ownerWindow());
  setUp(*box);
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

std::unique_ptr<QMessageBox> QtDialogs::confirmBox(std::string_view text, std::string_view title) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, qs(title), qs(text),
                                           QMessageBox::Ok | QMessageBox::Cancel, ownerWindow());
  setUp(*box);
  box->setDefaultButton(QMessageBox::Cancel);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

QPoint clearPlace(const QRect& start, const std::vector<QRect>& keep, const std::vector<QRect>& values,
                  const QRect& room) {
  const QSize size = start.size();
  auto within = [&](QPoint at) {
    at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
    at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
    return at;
  };
  // The places tried: the start, steps across the room, and each place just beside a
  // rectangle to keep clear or a value, on any side.
  constexpr int kGap = 8, kStep = 16;
  std::vector<int> xs{start.left()}, ys{start.top()};
  for (int x = room.left(); x + size.width() <= room.right() + 1; x += kStep) xs.push_back(x);
  for (int y = room.top(); y + size.height() <= room.bottom() + 1; y += kStep) ys.push_back(y);
  for (const auto* rects : {&keep, &values})
    for (const QRect& r : *rects) {
      xs.insert(xs.end(), {r.right() + 1 + kGap, r.left() - kGap - size.width()});
      ys.insert(ys.end(), {r.bottom() + 1 + kGap, r.top() - kGap - size.height()});
    }
  auto best = [&](std::size_t kept) -> std::optional<QPoint> {
    std::optional<QPoint> found;
    std::pair<int, long long> least{std::numeric_limits<int>::max(), 0};
    for (int x : xs)
      for (int y : ys) {
        const QRect at(within(QPoint(x, y)), size);
        if (std::any_of(keep.begin(), keep.begin() + kept, [&](const QRect& k) { return at.intersects(k); })) continue;
        const int covered = static_cast<int>(
            std::count_if(values.begin(), values.end(), [&](const QRect& v) { return at.intersects(v); }));
        const long long far = std::abs(at.left() - start.left()) + std::abs(at.top() - start.top());
        if (std::pair(covered, far) < least) least = {covered, far}, found = at.topLeft();
      }
    return found;
  };
  // Clear of them all; else of the first (the field the box is about); else where it was.
  if (auto at = best(keep.size())) return *at;
  if (auto at = best(std::min<std::size_t>(keep.size(), 1))) return *at;
  return start.topLeft();
}

// Runs a box beside what it is about (runModal).
int QtDialogs::run(QMessageBox& box) {
  // The box speaks of what the model holds now: the window shows it first, the field the
  // box is about in sight with the cursor in it, and the box beside it, not over it.
  if (auto* screen = qobject_cast<ScreenDialog*>(box.parentWidget())) {
    // (A box of a screen still in its start, over the window beneath, is about none of its fields.)
    const bool own = &screen->screen() == runtime::activeScreen();
    const QRect about = own ? screen->showSubject() : QRect();
    const QRect keyboard = screen->keyboardArea();
    box.show();  // only a box shown has its size
    // The values of the windows beneath count as the window's own where they are in sight.
    auto* host = dynamic_cast<QtHost*>(&runtime::host());
    ScreenDialog::Clearance clear =
        host ? host->clearance(*screen, about, keyboard) : screen->clearance(about, keyboard);
    // Clear of its window's buttons too where it can be: what the user presses once it is answered.
    for (const QRect& button : screen->buttonsShown()) clear.values.push_back(button);
    const QScreen* shown = screen->QWidget::screen();
    const QRect room = shown ? shown->availableGeometry() : box.frameGeometry();
    box.move(clearPlace(box.frameGeometry(), clear.keep, clear.values, room));
  }
  return runModal(box);
}

int QtDialogs::runModal(QDialog& dialog) {
  QPointer<QWidget> window = dialog.parentWidget() ? dialog.parentWidget()->window() : ownerWindow();
  QPointer<QWidget> focus = window ? window->focusWidget() : nullptr;
  QTimer::singleShot(0, &dialog, [&dialog] {
    dialog.raise();
    dialog.activateWindow();
  });
  int answer = dialog.exec();
  if (window && window->isVisible()) {
    window->activateWindow();
    // Given back, not moved by the user: a screen's window takes it for no move of the model's
    // (its start, say, had put no cursor anywhere yet).
    if (focus && focus->isVisible() && focus->window() == window) {
      if (auto* screen = qobject_cast<ScreenDialog*>(window.data()))
        screen->restoreFocus(focus);
      else
        focus->setFocus(Qt::OtherFocusReason);
    }
  }
  return answer;
}

void QtDialogs::message(std::string_view text) { run(*messageBox(text)); }

bool QtDialogs::ask(std::string_view question, bool yesIsDefault) {
  return run(*questionBox(question, yesIsDefault)) == QMessageBox::Yes;
}

runtime::Reply QtDialogs::choose(std::string_view question, std::string_view title) {
  switch (run(*choiceBox(question, title))) {
    case QMessageBox::Yes: return runtime::Reply::Yes;
    case QMessageBox::No: return runtime::Reply::No;
    default: return runtime::Reply::Cancel;
  }
}

bool QtDialogs::confirm(std::string_view text, std::string_view title) {
  return run(*confirmBox(text, title)) == QMessageBox::Ok;
}

void QtDialogs::inform(std::string_view text, std::string_view title) {
  QMessageBox box(QMessageBox::Information, qs(title), qs(text), QMessageBox::Ok, ownerWindow());
  setUp(box);
  box.setDefaultButton(QMessageBox::Ok);
  run(box);
}

bool QtDialogs::askTitled(std::string_view question, std::string_view title, bool yesIsDefault) {
  return run(*questionBox(question, yesIsDefault, title)) == QMessageBox::Yes;
}

void QtDialogs::notice(std::string_view text) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* main = qobject_cast<MainWindow*>(w)) return main->notice(qs(text));
}

bool QtDialogs::escPending() {
  watching_ = true;
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  watching_ = false;
  bool seen = escSeen_;
  escSeen_ = false;
  return seen;
}

void QtDialogs::processEvents() {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

bool QtDialogs::eventFilter(QObject*, QEvent* event) {
  if (!watching_) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) escSeen_ = true;
      return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ShortcutOverride:
      return true;
    default:
      return false;
  }
}

}  // namespace ui
