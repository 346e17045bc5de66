/*
 * Drives the grid export from the menu through the dialog to the written file, and the import of a
 * tab-separated text back into a work table. No user is needed: a dialog runner types and
 * confirms, while the test desktop supplies menu choices, answers to questions and chosen files,
 * and records what was asked. Opening a workbook is replaced by noting its path. These hooks are
 * set through global functions, so the fixture installs them before each test and clears them
 * afterwards.
 */
#include "frame/export/gridexport.h"

#include <gtest/gtest.h>

#include "frame/export/builder.h"
#include "frame/export/gridsource.h"
#include "frame/export/spreadsheet.h"
#include "frame/library/dbf.h"
#include "frame/library/files.h"
#include "frame/library/text.h"
#include "tests/frame/library/libtest.h"
#include "tests/support/scripted.h"

namespace frame {
namespace {
using db::Decimal;

// A pick list's grid: its captions and the rows it has loaded.
class ListSource : public ExportSource {
 public:
  // The captions have outer blanks, accents and a repeated text on purpose: field names made from
  // them must still be valid and unique.
  std::vector<SourceColumn> columns() const override {
    return {{" Código ", 'N', 4, 0}, {"Descripción", 'C', 20, 0}, {"Descripción", 'C', 5, 0}, {"Precio", 'N', 8, 2}};
  }
  std::size_t rowCount() const override { return rows.size(); }
  Value cell(std::size_t r, std::size_t c) const override { return rows[r][c]; }
  // cell() indexes this directly, so each row needs four values in the order of columns().
  std::vector<std::vector<Value>> rows = {{1, "Caja", "c", Decimal::fromUnits(150, 2)},
                                          {2, "Tapa", "t", Decimal(3)}};
};

class GridExport : public ::testing::Test {
 protected:
  // The cache directory is pointed into the temporary one, so files put there stay within the
  // test. The opener returns true to report success after noting the path.
  void SetUp() override {
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    setWorkbookOpener([this](const std::string& path, std::string&) { return opened.push_back(path), true; });
  }
  // The opener holds a pointer to this fixture, so it has to be removed before the fixture is
  // destroyed.
  void TearDown() override {
    setExportDialogRunner(nullptr);
    setWorkbookOpener(nullptr);
    unsetenv("XDG_CACHE_HOME");
  }
  // The dialog as a user answers it: a name, a format, then confirm (or close).
  void answerDialog(std::string name, std::string format, bool confirm = true) {
    // Captures by value because the runner is stored and called later, when the parameters of
    // answerDialog are gone.
    setExportDialogRunner([=](WExpXls& d) {
      d.focus(WExpXls::Field::FileName);
      d.type(name);
      d.focus(WExpXls::Field::Format);
      d.choose(format);
      // enter() is not tried when confirm is false. If it refuses the input the dialog is closed
      // anyway, so a test cannot get stuck in it.
      if (!confirm || !d.enter()) d.close();
    });
  }
  libtest::TempDir dir;
  libtest::TestDesktop desk;
  testsupport::ScriptedDialogs dialogs;
  ListSource list;
  std::vector<std::string> opened;
};

TEST_F(GridExport, MenuBarsRunTheExport) {
  EXPECT_EQ(gridmenuBars(), (std::vector<std::string>{"Listar por impresora", "Exportar a un archivo",
                                                      "Abrir en Microsoft Excel"}));
  // Choices count from 1 in the order of the bars; 0 below means the menu was left without
  // choosing.
  desk.menuChoice = 3;
  gridmenu(&list);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(micursor(), nullptr) << "the export closes its work table";
  EXPECT_TRUE(layout().descriptors.empty());
  desk.menuChoice = 1;
  gridmenu(&list);
  EXPECT_EQ(desk.printDialogs, 1);
  desk.menuChoice = 0;
  gridmenu(&list);
  EXPECT_EQ(desk.printDialogs, 1);
  // There is nothing to compare: the test passes if running a bar without a source simply returns.
  gridmenuRun(2, nullptr);
}

TEST_F(GridExport, ToAFileThroughTheDialog) {
  answerDialog(dir.file("lista"), "DBF");
  xSubfile(&list);
  auto back = readDbf(dir.file("LISTA.DBF"));
  ASSERT_TRUE(back);
  std::vector<std::string> names;
  for (const auto& c : back->columns()) names.push_back(c.name);
  // The ó becomes one underscore although it has two bytes. "Descripción" gives DESCRIPCI_N, cut
  // to ten as DESCRIPCI_; the second one would be equal, so its last character gives way to a 2.
  EXPECT_EQ(names, (std::vector<std::string>{"C_DIGO", "DESCRIPCI_", "DESCRIPCI2", "PRECIO"}));
  EXPECT_EQ(back->rowCount(), 2u);
  EXPECT_EQ(back->row(1)[3], Value(Decimal::fromUnits(300, 2)));

  answerDialog(dir.file("otra"), "TXT", false);
  xSubfile(&list);
  // ReadStringfromFile yields an empty text here because the file was never created.
  EXPECT_EQ(ReadStringfromFile(dir.file("OTRA.TXT")), "") << "a dialog left with Cerrar exports nothing";
  // Before the DBF cut the names may be longer, so the repeated one gets a whole suffix.
  EXPECT_EQ(exportNames(list.columns())[2], "DESCRIPCI_N_2");
}

TEST_F(GridExport, DialogCompletesTheName) {
  // Names are put in upper case and completed with the extension of the format, which for XL5 is
  // XLS. A matching extension is not added twice, but a different one is kept as part of the name:
  // DATOS.CSV as TXT becomes DATOS.CSV.TXT.
  struct Case {
    const char* typed;
    const char* format;
    const char* file;
  } cases[] = {{"ventas", "XL5", "VENTAS.XLS"}, {"ventas", "DAT", "VENTAS.DAT"}, {"Datos.xls", "XLS", "DATOS.XLS"},
               {"DATOS.CSV", "TXT", "DATOS.CSV.TXT"}, {"abc", "WK1", "ABC.WK1"}};
  for (const auto& c : cases) {
    WExpXls d;
    d.type(c.typed);
    ASSERT_TRUE(d.choose(c.format));
    ASSERT_TRUE(d.enter()) << c.typed;
    EXPECT_EQ(d.resultFile(), c.file);
    EXPECT_EQ(d.resultFormat(), c.format);
  }
  WExpXls blank;
  blank.type("   ");
  EXPECT_FALSE(blank.enter()) << "an empty name is refused";
  EXPECT_EQ(dialogs.lastMessage(), "Debe ingresar el nombre del archivo");
  EXPECT_FALSE(blank.closed());
}

TEST_F(GridExport, DialogAsksBeforeOverwriting) {
  std::string existing = dir.write("VENTAS.XLS", "old");
  WExpXls d;
  d.type(dir.file("ventas"));
  // One answer is used per question: the first enter() is told no, the second yes.
  desk.answers = {false, true};
  EXPECT_FALSE(d.enter());
  EXPECT_EQ(desk.questions.back(), "El archivo " + existing + " ya existe, ¿ desea sobreescribirlo ?");
  EXPECT_EQ(desk.titles.back(), "NORV");
  // After the refusal the field already holds the completed name, so the second enter() must not
  // add the extension again.
  EXPECT_EQ(d.fileName, existing);
  EXPECT_TRUE(d.enter());
  EXPECT_EQ(d.resultFile(), existing);
}

TEST_F(GridExport, DialogWithAFixedFormat) {
  // A dialog created for RTF is tied to that format: the list is disabled and choose() refuses any
  // other.
  WExpXls rtf("RTF");
  EXPECT_FALSE(rtf.formatEnabled);
  EXPECT_EQ(rtf.formats.back().text, "Riched Text Format (RTF)");
  EXPECT_EQ(rtf.chooserList, "Riched Text Format:RTF");
  EXPECT_FALSE(rtf.choose("XLS"));
  desk.files = {"/tmp/carta.rtf"};
  rtf.select();
  EXPECT_EQ(rtf.fileName, "/tmp/carta.rtf");
  EXPECT_EQ(desk.offeredTypes, (std::vector<FileType>{{"Riched Text Format", "RTF"}}));

  WExpXls txt("TXT");
  EXPECT_EQ(txt.formats.size(), 7u);
  EXPECT_EQ(txt.format, "TXT");
  txt.focus(WExpXls::Field::Format);
  txt.select();
  // The count of 1 comes from the RTF dialog above; the desktop keeps counting across dialogs.
  EXPECT_EQ(desk.fileDialogs.size(), 1u) << "F4 on the format list does nothing";
  txt.focus(WExpXls::Field::FileName);
  txt.select();
  EXPECT_EQ(desk.offeredTypes.size(), 5u);
  EXPECT_EQ(txt.fileName, "") << "a cancelled chooser empties the field";

  std::string file = "x", format = "TXT";
  // No dialog runner is installed in this test, so nobody answers: the name comes back as 40
  // blanks and the format is unchanged.
  wexpxls(file, format);
  EXPECT_EQ(file, std::string(40, ' '));
  EXPECT_EQ(format, "TXT");
  WExpXls plain;
  EXPECT_EQ(plain.format, "XLS");
  EXPECT_EQ(plain.formats[1].text, "Microsoft Excel version 5.0 worksheet ");
}

TEST_F(GridExport, SpreadsheetImport) {
  // The third line has a tab and doubled quotes inside a quoted field, which must stay one value.
  // The line of bare tabs is the empty row, so "After" must not be imported.
  std::string path = dir.write("in.txt",
                               "Code\tName\tPrice\tWhen\r\n"
                               "7\tBox\t12.5\t05/03/2026\r\n"
                               "0\t\"Tab\tin \"\"quotes\"\"\"\t0\t\r\n"
                               "\t\t\t\r\n"
                               "9\tAfter\t1\t\r\n");
  ASSERT_TRUE(fromexcel(path));
  ASSERT_NE(micursor(), nullptr);
  // Refers to the work table's own columns, so it must not be used after xuse() closes the table.
  const auto& cols = micursor()->columns();
  ASSERT_EQ(cols.size(), 4u);
  EXPECT_EQ(cols[0].name, "CODE");
  EXPECT_EQ(cols[0].type, 'N');
  EXPECT_EQ(cols[0].length, 14);
  EXPECT_EQ(cols[0].decimals, 4);
  EXPECT_EQ(cols[1].type, 'C');
  EXPECT_EQ(cols[1].length, 30);
  EXPECT_EQ(cols[3].type, 'D');
  ASSERT_EQ(micursor()->rowCount(), 2u) << "the import ends at the first empty row; zeros are data";
  // The import leaves the table on its first row. With four decimals 12.5 is held as 125000 units.
  EXPECT_EQ(xvalue("PRICE"), Value(Decimal::fromUnits(125000, 4)));
  EXPECT_EQ(xvalue("WHEN"), Value(db::Date(2026, 3, 5)));
  xskip();
  // Text values are padded to the column length, so the blanks are trimmed before comparing.
  EXPECT_EQ(rtrimText(xvalue("NAME").text()), "Tab\tin \"quotes\"");
  xuse();
  EXPECT_FALSE(fromexcel(dir.file("missing.txt")));
}

}  // namespace
}  // namespace frame

