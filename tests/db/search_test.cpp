// Texts found by their beginning: the range of character codes that holds them, its
// condition on each backend, and the index in that order that serves it.
#include <gtest/gtest.h>
#include <sql.h>

#include <algorithm>
#include <functional>
#include <tuple>

#include "db/capitals.h"
#include "db/schema.h"
#include "db/search.h"
#include "tests/db/dbtest.h"

namespace {

TEST(PrefixEnd, TheLeastTextAboveEveryTextThatBeginsWithThePrefix) {
  const std::tuple<const char*, std::optional<std::string>, const char*> cases[] = {
      {"AB", "AC", "the last character moves on"},
      {"AB ", "AB!", "a blank moves on to \"!\""},
      {"AB\x1F", "AB!", "a blank would bound nothing where trailing blanks do not count"},
      {"Ñ", "Ò", "two bytes"},
      {"ÿ", "Ā", "the last Latin-1 letter, into two bytes of another lead"},
      {"A\xED\x9F\xBF", "A\xEE\x80\x80", "past the surrogates"},
      {"A\xF4\x8F\xBF\xBF", "B", "nothing follows the last code point: the one before moves on"},
      {"\xF4\x8F\xBF\xBF", std::nullopt, "the last code point alone"},
      {"", std::nullopt, "no prefix"},
      {"A\xC3", std::nullopt, "not UTF-8"},
  };
  for (const auto& [prefix, end, why] : cases) EXPECT_EQ(db::prefixEnd(prefix), end) << why;
}

TEST(TrigramQuery, EveryRunOfThreeCharactersBetweenTheWildcardsAsAPhrase) {
  const std::pair<const char*, const char*> cases[] = {
      {"%QXJ%%%", "\"QXJ\""},
      {"%AB%%", ""},                              // too short for a trigram
      {"%ABC%DE_FGHI%", "\"ABC\" AND \"FGHI\""},
      {"_A B%", "\"A B\""},                        // a blank inside is a character of it
      {"%ÑAN%", "\"ÑAN\""},                        // three characters in four bytes
      {"%ÑA%", ""},
      {"%A!%B!!%", "\"A%B!\""},                    // escaped, for themselves
      {"%SAY \"HI\"%", "\"SAY \"\"HI\"\"\""},       // a quote doubled inside the phrase
      {"%%%", ""},
  };
  for (const auto& [pattern, query] : cases) EXPECT_EQ(db::trigramQuery(pattern), query) << pattern;
}

db::Schema searchedSchema() {
  db::Schema s;
  s.add({"TSEARCH", {{"Code", db::integer(6)}, {"Name", db::text(12)}}, {"Code"}, {db::searched("Name")}, {"Name"}});
  return s;
}

class SearchRange : public dbtest::DatabaseTest {
 protected:
  void prepare() override {
    ASSERT_TRUE(db::createSchema(conn(), searchedSchema()).ok());
    auto& insert = conn().declare({"TEST", "TSEARCH"}, db::Sql("INSERT INTO TSEARCH (Code, Name) VALUES (?, ?)"),
                                  db::Write::Yes, {{db::integer(6), db::text(12)}, {}});
    std::int64_t code = 0;
    for (const char* name : kNames) {
      insert.set(1, ++code);
      insert.set(2, name);
      ASSERT_TRUE(insert.execute().ok()) << db::errorText(insert.status());
    }
    ASSERT_TRUE(conn().commit().ok());
  }
  // Texts around every prefix the test ranges by, in no order.
  static constexpr const char* kNames[] = {
      "AB",   "AB X", "ABC",  "AB!",  "AA~", "AC",   "Ab",  "AB\x1F", "Ñ",   "ÑU", "Ò",     "Ó",
      "ÿX",   "Ā",    "ÿ",    " X",   "  X", "X",    "!",   "",       "~~",  "A",  "ZZZZ",  "ZZZ",
  };
  // The codes of the rows whose names lie in the range, and of those LIKE finds.
  std::vector<std::int64_t> codes(const std::string& where, const std::vector<std::string>& values) {
    const std::string sql = "SELECT Code FROM TSEARCH WHERE " + where + " ORDER BY Code";
    std::vector<db::Spec> params;
    for (const auto& v : values) params.push_back(db::text(v.find('%') == std::string::npos ? 12 : 0));
    auto& q = conn().declare({"TEST", sql + std::to_string(params[0].width)}, db::Sql(sql), db::Write::No,
                             {params, {db::integer(6)}});
    for (std::size_t i = 0; i < values.size(); ++i) q.set(static_cast<int>(i + 1), std::string_view(values[i]));
    std::vector<std::int64_t> out;
    db::Cursor cursor(q);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) out.push_back(q.integer(1));
    return out;
  }
};

// The range holds the texts that begin with the prefix as LIKE finds them, whatever the
// database's collation orders otherwise, and no other; a prefix's trailing blank does not
// count in the comparison, so its range also holds texts that go on below a blank there.
TEST_P(SearchRange, HoldsTheTextsThatBeginWithThePrefix) {
  const std::string name = db::byCharacterCode("Name", GetParam());
  for (const char* prefix : {"AB", "AB ", "A", "Ñ", "ÿ", " X", "ZZZ", "!"}) {
    SCOPED_TRACE(prefix);
    const std::string text = prefix, end = *db::prefixEnd(prefix);
    const auto ranged = codes(name + " >= ? AND " + name + " < ?", {text, end});
    const auto liked = codes("Name LIKE ? ESCAPE '!'", {text == "!" ? "!!%" : text + "%"});
    if (text.back() != ' ') {
      EXPECT_EQ(ranged, liked);
      continue;
    }
    EXPECT_TRUE(std::includes(ranged.begin(), ranged.end(), liked.begin(), liked.end()));
    const auto trimmed = codes("Name LIKE ? ESCAPE '!'", {std::string(db::rtrim(text)) + "%"});
    EXPECT_TRUE(std::includes(trimmed.begin(), trimmed.end(), ranged.begin(), ranged.end()))
        << "every text of the range begins with the prefix, its blank aside";
  }
}

