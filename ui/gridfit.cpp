// A screen window's grids as they are laid out and drawn: their columns measured from what
// they declare and fitted to the room, their rows' height, their banded headers.
#include "ui/screendialog.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>
#include <map>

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

// A free text column keeps this many characters on a line when the columns must give up
// width.
constexpr int kFullText = 40;
// A list too wide for its room lays a description on up to this many lines.
constexpr int kMostLines = 3;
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

// A column as wide as its field: its places in the widest digit, or in the widest capitals
// for a text; a coded column, as its longest entry's text.
int columnWidth(const runtime::GridColumn& column, const QFont& font) {
  const QFontMetrics m(font);
  int texts = 0;
  for (const auto& e : column.entries) texts = std::max(texts, m.horizontalAdvance(QString::fromStdString(e.caption)));
  if (texts > 0) return texts + kCellMargins;
  if (column.spec.type == db::Type::Text) return widestCapitals(font, placesOf(column)) + kCellMargins;
  return m.horizontalAdvance(QString(placesOf(column), '9')) + kCellMargins;
}

// A free text: it may give up width, and in a list, lay its text on more lines.
bool freeText(const runtime::GridColumn& column) {
  return column.spec.type == db::Type::Text && column.mask.empty() && column.entries.empty();
}
// A list's description, which may lay its text on more lines (a code keeps to one, and so does
// a text the user selects from, in a line of its own).
}  // namespace

bool detail::foldsText(const runtime::GridColumn& column) {
  return freeText(column) && !column.selectsText && !column.opensNarrow && placesOf(column) > kShortText;
}

// A text laid on lines as wide as the rectangle, at word boundaries where that takes no more
// than `most` lines, else wherever a line is full; drawn across the rectangle's middle.
void detail::drawFolded(QPainter* painter, const QRect& r, const QString& text, const QFont& font, Qt::Alignment align,
                int most) {
  QTextLayout layout(text, font, painter->device());
  for (auto wrap : {QTextOption::WrapAtWordBoundaryOrAnywhere, QTextOption::WrapAnywhere}) {
    QTextOption option(align & Qt::AlignHorizontal_Mask);
    option.setWrapMode(wrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal y = 0;
    int lines = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++lines) {
      line.setLineWidth(r.width());
      line.setPosition(QPointF(0, y));
      y += line.height();
    }
    layout.endLayout();
    if (lines <= most) break;
  }
  painter->save();
  painter->setClipRect(r, Qt::IntersectClip);
  layout.draw(painter, QPointF(r.left(), r.top() + (r.height() - layout.boundingRect().height()) / 2));
  painter->restore();
}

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

// What the view's font makes of its rows: their height for the lines a row has, the row
// numbers' width, and the rows the view asks for and gives up to.
void ScreenDialog::measureRows(GridView& gv) {
  QHeaderView* numbers = gv.view->verticalHeader();
  const QFontMetrics metrics = gv.view->fontMetrics();
  const int line = metrics.height() + 6;  // a row of one line, and the header over the rows
  numbers->setDefaultSectionSize(line + (gv.lines - 1) * metrics.lineSpacing());
  // The row numbers as wide as the last a list can show: rows loaded later take no room
  // from the columns.
  QStyleOptionHeader option;
  option.initFrom(numbers);
  option.orientation = Qt::Vertical;
  option.text = QString::number(kMostRows);
  const QSize digits = numbers->fontMetrics().size(0, option.text);
  numbers->setFixedWidth(numbers->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, digits, numbers).width());
  const int row = numbers->defaultSectionSize();
  static_cast<GridTable*>(gv.view)->setRows(row * gv.grid->pageRows() + line + 8,
                                            row * std::min(gv.grid->pageRows(), kFewestRows) + line + 8);
}

