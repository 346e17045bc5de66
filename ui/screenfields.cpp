// A screen window's field widgets: line edits with the field's mask, memos, combos, check
// boxes and option groups; what the user types goes to the model, the model's value comes back.
#include "ui/screendialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "runtime/dialogs.h"
#include "ui/gridmodel.h"
#include "ui/screenparts.h"

namespace ui {
namespace {

using runtime::Control;
using runtime::Field;
using namespace detail;

// A numeric mask with literal characters ("9,9,99,99,999") as a Qt input mask whose
// digit places may stay empty; a leading sign of the mask is a place for a minus.
QString inputMaskFor(const std::string& mask) {
  static const QString meta = "AaNnXx90Dd#HhBb><!;[]{}\\";
  QString out;
  std::string_view places = mask;
  if (!places.empty() && (places.front() == '-' || places.front() == '+')) {
    out += '#';
    places.remove_prefix(1);
  }
  for (char c : places) {
    if (c == '9') {
      out += '0';
    } else {
      if (meta.contains(QChar(c))) out += '\\';
      out += QChar(c);
    }
  }
  return out;
}

// A whole number's picture with literal characters keeps a place for the sign before its
// digits: always where the picture is signed, and while a negative stored by another
// program is shown where it is not. These name the line's two Qt masks.
constexpr const char* kPicture = "quorvelPicture";
constexpr const char* kSignedPicture = "quorvelSignedPicture";

bool hasSignPlace(const QLineEdit* line) { return line->inputMask().startsWith('#'); }

// The sign's place holds the sign alone: a digit typed there goes on to the first digit
// place, as the picture's digits are all digit places. A minus typed under a picture without
// a sign is a key the line does not take.
class SignPlace : public QObject {
 public:
  explicit SignPlace(QLineEdit* line) : QObject(line), line_(line) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (typed == "-" && hasSignPlace(line_)) {
      // Wherever it is typed, the minus goes to the sign's place.
      if (line_->hasSelectedText()) line_->del();
      const int at = line_->cursorPosition();
      QString places = line_->displayText();
      places[0] = '-';
      line_->setText(places);
      line_->setCursorPosition(std::max(at, 1));
      line_->setModified(true);
      emit line_->textEdited(line_->text());
      return true;
    }
    const int from = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    if (typed.size() != 1 || !typed[0].isDigit() || from != 0 || !hasSignPlace(line_)) return false;
    if (line_->hasSelectedText()) line_->del();
    line_->setCursorPosition(1);
    return false;
  }

