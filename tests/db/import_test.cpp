// The CSV loader on both backends: what it stores and how it quotes, the damaged files it
// refuses with nothing stored, and the reference rows of the embedded database.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "db/import.h"
#include "tests/db/dbtest.h"

namespace {

using db::CsvFile;
using db::LoadMode;

const db::Date kLoadDay(2024, 3, 15);

// What the init tool says, its standard output and error as one, and its status.
std::string toolOutput(const std::string& command, int& status) {
  std::string out;
  status = -1;
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char buf[4096];
    while (std::size_t k = fread(buf, 1, sizeof buf, p)) out.append(buf, k);
    status = pclose(p);
  }
  return out;
}

class Load : public dbtest::DatabaseTest {
 protected:
  db::LoadOutcome load(const std::vector<CsvFile>& files, LoadMode mode = LoadMode::Upsert) {
    return db::loadCsv(conn(), files, mode, kLoadDay, db::schema(),
                       [this](const db::TableLoad& t) {
                         progress.push_back(t.table + " " + std::to_string(t.read) + " " + std::to_string(t.written));
                       });
  }
  std::string text(const std::string& sql) {
    auto& s = conn().declare({"TEST", sql}, db::Sql(sql), db::Write::No, {{}, {db::text(0)}});
    std::string out = s.first().ok() ? std::string(db::rtrim(s.text(1))) : "none";
    s.release();
    return out;
  }
  std::vector<std::string> progress;
};

TEST_P(Load, RowsAreInsertedOrUpdatedByKeyWithQuotingAsRfc4180) {
  db().exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MonEquDGI) VALUES (2, 'VIEJO', 'U$', 'USD')");
  const auto outcome = load({
      // CRLF, a byte-order mark, blanks kept, a comma, doubled quotes and a line break quoted.
      {"LISTA.csv", "\xEF\xBB\xBF" "Cod_lista,Des_lista,Cod_moneda,ListaTipo\r\n"
                    "1,\"A, B\",1,\r\n"
                    "2,\"DI \"\"X\"\"\",2,C\r\n"
                    "3,\"DOS\nLINEAS\",1, \r\n"},
      // The columns not given keep what the row held; a decimal with its scale.
      {"moneda.csv", "cod_moneda,Nom_moneda,Redondeo_m\n2,DÓLAR,0.5\n"},
      {"FECHAP.csv", "Cod_lista,Cod_prod,Fecha_prec,Precio_lis\n1,123456789012345,HOY,10\n1,7,HOY+7,1.25\n"
                     "1,8,hoy-15,\n1,9,2024-02-29,0\n"},
  });
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(progress, (std::vector<std::string>{"LISTA 3 3", "MONEDA 1 1", "FECHAP 4 4"}));
  EXPECT_EQ(text("SELECT Des_lista FROM LISTA WHERE Cod_lista = 1"), "A, B");
  EXPECT_EQ(text("SELECT Des_lista FROM LISTA WHERE Cod_lista = 2"), "DI \"X\"");
  EXPECT_EQ(text("SELECT Des_lista FROM LISTA WHERE Cod_lista = 3"), "DOS\nLINEAS");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA WHERE ListaTipo = 'C' AND Cod_moneda = 2"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA WHERE ListaTipo = ' '"), 2);
  EXPECT_EQ(text("SELECT Nom_moneda FROM MONEDA WHERE Cod_moneda = 2"), "DÓLAR");
  EXPECT_EQ(text("SELECT Simbolo_mo FROM MONEDA WHERE Cod_moneda = 2"), "U$");
  // Date-times to the second; an empty one is the year 1.
  ASSERT_TRUE(load({{"ACRSTT.csv", "Nro_acreed,ProvFeStat,CueSCod\n7,2024-03-05 10:00:30,1\n7,,2\n"}}).ok());
  EXPECT_EQ(db().scalar("SELECT CueSCod FROM ACRSTT WHERE ProvFeStat = '2024-03-05 10:00:30'"), 1);
  EXPECT_EQ(db().scalar("SELECT CueSCod FROM ACRSTT WHERE ProvFeStat < '1900-01-01'"), 2);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MONEDA WHERE Redondeo_m = 0.5 AND MonEquDGI = 'USD'"), 1);
  // Dates relative to the load day.
  for (auto [prod, day] : {std::pair{"123456789012345", "2024-03-15"}, {"7", "2024-03-22"}, {"8", "2024-02-29"},
                           {"9", "2024-02-29"}})
    EXPECT_EQ(db().scalar(std::string("SELECT COUNT(*) FROM FECHAP WHERE Cod_prod = ") + prod +
                          " AND Fecha_prec = '" + day + "'"),
              1)
        << prod;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FECHAP WHERE Precio_lis = 1.25"), 1);
  EXPECT_FALSE(conn().inTransaction());
}

