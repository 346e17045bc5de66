#pragma once
// Small procedures of the library: rounding and number texts, word wrap, date texts and
// periods, local settings, status-bar and printer output, development tools and the
// character scrambler.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library/array.h"
#include "frame/library/dates.h"
#include "frame/library/value.h"

namespace frame {

inline void nop(const Value& = Value()) {}
db::Decimal xround(const db::Decimal& n);  // 4 decimals
db::Decimal xtrunc(const db::Decimal& n);  // 2 decimals toward zero
inline bool xisNull(const Value& v) { return v.isNull(); }
// The number in that width and decimals, without blanks around it; with decimals the
// trailing zeros of the decimal part go, and the point when none remains.
std::string strx(const db::Decimal& n, int width, int decimals = 0);
std::string truncx(std::string_view text, int length);
// Wraps at blanks into lines of at most `width` characters; lines[0..count) are written,
// later entries keep what they held. A width below 1 wraps nothing.
int applyWordWrap(std::string_view text, int width, std::vector<std::string>& lines);
std::string dtosx(const db::Date& d);  // yyyy-mm-dd
std::string ttocx(const DateTime& t);  // short date, a blank, hh:mm

// Weeks of a period that never cross a month's end (first day of the week 1 Sunday to
// 7 Saturday), as rows (start, end) of a new 2-column array.
void semanasPeriodo(const db::Date& start, const db::Date& end, int firstDay,
                    std::shared_ptr<array>& weeks, int& count);
// The common part of two periods (an empty end means no end); both results empty when
// they do not meet.
void periodoEnPeriodo(const db::Date& s1, const db::Date& e1, const db::Date& s2,
                      const db::Date& e2, db::Date& start, db::Date& end);
std::shared_ptr<DiasEnPeriodo> diasEnPeriodo(const db::Date& windowStart, const db::Date& windowEnd,
                                             bool add);
void agregarPeriodo(DiasEnPeriodo& counter, const db::Date& start, const db::Date& end);
std::int64_t diasPeriodo(const DiasEnPeriodo& counter);

// Local settings: names without regard to case; texts stored in upper case.
void setLocals(std::string_view name, const Value& value);
void loadLocals(const std::string& path);
Value getLocals(std::string_view name);

int msgnw(std::string_view text);
// Sends the text straight to the default printer (raw, no driver).
bool lpr(std::string_view text);
// Runs the shortcut-menu module of that name.
void xPopUp(std::string_view menuName);
// Shows a table (a local file, or with the direct connection its rows) in an editable
// browse window; changes to a local file are written back.
void xbrowse(std::string_view table);
// The print-format editor: name.fmt in the text editor, F4 the field picker.
void xEditFmt(std::string_view format, std::string_view table);
// The mark the field picker types for a field: "[CODE  ]" always, "(CODE  )" white paper
// only, as wide as the field; below 4 positions the code as a number.
std::string selitemMark(const Value& code, int length, std::string_view answer);
// The field picker of the open format editor: the rows of its table, read-only; the mark
// to type for the row chosen, empty when left with Esc or when no editor is open.
std::string selitem();

std::string xencripta(std::string_view text);
std::string encripta(std::string_view text);

}  // namespace frame
