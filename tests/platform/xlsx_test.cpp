/*
 * Checks the workbook writer in two steps: first the helpers that name cells, translate formulas
 * and judge sheet names, then a whole file. That file is built in memory, written, unzipped with
 * zipread and searched for the XML each setting should leave.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/launcher.h"
#include "platform/workbook.h"
#include "tests/platform/zipread.h"

namespace platform {
namespace {

TEST(Workbook, CellNamesAndR1C1Formulas) {
  // Row first, then column, both from 1. Letters have no zero digit: 27 is 26 + 1, AA, and 703 is
  // 676 + 26 + 1, AAA.
  EXPECT_EQ(cellName(9, 2), "B9");
  EXPECT_EQ(cellName(1, 27), "AA1");
  EXPECT_EQ(cellName(3, 703), "AAA3");
  struct Case {
    const char* formula;
    int row, column;
    const char* a1;
  } cases[] = {
      {"= subtotal(9, R[-3]C:R[-1]C)", 12, 3, "SUBTOTAL(9,C9:C11)"},
      {"= subtotal(1, R[3]C:R[5]C)", 8, 2, "SUBTOTAL(1,B11:B13)"},
      {"=R1C1+RC[-1]*R[1]C[2]", 5, 4, "A1+C5*F6"},
      {"=ROUND(B2,2)", 1, 1, "ROUND(B2,2)"},
  };
  for (const auto& c : cases) EXPECT_EQ(r1c1ToA1(c.formula, c.row, c.column), c.a1) << c.formula;
  EXPECT_TRUE(validSheetName("Ventas 2026"));
  // Empty, a forbidden character, an apostrophe at the edge, and 38 characters where Excel allows
  // 31.
  for (const char* bad : {"", "a:b", "[x]", "'q'", "una hoja con un nombre demasiado largo"})
    EXPECT_FALSE(validSheetName(bad)) << bad;
}

TEST(Workbook, WrittenFileOpensAsAWorkbook) {
  std::string path = makeTempFile("test-", ".xlsx");
  ASSERT_FALSE(path.empty());
  Workbook book;
  Sheet& summary = book.sheets.emplace_back();
  summary.name = "Resumen";
  summary.at(1, 1).text = "Total";
  summary.groupedRows = {1, 2};
  // Each sheet is filled before the next is added, so no reference is used after the container has
  // grown.
  Sheet& data = book.sheets.emplace_back();
  data.name = "Datos";
  Cell& head = data.at(8, 3);
  head.text = "IMPORTE";
  head.style.bold = true;
  head.style.fill = Color{0, 0, 0};
  for (int r = 9; r <= 11; ++r) {
    Cell& c = data.at(r, 3);
    c.kind = Cell::Kind::Number;
    c.number = r;
    c.style.numberFormat = "#,##0.00";
  }
  Cell& date = data.at(9, 1);
  date.kind = Cell::Kind::Date, date.year = 2026, date.month = 3, date.day = 5;
  Cell& total = data.at(12, 3);
  // The number is the result stored beside the formula, 9 + 10 + 11, which a reader can show
  // without calculating.
  total.kind = Cell::Kind::Formula, total.text = "= subtotal(9, R[-3]C:R[-1]C)", total.number = 30;
  // A range is top row, left column, bottom row, right column: A8 to C11.
  data.names.push_back({"rango_tabla", {8, 1, 11, 3}});
  data.autofilter = Range{8, 1, 11, 3};
  // The first cell that scrolls: one column and eight rows stay fixed before B9.
  data.freeze = {9, 2};
  data.widths[3] = 14;
  data.hiddenColumns = {2};
  Sheet& refused = book.sheets.emplace_back();
  refused.name = "no:valida";

  WriteResult r = writeXlsx(book, path);
  ASSERT_TRUE(r.created) << r.error;
  EXPECT_EQ(r.failedSteps, 1) << "the refused sheet name";

  std::ifstream f(path, std::ios::binary);
  auto m = zipread::members(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()));
  // A member that is absent reads as empty text here, so the searches below fail instead of
  // crashing.
  std::string wb = m["xl/workbook.xml"], s2 = m["xl/worksheets/sheet2.xml"];
  EXPECT_NE(wb.find("name=\"Resumen\""), std::string::npos);
  EXPECT_NE(wb.find("name=\"Hoja3\""), std::string::npos) << "a refused name keeps the default";
  // localSheetId counts from 0, so 1 is the second sheet, "Datos".
  EXPECT_NE(wb.find("<definedName name=\"rango_tabla\" localSheetId=\"1\">'Datos'!$A$8:$C$11</definedName>"),
            std::string::npos) << wb;
  EXPECT_NE(s2.find("<f>SUBTOTAL(9,C9:C11)</f><v>30</v>"), std::string::npos) << s2;
  EXPECT_NE(s2.find("<autoFilter ref=\"A8:C11\""), std::string::npos);
  EXPECT_NE(s2.find("xSplit=\"1\" ySplit=\"8\" topLeftCell=\"B9\""), std::string::npos);
  EXPECT_NE(s2.find("hidden=\"1\""), std::string::npos);
  EXPECT_NE(s2.find("<c r=\"A9\""), std::string::npos);
  EXPECT_NE(m["xl/worksheets/sheet1.xml"].find("outlineLevel=\"1\""), std::string::npos);
  std::string styles = m["xl/styles.xml"];
  EXPECT_NE(styles.find("formatCode=\"#,##0.00\""), std::string::npos);
  // The date cell was given no format of its own; this one comes from the writer.
  EXPECT_NE(styles.find("formatCode=\"dd/mm/yyyy\""), std::string::npos);
  EXPECT_NE(styles.find("<b/>"), std::string::npos);
  std::remove(path.c_str());

  EXPECT_FALSE(writeXlsx(book, "/proc/no/such/file.xlsx").created);
}

}  // namespace
}  // namespace platform
