/*
 * Builds small work tables with the x-procedures and checks what the export makes of them, first
 * as a sheet in memory and then as a workbook file. Most tests go through table(), add page texts,
 * and read cells back by row and column from the sheet that toExcelOld returns. The work table and
 * its layout are shared state outside the fixture, so later calls in a test act on what earlier
 * ones left. The file tests replace the program that opens workbooks with a recorder, which lets
 * them check the path and the notices.
 */
#include "frame/export/spreadsheet.h"

#include <gtest/gtest.h>

#include "frame/export/pivot.h"
#include "frame/library/files.h"
#include "frame/library/text.h"
#include "runtime/statusbar.h"
#include "tests/frame/library/libtest.h"

namespace frame {
namespace {
using db::Decimal;
using platform::Cell;

class Spreadsheet : public ::testing::Test {
 protected:
  // The cache folder is pointed at the temporary folder because exported books are written beneath
  // it.
  void SetUp() override {
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    // The opener fills in an error text even when it reports success, so the return value alone
    // decides the outcome. It captures this, which is why TearDown has to remove it before the
    // fixture goes away.
    setWorkbookOpener([this](const std::string& path, std::string& error) {
      opened.push_back(path);
      error = "sin aplicación";
      return openerWorks;
    });
  }
  void TearDown() override {
    xuse();
    setWorkbookOpener(nullptr);
    unsetenv("XDG_CACHE_HOME");
  }
  // ZONA, CLIENTE, IMPORTE (N 10,2 summed) with the given rows.
  void table(std::vector<std::tuple<const char*, const char*, int>> rows, std::string_view totals = "P") {
    // Column definitions count between xbegin and xend. The sixth argument "S" on CLIENTE is its
    // freeze mark, and the fifth on IMPORTE asks for the sum.
    xbegin("", totals);
    xnewatt("ZONA", 'C', 10);
    xnewatt("CLIENTE", 'C', 30, 0, "", "S");
    xnewatt("IMPORTE", 'N', 10, 2, "S");
    xend();
    for (auto [z, c, i] : rows) {
      xappe();
      xreplace("ZONA", z), xreplace("CLIENTE", c), xreplace("IMPORTE", Decimal(i));
    }
  }
  // The sheet is built anew at each call from the current table and layout, so changes made
  // between two calls show up in the second.
  platform::Sheet sheet() { return toExcelOld(*micursor(), layout(), "").sheets.back(); }
  static std::string text(const platform::Sheet& s, int r, int c) {
    const Cell* cell = s.find(r, c);
    return cell ? cell->text : "<none>";
  }
  libtest::TempDir dir;
  libtest::TestDesktop desk;
  std::vector<std::string> opened;
  bool openerWorks = true;
};

TEST_F(Spreadsheet, WorkedLayoutWithTotalsBelow) {
  table({{"N", "abc", 1}, {"S", "b", 2}, {"N", "c", 3}});
  // The comment is split at its line break and each part loses its outer blanks, giving rows 5 and
  // 6. A blank row separates header, title, comment and headings, so the headings land on row 8.
  xheader("Empresa"), xtitle("Ventas"), xcomment("uno \r\n  dos"), xfoot("Pie");
  platform::Sheet s = sheet();
  EXPECT_EQ(text(s, 1, 1), "Empresa");
  EXPECT_EQ(text(s, 3, 1), "Ventas");
  EXPECT_TRUE(s.find(3, 1)->style.bold);
  EXPECT_EQ(text(s, 5, 1), "uno");
  EXPECT_EQ(text(s, 6, 1), "dos");
  EXPECT_EQ(text(s, 8, 1), "ZONA");
  EXPECT_EQ(s.find(8, 1)->style.fill, (platform::Color{0, 0, 0}));
  EXPECT_EQ(s.find(8, 1)->style.top, platform::Line::Medium);
  EXPECT_EQ(text(s, 9, 2), "abc") << "texts lose their trailing blanks";
  EXPECT_EQ(s.find(9, 3)->style.numberFormat, "#,##0.00");
  EXPECT_EQ(s.find(9, 3)->style.align, platform::Align::Right);
  EXPECT_EQ(s.find(11, 1)->style.bottom, platform::Line::Medium) << "the last row is underlined";
  const Cell* total = s.find(12, 3);
  ASSERT_EQ(total->kind, Cell::Kind::Formula);
  // The formula is relative: from row 12, three up to one up covers data rows 9 to 11, and 1 + 2 +
  // 3 gives the 6.0 stored beside it.
  EXPECT_EQ(total->text, "= subtotal(9, R[-3]C:R[-1]C)");
  EXPECT_EQ(total->number, 6.0);
  EXPECT_EQ(s.find(12, 1)->kind, Cell::Kind::Text) << "columns without an operation get no formula";
  EXPECT_EQ(text(s, 14, 1), "Pie");
  ASSERT_EQ(s.names.size(), 1u);
  EXPECT_EQ(s.names[0].first, "rango_tabla");
  // The named range runs from the headings in row 8 to the last data row, 11, and leaves the
  // totals row out, so the filter does not take it in.
  EXPECT_EQ(s.names[0].second, (platform::Range{8, 1, 11, 3}));
  EXPECT_EQ(s.autofilter, s.names[0].second);
  EXPECT_EQ(s.freeze, (std::pair<int, int>{9, 3})) << "the freeze mark on column 2";
  EXPECT_GT(s.widths.at(2), 3);
}

TEST_F(Spreadsheet, TotalsAboveAndAverages) {
  table({{"N", "a", 1}, {"S", "b", 2}, {"N", "c", 6}}, "C");
  xheader("Empresa"), xtitle("Ventas"), xcomment("uno\ndos"), xfoot("Pie");
  // Descriptors count from zero, so this is IMPORTE. The change from sum to average must come
  // before sheet(), which reads the layout.
  layout().descriptors[2].operation = "p";
  platform::Sheet s = sheet();
  EXPECT_EQ(text(s, 10, 1), "ZONA");
  // With totals above, the formula sits in row 8, the headings in row 10 and the data in rows 11
  // to 13, hence the offsets 3 and 5. The average is (1 + 2 + 6) / 3 = 3.
  EXPECT_EQ(s.find(8, 3)->text, "= subtotal(1, R[3]C:R[5]C)");
  EXPECT_EQ(s.find(8, 3)->number, 3.0);
  EXPECT_EQ(text(s, 14, 1), "Pie");
}

TEST_F(Spreadsheet, SmallLayouts) {
  table({});
  platform::Sheet empty = sheet();
  EXPECT_EQ(text(empty, 1, 1), "ZONA");
  EXPECT_TRUE(empty.names.empty());
  EXPECT_FALSE(empty.autofilter);
  EXPECT_EQ(empty.freeze, (std::pair<int, int>{2, 3})) << "frozen under the headings";
  EXPECT_EQ(empty.find(2, 3), nullptr) << "no totals row for an empty table";

  table({{"N", "a", 1}}, "");
  xheader("Solo cabezal");
  EXPECT_EQ(text(sheet(), 3, 1), "ZONA");
  // There is no xend here, so the earlier table stays in use: ZONA still heads the sheet, in row 2
  // under the note placed in row 1.
  xbegin();
  xnewatt("A", 'C', 5);
  xcommentOnCell("nota", 1, 3);
  platform::Sheet note = sheet();
  EXPECT_EQ(text(note, 1, 3), "nota");
  EXPECT_TRUE(note.find(1, 3)->style.bold);
  EXPECT_EQ(text(note, 2, 1), "ZONA");
}

TEST_F(Spreadsheet, TwoValueMode) {
  xbegin("S", "P");
  xnewatt("A", 'C', 5), xnewatt("B", 'C', 5), xnewatt("V1", 'N', 8, 0), xnewatt("V2", 'N', 8, 0);
  xend();
  // V1 and V2 share the single Valor column. The first row has 0 and 5 and shows 5; the second has
  // no amount in either, and gets an empty text aligned left instead of a zero.
  xappe(), xreplace("A", " x "), xreplace("V1", 0), xreplace("V2", 5);
  xappe(), xreplace("A", "y");
  platform::Sheet s = sheet();
  EXPECT_EQ(text(s, 1, 3), "Valor");
  EXPECT_EQ(s.find(1, 4), nullptr);
  EXPECT_EQ(text(s, 2, 1), "x") << "texts lose the blanks on both sides";
  EXPECT_EQ(s.find(2, 3)->number, 5.0);
  EXPECT_EQ(s.find(2, 3)->style.align, platform::Align::Right);
  EXPECT_EQ(s.find(3, 3)->kind, Cell::Kind::Text);
  EXPECT_EQ(s.find(3, 3)->text, "");
  EXPECT_EQ(s.find(3, 3)->style.align, platform::Align::Left);
  EXPECT_EQ(s.find(4, 3), nullptr) << "no totals row in two-value mode";
  // Headings plus two rows, and three columns because the two values became one.
  EXPECT_EQ(s.names[0].second, (platform::Range{1, 1, 3, 3}));
}

TEST_F(Spreadsheet, WritesOpensAndTellsWhatFailed) {
  table({{"N", "a", 1}});
  ASSERT_TRUE(xexport("Hoja Ventas", "MSE"));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind(dir.path() + "/quorvel/libro-", 0), 0u);
  // An xlsx book is a zip archive, and those begin with the letters PK.
  EXPECT_EQ(ReadStringfromFile(opened[0]).substr(0, 2), "PK");
  EXPECT_EQ(runtime::statusBar().message(), "");
  EXPECT_TRUE(desk.notices.empty());

