// A text filter read over its column's indexes: which LIKEs of a list's statement can be
// ranged by a prefix or found by their trigrams, the statement that does it, and the choice
// between that and the walk in the list's order.
#include <algorithm>
#include <cctype>

#include "db/capitals.h"
#include "db/schema.h"
#include "db/search.h"
#include "screens/picklist/filters.h"
#include "screens/picklist/picklist.h"

namespace screens {
using picklist::prefixRange;

namespace {

bool sameName(std::string_view a, std::string_view b) { return db::asciiCapitals(a) == db::asciiCapitals(b); }

bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// The statement's marks before a position, quoted texts aside.
std::size_t marksBefore(std::string_view sql, std::size_t at) {
  std::size_t marks = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < at && i < sql.size(); ++i) {
    if (sql[i] == '\'') quoted = !quoted;
    else if (sql[i] == '?' && !quoted) ++marks;
  }
  return marks;
}

// Where the statement's last ORDER BY list begins; npos without one.
std::size_t orderList(const std::string& upper) {
  const std::size_t at = upper.rfind("ORDER BY");
  return at == std::string::npos ? at : at + 8;
}

std::vector<std::string> orderTerms(std::string_view list) {
  std::vector<std::string> terms;
  int depth = 0;
  std::size_t from = 0;
  for (std::size_t i = 0; i <= list.size(); ++i) {
    if (i < list.size() && list[i] == '(') ++depth;
    if (i < list.size() && list[i] == ')') --depth;
    if (i == list.size() || (list[i] == ',' && depth == 0)) {
      terms.emplace_back(trimmed(list.substr(from, i - from)));
      from = i + 1;
    }
  }
  return terms;
}

// What a LIKE tests, when it begins a condition: a column ("T1.Des_prod", "Nom_acreed") or a
// call ("COALESCE(T2.Nom_rubro, '')"), from `start`; empty for any other expression.
std::string operandBefore(const std::string& sql, const std::string& upper, std::size_t like, std::size_t& start) {
  std::size_t end = like;
  while (end > 0 && std::isspace(static_cast<unsigned char>(sql[end - 1]))) --end;
  start = end;
  if (start > 0 && sql[start - 1] == ')') {
    // A call's arguments, quoted texts aside, back to the parenthesis that opens them.
    int depth = 0;
    bool quoted = false;
    do {
      const char c = sql[--start];
      if (c == '\'') quoted = !quoted;
      if (!quoted && c == ')') ++depth;
      if (!quoted && c == '(') --depth;
    } while (start > 0 && depth > 0);
    if (depth != 0) return {};
  }
  const std::size_t nameEnd = start;
  while (start > 0 && nameCharacter(sql[start - 1])) --start;
  if (start == nameEnd) return {};
  const std::string name = sql.substr(start, nameEnd - start);
  std::size_t before = start;
  while (before > 0 && std::isspace(static_cast<unsigned char>(sql[before - 1]))) --before;
  bool opens = before == 0 || sql[before - 1] == '(';
  for (std::string_view word : {"AND", "OR", "WHERE"})
    opens = opens || (before >= word.size() && upper.compare(before - word.size(), word.size(), word) == 0 &&
                      (before == word.size() || !nameCharacter(upper[before - word.size() - 1])));
  const std::string capitals = db::asciiCapitals(name);
  if (!opens || capitals == "NOT" || std::isdigit(static_cast<unsigned char>(name.front()))) return {};
  return sql.substr(start, end - start);
}

// Whether a pattern has a "_": one character, which a text's trailing blank could be taken
// for. Without one, a pattern matches a text as it matches the text without those blanks.
bool anyCharacter(std::string_view pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '_') return true;
    if (pattern[i] == '!') ++i;
  }
  return false;
}

