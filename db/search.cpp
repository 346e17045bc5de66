#include "db/search.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "db/capitals.h"
#include "db/connection.h"

#include "db/types.h"

namespace db {

std::optional<std::string> prefixEnd(std::string_view prefix) {
  if (!validUtf8(prefix)) return std::nullopt;
  std::string text(prefix);
  while (!text.empty()) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = text.size() - at;
    std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    text.erase(at);
    if (cp == 0x10FFFF) continue;  // nothing follows it: the character before moves on
    std::uint32_t next = cp == 0xD7FF ? 0xE000 : cp + 1;
    // A blank at the end does not count where CHAR and RTRIM texts are compared: it would
    // bound nothing. "!" comes next.
    if (next == ' ') next = '!';
    return text + utf8Of(next);
  }
  return std::nullopt;
}

std::string byCharacterCode(std::string_view expression, Backend backend) {
  std::string out(expression);
  if (backend == Backend::Postgres) out += " COLLATE \"C\"";
  return out;
}

std::string withoutTrailingBlanks(std::string_view expression, Backend backend) {
  return (backend == Backend::Postgres ? "CAST(" : "RTRIM(") + std::string(expression) +
         (backend == Backend::Postgres ? " AS TEXT)" : ")");
}

std::string unestimated(std::string_view condition, Backend backend) {
  if (backend != Backend::Postgres) return std::string(condition);
  return "(CASE WHEN " + std::string(condition) + " THEN TRUE ELSE FALSE END)";
}

namespace {

bool wordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

// Each character of a statement outside its quotes, told with its depth in parentheses to
// `visit` until it answers true: where that was, or npos.
template <class Visit>
std::size_t outsideQuotes(std::string_view upper, Visit visit) {
  int depth = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const char c = upper[i];
    if (c == '\'') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (visit(i, depth)) return i;
  }
  return std::string_view::npos;
}

// Where the first of the words stands at or after `from` as a word of the statement's own,
// outside quotes and parentheses; npos without one. `upper` is the statement in capitals.
std::size_t topLevel(std::string_view upper, std::size_t from, std::initializer_list<std::string_view> words) {
  return outsideQuotes(upper, [&](std::size_t i, int depth) {
    if (depth != 0 || i < from || (i > 0 && wordCharacter(upper[i - 1]))) return false;
    for (std::string_view w : words)
      if (upper.compare(i, w.size(), w) == 0 && (i + w.size() == upper.size() || !wordCharacter(upper[i + w.size()])))
        return true;
    return false;
  });
}

// The word at `at` (after blanks), and where it ends.
std::string_view wordAt(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
  const std::size_t start = at;
  while (at < text.size() && wordCharacter(text[at])) ++at;
  return text.substr(start, at - start);
}

// The columns of `columns` that a read of its table under `as` names as words of its own
// outside quotes, in that order and joined by commas; "*" when it takes every column (a "*"
// of its own select list, "T1.*") or names none of them.
std::string namedColumns(std::string_view read, std::string_view as, const std::vector<std::string>& columns) {
  const std::string upper = asciiCapitals(read), every = asciiCapitals(as) + ".*";
  const std::size_t from = topLevel(upper, 0, {"FROM"});
  auto name = [&upper](std::size_t at) {
    return at < upper.size() && (std::isalnum(static_cast<unsigned char>(upper[at])) || upper[at] == '_');
  };
  std::vector<std::string> words;
  const bool all = outsideQuotes(upper, [&](std::size_t i, int depth) {
    if (upper[i] == '*')
      return (depth == 0 && i < from) ||
             (i + 1 >= every.size() && upper.compare(i + 1 - every.size(), every.size(), every) == 0);
    if (name(i) && (i == 0 || !name(i - 1))) {
      std::size_t end = i;
      while (name(end)) ++end;
      words.push_back(upper.substr(i, end - i));
    }
    return false;
  }) != std::string_view::npos;
  if (all) return "*";
  std::string out;
  for (const std::string& column : columns)
    if (std::find(words.begin(), words.end(), asciiCapitals(column)) != words.end())
      out += (out.empty() ? "" : ", ") + column;
  return out.empty() ? "*" : out;
}

}  // namespace

