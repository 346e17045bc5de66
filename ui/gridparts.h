#pragma once
// What the files of a screen window's grids share: the table view a grid is drawn in and the
// delegates that draw a list's cells.
#include <QApplication>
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

// A list's description, which may lay its text on more lines.
bool foldsText(const runtime::GridColumn& column);
// A text laid on lines as wide as the rectangle, drawn across its middle.
void drawFolded(QPainter* painter, const QRect& r, const QString& text, const QFont& font, Qt::Alignment align,
                int most);

// A list's cell: a description on the lines its row has, when a row has more than one; any
// other as the view draws it.
class ListCell : public QStyledItemDelegate {
 public:
  ListCell(const runtime::Grid& grid, std::function<int()> lines, QObject* parent)
      : QStyledItemDelegate(parent), grid_(grid), lines_(std::move(lines)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const int lines = lines_ ? lines_() : 1;
    const auto& columns = grid_.columns();
    if (lines <= 1 || index.column() < 0 || index.column() >= static_cast<int>(columns.size()) ||
        !foldsText(columns[index.column()]))
      return QStyledItemDelegate::paint(painter, option, index);
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    const QString text = item.text;
    item.text.clear();  // the cell without its text: its background, its highlight
    const QWidget* view = item.widget;
    const QStyle* style = view ? view->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : item.state & QStyle::State_Active  ? QPalette::Normal
                                                                            : QPalette::Inactive;
    painter->save();
    painter->setPen(item.palette.color(group, item.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
    drawFolded(painter, item.rect.adjusted(margin, 0, -margin, 0), text, item.font, item.displayAlignment, lines);
    painter->restore();
  }

 protected:
  const runtime::Grid& cells() const { return grid_; }

 private:
  const runtime::Grid& grid_;
  std::function<int()> lines_;
};

// A list row whose keys walk its cells: the current cell is framed over the row's highlight.
class CellCursorDelegate : public ListCell {
 public:
  CellCursorDelegate(const runtime::Grid& grid, std::function<int()> lines, QTableView* view)
      : ListCell(grid, std::move(lines), view), view_(view) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    ListCell::paint(painter, option, index);
    if (!cells().cellCursor() || index != view_->currentIndex()) return;
    painter->save();
    painter->setPen(QPen(option.palette.color(QPalette::HighlightedText), 2));
    painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter->restore();
  }

 private:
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

// A grid view that asks for its page of rows but, in a window with less room, gives up rows
// down to a few: it scrolls its own rows, so that the window around it need not scroll.
// A list with more rows to read than it holds shows its scroll bar, with room for one more
// step, even while the rows it holds fit its view: the step down reads the next ones.
class GridTable : public QTableView {
 public:
  GridTable(const runtime::Grid& grid, QWidget* parent) : QTableView(parent), grid_(grid) {}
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

 protected:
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
};
constexpr int kFewestRows = 3;

}  // namespace ui::detail
