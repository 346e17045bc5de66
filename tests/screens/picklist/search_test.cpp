// A text filter over a column with an index in character-code order and an index of its
// trigrams: the list reads the range its prefix begins, or the rows that contain its text, or
// walks its order when they are many, and lists the same rows in the same order as its
// statement as declared does.
#include <algorithm>
#include <optional>

#include "db/search.h"
#include "tests/screens/picklist/fixture.h"

namespace picklisttest {
namespace {

// "wselmapas": maps from a code up and by description, over MAPA, whose descriptions have
// their index; read a chunk at a time by code, all at once, or in description order.
enum class Order { ByCodeInChunks, ByCodeAtOnce, ByName };

PickListSpec mapsList(Order order) {
  const char* modules[] = {"wselmapas", "wselmapast", "wselmapasn"};
  const int numbers[] = {9003, 9004, 9005};
  const auto at = static_cast<int>(order);
  auto s = screens::pickListSpec(modules[at], "Mapas", "WSelMapas", numbers[at]);
  s.filters = {
      {.name = "MapaCod", .caption = "Mapa >=", .mask = "999999"},
      {.name = "MapaDes", .caption = "Descripción ::"},
  };
  s.sql = std::string("SELECT MapaDes, MapaCod FROM MAPA WHERE (MapaCod >= ?) AND (MapaDes like ? ESCAPE '!') ORDER BY ") +
          (order == Order::ByName ? "MapaDes, MapaCod" : "MapaCod");
  s.params = {{.filter = "MapaCod"}, {.filter = "MapaDes"}};
  if (order == Order::ByCodeInChunks) screens::pageByKey(s, "MapaCod");
  s.table = "MAPA";
  s.columns = {{"MapaDes"}, {"MapaCod"}};
  s.rows = 8;
  s.grid = {{.caption = " Mapa ", .column = "MapaCod"}, {.caption = " Descripción ", .column = "MapaDes"}};
  return s;
}

class SearchedList : public PickListDb {
 protected:
  void registerModules() override {
    PickListDb::registerModules();
    for (Order order : {Order::ByCodeInChunks, Order::ByCodeAtOnce, Order::ByName}) registerList(mapsList(order));
  }
  void prepare() override {
    PickListDb::prepare();
    auto& insert = conn().declare({"TEST", "MAPA"}, db::Sql("INSERT INTO MAPA (MapaCod, MapaDes) VALUES (?, ?)"),
                                  db::Write::Yes, {{db::integer(6), db::text(30)}, {}});
    auto add = [&](std::int64_t code, const std::string& name) {
      insert.set(1, code);
      insert.set(2, name);
      ASSERT_TRUE(insert.execute().ok()) << db::errorText(insert.status());
    };
    // More than a narrow range holds, spread over the first codes: the walk in code order
    // meets them at once. Then the names each case looks for, and a run of them.
    db().exec("INSERT INTO MAPA (MapaCod, MapaDes) SELECT (i * 7919) % 100000, 'AMPLIO ' || CAST(i AS VARCHAR(6)) FROM " +
              std::string(GetParam() == db::Backend::Postgres
                              ? "generate_series(0, " + std::to_string(screens::kNarrowRows) + ") AS s(i)"
                              : "(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                                    std::to_string(screens::kNarrowRows) + ") SELECT i FROM s) AS s"));
    std::int64_t code = 100000;
    for (const std::string name : {"ÑANDÚ", "ÑANDU", "ÑO", "Ñ", "ÒLEO", "ÁRBOL", "ÿES", "ĀLA", "AB", "AB C", "AB%C",
                                   "ABXC", "A_B", "AXB", "A!B", "A!", "A\"", " X", " XY", " Y", "ab minúscula", "B",
                                   "Q%R", "QXR", "AB\x1FX", "ZZ", "WWW"})
      add(code += 13, name);
    add(code += 13, std::string(30, 'W'));
    // Three pages, and a range narrower than two first chunks.
    for (int i = 0; i < 25; ++i) add(200000 + i, "ABC " + std::to_string(i));
    ASSERT_TRUE(conn().commit().ok());
  }