// The index of a searched text serves that range, and on PostgreSQL a LIKE of a prefix by
// itself (a table walk would find the same rows).
TEST_P(SearchRange, TheSearchedIndexServesTheRange) {
  const bool pg = GetParam() == db::Backend::Postgres;
  // So small a table may be read whole: the index is what is asked about.
  if (pg) {
    ASSERT_TRUE(conn().executeDirect("SET enable_seqscan = off").ok());
  }
  const std::string name = db::byCharacterCode("Name", GetParam());
  std::vector<std::string> conditions = {name + " >= 'AB' AND " + name + " < 'AC'"};
  if (pg) conditions.push_back("Name LIKE 'AB%' ESCAPE '!'");
  for (const std::string& condition : conditions) {
    SCOPED_TRACE(condition);
    const std::string sql =
        std::string(pg ? "EXPLAIN" : "EXPLAIN QUERY PLAN") + " SELECT Code FROM TSEARCH WHERE " + condition;
    auto& plan = conn().declare({"TEST", sql}, db::Sql(sql), db::Write::No,
                                {{}, pg ? std::vector<db::Spec>{db::text(0)} : std::vector<db::Spec>(4, db::text(0))});
    std::string text;
    db::Cursor cursor(plan);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) text += plan.text(pg ? 1 : 4) + "\n";
    EXPECT_NE(db::asciiCapitals(text).find("TSEARCH_1"), std::string::npos) << text;
  }
}

// A LIKE reads a text without its trailing blanks on both backends, whether the writer padded
// it or not: "_" stands for a character, never for a blank of the padding.
TEST_P(SearchRange, ALikeReadsATextWithoutItsTrailingBlanks) {
  db().exec("INSERT INTO TSEARCH (Code, Name) VALUES (100, '')");  // another program's, unpadded
  const std::string name = db::withoutTrailingBlanks("Name", GetParam());
  std::vector<std::int64_t> named;  // every code but the padded blank name's (20)
  for (std::int64_t code = 1; code <= 24; ++code)
    if (code != 20) named.push_back(code);
  const std::pair<const char*, std::vector<std::int64_t>> cases[] = {
      {"_%", named},               // neither blank name, padded (20) or not (100)
      {"A_%", {1, 2, 3, 4, 5, 6, 7, 8}},  // not "A" (22), which has no character after its A
      {"%X", {2, 13, 16, 17, 18}},
  };
  for (const auto& [pattern, expected] : cases)
    EXPECT_EQ(codes(name + " LIKE ? ESCAPE '!'", {pattern}), expected) << pattern;
}

QUORVEL_ON_BACKENDS(SearchRange);

// PostgreSQL's trigram index is over the text as the lists' LIKE reads it: a text that begins
// with a wildcard is found over it.
class SearchTrigrams : public SearchRange {};

TEST_P(SearchTrigrams, TheTrigramIndexServesALikeOfWhatATextContains) {
  // So small a table may be read whole: the index is what is asked about.
  ASSERT_TRUE(conn().executeDirect("SET enable_seqscan = off").ok());
  const std::string sql = "EXPLAIN SELECT Code FROM TSEARCH WHERE " + db::withoutTrailingBlanks("Name", GetParam()) +
                          " LIKE '%BC%' ESCAPE '!'";
  auto& plan = conn().declare({"TEST", sql}, db::Sql(sql), db::Write::No, {{}, {db::text(0)}});
  std::string text;
  db::Cursor cursor(plan);
  for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) text += plan.text(1) + "\n";
  EXPECT_NE(db::asciiCapitals(text).find(db::trigramName("TSEARCH", "Name")), std::string::npos) << text;
}

QUORVEL_ON_POSTGRES(SearchTrigrams);

}  // namespace

// The statement rewrites of a list's read: the joined tables read for each row of the first
// (joinedPerRow), the first table sorted before its joins (sortedBeforeJoins), a condition
// the planner does not estimate (unestimated). Each must read the rows of the statement as
// written, in its order; the rows below are the statements' own on this fixture, written out
// so that a rewrite is never checked against itself.
db::Schema rewrittenSchema() {
  db::Schema s;
  s.add({"TLIST",
         {{"Code", db::integer(6)}, {"Name", db::text(12)}, {"Fam", db::integer(3)}, {"Sub", db::integer(3)}},
         {"Code"},
         {db::searched("Name")}});
  s.add({"TFAM", {{"Fam", db::integer(3)}, {"FamName", db::text(12)}}, {"Fam"}});
  s.add({"TSUB", {{"Fam", db::integer(3)}, {"Sub", db::integer(3)}, {"SubName", db::text(12)}, {"Unit", db::integer(3)}},
         {"Fam", "Sub"}});
  s.add({"TUNIT", {{"Unit", db::integer(3)}, {"UnitName", db::text(12)}}, {"Unit"}});
  return s;
}

// A read's text, its parameters, the types of its columns and its rows (columns joined by "|").
struct Read {
  std::string sql;
  std::vector<db::Value> params;
  std::vector<db::Spec> columns;
};

