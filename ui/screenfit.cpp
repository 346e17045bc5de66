// A screen window's fitting: its forms folded into columns and its size kept within the
// screen's room, the window placed wholly on the screen.
#include "ui/screendialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

#include "ui/gridmodel.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/screenparts.h"

namespace ui {
namespace {

constexpr int kWithin = 2;  // the rows a break within a group of fields counts for

// A layout and the layouts nested in it forget the sizes they worked out.
void invalidateLayout(QLayout* layout) {
  for (int i = 0; i < layout->count(); ++i)
    if (QLayout* nested = layout->itemAt(i)->layout()) invalidateLayout(nested);
  layout->invalidate();
}
}  // namespace

// Every cell of the form, taken out of it to be placed again.
std::vector<ScreenDialog::Cell> ScreenDialog::takeCells(QGridLayout* form) {
  std::vector<Cell> cells;
  while (form->count() > 0) {
    Cell c{};
    form->getItemPosition(0, &c.row, &c.column, &c.rows, &c.columns);
    c.item = form->takeAt(0);
    cells.push_back(c);
  }
  return cells;
}

// The form's cells placed again, its rows broken at each of `breaks`: the rows from one break
// to the next stand at the right of those before them, from the form's top, so that its
// fields read in tab order down each column and on to the next. A grid across the form
// stays below them all.
void ScreenDialog::arrange(Form& form, const std::vector<int>& breaks) {
  takeCells(form.layout);
  auto across = [](const Cell& c) { return qobject_cast<QTableView*>(c.item->widget()) != nullptr; };
  int top = std::numeric_limits<int>::max(), width = 0, bottom = 0;
  for (const Cell& c : form.cells) {
    width = std::max(width, c.column + c.columns);
    if (!across(c)) top = std::min(top, c.row);
  }
  for (Cell c : form.cells) {
    if (across(c)) continue;
    const auto block = std::upper_bound(breaks.begin(), breaks.end(), c.row) - breaks.begin();
    if (block > 0) c.row -= breaks[block - 1] - top;
    c.column += static_cast<int>(block) * width;
    bottom = std::max(bottom, c.row + c.rows);
    form.layout->addItem(c.item, c.row, c.column, c.rows, c.columns, c.item->alignment());
  }
  for (const Cell& c : form.cells)
    if (across(c))
      form.layout->addItem(c.item, bottom++, 0, 1, width * (static_cast<int>(breaks.size()) + 1), c.item->alignment());
  form.breaks = breaks;
}

// The least size of the window's contents as its forms now stand.
QSize ScreenDialog::leastBody() {
  for (const Form& f : forms_) {
    f.layout->invalidate();
    if (QWidget* page = f.layout->parentWidget(); page && page != body_) {
      if (page->layout()) page->layout()->invalidate();
      page->updateGeometry();
    }
  }
  if (pages_) pages_->updateGeometry();
  invalidateLayout(body_->layout());
  return body_->minimumSizeHint();
}

// The ways to break a form's rows into `blocks` columns, the best first: the tallest column
// as low as it can be, each break within a group of fields counting two rows more, then
// the columns as even as they can be. A text shown without a label stays with the field
// above it. A group begins at a heading, and a form with headings breaks nowhere else; in
// one without, a group begins where check boxes give way to labelled fields or these to
// check boxes.
std::vector<ScreenDialog::Breaking> ScreenDialog::breakings(const Form& form, int blocks, int row) const {
  // Each row's height; the rows a field begins, where no cell reaches across, and those a
  // heading stands in.
  std::map<int, int> heights;
  std::map<int, bool> boxes;  // a row of check boxes alone
  std::set<int> starts, groups, held;
  for (const Cell& c : form.cells) {
    if (qobject_cast<QTableView*>(c.item->widget()) || c.item->isEmpty()) continue;
    starts.insert(c.row);
    if (c.rows == 1)
      heights[c.row] = std::max(heights[c.row], c.item->sizeHint().height() + form.layout->verticalSpacing());
    const bool box = qobject_cast<QCheckBox*>(c.item->widget()) != nullptr;
    boxes.try_emplace(c.row, box);
    boxes[c.row] = boxes[c.row] && box;
    for (const auto& fv : fields_) {
      if (fv.heading && fv.heading == c.item->widget()) groups.insert(c.row);
      // A text shown without a label tells of the field above it: the two stay together.
      if (fv.editor == c.item->widget() && !fv.check && fv.field->isDisplayOnly() && fv.field->labelText().empty())
        held.insert(c.row);
    }
  }
  for (const Cell& c : form.cells)
    for (int r = c.row + 1; r < c.row + c.rows; ++r) starts.erase(r);
  for (int r : held)
    if (!groups.count(r)) starts.erase(r);
  if (!groups.empty()) {
    // A form of headed groups breaks only where a group begins: a group's fields stay
    // together, the fields before the first heading too.
    const int first = *starts.begin();
    std::erase_if(starts, [&](int r) { return r != first && !groups.count(r); });
  } else {
    for (auto it = boxes.begin(); it != boxes.end() && std::next(it) != boxes.end(); ++it)
      if (std::next(it)->second != it->second) groups.insert(std::next(it)->first);
  }
  if (starts.size() < static_cast<std::size_t>(blocks)) return {};
  auto height = [&](int from, int to) {  // rows [from, to)
    int sum = 0;
    for (auto it = heights.lower_bound(from); it != heights.end() && it->first < to; ++it) sum += it->second;
    return sum;
  };
  const int whole = height(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // Where to break: the rows nearest the even breaks, a group's first row before another.
  std::vector<int> at(std::next(starts.begin()), starts.end());
  constexpr std::size_t kNearest = 24;
  if (at.size() > kNearest) {
    auto distance = [&](int r) {
      const int above = height(std::numeric_limits<int>::min(), r);
      int nearest = std::numeric_limits<int>::max();
      for (int k = 1; k < blocks; ++k) nearest = std::min(nearest, std::abs(above - whole * k / blocks));
      return nearest - (groups.count(r) ? kWithin * row : 0);
    };
    std::stable_sort(at.begin(), at.end(), [&](int a, int b) { return distance(a) < distance(b); });
    at.resize(kNearest);
    std::sort(at.begin(), at.end());
  }
  struct Scored {
    int cost;
    long long spread;  // the columns' heights squared: the evener the lower
    int within, gain;
    std::vector<int> breaks;
  };
  std::vector<Scored> scored;
  std::vector<int> chosen;
  std::function<void(std::size_t)> choose = [&](std::size_t from) {
    if (chosen.size() == static_cast<std::size_t>(blocks - 1)) {
      int tallest = 0, previous = std::numeric_limits<int>::min(), within = 0;
      long long spread = 0;
      for (std::size_t i = 0; i <= chosen.size(); ++i) {
        const int to = i < chosen.size() ? chosen[i] : std::numeric_limits<int>::max();
        const int h = height(previous, to);
        tallest = std::max(tallest, h);
        spread += static_cast<long long>(h) * h;
        if (i < chosen.size()) within += groups.count(to) ? 0 : 1;
        previous = to;
      }
      scored.push_back({tallest + within * kWithin * row, spread, within, whole - tallest, chosen});
      return;
    }
    for (std::size_t i = from; i < at.size(); ++i) {
      chosen.push_back(at[i]);
      choose(i + 1);
      chosen.pop_back();
    }
  };
  choose(0);
  std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
    return a.cost != b.cost ? a.cost < b.cost : a.spread < b.spread;
  });
  std::vector<Breaking> out;
  for (auto& s : scored) out.push_back({std::move(s.breaks), s.within, s.gain});
  return out;
}