  openerWorks = false;
  // An opener that fails does not fail the export: the book is already on disk, so the result is
  // true and the notice gives its path. The colon in the name is a character Excel does not accept
  // in sheet names.
  ASSERT_TRUE(xexport("Nombre:inválido", "MSE"));
  ASSERT_EQ(desk.notices.size(), 2u);
  EXPECT_EQ(desk.notices[0], "No hay una aplicación instalada para abrir el libro; quedó guardado en " + opened[1]);
  EXPECT_EQ(desk.notices[1], "El libro quedó incompleto: 1 paso no se pudo completar.");

  // No folder can be created under /proc, so the book cannot be written. This is the case that
  // returns false, and the status bar keeps its text, whereas a successful export clears it.
  setenv("XDG_CACHE_HOME", "/proc/no-such-place", 1);
  EXPECT_FALSE(xexport("", "MSE"));
  EXPECT_EQ(desk.notices.back(), "Imposible abrir aplicación Microsoft Excel");
  EXPECT_EQ(runtime::statusBar().message(), "Intentando abrir Microsoft Excel...");
}

TEST_F(Spreadsheet, CellByCell) {
  // The book exists from xcreate until xquit; xshow in between hands it to the opener once and
  // does not end it.
  xcreate();
  xceldas(1, 1, "Código");
  xceldas(2, 2, Decimal(5));
  xceldas(1, 1, db::Date());
  ASSERT_NE(oleapp(), nullptr);
  EXPECT_EQ(oleapp()->sheets[0].find(1, 1)->text, "Código") << "an empty date leaves the cell";
  EXPECT_EQ(oleapp()->sheets[0].find(2, 2)->number, 5.0);
  xshow();
  EXPECT_EQ(opened.size(), 1u);
  xquit();
  EXPECT_EQ(oleapp(), nullptr);
}

}  // namespace
}  // namespace frame
