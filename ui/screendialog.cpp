#include "ui/screendialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <set>

#include "runtime/settings.h"
#include "ui/gridmodel.h"
#include "ui/icons/icons.h"
#include "ui/keymap.h"
#include "ui/mainwindow.h"

namespace ui {
namespace {

using runtime::Control;
using runtime::Field;

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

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

std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool allNines(const std::string& mask) {
  return !mask.empty() && mask.find_first_not_of('9') == std::string::npos;
}

// A numeric mask with literal characters ("9,9,99,99,999") as a Qt input mask whose
// digit places may stay empty.
QString inputMaskFor(const std::string& mask) {
  static const QString meta = "AaNnXx90Dd#HhBb><!;[]{}\\";
  QString out;
  for (char c : mask) {
    if (c == '9') {
      out += '0';
    } else {
      if (meta.contains(QChar(c))) out += '\\';
      out += QChar(c);
    }
  }
  return out;
}

void configureLine(QLineEdit* e, const Field& f) {
  const auto& spec = f.spec();
  const std::string& mask = f.maskText();
  auto digits = [e](const QString& pattern) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
  };
  switch (spec.type) {
    case db::Type::Text:
      if (allNines(mask)) {
        digits("[0-9]*");
        e->setMaxLength(static_cast<int>(std::min<std::size_t>(mask.size(), spec.width)));
      } else {
        e->setMaxLength(mask.empty() ? spec.width
                                     : static_cast<int>(std::min<std::size_t>(mask.size(), spec.width)));
      }
      break;
    case db::Type::Integer:
      if (!mask.empty() && !allNines(mask)) {
        e->setInputMask(inputMaskFor(mask));
      } else {
        int places = mask.empty() ? spec.width : static_cast<int>(mask.size());
        digits(QString(mask.empty() ? "-?" : "") + QString("[0-9]{0,%1}").arg(places));
      }
      break;
    case db::Type::Decimal: {
      // A mask's digits bound the whole and decimal places, and a mask without a sign
      // admits no minus; without a mask the type does, signed.
      int whole = std::max(1, spec.width - spec.scale), decimals = spec.scale;
      bool sign = true;
      if (!mask.empty()) {
        auto point = mask.find('.');
        auto nines = [&](std::size_t from, std::size_t to) {
          return static_cast<int>(std::count(mask.begin() + from, mask.begin() + to, '9'));
        };
        whole = nines(0, point == std::string::npos ? mask.size() : point);
        decimals = point == std::string::npos ? 0 : nines(point, mask.size());
        sign = mask.find('-') != std::string::npos;
      }
      QString pattern = QString(sign ? "-?" : "") + QString("[0-9]{0,%1}").arg(std::max(1, whole));
      if (decimals > 0) pattern += QString("(\\.[0-9]{0,%1})?").arg(decimals);
      digits(pattern);
      break;
    }
    case db::Type::Date:
      e->setInputMask("00/00/0000");  // dd/mm/yyyy
      break;
  }
  if (spec.type == db::Type::Integer || spec.type == db::Type::Decimal)
    e->setAlignment(Qt::AlignRight);
}

// A column as wide as its field: its mask's places, else the type's width, in the
// widest digit or capital of the font.
int columnWidth(const runtime::GridColumn& column, const QFontMetrics& m) {
  const auto& spec = column.spec;
  bool number = spec.type == db::Type::Integer || spec.type == db::Type::Decimal;
  int chars = !column.mask.empty()         ? static_cast<int>(column.mask.size())
              : spec.type == db::Type::Date ? 10
              : spec.type == db::Type::Decimal ? spec.width + 2
                                              : spec.width;
  return m.horizontalAdvance(QString(std::clamp(chars, 1, 80), number ? '9' : 'N')) + 10;
}

// A check box stores its second fixed value when checked (first when not); without fixed
// values 1 and 0, or "S" and "N" for text.
db::Value checkValue(const Field& f, bool on) {
  if (f.choiceList().size() >= 2) return f.choiceList()[on ? 1 : 0].value;
  if (f.spec().type == db::Type::Text) return std::string(on ? "S" : "N");
  return std::int64_t{on ? 1 : 0};
}
bool isChecked(const Field& f) {
  if (f.choiceList().size() >= 2) return f.value() == f.choiceList()[1].value;
  if (f.spec().type == db::Type::Text) return f.trimmed() == "S";
  return f.integer() != 0;
}

int choiceIndex(const Field& f) {
  const auto& list = f.choiceList();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].value == f.value()) return static_cast<int>(i);
  return -1;
}

