// What a long work says of itself and when the one who waits shows it.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "db/import.h"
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

// A step that lasts is shown once it has lasted as long as a work must to be shown, however
// soon after the last line, so that none that lasts goes unsaid between two lines (a file
// checked, then the load's commit); a step that ends sooner is left to the pace.
TEST(Progress, EachStepThatLastsIsShownBetweenTheLinesOfThePace) {
  auto now = std::chrono::steady_clock::time_point{} + 100s;
  db::ProgressBoard board(500ms, 1s, [&] { return now; });
  board.report({"Cargando la tabla PRODUC", 499000, 500000, db::Progress::Unit::Rows, 499000});
  now += 500ms;
  ASSERT_TRUE(board.due());
  now += 100ms;
  board.report({"Confirmando la carga"});
  now += 400ms;
  EXPECT_FALSE(board.due()) << "shown before it lasted";
  now += 100ms;
  auto shown = board.due();
  ASSERT_TRUE(shown) << "a step that lasts waited for the pace";
  EXPECT_EQ(shown->progress.step, "Confirmando la carga");
  now += 100ms;
  EXPECT_FALSE(board.due()) << "shown twice within the pace";
  board.report({"Creando el índice PRODUC_3"});
  now += 400ms;
  EXPECT_FALSE(board.due()) << "a step that has not lasted, shown before the pace";
  board.report({"Creando el índice PRODUC_4"});
  now += 500ms;
  shown = board.due();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->progress.step, "Creando el índice PRODUC_4");
}

// A count shown is followed to the count its step ended at, at once when the next step
// begins and at the work's end, however soon: "0 de 2 pasos" is never the last word of a
// step that went on to 2. A step never shown, or shown at its end or without a count, says
// nothing more.
TEST(Progress, ACountShownIsFollowedToTheCountItsStepEndedAt) {
  using Unit = db::Progress::Unit;
  auto now = std::chrono::steady_clock::time_point{} + 100s;
  db::ProgressBoard board(500ms, 1s, [&] { return now; });
  const std::string table = "Completando la tabla PRODUC";
  board.report({table, 0, 2, Unit::Steps});
  now += 1500ms;
  auto shown = board.due();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->progress, (db::Progress{table, 0, 2, Unit::Steps}));
  board.report({table, 1, 2, Unit::Steps});
  board.report({table, 2, 2, Unit::Steps});
  board.report({"Creando el índice PRODUC_3"});
  now += 100ms;
  shown = board.due();
  ASSERT_TRUE(shown) << "within the pace, and before the next step lasted";
  EXPECT_EQ(shown->progress, (db::Progress{table, 2, 2, Unit::Steps}));
  EXPECT_EQ(shown->inStep, 1s);
  now += 100ms;
  EXPECT_FALSE(board.due()) << "said once, and the next step has not lasted";

  // Never shown: its end neither.
  board.report({"Copiando las filas de la tabla ZONAS", 0, 999});
  board.report({"Copiando las filas de la tabla ZONAS", 999, 999});
  board.report({"Confirmando la carga"});
  now += 100ms;
  EXPECT_FALSE(board.due());
  // Shown without a count, then shown at its end: nothing to follow.
  now += 1s;
  ASSERT_TRUE(board.due());
  board.report({"Cargando la tabla PRODUC", 0, 10});
  now += 1s;
  ASSERT_TRUE(board.due());
  board.report({"Cargando la tabla PRODUC", 10, 10});
  now += 1s;
  ASSERT_TRUE(board.due());
  board.report({"Confirmando la carga"});
  now += 100ms;
  EXPECT_FALSE(board.due());

  // The last step of the work, at the work's end.
  board.report({"Comprobando los índices de trigramas", 0, 14, Unit::Steps});
  now += 1s;
  ASSERT_TRUE(board.due());
  board.report({"Comprobando los índices de trigramas", 14, 14, Unit::Steps});
  now += 100ms;
  shown = board.ended();
  ASSERT_TRUE(shown);
  EXPECT_EQ(shown->progress.done, 14);
  EXPECT_FALSE(board.ended()) << "said once";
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
      {{"Comprobando los índices de trigramas", 2, 14, Unit::Steps}, 0,
       "Comprobando los índices de trigramas: 2 de 14 pasos"},
      {{"Copiando las filas de la tabla ZONAS", 0, 999}, 0, "Copiando las filas de la tabla ZONAS: 0 de 999 filas"},
      {{"Creando el índice PRODUC_3 de la tabla PRODUC"}, 4, "Creando el índice PRODUC_3 de la tabla PRODUC: 4 s"},
      {{"Confirmando la carga"}, 0, "Confirmando la carga"},
      {{"Cargando la tabla PRODUC", 250000, 600000, Unit::Rows, 249998}, 61,
       "Cargando la tabla PRODUC: 250,000 de 600,000 filas leídas, 249,998 escritas"},
      {{"Cargando la tabla SECCIO", 0, 1, Unit::Rows, 0}, 0, "Cargando la tabla SECCIO: 0 de 1 filas leídas, 0 escritas"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db::progressLine({c.progress, std::chrono::seconds(c.seconds)}), c.line);
}

