#pragma once
// What the files of a screen window's grids share: the table view a grid is drawn in and the
// delegates that draw a list's cells.
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>
#include <vector>

#include "runtime/grid.h"

namespace ui::detail {

// The widest a grid asks for before its window knows its room.
constexpr int kWidestGrid = 1200;

// Column headers with a band of captions above some of them.
QHeaderView* bandedHeader(std::vector<runtime::GridBand> bands, QWidget* parent);

// A list row whose keys walk its cells: the current cell is framed over the row's highlight.
class CellCursorDelegate : public QStyledItemDelegate {
 public:
  CellCursorDelegate(const runtime::Grid& grid, QTableView* view) : QStyledItemDelegate(view), grid_(grid), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (!grid_.cellCursor() || index != view_->currentIndex()) return;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 2));
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
  }

 private:
  const runtime::Grid& grid_;
  QTableView* view_;
};

// A window coming to the front (or going behind another) changes nothing in a grid but its
// current cell's focus frame, and its colours where an inactive window's are others (each
// widget whose colours change is then painted again all the same): the grid's parts are not
// painted a second time (a list just opened would be, as soon as the window system hands its
// window the keyboard).

// Keeps a header's row numbers or captions from being painted again as their window comes to
// the front (the header itself, whose colours are those of its view, still sees the event).
class StillWhenActivated : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    const bool activation = event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    auto* w = qobject_cast<QWidget*>(watched);
    return activation && w && w->children().isEmpty();
  }
};

// The row numbers, of a width fixed by their window: the view asks their size hint for each
// change of its rows, which would measure every number shown only to be held to that width.
class RowNumbers : public QHeaderView {
 public:
  explicit RowNumbers(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}
  QSize sizeHint() const override {
    if (minimumWidth() == maximumWidth()) return {minimumWidth(), length()};
    return QHeaderView::sizeHint();
  }
};

// A grid view that asks for its page of rows but, in a window with less room, gives up rows
// down to a few: it scrolls its own rows, so that the window around it need not scroll.
// A list with more rows to read than it holds shows its scroll bar, with room for one more
// step, even while the rows it holds fit its view: the step down reads the next ones.
class GridTable : public QTableView {
 public:
  GridTable(const runtime::Grid& grid, QWidget* parent) : QTableView(parent), grid_(grid) {
    setVerticalHeader(new RowNumbers(this));
  }
  // The headers the view has now (a banded one may have come since it was made).
  void keepHeadersStill() {
    auto* still = new StillWhenActivated(this);
    horizontalHeader()->viewport()->installEventFilter(still);
    verticalHeader()->viewport()->installEventFilter(still);
  }
  void setRows(int preferred, int least) {
    preferred_ = preferred;
    setMinimumHeight(least);
    updateGeometry();
  }
  QSize sizeHint() const override {
    QSize size = QTableView::sizeHint();
    size.setHeight(std::max(size.height(), preferred_));
    return size;
  }
  // Told each time the view's size changes.
  void onResize(std::function<void()> resized) { resized_ = std::move(resized); }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QTableView::resizeEvent(event);
    if (resized_) resized_();
  }
  void updateGeometries() override {
    QTableView::updateGeometries();
    QScrollBar* bar = verticalScrollBar();
    if (grid_.moreRows() && bar->maximum() == 0 && model() && model()->rowCount() > 0) bar->setRange(0, 1);
  }
  // The window coming to the front gives the grid back the keyboard it had there, and going
  // behind another takes it: only the current cell's focus frame changes.
  void focusInEvent(QFocusEvent* event) override {
    if (!backInFront(event) || !currentIndex().isValid()) return QTableView::focusInEvent(event);
    viewport()->update(visualRect(currentIndex()));
  }
  void focusOutEvent(QFocusEvent* event) override {
    if (!backInFront(event) || !currentIndex().isValid()) return QTableView::focusOutEvent(event);
    viewport()->update(visualRect(currentIndex()));
  }
  // The rows themselves stay as they were drawn (the viewport still sees the event, and
  // tells its cell editors).
  bool viewportEvent(QEvent* event) override {
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate) return false;
    return QTableView::viewportEvent(event);
  }

 private:
  static bool backInFront(const QFocusEvent* event) { return event->reason() == Qt::ActiveWindowFocusReason; }
  const runtime::Grid& grid_;
  int preferred_ = 0;
  std::function<void()> resized_;
};
constexpr int kFewestRows = 3;

}  // namespace ui::detail