namespace frame {
namespace {

// Takes the same way as the list source, but starts from a runtime grid and the handler that
// installGridMenu registers. The column specs must survive as DBF types and decimals.
TEST_F(GridExport, RuntimeGridsExportTheirLoadedRows) {
  auto column = [](std::string caption, db::Spec spec) {
    runtime::GridColumn c;
    c.caption = std::move(caption), c.spec = spec;
    return c;
  };
  runtime::Grid grid("SCW1355S14", {column(" Origen ", db::integer(4)), column("Descripción", db::text(20)),
                                    column("Precio", db::decimal(10, 2)), column("Alta", db::date())});
  grid.append({std::int64_t(3), std::string("Uruguay"), db::Decimal::fromUnits(1050, 2), db::Date(2026, 1, 2)});
  installGridMenu();
  // The second bar exports to a file, so the dialog answer prepared next is the one that gets
  // used.
  desk.menuChoice = 2;
  answerDialog(dir.file("origenes"), "DBF");
  runtime::gridMenuHandler()(grid, "Origenes");
  auto back = readDbf(dir.file("ORIGENES.DBF"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->rowCount(), 1u);
  EXPECT_EQ(back->columns()[0].name, "ORIGEN");
  EXPECT_EQ(back->columns()[2].decimals, 2);
  EXPECT_EQ(back->row(0)[0], Value(3));
  EXPECT_EQ(back->row(0)[3], Value(db::Date(2026, 1, 2)));
  // The handler is global and would otherwise stay in place for later tests.
  runtime::setGridMenuHandler(nullptr);
}

// A coded column goes out as the texts the grid shows for its values.
TEST_F(GridExport, ACodedColumnExportsTheTextsShown) {
  runtime::GridColumn code;
  code.caption = " Clase ", code.spec = db::text(2);
  runtime::GridColumn indicator;
  indicator.caption = " Equivalente DGI ", indicator.spec = db::integer(2);
  // Each entry pairs a stored value with the text shown for it. The rows below use 3 and 1, which
  // have entries, and 9, which has none.
  indicator.entries = {{std::int64_t{1}, "Exento de IVA"}, {std::int64_t{3}, "Gravado a Tasa Básica"}};
  runtime::Grid grid("SCW268S2", {code, indicator});
  grid.append({std::string("IV"), std::int64_t{3}});
  grid.append({std::string("IC"), std::int64_t{1}});
  grid.append({std::string("CV"), std::int64_t{9}});  // no entry: the number as text
  GridSource source(grid);
  const auto columns = source.columns();
  ASSERT_EQ(columns.size(), 2u);
  // The stored values are integers, yet a column with entries goes out as text, wide enough for
  // its longest one.
  EXPECT_EQ(columns[1].type, 'C');
  EXPECT_EQ(columns[1].length, 21);  // "Gravado a Tasa Básica", in characters
  EXPECT_EQ(source.cell(0, 1), Value(std::string("Gravado a Tasa Básica")));
  EXPECT_EQ(source.cell(1, 1), Value(std::string("Exento de IVA")));
  EXPECT_EQ(source.cell(2, 1), Value(std::string("9")));
  EXPECT_EQ(source.cell(0, 0), Value(std::string("IV")));
}

}  // namespace
}  // namespace frame
