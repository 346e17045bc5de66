/*
 * Implements the values the database layer works with: decimals held as a 64-bit count of units
 * and a scale, dates, date-times, and texts whose width counts characters. Decimal operations
 * widen to 128 bits, round through divRound where digits are lost, and narrow through checked64,
 * which throws when the result does not fit. The parsers return nothing for malformed input and
 * run the valid checks before building a date. Date arithmetic goes through a day count, and text
 * fitting pads or cuts by character. Nothing here keeps state between calls.
 */
#include "db/types.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <ctime>

namespace db {
namespace {

using i128 = __int128;

// The index is the exponent, from 0 to 18; 10^18 is the largest power of ten that 64 signed bits
// hold.
constexpr std::int64_t kPow10[] = {1,
                                   10,
                                   100,
                                   1000,
                                   10000,
                                   100000,
                                   1000000,
                                   10000000,
                                   100000000,
                                   1000000000,
                                   10000000000,
                                   100000000000,
                                   1000000000000,
                                   10000000000000,
                                   100000000000000,
                                   1000000000000000,
                                   10000000000000000,
                                   100000000000000000,
                                   1000000000000000000};

// Divides rounding half away from zero.
i128 divRound(i128 n, i128 d) {
  // A zero divisor gives zero instead of a trap.
  if (d == 0) return 0;
  bool neg = (n < 0) != (d < 0);
  i128 an = n < 0 ? -n : n;
  i128 ad = d < 0 ? -d : d;
  i128 q = an / ad;
  // Doubling the remainder tests for a half without fractions: for -25 / 10, q is 2 and the
  // remainder 5, so 10 >= 10 raises q to 3 and the result is -3.
  if ((an % ad) * 2 >= ad) ++q;
  return neg ? -q : q;
}

// A result that does not fit is an error: a clamped amount would be a wrong amount.
std::int64_t checked64(i128 v) {
  constexpr i128 hi = INT64_MAX, lo = INT64_MIN;
  if (v > hi || v < lo) throw DecimalOverflow();
  return static_cast<std::int64_t>(v);
}

// Widened before multiplying, so any 64-bit count times 10^18 still fits. The exponent must be a
// valid index of kPow10.
i128 scaleUp(std::int64_t units, int by) { return static_cast<i128>(units) * kPow10[by]; }

}  // namespace

std::optional<Decimal> Decimal::parse(std::string_view s) {
  std::size_t i = 0, n = s.size();
  while (i < n && s[i] == ' ') ++i;
  while (n > i && s[n - 1] == ' ') --n;
  // Blank or empty text is zero, not a failure.
  if (i == n) return Decimal();
  bool neg = false;
  if (s[i] == '-' || s[i] == '+') {
    neg = s[i] == '-';
    ++i;
  }
  i128 units = 0;
  int scale = 0, digits = 0;
  bool point = false;
  for (; i < n; ++i) {
    char c = s[i];
    // Commas before the point are skipped wherever they stand, with no check of the grouping:
    // "1,234.50" gives 123450 units at scale 2. After the point a comma is refused below.
    if (c == ',' && !point) continue;
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    // Dropped means truncated, not rounded; the character has already been checked to be a digit.
    if (point && scale == kMaxScale) continue;  // digits beyond the finest scale are dropped
    units = units * 10 + (c - '0');
    // Checked at each digit, so a long run of digits stops here before the 128-bit count itself
    // could overflow.
    if (units > INT64_MAX) return std::nullopt;
    ++digits;
    if (point) ++scale;
  }
  // A lone sign or point has no digits and is refused.
  if (digits == 0) return std::nullopt;
  return Decimal(static_cast<std::int64_t>(neg ? -units : units), scale);
}

// Going to a finer scale is exact but can overflow; going to a coarser one rounds: 12.345 at scale
// 2 is 12345 / 10, which gives 1235 units, or 12.35.
Decimal Decimal::rescaled(int scale) const {
  if (scale < 0) scale = 0;
  if (scale > kMaxScale) scale = kMaxScale;
  if (scale == scale_) return *this;
  if (scale > scale_) return Decimal(checked64(scaleUp(units_, scale - scale_)), scale);
  return Decimal(checked64(divRound(units_, kPow10[scale_ - scale])), scale);
}

// Integer division drops the fraction toward zero: -1.9 gives -1.
std::int64_t Decimal::truncated() const { return units_ / kPow10[scale_]; }

std::string Decimal::toString() const {
  // Widened first, because the most negative 64-bit count has no positive of its own to negate
  // into.
  i128 v = units_;
  bool neg = v < 0;
  if (neg) v = -v;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
    v /= 10;
  } while (v > 0);
  while (static_cast<int>(digits.size()) <= scale_) digits.insert(digits.begin(), '0');
  // The zeros added above leave at least one digit before the point: 5 units at scale 3 become
  // "0005", then "0.005".
  if (scale_ > 0) digits.insert(digits.end() - scale_, '.');
  return neg ? "-" + digits : digits;
}

