#include "db/search.h"

#include <algorithm>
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

std::optional<std::string> sortedBeforeJoins(std::string_view head, std::string_view alias,
                                             const std::vector<SortKey>& keys, const std::optional<Found>& found,
                                             const std::vector<std::string>& columns) {
  if (keys.empty()) return std::nullopt;
  const std::string upper = asciiCapitals(head);
  const std::size_t from = topLevel(upper, 0, {"FROM"});
  if (from == std::string::npos) return std::nullopt;
  std::size_t at = from + 4;
  const std::string_view table = wordAt(head, at);
  if (table.empty()) return std::nullopt;
  if (alias.empty()) {
    // No alias but the table's name: what follows it is the statement's own word.
    std::size_t next = at;
    const std::string word = asciiCapitals(wordAt(head, next));
    if (word != "" && word != "WHERE" && word != "ORDER" && word != "GROUP" && word != "LIMIT") return std::nullopt;
  } else {
    std::string_view name = wordAt(head, at);
    if (asciiCapitals(name) == "AS") name = wordAt(head, at);
    if (asciiCapitals(name) != asciiCapitals(alias)) return std::nullopt;
  }
  const std::string as(alias.empty() ? table : alias), source = std::string(table) + (alias.empty() ? "" : " " + as);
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
  if (found) {
    while (!select.empty() && select.back() == ' ') select.pop_back();
    select += ", " + as + "." + kFoundColumn + " ";
    sorted += std::string(", COUNT(*) OVER () AS ") + kFoundColumn;
    rows = "(SELECT " + carried + " FROM " + source + " WHERE " + found->condition + " LIMIT " +
           std::to_string(found->bound) + ") " + as;
  }
  // No LIMIT or OFFSET inside: the planner takes the read's conditions on the table into it.
  std::string out = select + "FROM (SELECT " + carried + sorted + " FROM " + rows + " ORDER BY " + inner + ") " + as;
  out += head.substr(at);
  return out + outer;
}

namespace {

// The planner's ways of reading that a read is left: the sequential scan is off for both; an
// index alone is read as a bitmap (index scans off), an index in its order by an index scan
// (bitmap scans off).
enum class Scans { IndexAlone, IndexOrder };

// The kinds of read that change the session's settings, as Connection::readingKind tells them.
int kindOf(Scans scans) { return scans == Scans::IndexAlone ? 1 : 2; }

// The statement that gives the session's scans back as they were.
Status putBack(Connection& connection, const std::string& seqscan, const std::string& indexscan,
               const std::string& bitmapscan) {
  auto& back = connection.declare(
      {"DB", "WALKS BACK"},
      Sql("SELECT set_config('enable_seqscan', ?, false), set_config('enable_indexscan', ?, false), "
          "set_config('enable_bitmapscan', ?, false)"),
      Write::No, Shape{{text(0), text(0), text(0)}, {text(0), text(0), text(0)}});
  back.set(1, std::string_view(seqscan));
  back.set(2, std::string_view(indexscan));
  back.set(3, std::string_view(bitmapscan));
  return back.firstOnly(Lock::Retry);
}

// The session's scans left as a kind of read has them, to be given back as they were.
void leave(Connection& connection, int kind, std::string seqscan, std::string indexscan, std::string bitmapscan) {
  connection.leaveSettings({kind, true,
                            [&connection, seqscan = std::move(seqscan), indexscan = std::move(indexscan),
                             bitmapscan = std::move(bitmapscan)] {
                              return putBack(connection, seqscan, indexscan, bitmapscan);
                            }});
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
  const bool order = scans == Scans::IndexOrder;
  auto& off = connection.declare(
      {"DB", order ? "WALKS OFF IN ORDER" : "WALKS OFF"},
      Sql(std::string("SELECT current_setting('enable_seqscan'), current_setting('enable_indexscan'), "
                      "current_setting('enable_bitmapscan'), set_config('enable_seqscan', 'off', false), "
                      "set_config('enable_indexscan', '") +
          (order ? "on" : "off") + "', false), set_config('enable_bitmapscan', '" + (order ? "off" : "on") +
          "', false)"),
      Write::No, Shape{{}, std::vector<Spec>(6, text(0))});
  // Nested in a read of the other way, that one's settings are given back at once after it.
  const bool nested = connection.readingKind() != 0;
  if (!firstRow(off)) return false;
  std::string seqscan = off.text(1), indexscan = off.text(2), bitmapscan = off.text(3);
  if (nested) {
    const bool done = runAs(connection, kind, read);
    return putBack(connection, seqscan, indexscan, bitmapscan).ok() && done;
  }
  // Left so for the next read of this way, which a list's next search is likely to be: put
  // back before any other statement, or once the program is idle.
  leave(connection, kind, std::move(seqscan), std::move(indexscan), std::move(bitmapscan));
  return runAs(connection, kind, read);
}

}  // namespace

std::string countTurningScansOff(std::string_view count, Backend backend) {
  // Counted once: kept whole (OFFSET 0), the subquery is not merged into the columns that
  // name its count, each of which would count again.
  const std::string counted =
      " FROM (SELECT (" + std::string(count) + ") AS n, CAST(? AS INTEGER) AS b" +
      (backend == Backend::Postgres ? " OFFSET 0" : "") + ") c";
  if (backend != Backend::Postgres) return "SELECT n" + counted;
  auto off = [](const char* setting, const char* value) {
    return std::string(", CASE WHEN n < b THEN set_config('") + setting + "', '" + value + "', false) END";
  };
  // The settings as they were told before they change, in the order they are written.
  return "SELECT n, current_setting('enable_seqscan'), current_setting('enable_indexscan'), "
         "current_setting('enable_bitmapscan')" +
         off("enable_seqscan", "off") + off("enable_indexscan", "off") + off("enable_bitmapscan", "on") + counted;
}

int countColumns(Backend backend) { return backend == Backend::Postgres ? 7 : 1; }

void scansAfterCount(Connection& connection, const Statement& count) {
  if (connection.backend() != Backend::Postgres || count.text(5).empty()) return;
  leave(connection, kindOf(Scans::IndexAlone), count.text(2), count.text(3), count.text(4));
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
