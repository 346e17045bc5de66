#pragma once
// What the files of the pick-list pattern share. Not for lists: they declare through picklist.h.
#include <string_view>

#include "db/types.h"
#include "screens/picklist/picklist.h"

namespace screens::picklist {

inline bool endsWith(std::string_view s, std::string_view tail) {
  std::string_view t = db::rtrim(s);
  return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail;
}

inline bool isTextFilter(const PickFilter& f) { return f.like || endsWith(f.caption, "::"); }

}  // namespace screens::picklist
