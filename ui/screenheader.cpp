// The header of a screen window: the company title, and the values that stand after their
// captions at its right (the user's name, the workstation, the branch, the date), whether
// the user header shows them or the screen declares them as fields of its header. Each is
// one value label: as wide as its places where the window has the room, else its start
// ending in "…", whole in its tooltip; never entered.
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "runtime/settings.h"
#include "ui/screendialog.h"
#include "ui/screenparts.h"

namespace ui {

using runtime::Field;
using namespace detail;

namespace {

// The company title gives up its places down to these before the window passes its room.
constexpr int kTitleLeast = 5;

// The field the header shows as its title: the first text of the header's without a caption.
const Field* titleFieldOf(const runtime::Screen& screen) {
  for (const Field& f : screen.fields())
    if (f.place().header && f.labelText().empty() && f.spec().type == db::Type::Text) return &f;
  return nullptr;
}

// Its places: a text's, else the company title's.
int titlePlaces(const Field* title) {
  const int places = title ? static_cast<int>(title->textRoom()) : runtime::UserHeader::kTitlePlaces;
  return std::clamp(places, 1, kWidestLine);
}

}  // namespace

ValueLabel* ScreenDialog::headerValue(const char* name, int textWidth) {
  auto* value = new ValueLabel(this);
  value->setObjectName(QString::fromUtf8(name));
  value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  // As wide as its places, whatever it holds: a wide company title never narrows it.
  value->setWidths(value->widthFor(textWidth), -1);
  return value;
}

// The caption, the code shown with the program-name panel (if any) and the value, close
// together. The three keep the room they take with the code shown, the code hidden or not,
// so that F2 moves neither the window nor the values; the caption stays beside what it
// names, the room the hidden code leaves standing before it.
QLabel* ScreenDialog::addHeaderItem(const QString& caption, QWidget* value, QLabel* code) {
  auto* label = new QLabel(caption, this);
  label->setBuddy(value);
  if (!code) {
    headerRow_->addWidget(label);
    headerRow_->addWidget(value);
    return label;
  }
  auto* item = new QWidget(this);
  item->setObjectName(QStringLiteral("item:") + value->objectName());
  auto* row = new QHBoxLayout(item);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing));
  row->addStretch(1);
  row->addWidget(label);
  row->addWidget(code);
  row->addWidget(value);
  item->setMinimumWidth(row->sizeHint().width());
  headerRow_->addWidget(item);
  headerCodes_.push_back(code);
  return label;
}

void ScreenDialog::buildHeader(Skeleton& s) {
  title_ = new ValueLabel(this);
  title_->setObjectName("title");
  title_->setTip(QStringLiteral("Nombre de la Empresa"));
  const auto& fields = screen_.fields();
  const Field* titleField = titleFieldOf(screen_);
  titlePlaces_ = titlePlaces(titleField);
  const bool headerFields = std::any_of(fields.begin(), fields.end(), [](const Field& f) { return f.place().header; });
  const bool values = screen_.hasUserHeader ||
                      std::any_of(fields.begin(), fields.end(), [](const Field& f) {
                        return f.place().header && !f.labelText().empty();
                      });
  // The title bold; large where values stand after it.
  QFont bold = title_->font();
  bold.setBold(true);
  if (values) bold.setPointSizeF(bold.pointSizeF() * 1.4);
  title_->setFont(bold);
  // It asks for its places and gives up places down to a few where the room is less.
  const int least = title_->widthFor(capitalsWidth(bold, kTitleLeast));
  title_->setWidths(std::max(least, title_->widthFor(capitalsWidth(bold, titlePlaces_))), least);
  if (!headerFields && !screen_.hasUserHeader) {
    // The company title alone, across the window above the form.
    title_->setAlignment(Qt::AlignCenter);
    s.outer->addWidget(title_);
    return;
  }
  headerRow_ = new QHBoxLayout;
  s.outer->addLayout(headerRow_);
  title_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  headerRow_->addWidget(title_, 1);
  titleShown_ = titleField;
  if (!screen_.hasUserHeader) return;  // the header's fields follow (buildHeaderField)
  struct Item {
    const char *name, *caption, *tooltip;
    int places;  // its capitals; 0: the date's digits
  };
  using runtime::UserHeader;
  for (auto item : {Item{"userName", "Usuario", "Nombre de Usuario para Norv", UserHeader::kNamePlaces},
                    Item{"workstation", "Puesto", "Nombre de la Estación de Trabajo", UserHeader::kWorkstationPlaces},
                    Item{"branchName", "Sucursal", "Sucursal Activa", UserHeader::kBranchShown},
                    Item{"date", "Fecha", "Fecha del Puesto", 0}}) {
    const QFont font = this->font();
    const int width = item.places > 0 ? capitalsWidth(font, item.places)
                                      : QFontMetrics(font).horizontalAdvance(qs(runtime::kShortDateMask));
    ValueLabel* value = headerValue(item.name, width);
    value->setTip(QString::fromUtf8(item.tooltip));
    // The user's and the branch's codes stand before their names, hidden unless asked.
    QLabel* code = nullptr;
    const std::string_view name = item.name;
    if (screen_.user.codesWithPanel && (name == "userName" || name == "branchName")) {
      code = new QLabel(this);
      code->setObjectName(name == "userName" ? "userCode" : "branchCode");
      code->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      code->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      code->setFixedWidth(code->fontMetrics().horizontalAdvance(QStringLiteral("999")) + 8);
    }
    addHeaderItem(QString::fromUtf8(item.caption), value, code);
    userHeader_.push_back(value);
  }
}