// The characters of a pattern that are no wildcard: how much of a text it fixes.
std::size_t literalCharacters(std::string_view pattern) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' || pattern[i] == '_') continue;
    if (pattern[i] == '!' && i + 1 < pattern.size()) ++i;
    if ((static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace

std::string likePrefix(std::string_view pattern) {
  std::string out;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' || pattern[i] == '_') break;
    if (pattern[i] == '!' && i + 1 < pattern.size()) ++i;
    out += pattern[i];
  }
  return out;
}

std::optional<std::pair<std::string, std::string>> picklist::prefixRange(std::string_view pattern, int width) {
  std::string prefix = likePrefix(pattern);
  if (width > 0 && db::characters(prefix) > static_cast<std::size_t>(width)) prefix = db::fit(prefix, width);
  auto end = db::prefixEnd(prefix);
  if (!end) return std::nullopt;
  return std::pair{std::move(prefix), std::move(*end)};
}

void PickList::findSearches() {
  const std::string& sql = spec_.sql;
  const std::string upper = db::asciiCapitals(sql);
  const std::string clause = std::string("? ") + kLikeEscape;
  std::string firstTerm;
  if (std::size_t list = orderList(upper); list != std::string::npos) {
    auto terms = orderTerms(std::string_view(sql).substr(list));
    if (!terms.empty()) firstTerm = terms.front();
  }
  auto shortOf = [](std::string_view name) { return name.substr(name.rfind('.') + 1); };
  bool leading = false;
  for (auto at = upper.find("LIKE"); at != std::string::npos; at = upper.find("LIKE", at + 4)) {
    const std::size_t mark = upper.find_first_not_of(' ', at + 4);
    LikeTest test;
    const std::string operand = operandBefore(sql, upper, at, test.start);
    if (operand.empty()) continue;
    test.end = test.start + operand.size();
    test.binding = marksBefore(sql, mark);
    likes_.push_back(test);
    Search q;
    q.like = likes_.size() - 1;
    q.binding = test.binding;
    q.likeEnd = mark + clause.size();
    q.operand = operand;
    if (q.binding >= bindings_.size() || operand.find('(') != std::string::npos) continue;
    const Binding& b = bindings_[q.binding];
    if (b.filter < 0 || !b.pattern) continue;
    q.filter = b.filter;
    // The column by its result column's name, of the list's table unless that names another.
    const std::string_view shortName = shortOf(q.operand);
    q.table = spec_.table;
    for (const auto& r : spec_.columns)
      if (const auto dot = r.name.find('.'); dot != std::string::npos && sameName(shortOf(r.name), shortName))
        q.table = r.name.substr(0, dot);
    const db::TableDef* t = db::schema().table(q.table);
    const db::ColumnDef* c = t ? t->column(shortName) : nullptr;
    if (!c || c->spec.type != db::Type::Text) continue;
    const bool indexed = std::any_of(t->indexes.begin(), t->indexes.end(), [&](const db::IndexDef& index) {
      return !index.columns.empty() && sameName(index.columns.front(), shortName) && (index.byteOrder || c->byteOrder);
    });
    if (!indexed) continue;
    q.column = c->name;
    q.width = c->spec.width;
    // One search leads the order: another LIKE of the same column is an ordinary one.
    q.leads = !leading && sameName(firstTerm, q.operand);
    leading = leading || q.leads;
    q.startsPaging = q.leads && !pagingFrom_.empty() && pagingFrom_.front() == q.filter &&
                     sameName(shortOf(spec_.columns[pagingColumns_.front() - 1].name), shortName);
    if (std::any_of(t->trigrams.begin(), t->trigrams.end(), [&](const std::string& n) { return sameName(n, shortName); }))
      q.trigrams = db::trigramName(t->name, c->name);
    // SQLite's rowid is the key's own when the key is one whole number.
    const std::string qualifier = q.operand.substr(0, q.operand.size() - shortName.size());
    q.inRowidOrder = t->key.size() == 1 && !firstTerm.empty() && sameName(firstTerm, qualifier + t->key.front()) &&
                     t->column(t->key.front()) && t->column(t->key.front())->spec.type == db::Type::Integer;
    searches_.push_back(std::move(q));
  }
}

std::size_t PickList::planFor(const Form& form) {
  for (std::size_t i = 0; i < plans_.size(); ++i)
    if (plans_[i].form == form) return i;
  Plan p;
  p.form = form;
  p.bindings = bindings_;
  // Each search's further marks follow its LIKE's pattern, the later one's first so that the
  // earlier one's place holds: its range's ends, then what its rows are found by.
  std::vector<std::size_t> order(searches_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return searches_[a].binding > searches_[b].binding; });
  for (std::size_t i : order) {
    const Search& q = searches_[i];
    Binding end;
    end.filter = q.filter;
    end.width = bindings_[q.binding].width;
    end.spec = db::text(q.width);
    std::vector<Binding> ends;
    if (form.ranged[i]) {
      if (!q.startsPaging) ends.emplace_back(end).end = End::From;
      ends.emplace_back(end).end = End::Before;
    }
    if (static_cast<int>(i) == form.search && form.find == Find::Range) {
      ends.emplace_back(end).end = End::From;
      ends.emplace_back(end).end = End::Before;
    }
    if (static_cast<int>(i) == form.search && form.find == Find::Trigrams && db::conn().backend() == db::Backend::Sqlite) {
      end.spec = db::text(0);
      ends.emplace_back(end).end = End::Trigrams;
    }
    p.bindings.insert(p.bindings.begin() + static_cast<std::ptrdiff_t>(q.binding) + 1, ends.begin(), ends.end());
  }
  plans_.push_back(std::move(p));
  return plans_.size() - 1;
}