Decimal Decimal::operator-() const { return Decimal(checked64(-static_cast<i128>(units_)), scale_); }

Decimal operator+(const Decimal& a, const Decimal& b) {
  // The finer scale wins, so no digit is lost: 1.5 + 0.25 is 150 + 25 units at scale 2, or 1.75.
  int s = std::max(a.scale_, b.scale_);
  return Decimal(checked64(scaleUp(a.units_, s - a.scale_) + scaleUp(b.units_, s - b.scale_)), s);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  // The product of two 64-bit counts is exact in 128 bits, and the scales add up. Rounding happens
  // once, only when the summed scale passes the finest allowed.
  i128 p = static_cast<i128>(a.units_) * b.units_;
  int s = a.scale_ + b.scale_;
  if (s > Decimal::kMaxScale) {
    p = divRound(p, kPow10[s - Decimal::kMaxScale]);
    s = Decimal::kMaxScale;
  }
  return Decimal(checked64(p), s);
}

Decimal Decimal::dividedBy(const Decimal& d, int scale) const {
  // Dividing by zero gives zero and raises no error, so a caller that must tell the two apart has
  // to test the divisor first.
  if (d.units_ == 0) return Decimal(0, scale);
  if (scale < 0) scale = 0;
  if (scale > kMaxScale) scale = kMaxScale;
  // (a/10^sa) / (b/10^sb) * 10^scale = a * 10^(sb + scale - sa) / b
  int shift = d.scale_ + scale - scale_;
  // The power of ten goes to whichever side keeps its exponent from being negative, so the
  // quotient is rounded only once: 1 / 3 at scale 2 is 100 / 3, or 0.33.
  i128 n = units_, den = d.units_;
  if (shift >= 0)
    n *= kPow10[shift];
  else
    den *= kPow10[-shift];
  return Decimal(checked64(divRound(n, den)), scale);
}

// Compares by value, not by representation: 1.5 and 1.50 are equal. The scaled counts stay in 128
// bits, so a comparison does not throw for overflow.
std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  int s = std::max(a.scale_, b.scale_);
  i128 x = scaleUp(a.units_, s - a.scale_), y = scaleUp(b.units_, s - b.scale_);
  return x < y ? std::strong_ordering::less
               : (x > y ? std::strong_ordering::greater : std::strong_ordering::equal);
}

namespace {
namespace chr = std::chrono;

// Only assembles the parts; whether the day exists is for the caller to check with ok().
chr::year_month_day civil(int y, int m, int d) {
  return chr::year_month_day{chr::year{y}, chr::month{static_cast<unsigned>(m)}, chr::day{static_cast<unsigned>(d)}};
}

// Day 0 of the count that toDays and fromDays share; changing it shifts every number they
// exchange.
const chr::sys_days kFirstDay{civil(1, 1, 1)};
}  // namespace

bool Date::valid(int y, int m, int d) {
  // The ranges come first because chrono's month and day hold only small unsigned numbers; ok()
  // then settles month lengths and leap years, refusing 29 February 2023.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31) return false;
  return civil(y, m, d).ok();
}

