#pragma once
// The arguments of a screen or procedure call: references to the caller's variables, so
// that the caller reads the results from its own variables when the call returns.
#include <cstdint>
#include <initializer_list>
#include <variant>
#include <vector>

#include "db/types.h"

namespace runtime {

// A reference to one of the caller's variables.
using Ref = std::variant<std::int64_t*, std::string*, db::Decimal*, db::Date*, db::DateTime*>;

class Args {
 public:
  Args() = default;
  Args(std::initializer_list<Ref> refs) : refs_(refs) {}
  explicit Args(std::vector<Ref> refs) : refs_(std::move(refs)) {}  // a count known at run time
  std::size_t size() const { return refs_.size(); }
  db::Value get(std::size_t i) const;  // the referenced variable's value
  void put(std::size_t i, const db::Value& value) const;  // writes the variable back
  std::int64_t& integer(std::size_t i) const { return *std::get<std::int64_t*>(refs_.at(i)); }
  std::string& text(std::size_t i) const { return *std::get<std::string*>(refs_.at(i)); }
  db::Decimal& decimal(std::size_t i) const { return *std::get<db::Decimal*>(refs_.at(i)); }
  db::Date& date(std::size_t i) const { return *std::get<db::Date*>(refs_.at(i)); }
  db::DateTime& dateTime(std::size_t i) const { return *std::get<db::DateTime*>(refs_.at(i)); }

 private:
  std::vector<Ref> refs_;
};

}  // namespace runtime