// A row stored already stays as it is when only missing rows are wanted (the reference
// rows); a file whose columns are all of the key updates nothing and counts nothing.
TEST_P(Load, MissingOnlyLeavesStoredRowsAlone) {
  db().exec("INSERT INTO LISTA (Cod_lista, Des_lista, Cod_moneda) VALUES (1, 'MAYORISTA', 2)");
  auto outcome = load({{"LISTA.csv", "Cod_lista,Des_lista,Cod_moneda\n1,,1\n4,,1\n"},
                       {"SECCIO.csv", "Cod_seccio\n0\n"}},
                      LoadMode::MissingOnly);
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(progress, (std::vector<std::string>{"LISTA 2 1", "SECCIO 1 1"}));
  EXPECT_EQ(text("SELECT Des_lista FROM LISTA WHERE Cod_lista = 1"), "MAYORISTA");
  EXPECT_EQ(db().scalar("SELECT Cod_moneda FROM LISTA WHERE Cod_lista = 1"), 2);
  progress.clear();
  outcome = load({{"SECCIO.csv", "Cod_seccio\n0\n"}});
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(progress, (std::vector<std::string>{"SECCIO 1 0"}));
}

// Each damaged file stops the load with its file, line, column and reason, and leaves the
// database as it was: the good file loaded beside it is not stored either.
TEST_P(Load, ADamagedFileLoadsNothingAndNamesTheLine) {
  const CsvFile good{"SECCIO.csv", "Cod_seccio,Des_seccio\n5,CARNICERIA\n"};
  struct Case {
    CsvFile file;
    std::string error;
  };
  const Case cases[] = {
      {{"NOSUCH.csv", "A\n1\n"}, "NOSUCH.csv:1: NOSUCH: no es una tabla de la base de datos"},
      {{"LISTA.csv", "Cod_lista,Color\n1,2\n"}, "LISTA.csv:1: Color: no es una columna de LISTA"},
      {{"LISTA.csv", "Cod_lista,cod_LISTA\n1,2\n"}, "LISTA.csv:1: cod_LISTA: columna repetida"},
      {{"LISTA.csv", "Cod_lista,Des_lista,\n1,A,\n"}, "LISTA.csv:1: columna 3: sin nombre en el encabezado"},
      {{"FECHAP.csv", "Cod_lista,Fecha_prec\n1,2024-01-01\n"}, "FECHAP.csv:1: Cod_prod: falta esta columna de la clave"},
      {{"LISTA.csv", ""}, "LISTA.csv:1: -: falta la fila de encabezado"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,A\n2\n"}, "LISTA.csv:3: Des_lista: falta el valor (1 de 2 columnas)"},
      // A value beyond the header is named by its position, however the row is written.
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,A,B\n"}, "LISTA.csv:2: columna 3: sobran valores (3 de 2 columnas)"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,A,\"B\"\n"}, "LISTA.csv:2: columna 3: sobran valores (3 de 2 columnas)"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,A\n2,B,C,D"}, "LISTA.csv:3: columna 3: sobran valores (4 de 2 columnas)"},
      {{"LISTA.csv", "Cod_lista,Des_lista\r\n1,A,\r\n"}, "LISTA.csv:2: columna 3: sobran valores (3 de 2 columnas)"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,\"A\nB\",\"C\nD\"\n"},
       "LISTA.csv:2: columna 3: sobran valores (3 de 2 columnas)"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,\"A\nB\"\nx1,C\n"},
       "LISTA.csv:4: Cod_lista: no es un número entero «x1»"},
      {{"LISTA.csv", "Cod_lista\n1.5\n"}, "LISTA.csv:2: Cod_lista: no es un número entero «1.5»"},
      {{"LISTA.csv", "Cod_lista\n1234567\n"}, "LISTA.csv:2: Cod_lista: fuera de rango (6 dígitos) «1234567»"},
      {{"MONEDA.csv", "Cod_moneda\n-100\n"}, "MONEDA.csv:2: Cod_moneda: fuera de rango (2 dígitos) «-100»"},
      {{"IMPUTA.csv", "Cod_imputa\n1.2345\n"}, "IMPUTA.csv:2: Cod_imputa: más de 3 decimales «1.2345»"},
      {{"IMPUTA.csv", "Cod_imputa\n123456.5\n"}, "IMPUTA.csv:2: Cod_imputa: fuera de rango (5 dígitos enteros) «123456.5»"},
      {{"IMPUTA.csv", "Cod_imputa\n1,5\n"}, "IMPUTA.csv:2: columna 2: sobran valores (2 de 1 columnas)"},
      {{"IMPUTA.csv", "Cod_imputa\n1e3\n"}, "IMPUTA.csv:2: Cod_imputa: no es un número «1e3»"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,DEMASIADO LARGO\n"},
       "LISTA.csv:2: Des_lista: demasiado largo (15 caracteres, caben 10) «DEMASIADO LARGO»"},
      {{"LISTA.csv", "Cod_lista,Des_lista\n1,ÑANDÚ ÁÉÍÓ\n2,\xC3\n"}, "LISTA.csv:3: Des_lista: no es UTF-8 válido"},
      {{"COTIZA.csv", "Cod_moneda,Fecha_coti\n2,2024-02-30\n"},
       "COTIZA.csv:2: Fecha_coti: fecha incorrecta (AAAA-MM-DD, HOY, HOY+N o HOY-N) «2024-02-30»"},
      {{"COTIZA.csv", "Cod_moneda,Fecha_coti\n2,15/03/2024\n"},
       "COTIZA.csv:2: Fecha_coti: fecha incorrecta (AAAA-MM-DD, HOY, HOY+N o HOY-N) «15/03/2024»"},
      {{"COTIZA.csv", "Cod_moneda,Fecha_coti\n2,HOY+X\n"},
       "COTIZA.csv:2: Fecha_coti: fecha incorrecta (AAAA-MM-DD, HOY, HOY+N o HOY-N) «HOY+X»"},
      {{"ACRSTT.csv", "Nro_acreed,ProvFeStat,CueSCod\n1,2024-04-31 10:00:00,1\n"},
       "ACRSTT.csv:2: ProvFeStat: fecha y hora incorrecta (AAAA-MM-DD HH:MM:SS) «2024-04-31 10:00:00»"},
      {{"ACRSTT.csv", "Nro_acreed,ProvFeStat,CueSCod\n1,2024-04-30,1\n"},
       "ACRSTT.csv:2: ProvFeStat: fecha y hora incorrecta (AAAA-MM-DD HH:MM:SS) «2024-04-30»"},
      {{"ACRSTT.csv", "Nro_acreed,ProvFeStat,CueSCod\n1,2024-04-30 10:00:00,1\n1,2024-04-30 10:00:00,2\n"},
       "ACRSTT.csv:3: Nro_acreed: clave repetida (ya en la línea 2)"},
      {{"FECHAP.csv", "Cod_lista,Cod_prod,Fecha_prec\n1,7,2024-01-01\n1,8,2024-01-01\n1,7,2024-01-01\n"},
       "FECHAP.csv:4: Cod_lista: clave repetida (ya en la línea 2)"},
      // A quoting fault is named by the header's column, else by its position.
      {{"SECCIO.csv", "Cod_seccio,Des_seccio\n1,\"ABC\"D\n"},
       "SECCIO.csv:2: Des_seccio: CSV mal formado: comillas en medio de un valor sin comillas, o texto tras las comillas de cierre"},
      {{"SECCIO.csv", "Cod_seccio,Des_seccio\nA\"B,C\n"},
       "SECCIO.csv:2: Cod_seccio: CSV mal formado: comillas en medio de un valor sin comillas, o texto tras las comillas de cierre"},
      {{"SECCIO.csv", "Cod_seccio,Des_seccio\n1,A\n2,\"B\n3,C\n"},
       "SECCIO.csv:3: Des_seccio: CSV mal formado: comillas sin cerrar hasta el final del archivo"},
      {{"SECCIO.csv", "Cod_seccio,Des_seccio\n1,A,\"x\"y\n"},
       "SECCIO.csv:2: columna 3: CSV mal formado: comillas en medio de un valor sin comillas, o texto tras las comillas de cierre"},
      {{"SECCIO.csv", "Cod_seccio,\"Des\"_seccio\n1,A\n"},
       "SECCIO.csv:1: columna 2: CSV mal formado: comillas en medio de un valor sin comillas, o texto tras las comillas de cierre"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.name + ": " + c.file.text);
    progress.clear();
    auto outcome = load({good, c.file});
    EXPECT_EQ(outcome.error, c.error);
    EXPECT_TRUE(outcome.tables.empty());
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SECCIO"), 0);
    EXPECT_FALSE(conn().inTransaction());
  }
}

