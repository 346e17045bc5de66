// A list over a large table joined to small ones, on PostgreSQL with the tables' statistics
// missing (never analyzed), stale (rows added and names changed since) and fresh: each
// filter's first page reads the rows the list chose, found or in its order, never the whole
// large table, and lists the rows of its statement as declared.
#include <optional>
#include <string>
#include <vector>

#include "db/schema.h"
#include "tests/screens/picklist/fixture.h"

namespace picklisttest {
namespace {

// So many that no count's plan reads them all rather than an index, busy server or not.
constexpr int kProducts = 100000;

// "wselartic": products from a code up, by description and sale flag, with their family's
// name and their subfamily's description, as the product lists read them.
PickListSpec articlesList() {
  auto s = screens::pickListSpec("wselartic", "Artículos", "WSelArtic", 9006);
  s.filters = {
      {.name = "Cod_prod", .caption = "Código >="},
      {.name = "Des_prod", .caption = "Descripción ::"},
      {.name = "Atributo", .caption = "Atributo", .spec = db::text(1), .from = true,
       .initial = db::Value(std::string("V"))},
  };
  s.sql = "SELECT T3.SFamDesc, T2.Des_famili, T1.Des_prod, T1.Cod_prod FROM PRODUC T1 "
          "LEFT JOIN FAMILI T2 ON T2.Cod_famili = T1.Cod_famili "
          "LEFT JOIN SUBFAM T3 ON T3.Cod_famili = T1.Cod_famili AND T3.SFamCod = T1.SFamCod "
          "WHERE (T1.Cod_prod >= ?) AND (T1.Des_prod like ? ESCAPE '!') AND (T3.VenActua = 'S' or ? <> 'V') "
          "ORDER BY T1.Cod_prod";
  s.params = {{"Cod_prod"}, {"Des_prod"}, {"Atributo"}};
  screens::pageByKey(s, "Cod_prod");
  s.table = "PRODUC";
  s.columns = {{"SUBFAM.SFamDesc"}, {"FAMILI.Des_famili"}, {"Des_prod"}, {"Cod_prod"}};
  s.rows = 9;
  s.grid = {{.caption = " Código ", .column = "Cod_prod"}, {.caption = " Descripción ", .column = "Des_prod"},
            {.caption = " SubFamilia ", .column = "SFamDesc"}, {.caption = " Familia ", .column = "Des_famili"}};
  s.fillsLater = true;
  return s;
}

// The tables' statistics, as a shop's server has them: the small tables' never made, or
// stale as the products' may be too, or fresh.
enum class Statistics { None, Stale, Fresh };

class JoinedListOnAServer : public PickListDb {
 protected:
  void registerModules() override {
    PickListDb::registerModules();
    registerList(articlesList());
  }
  // Thirty subfamilies that sell nothing and ten that sell, of which the products are. The
  // small tables are never analyzed, as the server's own upkeep leaves a table of fewer than 50
  // changes; that upkeep is left out, so that the statistics are the ones planted, but the
  // products' table is vacuumed and analyzed, as it keeps that one.
  void prepare() override {
    PickListDb::prepare();
    for (const char* table : {"FAMILI", "SUBFAM", "PRODUC"})
      db().exec(std::string("ALTER TABLE ") + table + " SET (autovacuum_enabled = false)");
    db().exec("INSERT INTO FAMILI (Cod_famili, Des_famili) SELECT f, 'FAMILIA ' || f FROM generate_series(1, 8) f");
    db().exec(subfamilies("f <= 6", "'N'"));
    db().exec(subfamilies("f >= 7", "'S'"));
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, " + names("i") +
              ", 7 + i % 2, 1 + i / 2 % 5 FROM generate_series(1, " + std::to_string(kProducts) + ") i");
    // Ten more of a subfamily that is not there.
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, 'HUERFANO ' || i, 9, 1 FROM "
              "generate_series(" + std::to_string(kProducts + 1) + ", " + std::to_string(kProducts + 10) + ") i");
    db().exec("VACUUM ANALYZE PRODUC");
  }
  // Product i's name, spread over the codes: 100 "CENTENAR", 10 with "QXJ" inside, 3,000
  // "AMPLIO", 3,000 with "ONTEVAL" inside (the first kNamed of that spread), the rest a letter
  // and "ARTICULO".
  static constexpr int kNamed = 6110;
  static std::string names(const std::string& i) {
    const std::string h = "(" + i + " * 7919 % " + std::to_string(kProducts) + ")", letter = "chr(CAST(65 + " + i + " % 26 AS INTEGER))";
    return "CASE WHEN " + h + " < 100 THEN 'CENTENAR ' WHEN " + h + " < 110 THEN " + letter +
           " || ' ARTICULO QXJ ' WHEN " + h + " < 3110 THEN 'AMPLIO ' WHEN " + h + " < 6110 THEN " + letter +
           " || ' MONTEVAL ' ELSE " + letter + " || ' ARTICULO ' END || " + i;
  }
  // Subfamilies 1 to 5 of the families the condition on f takes, selling or not.
  static std::string subfamilies(const char* families, const char* sells) {
    return std::string("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, VenActua) SELECT f, s, 'SUBFAMILIA ' || f "
                       "|| '-' || s, ") + sells + " FROM generate_series(1, 8) f, generate_series(1, 5) s WHERE " + families;
  }
  void plant(Statistics state) {
    if (state == Statistics::Stale) {
      // Analyzed while no subfamily sold and the products had other names: the ten
      // subfamilies that sell and the names came after.
      db().exec("DELETE FROM SUBFAM WHERE Cod_famili >= 7");
      const std::string named = " WHERE (Cod_prod * 7919 % " + std::to_string(kProducts) + ") < " + std::to_string(kNamed);
      db().exec("UPDATE PRODUC SET Des_prod = 'ARTICULO ' || Cod_prod" + named);
      for (const char* table : {"FAMILI", "SUBFAM", "PRODUC"}) db().exec(std::string("ANALYZE ") + table);
      db().exec(subfamilies("f >= 7", "'S'"));
      db().exec("UPDATE PRODUC SET Des_prod = " + names("Cod_prod") + named);
      db().exec("VACUUM PRODUC");
    } else if (state == Statistics::Fresh) {
      for (const char* table : {"FAMILI", "SUBFAM", "PRODUC"}) db().exec(std::string("ANALYZE ") + table);
    }
  }

