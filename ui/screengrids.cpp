// A screen window's grids: table views over the grid models, their cells edited as the
// fields are, the current row kept with the model's.
#include "ui/screendialog.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <map>

#include "ui/gridmodel.h"
#include "ui/gridparts.h"
#include "ui/keymap.h"
#include "ui/mainwindow.h"
#include "ui/screenparts.h"

namespace ui {
namespace {

using runtime::Control;
using runtime::Field;
using namespace detail;

// A list cell whose text the user may select (a filter is taken from it): a read-only
// line over the current cell that tells the grid what is selected; it writes nothing.
class SelectableCellDelegate : public QStyledItemDelegate {
 public:
  SelectableCellDelegate(runtime::Grid& grid, std::function<void(QWidget*)> watch, QObject* parent)
      : QStyledItemDelegate(parent), grid_(grid), watch_(std::move(watch)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
    auto* line = new QLineEdit(parent);
    line->setReadOnly(true);
    line->setFrame(false);
    runtime::Grid* grid = &grid_;
    QObject::connect(line, &QLineEdit::selectionChanged, line,
                     [grid, line] { grid->setSelectedText(line->selectedText().toStdString()); });
    watch_(line);
    return line;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setText(index.data(Qt::DisplayRole).toString());
  }
  void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

 private:
  runtime::Grid& grid_;
  std::function<void(QWidget*)> watch_;
};

// A cell's editor framed while it has its window's keyboard: an empty cell in edit shows
// where the keys go as a selected one does.
class CellLine : public TypedLine {
 public:
  using TypedLine::TypedLine;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QLineEdit::paintEvent(event);
    // Its window's keyboard, a box over the window or not.
    if (window()->focusWidget() != this) return;
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 1));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
};

// A sub-grid's cell editor leaves the screen's keys (Esc, the function keys) to the
// screen, as a field's editor does, instead of taking Esc to close itself.
class CellDelegate : public QStyledItemDelegate {
 public:
  using Keys = std::function<bool(QWidget* editor, QKeyEvent* key)>;
  CellDelegate(const runtime::Grid& grid, Keys keys, Keys screenKeys, QObject* parent)
      : QStyledItemDelegate(parent), grid_(grid), keys_(std::move(keys)), screenKeys_(std::move(screenKeys)) {}