// The text a line edit shows: texts without their padding blanks.
std::string shownText(const Field& f) {
  std::string t = f.text();
  return f.spec().type == db::Type::Text ? trimRight(t) : t;
}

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

// Marks a model call that the user started; focus and edit events that it causes (a
// message box takes the focus and gives it back) do not reach the model again.
class InModel {
 public:
  explicit InModel(int& depth) : depth_(depth) { ++depth_; }
  ~InModel() { --depth_; }
  InModel(const InModel&) = delete;
  InModel& operator=(const InModel&) = delete;

 private:
  int& depth_;
};

// A field's line: entering it selects what it holds (however the cursor came: Tab, Enter,
// the model's move, a click), so that typing replaces it.
class FieldLine : public QLineEdit {
 public:
  FieldLine(bool selects, QWidget* parent) : QLineEdit(parent), selects_(selects) {}

 protected:
  void focusInEvent(QFocusEvent* event) override {
    QLineEdit::focusInEvent(event);  // a masked line puts its cursor on the first blank
    if (!selects_) return;
    if (event->reason() == Qt::MouseFocusReason) clicked_ = true;  // once the click is done
    else selectAll();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    QLineEdit::mouseReleaseEvent(event);
    if (clicked_ && !hasSelectedText()) selectAll();
    clicked_ = false;
  }

 private:
  bool selects_;
  bool clicked_ = false;
};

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

// A sub-grid's cell editor leaves the screen's keys (Esc, the function keys) to the
// screen, as a field's editor does, instead of taking Esc to close itself.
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

class CellDelegate : public QStyledItemDelegate {
 public:
  using Keys = std::function<bool(QWidget* editor, QKeyEvent* key)>;
  CellDelegate(const runtime::Grid& grid, Keys keys, QObject* parent)
      : QStyledItemDelegate(parent), grid_(grid), keys_(std::move(keys)) {}

  // A cell takes what its field takes, as the field's own editor would.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (const Field* f = grid_.editing().cellField(index.column()); line && f) configureLine(line, *f);
    return editor;
  }
  // Entering a cell selects what it holds, as entering a field does.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    QStyledItemDelegate::setEditorData(editor, index);
    const Field* f = grid_.editing().cellField(index.column());
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && f && f->selectsOnEntry()) line->selectAll();
  }

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (screenKey(key->key(), key->modifiers())) return false;
      // Tab and ENTER move as the screen moves between cells, not as the view does.
      if (keys_ && keys_(qobject_cast<QWidget*>(editor), key)) return true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  const runtime::Grid& grid_;
  Keys keys_;
};

}  // namespace

