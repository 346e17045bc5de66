// Reading a pick list's rows: its statements and their parameters, the chunks, the load.
#include "screens/picklist/picklist.h"

#include <algorithm>
#include <variant>

#include "db/capitals.h"
#include "db/search.h"
#include "runtime/dialogs.h"
#include "runtime/statusbar.h"
#include "screens/picklist/filters.h"

namespace screens {
using picklist::prefixRange;

namespace {
// The last chunk of a load of every row: the rows to fill the cap, the one that tells it is
// met and the one read again.
constexpr int kWholeChunk = kPickListCap + 2;
}  // namespace

db::Statement& PickList::statement() { return firstOf(plan()); }

db::Statement& PickList::firstOf(Plan& p) {
  if (!p.first) {
    db::Shape shape;
    for (const auto& b : p.bindings) shape.params.push_back(b.spec);
    for (const auto& c : spec_.columns) shape.columns.push_back(*c.spec);
    // Planned for each run's values, its bound and key too: a plan kept for any values, as
    // PostgreSQL keeps one after a few runs of a statement prepared on it, may walk the whole
    // table for a filter that the first runs' plans found over an index.
    shape.unprepared = true;
    // One row past the cap, so that the cap message can be told apart from an exact fit;
    // no driver is asked for more.
    if (spec_.paging) {
      shape.params.push_back(db::integer(9));
      shape.limitParameter = true;
    } else {
      shape.limit = kPickListCap + 1;
    }
    p.first = &db::conn().declare(planName(p, ""), db::Sql(planSql(p)), db::Write::No, std::move(shape));
    // The rows a search finds are fewer than the cap: its one statement reads them all.
    if (p.form.search >= 0) p.whole = p.first;
  }
  return *p.first;
}

db::Statement& PickList::wholeOf(Plan& p) {
  if (!p.whole) {
    // Its bound written in the text: PostgreSQL plans a bound parameter for any number of
    // rows, and keeps a parallel plan only for a written one.
    db::Shape shape = firstOf(p).shape();
    shape.params.pop_back();
    shape.limitParameter = false;
    shape.limit = kWholeChunk;
    p.whole = &db::conn().declare(planName(p, "*"), db::Sql(planSql(p, true)), db::Write::No, std::move(shape));
  }
  return *p.whole;
}

db::Statement& PickList::boundedChunk() {
  Plan& p = plan();
  for (const Plan::Bounded& b : p.bounded)
    if (b.walk == *walkInstead_) return *b.read;
  {
    // What finds the rows (the pattern, or the ends of the name's range), the plan's marks and
    // bound, then the walk's.
    db::Shape shape = firstOf(p).shape();
    const Search& q = searches_[p.form.search];
    if (p.form.find == Find::Range)
      shape.params.insert(shape.params.begin(), 2, db::text(q.width));
    else
      shape.params.insert(shape.params.begin(), db::text(0));
    const db::Shape& walk = firstOf(plans_[*walkInstead_]).shape();
    shape.params.insert(shape.params.end(), walk.params.begin(), walk.params.end());
    shape.columns.push_back(db::integer(9));
    // Both bounds written inside it.
    shape.limitParameter = false;
    shape.limit = 0;
    db::StatementName name = planName(p, "#");
    name.name += " /" + planName(plans_[*walkInstead_], "").name.substr(spec_.statement.name.size());
    p.bounded.push_back({*walkInstead_, &db::conn().declare(name, db::Sql(planSql(p, false, true)), db::Write::No,
                                                            std::move(shape))});
  }
  return *p.bounded.back().read;
}

std::string PickList::limitText() const {
  return spec_.paging ? std::string(" LIMIT ?") : " LIMIT " + std::to_string(kPickListCap + 1);
}

std::string PickList::pagingPositions() const {
  std::string out;
  for (int column : pagingColumns_) out += (out.empty() ? "" : ", ") + std::to_string(column);
  return out;
}

std::string likePattern(std::string_view typed, int width) {
  std::string text(db::rtrim(typed));
  std::size_t n = db::characters(text);
  if (n >= static_cast<std::size_t>(width))
    text = db::fit(text, width);
  else
    text += '%';
  std::string out;
  out.reserve(text.size() + 4);
  for (char c : text) {
    // A run of "%" matches what one does; PostgreSQL estimates each of them as five times the
    // rows, so that one filled to the field's width reads as every row of the table.
    if (c == '%' && !out.empty() && out.back() == '%') continue;
    if (c == '!') out += '!';
    out += c;
  }
  return out;
}

db::Value PickList::sent(int filter) {
  const int argument = spec_.filters[filter].argument;
  if (argument >= 0 && static_cast<std::size_t>(argument) < paramCount()) return param(argument);
  return filters_[filter]->value();
}

void PickList::bindParams(db::Statement& s, int before) {
  rereading_ = false;
  fetched_ = false;
  chunkRows_ = 0;
  chunkLimit_ = 2 * pageRows();
  bindPlan(s, before, plan(), nullptr, chunkLimit_);
}

int PickList::bindPlan(db::Statement& s, int before, const Plan& p, const std::vector<db::Value>* from, int limit) {
  setArguments(s, before, p);
  if (from)
    for (std::size_t k = 0; k < from->size(); ++k) s.set(before + static_cast<int>(k) + 1, (*from)[k]);
  int at = before + static_cast<int>(p.bindings.size());
  if (spec_.paging) s.set(++at, std::int64_t{limit});
  return at;
}

void PickList::setArguments(db::Statement& s, int before, const Plan& p) {
  const std::size_t lead = pagingColumns_.size();
  const std::vector<Binding>& bindings = p.bindings;
  for (std::size_t k = lead; k < bindings.size(); ++k) {
    const Binding& b = bindings[k];
    int index = before + static_cast<int>(k) + 1;
    if (b.end == End::Trigrams) {
      const db::Value value = sent(b.filter);
      const auto* text = std::get_if<std::string>(&value);
      s.set(index, text ? db::trigramQuery(likePattern(*text, b.width)) : std::string());
    } else if (b.end != End::None) {
      const db::Value value = sent(b.filter);
      const auto* text = std::get_if<std::string>(&value);
      const auto bounds = text ? prefixRange(likePattern(*text, b.width), b.spec.width) : std::nullopt;
      s.set(index, bounds ? std::string_view(b.end == End::From ? bounds->first : bounds->second) : std::string_view());
    } else if (b.filter >= 0) {
      const db::Value value = sent(b.filter);
      if (const auto* text = std::get_if<std::string>(&value); text && b.pattern)
        s.set(index, std::string_view(likePattern(*text, b.width)));
      else
        s.set(index, value);
    } else if (b.argument >= 0 && static_cast<std::size_t>(b.argument) < paramCount()) {
      s.set(index, param(b.argument));
    } else {
      s.set(index, db::emptyValue(b.spec));
    }
  }
  if (!spec_.paging) return;
  for (std::size_t k = 0; k < lead; ++k) s.set(before + static_cast<int>(k) + 1, pagingStart(k));
}

void PickList::readyPlan(Plan& p) {
  // Read with the same arguments, whatever the filters show by the time the list scrolls.
  if (!spec_.paging) return;
  for (db::Statement* s : {&firstOf(p), &wholeOf(p)})
    if (s != reading_) {
      s->release();
      setArguments(*s, 0, p);
    }
}

void PickList::takePlan(std::size_t plan) {
  plan_ = plan;
  readyPlan(plans_[plan]);
}

bool PickList::openRead(db::Statement& s, bool* onePass) {
  const bool bounded = onePass != nullptr;
  reading_ = &s;
  bindParams(s, bounded ? 1 : 0);
  if (bounded) {
    s.set(1, pattern(searches_[plan().form.search]));
    bindPlan(s, static_cast<int>(1 + plan().bindings.size()) + (spec_.paging ? 1 : 0), plans_[*walkInstead_], nullptr,
             chunkLimit_);
  }
  readyPlan(plan());
  // A failed read counts as no row; the status check has shown it.
  if (!bounded) return s.execute(db::Lock::Retry).ok();
  // Over the trigram index alone, whatever the text's share: a planner told of the LIMIT may
  // walk another index, in an order in which the text's rows may all come late. Whether it
  // took them all is told under the same settings, a count of them included.
  return db::overIndexAlone(db::conn(), [&] {
    if (!s.execute(db::Lock::Retry).ok()) return false;
    if (onePass) *onePass = tookOnePass(s);
    return true;
  });
}

bool PickList::tookOnePass(db::Statement& s) {
  // No row at all: neither the rows found nor the walk that comes instead of them has one.
  if (!firstFetched(s)) return true;
  return s.integer(static_cast<int>(spec_.columns.size()) + 1) <= kNarrowRows;
}

bool PickList::firstFetched(db::Statement& s) {
  for (;;) {
    if (!s.fetch(db::Lock::Retry).ok()) return false;
    if (rereading_) {
      rereading_ = false;
      bool again = true;
      for (std::size_t k = 0; again && k < pagingColumns_.size(); ++k)
        again = s.value(pagingColumns_[k]) == lastKey_[k];
      // The row the last read gave already, read again where this one begins.
      if (again) {
        ++chunkRows_;
        continue;
      }
    }
    fetched_ = true;
    return true;
  }
}

bool likeMatches(std::string_view text, std::string_view pattern) {
  // One UTF-8 character's length at a position.
  auto length = [](std::string_view s, std::size_t at) {
    std::size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
  };
  // Greedy with one point to come back to: the last "%" seen.
  std::size_t t = 0, p = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '%') {
      starP = ++p;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == '_') {
      p += length(pattern, p);
      t += length(text, t);
    } else if (p < pattern.size() && text.compare(t, length(text, t), pattern.substr(p, length(pattern, p))) == 0) {
      p += length(pattern, p);
      t += length(text, t);
    } else if (starP != std::string_view::npos) {
      starT += length(text, starT);
      t = starT;
      p = starP;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '%') ++p;
  return p == pattern.size();
}