class StatementRewrites : public dbtest::DatabaseTest {
 protected:
  void prepare() override {
    ASSERT_TRUE(db::createSchema(conn(), rewrittenSchema()).ok());
    // Family 3 has no row; subfamily (1, 2)'s unit 2 has one, (2, 1)'s unit 9 none, (2, 2)
    // none at all. Three PERA tie on the name.
    for (const char* row : {"INSERT INTO TFAM (Fam, FamName) VALUES (1, 'UNO')",
                            "INSERT INTO TFAM (Fam, FamName) VALUES (2, 'DOS')",
                            "INSERT INTO TSUB (Fam, Sub, SubName, Unit) VALUES (1, 1, 'A', 1)",
                            "INSERT INTO TSUB (Fam, Sub, SubName, Unit) VALUES (1, 2, 'B', 2)",
                            "INSERT INTO TSUB (Fam, Sub, SubName, Unit) VALUES (2, 1, 'C', 9)",
                            "INSERT INTO TUNIT (Unit, UnitName) VALUES (1, 'KILO')",
                            "INSERT INTO TUNIT (Unit, UnitName) VALUES (2, 'LITRO')",
                            "INSERT INTO TLIST (Code, Name, Fam, Sub) VALUES (1, 'PERA', 1, 1)",
                            "INSERT INTO TLIST (Code, Name, Fam, Sub) VALUES (2, 'MANZANA', 1, 2)",
                            "INSERT INTO TLIST (Code, Name, Fam, Sub) VALUES (3, 'PERA', 2, 1)",
                            "INSERT INTO TLIST (Code, Name, Fam, Sub) VALUES (4, 'UVA', 3, 1)",
                            "INSERT INTO TLIST (Code, Name, Fam, Sub) VALUES (5, 'PERA', 2, 2)",
                            "INSERT INTO TLIST (Code, Name, Fam, Sub) VALUES (6, 'KIWI', 1, 1)"})
      db().exec(row);
  }
  std::vector<std::string> rows(const Read& read) {
    std::vector<db::Spec> params;
    for (const db::Value& v : read.params)
      params.push_back(std::holds_alternative<std::string>(v) ? db::text(12) : db::integer(6));
    auto& s = conn().declare({"TEST", read.sql}, db::Sql(read.sql), db::Write::No, {params, read.columns});
    for (std::size_t i = 0; i < read.params.size(); ++i) s.set(static_cast<int>(i) + 1, read.params[i]);
    std::vector<std::string> out;
    db::Cursor cursor(s);
    const db::Status* st = &cursor.first();
    for (; st->ok(); st = &cursor.fetch()) {
      std::string row;
      for (std::size_t c = 0; c < read.columns.size(); ++c) {
        const int column = static_cast<int>(c) + 1;
        row += (c ? "|" : "") + (read.columns[c].type == db::Type::Integer ? std::to_string(s.integer(column))
                                                                           : std::string(db::rtrim(s.text(column))));
      }
      out.push_back(row);
    }
    EXPECT_EQ(st->code, db::kNotFound) << read.sql << ": " << db::errorText(*st);
    return out;
  }
};

const db::Spec kNumber = db::integer(6), kText = db::text(12);

// Several joins, LEFT joins whose row is missing, an ON of several conjuncts, a join of a
// table the one before joined, quoted words and parentheses, subqueries with joins of their
// own, a cross join, parameters in ON and in WHERE, grouping: the rows of each as written.
TEST_P(StatementRewrites, EachJoinReadForEachRowReadsTheRowsOfTheStatementAsWritten) {
  const std::pair<Read, std::vector<std::string>> cases[] = {
      {{"SELECT T1.Code, COALESCE(T2.FamName, ''), COALESCE(T3.SubName, ''), COALESCE(T4.UnitName, '') FROM TLIST T1 "
        "LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam LEFT JOIN TSUB T3 ON T3.Fam = T1.Fam AND T3.Sub = T1.Sub "
        "LEFT JOIN TUNIT T4 ON T4.Unit = T3.Unit ORDER BY T1.Code",
        {},
        {kNumber, kText, kText, kText}},
       {"1|UNO|A|KILO", "2|UNO|B|LITRO", "3|DOS|C|", "4|||", "5|DOS||", "6|UNO|A|KILO"}},
      {{"select T1.Code, T2.FamName from TLIST as T1 inner join TFAM as T2 on T2.Fam = T1.Fam left outer join "
        "TSUB T3 on T3.Sub = T1.Sub and T3.Fam = T1.Fam where COALESCE(T3.SubName, '') = '' order by T1.Code",
        {},
        {kNumber, kText}},
       {"5|DOS"}},
      {{"SELECT TLIST.Code, TFAM.FamName FROM TLIST JOIN TFAM ON TFAM.Fam = TLIST.Fam WHERE TLIST.Name = 'PERA' "
        "ORDER BY TLIST.Code DESC",
        {},
        {kNumber, kText}},
       {"5|DOS", "3|DOS", "1|UNO"}},
      {{"SELECT T1.Code, 'JOIN T ON (' AS w, COALESCE(T2.FamName, '') FROM TLIST T1 LEFT JOIN TFAM T2 "
        "ON (T2.Fam = T1.Fam) AND T2.FamName <> 'WHERE JOIN' WHERE T1.Name <> 'ORDER BY' ORDER BY T1.Code",
        {},
        {kNumber, kText, kText}},
       {"1|JOIN T ON (|UNO", "2|JOIN T ON (|UNO", "3|JOIN T ON (|DOS", "4|JOIN T ON (|",
        "5|JOIN T ON (|DOS", "6|JOIN T ON (|UNO"}},
      {{"SELECT T1.Code, (SELECT COUNT(*) FROM TSUB S JOIN TFAM F ON F.Fam = S.Fam WHERE S.Fam = T1.Fam) "
        "FROM TLIST T1 LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam WHERE T1.Code IN (SELECT L.Code FROM TLIST L "
        "LEFT JOIN TSUB S ON S.Fam = L.Fam AND S.Sub = L.Sub WHERE COALESCE(S.SubName, '') <> 'B') ORDER BY T1.Code",
        {},
        {kNumber, kNumber}},
       {"1|2", "3|1", "4|0", "5|1", "6|2"}},
      {{"SELECT T1.Code, U.UnitName FROM TLIST T1 CROSS JOIN TUNIT U LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam "
        "WHERE T1.Code = 4 AND COALESCE(T2.FamName, '') = '' ORDER BY U.Unit",
        {},
        {kNumber, kText}},
       {"4|KILO", "4|LITRO"}},
      {{"SELECT T1.Code, COALESCE(T3.SubName, '') FROM TLIST T1 LEFT JOIN TSUB T3 ON T3.Fam = T1.Fam AND "
        "T3.Sub = T1.Sub AND T3.SubName <> ? WHERE T1.Code >= ? ORDER BY T1.Code",
        {std::string("A"), std::int64_t{2}},
        {kNumber, kText}},
       {"2|B", "3|C", "4|", "5|", "6|"}},
      {{"SELECT T1.Fam, COUNT(*) FROM TLIST T1 LEFT JOIN TSUB T3 ON T3.Fam = T1.Fam AND T3.Sub = T1.Sub "
        "GROUP BY T1.Fam ORDER BY T1.Fam",
        {},
        {kNumber, kNumber}},
       {"1|3", "2|2", "3|1"}},
  };
  for (const auto& [read, expected] : cases) {
    SCOPED_TRACE(read.sql);
    EXPECT_EQ(rows(read), expected) << "as written";
    Read rewritten = read;
    rewritten.sql = db::joinedPerRow(read.sql, GetParam());
    EXPECT_EQ(rows(rewritten), expected) << rewritten.sql;
  }
}

