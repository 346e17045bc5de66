/*
 * Tests the auxiliary procedures of the library: the progress bar, the imports from clock and
 * hours files, the structure reader, index rebuilding, the direct database connection and print
 * routing. Files are written into a temporary folder that serves both as the local tables folder
 * and as drive C, and results are read back from DBF tables or arrays. Settings, the connection
 * and its connector are global, so the fixture resets them around each test. Without a direct
 * connection a procedure such as xzapvmes works on a DBF file, and with one it sends SQL.
 */
#include "frame/library/auxiliary.h"

#include <gtest/gtest.h>

#include "frame/library/dbf.h"
#include "frame/library/direct.h"
#include "frame/library/general.h"
#include "frame/library/settings.h"
#include "runtime/call.h"
#include "tests/frame/library/libtest.h"

namespace frame {
namespace {
using db::Date;
using db::Decimal;

class Auxiliary : public ::testing::Test {
 protected:
  void SetUp() override {
    // The imports find their files through a drive letter and the other procedures through the
    // tables folder, so both lead to the same place.
    librarySettings().localTables = dir.path();
    librarySettings().drives['C'] = dir.path();
    resetDirectConnection();
  }
  void TearDown() override {
    // Settings go back to their defaults and the connector is removed, since a test may have left
    // one that captures its local variables.
    librarySettings() = LibrarySettings{};
    resetDirectConnection();
    setDirectConnector(nullptr);
  }
  libtest::TempDir dir;
  libtest::TestDesktop desk;
};

TEST_F(Auxiliary, ProgressProcedures) {
  int created = 0;
  // The hook refers to a local counter, so it is removed at the end of the test, before the
  // counter disappears.
  setProgressWindowHook([&](barra_de_progreso&) { ++created; });
  newBar();
  setTitle("Importando");
  // A maximum of 0 is raised to 1, and so is the value 0 below. A value above the maximum is not
  // cut down: 5 stays 5 with a maximum of 1.
  setMax(0);
  EXPECT_EQ(barra()->maximum(), 1);
  EXPECT_FALSE(barra()->visible());
  // Setting a value is what shows the bar; creating it and setting its title and maximum do not.
  setVal(0);
  EXPECT_TRUE(barra()->visible());
  EXPECT_EQ(barra()->value(), 1);
  setVal(5);
  EXPECT_EQ(barra()->value(), 5);
  hideBar();
  EXPECT_FALSE(barra()->visible());
  EXPECT_EQ(barra()->caption(), "Importando");
  EXPECT_EQ(created, 1);
  setProgressWindowHook(nullptr);
}

TEST_F(Auxiliary, ClockImport) {
  ::mkdir(dir.file("synel").c_str(), 0700);
  ::mkdir(dir.file("synel/comm").c_str(), 0700);
  // The first line reads as 15/05/26, E, 17:05, then 00120004, which gives 12 and 4. The time is
  // stored as the decimal 17.05, hours before the point and minutes after it.
  dir.write("synel/comm/sintdata.trn",
            "00000150526E170500120004\r\n"   // 15/05/26 17:05, in range
            "00000160526S083000130005\r\n"   // 16/05/26, outside
            "00000999999X0000bad line\r\n");
  // The last day of the range is included, so 15 May is imported and 16 May is not. The drive
  // letter is accepted in lower case.
  xRImport(Date(2026, 5, 1), Date(2026, 5, 15), 'c');
  auto reloj = readDbf(localTablePath("reloj"));
  ASSERT_TRUE(reloj);
  ASSERT_EQ(reloj->rowCount(), 1u);
  const auto& row = reloj->row(0);
  EXPECT_EQ(row[0], Value(Date(2026, 5, 15)));
  EXPECT_EQ(row[1], Value("E"));
  EXPECT_EQ(row[2], Value(Decimal::fromUnits(1705, 2)));
  EXPECT_EQ(row[3], Value(12));
  EXPECT_EQ(row[4], Value(4));
}

TEST_F(Auxiliary, HoursImports) {
  // Starts out null and is filled by the import; count and error start at -1 so that a call that
  // sets neither would show.
  std::shared_ptr<array> hours;
  int count = -1, error = -1;
  xintrlj(Date(2026, 5, 1), 100, 200, 'C', hours, count, error);
  EXPECT_EQ(error, 1);
  EXPECT_EQ(desk.notices.back(), "No existe el archivo " + dir.path() + "/hliq.txt");

  // The first line splits into 000123, 004 and 000012.50: number 123, code 4 and 12.50 hours. The
  // second has number 999, outside the range 100 to 200, and is left out.
  dir.write("hliq.txt", "000123004000012.50\r\n000999004000001.00\r\n");
  xintrlj(Date(2026, 5, 1), 100, 200, 'C', hours, count, error);
  EXPECT_EQ(error, 0);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(xget(*hours, 1, 2), Value(123));
  EXPECT_EQ(xget(*hours, 1, 3), Value(4));
  EXPECT_EQ(xget(*hours, 1, 4), Value(Decimal::fromUnits(1250, 2)));

  xIntHRl(Date(2026, 5, 1), Date(2026, 5, 31), 1, 999, 'C', hours, count, error);
  EXPECT_EQ(error, 1);
  // Each H_ column carries its code in its name, so H_4 gives code 4 and H_5 gives code 5.
  LocalTable t({{"FCHDESDE", 'D', 8, 0}, {"NUMERO", 'C', 6, 0}, {"H_4", 'N', 6, 2}, {"H_5", 'N', 6, 2}});
  t.appendRow({Date(2026, 5, 2), "12", Decimal(2), Decimal(0)});
  t.appendRow({Date(2026, 5, 3), "13", Decimal(1), Decimal(3)});
  t.appendRow({Date(2026, 6, 1), "13", Decimal(1), Decimal(3)});
  ASSERT_TRUE(writeDbf(t, dir.file("horas.dbf")));
  xIntHRl(Date(2026, 5, 1), Date(2026, 5, 31), 1, 999, 'C', hours, count, error);
  EXPECT_EQ(error, 0);
  // Columns with zero hours give no row: number 12 yields one, number 13 yields two, and the June
  // record falls outside the dates.
  ASSERT_EQ(count, 3);
  EXPECT_EQ(xget(*hours, 1, 3), Value(4));
  EXPECT_EQ(xget(*hours, 2, 3), Value(4));
  EXPECT_EQ(xget(*hours, 3, 3), Value(5));
  EXPECT_EQ(xget(*hours, 3, 4), Value(Decimal(3)));
}

TEST_F(Auxiliary, StructureReader) {
  auto csv = xarray(10, 2), txt = xarray(10, 7);
  // The TXT file is looked for first and the CSV file second, so the notices appear in that order
  // as the files are added.
  EXPECT_EQ(xestruct(dir.file("fmt"), *csv, *txt), 0);
  EXPECT_EQ(desk.notices.back(), "No se encontró TXT");
  dir.write("fmt.TXT", "");
  EXPECT_EQ(xestruct(dir.file("fmt"), *csv, *txt), 0);
  EXPECT_EQ(desk.notices.back(), "No se encontró CSV");
  dir.write("fmt.CSV", "A;uno\r\nB;dos\r\nC;tres\r\n\r\nD;no\r\n");
  EXPECT_EQ(xestruct(dir.file("fmt"), *csv, *txt), 0);
  // The expected message has a no-break space before its last word; a plain blank would not match.
  EXPECT_EQ(desk.waits.back(), "El archivo está\u00A0vacío");
  dir.write("fmt.TXT",
            "\"**\",\"antes\"\r\n"
            "\"A1\",1,2,3,\"campo uno\"\r\n"
            "\"B2\",**,5,6,\"campo, dos\"\r\n"
            "\"**\",\"sigue\"\r\n");
  // Written beforehand to show that a ** field leaves a cell alone, where a value would replace
  // it.
  xset(*txt, 2, 2, "previo");
  EXPECT_EQ(xestruct(dir.file("fmt"), *csv, *txt), 1);
  EXPECT_EQ(xget(*csv, 3, 2), Value("tres"));
  // Reading the CSV ends at the blank line, so the D row is not taken and row 4 holds 0.
  EXPECT_EQ(xget(*csv, 4, 1), Value(0));
  EXPECT_EQ(xget(*txt, 1, 1), Value("A1"));
  EXPECT_EQ(xget(*txt, 1, 2), Value(1));
  EXPECT_EQ(xget(*txt, 1, 5), Value("campo uno"));
  // Column 6 does not come from the TXT file: it holds the second value of the matching CSV row.
  EXPECT_EQ(xget(*txt, 1, 6), Value("uno"));
  EXPECT_EQ(xget(*txt, 2, 2), Value("previo")) << "a ** field leaves its column";
  // A comma inside quotes belongs to the text and does not start a new field.
  EXPECT_EQ(xget(*txt, 2, 5), Value("campo, dos"));
  EXPECT_EQ(xget(*txt, 2, 6), Value("dos"));
  // A line that begins with ** adds no row. Its text goes to column 7 of the row before it, here
  // B2.
  EXPECT_EQ(xget(*txt, 2, 7), Value("sigue"));
  EXPECT_EQ(xget(*txt, 3, 1), Value(0));
}

TEST_F(Auxiliary, IndexRebuildsAndEmptyingVmes) {
  LocalTable x({{"ZUNTNAME", 'C', 10, 0}, {"QWNAME", 'C', 10, 0}});
  x.appendRow({"PRODUC", "prebuild"});
  ASSERT_TRUE(writeDbf(x, dir.file("xtabind.dbf")));
  std::vector<std::int64_t> calls;
  runtime::registerProcedure("prebuild", [&](const runtime::Args& a) { calls.push_back(a.integer(0)); });
  // The key "prod" finds the PRODUC entry although it is shorter and in small letters, and runs
  // the procedure named there with 0. "OTRA" has no entry, so a single call is recorded.
  xIndex("prod");
  xPaIndex("OTRA");
  EXPECT_EQ(calls, std::vector<std::int64_t>{0});

  LocalTable vmes({{"A", 'N', 3, 0}});
  vmes.appendRow({1});
  ASSERT_TRUE(writeDbf(vmes, dir.file("vmes.dbf")));
  // The rows go but the table keeps its column. With a direct connection the same procedure sends
  // a delete statement, as a later test shows.
  xzapvmes();
  auto back = readDbf(dir.file("vmes.dbf"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->rowCount(), 0u);
  EXPECT_EQ(back->columns().size(), 1u);
}

// Stands in for a database connection: it writes down each statement and answers a select with one
// fixed row. The log belongs to the test and is held by plain pointer, so it must outlive the
// connection.
class FakeDirect : public DirectConnection {
 public:
  explicit FakeDirect(std::vector<std::string>* log) : log_(log) {}
  int execute(std::string_view sql, LocalTable& result) override {
    log_->push_back(std::string(sql));
    if (sql.rfind("select", 0) == 0) {
      result = LocalTable({{"CODIGO", 'C', 6, 0}, {"DESC", 'C', 10, 0}, {"X", 'C', 1, 0}, {"LARGO", 'N', 2, 0}});
      result.appendRow({"A", "b", "", 3});
    }
    return 1;
  }
  // The comma operator logs the statement first and then gives 0 as the result; executePrepared
  // does the same with 1.
  int prepare(std::string_view sql) override { return log_->push_back("prepare " + std::string(sql)), 0; }
  int executePrepared(LocalTable&) override { return log_->push_back("run prepared"), 1; }

 private:
  std::vector<std::string>* log_;
};

TEST_F(Auxiliary, DirectConnection) {
  EXPECT_TRUE(isdbf());
  EXPECT_LT(xconnect(), 0) << "no connector: no connection";
  EXPECT_FALSE(isdbf()) << "once attempted, the library stays in the direct mode";
  xdisconn();

  std::vector<std::string> log;
  int tries = 0;
  // The connector is asked first without warnings and, once that fails, again with them, which
  // accounts for the two tries counted below.
  setDirectConnector([&](const std::string& dsn, bool warnings) -> std::unique_ptr<DirectConnection> {
    ++tries;
    EXPECT_EQ(dsn, "norv");
    if (!warnings) return nullptr;  // the first try fails, the second succeeds
    return std::make_unique<FakeDirect>(&log);
  });
  EXPECT_GT(xconnect(), 0);
  EXPECT_EQ(tries, 2);
  beginWork(false);
  EXPECT_EQ(prepareSQL("update t set a = ?"), 0);
  // An empty text runs the statement prepared just before, so the log shows "run prepared" and no
  // SQL.
  EXPECT_EQ(execSQL(""), 1);
  xzapvmes();
  commitWork();
  // The result of a select becomes the current work table, which is why micursor() answers it
  // afterwards.
  EXPECT_EQ(execSQL("select * from lista"), 1);
  ASSERT_NE(micursor(), nullptr);
  EXPECT_EQ(micursor()->columns()[0].name, "CODIGO");
  // The log holds no statement for this call, whose argument is more than a table name. The next
  // one does read the table, sorted by codigo.
  xbrowse("lista; drop table x");
  xEditFmt("f", "lista");
  EXPECT_EQ(log, (std::vector<std::string>{"begin work", "set transaction isolation level read uncommitted",
                                           "prepare update t set a = ?", "run prepared", "delete from vmes",
                                           "commit work", "select * from lista", "select * from lista order by codigo"}));
  // Closes the connection while the log it points to still exists, then drops the work table so
  // that it does not stay on as the current one.
  xdisconn();
  micursorSlot().reset();
}

TEST_F(Auxiliary, PrintRouting) {
  // A printer that is not known leaves the destination empty, the same result as giving no name.
  xPrint("no such printer");
  EXPECT_EQ(printDestination(), "");
  xPrint("");
  EXPECT_EQ(printDestination(), "");
}

}  // namespace
}  // namespace frame