void PickList::reload(int keepRow) {
  request_ = 0;
  for (std::size_t i = 0; i < filters_.size(); ++i) lastLoaded_[i] = filters_[i]->value();
  auto& grid = list();
  grid.clear();
  rowsLoaded_ = 0;
  allLoaded_ = false;
  const Form form = searchedForm();
  auto& bar = runtime::statusBar();
  auto read = [&] {
    plan_ = choosePlan(form);
    // Said before the read, which may take long, and painted at once.
    if (walksWhole(plan().form)) {
      bar.setMessage(kPickListShortTextMessage);
      runtime::dialogs().processEvents();
    }
    // The walk's first rows, read in windows until they tell how the rest is read.
    if (foundInstead_) {
      lookedFor_ = 0;
      windowsRead_ = 0;
      lastKey_.clear();
      reading_ = nullptr;
      takePlan(*walkInstead_);
      if (!openWindow(nullptr, kSoonFirstRows, 2 * pageRows(), readBelowFirst())) allLoaded_ = true;
      return true;
    }
    // A text found over its trigram index is read in one pass up to its bound, which tells
    // whether more rows hold it; when more do, the same statement gives the walk's instead.
    if (walkInstead_) {
      bool onePass = false;
      if (!openRead(boundedChunk(), &onePass)) allLoaded_ = true;
      else if (!onePass) takePlan(*walkInstead_);
      return true;
    }
    if (!openRead(statement())) allLoaded_ = true;
    return true;
  };
  // A name's range is counted walking its index in its order, and the rows that count chooses,
  // the range's or the walk's, are read the same way under the same settings: none of them
  // then turns on the statistics the table may not have yet. Its windows of the walk turn
  // them so for the range's rows where those follow.
  if (form.search >= 0 && form.find == Find::Range && !readsWindows(searches_[form.search], form.find))
    db::inIndexOrder(db::conn(), read);
  else
    read();
  foreseen_.clear();
  loadRows(pageRows());
  while (!allLoaded_ && grid.rowCount() <= keepRow) loadRows(pageRows());
  setCurrent(std::min(keepRow, grid.rowCount() - 1));

  if (grid.rowCount() == 0)
    bar.setMessage(kPickListEmptyMessage);
  else if (bar.message() == kPickListEmptyMessage || bar.message() == kPickListShortTextMessage)
    bar.setMessage("");
  tellCap();
}