// The first table sorted by the read's keys before the tables joined to it, its ties broken
// by the later keys, descending ones too, bounded; the join read for each row before it, as a
// list's read on PostgreSQL has it.
TEST_P(StatementRewrites, TheFirstTableSortedBeforeItsJoinsReadsInTheReadsOrder) {
  const db::Backend backend = GetParam();
  const std::string head =
      "SELECT T1.Code, T1.Name, COALESCE(T2.FamName, '') FROM TLIST AS T1 LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam "
      "AND T2.FamName <> 'ORDER BY' WHERE T1.Code >= ? AND T1.Name <> ? ORDER BY";
  const std::string name = db::sortedTerm("T1.Name", backend, db::Type::Text),
                    code = db::sortedTerm("T1.Code", backend, db::Type::Integer);
  const std::tuple<std::vector<db::SortKey>, std::string, std::vector<std::string>> cases[] = {
      {{{name, ""}, {code, " DESC"}}, "", {"6|KIWI|UNO", "2|MANZANA|UNO", "5|PERA|DOS", "3|PERA|DOS", "1|PERA|UNO", "4|UVA|"}},
      {{{name, " DESC"}, {code, " ASC"}}, " LIMIT 4", {"4|UVA|", "1|PERA|UNO", "3|PERA|DOS", "5|PERA|DOS"}},
      {{{code, " DESC"}}, " LIMIT 2", {"6|KIWI|UNO", "5|PERA|DOS"}},
  };
  for (const auto& [keys, bound, expected] : cases) {
    const auto sorted = db::sortedBeforeJoins(db::joinedPerRow(head, backend), "T1", keys);
    ASSERT_TRUE(sorted.has_value());
    SCOPED_TRACE(*sorted + bound);
    EXPECT_EQ(rows({*sorted + bound, {std::int64_t{0}, std::string("ZZZ")}, {kNumber, kText, kText}}), expected);
  }
  // Nothing without the first table under that alias, or without an alias when none is given.
  for (const char* other : {"SELECT T1.Code FROM TFAM T2 JOIN TLIST T1 ON T1.Fam = T2.Fam ORDER BY",
                            "SELECT T1.Code FROM (SELECT * FROM TLIST) T1 ORDER BY", "SELECT 'FROM TLIST T1' ORDER BY"})
    EXPECT_FALSE(db::sortedBeforeJoins(other, "T1", {{code, ""}}).has_value()) << other;
  EXPECT_FALSE(db::sortedBeforeJoins("SELECT T1.Code FROM TLIST T1 ORDER BY", "", {{code, ""}}).has_value());
}