  // The rows the list holds, as "code description".
  static std::vector<std::string> listed(PickList& p) {
    std::vector<std::string> rows;
    for (int r = 0; r < p.list().rowCount(); ++r)
      rows.push_back(std::to_string(std::get<std::int64_t>(p.list().cell(r, 0))) + " " +
                     std::string(db::rtrim(std::get<std::string>(p.list().cell(r, 1)))));
    return rows;
  }
  // What the statement the last load read adds to the declared one's name (planName).
  static std::string way(const PickList& p) {
    const std::string read = p.readBy();
    return read.substr(std::min(read.find(' '), read.size()));
  }

  // The rows of the statement as declared for the filter, its LIKE over the text without its
  // trailing blanks: what the list reads when it ranges no index. The pattern is the typed
  // text filled with "%" to the field's 30 places, one for each, as the list once sent it.
  std::vector<std::string> declared(Order order, std::int64_t from, const std::string& typed) {
    PickListSpec s = mapsList(order);
    const std::string like = "MapaDes like";
    s.sql.replace(s.sql.find(like), like.size(), db::withoutTrailingBlanks("MapaDes", GetParam()) + " like");
    auto& q = conn().declare({"TEST", s.sql}, db::Sql(s.sql), db::Write::No,
                             {{db::integer(6), db::text(0)}, {db::text(30), db::integer(6)},
                              screens::kPickListCap + 1});
    q.set(1, from);
    std::string pattern;
    for (char c : std::string(db::rtrim(typed))) pattern += c == '!' ? "!!" : std::string(1, c);
    if (const std::size_t places = db::characters(db::rtrim(typed)); places < 30) pattern.append(30 - places, '%');
    q.set(2, std::string_view(pattern));
    std::vector<std::string> rows;
    db::Cursor cursor(q);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch())
      rows.push_back(std::to_string(q.integer(2)) + " " + std::string(db::rtrim(q.text(1))));
    return rows;
  }
};

// How a load reads, which counts the rows a text finds before it reads them: the rows of its
// prefix's range, those that contain it, or the walk.
enum class Reads { Range, Contained, Walk };

struct FilterCase {
  const char* name;
  std::int64_t from;
  std::string typed;
  Reads onSqlite;
  // Where it differs: a server walks a text that a first chunk's rows of the walk's first
  // kSoonRows contain, which in so small a table is every row, and a name of more than
  // kFewRows that those of its first kSoonFirstRows do; and a text from a code after which the
  // walk's first rows, read as the list's, are all the table has.
  std::optional<Reads> onServer{};
};

TEST_P(SearchedList, ListsTheRowsOfTheStatementAsDeclaredInItsOrder) {
  const std::vector<FilterCase> cases = {
      {"MatchesNothing", 0, "ZZZ", Reads::Range},
      {"AFew", 0, "ÑAND", Reads::Range},
      {"AMultiByteCharacterLast", 0, "Ñ", Reads::Range},
      {"TheLastLatinOneLetterLast", 0, "ÿ", Reads::Range},
      {"ManyInChunks", 0, "AB", Reads::Range},
      {"AWildcardInside", 0, "AB%C", Reads::Range},
      {"AnUnderscoreInside", 0, "Q_R", Reads::Range},
      {"TheEscapeCharacter", 0, "A!", Reads::Range},
      {"TrailingBlanks", 0, "AB   ", Reads::Range},
      {"LeadingBlanks", 0, " X", Reads::Range},
      {"TheWholeField", 0, std::string(30, 'W'), Reads::Range},
      {"FromACode", 100100, "AB", Reads::Range},
      {"FewerThanANarrowRangeHolds", 0, "AMPLIO 1", Reads::Range, Reads::Walk},
      {"WildcardsTyped", 0, "AB%%%", Reads::Range},
      {"WiderThanANarrowRange", 0, "AMPLIO", Reads::Walk},
      {"WideButNoneFromTheCode", 150000, "AMPLIO", Reads::Walk},
      {"ContainedByAFew", 0, "%ANDU", Reads::Contained},
      {"ContainedByNone", 0, "%QQQ", Reads::Contained},
      {"ContainedAfterAMultiByteCharacter", 0, "%ÑAND", Reads::Contained},
      {"ContainedWithABlankInside", 0, "%LIO 12", Reads::Contained, Reads::Walk},
      {"TwoTextsContained", 0, "%ABC%1", Reads::Contained},
      {"AnUnderscoreBeforeTheText", 0, "_BC 2", Reads::Contained},
      {"ContainedFromACode", 200010, "%BC 2", Reads::Contained, Reads::Walk},
      {"ContainedByMany", 0, "%MPLIO", Reads::Walk},
      {"TooShortToBeContained", 0, "%AB", Reads::Walk},
      {"OneCharacterAtATime", 0, "%A%B%C", Reads::Walk},
      {"AnyCharacter", 0, "_", Reads::Walk},
      {"Empty", 0, "", Reads::Walk},
  };
  const bool sqlite = GetParam() == db::Backend::Sqlite;
  for (Order order : {Order::ByCodeInChunks, Order::ByCodeAtOnce, Order::ByName}) {
    const PickListSpec spec = mapsList(order);
    for (const FilterCase& c : cases) {
      SCOPED_TRACE(spec.info.module + " " + c.name);
      open(spec.info.module, 0, [&](PickList& p) {
        p.setFilter("MapaCod", std::to_string(c.from));
        p.setFilter("MapaDes", c.typed);
        p.focusList();
        // Each backend reads a pattern with "_" without the texts' trailing blanks, and
        // PostgreSQL also a text of three characters or more after a wildcard whose rows its
        // trigram index finds. Both count the rows that a name's range or a text's trigram
        // index holds and read them when they are few, but for the name of the search that
        // leads the order, whose range bounds the walk: on SQLite given, on PostgreSQL taken
        // by the planner itself from the LIKE, unless that is of the text without its blanks.
        // PostgreSQL gets the LIKE of the many so that it neither ranges an index by it nor
        // estimates it.
        const std::string pattern = screens::likePattern(c.typed, 30);
        const bool prefix = !screens::likePrefix(pattern).empty(), underscore = c.typed.find('_') != std::string::npos;
        const bool contains = !prefix && !db::trigramQuery(pattern).empty();
        const bool counted = (prefix && order != Order::ByName) || contains;
        const Reads reads = !sqlite && c.onServer && order == Order::ByCodeInChunks ? *c.onServer : c.onSqlite;
        std::string marks = underscore || (!sqlite && reads == Reads::Contained) ? "~" : "";
        if (!sqlite && counted && reads == Reads::Walk) marks += "-";
        if (order == Order::ByName && prefix && (sqlite || underscore)) marks += "<";
        if (order != Order::ByName && reads == Reads::Range) marks += "@";
        if (reads == Reads::Contained) marks += "%";
        EXPECT_EQ(way(p), marks.empty() ? "" : " MapaDes" + marks) << p.readBy();
        p.doLast();
        EXPECT_EQ(listed(p), declared(order, c.from, c.typed));
      });
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// The counts that choose how a load reads are asked as its filter is left, and the load that
// follows takes their answers: a text that many rows held then is walked, though most of them
// went meanwhile, and the rows listed are still those of the statement as declared. A later
// load (Renovar) counts again.
TEST_P(SearchedList, ALoadTakesTheCountsAskedAsItsFilterWasLeft) {
  const bool sqlite = GetParam() == db::Backend::Sqlite;
  const std::string walked = sqlite ? "" : " MapaDes-", contained = sqlite ? " MapaDes%" : " MapaDes~%";
  open("wselmapas", 0, [&](PickList& p) {
    p.setFilter("MapaDes", "%MPLIO");
    p.focusFilter(0);
    db().exec("UPDATE MAPA SET MapaDes = 'OTRO' WHERE MapaDes LIKE 'AMPLIO %' AND MapaCod > 10");
    ASSERT_TRUE(conn().commit().ok());
    p.focusList();
    EXPECT_EQ(way(p), walked);
    p.doLast();
    const std::vector<std::string> rows = listed(p);
    EXPECT_EQ(rows, declared(Order::ByCodeInChunks, 0, "%MPLIO"));
    EXPECT_FALSE(rows.empty());
    p.doRefresh();
    EXPECT_EQ(way(p), contained);
    // A text that few rows hold: on a server the scans its look turned off for the read are
    // kept for the load, which lets them go.
    p.setFilter("MapaDes", "%ANDU");
    p.focusFilter(0);
    EXPECT_EQ(conn().leftSettings() && conn().leftSettings()->held, !sqlite);
    p.focusList();
    EXPECT_EQ(way(p), contained);
    EXPECT_FALSE(conn().leftSettings() && conn().leftSettings()->held);
  });
  EXPECT_TRUE(dialogs.messages.empty());
}

// SQLite's own: its trigram index is a table that can go while the list is open.
class SearchedListOnAFile : public SearchedList {};

// A count that fails as its filter is left shows why once: the load that follows takes its
// failure for the walk as declared and does not ask it again.
TEST_P(SearchedListOnAFile, ACountThatFailedAsItsFilterWasLeftIsNotAskedAgainByTheLoad) {
  open("wselmapas", 0, [&](PickList& p) {
    p.setFilter("MapaDes", "%ANDU");
    p.focusList();
    ASSERT_TRUE(p.readBy().ends_with(" MapaDes%")) << p.readBy();
    db().exec("DROP TABLE " + db::trigramName("MAPA", "MapaDes"));
    p.setFilter("MapaDes", "%ÑAND");
    p.focusFilter(0);
    const auto& errors = db().reporter().errors;
    EXPECT_EQ(errors.size(), 1u);
    p.focusList();
    EXPECT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    EXPECT_EQ(listed(p), declared(Order::ByCodeInChunks, 0, "%ÑAND"));
  });
}

INSTANTIATE_TEST_SUITE_P(Backends, SearchedListOnAFile, ::testing::Values(db::Backend::Sqlite), testsupport::backendName);

// A server's own: SQLite plans a statement when it prepares it, whatever is bound later.
class SearchedListOnAServer : public SearchedList {};

// On a server no read of a filtered load runs on a plan kept for any value, the counts that
// choose its reading included: a statement's plan for any text reads no trigram index, and so
// the whole table for a text that few rows contain.
TEST_P(SearchedListOnAServer, EveryReadOfAFilterIsPlannedForItsOwnValues) {
  open("wselmapas", 0, [&](PickList& p) {
    for (int round = 0; round < 3; ++round)
      for (const char* typed : {"%ANDU", "%MPLIO", "%QQQ", "AMPLIO 1", "AMPLIO", "%BC 2", "ÑAND", "%LIO 12"}) {
        SCOPED_TRACE(typed);
        p.setFilter("MapaDes", typed);
        p.focusList();
        EXPECT_EQ(preparedReading("MAPA", "generic_plans > 0"), 0) << p.readBy();
      }
  });
}

// A load runs no read whose rows it does not show. Left for the list, a text has the walk's
// first rows read as the list's own, and where they hold it too seldom, the walk's next rows,
// or the rows the trigram index finds: where more than a narrow range holds it, the walk's
// rows come in that statement instead. A name is counted up to a few rows first: fewer, and
// its range is read at once; more, and it is read as a text is. Left for another filter, the
// counts that choose how the load reads are asked then, and the load runs its one read.
TEST_P(SearchedListOnAServer, ALoadRunsOnlyReadsWhoseRowsItShows) {
  // More than a narrow range late in the walk; and a text that five of its first thousand rows
  // hold, and six more later.
  db().exec("INSERT INTO MAPA (MapaCod, MapaDes) SELECT 300000 + i, 'TARDIO ' || i FROM generate_series(1, " +
            std::to_string(screens::kNarrowRows + 100) + ") i");
  db().exec("UPDATE MAPA SET MapaDes = RTRIM(MapaDes) || ' PIZCA' WHERE MapaDes LIKE 'AMPLIO %' AND "
            "CAST(SUBSTRING(RTRIM(MapaDes) FROM 8) AS INTEGER) % 200 = 0");
  ASSERT_TRUE(conn().commit().ok());
  struct Case {
    const char* typed;
    int loadingNext, leavingFirst;  // statements of the load
  };
  const Case cases[] = {
      {"%MPLIO", 1, 1},  // the walk's first rows are its first chunk
      {"%ANDU", 2, 1},   // none of them: then the few rows the trigram index finds
      {"%ARDIO", 2, 1},  // none of them, and more than a narrow range later: the walk's rows
      {"%IZCA", 2, 1},   // a few of them: the walk's next rows fill the page
      // Names, each counted up to a few first under the scans its range is read with: many,
      // few, and many late.
      {"AMPLIO 1", 4, 1},
      {"ÑAND", 3, 1},
      {"TARDIO", 5, 1},
  };
  open("wselmapas", 0, [&](PickList& p) {
    p.setFilter("MapaDes", "%QQQ");  // the trigram index found once for the connection
    p.focusList();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      for (const bool leftFirst : {false, true}) {
        p.setFilter("MapaDes", c.typed);
        if (leftFirst) p.focusFilter(0);
        // What the program's idle moments put back: what no load to come holds.
        if (!(conn().leftSettings() && conn().leftSettings()->held)) {
          ASSERT_TRUE(conn().settle().ok());
        }
        const std::uint64_t before = conn().activity().run;
        p.focusList();
        EXPECT_EQ(conn().activity().run - before, leftFirst ? c.leavingFirst : c.loadingNext) << p.readBy();
        p.doLast();
        EXPECT_EQ(listed(p), declared(Order::ByCodeInChunks, 0, c.typed));
        p.setFilter("MapaDes", "");
        p.focusList();
      }
    }
  });
  EXPECT_TRUE(dialogs.messages.empty());
}

QUORVEL_ON_POSTGRES(SearchedListOnAServer);

// A range's rows come a page at a time too: the first load reads one page of them.
TEST_P(SearchedList, ARangeLoadsAPageAtATime) {
  open("wselmapas", 0, [](PickList& p) {
    p.setFilter("MapaDes", "ABC");
    p.focusList();
    EXPECT_TRUE(p.readBy().ends_with(" MapaDes@")) << p.readBy();
    EXPECT_EQ(p.list().rowCount(), p.pageRows());
    p.scroll();
    EXPECT_EQ(p.list().rowCount(), 2 * p.pageRows());
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), 25);
  });
}

// A text after a wildcard too short for the trigram index walks the whole list: the status
// bar says so while the list reads, and no longer once the rows are there.
TEST_P(SearchedList, TheStatusBarSaysWhileAShortTextWalksTheWholeList) {
  const std::pair<const char*, bool> cases[] = {
      {"%AB", true}, {"_B", true}, {"%A%B%C", true}, {"%ZQ", true},  // the last lists nothing
      {"%ABC", false}, {"AB", false}, {"", false}, {"%", false},
  };
  std::vector<std::string> shown;
  runtime::statusBar().setObserver([&] { shown.push_back(runtime::statusBar().message()); });
  struct Unwatch {
    ~Unwatch() { runtime::statusBar().setObserver({}); }
  } unwatch;
  open("wselmapas", 0, [&](PickList& p) {
    for (const auto& [typed, walks] : cases) {
      SCOPED_TRACE(typed);
      shown.clear();
      p.setFilter("MapaDes", typed);
      p.focusList();
      const bool said = std::find(shown.begin(), shown.end(), screens::kPickListShortTextMessage) != shown.end();
      EXPECT_EQ(said, walks) << ::testing::PrintToString(shown);
      EXPECT_NE(runtime::statusBar().message(), screens::kPickListShortTextMessage);
    }
  });
}

TEST(LikePrefix, TheCharactersBeforeTheFirstWildcardTheEscapedForThemselves) {
  const std::pair<const char*, const char*> cases[] = {
      {"AB%%", "AB"}, {"A_B%", "A"}, {"%AB", ""}, {"A!!B%", "A!B"}, {"A!!%", "A!"}, {"ÑANDÚ", "ÑANDÚ"},
      {" X%", " X"},  {"", ""},
  };
  for (const auto& [pattern, prefix] : cases) EXPECT_EQ(screens::likePrefix(pattern), prefix) << pattern;
}

INSTANTIATE_TEST_SUITE_P(Backends, SearchedList, ::testing::ValuesIn(testsupport::backends()),
                         testsupport::backendName);

}  // namespace
}  // namespace picklisttest
