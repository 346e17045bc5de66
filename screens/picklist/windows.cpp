// PostgreSQL, a load that looks for a text in its walk's first rows by reading them as the
// list's first rows: windows of the walk, each read with the list's statement, until what
// they held tells whether the walk goes on or the rows the text's trigram index finds follow.
#include <stdexcept>

#include "db/schema.h"
#include "db/search.h"
#include "screens/picklist/picklist.h"

namespace screens {

db::Statement& PickList::windowOf(Plan& p, Find find) {
  db::Statement*& window = p.windows[find == Find::Range ? 1 : 0];
  if (!window) {
    std::vector<std::string> order, columns;
    for (const auto& name : spec_.paging->after) order.emplace_back(name.substr(name.rfind('.') + 1));
    if (const db::TableDef* table = db::schema().table(spec_.table))
      for (const db::ColumnDef& c : table->columns) columns.push_back(c.name);
    const auto sql = db::walkWindow(planSql(p), order, columns, pagingPositions(), find == Find::Range);
    if (!sql) throw std::logic_error(spec_.info.module + ": no window of its walk");
    const std::size_t lead = pagingColumns_.size();
    const db::Shape& read = firstOf(p).shape();
    db::Shape shape;
    // The window's start and rows, for its keys and for its rows.
    for (int twice = 0; twice < 2; ++twice) {
      for (std::size_t k = 0; k < lead; ++k) shape.params.push_back(p.bindings[k].spec);
      shape.params.push_back(db::integer(9));
    }
    shape.params.insert(shape.params.end(), read.params.begin(), read.params.end());
    shape.params.push_back(db::integer(9));  // the read's bound again
    shape.params.push_back(db::integer(9));  // below which the scans are turned off
    shape.columns = read.columns;
    shape.columns.push_back(db::integer(9));  // the rows it gave
    shape.columns.push_back(db::integer(9));  // the rows of the window
    for (std::size_t k = 0; k < lead; ++k) shape.columns.push_back(*spec_.columns[pagingColumns_[k] - 1].spec);
    for (int c = 1; c < db::countColumns(db::Backend::Postgres); ++c) shape.columns.push_back(db::text(0));
    shape.unprepared = true;  // planned for its values, as every read of a filter
    window = &db::conn().declare(planName(p, find == Find::Range ? "[@" : "[%"), db::Sql(*sql), db::Write::No,
                                 std::move(shape));
  }
  return *window;
}

bool PickList::openWindow(const std::vector<db::Value>* from, int rows, int limit, int below) {
  Plan& walk = plans_[*walkInstead_];
  const Find find = plans_[*foundInstead_].form.find;
  db::Statement& s = windowOf(walk, find);
  if (reading_ && reading_ != &s) reading_->release();
  reading_ = &s;
  std::vector<db::Value> start;
  if (from)
    start = *from;
  else
    for (std::size_t k = 0; k < pagingColumns_.size(); ++k) start.push_back(pagingStart(k));
  int at = 0;
  for (int twice = 0; twice < 2; ++twice) {
    for (const db::Value& v : start) s.set(++at, v);
    s.set(++at, std::int64_t{rows});
  }
  at = bindPlan(s, at, walk, &start, limit);
  s.set(++at, std::int64_t{limit});
  s.set(++at, std::int64_t{below});
  ++windowsRead_;
  window_ = Window{};
  window_.rows = rows;
  window_.limit = limit;
  window_.beginsOnLast = !lastKey_.empty() && lastKey_ == start;
  fetched_ = false;
  chunkRows_ = 0;
  chunkLimit_ = limit;
  rereading_ = !lastKey_.empty();
  if (!s.execute(db::Lock::Retry).ok() || !s.fetch(db::Lock::Retry).ok()) return false;
  // Every row tells what the window held, one of its own when the read gave none.
  const int columns = static_cast<int>(spec_.columns.size());
  window_.given = static_cast<int>(s.integer(columns + 1));
  window_.seen = static_cast<int>(s.integer(columns + 2));
  for (std::size_t k = 0; k < pagingColumns_.size(); ++k) window_.end.push_back(s.value(columns + 3 + static_cast<int>(k)));
  db::scansAfterRead(db::conn(), s, columns + 3 + static_cast<int>(pagingColumns_.size()), find == Find::Range);
  if (window_.given == 0) {
    s.release();
    return true;
  }
  if (rereading_) {
    rereading_ = false;
    bool again = true;
    for (std::size_t k = 0; again && k < pagingColumns_.size(); ++k) again = s.value(pagingColumns_[k]) == lastKey_[k];
    // The last window's last row, where this one begins.
    if (again) {
      ++chunkRows_;
      return true;
    }
  }
  fetched_ = true;
  return true;
}

PickList::Next PickList::afterWindow() {
  const Window w = window_;
  // Of its rows, the one it began on may be the last one given already.
  lookedFor_ += w.given - (w.given > 0 && w.beginsOnLast ? 1 : 0);
  if (w.given > 0) {
    lastKey_.clear();
    for (int column : pagingColumns_) lastKey_.push_back(reading_->value(column));
  }
  // As many as it was asked for: the walk goes on from its last row, as a walk does.
  if (w.given >= w.limit) return Next::Chunk;
  // The table ended within it: every row is read.
  if (w.seen < w.rows) return Next::None;
  // What the page still lacks, or the rest of two pages where it is full; and the row where
  // the window ended, when it is the last given, read again where the next read begins.
  const int again = !lastKey_.empty() && lastKey_ == w.end ? 1 : 0;
  const int rest = (lookedFor_ < pageRows() ? pageRows() - lookedFor_ : 2 * pageRows() - lookedFor_) + again;
  if (windowsRead_ == 1 && lookedFor_ >= readBelowFirst())
    return openWindow(&w.end, kSoonRows - kSoonFirstRows, rest, readBelowFurther() - lookedFor_ + again)
               ? Next::Opened
               : Next::None;
  if (lookedFor_ < (windowsRead_ == 1 ? readBelowFirst() : readBelowFurther())) return openFound(w.end, rest);
  // Often enough: the walk goes on from where the window ended.
  db::Statement& s = firstOf(plan());
  reading_->release();
  reading_ = &s;
  bindPlan(s, 0, plan(), &w.end, rest);
  chunkRows_ = 0;
  chunkLimit_ = rest;
  fetched_ = false;
  rereading_ = !lastKey_.empty();
  return s.execute(db::Lock::Retry).ok() ? Next::Opened : Next::None;
}

PickList::Next PickList::openFound(const std::vector<db::Value>& from, int limit) {
  const std::size_t walk = plan_;
  plan_ = *foundInstead_;
  db::Statement& s = boundedChunk();
  reading_->release();
  reading_ = &s;
  const Search& q = searches_[plan().form.search];
  const bool ranged = plan().form.find == Find::Range;
  int at = 1;
  if (ranged) {
    // A name's range, its ends from the filter as it is.
    const auto bounds = range(q);
    s.set(1, std::string_view(bounds ? bounds->first : std::string()));
    s.set(++at, std::string_view(bounds ? bounds->second : std::string()));
  } else {
    s.set(1, pattern(q));
  }
  bindPlan(s, bindPlan(s, at, plan(), &from, limit), plans_[walk], &from, limit);
  chunkRows_ = 0;
  chunkLimit_ = limit;
  fetched_ = false;
  rereading_ = !lastKey_.empty();
  readyPlan(plan());
  bool onePass = true;
  // Under the scans the window turned off for it as it ended.
  auto run = [&] {
    if (!s.execute(db::Lock::Retry).ok()) return false;
    onePass = tookOnePass(s);
    return true;
  };
  const bool read = ranged ? db::inIndexOrder(db::conn(), run) : db::overIndexAlone(db::conn(), run);
  if (!read) return Next::None;
  if (!onePass) takePlan(walk);
  return Next::Opened;
}

}  // namespace screens
