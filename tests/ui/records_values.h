#pragma once
// The values the road test types into a record's fields, and how it reads back what the
// window shows as a value of the field's type.
#include <QString>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "db/types.h"
#include "runtime/field.h"

namespace roadtest {

// The values a field's own rule alone takes, where no sample guesses them: a VAT class, a
// tax id (two digits from 1 to 22, six not all 0, "00", one, its check digit), a supplier's
// dollar list (another list than its peso one, which takes the road's number), a withholding
// line's VAT code (0 to 20).
inline std::vector<std::string> ownValues(const runtime::Field& f, int n) {
  if (f.name() == "ItemIVA") return {"IV", "IC", "CV", "CC"};
  if (f.name() == "Ruc_acreed") return {"211234560019"};
  if (f.name() == "ProvLst2") return {std::to_string(n + 500), "0"};
  if (f.name() == "DGIRIVA") return {std::to_string(n % 20 + 1)};
  return {};
}

// The values to try in a line edit, the likeliest first: each road types values of its
// own (n), so that what each stored is told apart; when the field refuses one, the next.
inline std::vector<std::string> samples(const runtime::Field& f, int n) {
  const char letter = static_cast<char>('A' + n % 26);
  const db::Spec& spec = f.spec();
  if (auto own = ownValues(f, n); !own.empty()) return own;
  switch (spec.type) {
    case db::Type::Integer:
    case db::Type::Decimal: {
      // A whole number of four digits is a year first (a model's year); last, none.
      std::vector<std::string> out = {std::to_string(n), "1", std::to_string(n % 9 + 1), "0"};
      const std::string& mask = f.maskText();
      if (spec.type == db::Type::Integer && spec.width == 4 && (mask.empty() || mask == "9999"))
        out.insert(out.begin(), std::to_string(1990 + n % 30));
      return out;
    }
    case db::Type::Text: {
      // A code a mask of nines takes, a name otherwise.
      const std::string& mask = f.maskText();
      if (!mask.empty() && mask.find_first_not_of('9') == std::string::npos)
        return {std::to_string(n % 90 + 10).substr(0, mask.size()), "1"};
      if (spec.width < 2) return {std::string(1, letter), "S", "1"};
      // A name of the road's own where it fits: a second record with the same text is
      // refused by some records (an alternate code).
      const std::string own = "R" + std::to_string(n);
      const std::size_t width = static_cast<std::size_t>(spec.width);
      const std::size_t room = mask.empty() ? width : std::min(mask.size(), width);
      std::vector<std::string> out;
      if (own.size() <= room) out.push_back(own);
      for (std::string other : {std::string("R") + letter, std::string(1, letter), std::string("1"), std::string("S")})
        out.push_back(other);
      return out;
    }
    case db::Type::Date: {
      // Typed as the user does, two-digit years on both sides of the century's turn
      // (40-99 the 1900s, 00-39 the 2000s).
      char text[16];
      const int day = n % 28 + 1, month = n % 12 + 1, year = n % 2 ? 85 : 25;
      std::snprintf(text, sizeof text, "%02d%02d%02d", day, month, year);
      return {text};
    }
    case db::Type::DateTime: {
      char text[16];
      std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d", n % 28 + 1, n % 12 + 1, n % 2 ? 85 : 25, n % 24, n % 60);
      return {text};
    }
    default: return {};
  }
}

// What the window shows, as a value of the field's type (none: not one).
inline std::optional<db::Value> valueOf(const runtime::Field& f, const QString& shown) {
  return runtime::parseValue(shown.toStdString(), f.spec(), f.maskText());
}

// Shows nothing, or the empty value of its type (a number's 0, an empty date).
inline bool blank(const runtime::Field& f, const QString& shown) {
  auto v = valueOf(f, shown.trimmed());
  return shown.trimmed().isEmpty() || (v && *v == db::emptyValue(f.spec()));
}

// Two values alike as the field shows them (a text's trailing blanks, a decimal's scale).
inline std::string asShown(const db::Spec& spec, const std::string& mask, const db::Value& v) {
  std::string s = runtime::formatValue(v, spec, mask);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  return s;
}

// The table column a field stands for.
inline std::string columnOf(const runtime::Field& f) { return f.columnName().empty() ? f.name() : f.columnName(); }

// The n-th key of the field's type.
inline std::string keyFor(const runtime::Field& f, int n) {
  switch (f.spec().type) {
    case db::Type::Integer:
    case db::Type::Decimal: return std::to_string(n);
    case db::Type::Text:
      return f.spec().width >= 3 ? "K" + std::to_string(n) : std::string(1, static_cast<char>('A' + n % 26));
    default: return {};
  }
}

// A key that sorts before the one given, of its type (none: the least there is).
inline std::optional<db::Value> keyBefore(const db::Value& key) {
  if (auto* n = std::get_if<std::int64_t>(&key)) return *n > 1 ? std::optional<db::Value>(*n - 1) : std::nullopt;
  if (auto* d = std::get_if<db::Decimal>(&key))
    return *d > db::Decimal(1) ? std::optional<db::Value>(*d - db::Decimal(1)) : std::nullopt;
  if (auto* d = std::get_if<db::Date>(&key))
    return d->toDays() > 1 ? std::optional<db::Value>(d->addDays(-1)) : std::nullopt;
  if (auto* t = std::get_if<std::string>(&key)) {
    std::string s = t->substr(0, t->find_last_not_of(' ') + 1);
    if (s.size() > 1) return db::Value(s.substr(0, s.size() - 1));  // a prefix sorts first
    if (s.size() == 1 && s[0] > '0') return db::Value(std::string(1, static_cast<char>(s[0] - 1)));
  }
  return std::nullopt;
}

// Without the blanks at both ends; a control character stays, to be seen.
inline QString withoutBlanks(const QString& s) {
  qsizetype from = 0, to = s.size();
  while (from < to && s[from] == ' ') ++from;
  while (to > from && s[to - 1] == ' ') --to;
  return s.mid(from, to - from);
}

// A character below 32 or 127: no single-line field stores one.
inline bool controlIn(const QString& s) {
  for (QChar c : s)
    if (c.unicode() < 32 || c.unicode() == 127) return true;
  return false;
}

}  // namespace roadtest