// The first table's rows found before they are sorted: those its condition holds, up to the
// bound, each telling how many the bound let through (the condition's, not the read's: the
// read's own conditions still choose among them); the condition's marks first. A table
// without an alias too.
TEST_P(StatementRewrites, TheRowsFoundFirstTellHowManyTheBoundLetThrough) {
  const db::Backend backend = GetParam();
  const std::string head =
      "SELECT T1.Code, T1.Name, COALESCE(T2.FamName, '') FROM TLIST AS T1 LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam "
      "WHERE T1.Code >= ? AND T1.Name <> ? ORDER BY";
  const std::vector<db::SortKey> keys = {{db::sortedTerm("T1.Name", backend, db::Type::Text), ""},
                                         {db::sortedTerm("T1.Code", backend, db::Type::Integer), " DESC"}};
  const std::tuple<db::Found, std::vector<db::Value>, std::vector<std::string>> cases[] = {
      {{"T1.Name LIKE 'PE%'", 4}, {std::int64_t{0}, std::string("ZZZ")}, {"5|PERA|DOS|3", "3|PERA|DOS|3", "1|PERA|UNO|3"}},
      {{"T1.Name LIKE 'PE%'", 4}, {std::int64_t{2}, std::string("ZZZ")}, {"5|PERA|DOS|3", "3|PERA|DOS|3"}},
      {{"T1.Name LIKE 'PE%'", 4}, {std::int64_t{0}, std::string("PERA")}, {}},
      {{"T1.Code >= ?", 2}, {std::int64_t{5}, std::int64_t{0}, std::string("ZZZ")}, {"6|KIWI|UNO|2", "5|PERA|DOS|2"}},
  };
  for (const auto& [found, params, expected] : cases) {
    const auto sorted = db::sortedBeforeJoins(db::joinedPerRow(head, backend), "T1", keys, found);
    ASSERT_TRUE(sorted.has_value());
    SCOPED_TRACE(*sorted);
    EXPECT_EQ(rows({*sorted, params, {kNumber, kText, kText, kNumber}}), expected);
  }
  // A bound that stops short: as many rows as it lets through, whichever they are, each
  // telling the bound.
  const auto cut = db::sortedBeforeJoins(db::joinedPerRow(head, backend), "T1", keys, db::Found{"T1.Name LIKE 'PE%'", 2});
  ASSERT_TRUE(cut.has_value());
  const std::vector<std::string> listed = rows({*cut, {std::int64_t{0}, std::string("ZZZ")}, {kNumber, kText, kText, kNumber}});
  EXPECT_EQ(listed.size(), 2u) << *cut;
  for (const std::string& row : listed)
    EXPECT_TRUE(row.find("|PERA|") != std::string::npos && row.ends_with("|2")) << row;
  const auto plain = db::sortedBeforeJoins("SELECT Code, Name FROM TLIST WHERE Code >= ? ORDER BY", "",
                                           {{db::sortedTerm("Code", backend, db::Type::Integer), " DESC"}},
                                           db::Found{"Name LIKE 'PE%'", 10});
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(rows({*plain, {std::int64_t{2}}, {kNumber, kText, kNumber}}), (std::vector<std::string>{"5|PERA|3", "3|PERA|3"}))
      << *plain;
}

// Given the table's columns, the rows found carry through their sort only those the read
// names, wherever it names them (its list, its conditions, a join's ON, the keys, the
// condition that finds them), and every one when it takes the table's "*": the rows as
// before.
TEST_P(StatementRewrites, TheRowsSortedCarryTheColumnsTheReadNames) {
  const db::Backend backend = GetParam();
  std::vector<std::string> columns;
  const db::Schema schema = rewrittenSchema();
  for (const db::ColumnDef& c : schema.table("TLIST")->columns) columns.push_back(c.name);
  const std::vector<db::SortKey> keys = {{db::sortedTerm("T1.Name", backend, db::Type::Text), ""},
                                         {db::sortedTerm("T1.Code", backend, db::Type::Integer), " DESC"}};
  const db::Found found{"T1.Name LIKE 'PE%'", 4};
  struct Case {
    std::string head;
    std::vector<db::Value> params;
    std::vector<db::Spec> listed;
    std::vector<std::string> rows;
    bool carriesSub;
  };
  const Case cases[] = {
      {"SELECT T1.Code, COALESCE(T2.FamName, '') FROM TLIST T1 LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam "
       "WHERE T1.Code >= ? ORDER BY",
       {std::int64_t{0}}, {kNumber, kText, kNumber}, {"5|DOS|3", "3|DOS|3", "1|UNO|3"}, false},
      {"SELECT T1.Code FROM TLIST T1 WHERE T1.Sub = ? ORDER BY", {std::int64_t{1}}, {kNumber, kNumber},
       {"3|3", "1|3"}, true},
      // Every column, the keys and the count after them.
      {"SELECT * FROM TLIST T1 WHERE T1.Code >= ? ORDER BY", {std::int64_t{0}},
       {kNumber, kText, kNumber, kNumber, kText, kNumber, kNumber, kNumber},
       {"5|PERA|2|2|PERA|5|3|3", "3|PERA|2|1|PERA|3|3|3", "1|PERA|1|1|PERA|1|3|3"}, true},
  };
  for (const Case& c : cases) {
    const auto sorted = db::sortedBeforeJoins(db::joinedPerRow(c.head, backend), "T1", keys, found, columns);
    ASSERT_TRUE(sorted.has_value());
    SCOPED_TRACE(*sorted);
    EXPECT_EQ(rows({*sorted, c.params, c.listed}), c.rows);
    // What the sorted subquery lists before its keys.
    const std::string upper = db::asciiCapitals(*sorted);
    const std::size_t from = upper.find("FROM (SELECT ");
    const std::string carried = upper.substr(from, upper.find(" AS QORDEN1") - from);
    EXPECT_EQ(carried.find_first_of("*") != std::string::npos || carried.find("SUB") != std::string::npos, c.carriesSub)
        << carried;
  }
}

// An unestimated condition keeps the rows of the condition, an outer join's missing row
// included, on every backend.
TEST_P(StatementRewrites, AnUnestimatedConditionKeepsItsRows) {
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"T1.Name LIKE 'PE%'", {"1", "3", "5"}},
      {"T2.FamName = 'UNO'", {"1", "2", "6"}},
      {"T2.FamName <> 'UNO'", {"3", "5"}},
  };
  for (const auto& [condition, expected] : cases)
    EXPECT_EQ(rows({"SELECT T1.Code FROM TLIST T1 LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam WHERE " +
                        db::unestimated(condition, GetParam()) + " ORDER BY T1.Code",
                    {},
                    {kNumber}}),
              expected)
        << condition;
}