// The least height of a form, with its page around it.
int ScreenDialog::formHeight(const Form& form) const {
  QWidget* page = form.layout->parentWidget();
  return page && page != body_ ? page->minimumSizeHint().height() : form.layout->minimumSize().height();
}

// A window taller than its room lays the fields of its forms in columns side by side: of the
// ways that fit the room, the one that breaks fewest groups of fields, then the one with
// fewest columns, then the lowest; where none fits, one column. Each form's ways are its best
// for one to four columns within the room's width (or the window's, where another form
// makes it wider).
void ScreenDialog::foldToFit(int width, int height) {
  for (Form& f : forms_) {
    if (f.cells.empty()) f.cells = takeCells(f.layout);
    arrange(f, {});
  }
  hopeless_ = false;
  const QSize least = leastBody();
  if (least.height() <= height) return;
  const int row = fontMetrics().height() + 12;
  constexpr int kMostColumns = 4, kTries = 12;
  // The body's height is what stands around the forms, the form above the pages and the
  // tallest page.
  auto onPage = [this](const Form& f) { return f.layout->parentWidget() != body_; };
  struct Way {
    std::vector<int> breaks;
    int within = 0, height = 0;
  };
  auto bodyHeight = [&](const std::vector<int>& heights) {
    int above = 0, page = 0;
    for (std::size_t i = 0; i < forms_.size(); ++i) {
      int& tallest = onPage(forms_[i]) ? page : above;
      tallest = std::max(tallest, heights[i]);
    }
    return above + page;
  };
  std::vector<int> heights;
  for (const Form& f : forms_) heights.push_back(formHeight(f));
  const int around = least.height() - bodyHeight(heights);
  // Where even the most columns, as the rows' heights tell, leave it too high, it stays so.
  std::vector<int> lowest = heights;
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    for (int blocks = kMostColumns; blocks > 1; --blocks) {
      if (auto ways = breakings(forms_[i], blocks, row); !ways.empty()) {
        lowest[i] -= ways.front().gain;
        break;
      }
    }
  }
  if (around + bodyHeight(lowest) > height) {
    // Rows in the smallest font are some three quarters as high.
    hopeless_ = (around + bodyHeight(lowest)) * 3 > height * 4;
    return;
  }
  // No wider than the room, or than a form that does not fold makes the window already.
  width = std::max(width, least.width());
  std::vector<std::vector<Way>> ways(forms_.size());
  for (std::size_t i = 0; i < forms_.size(); ++i) {
    Form& f = forms_[i];
    ways[i].push_back({{}, 0, heights[i]});
    for (int blocks = 2; blocks <= kMostColumns; ++blocks) {
      // The lowest way for each count of breaks within groups: fewer such breaks may be
      // worth a column more, or the other way round.
      std::map<int, Way> best;
      int tries = 0;
      for (const auto& way : breakings(f, blocks, row)) {
        arrange(f, way.breaks);
        if (leastBody().width() > width) continue;
        const int h = formHeight(f);
        if (auto [it, fresh] = best.try_emplace(way.within, Way{way.breaks, way.within, h}); !fresh && h < it->second.height)
          it->second = {way.breaks, way.within, h};
        if (++tries == kTries) break;
      }
      for (const auto& [within, way] : best)
        if (way.height < ways[i].front().height) ways[i].push_back(way);
    }
    arrange(f, {});
  }
  // Every choice of one way per form, weighed.
  std::vector<std::size_t> pick(forms_.size(), 0), chosen = pick;
  auto weigh = [&](const std::vector<std::size_t>& p) {
    std::vector<int> h;
    int within = 0, columns = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
      h.push_back(ways[i][p[i]].height);
      within += ways[i][p[i]].within;
      columns += static_cast<int>(ways[i][p[i]].breaks.size());
    }
    const int total = around + bodyHeight(h);
    return std::tuple(total > height, total > height ? total : 0, within, columns, total);
  };
  auto best = weigh(pick);
  for (;;) {
    std::size_t i = 0;
    while (i < pick.size() && ++pick[i] == ways[i].size()) pick[i++] = 0;
    if (i == pick.size()) break;
    if (auto w = weigh(pick); w < best) best = w, chosen = pick;
  }
  // A window that cannot fit stays in one column and scrolls.
  if (std::get<0>(best)) return;
  for (std::size_t i = 0; i < forms_.size(); ++i) arrange(forms_[i], ways[i][chosen[i]].breaks);
  leastBody();
}

