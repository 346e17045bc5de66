#include "ui/qtdialogs.h"

#include <QApplication>
#include <QScreen>
#include <algorithm>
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
    // A screen still on its way up (its start, its first load) has its window drawn first.
    if (auto* host = dynamic_cast<QtHost*>(&runtime::host()); host && !s->isClosed()) host->windowFor(*s);
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* d = qobject_cast<ScreenDialog*>(w); d && &d->screen() == s && d->isVisible() && !d->finished())
        return d;
  }
  return QApplication::activeWindow();
}

QtDialogs::QtDialogs() {
  if (qApp) qApp->installEventFilter(this);
}

QtDialogs::~QtDialogs() {
  if (qApp) qApp->removeEventFilter(this);
  if (&runtime::dialogs() == this) runtime::setDialogs(nullptr);
}

QString QtDialogs::activeTitle() {
  if (QWidget* w = ownerWindow(); w && !w->windowTitle().isEmpty())
    return w->windowTitle();
  if (auto* s = runtime::activeScreen()) return QString::fromStdString(s->caption());
  return "Quorvel";
}

std::unique_ptr<QMessageBox> QtDialogs::messageBox(std::string_view text) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, activeTitle(), qs(text),
                                           QMessageBox::Ok, ownerWindow());
  box->setDefaultButton(QMessageBox::Ok);
  return box;
}

std::unique_ptr<QMessageBox> QtDialogs::questionBox(std::string_view question, bool yesIsDefault,
                                                    std::string_view title) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Question, title.empty() ? activeTitle() : qs(title),
                                           qs(question),
                                           QMessageBox::Yes | QMessageBox::No,
                                           ownerWindow());
  box->button(QMessageBox::Yes)->setText("Sí");
  box->button(QMessageBox::No)->setText("No");
  box->setDefaultButton(yesIsDefault ? QMessageBox::Yes : QMessageBox::No);
  box->setEscapeButton(QMessageBox::No);
  return box;
}

std::unique_ptr<QMessageBox> QtDialogs::choiceBox(std::string_view question,
                                                 std::string_view title) {
  auto box = std::make_unique<QMessageBox>(
      QMessageBox::Warning, qs(title), qs(question),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ownerWindow());
  box->button(QMessageBox::Yes)->setText("Sí");
  box->button(QMessageBox::No)->setText("No");
  box->button(QMessageBox::Cancel)->setText("Cancelar");
  box->setDefaultButton(QMessageBox::No);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

std::unique_ptr<QMessageBox> QtDialogs::confirmBox(std::string_view text, std::string_view title) {
  auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, qs(title), qs(text),
                                           QMessageBox::Ok | QMessageBox::Cancel, ownerWindow());
  box->button(QMessageBox::Cancel)->setText("Cancelar");
  box->setDefaultButton(QMessageBox::Cancel);
  box->setEscapeButton(QMessageBox::Cancel);
  return box;
}

namespace {
// A box shown where it covers neither the field it is about nor the one the keyboard is in:
// centred over its window as usual, unless it covers one; then just below or above the field
// it is about, or the keyboard's, or both, or beside them, where the screen has room for it.
// Only a box shown has its size (it sets it as it comes up).
void besides(QMessageBox& box, const QRect& about, const QRect& keyboard) {
  QWidget* window = box.parentWidget() ? box.parentWidget()->window() : nullptr;
  std::vector<QRect> keep;
  for (const QRect& r : {about, keyboard})
    if (!r.isEmpty()) keep.push_back(r);
  if (keep.empty() || !window || !box.isVisible()) return;
  const QRect place = box.frameGeometry();
  const QSize size = place.size();
  auto covers = [&](const QRect& r) {
    return std::any_of(keep.begin(), keep.end(), [&](const QRect& k) { return r.intersects(k); });
  };
  if (!covers(place)) return;
  const QScreen* screen = window->screen();
  const QRect room = screen ? screen->availableGeometry() : QRect(place.topLeft(), place.size());
  auto within = [&](QRect r) {
    r.moveLeft(std::clamp(r.left(), room.left(), std::max(room.left(), room.right() - size.width() + 1)));
    r.moveTop(std::clamp(r.top(), room.top(), std::max(room.top(), room.bottom() - size.height() + 1)));
    return r;
  };
  constexpr int kGap = 8;
  QRect all = keep.front();
  for (const QRect& k : keep) all |= k;
  std::vector<QRect> tries;
  for (const QRect& k : {keep.front(), keep.back(), all}) {
    tries.push_back(place.translated(0, k.bottom() + kGap + 1 - place.top()));
    tries.push_back(place.translated(0, k.top() - kGap - 1 - place.bottom()));
  }
  QRect side = place;
  side.moveTop(all.center().y() - size.height() / 2);
  tries.push_back(side.translated(all.right() + kGap + 1 - side.left(), 0));
  tries.push_back(side.translated(all.left() - kGap - 1 - side.right(), 0));
  for (const QRect& t : tries) {
    // Kept on the screen, which may bring it back over a field: then the next place.
    const QRect moved = within(t);
    if (!covers(moved)) {
      box.move(moved.topLeft());
      return;
    }
  }
  box.move(within(tries.front()).topLeft());  // no room clear of both: below the field it is about
}
}  // namespace

// Runs a box with the keyboard in it; when it closes the keyboard goes back to the window
// and the widget that had it, even where no window manager hands the activation back.
int QtDialogs::run(QMessageBox& box) {
  // The box speaks of what the model holds now: the window shows it first, the field the
  // box is about in sight with the cursor in it, and the box beside it, not over it.
  if (auto* screen = qobject_cast<ScreenDialog*>(box.parentWidget())) {
    const QRect about = screen->showSubject();
    const QRect keyboard = screen->keyboardArea();
    box.show();
    besides(box, about, keyboard);
  }
  QPointer<QWidget> window = box.parentWidget() ? box.parentWidget()->window() : ownerWindow();
  QPointer<QWidget> focus = window ? window->focusWidget() : nullptr;
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
  });
  int answer = box.exec();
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