// A field of the header: the title (the first without a caption) is the header's own, on
// the left; a value after its caption, on the right, as wide as its places.
void ScreenDialog::buildHeaderField(FieldView& fv) {
  const Field& f = *fv.field;
  if (titleShown_ == &f) {
    fv.editor = fv.value = title_;
    return;
  }
  ValueLabel* value = headerValue(f.name().c_str(), shownWidth(f, font()));
  if (f.spec().type == db::Type::Integer || f.spec().type == db::Type::Decimal || f.isRightAligned())
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  fv.editor = fv.value = value;
  if (f.labelText().empty()) {
    headerRow_->addWidget(value);
    return;
  }
  fv.label = addHeaderItem(qs(f.labelText()), value, nullptr);
}

// What the header shows: the title, when no field of the screen is its title, and the user
// header's values.
void ScreenDialog::syncHeader() {
  if (!titleShown_) {
    const std::string company = trimRight(screen_.hasUserHeader ? screen_.user.title : screen_.title);
    title_->setValue(qs(company));
    title_->setVisible(!company.empty() || !userHeader_.empty());
  }
  if (userHeader_.empty()) return;
  const auto& u = screen_.user;
  userHeader_[0]->setValue(qs(trimRight(u.userName)));
  userHeader_[1]->setValue(qs(trimRight(u.workstation)));
  userHeader_[2]->setValue(qs(trimRight(u.branchName)));
  userHeader_[3]->setValue(qs(runtime::formatShortDate(u.date)));
  for (std::size_t i = 0; i < headerCodes_.size(); ++i) {
    headerCodes_[i]->setText(QString::number(i == 0 ? u.userCode : u.branchCode));
    headerCodes_[i]->setVisible(screen_.panelVisible());
  }
}

// The title asks for what the window's width leaves the header's values, up to its places,
// and gives up places down to a few: a window's header is as wide whatever its title holds.
// Where its row would leave it fewer than half its places, it takes a row of its own above
// the values, as wide as the window lets it be, if the window still fits so.
void ScreenDialog::fitTitle(int width) {
  if (!headerRow_ || !title_) return;
  const int least = title_->widthFor(capitalsWidth(title_->font(), kTitleLeast));
  title_->setWidths(least, least);
  const QMargins around = body_->layout()->contentsMargins();
  const bool inRow = headerRow_->indexOf(title_) >= 0;
  const int values = headerRow_->sizeHint().width() - (inRow ? least + headerRow_->spacing() : 0);
  const int places = title_->widthFor(capitalsWidth(title_->font(), titlePlaces_));
  const int half = title_->widthFor(capitalsWidth(title_->font(), titlePlaces_ / 2));
  const int room = width - around.left() - around.right();
  const bool ownRow = !titleInRow_ && room - values - headerRow_->spacing() < half;
  titleMoved_ = ownRow;
  auto* outer = static_cast<QBoxLayout*>(body_->layout());
  if (ownRow && inRow) {
    headerRow_->removeWidget(title_);
    headerRow_->insertStretch(0, 1);  // the values stay at the right
    outer->insertWidget(outer->indexOf(headerRow_), title_);
  } else if (!ownRow && !inRow) {
    outer->removeWidget(title_);
    delete headerRow_->takeAt(0);
    headerRow_->insertWidget(0, title_, 1);
  }
  if (ownRow) title_->setWidths(std::clamp(room, least, places), least);
  else title_->setWidths(std::clamp(room - values - headerRow_->spacing(), least, places), least);
}

}  // namespace ui