QUORVEL_ON_BACKENDS(StatementRewrites);

// PostgreSQL's planner takes an unestimated condition for half the rows, whatever the
// table's statistics say of it, and ranges no index by it.
class UnestimatedPlans : public StatementRewrites {
 protected:
  std::string plan(const std::string& sql) {
    const std::string explain = "EXPLAIN " + sql;
    auto& s = conn().declare({"TEST", explain}, db::Sql(explain), db::Write::No, {{}, {db::text(0)}});
    std::string text;
    db::Cursor cursor(s);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) text += s.text(1) + "\n";
    return text;
  }
};

TEST_P(UnestimatedPlans, TheUnestimatedConditionIsTakenForHalfTheRowsAndRangesNoIndex) {
  db().exec("INSERT INTO TLIST (Code, Name, Fam, Sub) SELECT 100 + i, 'FILA ' || i, 1, 1 FROM generate_series(1, 994) i");
  db().exec("ANALYZE TLIST");
  // An index is what is asked about, not whether so small a table is read whole.
  ASSERT_TRUE(conn().executeDirect("SET enable_seqscan = off").ok());
  const std::string condition = db::byCharacterCode("Name", db::Backend::Postgres) + " LIKE 'PE%'";
  const std::string plain = plan("SELECT Code FROM TLIST WHERE " + condition);
  ASSERT_NE(plain.find("Index Cond"), std::string::npos) << "the fixture's index serves the plain condition:\n" << plain;
  const std::string unestimated = plan("SELECT Code FROM TLIST WHERE " + db::unestimated(condition, db::Backend::Postgres));
  EXPECT_EQ(unestimated.find("Index Cond"), std::string::npos) << unestimated;
  EXPECT_NE(unestimated.find("rows=500 "), std::string::npos) << unestimated;
}

QUORVEL_ON_POSTGRES(UnestimatedPlans);

// A read over an index alone, or in an index's order, is planned with only that way of
// reading open (the sequential scan off for both), one of the other way within it with its
// own; and the settings before each come back after it, the session's own at the end.
class PlannedReads : public dbtest::DatabaseTest {};

// The session's scans as a statement of the connection sees them ("off on off on":
// sequential, index, index-only, bitmap).
std::string scansNow(db::Connection& c) {
  auto& s = c.declare({"TEST", "SCANS"},
                      db::Sql("SELECT current_setting('enable_seqscan') || ' ' || current_setting('enable_indexscan') "
                              "|| ' ' || current_setting('enable_indexonlyscan') || ' ' || "
                              "current_setting('enable_bitmapscan')"),
                      db::Write::No, {{}, {db::text(0)}});
  return db::firstRow(s) ? std::string(s.text(1)) : std::string("?");
}

TEST_P(PlannedReads, EachWayOfReadingHasItsScansAndTheSettingsBeforeItComeBack) {
  // The session's own.
  ASSERT_TRUE(conn().executeDirect("SET enable_bitmapscan = off").ok());
  ASSERT_TRUE(conn().executeDirect("SET enable_indexscan = off").ok());
  std::vector<std::string> seen;
  auto scans = [&] {
    seen.push_back(scansNow(conn()));
    return true;
  };
  EXPECT_TRUE(db::overIndexAlone(conn(), [&] {
    scans();
    EXPECT_TRUE(db::inIndexOrder(conn(), [&] {
      scans();
      return db::overIndexAlone(conn(), scans) && scans();
    }));
    return db::overIndexAlone(conn(), scans) && scans();
  }));
  scans();
  // Over an index alone: no index-only scan, index scans on for a range; in an index's order:
  // no bitmap.
  EXPECT_EQ(seen, (std::vector<std::string>{"off on off on", "off on on off", "off on off on", "off on on off",
                                            "off on off on", "off on off on", "on off on off"}));
}

// A setting changed behind the connection's back, as no statement of its own could without
// putting back what a read left.
void changedBehind(db::Connection& c, const char* sql) {
  SQLHSTMT raw = SQL_NULL_HSTMT;
  ASSERT_TRUE(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(c.handle()), &raw)));
  EXPECT_TRUE(SQL_SUCCEEDED(SQLExecDirect(raw, reinterpret_cast<SQLCHAR*>(const_cast<char*>(sql)), SQL_NTS)));
  SQLFreeHandle(SQL_HANDLE_STMT, raw);
}

// A read over an index alone leaves its settings for the next such read (a list's next
// search), which changes none of them; any other statement, and settle(), have the
// session's own back first; a rollback, which may have undone them, has them changed again.
TEST_P(PlannedReads, SettingsLeftForTheNextReadOfTheirWayAreTheSessionsOwnForAnyOtherStatement) {
  ASSERT_TRUE(conn().executeDirect("SET enable_bitmapscan = off").ok());  // the session's own
  ASSERT_TRUE(conn().commit().ok());  // which no rollback below undoes
  std::string seen;
  auto scans = [&] {
    seen = scansNow(conn());
    return true;
  };
  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  EXPECT_EQ(seen, "off on off on");
  ASSERT_TRUE(conn().leftSettings().has_value());
  // The next read of the way runs as they were left: no statement changes them first.
  changedBehind(conn(), "SET enable_indexonlyscan = on");
  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  EXPECT_EQ(seen, "off on on on");
  changedBehind(conn(), "SET enable_indexonlyscan = off");
  EXPECT_EQ(scansNow(conn()), "on on on off") << "another statement runs with the session's own";
  EXPECT_FALSE(conn().leftSettings().has_value());

  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  ASSERT_TRUE(conn().settle().ok());
  EXPECT_FALSE(conn().leftSettings().has_value());
  ASSERT_TRUE(conn().settle().ok()) << "nothing left: nothing to do";
  EXPECT_EQ(scansNow(conn()), "on on on off");

  // Left within a transaction that is rolled back: changed again for the next read.
  ASSERT_TRUE(conn().beginWrite().ok());
  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  ASSERT_TRUE(conn().rollback().ok());
  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  EXPECT_EQ(seen, "off on off on");
  EXPECT_EQ(scansNow(conn()), "on on on off");
}

