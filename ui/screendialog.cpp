// The window of a screen: its layout, built once from the model, and its buttons.
#include "ui/screendialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QPointer>
#include <QTableView>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <tuple>

#include "ui/icons/icons.h"
#include "ui/mainwindow.h"
#include "ui/screenparts.h"
#include "ui/surface.h"

namespace ui {
namespace {

using runtime::Control;
using runtime::Field;
using namespace detail;

constexpr int kFoot = -2;  // the page index of a field at the window's foot
constexpr int kWithin = 2;  // the rows a break within a group of fields counts for

// The window icon of each kind of screen; viewers and the main panel show the program's.
std::string_view iconOf(const runtime::ScreenInfo& info) {
  if (info.module == "wetiqvl") return "work";
  switch (info.kind) {
    case runtime::ScreenKind::Maintenance: return "trn";
    case runtime::ScreenKind::PickList: return info.module == "wselimpu" ? "typer00c" : "lapiz";
    case runtime::ScreenKind::Dialog: return "adv";
    case runtime::ScreenKind::Viewer:
    case runtime::ScreenKind::MainPanel: break;
  }
  return "typer00c";
}

QColor background(runtime::ScreenKind kind) {
  switch (kind) {
    case runtime::ScreenKind::Maintenance: return QColor(226, 226, 226);
    case runtime::ScreenKind::PickList: return QColor(106, 134, 107);
    case runtime::ScreenKind::Viewer: return QColor(96, 104, 112);
    case runtime::ScreenKind::Dialog:
    case runtime::ScreenKind::MainPanel: return QColor(112, 96, 104);
  }
  return QColor(226, 226, 226);
}

// The screen's banner: our own drawing, across the window's width.
class Banner : public QWidget {
 public:
  Banner(std::string key, QWidget* parent) : QWidget(parent), key_(std::move(key)) {
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    paintBanner(p, rect(), key_);
  }

 private:
  std::string key_;
};

}  // namespace

using namespace detail;

ScreenDialog::ScreenDialog(runtime::Screen& screen, MainWindow* main)
    : QDialog(main), screen_(screen), main_(main) {
  // Fixed size, close box and minimise, no maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  setWindowTitle(qs(screen.caption()));
  setWindowIcon(icon(iconOf(screen.info())));
  setObjectName(qs(screen.info().module));
  // What does not fit its room in the window's font is drawn again in a smaller one, down to
  // the font the screens were designed in, where one lets it fit; what is far too tall for
  // any keeps its own font and scrolls.
  const QFont own = font();
  QFont shown = own;
  // The size a screen of this class last fitted in, for this room and font, is where the
  // next one starts: it is then built once.
  static std::map<std::string, qreal> fitted;
  const QRect room = availableRoom();
  const std::string fitKey = screen.info().module + " " + std::to_string(own.pointSizeF()) + " " +
                             std::to_string(room.width()) + "x" + std::to_string(room.height());
  if (auto known = fitted.find(fitKey); known != fitted.end() && known->second < own.pointSizeF()) {
    shown.setPointSizeF(known->second);
    setFont(shown);
  }
  prepareSurface(*this, fitKey);
  for (;;) {
    build();
    sync();
    if (fit() || (hopeless_ && shown == own)) break;
    if (shown.pointSizeF() <= kDesignPoints) {
      // Fitting in none, it keeps its own font and scrolls.
      unbuild();
      setFont(own);
      build();
      sync();
      fit();
      break;
    }
    unbuild();
    shown.setPointSizeF(std::max(kDesignPoints, shown.pointSizeF() - 1));
    setFont(shown);
  }
  fitted[fitKey] = font().pointSizeF();
  rememberSurface(*this, fitKey);
  for (const auto& fv : fields_) fieldsShown_.push_back(fv.field && !fv.field->isHidden());
  // No field to start in (a pick list): the focus starts in the list.
  if (!screen.focused() && !grids_.empty()) grids_.front()->view->setFocus(Qt::OtherFocusReason);
}

QWidget* ScreenDialog::programNameShown() const {
  if (panelField_) return panelField_->editor;
  return panel_;
}

ScreenDialog::~ScreenDialog() {
  for (auto& gv : grids_) gv->grid->setObserver({});
}

void ScreenDialog::build() {
  const auto& own = screen_.info().background;
  QColor bg = own ? QColor(own->red, own->green, own->blue) : background(screen_.kind());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, bg);
  if (bg.lightness() < 128) pal.setColor(QPalette::WindowText, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);