std::string PickList::planSql(const Plan& p, bool whole, bool bounded) const {
  const db::Backend backend = db::conn().backend();
  const Form& form = p.form;
  std::string sql = spec_.sql;
  // A LIKE may read its operand without trailing blanks, and a search's gain its range and
  // what finds its rows. From the last, so that the earlier ones' places hold.
  for (std::size_t k = likes_.size(); k-- > 0;) {
    const LikeTest& like = likes_[k];
    const Search* q = nullptr;
    std::size_t i = 0;
    for (; i < searches_.size(); ++i)
      if (searches_[i].like == k) {
        q = &searches_[i];
        break;
      }
    const std::string operand = sql.substr(like.start, like.end - like.start);
    std::string test = form.trimmed[k] ? db::withoutTrailingBlanks(operand, backend) : operand;
    const bool ranged = q && form.ranged[i], finds = q && form.search == static_cast<int>(i);
    const bool unestimated = form.unestimated[k] && !whole;
    if (!ranged && !finds && !unestimated) {
      sql.replace(like.start, like.end - like.start, test);
      continue;
    }
    // The search's test whole.
    const std::string rest = sql.substr(like.end, q->likeEnd - like.end);
    if (!ranged && !finds) {
      sql.replace(like.start, q->likeEnd - like.start, db::unestimated(test + rest, backend));
      continue;
    }
    test = "(" + test + rest;
    const std::string column = db::byCharacterCode(q->operand, backend);
    if (ranged) {
      if (!q->startsPaging) test += " AND " + column + " >= ?";
      test += " AND " + column + " < ?";
    }
    // PostgreSQL finds the rows by itself once they are to be sorted (below): over the
    // range, or its trigram index.
    if (finds && backend == db::Backend::Postgres && form.find == Find::Range)
      test += " AND " + column + " >= ? AND " + column + " < ?";
    if (finds && backend == db::Backend::Sqlite) {
      // The rowids found, of the row the LIKE tests.
      const std::string rowid = q->operand.substr(0, q->operand.size() - q->column.size()) + "rowid";
      test += " AND " + rowid + " IN (SELECT rowid FROM ";
      if (form.find == Find::Range)
        test += q->table + " WHERE " + q->column + " >= ? AND " + q->column + " < ?)";
      else
        test += q->trigrams + " WHERE " + q->trigrams + " MATCH ?)";
    }
    sql.replace(like.start, q->likeEnd - like.start, test + ")");
  }
  // The list's own table leads every plan: the rows found, or its walk in the list's order.
  sql = db::joinedPerRow(sql, backend);
  if (form.search < 0 || (backend == db::Backend::Sqlite && searches_[form.search].inRowidOrder)) return sql;
  // The rows found are sorted into the list's order, not found by walking it.
  const std::size_t list = orderList(db::asciiCapitals(sql));
  if (list == std::string::npos) return sql;
  if (backend == db::Backend::Postgres) {
    const Search& q = searches_[form.search];
    std::optional<db::Found> found;
    if (bounded) {
      const std::string column = db::byCharacterCode(q.operand, backend);
      found = db::Found{form.find == Find::Range ? column + " >= ? AND " + column + " < ?"
                                                 : db::withoutTrailingBlanks(q.operand, backend) + " like ? " + kLikeEscape,
                        kNarrowRows + 1};
      // More rows than that hold the text: the walk's rows come instead, in the same statement.
      if (walkInstead_) {
        found->limit = limitText();
        found->otherwise = planSql(plans_[*walkInstead_]) + found->limit;
        found->order = pagingPositions();
      }
    }
    if (auto sorted = sortedFirst(q, sql, list, found)) return *sorted;
    if (bounded) throw std::logic_error(spec_.info.module + ": no read in one pass of " + q.operand);
  }
  std::string order;
  for (const std::string& term : orderTerms(std::string_view(sql).substr(list)))
    order += (order.empty() ? " " : ", ") + db::sortedTerm(term, backend, termType(term));
  return sql.substr(0, list) + order;
}