// The forms folded to fit `middle`, their rows closer together where they fit only so;
// false when they fit in no way.
bool ScreenDialog::foldInto(QSize middle) {
  const int between = style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing);
  for (int spacing : {between, between / 3, between / 6}) {
    for (Form& f : forms_) f.layout->setVerticalSpacing(spacing);
    foldToFit(middle.width(), middle.height());
    const QSize least = leastBody();
    if (least.width() <= middle.width() && least.height() <= middle.height() &&
        (!column_ || column_->minimumSizeHint().height() <= middle.height()))
      return true;
  }
  for (Form& f : forms_) f.layout->setVerticalSpacing(between);
  foldToFit(middle.width(), middle.height());
  return false;
}

// The size the contents ask for, or the designed one, within the screen's available room:
// the fields, lists and pages scroll in what the banner and the buttons leave them, and the
// banner and the buttons stay in sight.
ScreenDialog::FitInputs ScreenDialog::fitInputs() const {
  FitInputs in{availableRoom().marginsRemoved(decoration()), font().pointSizeF(), {}};
  const QWidget* parts[] = {body_, banner_, foot_, column_, panel_};
  for (const QWidget* w : parts) in.hints.push_back(w && !w->isHidden() ? w->sizeHint() : QSize());
  for (const auto& fv : fields_) in.hints.push_back(fv.field && !fv.field->isHidden() ? QSize(1, 1) : QSize());
  return in;
}

