#pragma once
// How far a long piece of work is: told by the thread that does it, shown by the one that
// waits for it (the program's start, the init tool) once it lasts.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace db {

struct Progress {
  enum class Unit { Rows, Steps };
  std::string step;       // what is being done, in Spanish ("Copiando las filas de la tabla PRODUC")
  std::int64_t done = 0;  // of total
  std::int64_t total = 0; // 0: a step that one statement does, whose length nobody tells
  Unit unit = Unit::Rows;
  // Of the rows done, those written, where some are read and left (a load of CSV files).
  std::optional<std::int64_t> written{};
  friend bool operator==(const Progress&, const Progress&) = default;
};
using ProgressReport = std::function<void(const Progress&)>;
// Asked by a long work after each statement that changes the database: true once whoever
// waits for it wants it stopped (the session has ended). The work stops there and undoes
// what it did, so that the database stays as it was.
using StopAsked = std::function<bool()>;

// "250,000 de 1,000,000 filas", "2 de 14 pasos", "250,000 de 600,000 filas leídas, 249,000
// escritas"; empty for a step without a count.
std::string progressCount(const Progress& progress);

// The latest report of a work on another thread, kept with the time its step began. The
// waiting thread asks what to show: nothing until the work has lasted `after` (a work that
// ends sooner shows nothing at all), then the latest report, again at most every `every`;
// and a step that lasts `after` is shown then, whenever the last line came, so that no step
// that lasts goes unsaid between two lines. A step shown with a count is followed to the
// count it ended at: that is shown at once when the next step begins, or at the work's end.
class ProgressBoard {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;
  // The work begins now, by `clock` (the steady clock when empty).
  ProgressBoard(std::chrono::milliseconds after, std::chrono::milliseconds every, Clock clock = {});
  ProgressBoard(const ProgressBoard&) = delete;
  ProgressBoard& operator=(const ProgressBoard&) = delete;

  // From the working thread; the board must outlive the work that reports to it.
  void report(const Progress& progress);
  ProgressReport reporter() {
    return [this](const Progress& p) { report(p); };
  }

  struct Shown {
    Progress progress;
    std::chrono::seconds inStep{0};  // how long its step has lasted
  };
  // From the waiting thread: what to show now, if it is time to; none before any report.
  std::optional<Shown> due();
  // From the waiting thread once the work has ended: the count its last step shown ended
  // at, if that was not shown.
  std::optional<Shown> ended();

  // From the waiting thread: the work is to stop at its next statement; it asks stopAsked().
  void stop() { stopped_ = true; }
  StopAsked stopAsked() {
    return [this] { return stopped_.load(); };
  }

 private:
  std::chrono::steady_clock::time_point now() const;
  const std::chrono::milliseconds after_, every_;
  const Clock clock_;
  const std::chrono::steady_clock::time_point begun_;
  std::mutex mutex_;
  std::optional<Progress> latest_;
  std::chrono::steady_clock::time_point stepBegun_{};
  bool stepShown_ = false;
  std::optional<Progress> lastSaid_;   // the latest report shown
  std::optional<Shown> unsaid_;        // the end of a step shown with a count, not yet shown
  std::optional<Shown> endOfShown(std::chrono::steady_clock::time_point at) const;
  std::optional<std::chrono::steady_clock::time_point> lastShown_;
  std::atomic<bool> stopped_{false};
};

// One line of what is shown: "Creando el índice de trigramas de PRODUC.Des_prod: 250,000 de
// 1,000,000 filas", or with the seconds its step has lasted when it has no count ("...: 3 s"),
// none before its first second ("Confirmando la carga").
std::string progressLine(const ProgressBoard::Shown& shown);

}  // namespace db
