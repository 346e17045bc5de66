// What a long work says of itself and when the one who waits shows it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "db/progress.h"
#include "db/schema.h"
#include "tests/db/dbtest.h"

namespace {

using namespace std::chrono_literals;

TEST(Progress, TheWaitShowsNothingUntilItLastsThenTheLatestAtItsPace) {
  auto now = std::chrono::steady_clock::time_point{} + 100s;
  db::ProgressBoard board(500ms, 1s, [&] { return now; });
  EXPECT_FALSE(board.due()) << "nothing reported";
  board.report({"Leyendo las tablas de la base de datos"});
  now += 300ms;
  board.report({"Copiando las filas de la tabla PRODUC", 0, 120000});
  EXPECT_FALSE(board.due()) << "a work that ends soon shows nothing";
  now += 200ms;
  auto shown = board.due();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->progress, (db::Progress{"Copiando las filas de la tabla PRODUC", 0, 120000}));
  board.report({"Copiando las filas de la tabla PRODUC", 50000, 120000});
  now += 900ms;
  EXPECT_FALSE(board.due()) << "not again before its pace";
  now += 100ms;
  shown = board.due();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->progress.done, 50000);
  EXPECT_EQ(shown->inStep, 1s) << "its step began 1.2 s ago";
  board.report({"Creando el índice PRODUC_3"});
  now += 2500ms;
  shown = board.due();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->inStep, 2s) << "a new step, timed from its first report";
}

TEST(Progress, ALineSaysTheStepAndHowFarItIs) {
  using Unit = db::Progress::Unit;
  struct Case {
    db::Progress progress;
    int seconds;
    const char* line;
  };
  const Case cases[] = {
      {{"Creando el índice de trigramas de PRODUC.Des_prod", 250000, 1000000}, 3,
       "Creando el índice de trigramas de PRODUC.Des_prod: 250,000 de 1,000,000 filas"},
      {{"Comprobando el índice de trigramas de ACREED.Nom_acreed", 2, 14, Unit::Steps}, 0,
       "Comprobando el índice de trigramas de ACREED.Nom_acreed: 2 de 14 pasos"},
      {{"Copiando las filas de la tabla ZONAS", 0, 999}, 0, "Copiando las filas de la tabla ZONAS: 0 de 999 filas"},
      {{"Creando el índice PRODUC_3 de la tabla PRODUC"}, 4, "Creando el índice PRODUC_3 de la tabla PRODUC: 4 s"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db::progressLine({c.progress, std::chrono::seconds(c.seconds)}), c.line);
}

class CompletionProgress : public dbtest::DatabaseTest {};
QUORVEL_ON_BACKENDS(CompletionProgress);

// The schema's completion says each step as it begins, and how far one that goes through a
// table's rows is: on SQLite a table made again and a trigram index filled, chunk after
// chunk; on PostgreSQL the column's new type and the index, each a statement, as steps.
TEST_P(CompletionProgress, TheCompletionSaysWhatItDoesAndHowFar) {
  const bool sqlite = GetParam() == db::Backend::Sqlite;
  db::Schema before, after;
  before.add({"TPROG", {{"Code", db::integer(9)}, {"Name", db::text(20)}, {"Qty", db::integer(4)}}, {"Code"}});
  after.add({"TPROG", {{"Code", db::integer(9)}, {"Name", db::text(20)}, {"Qty", db::decimal(6, 2)}}, {"Code"}, {}, {"Name"}});
  ASSERT_TRUE(db::createSchema(conn(), before).ok());
  db().exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 120000) "
            "INSERT INTO TPROG (Code, Name, Qty) SELECT i, 'N' || CAST(i AS VARCHAR(10)), i % 100 FROM s");
  std::vector<db::Progress> heard;
  const db::Status st = db::createSchema(conn(), after, nullptr, nullptr, [&](const db::Progress& p) { heard.push_back(p); });
  ASSERT_TRUE(st.ok()) << db::errorText(st);
  auto of = [&](const std::string& step) {
    std::vector<std::pair<std::int64_t, std::int64_t>> out;
    for (const db::Progress& p : heard)
      if (p.step == step) out.emplace_back(p.done, p.total);
    return out;
  };
  using Counts = std::vector<std::pair<std::int64_t, std::int64_t>>;
  EXPECT_EQ(heard.front().step, "Leyendo las tablas de la base de datos");
  const Counts rows{{0, 120000}, {50000, 120000}, {100000, 120000}, {120000, 120000}};
  if (sqlite) {
    EXPECT_EQ(of("Copiando las filas de la tabla TPROG"), rows);
    EXPECT_EQ(of("Creando el índice de trigramas de TPROG.Name"), rows);
    EXPECT_EQ(of("Completando la tabla TPROG"), (Counts{{0, 0}, {0, 2}, {1, 2}})) << "made, then in its place";
  } else {
    EXPECT_EQ(of("Completando la tabla TPROG"), (Counts{{0, 3}, {1, 3}, {2, 3}}));
    EXPECT_EQ(of("Creando el índice de trigramas de TPROG.Name"), (Counts{{0, 0}})) << "one statement";
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TPROG WHERE Qty = Code % 100"), 120000);
}

}  // namespace