 private:
  QLineEdit* line_;
};

// A line that takes only some characters: a number's, a date's, a picture's.
bool takesSome(const QLineEdit* e) { return e->validator() || !e->inputMask().isEmpty(); }

// Each position of a line's Qt input mask, as the line lays its text: an input place (its
// mask character) or a literal character (the one it shows).
struct MaskPlace {
  QChar c;
  bool literal;
};
std::vector<MaskPlace> maskPlaces(const QString& mask) {
  static const QString places = "AaNnXx90Dd#HhBb", cases = "><!";
  std::vector<MaskPlace> out;
  for (qsizetype i = 0; i < mask.size() && mask[i] != ';'; ++i) {
    if (mask[i] == '\\' && i + 1 < mask.size()) out.push_back({mask[++i], true});
    else if (!cases.contains(mask[i])) out.push_back({mask[i], !places.contains(mask[i])});
  }
  return out;
}

// The literal characters of a line's Qt input mask (a date's "/", a picture's ","): typed
// where the mask has them already, they move the cursor on or nothing, as typing them does.
QString maskLiterals(const QString& mask) {
  QString out;
  for (const MaskPlace& p : maskPlaces(mask))
    if (p.literal) out += p.c;
  return out;
}

// A paste into a line: its text, less the line break that ended it, goes in as if typed (key
// by key into a line that takes only some characters: a number's, a date's, a picture's);
// when a character is not taken (a line break inside it, a key the line refuses), the line
// keeps what it held and the window says why. A text longer than a text field holds keeps
// the characters that fit, and the user is told how many that is. Never cut or dropped
// without a word.
class PasteAsTyped : public QObject {
 public:
  explicit PasteAsTyped(TypedLine* line) : QObject(line), line_(line) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        if (!static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) return false;
        paste(QGuiApplication::clipboard()->text());
        return true;
      case QEvent::MouseButtonRelease: {
        // The X11 selection, pasted by the middle button.
        auto* click = static_cast<QMouseEvent*>(event);
        if (click->button() != Qt::MiddleButton || !QGuiApplication::clipboard()->supportsSelection()) return false;
        line_->setCursorPosition(line_->cursorPositionAt(click->position().toPoint()));
        paste(QGuiApplication::clipboard()->text(QClipboard::Selection));
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText()) return false;
        line_->setCursorPosition(line_->cursorPositionAt(drop->position().toPoint()));
        paste(drop->mimeData()->text());
        drop->acceptProposedAction();
        return true;
      }
      case QEvent::ContextMenu: {
        // The standard menu, its "Paste" pasting as Ctrl+V does.
        std::unique_ptr<QMenu> menu(line_->createStandardContextMenu());
        for (QAction* a : menu->actions()) {
          if (a->objectName() != "edit-paste") continue;
          a->disconnect();
          connect(a, &QAction::triggered, this, [this] { paste(QGuiApplication::clipboard()->text()); });
        }
        menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
      }
      default:
        return false;
    }
  }

 private:
  void paste(QString text) {
    if (line_->isReadOnly() || text.isEmpty()) return;
    if (text.endsWith("\r\n")) text.chop(2);
    else if (text.endsWith('\n')) text.chop(1);
    const QString mask = line_->inputMask(), shown = line_->displayText();
    const int at = line_->cursorPosition(), from = line_->selectionStart(), length = line_->selectionLength();
    const bool modified = line_->isModified();
    const Field& field = line_->field();
    if (!field.unfit(text.toStdString())) {
      QString kept = text;
      if (field.spec().type == db::Type::Text) {
        // What the line has room for, in place of what is selected.
        const int room = std::max(0, line_->maxLength() - static_cast<int>(line_->text().size()) + length);
        kept.truncate(room);
      }
      // (Blanks past the room lose nothing.)
      const bool cut = !text.mid(kept.size()).trimmed().isEmpty();
      if (takesAsTyped(kept)) {
        if (cut) runtime::notice(field.roomText());
        return;
      }
    }
    // Back as it was before the keys.
    if (line_->inputMask() != mask) line_->setInputMask(mask);
    line_->setText(shown);
    if (length > 0) line_->setSelection(from, length);
    else line_->setCursorPosition(at);
    line_->setModified(modified);
    if (auto* d = qobject_cast<ScreenDialog*>(line_->window())) d->pasteRefused(line_->field(), text.toStdString());
  }
  // Each character as its key, where the line takes only some; false at the first it does
  // not take.
  bool takesAsTyped(const QString& text) {
    if (!takesSome(line_)) {
      line_->insert(text);
      return true;
    }
    for (QChar c : text)
      if (!line_->typeKey(c)) return false;
    return true;
  }

  TypedLine* line_;
};

int choiceIndex(const Field& f) { return f.shownChoice(); }

// The text a line edit shows: texts without their padding blanks.
std::string shownText(const Field& f, bool focused) {
  std::string t = f.text(focused);
  return f.spec().type == db::Type::Text ? trimRight(t) : t;
}

}  // namespace

namespace detail {

void setLineText(QLineEdit* e, const QString& text) {
  if (const QVariant plain = e->property(kPicture); plain.isValid()) {
    const QString mask = text.trimmed().startsWith('-') ? e->property(kSignedPicture).toString() : plain.toString();
    if (e->inputMask() != mask) e->setInputMask(mask);
  }
  e->setText(text);
  // Set so, the cursor stands after the text, and a line too narrow for it would show its end.
  if (e->window()->focusWidget() != e) e->setCursorPosition(0);
  else showStart(e);
}

bool wholeSelected(const QLineEdit* e) {
  return e->hasSelectedText() &&
         (e->selectedText() == e->text() || e->selectedText().size() == e->displayText().size());
}

QString heldText(const QLineEdit* e) { return hasSignPlace(e) ? e->displayText() : e->text(); }

void showStart(QLineEdit* e) {
  const int text = e->fontMetrics().horizontalAdvance(e->displayText());
  const auto* typed = dynamic_cast<const TypedLine*>(e);
  if ((typed ? typed->widthHolding(text) : text + 8) <= e->width()) return;
  if (!e->hasSelectedText()) {
    e->setCursorPosition(0);
  } else if (wholeSelected(e)) {
    // All of it still selected, from its end back to its start.
    e->end(false);
    e->home(true);
  }
}

}  // namespace detail