bool ScreenDialog::fit() {
  // Placed again with nothing changed (shown, then framed): the fit found stands.
  if (fitted_ && *fitted_ == fitInputs()) return fits_;
  fits_ = fitAnew();
  fitted_ = fitInputs();
  return fits_;
}

// A company title moved onto a row of its own, in a window that then does not fit, goes back
// into the header's row, where it gives up places instead.
bool ScreenDialog::fitAnew() {
  titleInRow_ = false;
  const bool fits = fitOnce();
  if (fits || !titleMoved_) return fits;
  titleInRow_ = true;
  return fitOnce();
}

bool ScreenDialog::fitOnce() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // Fields shown or hidden since the last layout pass are measured as they now stand: a
  // hidden field invalidates only its widget's top layout, and the nested layouts would
  // still give the old size until the next pass.
  const int right = column_ ? column_->sizeHint().width() : 0;
  const QMargins decorated = decoration();
  const QRect room = availableRoom().marginsRemoved(decorated);
  bool fits = true;
  // Each grid's columns within the width the window can give it, a scroll bar beside it.
  const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  fitTitle(room.width() - right - bar);
  for (auto& gv : grids_) {
    int around = 0;
    for (QWidget* w = gv->view->parentWidget(); w && w != this; w = w->parentWidget()) {
      if (QLayout* l = w->layout()) around += l->contentsMargins().left() + l->contentsMargins().right();
      if (auto* f = qobject_cast<QFrame*>(w)) around += f->frameWidth() * 2;
      if (qobject_cast<QTabWidget*>(w)) around += w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2 + 4;
      if (w == body_) break;
    }
    fits = fitColumns(*gv, room.width() - right - bar - around) && fits;
  }
  const auto& info = screen_.info();
  bool designed = info.width > 0 && info.height > 0 && info.width <= room.width() && info.height <= room.height();
  // What stays in sight around the part that scrolls.
  const int above = banner_ ? banner_->sizeHint().height() : 0;
  const int below = foot_->isHidden() ? 0 : foot_->sizeHint().height();
  const QSize inRoom(room.width() - right, room.height() - above - below);
  const QSize inDesign(info.width - right, info.height - above - below);
  // The designed size where what the window holds fits it in this font; else the room
  // the screen gives, before the font steps down.
  if (designed && !foldInto(inDesign)) {
    designed = !foldInto(inRoom);
    if (designed) foldInto(inDesign);
  } else if (!designed) {
    foldInto(inRoom);
  }
  invalidateLayout(body_->layout());
  invalidateLayout(layout());
  const QSize least = leastBody();
  const QSize want = body_->sizeHint().expandedTo(least);
  const QSize chrome(std::max(foot_->isHidden() ? 0 : foot_->sizeHint().width(), right),
                     above + below + (column_ ? column_->sizeHint().height() : 0));
  QSize size = designed ? QSize(info.width, info.height)
                        : QSize(want.width() + right, want.height() + above + below);
  // Grown past its design, it keeps the design's size in the other direction.
  if (!designed && info.width > 0 && info.height > 0) size = size.expandedTo(QSize(info.width, info.height));
  size = size.expandedTo(chrome).boundedTo(room.size());
  if (!designed) {
    // Down to its least size (grids with fewer rows) the part that scrolls fits; below it,
    // it scrolls, and its scroll bar takes room of its own.
    if (size.height() - above - below < least.height()) size.setWidth(std::min(size.width() + bar, room.width()));
    if (size.width() - right < least.width()) size.setHeight(std::min(size.height() + bar, room.height()));
  }
  setFixedSize(size);
  // Grown or shrunk where it stands, and still wholly on the screen.
  if (isVisible()) position(QRect(frameGeometry().topLeft(), size.grownBy(decorated)));
  const int between = size.height() - above - below;
  return fits && least.width() <= size.width() - right && least.height() <= between &&
         (!column_ || column_->minimumSizeHint().height() <= between);
}

