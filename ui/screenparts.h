#pragma once
// What the files of the screen window share; not for other windows.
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

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  const runtime::Field& field_;
  bool clicked_ = false;
  bool quiet_ = false;  // keys sent by typeKey
};
// A program's text into such a line: a whole number's picture without a sign gets its place
// for a minus while the text has one.
void setLineText(QLineEdit* e, const QString& text);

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
