// A screen window's grids as they are laid out and drawn: their columns measured from what
// they declare and fitted to the room, their rows' height, their banded headers.
#include "ui/screendialog.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <map>
#include <numeric>

#include "ui/gridparts.h"
#include "ui/mainwindow.h"
#include "ui/screenparts.h"

namespace ui {
namespace {

using namespace detail;

// Column headers with a band of captions above some of them: a banded column's caption
// takes the lower half, its band the upper half across the columns it covers.
class BandedHeader : public QHeaderView {
 public:
  BandedHeader(std::vector<runtime::GridBand> bands, QWidget* parent)
      : QHeaderView(Qt::Horizontal, parent), bands_(std::move(bands)) {
    setSectionsClickable(true);
    setHighlightSections(true);  // as a table view's own header: the current caption bold
  }

  QSize sizeHint() const override {
    QSize size = QHeaderView::sizeHint();
    size.setHeight(size.height() * 2);
    return size;
  }

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
    QHeaderView::paintSection(painter, banded(logical) ? rect.adjusted(0, rect.height() / 2, 0, 0) : rect, logical);
  }
  void paintEvent(QPaintEvent* event) override {
    QHeaderView::paintEvent(event);
    QPainter painter(viewport());
    for (const auto& b : bands_) {
      int left = sectionViewportPosition(b.first), right = left;
      for (int c = b.first; c < b.first + b.count; ++c)
        if (!isSectionHidden(c)) right = sectionViewportPosition(c) + sectionSize(c);
      QStyleOptionHeader option;
      initStyleOption(&option);
      option.rect = QRect(left, 0, right - left, height() / 2);
      option.text = qs(b.caption);
      option.textAlignment = Qt::AlignCenter;
      option.position = QStyleOptionHeader::Middle;
      style()->drawControl(QStyle::CE_Header, &option, &painter, this);
    }
  }

 private:
  bool banded(int logical) const {
    for (const auto& b : bands_)
      if (logical >= b.first && logical < b.first + b.count) return true;
    return false;
  }
  std::vector<runtime::GridBand> bands_;
};

// The most rows a list shows (and the one over it that tells the cap was met).
constexpr int kMostRows = 10001;
// Around a cell's text: the margins the view's items keep, and a little air.
constexpr int kCellMargins = 10;

// The places a column shows: its mask's, else its type's.
int placesOf(const runtime::GridColumn& column) {
  const auto& spec = column.spec;
  const int places = !column.mask.empty()         ? static_cast<int>(column.mask.size())
                     : spec.type == db::Type::Date ? 10
                     : spec.type == db::Type::DateTime ? 14
                     : spec.type == db::Type::Decimal ? spec.width + 2
                                                     : spec.width;
  return std::clamp(places, 1, kWidestLine);
}

// A column as wide as its field: its places in digits, or in the font's ordinary capitals for
// a text; a coded column, as its longest entry's text.
int columnWidth(const runtime::GridColumn& column, const QFont& font) {
  const QFontMetrics m(font);
  int texts = 0;
  for (const auto& e : column.entries) texts = std::max(texts, m.horizontalAdvance(QString::fromStdString(e.caption)));
  if (texts > 0) return texts + kCellMargins;
  if (column.spec.type == db::Type::Text && !allNines(column.mask)) return capitalsWidth(font, placesOf(column)) + kCellMargins;
  return m.horizontalAdvance(QString(placesOf(column), '9')) + kCellMargins;
}

// A description: a free text, which gives up width for the columns after it and takes the
// width they leave (a text the user selects from keeps its own).
bool description(const runtime::GridColumn& column) {
  return column.spec.type == db::Type::Text && column.mask.empty() && column.entries.empty() && !column.opensNarrow;
}

// The highest level at which the columns fit the room, each at `natural` cut to the level and
// no narrower than its `least`: the widest give up their width first.
std::vector<int> levelled(const std::vector<int>& natural, const std::vector<int>& least, int room) {
  auto at = [&](int level) {
    std::vector<int> widths(natural.size());
    for (std::size_t c = 0; c < natural.size(); ++c) widths[c] = std::max(least[c], std::min(natural[c], level));
    return widths;
  };
  auto sum = [](const std::vector<int>& w) { return std::accumulate(w.begin(), w.end(), 0); };
  int lo = 0, hi = natural.empty() ? 0 : *std::max_element(natural.begin(), natural.end());
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (sum(at(mid)) <= room) lo = mid;
    else hi = mid - 1;
  }
  return at(lo);
}

}  // namespace

QHeaderView* detail::bandedHeader(std::vector<runtime::GridBand> bands, QWidget* parent) {
  return new BandedHeader(std::move(bands), parent);
}

using namespace detail;

int designedWidth(const QWidget* widget, int pixels) {
  // The design's digit, measured once for each resolution: a font made for each call is
  // looked for again in the font database every time.
  static std::map<int, double> digits;
  auto digit = digits.find(widget->logicalDpiY());
  if (digit == digits.end())
    digit = digits.emplace(widget->logicalDpiY(), QFontMetricsF(mappedFont("MS Sans Serif", 8), widget)
                                                      .horizontalAdvance(QLatin1Char('9'))).first;
  const double design = digit->second;
  const double shown = QFontMetricsF(widget->font(), widget).horizontalAdvance(QLatin1Char('9'));
  const double scale = design > 0 && shown > 0 ? shown / design : 1.0;
  return static_cast<int>(pixels * scale + 0.5);
}