namespace {

void configureLine(QLineEdit* e, const Field& f) {
  const auto& spec = f.spec();
  const std::string& mask = f.maskText();
  auto digits = [e](const QString& pattern) {
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), e));
  };
  switch (spec.type) {
    case db::Type::Text:
      if (allNines(mask)) digits("[0-9]*");
      e->setMaxLength(static_cast<int>(f.textRoom()));
      break;
    case db::Type::Integer: {
      // A leading sign ("-999") lets the value be negative, as no other picture does; a
      // number without a picture takes what its type takes.
      const bool sign = !mask.empty() && (mask.front() == '-' || mask.front() == '+');
      const std::string shape = sign ? mask.substr(1) : mask;
      if (!shape.empty() && !allNines(shape)) {
        // Every place of the picture, the sign's included: a field shows all its digits.
        e->setInputMask(inputMaskFor(mask));
        if (!sign) {
          e->setProperty(kPicture, inputMaskFor(mask));
          e->setProperty(kSignedPicture, inputMaskFor("-" + mask));
        }
        e->installEventFilter(new SignPlace(e));
      } else {
        int places = shape.empty() ? spec.width : static_cast<int>(shape.size());
        digits(QString(mask.empty() || sign ? "-?[0-9]{0,%1}" : "[0-9]{0,%1}").arg(places));
      }
      break;
    }
    case db::Type::Decimal: {
      // A mask's digits bound the whole and decimal places, and its sign the minus.
      int whole = std::max(1, spec.width - spec.scale), decimals = spec.scale;
      const bool minus = mask.empty() || mask.front() == '-' || mask.front() == '+';
      if (!mask.empty()) {
        auto point = mask.find('.');
        auto nines = [&](std::size_t from, std::size_t to) {
          return static_cast<int>(std::count(mask.begin() + from, mask.begin() + to, '9'));
        };
        whole = nines(0, point == std::string::npos ? mask.size() : point);
        decimals = point == std::string::npos ? 0 : nines(point, mask.size());
      }
      QString pattern = QString(minus ? "-?[0-9]{0,%1}" : "[0-9]{0,%1}").arg(std::max(1, whole));
      if (decimals > 0) pattern += QString("(\\.[0-9]{0,%1})?").arg(decimals);
      digits(pattern);
      break;
    }
    case db::Type::Date:
      e->setInputMask(mask == runtime::kShortDateMask ? "00/00/00" : "00/00/0000");  // dd/mm/yy or dd/mm/yyyy
      break;
    case db::Type::DateTime:
      // dd/mm/yy hh:mm. Its empty places are no-break spaces, not the blank that parts the
      // day from the hour: a blank typed there is that step, never an empty hour's place
      // (which would slide the hour into the minutes).
      e->setInputMask(QString("00/00/00 00:00;") + QChar(0x00A0));
      break;
  }
  if (spec.type == db::Type::Integer || spec.type == db::Type::Decimal || f.isRightAligned())
    e->setAlignment(Qt::AlignRight);
}

// What a key may change in a line.
struct LineState {
  explicit LineState(const QLineEdit& e)
      : text(e.displayText()), at(e.cursorPosition()), selected(e.hasSelectedText()) {}
  bool operator==(const LineState&) const = default;
  QString text;
  int at;
  bool selected;
};

}  // namespace

namespace detail {

TypedLine::TypedLine(const Field& field, QWidget* parent) : QLineEdit(parent), field_(field) {
  configureLine(this, field);
  installEventFilter(new PasteAsTyped(this));
  // What the line's own keys leave (a digit cleared by Backspace or Delete, a cut) is laid
  // again as the field reads it.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!aligning_ && alignsRight()) layDigits(digitsAround(cursorPosition(), cursorPosition()));
  });
}

bool TypedLine::alignsRight() const { return field_.spec().type == db::Type::Integer && !inputMask().isEmpty(); }

