#pragma once
// Finding texts by their beginning over an index: the range of character codes that holds
// every text beginning with a prefix, and how each backend compares within it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/status.h"
#include "db/types.h"

namespace db {

class Connection;
class Statement;

// The least text above every text that begins with `prefix`, in character-code order (UTF-8
// bytes compare as code points): the prefix with its last character the next one. None for
// an empty prefix, or one of U+10FFFF alone, which nothing is above.
std::optional<std::string> prefixEnd(std::string_view prefix);

// An expression compared by character code, whatever the database's collation: COLLATE "C"
// on PostgreSQL, which an index in that order (db::searched) serves; SQLite's RTRIM
// collation compares codes already.
std::string byCharacterCode(std::string_view expression, Backend backend);

// A text expression without its trailing blanks, as a LIKE reads it on every backend: a
// fixed-width text's padding is no character that "_" stands for. PostgreSQL's CAST to
// TEXT drops a CHAR's blanks (and is what a trigram index of the text is made over);
// SQLite's RTRIM, whatever the writer stored.
std::string withoutTrailingBlanks(std::string_view expression, Backend backend);

// A condition that PostgreSQL's planner neither ranges an index by nor estimates from its
// statistics: within a CASE, which it takes for half the rows whatever they say, so that a
// name or text that a count found in many rows is walked in the list's order, never read
// over an index (the range its prefix begins, the trigrams it contains) and sorted.
// SQLite's condition as it is.
std::string unestimated(std::string_view condition, Backend backend);

// A read whose joined tables are read for each row of its first one, in that one's order: on
// PostgreSQL each "[LEFT] JOIN t a ON c" of its FROM becomes a lateral subquery of t under c
// that OFFSET 0 keeps whole, so that the planner cannot start from a joined table, whatever
// its statistics say (a small table never analyzed, or changed since, may read as one row
// and lead the plan through the whole first table). Other joins, and SQLite's read, as they
// are.
std::string joinedPerRow(std::string_view sql, Backend backend);

// A key of a read's order: an expression of its first table's columns and its direction
// (empty, " ASC" or " DESC").
struct SortKey {
  std::string expression, direction;
};

// The rows a read's first table gives it, when they are found before they are sorted: those
// that `condition` (on that table, under its alias) holds, at most `bound` of them, each
// carrying how many the bound let through in the column kFoundColumn, which the read lists
// after its own. A read that lists fewer than `bound` there read every row that holds the
// condition; one that lists `bound` stopped short. The condition's marks come before the
// read's own.
struct Found {
  std::string condition;
  int bound = 0;
  // A read that gives the rows instead once `bound` rows hold the condition (a list's walk in
  // its order, its own ORDER BY and "LIMIT ?" written in it), so that the rows found are then
  // not sorted, nor read again by a statement of their own: with it, the read is both, the
  // rows found first and sorted, else the other's, each telling how
  // many the bound let through (the other's `bound`); the other's marks follow the read's.
  // `order`, the positions of the read's order among its columns ("3", "15, 16"), sorts the
  // two together; `limit` bounds the rows found and sorted as the other's bound bounds its.
  std::string otherwise{}, order{}, limit{};
};
inline constexpr const char* kFoundColumn = "QFOUND";

// PostgreSQL, a read whose rows are found first and then sorted into its order (`head`, the
// read up to its ORDER BY's list, whose FROM begins with a table under `alias`, or under its
// own name when `alias` is empty): that table read as a subquery sorted by `keys`, and the
// read sorted by the subquery's keys, so that the tables joined to it are read only for the
// rows until its bound is reached, not for every row found. The read's conditions reach the
// subquery as they are, and its parameters keep their places; with `found`, the table's rows
// are those it finds. With the table's `columns`, the rows carry through the sort only those
// the read names (all of them where it takes the table's "*"): a wide row sorted whole for
// each row found costs more than the rows' reading. Nothing when its FROM does not begin
// with a table under `alias`.
std::optional<std::string> sortedBeforeJoins(std::string_view head, std::string_view alias,
                                             const std::vector<SortKey>& keys,
                                             const std::optional<Found>& found = std::nullopt,
                                             const std::vector<std::string>& columns = {});

// PostgreSQL, a read of the rows of a walk of its first table in `order` (that table's columns,
// unique together, the read's own order) from where the walk stands, through no more of them
// than a bound (a window of the walk): `read` up to its ORDER BY's list, with its marks, over
// the window instead of the table, up to a bound of its own ("LIMIT ?"), which it reads in the
// walk's order, no further than that bound's last row. The window's marks (one for each
// column of `order`, then its bound) come twice before the read's, and two more after them:
// the read's bound again, and another. Each row carries, after the read's own columns:
// how many rows the read gave (kFoundColumn); where that is fewer than its bound, how many the
// window held (QSEEN: fewer than its bound where the table ended) and the `order` columns of
// its last row (QEND1...), else nothing (a read that gave its bound's rows stopped there, the
// rest of the window unread); and what scansAfterRead reads, the scans turned off for a read
// over an index alone (`inOrder`: in an index's order, inIndexOrder) when the read gave fewer
// rows than the last mark. A read that gives none gives one row of those columns alone, its
// own empty. Sorted by `positions` (its order's among its columns). Its first table is read
// for the columns of `columns` (the table's) that the read names. Nothing when its FROM does
// not begin with a table.
std::optional<std::string> walkWindow(std::string_view read, const std::vector<std::string>& order,
                                      const std::vector<std::string>& columns, std::string_view positions,
                                      bool inOrder = false);

// A read (run by `read`, which tells whether it ran) whose rows are found over an index
// alone, never by walking its table or an index in that index's order: on PostgreSQL planned
// with sequential and index-only scans off, so that a LIKE is read over its trigram index's
// bitmap whatever its LIMIT and the statistics make of it (a planner expecting the LIMIT's
// rows soon may walk a name's index in name order, where a text's rows may all sort late);
// index scans stay on for a condition that ranges an index (a walk by key that the read gives
// instead, Found::otherwise), as no read found over an index alone has an order of its own
// for another index to give it. Such a read
// within `read` is planned under the same settings, with no further round trip. The settings
// are left so for the next read of the same way (a list's next search), which then needs no
// round trip to change them, and are the session's own again before any other statement is
// planned, or once the program is idle (Connection::settle). Elsewhere the read as it is.
bool overIndexAlone(Connection& connection, const std::function<bool()>& read);
// The same for a read whose rows are found by walking an index in its order (a name's range up
// to its end, a list's key), never by a bitmap of it nor by the whole table: on PostgreSQL
// planned with sequential and bitmap scans off, so that a range that a table never analyzed
// reads as narrow is not read whole to be sorted, nor one taken for wide walked past its end.
// A read of the other way within one of these has its own settings, and the outer's after it.
bool inIndexOrder(Connection& connection, const std::function<bool()>& read);

// A count that tells whether a read over an index alone (overIndexAlone) follows it, as the
// text of its statement: `count` ("SELECT COUNT(*) FROM ...") that on PostgreSQL also turns
// the session's scans off for that read as it ends, when the count is below the statement's
// last parameter (a whole number), so that the read needs no round trip of its own to turn
// them off. The count is its first column, of countColumns(backend); the parameter comes
// after the count's own, and on SQLite is read and left unused.
std::string countTurningScansOff(std::string_view count, Backend backend);
int countColumns(Backend backend);
// What such a count's statement, just run, turned off, told to its connection: the read over
// an index alone that follows finds the scans so. The same for a read whose row tells the
// settings from its column `first` on (walkWindow's, `inOrder` as it was given).
void scansAfterCount(Connection& connection, const Statement& count);
void scansAfterRead(Connection& connection, const Statement& read, int first, bool inOrder = false);

// What every text a LIKE pattern (escaped with "!") matches contains: an FTS5 query of each
// run of at least three characters between its wildcards, as a phrase, all of them
// together ("\"QXJ\" AND \"ABC\""). Empty when no run is that long: a trigram index finds
// nothing shorter.
std::string trigramQuery(std::string_view pattern);

// An ORDER BY term that no index may deliver in order, so that the planner reads the rows
// of another index's range and sorts them: SQLite's unary plus, which keeps the column's
// collation. PostgreSQL weighs that by its statistics and gets the term as it is.
std::string sortedTerm(std::string_view term, Backend backend);
// The same on PostgreSQL too, for a term of that type ("T1.Cod_prod DESC"), whatever its
// statistics say: the column in an expression of the same order (a number plus 0, a text
// joined to the empty text, which drops only the blanks that its comparison drops too).
// A term of another type is given as it is.
std::string sortedTerm(std::string_view term, Backend backend, Type type);

}  // namespace db