db::Type PickList::termType(std::string_view term) const {
  term = term.substr(0, term.find(' '));
  term = term.substr(term.rfind('.') + 1);
  for (const auto& r : spec_.columns)
    if (sameName(std::string_view(r.name).substr(r.name.rfind('.') + 1), term)) return r.spec->type;
  return db::Type::Date;  // not one of its columns: given as it is
}

std::optional<std::string> PickList::sortedFirst(const Search& q, const std::string& sql, std::size_t list,
                                                 const std::optional<db::Found>& found) const {
  // The list's own table sorted before the tables joined to it are read, when the order is
  // of its columns alone: those are then read for a page's rows, not for every row found.
  if (!sameName(q.table, spec_.table)) return std::nullopt;
  const std::string alias = q.operand.substr(0, q.operand.rfind('.') + 1);
  std::vector<db::SortKey> keys;
  for (const std::string& term : orderTerms(std::string_view(sql).substr(list))) {
    const std::size_t space = std::min(term.find(' '), term.size());
    const std::string expression = term.substr(0, space);
    if (!db::asciiCapitals(expression).starts_with(db::asciiCapitals(alias)) ||
        expression.find_first_of(".()", alias.size()) != std::string::npos)
      return std::nullopt;
    keys.push_back({db::sortedTerm(expression, db::Backend::Postgres, termType(expression)), term.substr(space)});
  }
  std::vector<std::string> columns;
  if (const db::TableDef* table = db::schema().table(q.table))
    for (const db::ColumnDef& c : table->columns) columns.push_back(c.name);
  return db::sortedBeforeJoins(std::string_view(sql).substr(0, list),
                               std::string_view(alias).substr(0, alias.empty() ? 0 : alias.size() - 1), keys, found,
                               columns);
}

db::StatementName PickList::planName(const Plan& p, std::string_view kind) const {
  const Form& form = p.form;
  db::StatementName name = spec_.statement;
  name.name += kind;
  for (std::size_t k = 0; k < likes_.size(); ++k) {
    std::string marks = std::string(form.trimmed[k] ? "~" : "") + (form.unestimated[k] ? "-" : "");
    for (std::size_t i = 0; i < searches_.size(); ++i) {
      if (searches_[i].like != k) continue;
      if (form.ranged[i]) marks += "<";
      if (form.search == static_cast<int>(i)) marks += form.find == Find::Range ? "@" : "%";
    }
    if (!marks.empty()) name.name += " " + spec_.filters[bindings_[likes_[k].binding].filter].name + marks;
  }
  return name;
}

std::string PickList::pattern(const Search& q) {
  const db::Value value = sent(q.filter);
  const auto* text = std::get_if<std::string>(&value);
  return text ? likePattern(*text, bindings_[q.binding].width) : std::string();
}

std::optional<std::pair<std::string, std::string>> PickList::range(const Search& q) {
  return prefixRange(pattern(q), q.width);
}