  // The products made again and filled as a bulk load leaves them, never analyzed nor
  // vacuumed, product i named by `name` over i.
  void loadedAnew(const std::string& name) {
    db().exec("DROP TABLE PRODUC");
    ASSERT_TRUE(db::createSchema(conn(), db::schema()).ok());
    db().exec("ALTER TABLE PRODUC SET (autovacuum_enabled = false)");
    db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, " + name +
              ", 7 + i % 2, 1 + i / 2 % 5 FROM generate_series(1, " + std::to_string(kProducts) + ") i");
  }

  std::int64_t walksOfOtherOrders();
  std::int64_t trigramReads();

  // The product rows the server has read so far: fetched over an index or by a scan.
  std::int64_t productRowsRead() {
    db().scalar("SELECT COUNT(*) FROM (SELECT pg_stat_force_next_flush()) f");  // what this session read, told
    return db().scalar("SELECT seq_tup_read + idx_tup_fetch FROM pg_stat_user_tables WHERE relid = "
                       "to_regclass('PRODUC')");
  }

  // How many times the server has read the subfamilies so far: once for each row a join
  // reads them for.
  std::int64_t subfamilyReads() {
    db().scalar("SELECT COUNT(*) FROM (SELECT pg_stat_force_next_flush()) f");
    return db().scalar("SELECT seq_scan + COALESCE(idx_scan, 0) FROM pg_stat_user_tables WHERE relid = "
                       "to_regclass('SUBFAM')");
  }

  // The first codes the statement as declared lists.
  std::vector<std::int64_t> declared(const PickList& p, const std::string& typed, const std::string& letter,
                                     std::size_t rows) {
    db::Shape shape{{db::integer(15), db::text(0), db::text(1)}, {}, static_cast<int>(rows)};
    for (const auto& c : p.spec().columns) shape.columns.push_back(*c.spec);
    auto& q = conn().declare({"TEST", p.spec().sql + " " + std::to_string(rows)}, db::Sql(p.spec().sql),
                             db::Write::No, shape);
    q.set(1, std::int64_t{0});
    q.set(2, std::string_view(screens::likePattern(typed, 40)));
    q.set(3, std::string_view(letter));
    std::vector<std::int64_t> codes;
    db::Cursor cursor(q);
    for (const db::Status* st = &cursor.first(); st->ok(); st = &cursor.fetch()) codes.push_back(q.integer(4));
    return codes;
  }
};