// One run names the first fault of every bad file, in the files' order, and stores nothing:
// neither the good files nor the good rows of the bad ones.
TEST_P(Load, EveryBadFileIsNamedByItsFirstFault) {
  auto outcome = load({
      {"DEPOSI.csv", "Cod_deposi,Des_deposi\n9,NUEVO\n"},
      {"LISTA.csv", "Cod_lista,Des_lista\n1,A\nx,B\n3,C,D\n"},
      {"NOSUCH.csv", "A\n1\n"},
      {"SECCIO.csv", "Cod_seccio,Des_seccio\n5,CARNICERIA\n"},
      {"lista.CSV", "Cod_lista\n7\n"},
      {"MONEDA.csv", "Cod_moneda,Nom_moneda\n1,PESO\n2,\"DOLAR\n"},
  });
  EXPECT_EQ(outcome.faults, (std::vector<std::string>{
                                "LISTA.csv:3: Cod_lista: no es un número entero «x»",
                                "NOSUCH.csv:1: NOSUCH: no es una tabla de la base de datos",
                                "lista.CSV:1: LISTA: la tabla ya viene en LISTA.csv",
                                "MONEDA.csv:3: Nom_moneda: CSV mal formado: comillas sin cerrar hasta el final del archivo",
                            }));
  EXPECT_EQ(outcome.error, outcome.faults[0] + "\n" + outcome.faults[1] + "\n" + outcome.faults[2] + "\n" +
                               outcome.faults[3]);
  EXPECT_TRUE(outcome.tables.empty());
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SECCIO"), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA"), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MONEDA"), 0);
  EXPECT_FALSE(conn().inTransaction());
}

