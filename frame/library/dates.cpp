/*
 * Converts dates, times and numbers to and from text, decodes small binary numbers, asks yes/no
 * questions and counts the days that periods cover. A moment travels as a DateTime, a date plus
 * the seconds since midnight. The xdif functions all rest on xaammdd, xcast reads texts through
 * readDate and leadingNumber, and xtransform builds on formatPicture. The queue clock and pause
 * are process-wide hooks that stay in force until replaced. DiasEnPeriodo keeps state between
 * calls: unless it is adding, a new period is measured against those stored earlier.
 */
#include "frame/library/dates.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "frame/library/desktop.h"
#include "frame/library/general.h"
#include "frame/library/text.h"

namespace frame {
namespace {
// The remainder keeps two digits, so xttoc gets "24" from the year 2024.
std::string two(int n) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", n % 100);
  return b;
}
std::string dateTimeText(const DateTime& t) {
  char b[32];
  // Seconds 37230 print as " 10:20:30": 37230 / 3600 is 10, 620 % 60 is 20 and 37230 % 60 is 30.
  std::snprintf(b, sizeof b, " %02d:%02d:%02d", t.seconds / 3600, t.seconds / 60 % 60, t.seconds % 60);
  return dateText(t.date) + b;
}
// VAL(): the number at the start of the text, 0 when none.
db::Decimal leadingNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  std::size_t b = i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  bool digits = false, point = false;
  // Stops at the first character that cannot continue the number, a second point included:
  // "-12.5kg" hands "-12.5" to the parser.
  while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || (s[i] == '.' && !point))) {
    if (s[i] == '.') point = true;
    else digits = true;
    ++i;
  }
  if (!digits) return {};
  auto d = db::Decimal::parse(s.substr(b, i - b));
  return d ? *d : db::Decimal();
}
}  // namespace

int lastDayOfMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  // The month must be at least 1; the remainder only folds back months above 12.
  return m == 2 && leap ? 29 : kDays[(m - 1) % 12];
}

std::optional<db::Date> readDate(std::string_view text) {
  int d = 0, m = 0, y = 0;
  char extra;
  std::string t = trim(text);
  // A blank text or an unfilled mask is a valid answer, the empty date; nullopt is kept for texts
  // that cannot be read as a date.
  if (t.empty() || t == "/  /" || t.find_first_not_of(" /") == std::string::npos) return db::Date();
  // A fourth match is accepted, so a time after the year does not spoil the date.
  if (std::sscanf(t.c_str(), "%d/%d/%d%c", &d, &m, &y, &extra) < 3) return std::nullopt;
  std::size_t slash = t.rfind('/');
  std::string yearText = trim(t.substr(slash + 1, t.find(' ', slash) - slash - 1));
  // The number of digits typed decides, not the value: "39" becomes 2039 and "40" becomes 1940,
  // while "0040" stays the year 40.
  if (yearText.size() <= 2) y = y >= 40 ? 1900 + y : 2000 + y;
  if (!db::Date::valid(y, m, d)) return std::nullopt;
  return db::Date(y, m, d);
}

std::string isoDateString(const DateTime& t, int offset) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d", t.date.year(), t.date.month(),
                t.date.day(), t.seconds / 3600, t.seconds / 60 % 60, t.seconds % 60);
  // The bias is minutes to add to local time to reach UTC: west of UTC it is positive.
  int bias = -offset / 60;
  // The sign is written apart, since dividing a negative bias would put a minus in both parts.
  // Offset 19800 gives bias -330 and "+05:30".
  int a = bias < 0 ? -bias : bias;
  char z[16];
  std::snprintf(z, sizeof z, "%c%02d:%02d", bias >= 0 ? '-' : '+', a / 60, a % 60);
  return std::string(b) + z;
}

std::string Iso_DateString() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  DateTime t{db::Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday),
             tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec};
  // The offset comes from the same tm as the clock fields, so both reflect the daylight saving in
  // force at that moment.
  return isoDateString(t, static_cast<int>(tm.tm_gmtoff));
}