  // The window scrolls what a screen too small for it cannot show: its fields, lists and
  // pages. The banner above them and the buttons beside or below them stay in sight.
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
  frame->setSpacing(0);
  const int margin = style()->pixelMetric(QStyle::PM_LayoutLeftMargin);
  if (hasBanner(screen_.info().banner)) {
    banner_ = new QWidget(this);
    auto* across = new QVBoxLayout(banner_);
    across->setContentsMargins(margin, margin, margin, 0);
    auto* banner = new Banner(screen_.info().banner, banner_);
    banner->setObjectName("banner");
    across->addWidget(banner);
    frame->addWidget(banner_);
  }
  auto* middle = new QHBoxLayout;
  middle->setSpacing(0);
  frame->addLayout(middle, 1);
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("scroll");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setFocusPolicy(Qt::NoFocus);
  scroll_->viewport()->setAutoFillBackground(false);
  body_ = new QWidget(scroll_);
  body_->setObjectName("body");
  body_->setAutoFillBackground(false);
  scroll_->setWidget(body_);
  middle->addWidget(scroll_, 1);
  QVBoxLayout* buttonColumn = nullptr;
  if (screen_.info().buttonsAtRight) {
    column_ = new QWidget(this);
    column_->setObjectName("buttonColumn");
    column_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    buttonColumn = new QVBoxLayout(column_);
    buttonColumn->setContentsMargins(0, margin, margin, margin);
    middle->addWidget(column_);
  }
  foot_ = new QWidget(this);
  foot_->setObjectName("foot");
  foot_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  auto* bottom = new QHBoxLayout(foot_);
  bottom->setContentsMargins(margin, 0, margin, margin);
  frame->addWidget(foot_);
  auto* footFields = new QGridLayout;
  bottom->addLayout(footFields);
  auto* outer = new QVBoxLayout(body_);
  title_ = new QLabel(this);
  title_->setObjectName("title");
  title_->setAlignment(Qt::AlignCenter);
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  if (screen_.hasUserHeader) {
    // The user header: the company title large on the left, then each value after its
    // caption, shown and never entered.
    auto* header = new QHBoxLayout;
    outer->addLayout(header);
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    title_->setFont(bold);
    title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    title_->setToolTip(QStringLiteral("Nombre de la Empresa"));
    header->addWidget(title_);
    header->addStretch(1);
    struct Item {
      const char *name, *caption, *tooltip;
      int chars;
    };
    for (auto item : {Item{"userName", "Usuario", "Nombre de Usuario para Norv", 10},
                      Item{"workstation", "Puesto", "Nombre de la Estación de Trabajo", 10},
                      Item{"branchName", "Sucursal", "Sucursal Activa", 15},
                      Item{"date", "Fecha", "Fecha del Puesto", 8}}) {
      auto* caption = new QLabel(QString::fromUtf8(item.caption), this);
      auto* value = new QLabel(this);
      value->setObjectName(item.name);
      value->setToolTip(QString::fromUtf8(item.tooltip));
      value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QString(item.chars, 'W')) * 2 / 3 + 8);
      caption->setBuddy(value);
      header->addWidget(caption);
      // The user's and the branch's codes stand before their names, hidden unless asked.
      if (screen_.user.codesWithPanel && (item.name == std::string_view("userName") ||
                                         item.name == std::string_view("branchName"))) {
        auto* number = new QLabel(this);
        number->setObjectName(item.name == std::string_view("userName") ? "userCode" : "branchCode");
        number->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        number->setMinimumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 8);
        header->addWidget(number);
        headerCodes_.push_back(number);
      }
      header->addWidget(value);
      userHeader_.push_back(value);
    }
  } else {
    outer->addWidget(title_);
  }

  auto* form = new QGridLayout;
  outer->addLayout(form);
  forms_.push_back({form});
  outer->setAlignment(form, Qt::AlignLeft | Qt::AlignTop);  // labels and editors kept together
  // A sub-grid's fields are its cells, not rows of the form.
  std::vector<const Field*> cells;
  for (const auto& g : screen_.grids())
    if (g.editable())
      for (int c = 0; c < static_cast<int>(g.columns().size()); ++c)
        if (const Field* f = g.editing().cellField(c)) cells.push_back(f);
  // Pages: one tab each, in declaration order, with a grid of its own; the fields
  // without a page stay above them.
  std::vector<QGridLayout*> pageForms;
  std::vector<int> pageRows;
  std::vector<QHBoxLayout*> pageButtons;  // a page's own buttons, bottom right
  const auto pageNames = screen_.pages();
  if (!pageNames.empty()) {
    pages_ = new QTabWidget(this);
    pages_->setObjectName("pages");
    pages_->setFocusPolicy(Qt::NoFocus);
    pages_->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Every tab's caption whole: the pages are as wide as their tabs.
    pages_->tabBar()->setUsesScrollButtons(false);
    pages_->tabBar()->setElideMode(Qt::ElideNone);
    // The tabs are drawn light whatever the window's colour: their captions dark.
    QPalette tabs = pages_->tabBar()->palette();
    tabs.setColor(QPalette::WindowText, Qt::black);
    tabs.setColor(QPalette::ButtonText, Qt::black);
    pages_->tabBar()->setPalette(tabs);
    pages_->tabBar()->setStyleSheet("QTabBar::tab:selected { font-weight: bold; }");  // the page in front
    for (const auto& name : pageNames) {
      auto* page = new QWidget(pages_);
      page->setObjectName(qs("page:" + name));
      page->setAutoFillBackground(true);  // the window's colour, under its captions' colour
      const bool buttoned = std::any_of(screen_.buttons().begin(), screen_.buttons().end(),
                                        [&](const runtime::Button& b) { return b.page == name; });
      pageForms.push_back(new QGridLayout);
      pageForms.back()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
      forms_.push_back({pageForms.back()});
      pageButtons.push_back(nullptr);
      if (buttoned) {
        auto* column = new QVBoxLayout(page);
        column->addLayout(pageForms.back());
        column->addStretch(1);
        pageButtons.back() = new QHBoxLayout;
        pageButtons.back()->addStretch(1);
        column->addLayout(pageButtons.back());
      } else {
        page->setLayout(pageForms.back());
      }
      pageRows.push_back(0);
      pages_->addTab(page, qs(name));
    }
    // A tab the user brings forward goes to the model, which moves the cursor onto the page
    // (or keeps it, and its page, where a refusal is): a click on a tab is the model's to
    // take, before Qt turns the page (eventFilter); a page turned otherwise goes there too.
    watch(pages_->tabBar());
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
      if (syncing_ || inModel_ || finished_ || index < 0) return;
      const std::string name = pages_->widget(index)->objectName().toStdString().substr(5);
      InModel busy(inModel_);
      agreedFocus_ = nullptr;
      screen_.pageChosen(name);
      modelCalled();
    });
  }
  auto& modelFields = screen_.fields();
  fields_.reserve(modelFields.size());
  // Each field's row of the design, in its page (or above the pages: index -1).
  struct Slot {
    Field* field;
    int page, row;
  };
  std::vector<Slot> placed;
  // The program-name panel: the field marked so, or else the display field that the
  // patterns declare with the program name as its initial value. It stands at the foot of
  // the window, in the bottom right corner, whatever its place in the tab order.
  const Field* panel = nullptr;
  for (const auto& f : modelFields) {
    if (std::find(cells.begin(), cells.end(), &f) != cells.end()) continue;
    const auto* initial = std::get_if<std::string>(&f.initialValue());
    bool namesProgram = f.isDisplayOnly() && initial && !screen_.info().programName.empty() &&
                        trimRight(*initial) == screen_.info().programName;
    if (f.isProgramPanel() || (namesProgram && !(panel && panel->isProgramPanel()))) panel = &f;
  }
  auto* panelBox = new QWidget(foot_);
  panelBox->setObjectName("programPanelCell");
  panelBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  auto* panelCell = new QGridLayout(panelBox);
  panelCell->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  for (auto& f : modelFields) {
    if (std::find(cells.begin(), cells.end(), &f) != cells.end()) continue;
    if (&f == panel) {
      placed.push_back({&f, -1, -1});
      continue;
    }
    if (f.place().foot) {
      placed.push_back({&f, kFoot, 0});
      continue;
    }
    int page = -1;
    int* next = &row;
    if (!f.page().empty()) {
      page = static_cast<int>(std::find(pageNames.begin(), pageNames.end(), f.page()) - pageNames.begin());
      next = &pageRows[page];
    }
    int at = f.place().row >= 0 ? f.place().row : *next;
    *next = std::max(*next, at + 1);
    placed.push_back({&f, page, at});
  }
  // A heading takes a row of its own above its field: the design's rows from there on
  // move down one in the grid.
  auto gridRow = [&placed](int page, int designRow) {
    std::set<int> headed;
    for (const auto& s : placed)
      if (s.page == page && s.row <= designRow && !s.field->place().heading.empty()) headed.insert(s.row);
    return designRow + static_cast<int>(headed.size());
  };
  for (const auto& slot : placed) {
    Field& f = *slot.field;
    fields_.push_back({});
    FieldView& fv = fields_.back();
    fv.field = &f;
    fv.page = slot.page;
    if (&f == panel) {
      buildField(fv, panelCell, 0, 0, 1);
      if (fv.line) fv.line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);  // the name in the corner
      panelField_ = &fv;
      continue;
    }
    if (slot.page == kFoot) {
      buildField(fv, footFields, 0, footFields->columnCount() / 2, 1);
      continue;
    }
    QGridLayout* layout = slot.page >= 0 ? pageForms[slot.page] : form;
    const runtime::Place& place = f.place();
    int at = gridRow(slot.page, slot.row);
    int column = std::max(0, place.column), span = std::max(1, place.span);
    if (!place.heading.empty()) {
      fv.heading = new QLabel(qs(place.heading), this);
      fv.heading->setObjectName(qs("heading:" + f.name()));
      QFont strong = fv.heading->font();
      strong.setBold(true);
      fv.heading->setFont(strong);
      layout->addWidget(fv.heading, at - 1, column * 2, 1, span * 2);
    }
    buildField(fv, layout, at, column, span);
  }

  if (screen_.hasSwatch()) {
    swatch_ = new QFrame(this);
    swatch_->setObjectName("swatch");
    swatch_->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch_->setFixedSize(64, 32);
    swatch_->setAutoFillBackground(true);
    form->addWidget(swatch_, gridRow(-1, row), 1);
  }
  if (pages_) outer->addWidget(pages_);

  for (auto& g : screen_.grids()) {
    grids_.push_back(std::make_unique<GridView>());
    grids_.back()->grid = &g;
    buildGrid(*grids_.back());
    // A sub-grid whose cells name a page stands on that page, below its fields.
    const Field* first = g.editable() ? g.editing().cellField(0) : nullptr;
    auto named = first ? std::find(pageNames.begin(), pageNames.end(), first->page()) : pageNames.end();
    if (named != pageNames.end()) {
      const int page = static_cast<int>(named - pageNames.begin());
      grids_.back()->page = page;
      pageForms[page]->addWidget(grids_.back()->view, gridRow(page, pageRows[page]), 0, 1, 4);
    } else {
      outer->addWidget(grids_.back()->view, 1);
    }
  }

  panel_ = new QLabel(qs(screen_.info().programName), this);
  panel_->setObjectName("programPanel");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel_->setAutoFillBackground(true);
  QPalette panelPalette = panel_->palette();
  panelPalette.setColor(QPalette::Window, QColor(255, 255, 225));
  panelPalette.setColor(QPalette::WindowText, Qt::black);
  panel_->setPalette(panelPalette);
  bottom->addStretch(1);
  for (const auto& b : screen_.buttons()) {
    if (std::find(besideBuilt_.begin(), besideBuilt_.end(), b.id) != besideBuilt_.end()) continue;
    QPushButton* button = makeButton(b);
    auto onPage = std::find(pageNames.begin(), pageNames.end(), b.page);
    if (!b.page.empty() && onPage != pageNames.end()) {
      button->setFocusPolicy(Qt::NoFocus);
      button->setIconSize(QSize(16, 16));
      pageButtons[onPage - pageNames.begin()]->addWidget(button);
    } else if (buttonColumn) {
      buttonColumn->addWidget(button);
    } else {
      bottom->addWidget(button);
    }
  }
  if (buttonColumn) {
    // Under the column of buttons, the program name keeps to the bottom right corner, as
    // narrow as its name: the foot then carries only what stands there.
    buttonColumn->addStretch(1);
    buttonColumn->addWidget(panel_, 0, Qt::AlignRight);
    buttonColumn->addWidget(panelBox, 0, Qt::AlignRight);
    if (panelField_ && panelField_->line) {
      const QString name = qs(screen_.info().programName);
      panelField_->line->setFixedWidth(panelField_->line->fontMetrics().horizontalAdvance(name) + 12);
    }
    foot_->setVisible(footFields->count() > 0);
  } else {
    bottom->addWidget(panel_);
    bottom->addWidget(panelBox);
  }
  // The fixed size keeps room for the program-name panel and what shows with it, which F2
  // shows and hides: the window never grows or shrinks for them. It is measured with the
  // texts the screen shows.
  std::vector<QWidget*> withPanel(headerCodes_.begin(), headerCodes_.end());
  if (panelField_) {
    if (panelField_->label) withPanel.push_back(panelField_->label);
    withPanel.push_back(panelField_->editor);
  } else if (!screen_.info().plain) {
    withPanel.push_back(panel_);
  }
  for (QWidget* w : withPanel) {
    QSizePolicy policy = w->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    w->setSizePolicy(policy);
  }
  sync();
}