void PickList::tellCap() {
  if (!capMet_) return;
  capMet_ = false;
  runtime::message(kPickListCapMessage);
}

// Few runs of the statement up to the cap, and none of them long before its first row.
constexpr int kChunkGrowth = 8;

bool PickList::fetchRow() {
  if (fetched_) {
    fetched_ = false;
    ++chunkRows_;
    return true;
  }
  for (;;) {
    const db::Status& st = reading_->fetch(db::Lock::Retry);
    if (st.ok()) {
      ++chunkRows_;
      if (!rereading_) return true;
      rereading_ = false;
      bool again = true;  // unless that row is gone meanwhile
      for (std::size_t k = 0; again && k < pagingColumns_.size(); ++k)
        again = reading_->value(pagingColumns_[k]) == lastKey_[k];
      if (!again) return true;
      continue;
    }
    if (!spec_.paging || st.code != db::kNotFound) return false;
    // A window of the walk read through: what follows it, which may be the next chunk.
    if (reading_ && (reading_ == plan().windows[0] || reading_ == plan().windows[1])) {
      const Next next = afterWindow();
      if (next == Next::None) return false;
      if (next == Next::Opened) {
        if (!fetched_) continue;
        fetched_ = false;
        ++chunkRows_;
        return true;
      }
    } else if (chunkRows_ < chunkLimit_) {
      return false;
    }
    // A full chunk may have more after it; the columns still hold its last row.
    lastKey_.clear();
    for (std::size_t k = 0; k < pagingColumns_.size(); ++k) lastKey_.push_back(reading_->value(pagingColumns_[k]));
    rereading_ = true;
    chunkRows_ = 0;
    // No more than the cap can still take: the rows to fill it, the one that tells it is met
    // and the one read again. A load of every row ("Ultimo") asks for all of that at once.
    // That chunk is bounded by the whole cap: it reads at most the rows loaded already too many.
    const int rest = kPickListCap + 2 - rowsLoaded_;
    chunkLimit_ = loadingAll_ ? kWholeChunk : std::min(kChunkGrowth * chunkLimit_, rest);
    const Plan& p = plan();
    db::Statement* next = loadingAll_ ? p.whole : p.first;
    if (next != reading_) {
      reading_->release();
      reading_ = next;
    }
    for (std::size_t k = 0; k < pagingColumns_.size(); ++k) reading_->set(static_cast<int>(k) + 1, lastKey_[k]);
    if (reading_->shape().limitParameter)
      reading_->set(static_cast<int>(p.bindings.size()) + 1, std::int64_t{chunkLimit_});
    if (!reading_->execute(db::Lock::Retry).ok()) return false;
  }
}