bool PickList::trigramsThere(Search& q) {
  if (q.trigrams.empty()) return false;
  if (q.trigramsThere < 0 && db::conn().objectsFound().count(q.trigrams)) q.trigramsThere = 1;
  if (q.trigramsThere < 0) {
    // Without it (PostgreSQL without the extension) a count would read the table.
    const char* sql = db::conn().backend() == db::Backend::Sqlite
                          ? "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' AND UPPER(name) = ?"
                          : "SELECT COUNT(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE n.nspname = current_schema() AND UPPER(c.relname) = ?";
    db::Shape once{{db::text(0)}, {db::integer(9)}};
    auto& s = db::conn().declare({spec_.statement.module, spec_.statement.name + " " + spec_.filters[q.filter].name + " %?"},
                                 db::Sql(sql), db::Write::No, std::move(once));
    s.set(1, std::string_view(q.trigrams));
    q.trigramsThere = db::firstRow(s) && s.integer(1) > 0 ? 1 : 0;
    // One found is there for every later opening; one missing is asked for again, as the
    // schema's completion may make it.
    if (q.trigramsThere == 1) db::conn().objectsFound().insert(q.trigrams);
  }
  return q.trigramsThere == 1;
}

bool PickList::walkable(const Search& q) const { return spec_.paging && sameName(q.table, spec_.table); }

bool PickList::soonInTheWalk(Search& q, bool further) {
  if (!walkable(q)) return false;
  const std::size_t lead = pagingColumns_.size();
  // The column as it is, which the LIKE reads the fastest: a "_" it takes for a trailing blank
  // only makes the text look more common, and the walk still lists what its LIKE matches. The
  // LIKE unestimated: taken for a rare one, it would have the walk's rows read whole and
  // sorted instead of walked up to the first chunk's matches.
  if (!q.soon) {
    std::string columns, marks;
    for (const auto& name : spec_.paging->after) {
      columns += (columns.empty() ? "" : ", ") + std::string(name.substr(name.rfind('.') + 1));
      marks += marks.empty() ? "?" : ", ?";
    }
    const db::Backend backend = db::conn().backend();
    db::Shape shape{{}, {db::integer(9)}};
    for (int c = 1; c < db::countColumns(backend); ++c) shape.columns.push_back(db::text(0));
    for (std::size_t k = 0; k < lead; ++k) shape.params.push_back(bindings_[k].spec);
    shape.params.push_back(db::integer(9));  // the walk's rows looked at
    shape.params.push_back(db::text(0));
    shape.params.push_back(db::integer(9));  // up to a first chunk's rows
    shape.params.push_back(db::integer(9));  // below which the read over the trigrams follows
    shape.unprepared = true;  // planned for its values, as every read of a filter
    // The scans turned off for the read over the trigrams as the count finds it is to follow:
    // no round trip of its own to do it.
    q.soon = &db::conn().declare(
        {spec_.statement.module, spec_.statement.name + " " + spec_.filters[q.filter].name + " %<"},
        db::Sql(db::countTurningScansOff("SELECT COUNT(*) FROM (SELECT 1 FROM (SELECT " + q.column + " FROM " +
                                             q.table + " WHERE (" + columns + ") >= (" + marks + ") ORDER BY " +
                                             columns + " LIMIT ?) w WHERE " +
                                             db::unestimated(q.column + " like ? " + kLikeEscape, backend) +
                                             " LIMIT ?) r",
                                         backend)),
        db::Write::No, std::move(shape));
  }
  const std::int64_t chunk = 2 * pageRows();
  // How many of the walk's first rows hold the text, up to a chunk's; a count that fails
  // tells nothing (the trigram index is read then). Below `readBelow` the read over the
  // trigrams follows.
  auto held = [&](int rows, std::int64_t readBelow) -> std::int64_t {
    const std::vector<db::Value> values = lookValues(q, rows, readBelow);
    return counted(*q.soon, values, 0, [&] {
      for (std::size_t k = 0; k < values.size(); ++k) q.soon->set(static_cast<int>(k) + 1, values[k]);
      if (!db::firstRow(*q.soon)) return false;
      db::scansAfterCount(db::conn(), *q.soon);
      return true;
    });
  };
  // Looking further, a count that leads to the read over the trigrams turns the scans off
  // for it; a name's look (not further) is followed by its range's count instead.
  const std::int64_t first = held(kSoonFirstRows, further ? readBelowFirst() : 0);
  if (first >= chunk) return true;
  if (!further || first < readBelowFirst()) return false;
  return held(kSoonRows, readBelowFurther()) >= readBelowFurther();
}

