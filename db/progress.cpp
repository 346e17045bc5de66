#include "db/progress.h"

#include <utility>

namespace db {
namespace {

// Thousands apart by commas, as the program writes its numbers.
std::string grouped(std::int64_t n) {
  std::string digits = std::to_string(n < 0 ? -n : n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return n < 0 ? "-" + out : out;
}

}  // namespace

std::string progressCount(const Progress& p) {
  if (p.total <= 0) return {};
  std::string count = grouped(p.done) + " de " + grouped(p.total) + (p.unit == Progress::Unit::Rows ? " filas" : " pasos");
  if (p.written) count += " leídas, " + grouped(*p.written) + " escritas";
  return count;
}

ProgressBoard::ProgressBoard(std::chrono::milliseconds after, std::chrono::milliseconds every, Clock clock)
    : after_(after), every_(every), clock_(std::move(clock)), begun_(now()) {}

std::chrono::steady_clock::time_point ProgressBoard::now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

void ProgressBoard::report(const Progress& progress) {
  const auto at = now();
  std::lock_guard lock(mutex_);
  if (!latest_ || latest_->step != progress.step) stepBegun_ = at;
  latest_ = progress;
}

std::optional<ProgressBoard::Shown> ProgressBoard::due() {
  const auto at = now();
  std::lock_guard lock(mutex_);
  if (!latest_ || at - begun_ < after_ || (lastShown_ && at - *lastShown_ < every_)) return std::nullopt;
  lastShown_ = at;
  return Shown{*latest_, std::chrono::duration_cast<std::chrono::seconds>(at - stepBegun_)};
}

std::string progressLine(const ProgressBoard::Shown& shown) {
  const std::string count = progressCount(shown.progress);
  return shown.progress.step + ": " + (count.empty() ? std::to_string(shown.inStep.count()) + " s" : count);
}

}  // namespace db