// A failure while writing (here a table that has gone) undoes the rows
// written before it, in its table and in the tables loaded earlier.
TEST_P(Load, AFailedWriteUndoesTheWholeLoad) {
  db::Schema tables;
  tables.add({"TLOADA", {{"Code", db::integer(3)}}, {"Code"}});
  tables.add({"TLOADB", {{"Code", db::integer(3)}, {"Name", db::text(5)}}, {"Code"}});
  ASSERT_TRUE(db::createSchema(conn(), tables).ok());
  db().exec("DROP TABLE TLOADB");
  auto outcome = db::loadCsv(conn(), {{"TLOADA.csv", "Code\n1\n2\n"}, {"TLOADB.csv", "Code,Name\n1,A\n"}},
                             LoadMode::Upsert, kLoadDay, tables);
  EXPECT_EQ(outcome.error.rfind("TLOADB: Error: ", 0), 0u) << outcome.error;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM TLOADA"), 0);
  EXPECT_FALSE(conn().inTransaction());
}

// The embedded database gets the rows the screens take as given, with their empty values;
// a PostgreSQL database, where the firm's other programs keep them, gets none; a row
// already there is never changed.
TEST_P(Load, ReferenceRowsOnlyOnTheEmbeddedDatabase) {
  db().exec("INSERT INTO LISTA (Cod_lista, Des_lista, Cod_moneda) VALUES (1, 'MAYORISTA', 2)");
  ASSERT_TRUE(db::prepareDatabase(conn(), "CAJA9").ok());
  ASSERT_TRUE(db::prepareDatabase(conn(), "CAJA9").ok());
  const bool embedded = GetParam() == db::Backend::Sqlite;
  const char* rows[] = {
      "SELECT COUNT(*) FROM SECCIO WHERE Cod_seccio = 0 AND Des_seccio = ''",
      "SELECT COUNT(*) FROM MONEDA WHERE Cod_moneda = 1 AND Simbolo_mo = '' AND Nom_moneda = '' AND MoneCotiza = 'C'",
      "SELECT COUNT(*) FROM PREFVE WHERE PrefCod = 0 AND PrefLiPrID = 0 AND PrefBeHave = ''",
      "SELECT COUNT(*) FROM PREFCO WHERE CPrefCod = 0 AND CPrefListM = 0",
  };
  for (const char* sql : rows) EXPECT_EQ(db().scalar(sql), embedded ? 1 : 0) << sql;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA"), 1);
  EXPECT_EQ(text("SELECT Des_lista FROM LISTA WHERE Cod_lista = 1"), "MAYORISTA");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM EMPRES WHERE Cod_empres = 0"), 1);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN WHERE LogiWkSt = 'CAJA9'"), 1);
  // Loaded with the loader, the same rows reach PostgreSQL too.
  ASSERT_TRUE(load(db::referenceFiles()).ok());
  for (const char* sql : rows) EXPECT_EQ(db().scalar(sql), 1) << sql;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA WHERE Cod_lista = 1 AND Cod_moneda = 1 AND ListaTipo = ''"), 1);
}