std::vector<db::Value> PickList::lookValues(Search& q, int rows, std::int64_t readBelow) {
  std::vector<db::Value> values;
  for (std::size_t k = 0; k < pagingColumns_.size(); ++k) values.push_back(pagingStart(k));
  for (db::Value v : {db::Value(std::int64_t{rows}), db::Value(pattern(q)), db::Value(std::int64_t{2 * pageRows()}),
                      db::Value(readBelow)})
    values.push_back(std::move(v));
  return values;
}

int PickList::readBelowFirst() const { return pageRows() / 8 + 1; }
int PickList::readBelowFurther() const { return std::max(readBelowFirst(), pageRows() / 2); }

bool PickList::readsWindows(Search& q, Find find) {
  if (foreseeing_ || !walkable(q) || !sortsFirst(q)) return false;
  // The first count that the leave of its filter answered chooses without a statement of its
  // own: the look into the walk, or the name's range up to a few. Unanswered, a name's is asked
  // now, once for the load.
  if (find == Find::Range) {
    const auto bounds = range(q);
    if (!bounds) return true;
    const std::vector<db::Value> values{bounds->first, bounds->second, std::int64_t{kFewRows}};
    auto asked = [&](bool atLoad) {
      return q.count && std::any_of(foreseen_.begin(), foreseen_.end(), [&](const Foreseen& f) {
               return f.count == q.count && f.values == values && f.atLoad == atLoad;
             });
    };
    if (asked(false)) return false;
    const bool again = asked(true);
    const std::int64_t few = rowsFound(q, find, kFewRows);
    if (!again) foreseen_.push_back({q.count, values, few, true});
    return few >= kFewRows;
  }
  if (!q.soon) return true;
  const std::vector<db::Value> values = lookValues(q, kSoonFirstRows, readBelowFirst());
  return std::none_of(foreseen_.begin(), foreseen_.end(),
                      [&](const Foreseen& f) { return f.count == q.soon && f.values == values; });
}

std::int64_t PickList::rowsFound(Search& q, Find find, int most) {
  db::Statement*& count = find == Find::Range ? q.count : q.trigramCount;
  if (!count) {
    const std::string bound = " LIMIT " + std::to_string(kNarrowRows) + ") r";
    const std::string name = spec_.statement.name + " " + spec_.filters[q.filter].name;
    const std::string column = db::byCharacterCode(q.column, db::conn().backend());
    // Planned for each run's values: a plan kept for any text cannot read the trigram index,
    // and would read the table for a text that few rows contain.
    auto perRun = [](std::vector<db::Spec> params) {
      db::Shape shape{std::move(params), {db::integer(9)}};
      shape.unprepared = true;
      return shape;
    };
    // In the index's order over the range, its end within the walk so that a narrow range
    // stops there (db::inIndexOrder: no planner reads the table instead for a wide range, nor,
    // taking the range for narrow on a table never analyzed, every row of it to sort them).
    if (find == Find::Range)
      count = &db::conn().declare({spec_.statement.module, name + " #"},
                                  db::Sql("SELECT COUNT(*) FROM (SELECT 1 FROM " + q.table + " WHERE " + column +
                                          " >= ? AND " + column + " < ? ORDER BY " + column + " LIMIT ?) r"),
                                  db::Write::No, perRun({db::text(q.width), db::text(q.width), db::integer(9)}));
    else if (db::conn().backend() == db::Backend::Sqlite)
      count = &db::conn().declare({spec_.statement.module, name + " %#"},
                                  db::Sql("SELECT COUNT(*) FROM (SELECT 1 FROM " + q.trigrams + " WHERE " +
                                          q.trigrams + " MATCH ?" + bound),
                                  db::Write::No, perRun({db::text(0)}));
    else
      // Each row counted is read from the table to be told from the index's guess.
      count = &db::conn().declare(
          {spec_.statement.module, name + " %#"},
          db::Sql("SELECT COUNT(*) FROM (SELECT 1 FROM " + q.table + " WHERE " +
                  db::withoutTrailingBlanks(q.column, db::Backend::Postgres) + " like ? " + kLikeEscape + bound),
          db::Write::No, perRun({db::text(0)}));
  }
  auto once = [count] { return db::firstRow(*count); };
  if (find == Find::Range) {
    const auto bounds = range(q);
    if (!bounds) return most;
    return counted(*count, {bounds->first, bounds->second, std::int64_t{most}}, most, [&] {
      count->set(1, std::string_view(bounds->first));
      count->set(2, std::string_view(bounds->second));
      count->set(3, std::int64_t{most});
      return db::inIndexOrder(db::conn(), once);
    });
  }
  const bool sqlite = db::conn().backend() == db::Backend::Sqlite;
  const std::string sent = sqlite ? db::trigramQuery(pattern(q)) : pattern(q);
  // A count that fails reads as wide: the walk as declared.
  return counted(*count, {sent}, kNarrowRows, [&] {
    count->set(1, std::string_view(sent));
    // Over the trigram index alone: a planner told of the LIMIT may walk another index, in an
    // order in which the text's rows may all come late.
    return sqlite ? once() : db::overIndexAlone(db::conn(), once);
  });
}