  // A cell takes what its field takes, as the field's own editor would, in a line as wide
  // as the cell (the view's own editor grows and shrinks with its text, and the cell's old
  // value shows beside it).
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const Field* f = grid_.editing().cellField(index.column());
    if (!f) return QStyledItemDelegate::createEditor(parent, option, index);
    if (!grid_.columns()[index.column()].entries.empty()) {
      // A coded cell is chosen from its entries' texts; a choice reaches its field at once.
      auto* list = new QComboBox(parent);
      list->setFrame(false);
      for (const auto& e : f->choiceList()) list->addItem(QString::fromStdString(e.caption));
      auto* self = const_cast<CellDelegate*>(this);
      QObject::connect(list, &QComboBox::activated, self, [self, list] { emit self->commitData(list); });
      return list;
    }
    auto* line = new CellLine(*f, parent);
    line->setFrame(false);
    return line;
  }
  void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
    editor->setGeometry(option.rect);
  }
  // The entry chosen goes to its cell as its value's text, as if typed.
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (GridModel::sendTyped(editor, *model, index)) return;
    auto* list = qobject_cast<QComboBox*>(editor);
    const Field* f = list ? grid_.editing().cellField(index.column()) : nullptr;
    if (!f) return QStyledItemDelegate::setModelData(editor, model, index);
    const int at = list->currentIndex();
    if (at < 0 || at >= static_cast<int>(f->choiceList().size())) return;
    const db::Value& value = f->choiceList()[at].value;
    if (value == f->value()) return;  // a cell only visited is no change of its row
    model->setData(index, QString::fromStdString(runtime::formatValue(value, f->spec(), f->maskText())), Qt::EditRole);
  }
  // Entering a cell selects what it holds, as entering a field does. A cell in edit keeps
  // what was typed, and its cursor, while it reads as what the model holds: the rows drawn
  // again (a box over the window) bring no new value.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* list = qobject_cast<QComboBox*>(editor)) {
      const Field* f = grid_.editing().cellField(index.column());
      list->setCurrentIndex(f ? f->shownChoice() : -1);
      return;
    }
    const Field* f = grid_.editing().cellField(index.column());
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && f && !line->text().isEmpty()) {
      const std::string typed = line->text().toStdString();
      const std::string held = index.data(Qt::EditRole).toString().toStdString();
      if (typed == held) return;
      auto a = runtime::parseValue(typed, f->spec(), f->maskText());
      auto b = runtime::parseValue(held, f->spec(), f->maskText());
      if (a && b && *a == *b) return;
    }
    // What the model made of the typing (its capitals), or put in its place, is still the
    // cell in edit: it keeps the keyboard.
    const bool typed = line && line->isModified();
    if (line) setLineText(line, index.data(Qt::EditRole).toString());
    else QStyledItemDelegate::setEditorData(editor, index);
    if (typed) GridModel::keepTyped(*line);
    if (line && f && f->selectsOnEntry()) line->selectAll();
  }

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      // The screen's keys go to the screen from the cell being typed in too (Alt+C would
      // otherwise stay in the line, which takes Alt with a letter as typing).
      // So do the chords with Alt (the menu bar's pads, or nothing).
      if (altChord(*key) || screenKey(key->key(), key->modifiers()))
        return screenKeys_ && screenKeys_(qobject_cast<QWidget*>(editor), key);
      // Tab and ENTER move as the screen moves between cells, not as the view does.
      if (keys_ && keys_(qobject_cast<QWidget*>(editor), key)) return true;
    }
    // A box over the window (or a menu) takes the keyboard for a while: the cell stays in
    // edit, as typed, and has the keyboard again when the box goes.
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
      if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason) return false;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  const runtime::Grid& grid_;
  Keys keys_, screenKeys_;
};

// Hands a grid's mouse presses to the window before the grid sees them.
class PressInto : public QObject {
 public:
  using Press = std::function<bool(QObject* at, QMouseEvent* event)>;
  PressInto(Press press, QObject* parent) : QObject(parent), press_(std::move(press)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    return press_(watched, static_cast<QMouseEvent*>(event));
  }

 private:
  Press press_;
};

}  // namespace

using namespace detail;

