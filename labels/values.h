#pragma once
// Small conversions the label procedures share: array cells to numbers and texts, blanks
// removed, and the cancel flag of a long run.
#include <string>
#include <string_view>

#include "db/types.h"
#include "frame/library/value.h"
#include "runtime/dialogs.h"

namespace labels {

inline db::Decimal numberOf(const frame::Value& v) { return v.isNumber() ? v.number() : db::Decimal(0); }
inline std::string textOf(const frame::Value& v) { return v.isText() ? v.text() : std::string(); }

inline std::string trim(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  auto e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

// The cancel prompt between the rows of a run: once the user has said Yes, later calls
// ask nothing and the run keeps leaving its loops.
class CancelFlag {
 public:
  bool poll() {
    if (!set_) set_ = runtime::cancelPrompt();
    return set_;
  }
  bool set() const { return set_; }

 private:
  bool set_ = false;
};

}  // namespace labels
