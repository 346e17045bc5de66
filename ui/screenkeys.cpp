// A screen window's keys and focus: every key goes to the model first; sync() mirrors the
// model back, the keyboard where the model has its focus.
#include "ui/screendialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QScrollArea>
#include <algorithm>

#include "runtime/dialogs.h"
#include "runtime/settings.h"
#include "ui/gridmodel.h"
#include "ui/keymap.h"
#include "ui/mainwindow.h"
#include "ui/screenparts.h"

namespace ui {

using runtime::Control;
using runtime::Field;
using namespace detail;

namespace {

// Where a cell is on the screen, as much of it as its view shows; empty when none is.
QRect cellOnScreen(const QAbstractItemView& view, const QModelIndex& at) {
  const QRect cell = view.visualRect(at).intersected(view.viewport()->rect());
  return cell.isEmpty() ? QRect() : QRect(view.viewport()->mapToGlobal(cell.topLeft()), cell.size());
}

}  // namespace

// What the user typed reaches the model.
bool ScreenDialog::commit(FieldView& fv) {
  if (finished_ || screen_.isLeaving() || inModel_) return true;
  std::string text;
  if (fv.line) text = fv.line->text().toStdString();
  else if (fv.memo) text = fv.memo->toPlainText().toStdString();
  else return true;
  if (text == fv.shown) return true;
  fv.shown = text;
  InModel busy(inModel_);
  bool ok = screen_.type(*fv.field, text);
  refused_ = ok ? nullptr : fv.field;
  modelCalled();
  return ok;
}

void ScreenDialog::pasteRefused(const Field& field, const std::string& text) {
  if (finished_ || inModel_) return;
  std::string why = screen_.refusalOf(field, text);
  if (why.empty()) why = field.invalidText();
  InModel busy(inModel_);
  runtime::message(why);
}

// The cell opens as the first key typed into it opens it, what it holds selected, and the
// paste goes in as into a cell in edit; a cell whose editor is no line takes none, and says so.
bool ScreenDialog::pasteIntoCell(GridView& gv, QKeyEvent* event) {
  const QModelIndex at = gv.view->currentIndex();
  const Field* f = at.isValid() && gv.inGrid ? gv.grid->editing().cellField(at.column()) : nullptr;
  if (!f || finished_ || inModel_) return true;
  if (!gv.view->indexWidget(at)) gv.view->edit(at);
  if (auto* line = qobject_cast<QLineEdit*>(gv.view->indexWidget(at))) {
    QCoreApplication::sendEvent(line, event);
    return true;
  }
  pasteRefused(*f, QGuiApplication::clipboard()->text().toStdString());
  return true;
}

bool ScreenDialog::commitFocused(QWidget* target) {
  const runtime::Field* was = screen_.focused();
  FieldView* fv = viewOf(target);
  if (!fv) fv = viewOf(QApplication::focusWidget());
  bool ok = fv ? commit(*fv) : true;
  // A cell being typed into: what it holds reaches its field before the key's command.
  for (auto& gv : grids_) {
    const QModelIndex at = gv->view->currentIndex();
    if (QWidget* editor = typingCell(*gv)) {
      const int refusals = gv->model->refusals();
      gv->view->itemDelegateForIndex(at)->setModelData(editor, gv->model, at);
      if (gv->model->refusals() != refusals) ok = false;
    }
  }
  // Taken, yet what the text set off sent the cursor elsewhere (a cell before it refused,
  // with its box): the key that passed it on goes no further, as after a refusal.
  return ok && screen_.focused() == was;
}

// A text the cell cannot read is the move's to judge: dropped with a row the move empties or
// a stored row's key, said as the row left is checked otherwise.
void ScreenDialog::commitLeavingRow() {
  runtime::Screen::Untold untold(screen_);
  (void)commitFocused();
}

QWidget* ScreenDialog::typingCell(GridView& gv) const {
  const QModelIndex at = gv.view->currentIndex();
  QWidget* editor = at.isValid() ? gv.view->indexWidget(at) : nullptr;
  QWidget* focus = QApplication::focusWidget();
  return editor && (editor == focus || editor->isAncestorOf(focus)) ? editor : nullptr;
}

void ScreenDialog::dropUntakenCell() {
  for (auto& gv : grids_) {
    auto* line = qobject_cast<QLineEdit*>(typingCell(*gv));
    const QModelIndex at = gv->view->currentIndex();
    const runtime::Field* f = line ? gv->grid->editing().cellField(at.column()) : nullptr;
    if (f && !screen_.takes(*f, line->text().toStdString())) setLineText(line, at.data(Qt::EditRole).toString());
  }
}

void ScreenDialog::modelCalled() {
  if (screen_.isClosed()) finish();
  else sync();
}

// Tab and ENTER in a field: the model moves the focus; past its last field the view moves
// on to buttons and grids.
bool ScreenDialog::moveFocus(QWidget* from, bool forward) {
  bool typed = commitFocused(from);
  if (finished_ || !typed) {
    modelCalled();  // a refused text keeps the cursor in its field
    return true;
  }
  runtime::Field* before = screen_.focused();
  // Is there an enterable field further on in this direction?
  const auto& all = screen_.fields();
  int at = before ? screen_.indexOf(*before) : (forward ? -1 : static_cast<int>(all.size()));
  bool further = false;
  for (int i = at + (forward ? 1 : -1); i >= 0 && i < static_cast<int>(all.size());
       i += forward ? 1 : -1)
    if (all[i].enterable()) further = true;
  const std::string pageBefore = screen_.shownPage();
  const std::uint64_t movesBefore = screen_.focusMoves();
  {
    InModel busy(inModel_);
    if (forward) screen_.tab();
    else screen_.backTab();
  }
  if (screen_.isClosed()) {
    finish();
    return true;
  }
  // The model put the cursor somewhere, the field it left included (a record confirmed
  // and cleared for the next, a refusal): the view follows, showing what it now holds.
  if (screen_.focused() && screen_.focusMoves() != movesBefore) {
    agreedFocus_ = nullptr;
    sync();
    return true;
  }
  // Past the model's last field the focus goes on to buttons and grids; short of it the
  // model kept the focus (a refused validation).
  if (screen_.focused() == before && !further) {
    if (forward && screen_.shownPage() != pageBefore) {
      // The model brought forward a page that takes no input: the cursor waits on Confirmar.
      sync();
      if (auto* confirm = buttonFor("Confirmar"); confirm && confirm->isVisible())
        confirm->setFocus(Qt::TabFocusReason);
      return true;
    }
    focusNextPrevChild(forward);
    return true;
  }
  sync();
  return true;
}

bool ScreenDialog::handleKey(QWidget* target, QKeyEvent* event) {
  if (finished_) return true;
  int key = event->key();
  auto mods = event->modifiers() & ~Qt::KeypadModifier;
  FieldView* fv = viewOf(target);
  GridView* gv = gridOf(target);

  if (auto k = screenKey(key, event->modifiers())) {
    bool functionKey = key >= Qt::Key_F1 && key <= Qt::Key_F12;
    // F1 in a list: the help topic of the column the cursor is in, when it has one.
    if (*k == runtime::Key::F1 && gv) {
      int column = gv->view->currentIndex().column();
      const auto& columns = gv->grid->columns();
      if (column >= 0 && column < static_cast<int>(columns.size()) && columns[column].helpTopic) {
        InModel busy(inModel_);
        screen_.showHelp(columns[column].helpTopic);
        return true;
      }
    }
    if (*k == runtime::Key::Esc) dropUntakenCell();
    const runtime::Field* was = screen_.focused();
    // Ctrl+Home and Ctrl+End to another row of a sub-grid: what its cell holds is that move's.
    const auto leaving = [&](const auto& g) { return typingCell(*g) && leavesRow(*g, event); };
    bool handed = true;
    if (std::any_of(grids_.begin(), grids_.end(), leaving))
      commitLeavingRow();
    else
      handed = commitFocused(target);
    // A text refused as Confirmar hands it over keeps the cursor, said once: Confirmar would
    // only check it again.
    if (!handed && *k == runtime::Key::AltC) {
      modelCalled();
      return true;
    }
    if (screen_.focused() != was && *k != runtime::Key::Esc) {
      // What was typed sent the cursor elsewhere, with its box: the key goes no further.
      modelCalled();
      return true;
    }
    InModel busy(inModel_);
    bool taken = finished_ ? true : screen_.key(*k);
    modelCalled();
    // Function keys the screen does not bind do nothing; so does a key already at work.
    return taken || functionKey || *k == runtime::Key::Esc || *k == runtime::Key::AltC;
  }
  // The menu bar's pads: Alt+A, Alt+V, Alt+Y. Any other chord with Alt names nothing and
  // types nothing (a line would take its letter).
  if (altChord(*event)) {
    const QChar letter = key >= Qt::Key_A && key <= Qt::Key_Z ? QChar('A' + (key - Qt::Key_A)) : QChar();
    if (mods == Qt::AltModifier && !letter.isNull() && main_ && main_->hasPad(letter)) {
      commitFocused(target);
      main_->popupPad(letter);
    }
    return true;
  }
  bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (fv) {
    if (key == Qt::Key_Tab && mods == Qt::NoModifier) return moveFocus(target, true);
    if (key == Qt::Key_Backtab) return moveFocus(target, false);
    if (enter && !fv->memo) return moveFocus(target, true);
    return false;
  }
  if (gv && isTabOut(*gv, event)) return tabOutOfGrid(*gv);
  if (gv && gv->grid->editable() && event->matches(QKeySequence::Paste)) return pasteIntoCell(*gv, event);
  if (gv && gv->grid->editable() && screen_.focused() && cellKey(target, event)) return true;
  if (gv && enter && !gv->grid->editable()) {
    // ENTER in a list confirms its current row, unless the screen takes the key itself
    // (a list with a cell cursor walks its columns first).
    InModel busy(inModel_);
    screen_.key(runtime::Key::Enter);
    modelCalled();
    return true;
  }
  if (gv && !gv->grid->editable() && mods == Qt::NoModifier) {
    // The arrows and page keys in a list move its current row as the screen does (a pick
    // list loads its next page); a screen that does not take them leaves them to the view.
    std::optional<runtime::Key> move;
    switch (key) {
      case Qt::Key_Up: move = runtime::Key::Up; break;
      case Qt::Key_Down: move = runtime::Key::Down; break;
      case Qt::Key_PageUp: move = runtime::Key::PgUp; break;
      case Qt::Key_PageDown: move = runtime::Key::PgDn; break;
      default: break;
    }
    if (move) {
      InModel busy(inModel_);
      bool taken = screen_.key(*move);
      modelCalled();
      if (taken) return true;
    }
  }
  if (auto* button = qobject_cast<QPushButton*>(target)) {
    if (enter) {
      button->click();
      return true;
    }
    // Tab past the last button goes back into the fields, Shift+Tab before the first too.
    const bool forward = key == Qt::Key_Tab && mods == Qt::NoModifier;
    if ((forward || key == Qt::Key_Backtab) && button == lastButton(forward)) return tabIntoLevel(forward);
  }
  return false;
}

// The buttons Tab stops on, in the window's focus order: the last of them, or the first.
QPushButton* ScreenDialog::lastButton(bool last) const {
  QPushButton* edge = nullptr;
  for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
    auto* button = qobject_cast<QPushButton*>(w);
    if (!button || !button->isVisible() || !button->isEnabled() || !(button->focusPolicy() & Qt::TabFocus)) continue;
    if (!last) return button;
    edge = button;
  }
  return edge;
}

