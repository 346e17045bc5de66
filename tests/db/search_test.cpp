// Texts found by their beginning: the range of character codes that holds them, its
// condition on each backend, and the index in that order that serves it.
#include <gtest/gtest.h>

#include <algorithm>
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
