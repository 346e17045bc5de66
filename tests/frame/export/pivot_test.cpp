/*
 * Builds a work table of four sales rows, describes pivot tables over it and checks the sheets
 * that result. Each xBeginTable starts a definition, and the field, caption and format calls that
 * follow add to it. toExcelOld then reads the current table and the collected layout and returns a
 * workbook with the pivot sheets first and the data sheet last. Table and layout are shared
 * through micursor() and layout(), so each test starts by building the table and ends by closing
 * it with xuse().
 */
#include "frame/export/pivot.h"

#include <gtest/gtest.h>

#include "frame/export/spreadsheet.h"

namespace frame {
namespace {
using db::Decimal;
using platform::Cell;

class Pivot : public ::testing::Test {
 protected:
  // The order matters: columns are declared between xbegin and xend, and xappe must add a row
  // before xreplace can fill it.
  void SetUp() override {
    xbegin();
    for (const char* c : {"ZONA", "RUBRO", "MES", "CLIENTE"}) xnewatt(c, 'C', 10);
    xnewatt("IMPORTE", 'N', 10, 2);
    xend();
    struct Row {
      const char *zona, *rubro, *mes, *cliente;
      // The expected figures come from here: zone N has 10 + 20 = 30 in month 1 and 40 in month 2,
      // zone S has 30 in month 2, and the total is 100.
      int importe;
    } rows[] = {{"N", "A", "1", "x", 10}, {"N", "B", "1", "y", 20}, {"S", "A", "2", "x", 30}, {"N", "A", "2", "z", 40}};
    for (const auto& r : rows) {
      xappe();
      xreplace("ZONA", r.zona), xreplace("RUBRO", r.rubro), xreplace("MES", r.mes), xreplace("CLIENTE", r.cliente);
      xreplace("IMPORTE", Decimal(r.importe));
    }
  }
  void TearDown() override { xuse(); }
  platform::Workbook book() { return toExcelOld(*micursor(), layout(), "Datos"); }
  // Where a text stands on a sheet: (row, column), or (0, 0).
  static std::pair<int, int> where(const platform::Sheet& s, const std::string& text) {
    for (const auto& [pos, c] : s.cells)
      if (c.kind == Cell::Kind::Text && c.text == text) return pos;
    // Rows and columns on a sheet count from 1, so this pair cannot be mistaken for a real cell.
    return {0, 0};
  }
  static double number(const platform::Sheet& s, int r, int c) {
    const Cell* cell = s.find(r, c);
    // All amounts in the table are positive, so -1 stands clearly for a missing or non-numeric
    // cell.
    return cell && cell->kind == Cell::Kind::Number ? cell->number : -1;
  }
};

TEST_F(Pivot, SheetsInDefinitionOrderBeforeTheData) {
  std::vector<std::string> statuses;
  for (const char* n : {"A", "B", "C"}) {
    xBeginTable(n);
    xRowField("ZONA");
    xDataField("IMPORTE");
  }
  platform::Workbook b = toExcelOld(*micursor(), layout(), "Datos");
  ASSERT_EQ(b.sheets.size(), 4u);
  EXPECT_EQ(b.sheets[0].name, "A");
  EXPECT_EQ(b.sheets[2].name, "C");
  EXPECT_EQ(b.sheets[3].name, "Datos");
  // Called directly, since toExcelOld above is given no callback; the texts show the position and
  // the number of tables.
  createPivotTables(b, *micursor(), layout(), [&](const std::string& s) { statuses.push_back(s); });
  EXPECT_EQ(statuses, (std::vector<std::string>{"Creando tabla dinámica 1/3", "Creando tabla dinámica 2/3",
                                                "Creando tabla dinámica 3/3"}));
}

TEST_F(Pivot, SumsCountsAndGrandTotals) {
  // The 3 asks for grand totals, both the column at the right and the row at the bottom. The
  // second table leaves it out and gets neither.
  xBeginTable("Resumen", {}, 3);
  xRowField("ZONA");
  xColField("MES");
  xDataField("IMPORTE");
  xBeginTable("Cuenta");
  xRowField("ZONA");
  // The 2 selects counting, which also works on a text column: zone N has three rows, so 3.
  xDataField("CLIENTE", 2);
  platform::Workbook b = book();
  const platform::Sheet& s = b.sheets[0];
  auto n = where(s, "N");
  ASSERT_NE(n.first, 0);
  auto mes2 = where(s, "2");
  ASSERT_NE(mes2.first, 0);
  EXPECT_EQ(number(s, n.first, mes2.second), 40.0);
  // Months stand in ascending order by default, so month 1 is the column just before month 2.
  EXPECT_EQ(number(s, n.first, mes2.second - 1), 30.0);
  auto totalColumn = where(s, "Total general");
  EXPECT_EQ(number(s, n.first, totalColumn.second), 70.0) << "row grand total";
  // The grand total is the last row, so the highest row with a cell is looked up instead of being
  // fixed in the test.
  int last = 0;
  for (const auto& [pos, c] : s.cells) last = std::max(last, pos.first);
  EXPECT_EQ(s.find(last, 1)->text, "Total general");
  EXPECT_EQ(number(s, last, totalColumn.second), 100.0);
  EXPECT_EQ(s.find(where(s, "Resumen").first, 1)->style.italic, true) << "the name line above the table";

  const platform::Sheet& c = b.sheets[1];
  EXPECT_NE(where(c, "Cuenta de CLIENTE").first, 0);
  EXPECT_EQ(number(c, where(c, "N").first, 2), 3.0);
  EXPECT_EQ(where(c, "Total general").first, 0) << "grand totals off by default";
}

TEST_F(Pivot, CaptionsHiddenItemsAndFreezing) {
  xBeginTable("T");
  xRowField("ZONA");
  xRowField("RUBRO");
  xRowField("MES");
  xDataField("IMPORTE");
  xItemText("ZONA", "Z", "no existe");
  xItemText("ZONA", "N", "Norte");
  xItemHidden("ZONA", "S");
  xFieldText("IMPORTE", "Total vendido");
  xNumberFormat("data", "#,##0.00");
  xFieldHidden("MES");
  xBeginTable("Cuatro");
  for (const char* f : {"ZONA", "RUBRO", "MES", "CLIENTE"}) xRowField(f);
  // The 3 selects the maximum, as the caption "Máx. de IMPORTE" checked below shows.
  xDataField("IMPORTE", 3);
  platform::Workbook b = book();
  const platform::Sheet& t = b.sheets[0];
  EXPECT_NE(where(t, "Norte").first, 0) << "the item caption after one for a missing item still applies";
  EXPECT_EQ(where(t, "S").first, 0) << "a hidden item is left out";
  auto caption = where(t, "Total vendido");
  ASSERT_NE(caption.first, 0);
  EXPECT_EQ(t.find(caption.first + 1, caption.second)->style.numberFormat, "#,##0.00");
  // MES is the third row field, so hiding it hides column 3 of the sheet.
  EXPECT_EQ(t.hiddenColumns, std::vector<int>{3});
  // The pair names the first cell that still scrolls: the row below the caption and column 4,
  // after the three row fields.
  EXPECT_EQ(t.freeze, (std::pair<int, int>{caption.first + 1, 4})) << "three row fields: frozen at the body";

  const platform::Sheet& four = b.sheets[1];
  EXPECT_FALSE(four.freeze) << "four row fields: not frozen";
  EXPECT_NE(where(four, "Máx. de IMPORTE").first, 0);
}

TEST_F(Pivot, SubtotalsAndDescendingColumns) {
  xBeginTable("T");
  // The true turns on subtotals for this field, which appear as "Total N" after its rows.
  xRowField("ZONA", true);
  xRowField("RUBRO");
  // The 2 asks for descending order, so month 2 comes to the left of month 1.
  xColField("MES", false, 2);
  xDataField("IMPORTE");
  platform::Workbook b = book();
  const platform::Sheet& s = b.sheets[0];
  auto totalN = where(s, "Total N");
  ASSERT_NE(totalN.first, 0);
  auto m1 = where(s, "1"), m2 = where(s, "2");
  EXPECT_LT(m2.second, m1.second) << "months descending";
  // The subtotal of N in month 1 adds rubros A and B: 10 + 20 = 30.
  EXPECT_EQ(number(s, totalN.first, m1.second), 30.0);
  EXPECT_EQ(number(s, totalN.first, m2.second), 40.0);
}

TEST_F(Pivot, PageFieldsAndBlankLines) {
  xBeginTable("T");
  xPageField("MES");
  xRowField("ZONA");
  xRowField("RUBRO");
  xFieldBlankLine("ZONA", true);
  xDataField("IMPORTE");
  platform::Workbook b = book();
  const platform::Sheet& s = b.sheets[0];
  auto page = where(s, "MES");
  ASSERT_NE(page.first, 0);
  // With no page item chosen, the cell beside the field name says that all are included.
  EXPECT_EQ(s.find(page.first, 2)->text, "(Todas)");
  auto n = where(s, "N"), south = where(s, "S");
  ASSERT_NE(n.first, 0);
  // N has rubros A and B: two rows, then the blank line, then S.
  EXPECT_EQ(south.first, n.first + 3);
  // A null result means that no cell was written there, not one with an empty text.
  EXPECT_EQ(s.find(n.first + 2, 1), nullptr);
}

TEST_F(Pivot, NoRowsNoPivotSheetsAndEntriesNeedATable) {
  // No table has been started yet, so there is nothing the field could belong to.
  EXPECT_THROW(xRowField("ZONA"), LibraryError);
  xBeginTable("T");
  xRowField("ZONA");
  micursor()->clearRows();
  // With the rows cleared the definition is still there, but only the data sheet is produced.
  EXPECT_EQ(book().sheets.size(), 1u);
}

}  // namespace
}  // namespace frame