void ScreenDialog::buildGrid(GridView& gv) {
  gv.model = new GridModel(screen_, *gv.grid, [g = &gv] { return g->inGrid; }, this);
  gv.view = new GridTable(*gv.grid, this);
  gv.view->setObjectName(qs("grid:" + gv.grid->name()));
  if (!gv.grid->bands().empty()) gv.view->setHorizontalHeader(bandedHeader(gv.grid->bands(), gv.view));
  static_cast<GridTable*>(gv.view)->keepHeadersStill();
  gv.view->setModel(gv.model);
  if (gv.grid->editable()) {
    GridView* g = &gv;
    gv.view->setItemDelegate(new CellDelegate(
        *gv.grid,
        [this, g](QWidget* editor, QKeyEvent* key) {
          if (!inModel_ && isTabOut(*g, key)) return tabOutOfGrid(*g);
          return cellKey(editor, key);
        },
        [this](QWidget* editor, QKeyEvent* key) { return !inModel_ && handleKey(editor, key); },
        gv.view));
  }
  const auto& listColumns = gv.grid->columns();
  if (!gv.grid->editable() && std::any_of(listColumns.begin(), listColumns.end(),
                                          [](const runtime::GridColumn& c) { return c.selectsText; }))
    gv.view->setItemDelegate(new SelectableCellDelegate(*gv.grid, [this](QWidget* w) { watch(w); }, gv.view));
  else if (!gv.grid->editable())
    gv.view->setItemDelegate(new CellCursorDelegate(*gv.grid, gv.view));
  gv.view->setSelectionBehavior(gv.grid->editable() ? QAbstractItemView::SelectItems
                                                    : QAbstractItemView::SelectRows);
  gv.view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Tab and Shift+Tab leave a list for the fields around it; a sub-grid walks its cells.
  if (!gv.grid->editable()) gv.view->setTabKeyNavigation(false);
  // No delayed edit on a click into the current cell: it would swallow the keys typed
  // at once after the click.
  gv.view->setEditTriggers(gv.grid->editable()
                               ? QAbstractItemView::EditTriggers(QAbstractItemView::AllEditTriggers) &
                                     ~QAbstractItemView::EditTriggers(QAbstractItemView::SelectedClicked)
                               : QAbstractItemView::EditTriggers(QAbstractItemView::NoEditTriggers));
  auto* header = gv.view->horizontalHeader();
  header->setSectionsClickable(true);
  // Spare width goes to the descriptions (spreadColumns), not to the last column.
  header->setStretchLastSection(false);
  header->setMinimumSectionSize(1);
  // A row is one line: a value wider than its cell shows its start and ends in "…", whole in
  // its tooltip.
  gv.view->setWordWrap(false);
  gv.view->setTextElideMode(Qt::ElideRight);
  gv.view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  gv.budget = -1;
  fitColumns(gv, kWidestGrid);
  static_cast<GridTable*>(gv.view)->onResize([this, g = &gv] { spreadColumns(*g); });
  header->setContextMenuPolicy(Qt::CustomContextMenu);
  GridView* g = &gv;
  // A sub-grid keeps its rows in key order: its headers do not sort, unless it asks to.
  if (!gv.grid->editable() || gv.grid->editing().sorts) {
    connect(header, &QHeaderView::sectionClicked, this, [this, g](int column) {
      InModel busy(inModel_);
      screen_.listSorted(*g->grid, column);
      modelCalled();
    });
  }
  // A cell field is drawn in its grid whether or not the form would show it: only the
  // column decides (a child level's parent key is not shown).
  for (int c = 0; c < static_cast<int>(gv.grid->columns().size()); ++c)
    gv.view->setColumnHidden(c, gv.grid->columns()[c].hidden);
  connect(header, &QHeaderView::customContextMenuRequested, this, [this, g](const QPoint&) {
    InModel busy(inModel_), menu(listMenu_);
    if (const auto& handler = runtime::gridMenuHandler()) handler(*g->grid, screen_.caption());
    modelCalled();
  });
  connect(gv.view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, g](const QModelIndex& now, const QModelIndex& before) {
            currentCellChanged(*g, now, before);
          });
  // The keyboard coming into the list, or into a cell's editor: its cell in sight.
  connect(qApp, &QApplication::focusChanged, gv.view, [this, g](QWidget*, QWidget* now) {
    if (now && (now == g->view || g->view->isAncestorOf(now))) showCell(*g);
  });
  gv.grid->setObserver([this, g] {
    if (!g->ownChange) g->reloadPending = true;
  });
  if (!gv.grid->editable()) {
    // A double click on a row of a list confirms it, as ENTER does.
    connect(gv.view, &QTableView::doubleClicked, this, [this, g](const QModelIndex& at) {
      if (!at.isValid() || inModel_ || finished_) return;
      InModel busy(inModel_);
      screen_.listDoubleClicked(*g->grid, at.row());
      modelCalled();
    });
    connect(gv.view, &QTableView::clicked, this, [this, g](const QModelIndex& at) {
      if (!at.isValid() || inModel_ || finished_) return;
      InModel busy(inModel_);
      screen_.listClicked(*g->grid, at.row());
      modelCalled();
    });
    // Scrolling to the end of what is loaded asks for the next page.
    connect(gv.view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, g](int value) {
      if (inModel_ || finished_ || syncing_) return;
      if (value < g->view->verticalScrollBar()->maximum()) return;
      InModel busy(inModel_);
      screen_.listScrolled(*g->grid);
      modelCalled();
    });
  }
  watch(gv.view);
  if (gv.grid->editable()) {
    watch(gv.view->viewport());
    // A click comes into a sub-grid through the model, on the row it is on (a click would
    // give the grid the keyboard first, before the row is known); watched before the rest.
    gv.view->setFocusPolicy(Qt::TabFocus);
    auto* press = new PressInto([this, g](QObject* at, QMouseEvent* e) { return pressedInto(*g, at, e); }, gv.view);
    gv.view->viewport()->installEventFilter(press);
    gv.view->verticalHeader()->viewport()->installEventFilter(press);
  }
}