// The window system's frame: as it tells it once the window is shown, and at least a title
// bar (a line of text with its padding) and thin borders, which a window manager adds to
// a window it may not have framed yet.
QMargins ScreenDialog::decoration() const {
  QMargins known;
  if (isVisible()) {
    const QRect outside = frameGeometry(), inside = geometry();
    known = QMargins(inside.left() - outside.left(), inside.top() - outside.top(),
                     outside.right() - inside.right(), outside.bottom() - inside.bottom());
  }
  const int border = 4, title = QFontMetrics(QApplication::font()).height() + 12;
  return QMargins(std::max(known.left(), border), std::max(known.top(), title + border),
                  std::max(known.right(), border), std::max(known.bottom(), border));
}

// The screen's available room; over the main window, its work area within it.
QRect ScreenDialog::availableRoom() const {
  QScreen* shown = main_ && main_->isVisible() ? main_->screen() : QWidget::screen();
  if (!shown) shown = QGuiApplication::primaryScreen();
  QRect room = shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
  if (main_ && main_->isVisible() && !main_->isMinimized()) {
    const QRect inside = room.intersected(main_->workArea());
    if (inside.height() > 100 && inside.width() > 100) room = inside;
  }
  return band_.isEmpty() ? room : room.intersected(band_);
}

namespace {
QRect onScreen(const QWidget* w) {
  return w && w->isVisible() ? QRect(w->mapToGlobal(QPoint(0, 0)), w->size()) : QRect();
}
}  // namespace