// The tool, as an administrator runs it: the sample shop loads table by table; a folder with
// damaged files loads nothing and names each one's line.
TEST_P(Load, TheToolLoadsTheSampleShopAndRefusesADamagedFolder) {
  std::string command = initTool();
  auto run = [&](const std::string& folder, int& status) { return toolOutput(command + " --import '" + folder + "'", status); };
  int status = -1;
  std::string out = run(QUORVEL_SOURCE_DIR "/examples/shop", status);
  ASSERT_EQ(status, 0) << out;
  const std::string where = GetParam() == db::Backend::Sqlite ? db().settings().file
                                                               : "el origen de datos " + db().settings().dataSource;
  EXPECT_EQ(out.rfind("quorvel-dbinit: Esquema listo en " + where + "; estación de trabajo '", 0), 0u) << out;
  EXPECT_NE(out.find("\nPRODUC: 20 filas leídas, 20 escritas\n"), std::string::npos) << out;
  EXPECT_NE(out.find("\nEMPRES: 1 fila leída, 1 escrita\n"), std::string::npos) << out;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC WHERE ProdCodAlt <> ''"), 12);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LISTA WHERE ListaTipo = ''"), 2);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM RASILI WHERE RasiTip = 'TMOV' AND RasiNro = 1"), 5);
  const std::string day = db::Date::today().toIso(), week = db::Date::today().addDays(7).toIso();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FECHAP WHERE Fecha_prec = '" + day + "'"), 9);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FECHAP WHERE Fecha_prec = '" + week + "'"), 8);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COTIZA WHERE Cod_moneda = 2"), 7);
  // Loaded again, every row is written again and none is added.
  out = run(QUORVEL_SOURCE_DIR "/examples/shop", status);
  ASSERT_EQ(status, 0) << out;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC"), 20);

  char pattern[] = "/tmp/quorvel-damaged-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::ofstream(dir + "/DEPOSI.csv") << "Cod_deposi,Des_deposi\n9,NUEVO\n";
  std::ofstream(dir + "/LISTA.csv") << "Cod_lista,Des_lista\n1,A,B\n";
  std::ofstream(dir + "/PRODUC.csv") << "Cod_prod,Des_prod\n1001,YERBA\n1002,\"ARROZ\n";
  out = run(dir, status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("LISTA.csv:2: columna 3: sobran valores (3 de 2 columnas)\n"
                     "PRODUC.csv:3: Des_prod: CSV mal formado: comillas sin cerrar hasta el final del archivo\n"
                     "No se cargó ninguna fila.\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM DEPOSI"), 2);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM PRODUC WHERE Des_prod = 'YERBA'"), 0);
  std::filesystem::remove_all(dir);
}

