#pragma once
// The values the general library carries: in array cells, export rows and conversions.
// A number is an exact decimal; a cell never written holds the logical false.
#include <compare>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "db/types.h"

namespace frame {

// A library failure that, as the run time's own errors, goes to the runtime error handler.
class LibraryError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A date with a time of day; empty when its date is empty and its time 0.
using DateTime = db::DateTime;

// Base of the objects a cell may refer to (array objects, stacks, ...).
class Object {
 public:
  virtual ~Object() = default;
};
using ObjectRef = std::shared_ptr<Object>;

struct Null {
  friend bool operator==(const Null&, const Null&) = default;
};

class Value {
 public:
  using Variant = std::variant<bool, db::Decimal, std::string, db::Date, DateTime, ObjectRef, Null>;

  Value() : v_(false) {}
  Value(bool b) : v_(b) {}  // NOLINT: values convert implicitly, as the library's callers write them
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
  Value(T n) : v_(db::Decimal(static_cast<std::int64_t>(n))) {}  // NOLINT
  Value(char) = delete;  // a character would become a logical: write a text
  Value(db::Decimal d) : v_(d) {}                                 // NOLINT
  Value(const char* s) : v_(std::string(s)) {}                    // NOLINT
  Value(std::string s) : v_(std::move(s)) {}                      // NOLINT
  Value(std::string_view s) : v_(std::string(s)) {}               // NOLINT
  Value(db::Date d) : v_(d) {}                                    // NOLINT
  Value(DateTime t) : v_(t) {}                                    // NOLINT
  Value(ObjectRef o) : v_(std::move(o)) {}                        // NOLINT
  static Value null() { return Value(Null{}); }

  // One-letter type: "C" text, "N" number, "D" date, "T" datetime, "L" logical,
  // "O" object, "X" null.
  char type() const;
  bool isLogical() const { return std::holds_alternative<bool>(v_); }
  bool isNumber() const { return std::holds_alternative<db::Decimal>(v_); }
  bool isText() const { return std::holds_alternative<std::string>(v_); }
  bool isDate() const { return std::holds_alternative<db::Date>(v_); }
  bool isDateTime() const { return std::holds_alternative<DateTime>(v_); }
  bool isObject() const { return std::holds_alternative<ObjectRef>(v_); }
  bool isNull() const { return std::holds_alternative<Null>(v_); }

  bool logical() const { return std::get<bool>(v_); }
  const db::Decimal& number() const { return std::get<db::Decimal>(v_); }
  const std::string& text() const { return std::get<std::string>(v_); }
  const db::Date& date() const { return std::get<db::Date>(v_); }
  const DateTime& dateTime() const { return std::get<DateTime>(v_); }
  const ObjectRef& object() const { return std::get<ObjectRef>(v_); }
  template <class T>
  std::shared_ptr<T> as() const {
    return isObject() ? std::dynamic_pointer_cast<T>(object()) : nullptr;
  }

  const Variant& var() const { return v_; }

  // Empty: blank text, 0, the empty date or datetime, false, null.
  bool isEmpty() const;
  // The default display text: numbers as written, dates dd/mm/yyyy, logicals .T./.F.,
  // objects "object", null ".NULL.".
  std::string display() const;

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  explicit Value(Null n) : v_(n) {}
  Variant v_;
};

// Adds b into a: numbers add, texts join, a date (or datetime) plus a number moves by days.
// False, and a unchanged, when the kinds do not go together.
bool addInto(Value& a, const Value& b);
// Same kind and equal; texts compare with trailing blanks disregarded. Nothing when the
// kinds differ (the caller reports a type mismatch).
std::optional<bool> sameValue(const Value& a, const Value& b);
// Order for sorts: by kind first, then by value.
std::weak_ordering compareValues(const Value& a, const Value& b);

// For the cells of spreadsheets, whose numbers are binary floating point.
double toDouble(const db::Decimal& d);
// dd/mm/yyyy, the program's date format; the empty date is blank.
std::string dateText(const db::Date& d);
// A decimal without trailing zeros after the point ("12.5", "3").
std::string plainNumber(const db::Decimal& d);

}  // namespace frame
