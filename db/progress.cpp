/*
 * Turns the reports of a working thread into occasional lines for a waiting one. report()
 * overwrites the latest state, from which due() and ended() decide under the same mutex whether a
 * line is owed, and progressLine() words it.
 */
#include "db/progress.h"

#include <utility>

#include "db/types.h"

namespace db {

std::string progressCount(const Progress& p) {
  if (p.total <= 0) return {};
  std::string count =
      formatCount(p.done) + " de " + formatCount(p.total) + (p.unit == Progress::Unit::Rows ? " filas" : " pasos");
  if (p.written) count += " leídas, " + formatCount(*p.written) + " escritas";
  return count;
}

ProgressBoard::ProgressBoard(std::chrono::milliseconds after, std::chrono::milliseconds every, Clock clock)
    : after_(after), every_(every), clock_(std::move(clock)), begun_(now()) {}

std::chrono::steady_clock::time_point ProgressBoard::now() const {
  return clock_ ? clock_() : std::chrono::steady_clock::now();
}

std::optional<ProgressBoard::Shown> ProgressBoard::endOfShown(std::chrono::steady_clock::time_point at) const {
  // A step whose last report equals the last one shown owes no closing line.
  if (!latest_ || !stepShown_ || latest_->total <= 0 || latest_ == lastSaid_) return std::nullopt;
  return Shown{*latest_, std::chrono::duration_cast<std::chrono::seconds>(at - stepBegun_)};
}

void ProgressBoard::report(const Progress& progress) {
  const auto at = now();
  std::lock_guard lock(mutex_);
  if (!latest_ || latest_->step != progress.step) {
    // Assigned only when there is an end, so that a short step never shown does not erase an
    // earlier end still waiting.
    if (auto end = endOfShown(at)) unsaid_ = std::move(end);
    stepBegun_ = at;
    stepShown_ = false;
  }
  latest_ = progress;
}

std::optional<ProgressBoard::Shown> ProgressBoard::due() {
  const auto at = now();
  std::lock_guard lock(mutex_);
  if (unsaid_) {
    lastShown_ = at;
    lastSaid_ = unsaid_->progress;
    return std::exchange(unsaid_, std::nullopt);
  }
  if (!latest_) return std::nullopt;
  const bool paced = at - begun_ >= after_ && (!lastShown_ || at - *lastShown_ >= every_);
  // With after_ 2 s and every_ 10 s, a line at 10 s and a step begun at 11 s, this shows the step
  // at 13 s, not 20 s.
  const bool stepLasts = !stepShown_ && at - stepBegun_ >= after_;
  if (!paced && !stepLasts) return std::nullopt;
  lastShown_ = at;
  stepShown_ = true;
  lastSaid_ = latest_;
  return Shown{*latest_, std::chrono::duration_cast<std::chrono::seconds>(at - stepBegun_)};
}

std::optional<ProgressBoard::Shown> ProgressBoard::ended() {
  const auto at = now();
  std::lock_guard lock(mutex_);
  // While an end waits here the current step has not been shown, so nothing else is owed.
  if (unsaid_) return std::exchange(unsaid_, std::nullopt);
  auto end = endOfShown(at);
  if (end) lastSaid_ = end->progress;
  return end;
}

std::string progressLine(const ProgressBoard::Shown& shown) {
  const std::string count = progressCount(shown.progress);
  if (!count.empty()) return shown.progress.step + ": " + count;
  // The cast to seconds truncates: 999 ms counts as 0.
  if (shown.inStep.count() < 1) return shown.progress.step;
  return shown.progress.step + ": " + std::to_string(shown.inStep.count()) + " s";
}

}  // namespace db