ScreenDialog::ScreenDialog(runtime::Screen& screen, MainWindow* main)
    : QDialog(main), screen_(screen), main_(main) {
  // Fixed size, close box and minimise, no maximise.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
  setWindowTitle(qs(screen.caption()));
  setWindowIcon(icon(iconOf(screen.info())));
  setObjectName(qs(screen.info().module));
  build();
  // The fixed size leaves room for the program-name panel, which F2 shows and hides.
  if (panelField_) {
    if (panelField_->label) panelField_->label->show();
    panelField_->editor->show();
  } else if (!screen.info().plain) {
    panel_->show();
  }
  for (auto* code : headerCodes_) code->show();  // they come with the panel
  fit();
  sync();
  for (const auto& fv : fields_) fieldsShown_.push_back(fv.field && !fv.field->isHidden());
  fieldsShown_.push_back(screen.panelVisible());  // and what shows with the panel
  // No field to start in (a pick list): the focus starts in the list.
  if (!screen.focused() && !grids_.empty()) grids_.front()->view->setFocus(Qt::OtherFocusReason);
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

  // The window scrolls what a screen too small for it cannot show.
  auto* frame = new QVBoxLayout(this);
  frame->setContentsMargins(0, 0, 0, 0);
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
  frame->addWidget(scroll_);
  auto* outer = new QVBoxLayout(body_);
  if (hasBanner(screen_.info().banner)) {
    auto* banner = new Banner(screen_.info().banner, this);
    banner->setObjectName("banner");
    outer->addWidget(banner);
  }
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
    // A tab the user brings forward goes to the model, which may move the focus there (or
    // keep the page it has).
    connect(pages_, &QTabWidget::currentChanged, this, [this](int index) {
      if (syncing_ || inModel_ || finished_ || index < 0) return;
      const std::string name = pages_->widget(index)->objectName().toStdString().substr(5);
      InModel busy(inModel_);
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
  int row = 0;
  for (auto& f : modelFields) {
    if (std::find(cells.begin(), cells.end(), &f) != cells.end()) continue;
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
    // The program-name panel: the field marked so, or else the display field that the
    // patterns declare with the program name as its initial value.
    const auto* initial = std::get_if<std::string>(&f.initialValue());
    bool namesProgram = f.isDisplayOnly() && initial && !screen_.info().programName.empty() &&
                        trimRight(*initial) == screen_.info().programName;
    bool marked = panelField_ && panelField_->field->isProgramPanel();
    if (f.isProgramPanel() || (namesProgram && !marked)) panelField_ = &fv;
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

  auto* bottom = new QHBoxLayout;
  outer->addLayout(bottom);
  panel_ = new QLabel(qs(screen_.info().programName), this);
  panel_->setObjectName("programPanel");
  panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  panel_->setAutoFillBackground(true);
  QPalette panelPalette = panel_->palette();
  panelPalette.setColor(QPalette::Window, QColor(255, 255, 225));
  panelPalette.setColor(QPalette::WindowText, Qt::black);
  panel_->setPalette(panelPalette);
  bottom->addWidget(panel_);
  bottom->addStretch(1);
  for (const auto& b : screen_.buttons()) {
    if (std::find(besideBuilt_.begin(), besideBuilt_.end(), b.id) != besideBuilt_.end()) continue;
    QPushButton* button = makeButton(b);
    auto onPage = std::find(pageNames.begin(), pageNames.end(), b.page);
    if (!b.page.empty() && onPage != pageNames.end()) {
      button->setFocusPolicy(Qt::NoFocus);
      button->setIconSize(QSize(16, 16));
      pageButtons[onPage - pageNames.begin()]->addWidget(button);
    } else {
      bottom->addWidget(button);
    }
  }
  sync();
}

// The designed size, within the screen's available room; what does not fit scrolls.
void ScreenDialog::fit() {
  setMinimumSize(0, 0);
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  QSize want = body_->sizeHint().expandedTo(body_->minimumSizeHint());
  // The frame the window system adds is known once the window is shown.
  QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
  QRect room = availableRoom().adjusted(0, 0, -frame.width(), -frame.height());
  QSize size = want.boundedTo(room.size());
  int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  if (size.height() < want.height()) size.setWidth(std::min(size.width() + bar, room.width()));
  if (size.width() < want.width()) size.setHeight(std::min(size.height() + bar, room.height()));
  setFixedSize(size);
  if (isVisible()) position(frameGeometry());  // grown or shrunk: still wholly on the screen
}

QRect ScreenDialog::availableRoom() const {
  QScreen* shown = main_ && main_->isVisible() ? main_->screen() : QWidget::screen();
  if (!shown) shown = QGuiApplication::primaryScreen();
  return shown ? shown->availableGeometry() : QRect(0, 0, 1024, 768);
}

void ScreenDialog::placeOver(const QRect& area) {
  fit();
  position(area);
}

// Centred over area, then moved wholly onto the screen, its top left corner first.
void ScreenDialog::position(const QRect& area) {
  QRect room = availableRoom();
  QRect at(QPoint(0, 0), frameGeometry().size().expandedTo(size()));
  at.moveCenter(area.center());
  at.moveLeft(std::max(room.left(), std::min(at.left(), room.right() + 1 - at.width())));
  at.moveTop(std::max(room.top(), std::min(at.top(), room.bottom() + 1 - at.height())));
  move(at.topLeft());
}

QPushButton* ScreenDialog::makeButton(const runtime::Button& b) {
  auto* button = new QPushButton(this);
  button->setObjectName(qs("button:" + b.id));
  button->setAutoDefault(false);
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
    InModel busy(inModel_);
    model->press();
    modelCalled();
    if (!finished_) {
      // The focus goes back to the control that last had it.
      if (auto* f = screen_.focused(); f && !isHidden()) {
        if (auto* fv = viewOf(editorFor(*f)); fv && fv->editor && fv->editor->isVisible()) {
          ++syncing_;
          fv->editor->setFocus(Qt::OtherFocusReason);
          --syncing_;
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

void ScreenDialog::buildField(FieldView& fv, QGridLayout* form, int row, int column, int span) {
  Field& f = *fv.field;
  // Each column of the design is a label cell and an editor cell.
  const int labelCell = column * 2, editorCell = column * 2 + 1, editorSpan = span * 2 - 1;
  QString caption = qs(f.labelText());
  Control kind = f.controlKind();
  // A display-only text is a flat line; a display-only fixed value keeps its control.
  bool fixedValue = kind == Control::Combo || kind == Control::Check || kind == Control::Option;
  if (f.isDisplayOnly() && !fixedValue && kind != Control::Edit) kind = Control::Display;
  switch (kind) {
    case Control::Check: {
      fv.check = new QCheckBox(caption, this);
      fv.editor = fv.check;
      connect(fv.check, &QCheckBox::clicked, this, [this, &fv](bool on) {
        InModel busy(inModel_);
        fv.field->choose(checkValue(*fv.field, on));
        modelCalled();
      });
      form->addWidget(withBeside(fv), row, editorCell, 1, editorSpan);
      break;
    }
    case Control::Option: {
      fv.options = new QGroupBox(caption, this);
      fv.optionGroup = new QButtonGroup(fv.options);
      auto* box = new QVBoxLayout(fv.options);
      int i = 0;
      for (const auto& c : f.choiceList()) {
        auto* radio = new QRadioButton(qs(c.caption), fv.options);
        fv.optionGroup->addButton(radio, i++);
        box->addWidget(radio);
        watch(radio);
      }
      connect(fv.optionGroup, &QButtonGroup::idClicked, this, [this, &fv](int id) { choose(fv, id); });
      fv.editor = fv.options;
      form->addWidget(fv.options, row, labelCell, 1, editorSpan + 1);
      break;
    }
    case Control::Combo: {
      fv.combo = new QComboBox(this);
      for (const auto& c : f.choiceList()) fv.combo->addItem(qs(c.caption));
      connect(fv.combo, &QComboBox::activated, this, [this, &fv](int i) { choose(fv, i); });
      fv.editor = fv.combo;
      break;
    }
    case Control::Edit: {
      fv.memo = new QPlainTextEdit(this);
      fv.memo->setTabChangesFocus(true);
      fv.memo->setFixedHeight(fv.memo->fontMetrics().lineSpacing() * 4 + 12);
      if (f.isDisplayOnly()) {
        // A text shown, not entered (an explanation): wrapped, flat, in the window's colours.
        fv.memo->setReadOnly(true);
        fv.memo->setFocusPolicy(Qt::NoFocus);
        fv.memo->setFrameShape(QFrame::NoFrame);
        fv.memo->setMinimumWidth(fv.memo->fontMetrics().horizontalAdvance(QString(60, 'n')));
        QPalette flat = fv.memo->palette();
        flat.setColor(QPalette::Base, palette().color(QPalette::Window));
        flat.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        fv.memo->setPalette(flat);
      }
      fv.editor = fv.memo;
      break;
    }
    case Control::Display:
    case Control::Text:
    case Control::Date: {
      fv.line = new FieldLine(f.selectsOnEntry(), this);
      configureLine(fv.line, f);
      if (kind == Control::Display) {
        fv.line->setReadOnly(true);
        fv.line->setFocusPolicy(Qt::NoFocus);
        // Shown, not entered: no white box, the window's own colours.
        fv.line->setFrame(false);
        QPalette flat = fv.line->palette();
        flat.setColor(QPalette::Base, palette().color(QPalette::Window));
        flat.setColor(QPalette::Text, palette().color(QPalette::WindowText));
        fv.line->setPalette(flat);
      }
      QFontMetrics m(fv.line->font());
      int chars = std::clamp(f.spec().type == db::Type::Date ? 11 : f.spec().width + 1, 4, 60);
      fv.line->setMinimumWidth(m.horizontalAdvance(QString(chars, 'W')) * 2 / 3 + 12);
      if (f.isCapitals()) {
        connect(fv.line, &QLineEdit::textEdited, this, [line = fv.line](const QString& t) {
          QString upper = t.toUpper();
          if (upper == t) return;
          int at = line->cursorPosition();
          line->setText(upper);
          line->setCursorPosition(at);
        });
      }
      connect(fv.line, &QLineEdit::editingFinished, this, [this, &fv] { commit(fv); });
      fv.editor = fv.line;
      break;
    }
  }
  fv.editor->setObjectName(qs(f.name()));
  if (kind != Control::Check && kind != Control::Option) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(fv.editor);
    fv.label = label;
    form->addWidget(label, row, labelCell);
    form->addWidget(withBeside(fv), row, editorCell, 1, editorSpan, Qt::AlignLeft);
  }
  if (fv.editor != fv.options) watch(fv.editor);
  if (f.isDisplayOnly() && fixedValue) {
    fv.editor->setFocusPolicy(Qt::NoFocus);
    if (fv.optionGroup)
      for (auto* b : fv.optionGroup->buttons()) b->setFocusPolicy(Qt::NoFocus);
  }
}

void ScreenDialog::buildGrid(GridView& gv) {
  gv.model = new GridModel(screen_, *gv.grid, [g = &gv] { return g->inGrid; }, this);
  gv.view = new QTableView(this);
  gv.view->setObjectName(qs("grid:" + gv.grid->name()));
  if (!gv.grid->bands().empty()) gv.view->setHorizontalHeader(new BandedHeader(gv.grid->bands(), gv.view));
  gv.view->setModel(gv.model);
  if (gv.grid->editable()) {
    GridView* g = &gv;
    gv.view->setItemDelegate(new CellDelegate(
        *gv.grid,
        [this, g](QWidget* editor, QKeyEvent* key) {
          if (!inModel_ && isTabOut(*g, key)) return tabOutOfGrid(*g);
          return cellKey(editor, key);
        },
        gv.view));
  }
  const auto& listColumns = gv.grid->columns();
  if (!gv.grid->editable() && std::any_of(listColumns.begin(), listColumns.end(),
                                          [](const runtime::GridColumn& c) { return c.selectsText; }))
    gv.view->setItemDelegate(new SelectableCellDelegate(*gv.grid, [this](QWidget* w) { watch(w); }, gv.view));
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
  gv.view->verticalHeader()->setDefaultSectionSize(gv.view->fontMetrics().height() + 6);
  gv.view->setMinimumHeight(gv.view->verticalHeader()->defaultSectionSize() *
                                (gv.grid->pageRows() + 1) + 8);
  auto* header = gv.view->horizontalHeader();
  header->setSectionsClickable(true);
  header->setStretchLastSection(true);
  // Each column as designed, else as wide as its field in characters; its caption fits.
  int total = 0;
  for (int c = 0; c < static_cast<int>(gv.grid->columns().size()); ++c) {
    const auto& column = gv.grid->columns()[c];
    // A code or number is never cut: a designed width narrower than its mask in this font
    // (designed for a smaller one) grows to it; text columns keep the width designed.
    int width = column.width > 0 ? column.width : columnWidth(column, gv.view->fontMetrics());
    if (column.width > 0 && !column.mask.empty())
      width = std::max(width, columnWidth(column, gv.view->fontMetrics()));
    QFont bold = header->font();  // the current column's caption is drawn bold
    bold.setBold(true);
    int caption = QFontMetrics(bold).horizontalAdvance(qs(column.caption)) +
                  header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) * 2 +
                  header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + 4;
    width = std::max(width, caption);
    gv.view->setColumnWidth(c, width);
    if (!column.hidden) total += width;
  }
  gv.view->setMinimumWidth(std::min(total + gv.view->verticalHeader()->sizeHint().width() +
                                        gv.view->verticalScrollBar()->sizeHint().width() +
                                        gv.view->frameWidth() * 2 + 2,
                                    1200));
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
    InModel busy(inModel_);
    if (const auto& handler = runtime::gridMenuHandler()) handler(*g->grid, screen_.caption());
    modelCalled();
  });
  connect(gv.view->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this, g](const QModelIndex& now, const QModelIndex& before) {
            currentCellChanged(*g, now, before);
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

// ---- user to model ----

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
  if (!ok) fv.shown.clear();  // not a value: show the model's again
  modelCalled();
  return ok;
}

bool ScreenDialog::commitFocused(QWidget* target) {
  FieldView* fv = viewOf(target);
  if (!fv) fv = viewOf(QApplication::focusWidget());
  bool ok = fv ? commit(*fv) : true;
  // A cell being typed into: what it holds reaches its field before the key's command.
  for (auto& gv : grids_) {
    QModelIndex at = gv->view->currentIndex();
    QWidget* editor = at.isValid() ? gv->view->indexWidget(at) : nullptr;
    QWidget* focus = QApplication::focusWidget();
    if (editor && (editor == focus || editor->isAncestorOf(focus)))
      gv->view->itemDelegateForIndex(at)->setModelData(editor, gv->model, at);
  }
  return ok;
}

void ScreenDialog::choose(FieldView& fv, int index) {
  InModel busy(inModel_);
  const auto& list = fv.field->choiceList();
  if (index >= 0 && index < static_cast<int>(list.size())) fv.field->choose(list[index].value);
  modelCalled();
}

void ScreenDialog::modelCalled() {
  if (screen_.isClosed()) finish();
  else sync();
}

void ScreenDialog::fieldFocused(FieldView& fv) {
  if (refused_ && refused_ != fv.field) {
    // A click elsewhere after a refused text: the cursor goes back to the field.
    if (auto* back = viewOf(editorFor(*refused_)); back && back->editor && back->editor->isVisible()) {
      ++syncing_;
      back->editor->setFocus(Qt::OtherFocusReason);
      --syncing_;
      return;
    }
  }
  refused_ = nullptr;
  InModel busy(inModel_);
  for (auto& gv : grids_) gv->inGrid = false;
  agreedFocus_ = fv.field;
  screen_.focus(*fv.field);
  modelCalled();
}

void ScreenDialog::gridFocused(GridView& gv) {
  if (!gv.grid->editable()) {
    InModel busy(inModel_);
    screen_.listFocused(*gv.grid);
    modelCalled();
    return;
  }
  if (gv.inGrid) return;
  gv.inGrid = true;
  InModel busy(inModel_);
  int row = std::max(0, gv.grid->current());
  if (gv.grid->editing().enter) gv.grid->editing().enter(row);
  modelCalled();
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
  if (now.row() != grid.current() && e.moveRow && !e.moveRow(now.row())) {
    modelCalled();  // refused: the view goes back to the grid's row
    return;
  }
  if ((now.column() != before.column() || now.row() != before.row()) && e.focusCell) {
    agreedFocus_ = e.cellField ? e.cellField(now.column()) : nullptr;
    e.focusCell(now.column());
  }
  gv.view->viewport()->update();
  modelCalled();
}

// Tab and ENTER in a field: the model moves the focus; past its last field the view moves
// on to buttons and grids.
bool ScreenDialog::moveFocus(QWidget* from, bool forward) {
  bool typed = commitFocused(from);
  if (finished_ || !typed) return true;  // a refused text keeps the cursor in its field
  runtime::Field* before = screen_.focused();
  // Is there an enterable field further on in this direction?
  const auto& all = screen_.fields();
  int at = before ? screen_.indexOf(*before) : (forward ? -1 : static_cast<int>(all.size()));
  bool further = false;
  for (int i = at + (forward ? 1 : -1); i >= 0 && i < static_cast<int>(all.size());
       i += forward ? 1 : -1)
    if (all[i].enterable()) further = true;
  const std::string pageBefore = screen_.shownPage();
  {
    InModel busy(inModel_);
    if (forward) screen_.tab();
    else screen_.backTab();
  }
  if (screen_.isClosed()) {
    finish();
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

// Tab, Shift+Tab and ENTER in a sub-grid: what the cell holds reaches its field, and the
// screen moves on (the next cell, or the row's check and write past its last one).
bool ScreenDialog::cellKey(QWidget* from, QKeyEvent* event) {
  int key = event->key();
  auto mods = event->modifiers() & ~Qt::KeypadModifier;
  bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_Tab && mods == Qt::NoModifier);
  if (!forward && key != Qt::Key_Backtab) return false;
  commitFocused(from);
  if (finished_) return true;
  {
    InModel busy(inModel_);
    // ENTER is the screen's own key first (a cell whose ENTER is an event); else it moves on.
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!(enter && screen_.key(runtime::Key::Enter))) {
      if (forward) screen_.tab();
      else screen_.backTab();
    }
  }
  modelCalled();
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
    commitFocused(target);
    InModel busy(inModel_);
    bool taken = finished_ ? true : screen_.key(*k);
    modelCalled();
    // Function keys the screen does not bind do nothing; so does a key already at work.
    return taken || functionKey || *k == runtime::Key::Esc || *k == runtime::Key::AltC;
  }
  // The menu bar's pads: Alt+A, Alt+V, Alt+Y.
  if (mods == Qt::AltModifier && key >= Qt::Key_A && key <= Qt::Key_Z && main_) {
    commitFocused(target);
    return main_->popupPad(QChar('A' + (key - Qt::Key_A)));
  }
  bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (fv) {
    if (key == Qt::Key_Tab && mods == Qt::NoModifier) return moveFocus(target, true);
    if (key == Qt::Key_Backtab) return moveFocus(target, false);
    if (enter && !fv->memo) return moveFocus(target, true);
    return false;
  }
  if (gv && isTabOut(*gv, event)) return tabOutOfGrid(*gv);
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
  if (enter) {
    if (auto* button = qobject_cast<QPushButton*>(target)) {
      button->click();
      return true;
    }
  }
  return false;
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
  commitFocused();
  if (finished_) return true;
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

bool ScreenDialog::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (!widget) return false;
  switch (event->type()) {
    case QEvent::KeyPress:
      if (inModel_) return false;
      return handleKey(widget, static_cast<QKeyEvent*>(event));
    case QEvent::FocusIn:
      if (body_->isAncestorOf(widget)) scroll_->ensureWidgetVisible(widget, 8, 8);
      if (restored_) {
        const bool same = widget == restored_;
        restored_ = nullptr;
        if (same) break;
      }
      if (syncing_ || finished_ || inModel_) break;
      if (auto* fv = viewOf(widget)) fieldFocused(*fv);
      else if (auto* gv = gridOf(widget)) gridFocused(*gv);
      break;
    case QEvent::FocusOut:
      if (auto* fv = viewOf(widget); fv && fv->memo) commit(*fv);
      break;
    default:
      break;
  }
  return false;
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
  if (loop_) loop_->quit();
}

// ---- model to view ----

void ScreenDialog::syncField(FieldView& fv) {
  Field& f = *fv.field;
  bool visible = !f.isHidden();
  if (&fv == panelField_) visible = screen_.panelVisible() && !screen_.info().plain;
  if (fv.label) fv.label->setVisible(visible);
  if (fv.heading) fv.heading->setVisible(visible);
  fv.editor->setVisible(visible);
  fv.editor->setEnabled(f.isEnabled() && !(f.isDisplayOnly() && !fv.line && !fv.memo));
  fv.editor->setToolTip(qs(f.tooltipText()));
  if (fv.line) {
    // Typing not yet committed stays unless the model changed the value meanwhile.
    std::string text = shownText(f);
    if (text != fv.shown || fv.line->text().toStdString() == fv.shown) {
      // Setting a text drops the selection that entering the field made: keep it, so that
      // a redraw between a click and the typing does not turn a replacement into an append.
      bool whole = fv.line->hasSelectedText() && fv.line->selectedText() == fv.line->text();
      if (fv.line->text() != qs(text)) fv.line->setText(qs(text));
      if (whole) fv.line->selectAll();
      fv.shown = fv.line->text().toStdString();
    }
  } else if (fv.memo) {
    std::string text = trimRight(f.text());
    if (text != fv.shown) {
      fv.memo->setPlainText(qs(text));
      fv.shown = text;
    }
  } else if (fv.combo) {
    fv.combo->setCurrentIndex(choiceIndex(f));
  } else if (fv.check) {
    fv.check->setChecked(isChecked(f));
  } else if (fv.optionGroup) {
    int index = choiceIndex(f);
    if (auto* b = fv.optionGroup->button(index)) {
      b->setChecked(true);
    } else if (auto* checked = fv.optionGroup->checkedButton()) {
      fv.optionGroup->setExclusive(false);
      checked->setChecked(false);
      fv.optionGroup->setExclusive(true);
    }
  }
}

void ScreenDialog::syncGrid(GridView& gv) {
  runtime::Grid& grid = *gv.grid;
  if (gv.reloadPending) {
    ++syncing_;
    QWidget* open = gv.textCell.isValid() ? gv.view->indexWidget(gv.textCell) : nullptr;
    const bool typing = open && open->hasFocus();
    gv.model->reload();
    // Rows reloaded take a cell open for selecting its text with them: its keys go back
    // to the list.
    if (typing && !(gv.textCell.isValid() && gv.view->indexWidget(gv.textCell)))
      gv.view->setFocus(Qt::OtherFocusReason);
    --syncing_;
    gv.reloadPending = false;
  }
  auto* header = gv.view->horizontalHeader();
  header->setSortIndicatorShown(grid.sortColumn() >= 0);
  if (grid.sortColumn() >= 0)
    header->setSortIndicator(grid.sortColumn(), grid.ascending() ? Qt::AscendingOrder
                                                                 : Qt::DescendingOrder);
  int want = grid.current();
  QModelIndex now = gv.view->currentIndex();
  int column = grid.editable() ? std::max(0, now.column()) : grid.currentColumn();
  if (grid.editable() && screen_.focused())
    for (int c = 0; c < gv.model->columnCount(); ++c)
      if (grid.editing().cellField(c) == screen_.focused()) column = c;
  // The view stands on the grid's current row, highlighted and in sight, whoever moved it.
  if (want >= 0 && want < gv.model->rowCount()) {
    QModelIndex at = gv.model->index(want, column);
    bool selected = gv.view->selectionModel()->isRowSelected(want, {}) ||
                    gv.view->selectionModel()->isSelected(at);
    if (now.row() != want || now.column() != column || !selected) {
      ++syncing_;
      gv.view->setCurrentIndex(at);
      --syncing_;
    }
    if (now.row() != want) {
      gv.view->doItemsLayout();  // rows just loaded: the scroll range first
      gv.view->scrollTo(at);
    }
  }
  gv.view->viewport()->update();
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

void ScreenDialog::syncFocus() {
  // Only a move of the model's own is followed: a native move onto a button stays.
  runtime::Field* f = screen_.focused();
  if (!f || f == agreedFocus_) return;
  QWidget* target = nullptr;
  QTableView* table = nullptr;
  int column = -1;
  if (auto* fv = viewOf(editorFor(*f))) {
    target = fv->editor;
    if (fv->optionGroup) {
      target = fv->optionGroup->checkedButton();
      if (!target && !fv->optionGroup->buttons().isEmpty()) target = fv->optionGroup->buttons().first();
    }
  }
  // A field that edits a cell of a sub-grid; the other grids show their rows' own data.
  for (auto& gv : grids_) gv->inGrid = false;
  for (auto& gv : grids_) {
    if (target || !gv->grid->editable()) continue;
    for (int c = 0; c < static_cast<int>(gv->grid->columns().size()); ++c) {
      if (gv->grid->editing().cellField(c) == f) {
        target = table = gv->view;
        column = c;
        gv->inGrid = true;
        break;
      }
    }
  }
  // Its page is in front already: the model brings it forward with the focus.
  ++syncing_;
  if (!target || !target->isVisible()) {
    --syncing_;
    return;
  }
  agreedFocus_ = f;
  if (table) {
    int row = table->currentIndex().row();
    for (auto& gv : grids_)
      if (gv->view == table) row = gv->grid->current();
    if (row >= 0 && column >= 0) table->setCurrentIndex(table->model()->index(row, column));
  }
  if (QApplication::focusWidget() != target) target->setFocus(Qt::OtherFocusReason);
  --syncing_;
}

void ScreenDialog::sync() {
  if (finished_) return;
  ++syncing_;
  // The header: the company title, or the user header. A pattern that declares the
  // title as a display field shows it there instead.
  std::string company = trimRight(screen_.hasUserHeader ? screen_.user.title : screen_.title);
  bool shownByField = !company.empty() &&
                      std::any_of(fields_.begin(), fields_.end(), [&](const FieldView& fv) {
                        return fv.field->isDisplayOnly() && trimRight(fv.field->str()) == company;
                      });
  std::string header = shownByField ? "" : company;
  title_->setText(qs(header));
  title_->setVisible(!header.empty() || !userHeader_.empty());
  if (!userHeader_.empty()) {
    const auto& u = screen_.user;
    userHeader_[0]->setText(qs(trimRight(u.userName)));
    userHeader_[1]->setText(qs(trimRight(u.workstation)));
    userHeader_[2]->setText(qs(trimRight(u.branchName)).left(15));
    userHeader_[3]->setText(qs(runtime::formatShortDate(u.date)));
    for (std::size_t i = 0; i < headerCodes_.size(); ++i) {
      headerCodes_[i]->setText(QString::number(i == 0 ? u.userCode : u.branchCode));
      headerCodes_[i]->setVisible(screen_.panelVisible());
    }
  }
  for (auto& fv : fields_) syncField(fv);
  for (auto& gv : grids_) syncGrid(*gv);
  panel_->setVisible(!panelField_ && screen_.panelVisible() && !screen_.info().plain);
  // A screen that shows or hides fields (a selection's range fields) is fitted again, so
  // it neither clips nor keeps empty room.
  if (!fieldsShown_.empty()) {
    std::vector<bool> shown;
    for (const auto& fv : fields_) shown.push_back(fv.field && !fv.field->isHidden());
    shown.push_back(screen_.panelVisible());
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