std::int64_t PickList::counted(const db::Statement& count, std::vector<db::Value> values, std::int64_t failed,
                               const std::function<bool()>& run) {
  for (const Foreseen& f : foreseen_)
    if (f.count == &count && f.values == values) return f.answer;
  // One that failed, its error shown, is not asked again at the load: the read tells.
  const std::int64_t answer = run() ? count.integer(1) : failed;
  if (foreseeing_) foreseen_.push_back({&count, std::move(values), answer});
  return answer;
}

void PickList::foresee() {
  foreseen_.clear();
  // What was held for a load that did not come goes back once idle, unless held again below.
  db::conn().holdSettings(false);
  const Form form = searchedForm();
  if (form.search < 0) return;
  foreseeing_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{foreseeing_};
  // Under the settings the load counts with (PickList::reload).
  auto choose = [&] {
    choosePlan(form);
    return true;
  };
  if (form.find == Find::Range)
    db::inIndexOrder(db::conn(), choose);
  else
    choose();
  // The settings the counts left, kept for the load's read of the same kind.
  db::conn().holdSettings(true);
}

PickList::Form PickList::searchedForm() {
  const bool pg = db::conn().backend() == db::Backend::Postgres;
  // A text after a wildcard that the search's trigram index can find.
  auto contained = [](const Search& q, const std::string& typed) {
    return !q.trigrams.empty() && likePrefix(typed).empty() && !db::trigramQuery(typed).empty();
  };
  Form form;
  for (std::size_t k = 0; k < likes_.size(); ++k) {
    const Binding& b = bindings_[likes_[k].binding];
    const db::Value value = b.filter >= 0 && b.pattern ? sent(b.filter) : db::Value();
    const auto* text = std::get_if<std::string>(&value);
    form.trimmed.push_back(anyCharacter(text ? likePattern(*text, b.width) : std::string()));
  }
  form.unestimated.assign(likes_.size(), false);
  // PostgreSQL's planner ranges the index under each LIKE of the text itself, weighed by its
  // statistics for the values of each run; under one of the text without its blanks it
  // cannot, and is given the range (further conditions would mislead its estimates). But its
  // estimate of a name or a text may be far off (a sample's luck: one of a hundred histogram
  // bounds that holds it reads as a hundredth of the table), and a walk for one that few rows
  // have reads the whole table: a bounded count tells, as on SQLite. There the search that
  // leads the order is ranged, bounding the walk.
  std::size_t longest = 0;
  form.ranged.assign(searches_.size(), false);
  for (std::size_t i = 0; i < searches_.size(); ++i) {
    Search& q = searches_[i];
    const std::string typed = pattern(q);
    const bool prefix = prefixRange(typed, q.width).has_value();
    form.ranged[i] = prefix && (pg ? form.trimmed[q.like] : q.leads);
    // Of two texts typed, the longer one's rows, likely the fewer.
    const std::size_t length = literalCharacters(typed);
    if (length <= longest) continue;
    if (prefix && !q.leads) {
      form.search = static_cast<int>(i);
      form.find = Find::Range;
      longest = length;
    } else if (contained(q, typed) && trigramsThere(q)) {
      form.search = static_cast<int>(i);
      form.find = Find::Trigrams;
      longest = length;
    }
  }
  return form;
}

