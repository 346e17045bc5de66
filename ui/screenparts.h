#pragma once
// What the files of the screen window share; not for other windows.
#include <QFont>
#include <QLineEdit>
#include <QString>
#include <string>
#include <string_view>

#include "runtime/field.h"

namespace ui::detail {

// The points of the font the screens were designed in.
constexpr qreal kDesignPoints = 8;

inline QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

inline std::string trimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// A text of this many places or fewer (a code, an abbreviation) holds them all in the font's
// widest letter.
constexpr int kShortText = 15;
// The most places a line keeps room for: a longer text (a path, a file name) shows its start
// and scrolls as it is typed.
constexpr int kWidestLine = 80;
// How wide a text of `places` capitals is at the widest in the font: a short one all in its
// widest letter, a longer one in its widest capitals in turn, so that a value of its width
// shows whole whatever its letters.
int widestCapitals(const QFont& font, int places);
// How wide what a field shows is at the widest: a text's places in the widest capitals, a
// number's digits with its sign and point, a picture's places, a date's.
int widestShown(const runtime::Field& field, const QFont& font);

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

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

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