std::string xttoc(const DateTime& t) {
  return two(t.date.year()) + two(t.date.month()) + two(t.date.day()) + two(t.seconds / 3600) +
         two(t.seconds / 60 % 60) + two(t.seconds % 60);
}

namespace {
// Returned by reference so that the setter and queueNow share one object; an empty function means
// the default clock.
std::function<DateTime()>& queueClock() {
  static std::function<DateTime()> clock;
  return clock;
}
std::function<void()>& queueWait() {
  static std::function<void()> wait;
  return wait;
}
}  // namespace

DateTime queueNow() { return queueClock() ? queueClock()() : DateTime::now(); }
void queuePause() {
  if (queueWait()) return queueWait()();
  // Another stamp holds this second: the clock moves on soon.
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
}
void setQueueClock(std::function<DateTime()> clock) { queueClock() = std::move(clock); }
void setQueuePause(std::function<void()> pause) { queueWait() = std::move(pause); }

std::string queueStamp(const DateTime& t) {
  char b[64];
  // Zero-padded fields from year down to second make text order equal time order.
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", t.date.year(), t.date.month(), t.date.day(),
                t.seconds / 3600, t.seconds / 60 % 60, t.seconds % 60);
  return b;
}

std::string xdtoc(const db::Date& d, int flag) {
  if (flag != 1) return dateText(d);
  char b[16];
  std::snprintf(b, sizeof b, "%04d%02d%02d", d.year(), d.month(), d.day());
  return b;
}

void xaammdd(const db::Date& s, const db::Date& e, int& years, int& months, int& days) {
  // The outputs stay untouched here, so callers set them beforehand; the xdif functions start from
  // 0 and thus return 0 for reversed dates.
  if (s > e) return;
  int ys = s.year(), ms = s.month(), ds = s.day(), ye = e.year(), me = e.month(), de = e.day();
  // Days left when the end day comes before the start day, borrowed from the month before the end.
  // The start day is capped at that month's length: 31/01/2023 to 01/03/2023 gives 28 + 1 - 28 = 1
  // day, after 1 month.
  auto borrowed = [&] {
    int py = me == 1 ? ye - 1 : ye, pm = me == 1 ? 12 : me - 1;
    int last = lastDayOfMonth(py, pm);
    return last + de - std::min(ds, last);
  };
  if (ms <= me && ds <= de) {
    years = ye - ys, months = me - ms, days = de - ds;
  } else if (ms <= me) {
    // With equal months the last year is incomplete: 20/05/2020 to 10/05/2023 gives 2 years, 11
    // months and 30 + 10 - 20 = 20 days.
    years = ye - ys - (ms == me ? 1 : 0), months = (me - ms - 1 + 12) % 12, days = borrowed();
  } else if (ds > de) {
    years = ye - ys - 1, months = me - ms + 11, days = borrowed();
  } else {
    years = ye - ys - 1, months = me - ms + 12, days = de - ds;
  }
}

int xdifanios(const db::Date& s, const db::Date& e) {
  int y = 0, m = 0, d = 0;
  xaammdd(s, e, y, m, d);
  return y;
}
// Only the months left over after the whole years: 15/01/2020 to 20/03/2023 gives 2, not 38.
int xdifmeses(const db::Date& s, const db::Date& e) {
  int y = 0, m = 0, d = 0;
  xaammdd(s, e, y, m, d);
  return m;
}
int xdifdias(const db::Date& s, const db::Date& e) {
  int y = 0, m = 0, d = 0;
  xaammdd(s, e, y, m, d);
  return d;
}

std::string xPadL(const Value& value, int length, std::string_view fill) {
  if (length <= 0) return {};
  std::string v = value.isText()     ? value.text()
                  : value.isNumber() ? plainNumber(value.number())
                                     : value.display();
  // Lengths are counted in characters, not bytes, so accented letters do not shorten the result.
  std::size_t n = charCount(v), want = static_cast<std::size_t>(length);
  if (n >= want) return charSub(v, 0, want);
  std::string f = fill.empty() ? std::string(" ") : charSub(fill, 0, 1);
  std::string out;
  for (std::size_t i = n; i < want; ++i) out += f;
  return out + v;
}