TEST_P(JoinedListOnAServer, EachFilterReadsTheRowsItChoseWhateverTheStatistics) {
  struct Case {
    const char* typed;
    const char* letter;  // the sale flag's filter: "V" those that sell, " " all
  };
  const Case cases[] = {
      {"", "V"},         {"AMPLIO", "V"},   {"%ONTEVAL", "V"}, {"CENTENAR", "V"}, {"%QXJ", "V"},
      {"ZZZ", "V"},      {"HUERFANO", " "}, {"", " "},
  };
  for (Statistics state : {Statistics::None, Statistics::Stale, Statistics::Fresh}) {
    plant(state);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(state)) + " \"" + c.typed + "\" \"" + c.letter + "\"");
      open("wselartic", 0, [&](PickList& p) {
        p.setFilter("Des_prod", c.typed);
        p.setFilter("Atributo", c.letter);
        const std::int64_t before = productRowsRead();
        p.focusList();
        // No more than a count and the few rows it found, or a short walk; and for a text after
        // a wildcard, the walk's first rows looked at before.
        EXPECT_LT(productRowsRead() - before, screens::kSoonRows + 2 * screens::kNarrowRows) << p.readBy();
        std::vector<std::int64_t> page = keys(p);
        EXPECT_EQ(page, declared(p, c.typed, c.letter, page.size()));
      });
    }
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// A name's rows found over its range, or a text's over its trigrams, and sorted into the
// list's order: the subfamilies are read for the rows of the first read alone, not for each
// of the hundred that the name and the text have before they are sorted.
TEST_P(JoinedListOnAServer, TheJoinedTablesAreReadForTheRowsListedNotForEveryRowFound) {
  for (Statistics state : {Statistics::None, Statistics::Stale, Statistics::Fresh}) {
    plant(state);
    for (const char* typed : {"CENTENAR", "%ENTENAR"}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(state)) + " " + typed);
      open("wselartic", 0, [&](PickList& p) {
        p.setFilter("Des_prod", typed);
        const std::int64_t before = subfamilyReads();
        p.focusList();
        const std::int64_t reads = subfamilyReads() - before;
        EXPECT_NE(p.readBy().find_first_of("@%"), std::string::npos) << p.readBy();  // found, then sorted
        // A first read's two pages and the row past them.
        EXPECT_LT(reads, 40) << p.readBy();
        std::vector<std::int64_t> page = keys(p);
        EXPECT_EQ(page, declared(p, typed, "V", page.size()));
      });
    }
  }
}

// The scans the server has made of the products so far: sequential ones, and by each index
// but the key's and the description's trigram index, which a list may read in its order
// and count a text over.
std::int64_t JoinedListOnAServer::walksOfOtherOrders() {
  db().scalar("SELECT COUNT(*) FROM (SELECT pg_stat_force_next_flush()) f");
  return db().scalar("SELECT (SELECT COALESCE(seq_scan, 0) FROM pg_stat_user_tables WHERE relid = to_regclass('PRODUC')) + "
                     "(SELECT COALESCE(SUM(idx_scan), 0) FROM pg_stat_user_indexes WHERE relid = to_regclass('PRODUC') "
                     "AND indexrelid <> to_regclass('PRODUC_pkey') AND indexrelid <> to_regclass('" +
                     db::trigramName("PRODUC", "Des_prod") + "'))");
}