// Settings held for a read of their way that is to come stay past the program's idle
// moments, which are not told of them again, and go once that read has run with them, told
// again so that the next idle moment puts them back; any other statement has the session's
// own back first all the same.
TEST_P(PlannedReads, SettingsHeldForAReadToComeAreLetGoByThatRead) {
  int told = 0;
  db::onSettingsLeft([&] { ++told; });
  struct Unhook {
    ~Unhook() { db::onSettingsLeft(nullptr); }
  } unhook;
  std::string seen;
  auto scans = [&] {
    seen = scansNow(conn());
    return true;
  };
  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  ASSERT_EQ(told, 1);
  conn().holdSettings(true);
  ASSERT_TRUE(conn().leftSettings() && conn().leftSettings()->held);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(scansNow(conn()), "on on on on") << "any other statement has the session's own";
  EXPECT_FALSE(conn().leftSettings().has_value());

  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  conn().holdSettings(true);
  const int before = told;
  changedBehind(conn(), "SET enable_indexonlyscan = on");
  ASSERT_TRUE(db::overIndexAlone(conn(), scans));
  EXPECT_EQ(seen, "off on on on") << "the read to come runs as they were held";
  ASSERT_TRUE(conn().leftSettings().has_value());
  EXPECT_FALSE(conn().leftSettings()->held);
  EXPECT_EQ(told, before + 1);
  changedBehind(conn(), "SET enable_indexonlyscan = off");
  ASSERT_TRUE(conn().settle().ok());
  EXPECT_EQ(scansNow(conn()), "on on on on");
}

QUORVEL_ON_POSTGRES(PlannedReads);

// A count that finds fewer rows than its bound turns the scans off for the read over an
// index alone that follows, which then changes none of them; one that finds as many leaves
// the session's own, and the read turns them off itself. The count is counted once,
// whatever names it.
class CountedReads : public StatementRewrites {};

TEST_P(CountedReads, ACountBelowItsBoundLeavesTheScansOffForTheReadThatFollows) {
  db().exec("INSERT INTO TLIST (Code, Name, Fam, Sub) SELECT 100 + i, 'FILA ' || i, 1, 1 FROM generate_series(1, 50) i");
  ASSERT_TRUE(conn().commit().ok());
  db::Shape shape{{db::integer(9), db::integer(9)}, {db::integer(9)}};
  for (int c = 1; c < db::countColumns(db::Backend::Postgres); ++c) shape.columns.push_back(db::text(0));
  auto& count = conn().declare(
      {"TEST", "COUNT"},
      db::Sql(db::countTurningScansOff("SELECT COUNT(*) FROM (SELECT 1 FROM TLIST WHERE Code > ? LIMIT 100) r",
                                       db::Backend::Postgres)),
      db::Write::No, std::move(shape));
  auto rowsRead = [this] {
    db().scalar("SELECT COUNT(*) FROM (SELECT pg_stat_force_next_flush()) f");
    return db().scalar("SELECT seq_tup_read + COALESCE(idx_tup_fetch, 0) FROM pg_stat_user_tables WHERE relid = "
                       "to_regclass('TLIST')");
  };
  for (const std::int64_t bound : {1000, 10}) {
    SCOPED_TRACE(bound);
    const std::int64_t before = rowsRead();
    count.set(1, std::int64_t{100});
    count.set(2, bound);
    ASSERT_TRUE(db::firstRow(count));
    EXPECT_EQ(count.integer(1), 50);
    db::scansAfterCount(conn(), count);
    EXPECT_EQ(conn().leftSettings().has_value(), bound > 50);
    // Seen by the read only if no statement turns them off again.
    changedBehind(conn(), "SET enable_indexonlyscan = on");
    std::string seen;
    ASSERT_TRUE(db::overIndexAlone(conn(), [&] {
      seen = scansNow(conn());
      return true;
    }));
    EXPECT_EQ(seen, bound > 50 ? "off on on on" : "off on off on");
    changedBehind(conn(), "SET enable_indexonlyscan = off");
    EXPECT_EQ(scansNow(conn()), "on on on on");
    EXPECT_LE(rowsRead() - before, 56) << "the table's rows read once";
  }
}

QUORVEL_ON_POSTGRES(CountedReads);