// The field's widget, or its cell in the current row of the sub-grid whose cells it edits.
QRect ScreenDialog::areaOf(const runtime::Field& field) const {
  for (const auto& fv : fields_)
    if (fv.field == &field) return onScreen(fv.editor);
  for (const auto& gv : grids_) {
    const runtime::Grid& g = *gv->grid;
    if (!g.editable() || g.current() < 0 || !gv->view->isVisible()) continue;
    for (int c = 0; c < static_cast<int>(g.columns().size()); ++c) {
      if (g.editing().cellField(c) != &field) continue;
      const QRect cell = gv->view->visualRect(gv->model->index(g.current(), c)).intersected(gv->view->viewport()->rect());
      return cell.isEmpty() ? QRect() : QRect(gv->view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
  }
  return {};
}

QRect ScreenDialog::subjectArea() const {
  const runtime::Field* f = finished_ || screen_.focusedList() ? nullptr : screen_.subject();
  return f ? areaOf(*f) : QRect();
}

ScreenDialog::Clearance ScreenDialog::clearance(const QRect& about, const QRect& keyboard) const {
  Clearance c;
  const QRect window = onScreen(this);
  // A field's row across the window: the values beside it (its name, its description) are
  // read with it.
  auto row = [&](const QRect& r) {
    if (!r.isEmpty()) c.keep.push_back(QRect(window.left(), r.top(), window.width(), r.height()));
  };
  row(about);
  row(keyboard);
  if (const runtime::Field* focused = screen_.focused()) row(areaOf(*focused));
  // Where Tab goes from the field the box is about, once it is answered: the next field that
  // takes input (a cell's next one stands in its row).
  const runtime::Field* subject = finished_ || screen_.focusedList() ? nullptr : screen_.subject();
  const auto& fields = screen_.fields();
  bool after = false;
  for (const auto& f : fields) {
    if (after && f.enterable() && !f.isHidden()) {
      const QRect next = areaOf(f);
      if (next.isEmpty()) continue;
      row(next);
      break;
    }
    after = after || &f == subject;
  }
  c.values = valuesShown();
  return c;
}

std::vector<QRect> ScreenDialog::valuesShown() const {
  std::vector<QRect> values;
  auto add = [&](const QWidget* w) {
    if (QRect value = onScreen(w); !value.isEmpty()) values.push_back(value);
  };
  for (const auto& fv : fields_)
    if (fv.editor != title_) add(fv.editor);
  for (const auto& gv : grids_) add(gv->view->viewport());
  if (title_ && !title_->text().isEmpty()) add(title_);
  for (const QLabel* value : userHeader_) add(value);
  for (const QLabel* code : headerCodes_) add(code);
  return values;
}

std::vector<QRect> ScreenDialog::buttonsShown() const {
  std::vector<QRect> shown;
  for (const auto& [id, button] : buttons_)
    if (QRect at = onScreen(button); !at.isEmpty()) shown.push_back(at);
  return shown;
}

void ScreenDialog::placeOver(const QRect& area) {
  fit();
  position(area);
}

void ScreenDialog::keepClearOf(const Clearance& clear) {
  QPoint at = clearPlace(frameGeometry(), clear.keep, clear.values, availableRoom());
  if (clear.aboutField && !clear.keep.empty() && QRect(at, frameGeometry().size()).intersects(clear.keep.front())) {
    // No place at its size clear of the field it is about: the taller of the parts of the
    // room above and below that field's row, where the window fits in it. A window opened
    // by a button (a list's Confirmar) is about no field and keeps its size.
    constexpr int kGap = 8;
    const QRect room = availableRoom(), about = clear.keep.front();
    QRect above(room.topLeft(), QPoint(room.right(), about.top() - 1 - kGap));
    QRect below(QPoint(room.left(), about.bottom() + 1 + kGap), room.bottomRight());
    if (below.height() > above.height()) std::swap(above, below);
    for (const QRect& band : {above, below}) {
      if (band.height() <= 0) continue;
      band_ = band;
      if (fit() && band.contains(QRect(band.topLeft(), frameGeometry().size()))) {
        at = clearPlace(frameGeometry(), clear.keep, clear.values, band);
        break;
      }
      band_ = QRect();
      fit();
    }
  }
  move(at);
}

// Centred over area, then moved wholly onto the screen, its top left corner first; the
// window's frame, title bar included, counts.
void ScreenDialog::position(const QRect& area) {
  QRect room = availableRoom();
  QRect at = QRect(QPoint(0, 0), size()).marginsAdded(decoration());
  at.moveCenter(area.center());
  at.moveLeft(std::max(room.left(), std::min(at.left(), room.right() + 1 - at.width())));
  at.moveTop(std::max(room.top(), std::min(at.top(), room.bottom() + 1 - at.height())));
  move(at.topLeft());
}

}  // namespace ui
