#include "runtime/settings.h"

#include <cctype>
#include <cstdio>

namespace runtime {
namespace {
ModuleSettings& state() {
  static ModuleSettings s;
  return s;
}
bool allDigits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}
int toInt(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}
}  // namespace

void applyModuleSettings() { state() = ModuleSettings{}; }
const ModuleSettings& moduleSettings() { return state(); }

int expandYear(int y) {
  const auto& s = state();
  return y >= s.rollover ? s.century * 100 + y : (s.century + 1) * 100 + y;
}

std::string formatDate(const db::Date& d) {
  if (d.isEmpty()) return "  /  /    ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
  return buf;
}

std::string formatShortDate(const db::Date& d) {
  if (d.isEmpty()) return "  /  /  ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", d.day(), d.month(), d.year() % 100);
  return buf;
}

std::optional<db::Date> parseDate(std::string_view text) {
  std::string t;
  for (char c : text)
    if (c != ' ') t += c;
  if (t.empty() || t == "//") return db::Date{};
  std::string_view dd, mm, yy;
  std::string_view v = t;
  if (auto a = v.find('/'); a != std::string_view::npos) {
    auto b = v.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    dd = v.substr(0, a);
    mm = v.substr(a + 1, b - a - 1);
    yy = v.substr(b + 1);
  } else if (v.size() == 6 || v.size() == 8) {
    dd = v.substr(0, 2);
    mm = v.substr(2, 2);
    yy = v.substr(4);
  } else {
    return std::nullopt;
  }
  if (!allDigits(dd) || !allDigits(mm) || !allDigits(yy) || dd.size() > 2 || mm.size() > 2)
    return std::nullopt;
  int year = toInt(yy);
  if (yy.size() <= 2)
    year = expandYear(year);
  else if (yy.size() != 4)
    return std::nullopt;
  int day = toInt(dd), month = toInt(mm);
  if (!db::Date::valid(year, month, day)) return std::nullopt;
  return db::Date(year, month, day);
}

std::string formatTime(int seconds) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return buf;
}

std::string formatDateTime(const db::DateTime& t) {
  if (t.isEmpty()) return "  /  /     :  ";
  char buf[32];
  std::snprintf(buf, sizeof buf, " %02d:%02d", t.hour(), t.minute());
  return formatShortDate(t.date) + buf;
}

namespace {
// A day as parseDate reads it and a time "hh:mm[:ss]" whose places left blank are zeros.
std::optional<db::DateTime> dateAndTime(std::string_view datePart, std::string_view timePart) {
  auto date = parseDate(datePart);
  if (!date) return std::nullopt;
  std::string t;
  for (char c : timePart)
    if (c != ' ') t += c;
  int parts[3] = {0, 0, 0};
  if (t.find_first_not_of(':') != std::string::npos) {
    int n = 0;
    std::size_t from = 0;
    for (;;) {
      const std::size_t colon = t.find(':', from);
      const std::string_view piece = std::string_view(t).substr(from, colon == std::string::npos ? std::string::npos : colon - from);
      // A place left blank in the mask is a zero.
      if (n == 3 || (!piece.empty() && !allDigits(piece)) || piece.size() > 2) return std::nullopt;
      parts[n++] = toInt(piece);
      if (colon == std::string::npos) break;
      from = colon + 1;
    }
    if (n < 2) return std::nullopt;
    // A time on no day is no date-time.
    if (date->isEmpty()) return std::nullopt;
  }
  if (!db::DateTime::valid(date->year(), date->month(), date->day(), parts[0], parts[1], parts[2]))
    return std::nullopt;
  return db::DateTime{*date, parts[0] * 3600 + parts[1] * 60 + parts[2]};
}
}  // namespace

std::optional<db::DateTime> parseDateTime(std::string_view text) {
  // The time follows the last blank before the first colon, the blank of the mask that an
  // edit mask keeps when it gives its text without the places left blank ("// :",
  // "05/03/24 :"); with none, it is the two places before the colon and what follows.
  std::string_view datePart = text, timePart;
  if (auto colon = text.find(':'); colon != std::string_view::npos) {
    if (const std::size_t blank = text.rfind(' ', colon); blank != std::string_view::npos)
      return dateAndTime(text.substr(0, blank), text.substr(blank + 1));
    const std::size_t start = colon >= 2 ? colon - 2 : 0;
    datePart = text.substr(0, start);
    timePart = text.substr(start);
  } else {
    // Without a colon there is no time: what follows a blank would be read as the year.
    auto first = text.find_first_not_of(' '), last = text.find_last_not_of(' ');
    if (first != std::string_view::npos && text.substr(first, last - first + 1).find(' ') != std::string_view::npos)
      return std::nullopt;
  }
  return dateAndTime(datePart, timePart);
}

std::string formatDecimal(const db::Decimal& value, int scale, bool separators) {
  std::string plain = value.rescaled(scale).toString();
  if (!separators) return plain;
  bool neg = !plain.empty() && plain[0] == '-';
  std::string digits = neg ? plain.substr(1) : plain;
  auto dot = digits.find('.');
  std::string whole = digits.substr(0, dot);
  std::string frac = dot == std::string::npos ? "" : digits.substr(dot);
  return (neg ? "-" : "") + db::groupThousands(whole, state().separator) + frac;
}

}  // namespace runtime