// Everything build() made, gone, to be built again.
void ScreenDialog::unbuild() {
  for (auto& gv : grids_) gv->grid->setObserver({});
  std::vector<QPointer<QObject>> made;
  for (QObject* child : children()) made.emplace_back(child);
  for (const auto& child : made) delete child.data();
  fields_.clear();
  grids_.clear();
  buttons_.clear();
  besideBuilt_.clear();
  userHeader_.clear();
  headerCodes_.clear();
  forms_.clear();
  panel_ = title_ = nullptr;
  swatch_ = nullptr;
  panelField_ = nullptr;
  pages_ = nullptr;
  scroll_ = nullptr;
  body_ = banner_ = column_ = foot_ = nullptr;
  agreedFocus_ = refused_ = nullptr;
}

namespace {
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
// above it. A group begins at a heading, and where check boxes give
// way to labelled fields or these to check boxes.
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
  for (auto it = boxes.begin(); it != boxes.end() && std::next(it) != boxes.end(); ++it)
    if (std::next(it)->second != it->second) groups.insert(std::next(it)->first);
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
  for (std::size_t i = 0; i < forms_.size(); ++i)
    if (auto ways = breakings(forms_[i], kMostColumns, row); !ways.empty()) lowest[i] -= ways.front().gain;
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
      int tries = 0, bestCost = std::numeric_limits<int>::max();
      Way best;
      for (const auto& way : breakings(f, blocks, row)) {
        arrange(f, way.breaks);
        if (leastBody().width() > width) continue;
        const int h = formHeight(f), cost = h + way.within * kWithin * row;
        if (cost < bestCost) bestCost = cost, best = {way.breaks, way.within, h};
        if (++tries == kTries) break;
      }
      if (tries > 0 && best.height < ways[i].back().height) ways[i].push_back(best);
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

// The size the contents ask for, or the designed one, within the screen's available room:
// the fields, lists and pages scroll in what the banner and the buttons leave them, and the
// banner and the buttons stay in sight.
bool ScreenDialog::fit() {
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
  const bool designed = info.width > 0 && info.height > 0 && info.width <= room.width() && info.height <= room.height();
  // What stays in sight around the part that scrolls.
  const int above = banner_ ? banner_->sizeHint().height() : 0;
  const int below = foot_->isHidden() ? 0 : foot_->sizeHint().height();
  const QSize middle = designed ? QSize(info.width - right, info.height - above - below)
                                : QSize(room.width() - right, room.height() - above - below);
  foldToFit(middle.width(), middle.height());
  invalidateLayout(body_->layout());
  invalidateLayout(layout());
  const QSize least = body_->minimumSizeHint();
  const QSize want = body_->sizeHint().expandedTo(least);
  const QSize chrome(std::max(foot_->isHidden() ? 0 : foot_->sizeHint().width(), right),
                     above + below + (column_ ? column_->sizeHint().height() : 0));
  QSize size = designed ? QSize(info.width, info.height)
                        : QSize(want.width() + right, want.height() + above + below);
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
  return room;
}

void ScreenDialog::placeOver(const QRect& area) {
  fit();
  position(area);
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

QPushButton* ScreenDialog::makeButton(const runtime::Button& b) {
  auto* button = new QPushButton(this);
  button->setObjectName(qs("button:" + b.id));
  button->setAutoDefault(false);
  // Tab reaches it; a click presses it and leaves the keyboard where it was (a cell stays in
  // edit while the model answers).
  button->setFocusPolicy(Qt::TabFocus);
  button->setAccessibleName(qs(b.caption));
  if (hasIcon(b.picture)) {
    button->setIcon(icon(b.picture));
    button->setIconSize(QSize(24, 24));
  } else {
    button->setText(qs(b.caption));
  }
  std::string id = b.id;
  connect(button, &QPushButton::clicked, this, [this, id] {
    auto* model = screen_.button(id);
    if (!model || !model->isEnabled() || !model->press || inModel_) return;
    // What the keyboard's field or cell shows reaches the model first, as a key's command.
    commitFocused();
    if (finished_) return;
    InModel busy(inModel_);
    model->press();
    modelCalled();
    if (!finished_ && !isHidden()) {
      // The focus goes back to the control that last had it: the list, or a field.
      if (const runtime::Grid* list = screen_.focusedList()) {
        for (auto& gv : grids_) {
          if (gv->grid != list || !gv->view->isVisible()) continue;
          ++syncing_;
          gv->view->setFocus(Qt::OtherFocusReason);
          --syncing_;
        }
      } else if (auto* f = screen_.focused()) {
        if (auto* fv = viewOf(editorFor(*f)); fv && fv->editor && fv->editor->isVisible()) {
          ++syncing_;
          fv->editor->setFocus(Qt::OtherFocusReason);
          --syncing_;
        } else {
          refocus();  // a grid's cell
        }
      }
    }
  });
  watch(button);
  buttons_.emplace_back(b.id, button);
  return button;
}

// The editor, or the editor with the buttons that stand beside it in its cell.
QWidget* ScreenDialog::withBeside(FieldView& fv) {
  std::vector<const runtime::Button*> beside;
  for (const auto& b : screen_.buttons())
    if (b.beside == fv.field->name()) beside.push_back(&b);
  if (beside.empty()) return fv.editor;
  auto* cell = new QWidget(this);
  cell->setObjectName(qs("cell:" + fv.field->name()));
  auto* row = new QHBoxLayout(cell);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(fv.editor);
  for (const auto* b : beside) {
    QPushButton* button = makeButton(*b);
    button->setFocusPolicy(Qt::NoFocus);  // a click only: Tab never stops on it
    row->addWidget(button);
    besideBuilt_.push_back(b->id);
  }
  row->addStretch(1);
  return cell;
}

void ScreenDialog::watch(QWidget* widget) { widget->installEventFilter(this); }

ScreenDialog::FieldView* ScreenDialog::viewOf(const QObject* widget) {
  if (!widget) return nullptr;
  for (auto& fv : fields_) {
    if (fv.editor == widget) return &fv;
    if (fv.options && widget->parent() == fv.options) return &fv;
  }
  return nullptr;
}

ScreenDialog::GridView* ScreenDialog::gridOf(const QObject* widget) {
  for (auto& gv : grids_)
    if (gv->view == widget) return gv.get();
  return nullptr;
}

QWidget* ScreenDialog::editorFor(const runtime::Field& field) const {
  for (const auto& fv : fields_)
    if (fv.field == &field) return fv.editor;
  return nullptr;
}

QTableView* ScreenDialog::viewFor(const runtime::Grid& grid) const {
  for (const auto& gv : grids_)
    if (gv->grid == &grid) return gv->view;
  return nullptr;
}

QPushButton* ScreenDialog::buttonFor(std::string_view id) const {
  for (const auto& [name, button] : buttons_)
    if (name == id) return button;
  return nullptr;
}

}  // namespace ui
