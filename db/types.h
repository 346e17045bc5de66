#pragma once
// Value types of the database: exact decimals, dates whose empty value is 0001-01-01,
// and the descriptors of typed parameters and columns.
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace db {

// A decimal result past the 64-bit range of units at its scale.
class DecimalOverflow : public std::overflow_error {
 public:
  DecimalOverflow() : std::overflow_error("desbordamiento decimal") {}
};

// Fixed-point decimal: units * 10^-scale. Money, rates, percentages, quantities and
// decimal keys are kept in it; never binary floating point.
class Decimal {
 public:
  static constexpr int kMaxScale = 9;

  constexpr Decimal() = default;
  constexpr Decimal(std::int64_t whole) : units_(whole) {}  // NOLINT: implicit from integers
  static constexpr Decimal fromUnits(std::int64_t units, int scale) { return Decimal(units, scale); }
  // "12.345", "-0.5", " 7 ", "1,234.50" (thousands separators allowed); empty text is 0.
  static std::optional<Decimal> parse(std::string_view text);

  constexpr std::int64_t units() const { return units_; }
  constexpr int scale() const { return scale_; }
  bool isZero() const { return units_ == 0; }
  bool isNegative() const { return units_ < 0; }

  // Rounds half away from zero when the scale shrinks. Arithmetic and rescaling throw
  // DecimalOverflow when the result does not fit.
  Decimal rescaled(int scale) const;
  // Whole part, truncated toward zero.
  std::int64_t truncated() const;
  // Plain text with exactly scale() decimals: "-12.340".
  std::string toString() const;

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, const Decimal& b);  // scale: sum, capped, rounded
  Decimal& operator+=(const Decimal& b) { return *this = *this + b; }
  Decimal& operator-=(const Decimal& b) { return *this = *this - b; }
  // Quotient rounded half away from zero to the given scale; division by zero gives 0.
  Decimal dividedBy(const Decimal& divisor, int scale) const;

  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);
  friend bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

 private:
  constexpr Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) {}
  std::int64_t units_ = 0;
  int scale_ = 0;
};

// Calendar date. The empty date is 0001-01-01; no column is ever NULL.
class Date {
 public:
  constexpr Date() = default;  // the empty date
  constexpr Date(int year, int month, int day) : y_(year), m_(month), d_(day) {}
  static Date today();
  static std::optional<Date> parseIso(std::string_view text);  // "YYYY-MM-DD" (time part ignored)
  static bool valid(int year, int month, int day);

  constexpr int year() const { return y_; }
  constexpr int month() const { return m_; }
  constexpr int day() const { return d_; }
  constexpr bool isEmpty() const { return y_ == 1 && m_ == 1 && d_ == 1; }

  std::int64_t toDays() const;  // days since 0001-01-01
  static Date fromDays(std::int64_t days);
  Date addDays(std::int64_t n) const { return fromDays(toDays() + n); }
  int weekday() const;  // 1 Sunday .. 7 Saturday
  std::string toIso() const;

  friend constexpr auto operator<=>(const Date&, const Date&) = default;

 private:
  int y_ = 1, m_ = 1, d_ = 1;
};

// A date with the time of day to the second. The empty date-time is 0001-01-01 00:00:00;
// no column is ever NULL.
struct DateTime {
  Date date;
  int seconds = 0;  // since midnight, 0 to 86399

  static DateTime now();
  // "YYYY-MM-DD HH:MM:SS" (a "T" for the blank, a fraction of a second, and a missing time
  // or missing seconds are taken too); an impossible date or time gives nothing.
  static std::optional<DateTime> parseIso(std::string_view text);
  static bool valid(int year, int month, int day, int hour, int minute, int second);
  static DateTime of(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return {Date(year, month, day), hour * 3600 + minute * 60 + second};
  }

  int hour() const { return seconds / 3600; }
  int minute() const { return seconds / 60 % 60; }
  int second() const { return seconds % 60; }
  bool isEmpty() const { return date.isEmpty() && seconds == 0; }
  // The same date-time without its seconds.
  DateTime toMinute() const { return {date, seconds - seconds % 60}; }
  std::string toIso() const;  // "YYYY-MM-DD HH:MM:SS"

  friend constexpr auto operator<=>(const DateTime&, const DateTime&) = default;
};

// Kinds of bound value. Integer covers short and long codes and the 15-digit product code.
enum class Type { Integer, Decimal, Text, Date, DateTime };

// A parameter's or a column's type with its width (text length, or total digits) and scale.
struct Spec {
  Type type = Type::Integer;
  int width = 0;
  int scale = 0;
  friend bool operator==(const Spec&, const Spec&) = default;
};
inline constexpr Spec integer(int digits = 9) { return {Type::Integer, digits, 0}; }
inline constexpr Spec decimal(int digits, int scale) { return {Type::Decimal, digits, scale}; }
inline constexpr Spec text(int width) { return {Type::Text, width, 0}; }
inline constexpr Spec date() { return {Type::Date, 10, 0}; }
inline constexpr Spec dateTime() { return {Type::DateTime, 19, 0}; }

// A value of any bound type, as screens and generic code carry it.
using Value = std::variant<std::int64_t, Decimal, std::string, Date, DateTime>;
// The empty value of a type: 0, 0 at the scale, blanks of the width, the empty date or
// date-time.
Value emptyValue(const Spec& spec);

// Blank-pads or cuts a text to its width.
std::string fit(std::string_view text, std::size_t width);
// The same into a string whose room is reused (a fetched column, row after row).
void fitInto(std::string& out, std::string_view text, std::size_t width);
// Characters, not bytes, of a UTF-8 text: the layer pads and cuts texts by characters.
std::size_t characters(std::string_view text);
// Why no column can hold a text ("contiene un carácter nulo", "no es UTF-8 válido"); nullptr
// when one can.
const char* unstorableText(std::string_view text);
// Removes trailing blanks.
std::string_view rtrim(std::string_view text);
// Well-formed UTF-8: no overlong forms, surrogates or code points past Unicode.
bool validUtf8(std::string_view text);
// The UTF-8 bytes of a code point (one of Unicode's, not a surrogate).
std::string utf8Of(std::uint32_t codePoint);

// Whole digits with their thousands apart, as the program writes its numbers: "1,234,567".
std::string groupThousands(std::string_view digits, char separator = ',');
// A count as the program's windows write it, and its tools too: "500,000", "-1,234".
std::string formatCount(std::int64_t count);

}  // namespace db
