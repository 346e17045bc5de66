#pragma once
// A benchmark's rows beside the rows they should be: the first row that differs, named.
#include <cstddef>
#include <type_traits>
#include <string>
#include <vector>

namespace bench {

// Empty when `shown` holds `expected`, row by row; else what tells them apart, from the first
// row that differs: "listed 12 rows, not 12: row 3 is 1000045, not 1000052", or the first
// row missing or past the end. `what` names the one that listed them.
template <class Row>
std::string differingRow(const std::string& what, const std::vector<Row>& shown, const std::vector<Row>& expected) {
  if (shown == expected) return {};
  auto text = [](const Row& r) {
    if constexpr (std::is_arithmetic_v<Row>)
      return std::to_string(r);
    else
      return std::string(r);
  };
  std::size_t i = 0;
  while (i < shown.size() && i < expected.size() && shown[i] == expected[i]) ++i;
  std::string out = what + " listed " + std::to_string(shown.size()) + " rows, not " + std::to_string(expected.size()) +
                    ": row " + std::to_string(i + 1);
  if (i == shown.size()) return out + " is missing (" + text(expected[i]) + ")";
  if (i == expected.size()) return out + " is " + text(shown[i]) + ", past the last";
  return out + " is " + text(shown[i]) + ", not " + text(expected[i]);
}

}  // namespace bench