std::string joinedPerRow(std::string_view sql, Backend backend) {
  std::string out(sql);
  if (backend != Backend::Postgres) return out;
  const std::string upper = asciiCapitals(sql);
  const std::size_t from = topLevel(upper, 0, {"FROM"});
  if (from == std::string::npos) return out;
  std::size_t end = topLevel(upper, from, {"WHERE", "GROUP", "ORDER", "LIMIT", "HAVING"});
  if (end == std::string::npos) end = upper.size();
  // Each join's words: where it begins (its LEFT or INNER), its JOIN, and where the next begins.
  struct Join {
    std::size_t start, join;
  };
  std::vector<Join> joins;
  for (std::size_t at = topLevel(upper, from, {"JOIN"}); at < end; at = topLevel(upper, at + 4, {"JOIN"})) {
    std::size_t start = at;
    for (std::string_view before : {"OUTER ", "LEFT ", "INNER ", "CROSS ", "RIGHT ", "FULL "})
      if (start >= before.size() && upper.compare(start - before.size(), before.size(), before) == 0)
        start -= before.size();
    joins.push_back({start, at});
  }
  // From the last, so that the earlier ones' places hold.
  for (std::size_t k = joins.size(); k-- > 0;) {
    const Join& j = joins[k];
    const std::size_t next = k + 1 < joins.size() ? joins[k + 1].start : end;
    const std::string_view kind = std::string_view(upper).substr(j.start, j.join - j.start);
    if (kind != "" && kind != "LEFT " && kind != "LEFT OUTER " && kind != "INNER ") continue;
    std::size_t at = j.join + 4;
    const std::string_view table = wordAt(sql, at);
    std::string_view alias, word = wordAt(sql, at);
    if (asciiCapitals(word) == "AS") word = wordAt(sql, at);
    if (asciiCapitals(word) != "ON") {
      alias = word;
      word = wordAt(sql, at);
    }
    // A subquery, LATERAL already or a join without its condition stays as it is.
    if (table.empty() || asciiCapitals(table) == "LATERAL" || asciiCapitals(word) != "ON") continue;
    std::string_view condition = sql.substr(at, next - at), after = condition;
    while (!condition.empty() && condition.back() == ' ') condition.remove_suffix(1);
    after.remove_prefix(condition.size());
    const std::string name(alias.empty() ? table : alias);
    out.replace(j.join, next - j.join,
                "JOIN LATERAL (SELECT * FROM " + std::string(table) + (alias.empty() ? "" : " " + name) + " WHERE" +
                    std::string(condition) + " OFFSET 0) " + name + " ON TRUE" + std::string(after));
  }
  return out;
}

namespace {

// The keys of a walk's window, as a read of them names them.
constexpr const char* kWindowRows = "QWINDOW";

// A read's first table after its FROM (`upper`: the read in capitals): where its name begins
// and where its alias ends, its name, and its alias (its name when it has none). When `alias`
// is given, only under that alias; none when the FROM does not begin with a table so named.
struct FirstTable {
  std::size_t start = 0, end = 0;
  std::string table, as;
};
std::optional<FirstTable> firstTable(std::string_view read, const std::string& upper, std::optional<std::string_view> alias) {
  const std::size_t from = topLevel(upper, 0, {"FROM"});
  if (from == std::string::npos) return std::nullopt;
  FirstTable t;
  std::size_t at = from + 4;
  const std::string_view table = wordAt(read, at);
  if (table.empty()) return std::nullopt;
  t.table = std::string(table);
  t.start = at - table.size();
  t.end = at;
  std::size_t next = at;
  std::string_view name = wordAt(read, next);
  std::string word = asciiCapitals(name);
  // No alias but the table's name: what follows it is the statement's own word.
  const bool own = word.empty() || word == "WHERE" || word == "ORDER" || word == "GROUP" || word == "LIMIT";
  if (alias && alias->empty()) {
    if (!own) return std::nullopt;
    t.as = t.table;
    return t;
  }
  if (word == "AS") word = asciiCapitals(name = wordAt(read, next));
  if (own || word == "JOIN" || word == "LEFT" || word == "INNER" || word == "CROSS") {
    if (alias) return std::nullopt;
    t.as = t.table;
    return t;
  }
  if (alias && word != asciiCapitals(*alias)) return std::nullopt;
  t.end = next;
  t.as = alias ? std::string(*alias) : std::string(name);
  return t;
}

}  // namespace