Date Date::today() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // Local time of the process's time zone. The tm structure counts years from 1900 and months from
  // 0, hence the additions below.
  localtime_r(&t, &tm);
  return Date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Reads the first ten characters after leading blanks and ignores what follows.
std::optional<Date> Date::parseIso(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return std::nullopt;
  // Gives -1 at a character that is not a digit, which valid then refuses, as no part may be below
  // 1.
  auto num = [&](std::size_t from, std::size_t len) {
    int v = 0;
    for (std::size_t i = from; i < from + len; ++i) {
      if (s[i] < '0' || s[i] > '9') return -1;
      v = v * 10 + (s[i] - '0');
    }
    return v;
  };
  int y = num(0, 4), m = num(5, 2), d = num(8, 2);
  if (!valid(y, m, d)) return std::nullopt;
  return Date(y, m, d);
}

std::int64_t Date::toDays() const { return (chr::sys_days{civil(y_, m_, d_)} - kFirstDay).count(); }

Date Date::fromDays(std::int64_t days) {
  chr::year_month_day ymd{kFirstDay + chr::days{days}};
  return Date(static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
              static_cast<int>(static_cast<unsigned>(ymd.day())));
}

// Days run from 1 for Sunday to 7 for Saturday.
int Date::weekday() const {
  // c_encoding: 0 Sunday .. 6 Saturday.
  return static_cast<int>(chr::weekday{chr::sys_days{civil(y_, m_, d_)}}.c_encoding()) + 1;
}

std::string Date::toIso() const {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y_, m_, d_);
  return buf;
}