int xEAN13B(std::string_view digits) {
  int sum = 0, weight = 3;
  // Weights alternate 3, 1, 3 from the rightmost digit. For "12" the sum is 2 * 3 + 1 * 1 = 7 and
  // the check digit 3; the outer remainder turns a 10 into 0.
  for (auto it = digits.rbegin(); it != digits.rend(); ++it, weight = 4 - weight)
    sum += (*it >= '0' && *it <= '9' ? *it - '0' : 0) * weight;
  return (10 - sum % 10) % 10;
}

char xtype(const Value& v) { return v.type(); }

// A value that has no conversion yields the empty value of the target type instead of an error; an
// unknown type letter yields null.
Value xcast(const Value& v, char t) {
  if (v.type() == t) return v;
  switch (t) {
    case 'C':
      if (v.isDate()) return dateText(v.date());
      if (v.isNumber()) return v.number().rescaled(0).toString();
      if (v.isDateTime()) return dateTimeText(v.dateTime());
      return std::string();
    case 'N':
      if (v.isText()) return leadingNumber(v.text());
      return db::Decimal();
    case 'D':
      if (v.isText()) return readDate(v.text()).value_or(db::Date());
      if (v.isDateTime()) return v.dateTime().date;
      return db::Date();
    case 'T':
      if (v.isDate()) return DateTime{v.date(), 0};
      if (v.isText()) {
        // Looks for the space after the first slash, so leading blanks do not cut the date off;
        // without a slash the whole text goes to readDate.
        auto d = readDate(v.text().substr(0, v.text().find(' ', v.text().find('/'))));
        if (!d) return DateTime{};
        int h = 0, m = 0, s = 0;
        auto sp = trim(v.text()).find(' ');
        // Parts that are absent stay 0: "5/3/2024 10:20" becomes 37200 seconds, and a date alone
        // means midnight.
        if (sp != std::string::npos) std::sscanf(trim(v.text()).c_str() + sp, "%d:%d:%d", &h, &m, &s);
        return DateTime{*d, h * 3600 + m * 60 + s};
      }
      return DateTime{};
    case 'L': return false;
    default: return Value::null();
  }
}

// On a tie the first argument is returned.
Value xmin(const Value& a, const Value& b) { return compareValues(b, a) < 0 ? b : a; }

std::string formatPicture(const db::Decimal& number, std::string_view picture) {
  auto point = picture.find('.');
  auto isSlot = [](char c) { return c == '9' || c == '#'; };
  int decimals = 0;
  if (point != std::string_view::npos)
    for (char c : picture.substr(point + 1))
      if (isSlot(c)) ++decimals;
  // Rescaling to the number of decimal slots gives the fraction the digits that the last loop
  // takes one by one.
  std::string text = number.rescaled(decimals).toString();
  bool negative = !text.empty() && text[0] == '-';
  if (negative) text.erase(0, 1);
  auto dot = text.find('.');
  std::string whole = text.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : text.substr(dot + 1);
  std::string_view intPart = picture.substr(0, point);
  int slots = 0;
  for (char c : intPart)
    if (isSlot(c)) ++slots;
  // A minus sign needs a slot of its own, so -123456 does not fit "999,999".
  if (static_cast<int>(whole.size()) + (negative ? 1 : 0) > slots)
    return std::string(picture.size(), '*');
  std::string out(intPart);
  int left = static_cast<int>(whole.size());
  bool signPlaced = !negative;
  // Fills from the right; a comma survives only while digits remain to its left, and the sign
  // takes the first free slot. With "999,999.99", -1234.5 gives " -1,234.50".
  for (int i = static_cast<int>(intPart.size()) - 1; i >= 0; --i) {
    if (isSlot(intPart[i])) {
      if (left > 0) out[i] = whole[--left];
      else if (!signPlaced) out[i] = '-', signPlaced = true;
      else out[i] = ' ';
    } else if (intPart[i] == ',') {
      out[i] = left > 0 ? ',' : ' ';
    }
  }
  if (point != std::string_view::npos) {
    std::size_t k = 0;
    for (char c : picture.substr(point)) out += isSlot(c) ? frac[k++] : c;
  }
  return out;
}