std::optional<std::string> sortedBeforeJoins(std::string_view head, std::string_view alias,
                                             const std::vector<SortKey>& keys, const std::optional<Found>& found,
                                             const std::vector<std::string>& columns) {
  if (keys.empty()) return std::nullopt;
  const std::string upper = asciiCapitals(head);
  const auto first = firstTable(head, upper, alias);
  if (!first) return std::nullopt;
  const std::size_t from = topLevel(upper, 0, {"FROM"});
  const std::string& as = first->as;
  const std::string source = first->table + (alias.empty() ? "" : " " + as);
  std::string read(head), sorted, inner, outer;
  for (const SortKey& key : keys) read += " " + key.expression;
  if (found) read += " " + found->condition;
  const std::string carried = namedColumns(read, as, columns);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::string key = "QORDEN" + std::to_string(k + 1);
    sorted += ", " + keys[k].expression + " AS " + key;
    inner += (k ? ", " : "") + key + keys[k].direction;
    outer += (k ? ", " : " ") + as + "." + key + keys[k].direction;
  }
  std::string select(head.substr(0, from));
  std::string rows = source;
  const bool otherwise = found && !found->otherwise.empty();
  const std::string bounded = found ? "(SELECT " + carried + " FROM " + source + " WHERE " + found->condition +
                                          " LIMIT " + std::to_string(found->bound) + ")"
                                    : std::string();
  if (found) {
    while (!select.empty() && select.back() == ' ') select.pop_back();
    select += ", " + as + "." + kFoundColumn + " ";
    sorted += std::string(", COUNT(*) OVER () AS ") + kFoundColumn;
    rows = (otherwise ? std::string("QFOUNDROWS") : bounded) + " " + as;
  }
  // No LIMIT or OFFSET inside: the planner takes the read's conditions on the table into it.
  std::string out = select + "FROM (SELECT " + carried + sorted + " FROM " + rows + " ORDER BY " + inner + ") " + as;
  out += head.substr(first->end);
  out += outer;
  if (!otherwise) return out;
  // The rows found read once, and told apart from the other read's by how many they are: a
  // condition on no column of either is tested before its side is read at all.
  const std::string many = "(SELECT COUNT(*) FROM QFOUNDROWS)", bound = std::to_string(found->bound);
  return "WITH QFOUNDROWS AS MATERIALIZED " + bounded + " SELECT * FROM ((SELECT * FROM (" + out + found->limit +
         ") QSORTED WHERE " + many + " < " + bound + ") UNION ALL (SELECT QOTHER.*, " + many + " FROM (" +
         found->otherwise + ") QOTHER WHERE " + many + " >= " + bound + ")) QEITHER" +
         (found->order.empty() ? "" : " ORDER BY " + found->order);
}

