#pragma once
// What the files of the pick-list pattern share. Not for lists: they declare through picklist.h.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "db/types.h"
#include "screens/picklist/picklist.h"

namespace screens::picklist {

inline bool endsWith(std::string_view s, std::string_view tail) {
  std::string_view t = db::rtrim(s);
  return t.size() >= tail.size() && t.substr(t.size() - tail.size()) == tail;
}

inline bool isTextFilter(const PickFilter& f) { return f.like || endsWith(f.caption, "::"); }

// The range of character codes that holds every text of a column `width` wide that a
// pattern matches: from its prefix (cut to the column) to the text above every text that
// begins with it. None for an empty prefix.
std::optional<std::pair<std::string, std::string>> prefixRange(std::string_view pattern, int width);

}  // namespace screens::picklist