std::size_t PickList::choosePlan(Form form) {
  const bool pg = db::conn().backend() == db::Backend::Postgres;
  walkInstead_.reset();
  foundInstead_.reset();
  if (form.search >= 0) {
    const std::size_t i = static_cast<std::size_t>(form.search);
    Search& q = searches_[i];
    // The rows of a range found are within it already; a walk needs no range either.
    form.ranged[i] = false;
    // Many, which come soon in the list's order: the planner is not to read them over an
    // index that its statistics may take for narrow, nor to sort them.
    Form walk = form;
    walk.search = -1;
    walk.find = Find::Range;
    walk.unestimated[q.like] = pg;
    // A text that many rows hold is looked for where the walk begins first, which costs less
    // than reading it over its trigram index: the bitmap alone is as long as its rows are many.
    // So is a name on a server that more than a few rows have: its range's count reads a row
    // from the table for each of its entries until the table is vacuumed, each from its own
    // page, where the walk's rows share theirs.
    const bool onePass = inOnePass(q, form.find);
    bool walked = false;
    if (readsWindows(q, form.find)) {
      // The walk's first rows read as its first chunk, the rows found after them (over the
      // trigrams, or the name's range) only if they hold the text too seldom (afterWindow).
      if (form.find == Find::Trigrams) form.trimmed[q.like] = true;
      foundInstead_ = planFor(form);
      walkInstead_ = planFor(walk);
      return *walkInstead_;
    }
    if (onePass)
      walked = soonInTheWalk(q, true);
    else if (pg && form.find == Find::Range && walkable(q))
      walked = rowsFound(q, form.find, kFewRows) >= kFewRows &&
               (soonInTheWalk(q, false) || rowsFound(q, form.find, kNarrowRows) >= kNarrowRows);
    else
      walked = rowsFound(q, form.find, kNarrowRows) >= kNarrowRows;
    if (walked) return planFor(walk);
    // PostgreSQL's trigram index is over the text without its blanks.
    if (pg && form.find == Find::Trigrams) form.trimmed[q.like] = true;
    if (onePass) walkInstead_ = planFor(walk);
  }
  if (form.search < 0) form.find = Find::Range;
  return planFor(form);
}

bool PickList::inOnePass(Search& q, Find find) { return find == Find::Trigrams && sortsFirst(q); }

bool PickList::sortsFirst(Search& q) {
  if (db::conn().backend() != db::Backend::Postgres) return false;
  if (q.onePass < 0) {
    const std::string sql = db::joinedPerRow(spec_.sql, db::Backend::Postgres);
    const std::size_t list = orderList(db::asciiCapitals(sql));
    q.onePass = list != std::string::npos && sortedFirst(q, sql, list, db::Found{"TRUE", 1}) ? 1 : 0;
  }
  return q.onePass == 1;
}

bool PickList::walksWhole(const Form& form) {
  if (form.search >= 0 || std::find(form.ranged.begin(), form.ranged.end(), true) != form.ranged.end()) return false;
  bool whole = false;
  for (const Search& q : searches_) {
    const std::string typed = pattern(q);
    if (q.leads && prefixRange(typed, q.width)) return false;
    whole = whole || (!q.trigrams.empty() && likePrefix(typed).empty() && literalCharacters(typed) > 0 &&
                      db::trigramQuery(typed).empty());
  }
  return whole;
}

db::Value PickList::pagingStart(std::size_t k) {
  if (pagingFrom_[k] < 0) return spec_.paging->start.at(k);
  const db::Value value = sent(pagingFrom_[k]);
  if (const auto* text = std::get_if<std::string>(&value); text && picklist::isTextFilter(spec_.filters[pagingFrom_[k]]))
    // Every text the pattern matches sorts at or after what comes before its first wildcard.
    return std::string(std::string_view(*text).substr(0, text->find_first_of("%_")));
  return value;
}

}  // namespace screens