TypedLine::Digits TypedLine::digitsAround(int from, int to) const {
  Digits d;
  const QString shown = displayText();
  const auto places = maskPlaces(inputMask());
  for (int i = 0; i < static_cast<int>(places.size()) && i < shown.size(); ++i) {
    if (places[i].literal || places[i].c == '#' || !shown[i].isDigit()) continue;
    if (i < from) d.before += shown[i];
    else if (i >= to) d.after += shown[i];
  }
  d.dropFill();
  return d;
}

void TypedLine::Digits::dropFill() {
  while (!before.isEmpty() && before.front() == '0') before.remove(0, 1);
  if (before.isEmpty())
    while (!after.isEmpty() && after.front() == '0') after.remove(0, 1);
}

bool TypedLine::layDigits(Digits d) {
  d.dropFill();
  const QString digits = d.before + d.after;
  QString shown = displayText();
  const auto places = maskPlaces(inputMask());
  std::vector<int> at;  // the digit places, left to right
  for (int i = 0; i < static_cast<int>(places.size()) && i < shown.size(); ++i)
    if (!places[i].literal && places[i].c != '#') at.push_back(i);
  if (digits.size() > static_cast<qsizetype>(at.size())) return false;
  // Right-aligned in the places, the rest zeros: as the field shows the value it reads.
  const qsizetype fill = static_cast<qsizetype>(at.size()) - digits.size();
  for (qsizetype k = 0; k < static_cast<qsizetype>(at.size()); ++k)
    shown[at[k]] = k < fill ? QChar('0') : digits[k - fill];
  const int cursor = d.after.isEmpty() ? static_cast<int>(shown.size()) : at[at.size() - d.after.size()];
  if (shown == displayText() && cursor == cursorPosition() && !hasSelectedText()) return true;
  aligning_ = true;
  setText(shown);
  setCursorPosition(cursor);
  setModified(true);
  emit textEdited(text());
  aligning_ = false;
  return true;
}

namespace {
// The room a line leaves each side of its text, as Qt lays it.
constexpr int kLineMargin = 2;
}  // namespace

int TypedLine::widthHolding(int textWidth) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QFontMetrics m(font());
  const QMargins margins = textMargins();
  // As the line lays its text: a margin each side, the cursor after the last character and
  // the font's overhangs.
  const int inside = textWidth + 1 + std::max(0, -m.minLeftBearing()) + std::max(0, -m.minRightBearing()) +
                     2 * kLineMargin + margins.left() + margins.right();
  return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inside, m.height()), this).width();
}

bool TypedLine::showsWhole() const {
  // Before it is laid out, as wide as it is at the least.
  const int room = testAttribute(Qt::WA_Resized) ? width() : minimumWidth();
  return widthHolding(fontMetrics().horizontalAdvance(displayText())) <= room;
}

QString TypedLine::drawn() const {
  if (!isReadOnly() || focusPolicy() != Qt::NoFocus || showsWhole()) return displayText();
  const int room = (testAttribute(Qt::WA_Resized) ? width() : minimumWidth()) - widthHolding(0);
  return shownStart(fontMetrics(), displayText(), std::max(0, room));
}

void TypedLine::paintEvent(QPaintEvent* event) {
  const QString shown = drawn();
  if (shown == displayText()) {
    QLineEdit::paintEvent(event);
    return;
  }
  QPainter p(this);
  QStyleOptionFrame panel;
  initStyleOption(&panel);
  style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &p, this);
  const QRect room = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                         .marginsRemoved(textMargins())
                         .adjusted(kLineMargin, 0, -kLineMargin, 0);
  p.setPen(palette().color(QPalette::Text));
  p.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

void TypedLine::setPreferredWidth(int width) {
  preferred_ = width;
  updateGeometry();
}

QSize TypedLine::sizeHint() const {
  const QSize own = QLineEdit::sizeHint();
  return preferred_ > 0 ? QSize(std::max(preferred_, minimumWidth()), own.height()) : own;
}