namespace {

// The planner's ways of reading that a read is left. The sequential scan is off for both. An
// index alone is read as a bitmap: no index walked whole for its columns alone (index-only
// scans off), and an index scan only where its conditions range it (a walk that the read
// turns to within the same statement, db::Found::otherwise); no other index is walked for a
// LIMIT's sake either, as a read with no order of its own gives none a use. An index in its
// order is read by an index scan (bitmap scans off), one that holds the read's columns
// alone by an index-only scan.
enum class Scans { IndexAlone, IndexOrder };

// The settings each way changes, in the order their statements tell and set them.
constexpr const char* kScanSettings[] = {"enable_seqscan", "enable_indexscan", "enable_indexonlyscan",
                                         "enable_bitmapscan"};
constexpr std::size_t kScanCount = std::size(kScanSettings);
std::array<const char*, kScanCount> scanValues(Scans scans) {
  if (scans == Scans::IndexAlone) return {"off", "on", "off", "on"};
  return {"off", "on", "on", "off"};
}

// The kinds of read that change the session's settings, as Connection::readingKind tells them.
int kindOf(Scans scans) { return scans == Scans::IndexAlone ? 1 : 2; }

using ScanValues = std::array<std::string, kScanCount>;

// The statement that gives the session's scans back as they were.
Status putBack(Connection& connection, const ScanValues& was) {
  std::string sql;
  for (const char* setting : kScanSettings) sql += (sql.empty() ? "SELECT " : ", ") + std::string("set_config('") + setting + "', ?, false)";
  auto& back = connection.declare({"DB", "WALKS BACK"}, Sql(sql), Write::No,
                                  Shape{std::vector<Spec>(kScanCount, text(0)), std::vector<Spec>(kScanCount, text(0))});
  for (std::size_t k = 0; k < kScanCount; ++k) back.set(static_cast<int>(k) + 1, std::string_view(was[k]));
  return back.firstOnly(Lock::Retry);
}

// The session's scans left as a kind of read has them, to be given back as they were.
void leave(Connection& connection, int kind, ScanValues was) {
  connection.leaveSettings({kind, true, [&connection, was = std::move(was)] { return putBack(connection, was); }});
}

// The settings as a statement told them before changing them, from its column `first` on.
ScanValues toldAt(const Statement& s, int first) {
  ScanValues was;
  for (std::size_t k = 0; k < kScanCount; ++k) was[k] = s.text(first + static_cast<int>(k));
  return was;
}

// The columns that tell the settings and then change them to the way's, each change only
// `when` the condition holds (always, empty).
std::string scanColumns(Scans scans, std::string_view when) {
  std::string out;
  for (const char* setting : kScanSettings) out += (out.empty() ? "" : ", ") + std::string("current_setting('") + setting + "')";
  const auto values = scanValues(scans);
  for (std::size_t k = 0; k < kScanCount; ++k) {
    const std::string set = std::string("set_config('") + kScanSettings[k] + "', '" + values[k] + "', false)";
    out += ", " + (when.empty() ? set : "CASE WHEN " + std::string(when) + " THEN " + set + " END");
  }
  return out;
}

// The read run with its statements taken for that kind's own.
bool runAs(Connection& connection, int kind, const std::function<bool()>& read) {
  const int outer = connection.readingKind();
  connection.setReadingKind(kind);
  bool done = false;
  try {
    done = read();
  } catch (...) {
    connection.setReadingKind(outer);
    throw;
  }
  connection.setReadingKind(outer);
  return done;
}

bool plannedFor(Connection& connection, Scans scans, const std::function<bool()>& read) {
  const int kind = kindOf(scans);
  // Within another such read of the same way the settings are so already, as they are after
  // one that left them so; SQLite's planner has none of them.
  if (connection.backend() != Backend::Postgres || connection.readingKind() == kind) return read();
  if (const auto& left = connection.leftSettings(); left && left->kind == kind && left->sure && !connection.readingKind()) {
    connection.holdSettings(false);
    return runAs(connection, kind, read);
  }
  // The session's settings (not a transaction's: a read outside one runs on its own), told
  // before they change so that they are put back as they were.
  // Each way's settings written into a text of its own, with no parameter to bind.
  auto& off = connection.declare({"DB", scans == Scans::IndexOrder ? "WALKS OFF IN ORDER" : "WALKS OFF"},
                                 Sql("SELECT " + scanColumns(scans, "")), Write::No,
                                 Shape{{}, std::vector<Spec>(2 * kScanCount, text(0))});
  // Nested in a read of the other way, that one's settings are given back at once after it.
  const bool nested = connection.readingKind() != 0;
  if (!firstRow(off)) return false;
  ScanValues was = toldAt(off, 1);
  if (nested) {
    const bool done = runAs(connection, kind, read);
    return putBack(connection, was).ok() && done;
  }
  // Left so for the next read of this way, which a list's next search is likely to be: put
  // back before any other statement, or once the program is idle.
  leave(connection, kind, std::move(was));
  return runAs(connection, kind, read);
}

}  // namespace

