/*
 * Makes the checks a field runs on its value: each function returns a closure holding copies of
 * its limits, which gives true to pass, or shows a message and gives false.
 */
#include "screens/maintenance/rules.h"

#include <algorithm>

#include "runtime/dialogs.h"
#include "screens/maintenance/maintenance.h"

namespace screens::rules {

namespace {
// Returns false so that it can end a rule's || expression; an empty message falls back to the
// range message.
bool refuse(const runtime::Field& f, const std::string& message) {
  if (message.empty()) return outOfRange(f);
  runtime::message(message);
  return false;
}
}  // namespace

runtime::Field::Rule notNegative() { return atLeast(0); }

runtime::Field::Rule atLeast(std::int64_t lowest, std::string message) {
  return [lowest, message](runtime::Field& f) { return f.integer() >= lowest || refuse(f, message); };
}

runtime::Field::Rule notNegativeAmount() {
  return [](runtime::Field& f) { return !(f.decimal() < db::Decimal(0)) || outOfRange(f); };
}

runtime::Field::Rule range(std::int64_t lowest, std::int64_t highest) {
  return [lowest, highest](runtime::Field& f) {
    return (f.integer() >= lowest && f.integer() <= highest) || outOfRange(f);
  };
}

runtime::Field::Rule notZero(std::string message) {
  return [message](runtime::Field& f) {
    // Tested before zero: -1 gets the range message, 0 the given one, and 5 passes.
    if (f.integer() < 0) return outOfRange(f);
    return f.integer() != 0 || refuse(f, message);
  };
}

runtime::Field::Rule oneOf(std::vector<std::string> values) {
  return [values](runtime::Field& f) {
    // The field's text is compared trimmed, so a listed value with padding would not match.
    return std::find(values.begin(), values.end(), f.trimmed()) != values.end() || outOfRange(f);
  };
}

}  // namespace screens::rules