bool TypedLine::typeKey(QChar c) {
  const LineState before(*this);
  const int code = c.isDigit() ? Qt::Key_0 + c.digitValue() : c.toUpper().unicode();
  quiet_ = true;
  digitTaken_ = false;
  QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
  QCoreApplication::sendEvent(this, &press);
  QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
  QCoreApplication::sendEvent(this, &release);
  quiet_ = false;
  return digitTaken_ || LineState(*this) != before || maskLiterals(inputMask()).contains(c);
}

void TypedLine::keyPressEvent(QKeyEvent* event) {
  const LineState before(*this);
  const QString typed = event->text();
  const bool character = typed.size() == 1 && typed[0].isPrint() &&
                         !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  // The places of a line's picture take digits alone (the sign's place its sign, as
  // SignPlace sees to): any other key is refused before the line sees it, which would blank
  // what is selected for it.
  if (character && !isReadOnly() && !inputMask().isEmpty() && !typed[0].isDigit() &&
      !maskLiterals(inputMask()).contains(typed[0]) && !(typed[0] == '+' && hasSignPlace(this))) {
    if (!quiet_) runtime::notice(field_.invalidText());
    return;
  }
  if (character && !isReadOnly() && typed[0].isDigit() && alignsRight()) {
    // A digit goes in where the cursor is among the digits read, and they all stand
    // right-aligned in the picture's places (a leading zero typed is the fill's).
    const bool selected = hasSelectedText();
    Digits d = digitsAround(selected ? selectionStart() : cursorPosition(),
                            selected ? selectionEnd() : cursorPosition());
    d.before += typed[0];
    digitTaken_ = layDigits(d);
    if (!digitTaken_ && !quiet_) runtime::notice(field_.invalidText());
    return;
  }
  QLineEdit::keyPressEvent(event);
  if (quiet_ || !character || isReadOnly()) return;
  if (LineState(*this) != before || maskLiterals(inputMask()).contains(typed[0])) return;
  // A text field that holds all it has room for says how much that is.
  if (field_.spec().type == db::Type::Text && !hasSelectedText() && text().size() >= maxLength())
    runtime::notice(field_.roomText());
  else if (takesSome(this))
    runtime::notice(field_.invalidText());
}

void TypedLine::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);  // a masked line puts its cursor on the first blank
  if (!field_.selectsOnEntry()) return;
  if (event->reason() == Qt::MouseFocusReason) {
    clicked_ = true;  // once the click is done
  } else {
    selectAll();
    showStart(this);
  }
}

void TypedLine::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // Left for good (not for a box or a menu over it), it shows its text's start, not where the
  // typing left the cursor.
  const Qt::FocusReason why = event->reason();
  if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && !hasFocus() && !hasSelectedText())
    setCursorPosition(0);
}

void TypedLine::mouseReleaseEvent(QMouseEvent* event) {
  QLineEdit::mouseReleaseEvent(event);
  if (clicked_ && !hasSelectedText()) {
    selectAll();
    showStart(this);
  }
  clicked_ = false;
}

}  // namespace detail

