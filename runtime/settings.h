#pragma once
// Per-module settings that every screen's load step and every nested procedure apply:
// dates day/month/year, two-digit years 40-99 as 19xx and 00-39 as 20xx, 24-hour clock,
// decimal point "." and thousands separator ",".
#include <optional>
#include <string>
#include <string_view>

#include "db/types.h"

namespace runtime {

struct ModuleSettings {
  int century = 19;
  int rollover = 40;
  char point = '.';
  char separator = ',';
};

// Applies the settings again (idempotent); every screen load and nested procedure calls it.
void applyModuleSettings();
const ModuleSettings& moduleSettings();

// "dd/mm/yyyy"; the empty date shows blank ("  /  /    ").
std::string formatDate(const db::Date& date);
// "dd/mm/yy" as screen headers show the day.
std::string formatShortDate(const db::Date& date);
// Reads "d/m/yy", "dd/mm/yyyy", "ddmmyy", "ddmmyyyy"; blank gives the empty date;
// anything else, or an impossible day, gives nothing.
std::optional<db::Date> parseDate(std::string_view text);
// Two-digit years through the century window.
int expandYear(int twoDigits);
// "hh:mm:ss" on the 24-hour clock.
std::string formatTime(int seconds);
// "dd/mm/yy hh:mm", as date-times are entered: to the minute; the empty one shows blank
// ("  /  /     :  ").
std::string formatDateTime(const db::DateTime& value);
// Reads a date as parseDate does, then "hh:mm" (or "hh:mm:ss"; none or blank is midnight);
// blank gives the empty date-time; an impossible day or time gives nothing.
std::optional<db::DateTime> parseDateTime(std::string_view text);

// A decimal with its scale and thousands separators when asked: "1,234.50".
std::string formatDecimal(const db::Decimal& value, int scale, bool separators = false);

}  // namespace runtime