void ScreenDialog::gridFocused(GridView& gv, int row) {
  if (!gv.grid->editable()) {
    InModel busy(inModel_);
    screen_.listFocused(*gv.grid);
    modelCalled();
    return;
  }
  if (gv.inGrid) return;
  gv.inGrid = true;
  InModel busy(inModel_);
  if (row < 0) row = std::max(0, gv.grid->current());
  if (gv.grid->editing().enter && !gv.grid->editing().enter(row)) {
    // Refused (the row left could not be written): the keyboard goes back where the model
    // kept its focus, and the click that brought it here does nothing.
    gv.inGrid = false;
    agreedFocus_ = nullptr;
  }
  modelCalled();
}

// A click into a sub-grid from elsewhere (its cells, or its row numbers): what the keyboard's
// field shows reaches the model first, then the level is entered on the row clicked, as it
// was drawn. The rows read again on the way in (the key above them validated again) may
// stand in another order: the row clicked is current all the same, and the click goes no
// further than the cell of its column there.
bool ScreenDialog::pressedInto(GridView& gv, QObject* at, QMouseEvent* event) {
  if (finished_ || inModel_ || event->button() != Qt::LeftButton) return false;
  QHeaderView* numbers = gv.view->verticalHeader();
  const QPoint pos = event->position().toPoint();
  const bool onNumbers = at == numbers->viewport();
  const QModelIndex cell = onNumbers ? QModelIndex() : gv.view->indexAt(pos);
  const auto rowAt = [&] { return onNumbers ? numbers->logicalIndexAt(pos) : gv.view->indexAt(pos).row(); };
  const int row = rowAt();
  const auto& e = gv.grid->editing();
  // The model's focus onto a cell of the grid's current row, in the column given.
  const auto toCell = [&](int column) {
    InModel busy(inModel_);
    agreedFocus_ = e.cellField(column);
    e.focusCell(column);
  };
  if (gv.inGrid && row >= 0 && row == gv.grid->current()) {
    // Another cell of the row: the model moves there first, validating the cells on the way.
    // Refused, the click goes no further, so that the cell drawn as current stays the one
    // the keys go to (the view would select the cell clicked); taken, it goes on to it.
    const runtime::Field* clicked = cell.isValid() && e.cellField ? e.cellField(cell.column()) : nullptr;
    if (!clicked || clicked == screen_.focused() || !e.focusCell || !(gv.model->flags(cell) & Qt::ItemIsEnabled))
      return false;
    if (commitFocused() && !finished_) toCell(cell.column());
    modelCalled();
    return finished_ || screen_.focused() != clicked;
  }
  if (gv.inGrid) {
    // Another row of the grid the focus is in: the model moves there first, what the cell
    // being typed in holds reaching it before. Refused (the row left could not be written),
    // the click goes no further, so that the row drawn as current stays the cursor's, the
    // one a delete takes; taken, the click goes on to its cell.
    if (row < 0 || !e.moveRow) return false;
    bool moved = false;
    commitLeavingRow();
    if (!finished_) {
      InModel busy(inModel_);
      moved = e.moveRow(row);
    }
    modelCalled();
    return !moved || finished_;
  }
  if (!commitFocused() || finished_) {
    modelCalled();
    return true;
  }
  gridFocused(gv, row);
  if (finished_ || !gv.inGrid) return true;
  if (row < 0 || rowAt() == gv.grid->current()) return false;
  const QModelIndex there = gv.model->index(gv.grid->current(), cell.column());
  if (cell.isValid() && there.isValid() && (gv.model->flags(there) & Qt::ItemIsEnabled) && e.focusCell)
    toCell(there.column());
  modelCalled();
  return true;
}

