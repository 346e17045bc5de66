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

db::Schema searchedSchema() {
  db::Schema s;
  s.add({"TSEARCH", {{"Code", db::integer(6)}, {"Name", db::text(12)}}, {"Code"}, {db::searched("Name")}});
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

QUORVEL_ON_BACKENDS(SearchRange);

}  // namespace