std::optional<std::string> walkWindow(std::string_view read, const std::vector<std::string>& order,
                                      const std::vector<std::string>& columns, std::string_view positions,
                                      bool inOrder) {
  const std::string upper = asciiCapitals(read);
  const auto first = firstTable(read, upper, std::nullopt);
  if (!first || order.empty()) return std::nullopt;
  std::string keys, marks, last;
  for (const std::string& column : order) {
    keys += (keys.empty() ? "" : ", ") + column;
    marks += marks.empty() ? "?" : ", ?";
    last += (last.empty() ? "" : ", ") + column + " DESC";
  }
  std::string named = std::string(read) + " " + keys;
  const std::string carried = namedColumns(named, first->as, columns);
  auto window = [&](const std::string& columns) {
    return "(SELECT " + columns + " FROM " + first->table + " WHERE (" + keys + ") >= (" + marks + ") ORDER BY " +
           keys + " LIMIT ?)";
  };
  // The read over the window as a subquery in the walk's order, which the read then follows,
  // stopping at its bound's last row.
  std::string rows(read);
  rows.replace(first->start, first->end - first->start, window(carried) + " " + first->as);
  // Counted once (OFFSET 0 keeps it whole), its bounds bound once. The window's keys are read
  // only where the read gave fewer rows than its bound (which it read the window through for),
  // so as to tell where it ended: a read that gave them all stopped at its last.
  const std::string whole = "CASE WHEN c.n < c.l THEN ";
  std::string summary = "SELECT c.n AS " + std::string(kFoundColumn) + ", " + whole + "(SELECT COUNT(*) FROM " +
                        kWindowRows + ") END AS QSEEN";
  for (std::size_t k = 0; k < order.size(); ++k)
    summary += ", " + whole + "(SELECT " + order[k] + " FROM " + kWindowRows + " ORDER BY " + last +
               " LIMIT 1) END AS QEND" + std::to_string(k + 1);
  summary += ", " + scanColumns(inOrder ? Scans::IndexOrder : Scans::IndexAlone, "c.n < c.b") +
             " FROM (SELECT COUNT(*) AS n, CAST(? AS INTEGER) AS l, CAST(? AS INTEGER) AS b FROM QWINDOWREAD OFFSET 0) c";
  return "WITH " + std::string(kWindowRows) + " AS MATERIALIZED " + window(keys) + ", QWINDOWREAD AS MATERIALIZED (" +
         rows + " LIMIT ?) SELECT QWINDOWREAD.*, QSUMMARY.* FROM (" + summary +
         ") QSUMMARY LEFT JOIN QWINDOWREAD ON TRUE" + (positions.empty() ? "" : " ORDER BY " + std::string(positions));
}

std::string countTurningScansOff(std::string_view count, Backend backend) {
  // Counted once: kept whole (OFFSET 0), the subquery is not merged into the columns that
  // name its count, each of which would count again.
  const std::string counted =
      " FROM (SELECT (" + std::string(count) + ") AS n, CAST(? AS INTEGER) AS b" +
      (backend == Backend::Postgres ? " OFFSET 0" : "") + ") c";
  if (backend != Backend::Postgres) return "SELECT n" + counted;
  return "SELECT n, " + scanColumns(Scans::IndexAlone, "n < b") + counted;
}

int countColumns(Backend backend) { return backend == Backend::Postgres ? 1 + 2 * static_cast<int>(kScanCount) : 1; }

void scansAfterCount(Connection& connection, const Statement& count) { scansAfterRead(connection, count, 2); }

void scansAfterRead(Connection& connection, const Statement& read, int first, bool inOrder) {
  if (connection.backend() != Backend::Postgres || read.text(first + static_cast<int>(kScanCount)).empty()) return;
  leave(connection, kindOf(inOrder ? Scans::IndexOrder : Scans::IndexAlone), toldAt(read, first));
}

bool overIndexAlone(Connection& connection, const std::function<bool()>& read) {
  return plannedFor(connection, Scans::IndexAlone, read);
}

bool inIndexOrder(Connection& connection, const std::function<bool()>& read) {
  return plannedFor(connection, Scans::IndexOrder, read);
}

std::string trigramQuery(std::string_view pattern) {
  std::string query, run;
  std::size_t characters = 0;
  auto close = [&] {
    if (characters >= 3) {
      std::string phrase = "\"";
      for (char c : run) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
      query += (query.empty() ? "" : " AND ") + phrase + "\"";
    }
    run.clear();
    characters = 0;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' || pattern[i] == '_') {
      close();
      continue;
    }
    if (pattern[i] == '!' && i + 1 < pattern.size()) ++i;
    run += pattern[i];
    // A UTF-8 character counts once, at its first byte.
    if ((static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80) ++characters;
  }
  close();
  return query;
}

std::string sortedTerm(std::string_view term, Backend backend) {
  return backend == Backend::Sqlite ? "+" + std::string(term) : std::string(term);
}

std::string sortedTerm(std::string_view term, Backend backend, Type type) {
  if (backend == Backend::Sqlite) return sortedTerm(term, backend);
  std::string_view expression = term, direction;
  if (const auto space = term.find(' '); space != std::string_view::npos) {
    expression = term.substr(0, space);
    direction = term.substr(space);
  }
  std::string out(expression);
  if (type == Type::Integer || type == Type::Decimal)
    out = "(" + out + " + 0)";
  else if (type == Type::Text)
    out = "(" + out + " || '')";
  return out + std::string(direction);
}

}  // namespace db
