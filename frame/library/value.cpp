/*
 * Answers questions about a Value and formats it by branching on the index of its variant, so each
 * switch here relies on the order in which value.h lists the alternatives. Display goes through
 * dateText for both date kinds, while addInto, sameValue and compareValues first check that the
 * kinds fit.
 */
#include "frame/library/value.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace frame {

char Value::type() const {
  // Indexed by the variant's position: a new or moved alternative needs its letter moved too, and
  // the case numbers below with it.
  static constexpr char kLetters[] = {'L', 'N', 'C', 'D', 'T', 'O', 'X'};
  return kLetters[v_.index()];
}

bool Value::isEmpty() const {
  switch (v_.index()) {
    case 0: return !logical();
    case 1: return number().isZero();
    case 2: return text().find_first_not_of(' ') == std::string::npos;
    case 3: return date().isEmpty();
    case 4: return dateTime().isEmpty();
    case 5: return !object();
    default: return true;
  }
}

std::string dateText(const db::Date& d) {
  // Ten characters, as wide as a filled date, so columns stay aligned.
  if (d.isEmpty()) return "  /  /    ";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.day(), d.month(), d.year());
  return buf;
}

double toDouble(const db::Decimal& d) { return std::strtod(d.toString().c_str(), nullptr); }

std::string plainNumber(const db::Decimal& d) {
  std::string s = d.toString();
  // Without a point the zeros are significant: "100" stays whole, while "3.00" shrinks to "3." and
  // then "3".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s;
}

std::string Value::display() const {
  switch (v_.index()) {
    case 0: return logical() ? ".T." : ".F.";
    case 1: return number().toString();
    case 2: return text();
    case 3: return dateText(date());
    case 4: {
      const auto& t = dateTime();
      char buf[32];
      std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", t.seconds / 3600, t.seconds / 60 % 60,
                    t.seconds % 60);
      return dateText(t.date) + buf;
    }
    case 5: return "object";
    default: return ".NULL.";
  }
}

bool addInto(Value& a, const Value& b) {
  if (a.isNumber() && b.isNumber()) {
    a = a.number() + b.number();
  } else if (a.isText() && b.isText()) {
    a = a.text() + b.text();
  } else if (a.isDate() && b.isNumber()) {
    // Only whole days count: adding 1.9 moves the date by 1.
    a = a.date().addDays(b.number().truncated());
  } else if (a.isDateTime() && b.isNumber()) {
    DateTime t = a.dateTime();
    t.date = t.date.addDays(b.number().truncated());
    a = t;
  } else {
    return false;
  }
  return true;
}

std::optional<bool> sameValue(const Value& a, const Value& b) {
  if (a.var().index() != b.var().index()) return std::nullopt;
  if (a.isText()) return db::rtrim(a.text()) == db::rtrim(b.text());
  // Objects are equal only when both point to the same instance; two nulls are equal.
  return a == b;
}

std::weak_ordering compareValues(const Value& a, const Value& b) {
  if (a.var().index() != b.var().index()) return a.var().index() <=> b.var().index();
  switch (a.var().index()) {
    case 0: return a.logical() <=> b.logical();
    case 1: return a.number() <=> b.number();
    case 2: return db::rtrim(a.text()) <=> db::rtrim(b.text());
    case 3: return a.date() <=> b.date();
    case 4: return a.dateTime() <=> b.dateTime();
    // Objects and nulls have no order among themselves, so a sort sees them as ties even where
    // sameValue tells them apart.
    default: return std::weak_ordering::equivalent;
  }
}

}  // namespace frame