TEST(Progress, ATableLoadedSaysItsRowsReadAndWritten) {
  struct Case {
    db::TableLoad load;
    const char* line;
  };
  const Case cases[] = {
      {{"PRODUC", 500000, 499998}, "PRODUC: 500,000 filas leídas, 499,998 escritas"},
      {{"EMPRES", 1, 1}, "EMPRES: 1 fila leída, 1 escrita"},
      {{"SECCIO", 2, 0}, "SECCIO: 2 filas leídas, 0 escritas"},
  };
  for (const Case& c : cases) EXPECT_EQ(db::loadedLine(c.load), c.line);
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
    EXPECT_EQ(of("Completando la tabla TPROG"), (Counts{{0, 0}, {0, 2}, {1, 2}, {2, 2}})) << "made, then in its place";
  } else {
    EXPECT_EQ(of("Completando la tabla TPROG"), (Counts{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(of("Creando el índice de trigramas de TPROG.Name"), (Counts{{0, 0}})) << "one statement";
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TPROG WHERE Qty = Code % 100"), 120000);
}

class LoadProgress : public dbtest::DatabaseTest {};
QUORVEL_ON_BACKENDS(LoadProgress);

// A load of CSV files says, row after row, how far the check of each file is and how many of
// its rows are read and written, so that a long one is not told as the same line for minutes.
TEST_P(LoadProgress, ALoadSaysItsRowsReadAndWrittenAsItGoes) {
  using Unit = db::Progress::Unit;
  db().exec("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1000) "
            "INSERT INTO PRODUC (Cod_prod, Des_prod) SELECT i, 'GUARDADO' FROM s");
  std::string csv = "Cod_prod,Des_prod\n";
  for (int i = 1; i <= 2500; ++i) csv += std::to_string(i) + ",NUEVO\n";
  std::vector<db::Progress> heard;
  std::vector<std::string> tables;
  const auto outcome = db::loadCsv(
      conn(), {{"PRODUC.csv", csv}}, db::LoadMode::MissingOnly, db::Date(2024, 3, 15), db::schema(),
      [&](const db::TableLoad& t) { tables.push_back(t.table + " " + std::to_string(t.read) + " " + std::to_string(t.written)); },
      [&](const db::Progress& p) { heard.push_back(p); });
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  const std::string check = "Comprobando el archivo PRODUC.csv", write = "Cargando la tabla PRODUC";
  EXPECT_EQ(heard, (std::vector<db::Progress>{
                       {check},  // its records read, which no count tells
                       {check, 0, 2500},
                       {check, 1000, 2500},
                       {check, 2000, 2500},
                       {check, 2500, 2500},
                       {write, 0, 2500, Unit::Rows, 0},
                       {write, 1000, 2500, Unit::Rows, 0},
                       {write, 2000, 2500, Unit::Rows, 1000},
                       {write, 2500, 2500, Unit::Rows, 1500},
                       {"Confirmando la carga"},
                   }));
  EXPECT_EQ(tables, std::vector<std::string>{"PRODUC 2500 1500"});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC WHERE Des_prod = 'NUEVO'"), 1500);
}

}  // namespace