// The workstation is said as it is stored: a name longer than its column, cut to it.
TEST_P(Load, TheToolSaysTheWorkstationAsStored) {
  struct Case {
    std::string given, stored, said;
  };
  const Case cases[] = {
      {"CAJA 1", "CAJA 1", "estación de trabajo 'CAJA 1' registrada.\n"},
      {"ESTACIONLARGA12345", "ESTACIONLA",
       "estación de trabajo 'ESTACIONLA' registrada (se guardan sus primeros 10 caracteres).\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::string out = toolOutput(initTool() + " --workstation '" + c.given + "'", status);
    ASSERT_EQ(status, 0) << out;
    EXPECT_NE(out.find(c.said), std::string::npos) << out;
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LOGIN WHERE LogiWkSt = '" + c.stored + "'"), 1) << c.given;
  }
}

QUORVEL_ON_BACKENDS(Load);

// A schema named that the database does not hold is named, beside the server's words.
class ServerTool : public Load {};
QUORVEL_ON_POSTGRES(ServerTool);

TEST_P(ServerTool, ASchemaThatIsNotThereIsNamed) {
  int status = -1;
  const std::string out = toolOutput(initTool() + " --schema quorvel_no_such_schema", status);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  EXPECT_NE(out.find("\nquorvel-dbinit: no existe el esquema quorvel_no_such_schema en la base de datos: créelo antes "
                     "(CREATE SCHEMA) o no dé --schema\n"),
            std::string::npos)
      << out;
}

// What keeps the tool from its work is said in its own words, in Spanish, with the driver's
// where it has them, and the tool ends with a status other than 0.
TEST(InitTool, WhatStopsItIsSaidInSpanish) {
  unsetenv("QUORVEL_TEST_UNSET_PASSWORD");
  // A data source whose server does not answer, to be reached without a password.
  char pattern[] = "/tmp/quorvel-odbcini-XXXXXX";
  const std::string dir = mkdtemp(pattern);
  std::filesystem::permissions(dir, std::filesystem::perms(0755));
  std::ofstream(dir + "/odbc.ini") << "[quorvel_closed_port]\nDriver = PostgreSQL Unicode\nServername = 127.0.0.1\n"
                                      "Port = 1\nDatabase = quorvel\nProtocol = 7.4-2\n";
  struct Case {
    std::string arguments;
    std::string said;  // how its output begins
    int status;
    std::string alsoSaid = {};  // further on
  };
  const Case cases[] = {
      {"--dsn quorvel_no_such_source",
       "quorvel-dbinit: no hay ningún origen de datos quorvel_no_such_source en ~/.odbc.ini ni en /etc/odbc.ini (ni en "
       "el archivo que nombre ODBCINI): Error: IM002 ",
       1},
      {"--sqlite /nonexistent/quorvel.db", "quorvel-dbinit: no se pudo abrir /nonexistent/quorvel.db: Error: ", 1},
      {"--dsn norv2 --password-env QUORVEL_TEST_UNSET_PASSWORD",
       "quorvel-dbinit: la variable de entorno QUORVEL_TEST_UNSET_PASSWORD no está definida\n", 2},
      {"--sqlite", "quorvel-dbinit: falta el valor de --sqlite\nuso: quorvel-dbinit [--dsn NOMBRE ", 2},
      {"--sqlite " + dir + "/q.db --bogus", "quorvel-dbinit: opción desconocida: --bogus\nuso: ", 2},
      {"--dsn norv2 --sqlite " + dir + "/q.db", "quorvel-dbinit: --dsn y --sqlite no se dan juntas\nuso: ", 2},
      {"--sqlite " + dir + "/q.db --workstation ' '", "quorvel-dbinit: --workstation sin nombre\nuso: ", 2},
      {"--help", "uso: quorvel-dbinit [--dsn NOMBRE ", 0, "no lee quorvel.conf"},
      {"--sqlite " + dir,
       "quorvel-dbinit: " + dir + " es una carpeta: --sqlite pide la ruta del archivo de la base de datos (" + dir +
           "/quorvel.db, por ejemplo)\n",
       2},
      {"--dsn quorvel_closed_port --user quorvel",
       "quorvel-dbinit: no se pudo conectar con el origen de datos quorvel_closed_port: Error: ", 1,
       "\nquorvel-dbinit: no se dio contraseña; si el servidor la pide, désela con --password-env VARIABLE "
       "(quorvel-dbinit no lee quorvel.conf)\n"},
  };
  for (const Case& c : cases) {
    int status = -1;
    const std::string out =
        toolOutput("ODBCINI=" + dir + "/odbc.ini " + std::string(QUORVEL_DBINIT) + " " + c.arguments, status);
    EXPECT_EQ(out.substr(0, c.said.size()), c.said) << c.arguments;
    EXPECT_NE(out.find(c.alsoSaid), std::string::npos) << c.arguments << ": " << out;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.status) << c.arguments << ": " << status;
  }
  // Refused before anything is opened: no file was made, and the folder is as it was.
  EXPECT_FALSE(std::filesystem::exists(dir + "/q.db"));
  EXPECT_EQ(static_cast<unsigned>(std::filesystem::status(dir).permissions()) & 0777, 0755u);
  std::filesystem::remove_all(dir);
}

}  // namespace