// The keyboard goes from the buttons to the first field of the model's level that takes
// input (forward) or to its last, as a move into that field: the model validates on the way
// and puts the cursor where it then stands. False: no field takes it.
bool ScreenDialog::tabIntoLevel(bool forward) {
  runtime::Field* field = screen_.levelEdge(forward);
  if (!field) return false;
  {
    InModel busy(inModel_);
    for (auto& gv : grids_) gv->inGrid = false;
    agreedFocus_ = nullptr;
    screen_.focus(*field);
  }
  modelCalled();
  return true;
}

bool ScreenDialog::leavesRow(const GridView& gv, const QKeyEvent* event) const {
  const auto mods = event->modifiers() & ~Qt::KeypadModifier;
  const int key = event->key();
  const bool plain = mods == Qt::NoModifier, control = mods == Qt::ControlModifier;
  const bool up = (plain && (key == Qt::Key_Up || key == Qt::Key_PageUp)) || (control && key == Qt::Key_Home);
  const bool down = (plain && (key == Qt::Key_Down || key == Qt::Key_PageDown)) || (control && key == Qt::Key_End);
  const int row = gv.grid->current();
  return gv.grid->editable() && gv.inGrid && row >= 0 && ((up && row > 0) || (down && row < gv.grid->rowCount() - 1));
}