RowLoad PickList::loaded(std::vector<db::Value>& row, const db::Statement&) {
  if (spec_.onLoad && !spec_.onLoad(row)) return RowLoad::Stop;
  return RowLoad::Add;
}

void PickList::loadRows(int count) {
  loadingAll_ = count < 0;
  auto& grid = list();
  const auto& cols = spec_.grid;
  for (int added = 0; !allLoaded_ && (count < 0 || added < count);) {
    if (!fetchRow()) {
      allLoaded_ = true;
      break;
    }
    // Filled in place: a row of the last load keeps the room of its texts.
    runtime::Grid::Row row = grid.spareRow();
    row.resize(cols.size());
    for (std::size_t c = 0; c < cols.size(); ++c) {
      int source = sources_[c];
      db::Value& cell = row[c];
      if (source <= 0) {
        cell = empty_[c];
      } else if (cols[c].spec->type == db::Type::Text) {
        if (auto* text = std::get_if<std::string>(&cell))
          text->assign(reading_->text(source));
        else
          cell.emplace<std::string>(reading_->text(source));
      } else if (cols[c].spec->type == db::Type::Integer) {
        cell = reading_->integer(source);
      } else {
        cell = reading_->value(source);
      }
    }
    const RowLoad fate = loaded(row, *reading_);
    if (fate == RowLoad::Skip) {
      grid.giveBack(std::move(row));
      continue;
    }
    if (fate == RowLoad::Stop || rowsLoaded_ >= kPickListCap) {
      capMet_ = fate != RowLoad::Stop;
      allLoaded_ = true;
      reading_->release();  // no further row is read: the open cursor goes now
      grid.giveBack(std::move(row));
      break;
    }
    ++rowsLoaded_;
    ++added;
    grid.append(std::move(row));
  }
  grid.setMoreRows(!allLoaded_);
  takeCurrent();
}

void PickList::takeCurrent() {
  const auto& grid = list();
  current_ = grid.current() < 0 ? empty_ : grid.row(grid.current());
  if (spec_.onRow) spec_.onRow(current_);
  if (grid.current() < 0) return;
  if (std::string text = rowMessage(current_); !text.empty()) runtime::statusBar().setMessage(text);
}

void PickList::setCurrent(int row) {
  list().setCurrent(row);
  takeCurrent();
}

}  // namespace screens