DateTime DateTime::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return of(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// Hour 24 and second 60 are refused, so a leap second is not accepted.
bool DateTime::valid(int y, int mo, int d, int h, int mi, int s) {
  return Date::valid(y, mo, d) && h >= 0 && h < 24 && mi >= 0 && mi < 60 && s >= 0 && s < 60;
}

std::optional<DateTime> DateTime::parseIso(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Date::parseIso ignores a tail, so only the date part is passed and the rest is checked here. A
  // date alone means midnight.
  auto date = Date::parseIso(s.substr(0, std::min<std::size_t>(s.size(), 10)));
  if (!date) return std::nullopt;
  if (s.size() == 10) return DateTime{*date, 0};
  // The shortest form with a time, such as "2024-01-31 10:30", has 16 characters; its seconds are
  // taken as 0.
  if (s.size() < 16 || (s[10] != ' ' && s[10] != 'T') || s[13] != ':') return std::nullopt;
  auto two = [&](std::size_t at) {
    if (s[at] < '0' || s[at] > '9' || s[at + 1] < '0' || s[at + 1] > '9') return -1;
    return (s[at] - '0') * 10 + (s[at + 1] - '0');
  };
  int h = two(11), mi = two(14), sec = 0;
  std::size_t end = 16;
  if (s.size() > 16) {
    if (s.size() < 19 || s[16] != ':') return std::nullopt;
    sec = two(17);
    end = 19;
    // A fraction of a second, as a server may give it, is dropped.
    if (s.size() > 19) {
      if (s[19] != '.') return std::nullopt;
      for (std::size_t i = 20; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return std::nullopt;
      end = s.size();
    }
  }
  if (end != s.size() || !valid(date->year(), date->month(), date->day(), h, mi, sec)) return std::nullopt;
  // The time is kept as seconds since midnight: 10:30:15 is 36000 + 1800 + 15 = 37815.
  return DateTime{*date, h * 3600 + mi * 60 + sec};
}

std::string DateTime::toIso() const {
  char buf[40];
  std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", hour(), minute(), second());
  return date.toIso() + buf;
}

Value emptyValue(const Spec& spec) {
  switch (spec.type) {
    case Type::Integer:
      return std::int64_t{0};
    case Type::Decimal:
      return Decimal::fromUnits(0, spec.scale);
    case Type::Text:
      // An empty text is blanks to the full width, the same shape fit gives to "".
      return std::string(static_cast<std::size_t>(spec.width), ' ');
    case Type::Date:
      return Date();
    case Type::DateTime:
      return DateTime();
  }
  return std::int64_t{0};
}

namespace {
// Length of the UTF-8 sequence that starts with this byte.
std::size_t seqLen(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  // A byte that cannot start a sequence counts as one character, so a caller stepping by this
  // length always advances.
  return 1;
}
}  // namespace

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    auto c = static_cast<unsigned char>(s[i]);
    // Zero marks a byte that cannot begin a sequence: a continuation byte, or one from 0xF8 up.
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) return false;
    // Keeps the payload bits of the first byte: for two bytes the mask is 0x7F >> 2, or 0x1F.
    std::uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (std::size_t k = 1; k < len; ++k) {
      auto b = static_cast<unsigned char>(s[i + k]);
      if ((b >> 6) != 0x2) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and code points past Unicode are not UTF-8 either.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    // The minimum is looked up by length: C0 80 decodes to 0, below the 0x80 that two bytes must
    // reach, so it is refused.
    if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// The code point is not checked, so surrogates and values past Unicode are for the caller to
// exclude. For example, 0xF1 becomes C3 B1.
std::string utf8Of(std::uint32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// Widths count characters, so accented letters take one place like any other.
namespace {
// Eight bytes at a time: every text read from the database passes here.
bool plainAscii(std::string_view s) {
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t word;
    // Copying avoids any demand on alignment, and byte order does not matter because the high bit
    // of all eight bytes is tested alike.
    std::memcpy(&word, s.data() + i, 8);
    bits |= word;
  }
  for (; i < s.size(); ++i) bits |= static_cast<unsigned char>(s[i]);
  return (bits & 0x8080808080808080ULL) == 0;
}
}  // namespace

// Leaves exactly width characters in out, reusing its storage. The text must not be a view of out,
// which is overwritten.
void fitInto(std::string& out, std::string_view text, std::size_t width) {
  // Plain ASCII (the common case) is cut or padded byte for byte.
  if (plainAscii(text.substr(0, std::min(text.size(), width)))) {
    // Testing only the first width bytes is enough: if they are ASCII they are already width
    // characters, and the rest is cut.
    out.assign(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return;
  }
  out.clear();
  out.reserve(width + 8);
  std::size_t chars = 0, i = 0;
  while (i < text.size() && chars < width) {
    // The minimum keeps a sequence cut short at the end of the text from reaching past it.
    std::size_t len = std::min(seqLen(static_cast<unsigned char>(text[i])), text.size() - i);
    out.append(text.substr(i, len));
    i += len;
    ++chars;
  }
  // Padding counts characters, not bytes: "año" at width 5 is four bytes and gets two blanks, six
  // bytes in all.
  out.append(width - chars, ' ');
}

// Counts the bytes that are not UTF-8 continuation bytes, one per character in valid text.
std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string fit(std::string_view text, std::size_t width) {
  std::string out;
  fitInto(out, text, width);
  return out;
}

// Returns null when the text can be stored, otherwise the reason. The null character has its own
// test because it is valid UTF-8.
const char* unstorableText(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return "contiene un carácter nulo";
  if (!validUtf8(text)) return "no es UTF-8 válido";
  return nullptr;
}

std::string_view rtrim(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // The result is a view into the caller's text and must not outlive it.
  return text;
}

std::string groupThousands(std::string_view digits, char separator) {
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes wherever the digits left are a multiple of three: "1234567" is split after
    // the 1 and the 4. Pass digits without a sign, since every character is counted.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

std::string formatCount(std::int64_t count) {
  // Its size as unsigned: the most negative count has no positive of its own.
  const std::uint64_t size = count < 0 ? 0 - static_cast<std::uint64_t>(count) : static_cast<std::uint64_t>(count);
  // The sign is added after grouping; grouped along with the digits, "-123" would get a separator
  // right after the sign.
  return (count < 0 ? "-" : "") + groupThousands(std::to_string(size));
}

}  // namespace db