// Where the window's fields scroll, the cell the keyboard is in is brought into sight, once
// the list has moved to it; a list without the keyboard leaves the window where it is.
void ScreenDialog::showCell(GridView& gv) {
  QTimer::singleShot(0, this, [this, view = QPointer<QTableView>(gv.view)] {
    if (!view || finished_ || !body_->isAncestorOf(view)) return;
    QWidget* focus = QApplication::focusWidget();
    const QModelIndex at = view->currentIndex();
    if (at.isValid() && focus && (focus == view || view->isAncestorOf(focus))) showCell(view.data(), at);
  });
}

// The current cell of a column whose text may be selected opens for it; the last closes.
void ScreenDialog::openTextCell(GridView& gv, const QModelIndex& now) {
  if (gv.textCell.isValid() && gv.textCell != now) {
    QWidget* open = gv.view->indexWidget(gv.textCell);
    if (open && open->hasFocus()) gv.view->setFocus(Qt::OtherFocusReason);
    gv.view->closePersistentEditor(gv.textCell);
  }
  gv.textCell = QPersistentModelIndex();
  const auto& columns = gv.grid->columns();
  if (now.column() < 0 || now.column() >= static_cast<int>(columns.size()) || !columns[now.column()].selectsText)
    return;
  gv.view->openPersistentEditor(now);
  gv.textCell = now;
}

void ScreenDialog::currentCellChanged(GridView& gv, const QModelIndex& now, const QModelIndex& before) {
  if (syncing_ || inModel_ || !now.isValid()) return;
  InModel busy(inModel_);
  runtime::Grid& grid = *gv.grid;
  if (!grid.editable()) {
    grid.setCurrentColumn(now.column());
    openTextCell(gv, now);
    if (now.row() == grid.current()) return;
    gv.ownChange = true;
    grid.setCurrent(now.row());
    gv.ownChange = false;
    modelCalled();
    return;
  }
  const auto& e = grid.editing();
  if (!gv.inGrid) {
    modelCalled();  // another level keeps the focus: the view goes back to the grid's row
    return;
  }
  if (now.row() != grid.current() && e.moveRow && !e.moveRow(now.row())) {
    modelCalled();  // refused: the view goes back to the grid's row
    return;
  }
  if (grid.current() != now.row()) {
    // The screen sent the cursor to another row than the one aimed at (a count sends it
    // down): the view's own move, still under way, would leave its selection on the row it
    // aimed at, so the row the keys go to is drawn as current once that move is over.
    QTimer::singleShot(0, this, [this, view = QPointer<QTableView>(gv.view), g = &gv] {
      if (view && !finished_) syncGrid(*g);
    });
  }
  if ((now.column() != before.column() || now.row() != before.row()) && e.focusCell) {
    agreedFocus_ = e.cellField ? e.cellField(now.column()) : nullptr;
    e.focusCell(now.column());
  }
  gv.view->viewport()->update();
  modelCalled();
}

