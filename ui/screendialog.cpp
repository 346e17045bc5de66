// The window of a screen: its layout, built once from the model, and its buttons.
#include "ui/screendialog.h"

#include <QGridLayout>
#include <QPointer>
#include <QTableView>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>

#include "ui/icons/icons.h"
#include "ui/mainwindow.h"
#include "ui/screenparts.h"
#include "ui/surface.h"

namespace ui {
namespace {

using runtime::Control;
using runtime::Field;
using namespace detail;

constexpr int kFoot = -2;    // the page index of a field at the window's foot
constexpr int kHeader = -3;  // and of one in the header above the form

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
  // the least whose capitals still read, where one lets it fit; what fits in none keeps its
  // own font and scrolls.
  const QFont own = font();
  QFont shown = own;
  // The size a screen of this class last fitted in, for this room and font, is where the
  // next one starts: it is then built once. One that fitted in none is built in its own font
  // at once, as it came to be the last time.
  static std::map<std::string, qreal> fitted;
  static std::set<std::string> fitsInNone;
  const QRect room = availableRoom();
  const std::string fitKey = screen.info().module + " " + std::to_string(own.pointSizeF()) + " " +
                             std::to_string(room.width()) + "x" + std::to_string(room.height());
  if (auto known = fitted.find(fitKey); known != fitted.end() && known->second < own.pointSizeF()) {
    shown.setPointSizeF(known->second);
    setFont(shown);
  }
  prepareSurface(*this, fitKey);
  const bool none = fitsInNone.count(fitKey) > 0;
  for (;;) {
    build();
    sync();
    if (fit() || none || (hopeless_ && shown == own)) break;
    // Asked only of a screen that does not fit: finding it first opens the family at each
    // size up to it, which the first screen of a run would wait for.
    const qreal least = leastPoints(own);
    if (shown.pointSizeF() <= least) {
      // Fitting in none, it keeps its own font and scrolls.
      fitsInNone.insert(fitKey);
      unbuild();
      setFont(own);
      build();
      sync();
      fit();
      break;
    }
    unbuild();
    shown.setPointSizeF(std::max(least, shown.pointSizeF() - 1));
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
  Skeleton s;
  buildFrame(s);
  buildHeader(s);
  s.form = new QGridLayout;
  s.outer->addLayout(s.form);
  forms_.push_back({s.form});
  s.outer->setAlignment(s.form, Qt::AlignLeft | Qt::AlignTop);  // labels and editors kept together
  buildPages(s);
  buildFields(s);
  if (pages_) s.outer->addWidget(pages_);
  buildGrids(s);
  buildButtons(s);
  keepPanelRoom();
  sync();
}

// The window scrolls what a screen too small for it cannot show: its fields, lists and
// pages. The banner above them and the buttons beside or below them stay in sight.
void ScreenDialog::buildFrame(Skeleton& s) {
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
  if (screen_.info().buttonsAtRight) {
    column_ = new QWidget(this);
    column_->setObjectName("buttonColumn");
    column_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    s.buttonColumn = new QVBoxLayout(column_);
    s.buttonColumn->setContentsMargins(0, margin, margin, margin);
    middle->addWidget(column_);
  }
  foot_ = new QWidget(this);
  foot_->setObjectName("foot");
  foot_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  s.bottom = new QHBoxLayout(foot_);
  s.bottom->setContentsMargins(margin, 0, margin, margin);
  frame->addWidget(foot_);
  s.footFields = new QGridLayout;
  s.bottom->addLayout(s.footFields);
  s.outer = new QVBoxLayout(body_);
}

// Pages: one tab each, in declaration order, with a grid of its own; the fields without a
// page stay above them.
void ScreenDialog::buildPages(Skeleton& s) {
  const auto pageNames = screen_.pages();
  if (pageNames.empty()) return;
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
    s.pageForms.push_back(new QGridLayout);
    s.pageForms.back()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    forms_.push_back({s.pageForms.back()});
    s.pageButtons.push_back(nullptr);
    if (buttoned) {
      auto* column = new QVBoxLayout(page);
      column->addLayout(s.pageForms.back());
      column->addStretch(1);
      s.pageButtons.back() = new QHBoxLayout;
      s.pageButtons.back()->addStretch(1);
      column->addLayout(s.pageButtons.back());
    } else {
      page->setLayout(s.pageForms.back());
    }
    s.pageRows.push_back(0);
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

// Each field in its cell: the form above the pages, its page's, the foot, or the
// program-name panel's corner.
void ScreenDialog::buildFields(Skeleton& s) {
  const auto pageNames = screen_.pages();
  auto& modelFields = screen_.fields();
  fields_.reserve(modelFields.size());
  // A sub-grid's fields are its cells, not rows of the form.
  const std::vector<const Field*> cells = screen_.gridCells();
  // Each field's row of the design, in its page (or above the pages: index -1).
  struct Slot {
    Field* field;
    int page, row;
  };
  std::vector<Slot> placed;
  // The program-name panel stands at the foot of the window, in the bottom right corner,
  // whatever its place in the tab order.
  const Field* panel = screen_.programPanel();
  s.panelBox = new QWidget(foot_);
  s.panelBox->setObjectName("programPanelCell");
  s.panelBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  s.panelCell = new QGridLayout(s.panelBox);
  s.panelCell->setContentsMargins(0, 0, 0, 0);
  int row = 0;
  for (auto& f : modelFields) {
    if (std::find(cells.begin(), cells.end(), &f) != cells.end()) continue;
    if (&f == panel) {
      placed.push_back({&f, -1, -1});
      continue;
    }
    if (f.place().foot || f.place().header) {
      placed.push_back({&f, f.place().foot ? kFoot : kHeader, 0});
      continue;
    }
    int page = -1;
    int* next = &row;
    if (!f.page().empty()) {
      page = static_cast<int>(std::find(pageNames.begin(), pageNames.end(), f.page()) - pageNames.begin());
      next = &s.pageRows[page];
    }
    // A field after another takes its row; the row after it stays the next one's.
    const std::string& beside = f.place().beside;
    auto before = std::find_if(placed.rbegin(), placed.rend(), [&](const Slot& p) {
      return p.page == page && p.row >= 0 && (beside.empty() || p.field->name() == beside);
    });
    if ((f.place().after || !beside.empty()) && before != placed.rend()) {
      placed.push_back({&f, page, before->row});
      continue;
    }
    int at = f.place().row >= 0 ? f.place().row : *next;
    *next = std::max(*next, at + 1);
    placed.push_back({&f, page, at});
  }
  for (const auto& slot : placed)
    if (!slot.field->place().heading.empty()) s.headed[slot.page].insert(slot.row);
  std::map<int, FieldView*> last;           // per page, the field built last in its form
  std::map<const FieldView*, QGridLayout*> lines;  // the fields after it, by the field they follow
  std::map<std::string, FieldView*> cellOf;  // by field name, the field whose cell it stands in
  for (const auto& slot : placed) {
    Field& f = *slot.field;
    fields_.push_back({});
    FieldView& fv = fields_.back();
    fv.field = &f;
    fv.page = slot.page;
    if (&f == panel) {
      buildField(fv, s.panelCell, 0, 0, 1);
      if (fv.line) fv.line->setAlignment(Qt::AlignRight | Qt::AlignVCenter);  // the name in the corner
      panelField_ = &fv;
      continue;
    }
    if (slot.page == kFoot) {
      buildField(fv, s.footFields, 0, s.footFields->columnCount() / 2, 1);
      continue;
    }
    if (slot.page == kHeader) {
      buildHeaderField(fv);
      continue;
    }
    QGridLayout* layout = slot.page >= 0 ? s.pageForms[slot.page] : s.form;
    const runtime::Place& place = f.place();
    FieldView* lead = last[slot.page];
    if (!place.beside.empty()) {
      auto named = cellOf.find(place.beside);
      lead = named != cellOf.end() && named->second->page == slot.page ? named->second : nullptr;
    }
    if (lead && (place.after || !place.beside.empty())) {
      QGridLayout*& line = lines[lead];
      if (!line) line = lineAfter(*lead, layout);
      if (line) {
        buildField(fv, line, 0, line->columnCount() / 2, 1);
        if (fv.line) fv.line->setMaximumWidth(static_cast<TypedLine*>(fv.line)->declaredWidth());
        cellOf[f.name()] = lead;
        continue;
      }
    }
    last[slot.page] = &fv;
    cellOf[f.name()] = &fv;
    int at = s.gridRow(slot.page, slot.row);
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
  alignShownAlone();
  if (screen_.hasSwatch()) {
    swatch_ = new QFrame(this);
    swatch_->setObjectName("swatch");
    swatch_->setFrameStyle(QFrame::Box | QFrame::Plain);
    swatch_->setFixedSize(64, 32);
    swatch_->setAutoFillBackground(true);
    s.form->addWidget(swatch_, s.gridRow(-1, row), 1);
  }
}

void ScreenDialog::buildGrids(Skeleton& s) {
  const auto pageNames = screen_.pages();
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
      s.pageForms[page]->addWidget(grids_.back()->view, s.gridRow(page, s.pageRows[page]), 0, 1, 4);
    } else {
      s.outer->addWidget(grids_.back()->view, 1);
    }
  }
}

void ScreenDialog::buildButtons(Skeleton& s) {
  const auto pageNames = screen_.pages();
  panel_ = new QLabel(qs(screen_.info().programName), this);
  panel_->setObjectName("programPanel");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel_->setAutoFillBackground(true);
  QPalette panelPalette = panel_->palette();
  panelPalette.setColor(QPalette::Window, QColor(255, 255, 225));
  panelPalette.setColor(QPalette::WindowText, Qt::black);
  panel_->setPalette(panelPalette);
  s.bottom->addStretch(1);
  for (const auto& b : screen_.buttons()) {
    if (std::find(besideBuilt_.begin(), besideBuilt_.end(), b.id) != besideBuilt_.end()) continue;
    QPushButton* button = makeButton(b);
    auto onPage = std::find(pageNames.begin(), pageNames.end(), b.page);
    if (!b.page.empty() && onPage != pageNames.end()) {
      button->setFocusPolicy(Qt::NoFocus);
      button->setIconSize(QSize(16, 16));
      s.pageButtons[onPage - pageNames.begin()]->addWidget(button);
    } else if (s.buttonColumn) {
      s.buttonColumn->addWidget(button);
    } else {
      s.bottom->addWidget(button);
    }
  }
  if (s.buttonColumn) {
    // Under the column of buttons, the program name keeps to the bottom right corner, as
    // narrow as its name: the foot then carries only what stands there.
    s.buttonColumn->addStretch(1);
    s.buttonColumn->addWidget(panel_, 0, Qt::AlignRight);
    s.buttonColumn->addWidget(s.panelBox, 0, Qt::AlignRight);
    if (panelField_ && panelField_->line) {
      const QString name = qs(screen_.info().programName);
      panelField_->line->setFixedWidth(panelField_->line->fontMetrics().horizontalAdvance(name) + 12);
    }
    foot_->setVisible(s.footFields->count() > 0);
  } else {
    s.bottom->addWidget(panel_);
    s.bottom->addWidget(s.panelBox);
  }
}

// The fixed size keeps room for the program-name panel and what shows with it, which F2
// shows and hides: the window never grows or shrinks for them. It is measured with the
// texts the screen shows. (The header's codes keep theirs in their items: addHeaderItem.)
void ScreenDialog::keepPanelRoom() {
  std::vector<QWidget*> withPanel;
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
}

// The cell of a field that others follow: a row of its own in that cell, the field first
// (its caption stays in the form's column of captions); none where the field has no cell.
QGridLayout* ScreenDialog::lineAfter(FieldView& lead, QGridLayout* form) {
  int at = form->count() - 1;
  while (at >= 0 && form->itemAt(at)->widget() != lead.editor &&
         !(form->itemAt(at)->widget() && form->itemAt(at)->widget()->isAncestorOf(lead.editor)))
    --at;
  if (at < 0) return nullptr;
  int row = 0, column = 0, rows = 1, columns = 1;
  form->getItemPosition(at, &row, &column, &rows, &columns);
  QLayoutItem* item = form->takeAt(at);
  auto* box = new QWidget(this);
  box->setObjectName(qs("line:" + lead.field->name()));
  auto* line = new QGridLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  line->addWidget(item->widget(), 0, 1, item->alignment());
  delete item;
  // Each value of the line as wide as its field, the next one close after it.
  if (lead.line) lead.line->setMaximumWidth(static_cast<TypedLine*>(lead.line)->declaredWidth());
  form->addWidget(box, row, column, rows, columns, Qt::AlignLeft);
  return line;
}

// A heading takes a row of its own above its field: the design's rows from there on move
// down one in the grid.
int ScreenDialog::Skeleton::gridRow(int page, int designRow) const {
  auto rows = headed.find(page);
  if (rows == headed.end()) return designRow;
  return designRow + static_cast<int>(std::distance(rows->second.begin(), rows->second.upper_bound(designRow)));
}

// A value shown without a box, alone in its row, is no wider than its places: its digits line
// up with those of the codes of its column that have a name after them, as wide as theirs.
void ScreenDialog::alignShownAlone() {
  for (auto& fv : fields_) {
    if (!fv.line || fv.line->hasFrame() || !fv.line->isReadOnly()) continue;
    QGridLayout* form = nullptr;
    for (const Form& f : forms_)
      if (f.layout->indexOf(fv.line) >= 0) form = f.layout;
    if (!form) continue;
    int row = 0, column = 0, rows = 1, columns = 1;
    form->getItemPosition(form->indexOf(fv.line), &row, &column, &rows, &columns);
    bool alone = true;
    for (int i = 0; i < form->count() && alone; ++i) {
      int r = 0, c = 0, rs = 1, cs = 1;
      form->getItemPosition(i, &r, &c, &rs, &cs);
      alone = !(r == row && c > column && !form->itemAt(i)->isEmpty());
    }
    if (alone) fv.line->setMaximumWidth(static_cast<TypedLine*>(fv.line)->declaredWidth());
  }
}

// Everything build() made, gone, to be built again.
void ScreenDialog::unbuild() {
  fitted_.reset();  // the window's parts made again are fitted again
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
  panel_ = nullptr;
  title_ = nullptr;
  titleShown_ = nullptr;
  headerRow_ = nullptr;
  swatch_ = nullptr;
  panelField_ = nullptr;
  pages_ = nullptr;
  scroll_ = nullptr;
  body_ = banner_ = column_ = foot_ = nullptr;
  agreedFocus_ = refused_ = nullptr;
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
