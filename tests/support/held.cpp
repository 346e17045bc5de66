#include "tests/support/held.h"

#include <gtest/gtest.h>

#include <variant>

namespace testsupport {

namespace {
db::Spec specOf(const db::Value& v) {
  if (std::holds_alternative<std::string>(v)) return db::text(static_cast<int>(std::get<std::string>(v).size()));
  if (std::holds_alternative<db::Date>(v)) return db::date();
  if (std::holds_alternative<db::DateTime>(v)) return db::dateTime();
  if (std::holds_alternative<db::Decimal>(v)) return db::decimal(18, std::get<db::Decimal>(v).scale());
  return db::integer(18);
}
}  // namespace

db::Status tryHold(db::Connection& other, const std::string& sql, const std::vector<db::Value>& params) {
  db::Shape shape;
  for (const auto& p : params) shape.params.push_back(specOf(p));
  shape.rowsOnly = true;
  auto& s = other.declare({"TEST", "HOLD " + sql}, db::Sql(sql), db::Write::Lock, shape);
  for (std::size_t i = 0; i < params.size(); ++i) s.set(static_cast<int>(i) + 1, params[i]);
  db::Status st = s.firstOnly(db::Lock::Report);
  s.release();
  return st;
}

void holdRows(db::Connection& other, const std::string& sql, const std::vector<db::Value>& params) {
  const db::Status st = tryHold(other, sql, params);
  ASSERT_TRUE(st.ok()) << sql << ": " << db::errorText(st);
}

bool heldElsewhere(db::Connection& other, const std::string& sql, const std::vector<db::Value>& params) {
  const bool held = tryHold(other, sql, params).code == db::kLocked;
  (void)other.commit();
  return held;
}

}  // namespace testsupport
