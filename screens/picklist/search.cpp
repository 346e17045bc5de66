// A text filter's prefix read over its column's index: which LIKEs of a list's statement can
// be ranged that way, the statement that ranges one, and the choice between that range and
// the walk in the list's order.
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

// The column a LIKE tests when it is one alone, "T1.Des_prod" or "Nom_acreed", at the start
// of a condition; empty for any other expression.
std::string operandBefore(const std::string& sql, const std::string& upper, std::size_t like, std::size_t& start) {
  std::size_t end = like;
  while (end > 0 && std::isspace(static_cast<unsigned char>(sql[end - 1]))) --end;
  start = end;
  while (start > 0 && nameCharacter(sql[start - 1])) --start;
  if (start == end) return {};
  const std::string name = sql.substr(start, end - start);
  std::size_t before = start;
  while (before > 0 && std::isspace(static_cast<unsigned char>(sql[before - 1]))) --before;
  bool opens = before == 0 || sql[before - 1] == '(';
  for (std::string_view word : {"AND", "OR", "WHERE"})
    opens = opens || (before >= word.size() && upper.compare(before - word.size(), word.size(), word) == 0 &&
                      (before == word.size() || !nameCharacter(upper[before - word.size() - 1])));
  const std::string capitals = db::asciiCapitals(name);
  if (!opens || capitals == "NOT" || std::isdigit(static_cast<unsigned char>(name.front()))) return {};
  return name;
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
    Search q;
    q.binding = marksBefore(sql, mark);
    q.likeEnd = mark + clause.size();
    q.operand = operandBefore(sql, upper, at, q.like);
    if (q.operand.empty() || q.binding >= bindings_.size()) continue;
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
    searches_.push_back(std::move(q));
  }
}

std::size_t PickList::planFor(int search, bool bounded) {
  for (std::size_t i = 0; i < plans_.size(); ++i)
    if (plans_[i].search == search && plans_[i].bounded == bounded) return i;
  Plan p;
  p.search = search;
  p.bounded = bounded;
  p.bindings = bindings_;
  // Each range's ends follow its LIKE's pattern, the later one's first so that the earlier
  // one's place holds.
  std::vector<const Search*> ranged;
  for (const Search& q : searches_)
    if ((bounded && q.leads) || (search >= 0 && &q == &searches_[search])) ranged.push_back(&q);
  std::sort(ranged.begin(), ranged.end(), [](const Search* a, const Search* b) { return a->binding > b->binding; });
  for (const Search* q : ranged) {
    Binding end;
    end.filter = q->filter;
    end.width = bindings_[q->binding].width;
    end.spec = db::text(q->width);
    std::vector<Binding> ends;
    if (!q->startsPaging) {
      end.end = End::From;
      ends.push_back(end);
    }
    end.end = End::Before;
    ends.push_back(end);
    p.bindings.insert(p.bindings.begin() + static_cast<std::ptrdiff_t>(q->binding) + 1, ends.begin(), ends.end());
  }
  plans_.push_back(std::move(p));
  return plans_.size() - 1;
}

std::string PickList::planSql(const Plan& p) const {
  const db::Backend backend = db::conn().backend();
  std::string sql = spec_.sql;
  std::vector<const Search*> ranged;
  for (const Search& q : searches_)
    if ((p.bounded && q.leads) || (p.search >= 0 && &q == &searches_[p.search])) ranged.push_back(&q);
  std::sort(ranged.begin(), ranged.end(), [](const Search* a, const Search* b) { return a->like > b->like; });
  for (const Search* q : ranged) {
    const std::string column = db::byCharacterCode(q->operand, backend);
    std::string test = "(" + sql.substr(q->like, q->likeEnd - q->like) + " AND ";
    if (!q->startsPaging) test += column + " >= ? AND ";
    test += column + " < ?)";
    sql.replace(q->like, q->likeEnd - q->like, test);
  }
  if (p.search < 0) return sql;
  // The range's rows are sorted into the list's order, not found by walking it.
  const std::size_t list = orderList(db::asciiCapitals(sql));
  if (list == std::string::npos) return sql;
  std::string order;
  for (const std::string& term : orderTerms(std::string_view(sql).substr(list)))
    order += (order.empty() ? " " : ", ") + db::sortedTerm(term, backend);
  return sql.substr(0, list) + order;
}

db::StatementName PickList::planName(const Plan& p, std::string_view kind) const {
  db::StatementName name = spec_.statement;
  name.name += kind;
  for (const Search& q : searches_)
    if ((p.bounded && q.leads) || (p.search >= 0 && &q == &searches_[p.search]))
      name.name += " " + spec_.filters[q.filter].name;
  return name;
}

std::optional<std::pair<std::string, std::string>> PickList::range(const Search& q) {
  const db::Value value = sent(q.filter);
  const auto* text = std::get_if<std::string>(&value);
  if (!text) return std::nullopt;
  return prefixRange(likePattern(*text, bindings_[q.binding].width), q.width);
}

std::int64_t PickList::rangeRows(Search& q) {
  if (!q.count) {
    const std::string column = db::byCharacterCode(q.column, db::conn().backend());
    q.count = &db::conn().declare(
        {spec_.statement.module, spec_.statement.name + " " + spec_.filters[q.filter].name + " #"},
        db::Sql("SELECT COUNT(*) FROM (SELECT 1 FROM " + q.table + " WHERE " + column + " >= ? AND " + column +
                " < ? LIMIT " + std::to_string(narrowRange()) + ") r"),
        db::Write::No, {{db::text(q.width), db::text(q.width)}, {db::integer(9)}});
  }
  const auto bounds = range(q);
  if (!bounds) return narrowRange();
  q.count->set(1, std::string_view(bounds->first));
  q.count->set(2, std::string_view(bounds->second));
  // A count that fails reads as wide: the walk as declared.
  return db::firstRow(*q.count) ? q.count->integer(1) : narrowRange();
}

std::size_t PickList::choosePlan() {
  // PostgreSQL's planner ranges the index under each LIKE by itself, for the values of each
  // run, weighed by its statistics: the statement as declared is its best. Conditions of its
  // own would mislead the estimates of a plan made for any values.
  if (db::conn().backend() == db::Backend::Postgres) return 0;
  int leading = -1, chosen = -1;
  std::size_t longest = 0;
  for (std::size_t i = 0; i < searches_.size(); ++i) {
    const auto bounds = range(searches_[i]);
    if (!bounds) continue;
    if (searches_[i].leads) {
      leading = static_cast<int>(i);
    } else if (bounds->first.size() > longest) {
      // Of two names typed, the longer one's range, likely the narrower.
      longest = bounds->first.size();
      chosen = static_cast<int>(i);
    }
  }
  if (chosen >= 0 && rangeRows(searches_[chosen]) >= narrowRange()) chosen = -1;
  return planFor(chosen, leading >= 0);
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
