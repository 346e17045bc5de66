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

// A line edit takes what its field takes: length, digits, mask, alignment; a text pasted
// into it loses the line break that ended it, and a number's, a date's or a picture's goes
// in as typed, or is refused with a word.
void configureLine(QLineEdit* e, const runtime::Field& f);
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
