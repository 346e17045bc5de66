#pragma once
// Time stamps, date texts and differences, left fill, the EAN-13 check digit, type
// conversion, pictures with exchanged separators, question boxes, regional separators,
// stack wrappers and the day counter.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/library/array.h"
#include "frame/library/classes.h"
#include "frame/library/value.h"

namespace frame {

// «yyyy-mm-ddThh:mm:ss» and the zone offset: "-03:00" for three hours west of UTC.
std::string Iso_DateString();
std::string isoDateString(const DateTime& local, int utcOffsetSeconds);
// yymmddhhmmss.
std::string xttoc(const DateTime& t);
// The COBOL queue's rows carry a stamp to the second from the workstation's clock; when a
// stamp is taken already, the next try waits a moment. Tests install a clock and a wait of
// their own; empty ones go back to the workstation's clock and a short sleep.
DateTime queueNow();
void queuePause();
void setQueueClock(std::function<DateTime()> clock);
void setQueuePause(std::function<void()> pause);
// A moment as COBOL and TASKLIN keep it: "yyyy-mm-dd hh:mm:ss".
std::string queueStamp(const DateTime& t);
// Flag 1: yyyymmdd; otherwise dd/mm/yyyy.
std::string xdtoc(const db::Date& d, int flag);
// Whole years, months and days from start to end; nothing filled when start > end.
void xaammdd(const db::Date& start, const db::Date& end, int& years, int& months, int& days);
int xdifanios(const db::Date& start, const db::Date& end);
int xdifmeses(const db::Date& start, const db::Date& end);
int xdifdias(const db::Date& start, const db::Date& end);
// Exactly `length` characters: filled on the left, or the first characters.
std::string xPadL(const Value& value, int length, std::string_view fill = " ");
// GS1 check digit of the data digits (non-digits count as 0).
int xEAN13B(std::string_view digits);
Value xcast(const Value& value, char type);
char xtype(const Value& value);
Value xmin(const Value& a, const Value& b);
// The number through the picture ("999,999.99"), then "," and "." exchanged.
std::string xtransform(const db::Decimal& number, std::string_view picture);
// The number through a picture of 9s, #s, "," and "."; asterisks when it does not fit.
std::string formatPicture(const db::Decimal& number, std::string_view picture);
std::uint32_t buf2dword(std::string_view bytes);
std::uint16_t buf2word(std::string_view bytes);
// Question boxes titled "Confirmación de usuario", No preselected: 6 Yes, 7 No, 2 Cancel.
int askYN(std::string_view message);
int askYNC(std::string_view message);
// The monetary separators of the workstation's locale; "," and "." when it gives none.
void regionalSettings(std::string& decimal, std::string& thousands);

bool xIsEmpty(const stack& s);
Value xpop(stack& s);
void xpush(stack& s, const Value& value);

// Days covered by a set of periods inside a window; overlaps count once unless adding.
class DiasEnPeriodo : public Object {
 public:
  // The window is taken only when its start is given (its end may then be empty).
  DiasEnPeriodo(const db::Date& windowStart = {}, const db::Date& windowEnd = {}, bool add = false);
  void addPeriodo(const db::Date& start, const db::Date& end);
  std::int64_t getDias() const { return dias; }

  db::Date dfch, hfch;
  std::int64_t dias = 0;
  std::shared_ptr<array> periodos = std::make_shared<array>(1, 2);
  int topep = 0;
  bool sumar = false;
};

// Dates in the program's format: "dd/mm/yyyy" (two-digit years through the century window).
std::optional<db::Date> readDate(std::string_view text);
int lastDayOfMonth(int year, int month);

}  // namespace frame
