/*
 * Moves values between db::Value and the caller's variables that an argument list points to.
 */
#include "runtime/args.h"

#include <type_traits>

namespace runtime {

db::Value Args::get(std::size_t i) const {
  return std::visit([](auto* p) -> db::Value { return *p; }, refs_.at(i));
}

void Args::put(std::size_t i, const db::Value& v) const {
  std::visit(
      [&v](auto* p) {
        using T = std::remove_pointer_t<decltype(p)>;
        // A value of another type leaves the caller's variable as it was.
        if (auto* x = std::get_if<T>(&v)) *p = *x;
      },
      refs_.at(i));
}

}  // namespace runtime