// What the view's font makes of its columns: each one's width as its field asks, the least it
// gives up to and its caption's width.
void ScreenDialog::measureColumns(GridView& gv) {
  // Each column shows its caption and a value of its field's width, and asks for its
  // designed width (in the design's font) where that is wider. A column designed to open
  // narrow keeps its letters hidden until the user widens it.
  const QHeaderView* header = gv.view->horizontalHeader();
  QFont bold = header->font();  // the current column's caption is drawn bold
  bold.setBold(true);
  const int captionMargin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) * 2 +
                            header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4;
  const QFont font = gv.view->font();
  gv.natural.clear();
  gv.least.clear();
  gv.captions.clear();
  for (const auto& column : gv.grid->columns()) {
    const int designed = column.width > 0 ? designedWidth(gv.view, column.width) : 0;
    int width = designed, least = designed, caption = 0;
    if (!column.opensNarrow || designed <= 0) {
      caption = QFontMetrics(bold).horizontalAdvance(qs(column.caption)) + captionMargin;
      least = std::max(columnWidth(column, font), caption);
      width = std::max(designed, least);
      // A free text may give up what it holds beyond a description's width, to leave the
      // columns after it in sight (on a screen too small for that, down to a code's); a code,
      // number, date or coded text never does.
      if (freeText(column))
        least = std::max(caption, std::min(least, widestCapitals(font, squeezed_ ? kShortText : kFullText) + kCellMargins));
    }
    gv.natural.push_back(column.hidden ? 0 : width);
    gv.least.push_back(column.hidden ? 0 : least);
    gv.captions.push_back(column.hidden ? 0 : caption);
  }
}

// The least width of each column with a list's descriptions on `lines` lines: each of them
// holds its places in as many lines.
std::vector<int> ScreenDialog::leastOnLines(const GridView& gv, int lines) const {
  std::vector<int> least = gv.least;
  const auto& columns = gv.grid->columns();
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c].hidden || !foldsText(columns[c])) continue;
    const int places = (placesOf(columns[c]) + lines - 1) / lines;
    least[c] = std::min(least[c], std::max(gv.captions[c], widestCapitals(gv.view->font(), places) + kCellMargins));
  }
  return least;
}

bool ScreenDialog::fitColumns(GridView& gv, int budget) {
  if (budget == gv.budget) return gv.fits;  // what the user widened since stays
  gv.budget = budget;
  measureColumns(gv);
  // Beside the columns: the row numbers, the scroll bar that rows beyond the view bring, the
  // frame.
  const QHeaderView* numbers = gv.view->verticalHeader();
  const int extra = (numbers->isHidden() ? 0 : numbers->minimumWidth()) +
                    gv.view->verticalScrollBar()->sizeHint().width() + gv.view->frameWidth() * 2 + 2;
  std::vector<int> widths = gv.natural;
  auto sum = [](const std::vector<int>& w) {
    int total = 0;
    for (int x : w) total += x;
    return total;
  };
  int total = sum(widths);
  const int room = budget - extra;
  // A list whose columns cannot give up enough in one line lays its descriptions on two
  // lines, or three: taller rows, where the screen has room for them, before a smaller font.
  gv.lines = 1;
  std::vector<int> least = gv.least;
  if (!gv.grid->editable() && sum(least) > room) {
    for (int lines = 2; lines <= kMostLines; ++lines) {
      if (std::vector<int> fewer = leastOnLines(gv, lines); sum(fewer) <= room) {
        gv.lines = lines;
        least = std::move(fewer);
        break;
      }
    }
  }
  measureRows(gv);
  // Over the room, the widest columns give up their width first, each down to its least.
  if (total > room) {
    int lo = 0, hi = *std::max_element(widths.begin(), widths.end());
    auto at = [&](int level) {
      int sum = 0;
      for (std::size_t c = 0; c < widths.size(); ++c)
        sum += std::max(least[c], std::min(gv.natural[c], level));
      return sum;
    };
    while (lo < hi) {  // the highest level at which the columns fit
      const int mid = (lo + hi + 1) / 2;
      if (at(mid) <= room) lo = mid;
      else hi = mid - 1;
    }
    total = 0;
    for (std::size_t c = 0; c < widths.size(); ++c) {
      widths[c] = std::max(least[c], std::min(gv.natural[c], lo));
      total += widths[c];
    }
  }
  for (int c = 0; c < static_cast<int>(widths.size()); ++c)
    if (!gv.grid->columns()[c].hidden) gv.view->setColumnWidth(c, widths[c]);
  // Columns that cannot give up enough keep their room: the window's body scrolls then.
  gv.view->setMinimumWidth(std::min(total + extra, std::max(budget, kWidestGrid)));
  gv.fits = total <= room;
  return gv.fits;
}

}  // namespace ui