// Tab, Shift+Tab and ENTER in a sub-grid: what the cell holds reaches its field, and the
// screen moves on (the next cell, or the row's check and write past its last one).
// Right past the end of what a cell holds, and Left before its start, leave it as Tab and
// Shift+Tab do.
bool ScreenDialog::cellKey(QWidget* from, QKeyEvent* event) {
  int key = event->key();
  auto mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  bool forward = enter || (key == Qt::Key_Tab && mods == Qt::NoModifier);
  bool back = key == Qt::Key_Backtab;
  if (auto* line = qobject_cast<QLineEdit*>(from); line && mods == Qt::NoModifier && !line->hasSelectedText()) {
    if (key == Qt::Key_Right && line->text().mid(line->cursorPosition()).trimmed().isEmpty()) forward = true;
    if (key == Qt::Key_Left && line->text().left(line->cursorPosition()).trimmed().isEmpty()) back = true;
  }
  // An arrow or a page key to another row: what the cell being typed in holds reaches its
  // field as that move's, the cell closes, and the view moves as it does.
  for (auto& gv : grids_) {
    if (from != gv->view && !gv->view->isAncestorOf(from)) continue;
    if (!typingCell(*gv) || !leavesRow(*gv, event)) break;
    commitLeavingRow();
    if (finished_) return true;
    if (QWidget* editor = typingCell(*gv))
      QMetaObject::invokeMethod(gv->view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
                                Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
    if (!typingCell(*gv)) QCoreApplication::sendEvent(gv->view, event);
    return true;
  }
  if (!forward && !back) return false;
  // A text the cell refused keeps the cursor in it, as in a field; one taken whose change
  // sent the cursor to a cell before it leaves it there.
  if (!commitFocused(from) || finished_) {
    modelCalled();
    return true;
  }
  {
    // The screen's own keys first (ENTER may be an event of its own there).
    InModel busy(inModel_);
    const runtime::Key k = enter ? runtime::Key::Enter : forward ? runtime::Key::Tab : runtime::Key::BackTab;
    if (!screen_.key(k)) {
      if (forward) screen_.tab();
      else screen_.backTab();
    }
  }
  modelCalled();
  return true;
}

// Tab in a sub-grid's last row with no cell after the cursor that takes input: the table
// view would wrap round to its first cell.
bool ScreenDialog::isTabOut(const GridView& gv, const QKeyEvent* event) const {
  if (event->key() != Qt::Key_Tab || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  const runtime::Grid& g = *gv.grid;
  const QModelIndex at = gv.view->currentIndex();
  if (!g.editable() || !at.isValid() || at.row() != g.rowCount() - 1) return false;
  for (int c = at.column() + 1; c < static_cast<int>(g.columns().size()); ++c)
    if (const Field* f = g.editing().cellField(c); f && f->enterable() && !gv.view->isColumnHidden(c)) return false;
  return true;
}

// The model moves the focus out of the grid (the next page's grid), writes a row typed
// there, or leaves the focus to the buttons: then it goes to "Confirmar".
bool ScreenDialog::tabOutOfGrid(GridView& gv) {
  if (!commitFocused() || finished_) {
    modelCalled();
    return true;
  }
  {
    InModel busy(inModel_);
    screen_.key(runtime::Key::Tab);
  }
  if (screen_.isClosed()) {
    finish();
    return true;
  }
  sync();
  if (!screen_.focused()) {
    agreedFocus_ = nullptr;
    gv.inGrid = false;
    if (QWidget* confirm = buttonFor("Confirmar"); confirm && confirm->isVisible()) {
      ++syncing_;
      confirm->setFocus(Qt::TabFocusReason);
      --syncing_;
    } else {
      focusNextPrevChild(true);
    }
  }
  return true;
}

void ScreenDialog::syncGrid(GridView& gv) {
  runtime::Grid& grid = *gv.grid;
  bool added = false;  // rows came in, and none went
  if (gv.reloadPending) {
    ++syncing_;
    QWidget* open = gv.textCell.isValid() ? gv.view->indexWidget(gv.textCell) : nullptr;
    const bool typing = open && open->hasFocus();
    added = gv.model->reload();
    // Rows that came in laid out at once, the scroll range and the row numbers with them,
    // before the wheel or the bar moves the list on.
    if (added) gv.view->doItemsLayout();
    // Rows reloaded take a cell open for selecting its text with them: its keys go back
    // to the list.
    if (typing && !(gv.textCell.isValid() && gv.view->indexWidget(gv.textCell)))
      gv.view->setFocus(Qt::OtherFocusReason);
    --syncing_;
    gv.reloadPending = false;
  }
  // The row being edited lives in its fields: what the record put there itself (the row read
  // again before a delete's question) reaches an editor open on it, which keeps its own text
  // only while that reads as the cell's value.
  if (grid.editable()) {
    const int live = grid.current();
    QStringList shown;
    for (int c = 0; live >= 0 && live < gv.model->rowCount() && c < gv.model->columnCount(); ++c)
      shown << gv.model->index(live, c).data().toString();
    if (live == gv.liveRow && shown != gv.liveShown) {
      ++syncing_;
      gv.model->rowChanged(live);
      --syncing_;
    }
    gv.liveRow = live;
    gv.liveShown = shown;
  }
  auto* header = gv.view->horizontalHeader();
  header->setSortIndicatorShown(grid.sortColumn() >= 0);
  if (grid.sortColumn() >= 0)
    header->setSortIndicator(grid.sortColumn(), grid.ascending() ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
  int want = grid.current();
  QModelIndex now = gv.view->currentIndex();
  int column = grid.editable() ? std::max(0, now.column()) : grid.currentColumn();
  // A sub-grid draws its current cell only while the model's focus is in one of its cells:
  // a grid the cursor has left shows none, so that no cell looks current where keys do not go.
  bool holds = !grid.editable();
  if (grid.editable() && screen_.focused())
    for (int c = 0; c < gv.model->columnCount(); ++c)
      if (grid.editing().cellField(c) == screen_.focused()) column = c, holds = true;
  // The view stands on the grid's current row, highlighted and in sight, whoever moved it
  // (a list's row moved to, also the row it stood on, comes back into sight where the list
  // was scrolled away from it); rows that came in as the list was scrolled leave it where it
  // was scrolled to, the current row too, even where a sort placed them before it.
  const bool moved = grid.moves() != gv.moves;
  const bool follow = !added || moved;
  gv.moves = grid.moves();
  if (want >= 0 && want < gv.model->rowCount()) {
    QModelIndex at = gv.model->index(want, column);
    QItemSelectionModel* selection = gv.view->selectionModel();
    bool selected = selection->isRowSelected(want, {}) || selection->isSelected(at);
    ++syncing_;
    if (!holds) {
      // A sub-grid the focus is not in opens no editor as its row moves: the editor would
      // take the keyboard from the field that has it.
      if (now != at) {
        const QAbstractItemView::EditTriggers triggers = gv.view->editTriggers();
        gv.view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        selection->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        gv.view->setEditTriggers(triggers);
      }
      if (selection->hasSelection()) selection->clearSelection();
    } else if (now.row() != want || now.column() != column || !selected) {
      const bool scrolls = gv.view->hasAutoScroll();
      gv.view->setAutoScroll(scrolls && follow);
      gv.view->setCurrentIndex(at);
      gv.view->setAutoScroll(scrolls);
    }
    --syncing_;
    if (follow && (now.row() != want || (moved && !grid.editable()))) {
      gv.view->doItemsLayout();  // rows just loaded: the scroll range first
      gv.view->scrollTo(at);
    }
  }
  // A sub-grid's cells show its fields, whose changes reach the view through no signal: it is
  // drawn again at every sync. A list's rows change only through its grid, whose reload tells
  // the view what to draw again: drawn again at every sync, the whole list would be painted a
  // second time as soon as its window has the keyboard.
  if (grid.editable()) gv.view->viewport()->update();
}

}  // namespace ui