std::string xtransform(const db::Decimal& number, std::string_view picture) {
  std::string s = formatPicture(number, picture);
  // Both characters are exchanged in one pass, because two successive replacements would merge
  // them.
  for (char& c : s) c = c == ',' ? '.' : c == '.' ? ',' : c;
  return s;
}

std::uint32_t buf2dword(std::string_view b) {
  if (b.size() < 4) return 0;
  std::uint32_t v = 0;
  // The lowest byte comes first: 01 02 00 00 gives 513. The unsigned cast keeps bytes above 127
  // from spreading their sign bit.
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[i]);
  return v;
}

std::uint16_t buf2word(std::string_view b) {
  if (b.size() < 2) return 0;
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) |
                                    (static_cast<unsigned char>(b[1]) << 8));
}

int askYN(std::string_view message) {
  return desktop().askTitled(message, "Confirmación de usuario", false) ? 6 : 7;
}
int askYNC(std::string_view message) {
  return desktop().askYesNoCancel(message, "Confirmación de usuario");
}

void regionalSettings(std::string& decimal, std::string& thousands) {
  decimal.clear();
  thousands.clear();
  // A separate locale object leaves the process locale unchanged; its texts must be copied before
  // freelocale.
  if (locale_t loc = newlocale(LC_MONETARY_MASK, "", static_cast<locale_t>(0))) {
    decimal = trim(nl_langinfo_l(MON_DECIMAL_POINT, loc));
    thousands = trim(nl_langinfo_l(MON_THOUSANDS_SEP, loc));
    freelocale(loc);
  }
  if (decimal.empty()) decimal = ",";
  if (thousands.empty()) thousands = ".";
}

bool xIsEmpty(const stack& s) { return s.isempty(); }
Value xpop(stack& s) { return s.pop(); }
void xpush(stack& s, const Value& v) { s.push(v); }

DiasEnPeriodo::DiasEnPeriodo(const db::Date& start, const db::Date& end, bool add) : sumar(add) {
  if (!start.isEmpty()) dfch = start, hfch = end;
}

void DiasEnPeriodo::addPeriodo(const db::Date& start, const db::Date& end) {
  db::Date s, e;
  periodoEnPeriodo(start, end, dfch, hfch, s, e);
  if (s.isEmpty() && e.isEmpty()) return;
  // Both end days count, so the 1st to the 10th is 10 days.
  std::int64_t days = e.toDays() - s.toDays() + 1;
  // Adding mode stores no period, so these days stay unknown to the overlap check if sumar is
  // cleared later.
  if (sumar) {
    dias += days;
    return;
  }
  // The days already covered are the union of the overlaps, so stored periods that
  // overlap each other are not taken off twice.
  std::vector<std::pair<std::int64_t, std::int64_t>> covered;
  for (int r = 1; r <= topep; ++r) {
    db::Date cs, ce;
    periodoEnPeriodo(s, e, periodos->get(r, 1).date(), periodos->get(r, 2).date(), cs, ce);
    if (!(cs.isEmpty() && ce.isEmpty())) covered.push_back({cs.toDays(), ce.toDays()});
  }
  std::sort(covered.begin(), covered.end());
  // The last day already taken off; it starts just before the new period. For days 1 to 10 with 1
  // to 5 and 4 to 7 stored, 5 and then 2 days go, leaving 3.
  std::int64_t reach = s.toDays() - 1;
  for (const auto& [a, b] : covered) {
    if (b <= reach) continue;
    days -= b - std::max(a, reach + 1) + 1;
    reach = b;
  }
  // A period that is wholly covered adds no days and needs no row.
  if (days > 0) {
    dias += days;
    ++topep;
    periodos->set(topep, 1, s);
    periodos->set(topep, 2, e);
  }
}

}  // namespace frame