// What the view's font makes of its rows: one line each, the row numbers' width, and the rows
// the view asks for and gives up to.
void ScreenDialog::measureRows(GridView& gv) {
  QHeaderView* numbers = gv.view->verticalHeader();
  const QFontMetrics metrics = gv.view->fontMetrics();
  const int line = metrics.height() + 6;  // a row, and the header over the rows
  numbers->setDefaultSectionSize(line);
  // The row numbers as wide as the last a list can show: rows loaded later take no room
  // from the columns.
  QStyleOptionHeader option;
  option.initFrom(numbers);
  option.orientation = Qt::Vertical;
  option.text = QString::number(kMostRows);
  const QSize digits = numbers->fontMetrics().size(0, option.text);
  numbers->setFixedWidth(numbers->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, digits, numbers).width());
  static_cast<GridTable*>(gv.view)->setRows(line * gv.grid->pageRows() + line + 8,
                                            line * std::min(gv.grid->pageRows(), kFewestRows) + line + 8);
}

// What the view's font makes of its columns, from what each declares: the width it asks for
// (its designed one where that is wider), the width it keeps before a description gives up
// any (its field's and its caption's) and the least it gives up to.
void ScreenDialog::measureColumns(GridView& gv) {
  // A column designed to open narrow keeps its letters hidden until the user widens it.
  const QHeaderView* header = gv.view->horizontalHeader();
  QFont bold = header->font();  // the current column's caption is drawn bold
  bold.setBold(true);
  const int captionMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) * 2 +
                            header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4;
  const QFont font = gv.view->font();
  gv.natural.clear();
  gv.firm.clear();
  gv.least.clear();
  for (const auto& column : gv.grid->columns()) {
    const int designed = column.width > 0 ? designedWidth(gv.view, column.width) : 0;
    int width = designed, firm = designed, least = designed;
    if (!column.opensNarrow || designed <= 0) {
      const int caption = QFontMetrics(bold).horizontalAdvance(qs(column.caption)) + captionMargin;
      firm = std::max(columnWidth(column, font), caption);
      width = std::max(designed, firm);
      // A code, number, date or coded text never gives up its places; a description does,
      // down to a code's, for the columns after it to stay in sight.
      least = description(column) ? std::max(caption, std::min(firm, capitalsWidth(font, kLeastText) + kCellMargins))
                                  : firm;
    }
    gv.natural.push_back(column.hidden ? 0 : width);
    gv.firm.push_back(column.hidden ? 0 : firm);
    gv.least.push_back(column.hidden ? 0 : least);
  }
}

// Beside the columns: the row numbers, the scroll bar that rows beyond the view bring, the
// frame.
int ScreenDialog::besideColumns(const GridView& gv) const {
  const QHeaderView* numbers = gv.view->verticalHeader();
  return (numbers->isHidden() ? 0 : numbers->minimumWidth()) + gv.view->verticalScrollBar()->sizeHint().width() +
         gv.view->frameWidth() * 2 + 2;
}

bool ScreenDialog::fitColumns(GridView& gv, int budget) {
  if (budget == gv.budget) return gv.fits;  // what the user widened since stays
  gv.budget = budget;
  measureColumns(gv);
  measureRows(gv);
  const int room = budget - besideColumns(gv);
  // Over the room, a designed width gives up what it asks beyond its field's first; then
  // the descriptions give up their places, the widest first.
  gv.fitted = levelled(gv.natural, gv.firm, room);
  if (std::accumulate(gv.fitted.begin(), gv.fitted.end(), 0) > room) gv.fitted = levelled(gv.fitted, gv.least, room);
  const int total = std::accumulate(gv.fitted.begin(), gv.fitted.end(), 0);
  for (int c = 0; c < static_cast<int>(gv.fitted.size()); ++c)
    if (!gv.grid->columns()[c].hidden) gv.view->setColumnWidth(c, gv.fitted[c]);
  // Columns that cannot give up enough keep their room: the window's body scrolls then.
  gv.view->setMinimumWidth(std::min(total + besideColumns(gv), std::max(budget, kWidestGrid)));
  gv.fits = total <= room;
  spreadColumns(gv);
  return gv.fits;
}

// The width the view has beyond its columns, as fitted, goes to its descriptions; the scroll
// bar's room stays kept, whether rows bring it or not.
void ScreenDialog::spreadColumns(GridView& gv) {
  const auto& columns = gv.grid->columns();
  if (gv.fitted.size() != columns.size()) return;
  std::vector<int> texts;
  for (int c = 0; c < static_cast<int>(columns.size()); ++c)
    if (!columns[c].hidden && description(columns[c])) texts.push_back(c);
  const int spare = gv.view->width() - besideColumns(gv) - std::accumulate(gv.fitted.begin(), gv.fitted.end(), 0);
  const int n = static_cast<int>(texts.size());
  for (int i = 0; i < n; ++i)
    gv.view->setColumnWidth(texts[i], gv.fitted[texts[i]] + (spare > 0 ? spare / n + (i < spare % n) : 0));
}

}  // namespace ui