bool ScreenDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (inModel_) return false;
      return handleKey(widget, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      // The focus moves by the model's keys, never Qt's own Tab: the style is told that the
      // keyboard moved it, so that every control draws it (a check box's frame too).
      setAttribute(Qt::WA_KeyboardFocusChange);
      if (body_->isAncestorOf(widget)) scroll_->ensureWidgetVisible(widget, 8, 8);
      if (restored_) {
        const bool same = widget == restored_;
        restored_ = nullptr;
        if (same) break;
      }
      if (syncing_ || finished_ || inModel_ || comingUp_) break;
      if (auto* fv = viewOf(widget)) {
        // The window back in front gives the keyboard back to the field the model has it
        // in: no move, so nothing is validated again (a refused insert's values stay).
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
            fv->field == screen_.focused())
          break;
        fieldFocused(*fv);
      } else if (auto* gv = gridOf(widget))
        gridFocused(*gv);
      else
        break;
      // The model put the cursor elsewhere (a refusal on the way there): the widget left
      // behind never starts acting as the one with the keyboard (a text cursor, a selection).
      if (QApplication::focusWidget() != widget) return true;
      break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      if (pages_ && widget == pages_->tabBar()) return pageTabPressed(static_cast<QMouseEvent*>(event));
      // A click into a sub-grid whose level refused to take the focus goes no further.
      for (auto& gv : grids_)
        if (widget == gv->view->viewport() && !gv->inGrid && !finished_) return true;
      break;
    case QEvent::FocusOut:
      if (auto* fv = viewOf(widget); fv && fv->memo) commit(*fv);
      break;
    case QEvent::Wheel:
      // The wheel turns no page: the pages change where the model takes the cursor.
      if (pages_ && widget == pages_->tabBar()) return true;
      // The wheel over a list box the focus is not in scrolls the window: scrolling a long
      // record never chooses an entry, nor moves the focus, behind the user's back.
      if (qobject_cast<QComboBox*>(widget) && !widget->hasFocus()) {
        QCoreApplication::sendEvent(scroll_->viewport(), event);
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

// A click on a page's tab: what the keyboard's field shows reaches the model, then the
// model takes the cursor onto that page, validating on the way as a click on its field
// would; the window turns to the page the model then shows. A text the field refuses keeps
// the page.
bool ScreenDialog::pageTabPressed(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return false;
  const int index = pages_->tabBar()->tabAt(event->position().toPoint());
  if (index < 0 || index == pages_->currentIndex() || finished_ || inModel_) return true;
  if (!commitFocused() || finished_) return true;
  const std::string name = pages_->widget(index)->objectName().toStdString().substr(5);
  InModel busy(inModel_);
  agreedFocus_ = nullptr;
  screen_.pageChosen(name);
  modelCalled();
  return true;
}

void ScreenDialog::keyPressEvent(QKeyEvent* event) {
  // Keys that no watched widget took (the dialog itself, or a cell editor's).
  if (!handleKey(this, event)) QDialog::keyPressEvent(event);
}

void ScreenDialog::closeEvent(QCloseEvent* event) {
  if (finished_ || screen_.isClosed()) {
    event->accept();
    return;
  }
  event->ignore();
  if (inModel_) return;
  commitFocused();
  InModel busy(inModel_);
  if (!finished_) screen_.requestClose();
  modelCalled();
}

void ScreenDialog::finish() {
  if (finished_) return;
  finished_ = true;
  // What its close changed is not drawn: the window goes as soon as its loop ends.
  setUpdatesEnabled(false);
  if (loop_) loop_->quit();
}

void ScreenDialog::restoreFocus(QWidget* widget) {
  restored_ = widget;
  ++syncing_;
  widget->setFocus(Qt::OtherFocusReason);
  --syncing_;
}

void ScreenDialog::refocus() {
  if (finished_) return;
  agreedFocus_ = nullptr;
  syncFocus();
}

// A grid's cell in sight: in its grid, and the grid's row in the window's scroll area (the
// whole grid may not fit).
void ScreenDialog::showCell(QTableView* view, const QModelIndex& at) {
  view->scrollTo(at);
  if (!body_->isAncestorOf(view)) return;
  const QRect cell = view->visualRect(at).intersected(view->viewport()->rect());
  if (cell.isEmpty()) return;
  const QPoint centre = view->viewport()->mapTo(body_, cell.center());
  scroll_->ensureVisible(centre.x(), centre.y(), cell.width() / 2 + 8, cell.height() / 2 + 8);
}

// The widget of a field's own that takes the keyboard (an option group's chosen button);
// none for a cell.
QWidget* ScreenDialog::fieldWidget(const Field& f) {
  FieldView* fv = viewOf(editorFor(f));
  if (!fv || !fv->optionGroup) return fv ? fv->editor : nullptr;
  if (QWidget* chosen = fv->optionGroup->checkedButton()) return chosen;
  return fv->optionGroup->buttons().isEmpty() ? nullptr : fv->optionGroup->buttons().first();
}

// What takes the keys in a sub-grid's cell: the cell's editor while it is in edit (typed in,
// or holding a text its field refused), else the grid, which opens an editor on the first key.
// An editor only opened (the cursor came to the cell) is closed: under it the grid would take
// no key at all.
QWidget* ScreenDialog::cellKeyboard(GridView& gv, const QModelIndex& at) {
  QWidget* editor = gv.view->indexWidget(at);
  if (!editor) return gv.view;
  const runtime::Field* f = gv.grid->editing().cellField(at.column());
  auto* line = qobject_cast<QLineEdit*>(editor);
  if ((line && line->isModified()) || (f && f->refused())) return editor;
  QMetaObject::invokeMethod(gv.view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
  return gv.view;
}

ScreenDialog::GridView* ScreenDialog::gridCellOf(const Field& f, int& column) {
  for (auto& gv : grids_) {
    if (!gv->grid->editable()) continue;
    for (int c = 0; c < static_cast<int>(gv->grid->columns().size()); ++c)
      if (gv->grid->editing().cellField(c) == &f) {
        column = c;
        return gv.get();
      }
  }
  return nullptr;
}

QRect ScreenDialog::showSubject() {
  sync();
  const Field* f = finished_ || screen_.focusedList() ? nullptr : screen_.subject();
  if (!f) return {};
  QWidget* target = fieldWidget(*f);
  QWidget* shown = target;  // what is scrolled into sight (a cell is, by itself)
  QRect area;               // where it is on the screen
  int c = -1;
  if (GridView* gv = target ? nullptr : gridCellOf(*f, c); gv && gv->grid->current() >= 0) {
    const QModelIndex at = gv->model->index(gv->grid->current(), c);
    ++syncing_;
    if (gv->view->currentIndex() != at) gv->view->setCurrentIndex(at);
    showCell(gv->view, at);
    --syncing_;
    shown = nullptr;
    target = cellKeyboard(*gv, at);
    area = cellOnScreen(*gv->view, at);
  }
  if (!target || !target->isVisible()) return {};
  if (shown && body_->isAncestorOf(shown)) scroll_->ensureWidgetVisible(shown, 8, 8);
  if (shown) area = QRect(shown->mapToGlobal(QPoint(0, 0)), shown->size());
  QWidget* has = focusWidget();
  if (has != target && !(has && target->isAncestorOf(has))) {
    ++syncing_;
    target->setFocus(Qt::OtherFocusReason);
    --syncing_;
  }
  // Once the box is answered, the keyboard goes where the model then has its focus.
  agreedFocus_ = nullptr;
  return area;
}

QRect ScreenDialog::keyboardArea() const {
  QWidget* has = focusWidget();
  if (!has || !has->isVisible()) return {};
  for (const auto& gv : grids_) {
    if (has != gv->view && has != gv->view->viewport()) continue;
    return cellOnScreen(*gv->view, gv->view->currentIndex());
  }
  return QRect(has->mapToGlobal(QPoint(0, 0)), has->size());
}

void ScreenDialog::syncFocus() {
  // While a box about this window is up, the keyboard stays in the field the box is about
  // (a timer's redraw meanwhile would send it back to where the model still has its focus);
  // once the box is answered it goes where the model then has its focus.
  if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->parentWidget() == this)
    return;
  // Only a move of the model's own is followed: a native move onto a button stays.
  runtime::Field* f = screen_.focused();
  if (!f) return;
  if (f == agreedFocus_) {
    // The model sent the keyboard to the field it is in already (a record move from the
    // key): the record may have been scrolled away from it meanwhile.
    const bool moved = screen_.focusMoves() != followedMoves_;
    followedMoves_ = screen_.focusMoves();
    QWidget* w = fieldWidget(*f);  // none for a cell: its grid keeps it in sight
    if (moved && w && w == focusWidget() && body_->isAncestorOf(w)) scroll_->ensureWidgetVisible(w, 8, 8);
    return;
  }
  QWidget* target = fieldWidget(*f);
  QTableView* table = nullptr;
  int column = -1;
  // A field that edits a cell of a sub-grid; the other grids show their rows' own data.
  for (auto& gv : grids_) gv->inGrid = false;
  if (GridView* gv = target ? nullptr : gridCellOf(*f, column)) {
    target = table = gv->view;
    gv->inGrid = true;
  }
  // Its page is in front already: the model brings it forward with the focus.
  ++syncing_;
  if (!target || !target->isVisible()) {
    --syncing_;
    return;
  }
  agreedFocus_ = f;
  followedMoves_ = screen_.focusMoves();
  if (table) {
    for (auto& gv : grids_) {
      if (gv->view != table) continue;
      const int row = gv->grid->current();
      if (row < 0 || column < 0) break;
      const QModelIndex at = table->model()->index(row, column);
      table->setCurrentIndex(at);
      showCell(table, at);
      target = cellKeyboard(*gv, at);
    }
  }
  QWidget* has = focusWidget();  // the window's, whether or not it is the active one
  if (has != target && !(target != table && has && target->isAncestorOf(has))) target->setFocus(Qt::OtherFocusReason);
  --syncing_;
}

void ScreenDialog::sync() {
  if (finished_) return;
  ++syncing_;
  syncHeader();
  for (auto& fv : fields_) syncField(fv);
  for (auto& gv : grids_) syncGrid(*gv);
  panel_->setVisible(!panelField_ && screen_.panelVisible() && !screen_.info().plain);
  // A screen that shows or hides fields (a selection's range fields) is fitted again, so
  // it neither clips nor keeps empty room.
  if (!fieldsShown_.empty()) {
    std::vector<bool> shown;
    for (const auto& fv : fields_) shown.push_back(fv.field && !fv.field->isHidden());
    if (shown != fieldsShown_) {
      fieldsShown_ = std::move(shown);
      fit();
    }
  }
  if (swatch_) {
    QPalette palette = swatch_->palette();
    if (auto c = screen_.swatchColour())
      palette.setColor(QPalette::Window, QColor(c->red, c->green, c->blue));
    else
      palette.setColor(QPalette::Window, this->palette().color(QPalette::Window));
    swatch_->setPalette(palette);
  }
  for (auto& [id, button] : buttons_) {
    const runtime::Button* b = screen_.button(id);
    // A button beside a field goes with it.
    const Field* beside = b && !b->beside.empty() ? screen_.findField(b->beside) : nullptr;
    button->setVisible(b && b->visible && !(beside && beside->isHidden()));
    button->setEnabled(b && b->isEnabled());
    if (b) button->setToolTip(qs(b->tooltip));
  }
  // The page the model has in front; the focus that Qt moves off the page it hides stays
  // in the view.
  if (pages_) {
    const int shown = pages_->indexOf(pages_->findChild<QWidget*>(qs("page:" + screen_.shownPage())));
    if (shown >= 0 && pages_->currentIndex() != shown) pages_->setCurrentIndex(shown);
  }
  --syncing_;
  syncFocus();
}

}  // namespace ui