// PostgreSQL's own reads of a list's rows: the rows found or, where more than the bound hold
// the condition, the walk's in the same statement; and the rows of a window of the walk, each
// telling what the window held.
class WindowedReads : public StatementRewrites {
 protected:
  // The rows of a read as "code|name|...", of its first `shown` columns (of `columns`, all
  // read); a text parameter bound as it is, as a pattern is.
  std::vector<std::string> listed(const std::string& sql, const std::vector<db::Value>& values,
                                  const std::vector<db::Spec>& columns, std::size_t shown,
                                  const std::function<void(const db::Statement&)>& first = {}) {
    db::Shape shape{{}, columns};
    for (const db::Value& v : values) shape.params.push_back(std::holds_alternative<std::string>(v) ? db::text(0) : kNumber);
    auto& s = conn().declare({"TEST", sql}, db::Sql(sql), db::Write::No, std::move(shape));
    for (std::size_t i = 0; i < values.size(); ++i) s.set(static_cast<int>(i) + 1, values[i]);
    std::vector<std::string> out;
    db::Cursor cursor(s);
    const db::Status* st = &cursor.first();
    if (st->ok() && first) first(s);
    for (; st->ok(); st = &cursor.fetch()) {
      std::string row;
      for (std::size_t c = 0; c < shown; ++c) {
        const int column = static_cast<int>(c) + 1;
        row += (c ? "|" : "") + (columns[c].type == db::Type::Integer ? std::to_string(s.integer(column))
                                                                      : std::string(db::rtrim(s.text(column))));
      }
      out.push_back(row);
    }
    EXPECT_EQ(st->code, db::kNotFound) << sql << ": " << db::errorText(*st);
    return out;
  }
};

TEST_P(WindowedReads, TheRowsFoundOrTheWalkInsteadEachTellingHowManyTheBoundLetThrough) {
  const std::string head = "SELECT T1.Code, T1.Name, COALESCE(T2.FamName, '') FROM TLIST T1 LEFT JOIN TFAM T2 ON "
                           "T2.Fam = T1.Fam WHERE T1.Code >= ? AND T1.Name <> ? ORDER BY";
  const std::vector<db::SortKey> keys = {{db::sortedTerm("T1.Code", db::Backend::Postgres, db::Type::Integer), ""}};
  const std::string walk = db::joinedPerRow(head, db::Backend::Postgres) + " T1.Code LIMIT ?";
  // The condition's mark, then the read's and the walk's, each with its own bound.
  const std::vector<db::Value> values = {std::string("PE%"), std::int64_t{2}, std::string("KIWI"), std::int64_t{2},
                                         std::int64_t{2},    std::string("KIWI"), std::int64_t{3}};
  const std::tuple<int, std::vector<std::string>> cases[] = {
      // Three PERA, two of them from code 2: all found, sorted, bounded.
      {4, {"3|PERA|DOS|3", "5|PERA|DOS|3"}},
      // As many as the bound: the walk's rows from code 2 instead, but KIWI, up to its bound.
      {3, {"2|MANZANA|UNO|3", "3|PERA|DOS|3", "4|UVA||3"}},
  };
  for (const auto& [bound, expected] : cases) {
    const db::Found found{"CAST(T1.Name AS TEXT) LIKE ?", bound, walk, "1", " LIMIT ?"};
    const auto read = db::sortedBeforeJoins(db::joinedPerRow(head, db::Backend::Postgres), "T1", keys, found);
    ASSERT_TRUE(read.has_value());
    SCOPED_TRACE(*read);
    EXPECT_EQ(listed(*read, values, {kNumber, kText, kText, kNumber}, 4), expected);
  }
}

TEST_P(WindowedReads, AWindowOfTheWalkGivesTheReadsRowsAndTellsWhatItHeld) {
  const std::string read = db::joinedPerRow(
      "SELECT T1.Code, COALESCE(T2.FamName, '') FROM TLIST T1 LEFT JOIN TFAM T2 ON T2.Fam = T1.Fam WHERE "
      "T1.Code >= ? AND CAST(T1.Name AS TEXT) LIKE ? ORDER BY T1.Code",
      db::Backend::Postgres);
  std::vector<std::string> columns;
  const db::Schema schema = rewrittenSchema();
  for (const db::ColumnDef& c : schema.table("TLIST")->columns) columns.push_back(c.name);
  const auto window = db::walkWindow(read, {"Code"}, columns, "1");
  ASSERT_TRUE(window.has_value());
  SCOPED_TRACE(*window);
  // Code, family, rows given, rows held, where it ended; then the scans.
  std::vector<db::Spec> shape = {kNumber, kText, kNumber, kNumber, kNumber};
  for (int c = 1; c < db::countColumns(db::Backend::Postgres); ++c) shape.push_back(db::text(0));
  struct Case {
    std::int64_t from, rows;
    const char* pattern;
    std::int64_t bound;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      // Codes 2 to 4: the one PERA; the window read whole, ending at 4.
      {2, 3, "PE%", 5, {"3|DOS|1|3|4"}},
      // None: a row that tells so alone.
      {2, 3, "ZZ%", 5, {"0||0|3|4"}},
      // From 5 the table ends after two.
      {5, 3, "%", 5, {"5|DOS|2|2|6", "6|UNO|2|2|6"}},
      // As many as its bound: the rest of the window left unread, nor where it ends told.
      {1, 6, "%", 2, {"1|UNO|2|0|0", "2|UNO|2|0|0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(listed(*window, {c.from, c.rows, c.from, c.rows, c.from, std::string(c.pattern), c.bound, c.bound,
                               std::int64_t{0}},
                     shape, 5),
              c.expected);
  }
  // Fewer rows than the last mark turn the scans off for a read over an index alone, as a
  // count does (CountedReads).
  for (const std::int64_t below : {1, 2}) {
    SCOPED_TRACE(below);
    listed(*window, {std::int64_t{2}, std::int64_t{3}, std::int64_t{2}, std::int64_t{3}, std::int64_t{2},
                     std::string("PE%"), std::int64_t{5}, std::int64_t{5}, below},
           shape, 1, [&](const db::Statement& s) { db::scansAfterRead(conn(), s, 6); });
    EXPECT_EQ(conn().leftSettings().has_value(), below > 1);
    ASSERT_TRUE(conn().settle().ok());
  }
}

QUORVEL_ON_POSTGRES(WindowedReads);