using namespace detail;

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
      fv.check = new QCheckBox(f.isCaptionBefore() ? QString() : caption, this);
      fv.editor = fv.check;
      connect(fv.check, &QCheckBox::clicked, this, [this, &fv](bool on) {
        InModel busy(inModel_);
        fv.field->choose(fv.field->checkValue(on));
        modelCalled();
      });
      if (f.isCaptionBefore()) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(fv.check);
        fv.label = label;
        form->addWidget(label, row, labelCell);
      }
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
      fv.combo->setFocusPolicy(Qt::StrongFocus);  // not by the wheel
      for (const auto& c : f.choiceList()) fv.combo->addItem(qs(c.caption));
      connect(fv.combo, &QComboBox::activated, this, [this, &fv](int i) { choose(fv, i); });
      fv.editor = fv.combo;
      break;
    }
    case Control::Edit: {
      fv.memo = new QPlainTextEdit(this);
      fv.memo->setTabChangesFocus(true);
      fv.memo->setFixedHeight(fv.memo->fontMetrics().lineSpacing() * 4 + 12);
      if (f.isDisplayOnly() && f.isBrowsable()) {
        // A stored text shown, not entered: it still scrolls and copies.
        fv.memo->setReadOnly(true);
        fv.memo->setMinimumWidth(fv.memo->fontMetrics().horizontalAdvance(QString(60, 'n')));
      } else if (f.isDisplayOnly()) {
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
      auto* typed = new TypedLine(f, this);
      fv.line = typed;
      if (kind == Control::Display) {
        fv.line->setReadOnly(true);
        fv.line->setFocusPolicy(Qt::NoFocus);
        // Shown, not entered: no white box, the window's own colours.
        fv.line->setFrame(false);
        QPalette flat = fv.line->palette();
        flat.setColor(QPalette::Base, f.isShaded() ? QColor(192, 192, 192) : palette().color(QPalette::Window));
        flat.setColor(QPalette::Text, f.isShaded() ? QColor(Qt::black) : palette().color(QPalette::WindowText));
        fv.line->setPalette(flat);
      }
      // A value of its declared width shows whole, in the ordinary capitals or digits of its
      // font; a wider one shows its start, and whole in its tooltip. A long text gives up
      // places where the window has less room.
      fv.line->setMinimumWidth(typed->widthHolding(shownWidth(f, fv.line->font())));
      if (const int least = kind == Control::Display ? kLeastText : kLeastLine;
          f.spec().type == db::Type::Text && !allNines(f.maskText()) && static_cast<int>(f.textRoom()) > least) {
        typed->setPreferredWidth(fv.line->minimumWidth());
        fv.line->setMinimumWidth(typed->widthHolding(capitalsWidth(fv.line->font(), least)));
      }
      if (f.isCapitals()) {
        connect(fv.line, &QLineEdit::textEdited, this, [line = fv.line] {
          const QString t = line->text();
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
  if (kind != Control::Check && kind != Control::Option && caption.isEmpty() && column > 0) {
    // Without a label, beside a field of its row: it takes its label's cell too.
    form->addWidget(withBeside(fv), row, labelCell, 1, editorSpan + 1, Qt::AlignLeft);
  } else if (kind != Control::Check && kind != Control::Option) {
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

void ScreenDialog::choose(FieldView& fv, int index) {
  InModel busy(inModel_);
  const auto& list = fv.field->choiceList();
  if (index >= 0 && index < static_cast<int>(list.size())) fv.field->choose(list[index].value);
  modelCalled();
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

void ScreenDialog::syncField(FieldView& fv) {
  Field& f = *fv.field;
  bool visible = !f.isHidden();
  if (&fv == panelField_) visible = screen_.panelVisible() && !screen_.info().plain;
  if (fv.label) fv.label->setVisible(visible);
  if (fv.heading) fv.heading->setVisible(visible);
  fv.editor->setVisible(visible);
  if (fv.value) {
    // A value of the header: shown as it is, never greyed, whole in its tooltip when cut.
    fv.value->setValue(qs(shownText(f, false)));
    fv.value->setTip(qs(f.tooltipText()));
    return;
  }
  fv.editor->setEnabled(f.isEnabled() && !(f.isDisplayOnly() && !fv.line && !fv.memo));
  fv.editor->setToolTip(qs(f.tooltipText()));
  if (fv.line) {
    // Typing not yet committed stays unless the model changed the value meanwhile.
    std::string text = shownText(f, screen_.focused() == &f);
    if (text != fv.shown || heldText(fv.line).toStdString() == fv.shown) {
      // Setting a text drops the selection that entering the field made: keep it, so that
      // a redraw between a click and the typing does not turn a replacement into an append.
      bool whole = wholeSelected(fv.line);
      if (heldText(fv.line) != qs(text)) setLineText(fv.line, qs(text));
      if (whole) {
        fv.line->selectAll();
        showStart(fv.line);
      }
      fv.shown = heldText(fv.line).toStdString();
    }
    fv.editor->setToolTip(wholeTip(qs(f.tooltipText()), fv.line->text(), !static_cast<TypedLine*>(fv.line)->showsWhole()));
  } else if (fv.memo) {
    std::string text = trimRight(f.text());
    if (text != fv.shown) {
      fv.memo->setPlainText(qs(text));
      fv.shown = text;
    }
  } else if (fv.combo) {
    fv.combo->setCurrentIndex(choiceIndex(f));
  } else if (fv.check) {
    // A value of neither state leaves the box as it was shown.
    fv.check->setChecked(f.shownChecked());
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

}  // namespace ui
