#pragma once
// What the files of the screen window share; not for other windows.
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/field.h"

namespace ui::detail {

// The least capitals a window's text is drawn with, in pixels: a window that does not fit its
// room in the program's font takes a smaller one down to this, and no further.
constexpr qreal kLeastCapitals = 10;
// The least points of the font's family whose capitals stand that high, never above `font`'s.
qreal leastPoints(const QFont& font);

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

inline std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A picture of digits alone ("999"): a text of digits.
inline bool allNines(const std::string& mask) {
  return !mask.empty() && mask.find_first_not_of('9') == std::string::npos;
}

// The most places a line keeps room for: a longer text (a path, a file name) shows its start
// and scrolls as it is typed.
constexpr int kWidestLine = 80;
// A text line of more places gives up the rest, down to these, where its window has less room;
// a text only shown (a name beside its code), and a description in a list, down to a few.
constexpr int kLeastLine = 40;
constexpr int kLeastText = 10;
// How wide a text of `places` capitals is in the font's ordinary capitals: the mean advance
// of A to Z, as a text's letters take on the whole. A value of wider letters shows its start.
int capitalsWidth(const QFont& font, int places);
// How wide what a field shows is as declared: a text's places in ordinary capitals, a number's
// digits with its sign and point, a picture's places, a date's.
int shownWidth(const runtime::Field& field, const QFont& font);
// What a value shows in `room` pixels: all of it, or its start ending in "…".
QString shownStart(const QFontMetrics& metrics, const QString& value, int room);
// A tooltip that tells what it says of a value and, when the value is cut where it shows, the
// value whole.
QString wholeTip(const QString& tip, const QString& value, bool cut);

// A value shown, never entered: as wide as its places, or as the room it is given between the
// width it asks for and the least it gives up to. A longer value shows its start and ends in
// "…", its tooltip telling it whole.
class ValueLabel : public QLabel {
 public:
  explicit ValueLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }
  void setValue(const QString& value);
  void setTip(const QString& tip);
  // Its width for a text this wide, in its font, frame and margins.
  int widthFor(int textWidth) const;
  void setPlaces(int places) { setWidths(widthFor(capitalsWidth(font(), places)), -1); }
  // The width it asks for and the least it gives up to, taking what its row gives it; without
  // a least, as wide as it asks and no wider.
  void setWidths(int preferred, int least);
  const QString& value() const { return value_; }
  bool isCut() const { return cut_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void showValue();
  QString value_, tip_;
  int preferred_ = 0, least_ = 0;
  bool cut_ = false;
};

// A field's or a cell's line. It takes what its field takes: length, digits, mask, sign,
// alignment; a text pasted into it loses the line break that ended it and goes in as typed,
// or is refused with a word (a line break inside it, a key the line refuses); a text longer
// than the field keeps what fits, with a passing notice of how much the field holds. A key
// typed that the line does not take (a digit past a picture's places, a letter in a number,
// a minus where the picture has no sign, a letter past a full text) is told by a passing
// notice, never dropped without a word. Entering it selects what it holds, however
// the cursor came (Tab, Enter, the model's move, back from a box; a click once it is done),
// so that typing replaces it.
class TypedLine : public QLineEdit {
 public:
  TypedLine(const runtime::Field& field, QWidget* parent);
  const runtime::Field& field() const { return field_; }
  // The key of one character sent as typed, telling nothing; false when the line did not
  // take it: nothing changed, and it is no literal character of the mask.
  bool typeKey(QChar c);
  // The least width that shows a text this wide whole, the cursor after it, unscrolled.
  int widthHolding(int textWidth) const;
  // Whether it shows its whole text, as wide as it now is.
  bool showsWhole() const;
  // What it draws: its text; a line only shown, never entered, too narrow for its text draws
  // the text's start ending in "…", as a header's value and a list's cell do, its tooltip
  // telling it whole (syncField).
  QString drawn() const;
  // The width it asks for where its row gives it room (0: a line's own).
  void setPreferredWidth(int width);
  // As wide as it is declared: the width it asks for, else its least.
  int declaredWidth() const { return std::max(preferred_, minimumWidth()); }
  QSize sizeHint() const override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // A whole number's picture with literal characters ("999,999", a sign's place before it):
  // its digits stand right-aligned in the picture's places, as the field reads them.
  bool alignsRight() const;
  // The digits its places hold, without the zeros that fill them: those left of `from` and
  // those from `to` on (a selection's go).
  struct Digits {
    QString before, after;
    void dropFill();
  };
  Digits digitsAround(int from, int to) const;
  // The digits laid in the places, the cursor between the two parts; false when they are
  // more than the places.
  bool layDigits(Digits digits);

  const runtime::Field& field_;
  bool clicked_ = false;
  bool quiet_ = false;  // keys sent by typeKey
  bool digitTaken_ = false;  // the last digit typed went in, though a leading zero shows nothing new
  bool aligning_ = false;
  int preferred_ = 0;
};
// A program's text into such a line: a whole number's picture without a sign gets its place
// for a minus while the text has one. A line the keyboard is not in shows the text's start.
void setLineText(QLineEdit* e, const QString& text);
// A line too narrow for its text (a path longer than a line keeps room for) shows the text's
// start: the cursor there, all of the text still selected where it was.
void showStart(QLineEdit* e);
// All of the line's text is selected (a picture's empty places with it).
bool wholeSelected(const QLineEdit* e);
// What a line holds as a field's text is written: a picture's empty sign place is its
// blank, which the line's text() leaves out.
QString heldText(const QLineEdit* e);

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

}  // namespace ui::detail