// The times the server has read the descriptions' trigram index so far.
std::int64_t JoinedListOnAServer::trigramReads() {
  db().scalar("SELECT COUNT(*) FROM (SELECT pg_stat_force_next_flush()) f");
  return db().scalar("SELECT COALESCE(SUM(idx_scan), 0) FROM pg_stat_user_indexes WHERE indexrelid = to_regclass('" +
                     db::trigramName("PRODUC", "Des_prod") + "')");
}

// A text that many products hold, on a table whose pages are all visible (where walking a
// name's index costs the planner least), whatever the statistics: one that the walk meets at
// once is read so, its trigram index not even read; one that none of the walk's first rows
// hold, nor any name near the start of the name order, is read over its trigram index alone,
// never by a walk in another order than the list's, its rows stored in another order than the
// list's; so is one whose first rows found over that index are all of subfamilies that sell
// nothing, and as they are too many to be all, the same statement walks to the few that sell.
// Each lists its statement's rows.
TEST_P(JoinedListOnAServer, ATextIsCountedOverItsTrigramsAloneWhereverItsRowsSort) {
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, 'ZAPALLO MARCA ' || i, 7 + i % 2, "
            "1 + i / 2 % 5 FROM generate_series(240000, 200001, -1) i");
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, 'YERBA OCULTA ' || i, "
            "CASE WHEN i <= 240020 THEN 7 ELSE 1 END, 1 FROM generate_series(245000, 240001, -1) i");
  db().exec("VACUUM ANALYZE PRODUC");
  // The text, and how many times its trigram index is read.
  const std::pair<const char*, int> cases[] = {{"%RTICULO", 0}, {"%MARCA", 1}, {"%OCULTA", 1}};
  for (Statistics state : {Statistics::None, Statistics::Fresh}) {
    plant(state);
    for (const auto& [typed, trigramRead] : cases) {
      SCOPED_TRACE(std::to_string(static_cast<int>(state)) + " " + typed);
      open("wselartic", 0, [&](PickList& p) {
        p.setFilter("Des_prod", typed);
        const std::int64_t walks = walksOfOtherOrders(), counts = trigramReads();
        p.focusList();
        EXPECT_EQ(walksOfOtherOrders() - walks, 0) << p.readBy();
        EXPECT_EQ(trigramReads() - counts, trigramRead) << p.readBy();
        std::vector<std::int64_t> page = keys(p);
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page, declared(p, typed, "V", page.size()));
      });
    }
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// A name on a table just loaded (never analyzed nor vacuumed, as after a bulk load), whose
// planner takes a range for narrow: its range is read walking the name's index in its order,
// up to the end of the range or its bound, not every row of a wide range to sort them, nor
// past the end of a narrow one (each entry walked is a row read from a table not vacuumed). A
// name of a few is counted and read; one of more that the walk's first rows, read as the
// list's own, hold often enough is read no further. The list lists its statement's rows.
TEST_P(JoinedListOnAServer, ANameIsCountedInItsIndexOrderUpToItsRangesEndOnATableJustLoaded) {
  loadedAnew(names("i"));
  // More than a narrow range holds, none of them where the walk begins.
  db().exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) SELECT i, 'TARDIO ' || i, 7, 1 FROM "
            "generate_series(200001, 203000) i");
  ASSERT_TRUE(conn().commit().ok());
  // The entries read so far of the products' indexes but the key's and the trigrams'.
  auto entriesRead = [this] {
    db().scalar("SELECT COUNT(*) FROM (SELECT pg_stat_force_next_flush()) f");
    return db().scalar("SELECT COALESCE(SUM(idx_tup_read), 0) FROM pg_stat_user_indexes WHERE relid = "
                       "to_regclass('PRODUC') AND indexrelid <> to_regclass('PRODUC_pkey') AND indexrelid <> "
                       "to_regclass('" + db::trigramName("PRODUC", "Des_prod") + "')");
  };
  // The entries of the name's index and the product rows read at most.
  struct Case {
    const char* typed;
    std::int64_t entries;
    std::optional<std::int64_t> rows;
  };
  const Case cases[] = {
      // 3,000 the walk meets at once: a few counted, then walked.
      {"AMPLIO", screens::kFewRows, screens::kFewRows + screens::kSoonFirstRows},
      // 3,000 past the walk's start: a few counted, its range read up to the bound, then walked
      // past every other.
      {"TARDIO", screens::kFewRows + screens::kNarrowRows + 1, std::nullopt},
      // A hundred: counted and read, the walk never read.
      {"CENTENAR", 2 * 100, 2 * 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    open("wselartic", 0, [&](PickList& p) {
      p.setFilter("Des_prod", c.typed);
      const std::int64_t before = entriesRead(), rowsBefore = productRowsRead();
      p.focusList();
      EXPECT_LE(entriesRead() - before, c.entries) << p.readBy();
      if (c.rows) {
        EXPECT_LE(productRowsRead() - rowsBefore, *c.rows) << p.readBy();
      }
      std::vector<std::int64_t> page = keys(p);
      EXPECT_FALSE(page.empty());
      EXPECT_EQ(page, declared(p, c.typed, "V", page.size()));
    });
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

// A text after a wildcard, typed last before the list, is looked for in the walk's first
// thousand rows, read as the list's first rows, before its trigram index is read: one they
// hold at most once, as most texts typed, is read over that index next, the further rows of
// the walk never looked at; one they hold a chunk's worth of is walked at once, no further
// than that chunk's rows; one between is looked for further, in the walk's next rows, no
// further than the page they fill. Those rows are walked, also on a table just loaded, whose
// planner would read every row and sort them for a text it takes for rare. Each lists its
// statement's rows.
TEST_P(JoinedListOnAServer, ATextIsLookedForInTheWalksFirstRowsFurtherOnlyWhenTheyDoNotTell) {
  struct Case {
    const char* typed;
    std::int64_t fewest, most;  // the product rows read, the rows found included
    // The rows whose keys are read again to tell where the windows read through ended: on a
    // page not marked all-visible (a table not vacuumed, or one whose vacuum another session's
    // snapshot held back), each key's row fetched to tell whether it is there.
    std::int64_t keysAgain;
  };
  const Case cases[] = {
      // Ten products, none of the first thousand.
      {"%QXJ", 0, screens::kSoonFirstRows + 10, screens::kSoonFirstRows},
      // A hundred, one of them.
      {"%ENTENAR", 0, screens::kSoonFirstRows + 100, screens::kSoonFirstRows},
      // 3,000, thirty-one of them: walked, no further than a chunk's rows.
      {"%ONTEVAL", 0, screens::kSoonFirstRows, 0},
      // Five of them, twenty of 4,000: looked for further, the page filled there.
      {"%PIZCA", screens::kSoonFirstRows + 1, screens::kSoonRows, screens::kSoonFirstRows},
  };
  for (const bool justLoaded : {false, true}) {
    // One product in two hundred holds PIZCA: five of the first thousand, twenty of 4,000.
    if (justLoaded) {
      loadedAnew("CASE WHEN i % 200 = 0 THEN 'PIZCA ' || i ELSE " + names("i") + " END");
      ASSERT_TRUE(conn().commit().ok());
    } else {
      db().exec("UPDATE PRODUC SET Des_prod = 'PIZCA ' || Cod_prod WHERE Cod_prod % 200 = 0");
      db().exec("VACUUM ANALYZE PRODUC");
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(justLoaded ? "just loaded " : "analyzed ") + c.typed);
      open("wselartic", 0, [&](PickList& p) {
        p.setFilter("Atributo", " ");
        p.setFilter("Des_prod", c.typed);
        const std::int64_t before = productRowsRead();
        p.focusList();
        const std::int64_t read = productRowsRead() - before;
        EXPECT_GE(read, c.fewest) << p.readBy();
        // Beside the rows read, the few that a look over an index alone fetches from the table
        // where its pages are not all-visible, as while another session's snapshot still sees
        // them as they were before they were filled.
        constexpr std::int64_t kLooksAtTheTable = 10;
        EXPECT_LE(read, c.most + c.keysAgain + kLooksAtTheTable) << p.readBy();
        std::vector<std::int64_t> page = keys(p);
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(page, declared(p, c.typed, " ", page.size()));
      });
    }
  }
  EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
}

QUORVEL_ON_POSTGRES(JoinedListOnAServer);

}  // namespace
}  // namespace picklisttest
