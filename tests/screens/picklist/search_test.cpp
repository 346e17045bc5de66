// A text filter over a column with an index in character-code order: the list reads the
// range its prefix begins, or walks its order when that range is wide, and lists the same
// rows in the same order as its statement as declared does.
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
    for (int i = 0; i < 1100; ++i) add((i * 7919) % 100000, "AMPLIO " + std::to_string(i));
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

  // The rows of the statement as declared for the filter: what the list read before it
  // could range an index.
  std::vector<std::string> declared(Order order, std::int64_t from, const std::string& typed) {
    const PickListSpec s = mapsList(order);
    auto& q = conn().declare({"TEST", s.sql}, db::Sql(s.sql), db::Write::No,
                             {{db::integer(6), db::text(0)}, {db::text(30), db::integer(6)},
                              screens::kPickListCap + 1});
    q.set(1, from);
    q.set(2, std::string_view(screens::likePattern(typed, 30)));
    std::vector<std::string> rows;
    db::Cursor cursor(q);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch())
      rows.push_back(std::to_string(q.integer(2)) + " " + std::string(db::rtrim(q.text(1))));
    return rows;
  }
};

// How a load reads on SQLite, which counts a range before it reads it.
enum class Reads { Range, Walk };

struct FilterCase {
  const char* name;
  std::int64_t from;
  std::string typed;
  Reads onSqlite;
};

// Whether the last load read the description's range (sorted, or bounding a walk in its
// own order) rather than walking the list's order.
bool ranged(const PickList& p) { return p.readBy().ends_with(" MapaDes"); }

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
      {"WiderThanANarrowRange", 0, "AMPLIO", Reads::Walk},
      {"WideButNoneFromTheCode", 150000, "AMPLIO", Reads::Walk},
      {"AWildcardFirst", 0, "%ANDU", Reads::Walk},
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
        // PostgreSQL ranges the index under the LIKE by itself; on SQLite a description's
        // range bounds the walk in its own order whatever its width.
        const bool prefix = !c.typed.empty() && c.typed[0] != '%';
        if (!sqlite)
          EXPECT_FALSE(ranged(p)) << p.readBy();
        else if (order == Order::ByName)
          EXPECT_EQ(ranged(p), prefix) << p.readBy();
        else
          EXPECT_EQ(ranged(p), c.onSqlite == Reads::Range) << p.readBy();
        p.doLast();
        std::vector<std::string> rows;
        for (int r = 0; r < p.list().rowCount(); ++r)
          rows.push_back(std::to_string(std::get<std::int64_t>(p.list().cell(r, 0))) + " " +
                         std::string(db::rtrim(std::get<std::string>(p.list().cell(r, 1)))));
        EXPECT_EQ(rows, declared(order, c.from, c.typed));
      });
    }
  }
  EXPECT_TRUE(dialogs.messages.empty());
}

// A range's rows come a page at a time too: the first load reads one page of them.
TEST_P(SearchedList, ARangeLoadsAPageAtATime) {
  open("wselmapas", 0, [](PickList& p) {
    p.setFilter("MapaDes", "ABC");
    p.focusList();
    EXPECT_EQ(ranged(p), GetParam() == db::Backend::Sqlite) << p.readBy();
    EXPECT_EQ(p.list().rowCount(), p.pageRows());
    p.scroll();
    EXPECT_EQ(p.list().rowCount(), 2 * p.pageRows());
    p.doLast();
    EXPECT_EQ(p.list().rowCount(), 25);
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
