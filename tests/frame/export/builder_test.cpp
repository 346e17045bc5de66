/*
 * Drives the report builder's free functions, which share one current layout, one work table and a
 * set of pivot definitions instead of taking an object. Descriptors are collected between xbegin
 * and xend, xend turns them into the work table, and the row functions, look-ups and exports then
 * act on its current row or the whole table. Because that state outlives a call, the fixture ends
 * each test with xuse. Dialogs and notices go to a test desktop that records them, and files go to
 * a temporary folder.
 */
#include "frame/export/builder.h"

#include <gtest/gtest.h>

#include "frame/export/pivot.h"
#include "frame/library/dbf.h"
#include "frame/library/text.h"
#include "tests/frame/export/readers.h"
#include "tests/frame/library/libtest.h"

namespace frame {
namespace {
using db::Date;
using db::Decimal;

// The builder's state is global, so TearDown drops table, layout and pivots; otherwise one test's
// columns would still be there for the next. Members are destroyed after TearDown, so the folder
// and desktop still exist while xuse runs.
class Builder : public ::testing::Test {
 protected:
  void TearDown() override { xuse(); }
  // Two rows: (1, "b", 2.50) and (2, "a", 1.25).
  void fill() {
    xbegin();
    xnewatt("NRO", 'N', 4, 0);
    xnewatt("NOMBRE", 'C', 10);
    xnewatt("IMPORTE", 'N', 8, 2, "S");
    xend();
    xappe();
    xreplace("nro", 1);
    xreplace("NOMBRE", "b");
    xreplace("importe", Decimal::fromUnits(25, 1));
    xappe();
    xreplace("NRO", 2);
    xreplace("NOMBRE", "a");
    xreplace("IMPORTE", Decimal::fromUnits(125, 2));
  }
  libtest::TempDir dir;
  libtest::TestDesktop desk;
};

// A character that is not a plain letter or digit becomes one underscore, so the dot and space of
// "Nro. Doc" give two. A result that does not begin with a letter gets an X in front, which also
// covers the empty caption.
TEST(ExportNames, CaptionsBecomeColumnNames) {
  struct Case {
    const char* caption;
    const char* name;
  } cases[] = {{" Código ", "C_DIGO"}, {"1er Precio", "X1ER_PRECIO"}, {"Nro. Doc", "NRO__DOC"},
               {"_x", "X_X"},         {"", "X"},                    {"año", "A_O"}};
  for (const auto& c : cases) EXPECT_EQ(xvalatt(c.caption), c.name) << c.caption;
  EXPECT_EQ(numberFormat('N', 2), "#,##0.00");
  EXPECT_EQ(numberFormat('N', 0), "#,##0");
  EXPECT_EQ(numberFormat('N', std::nullopt), "0");
  EXPECT_EQ(numberFormat('C', 2), "");
}

// The extension is added unless the name already ends in it, whatever the case: DATOS.CSV asked
// for as TXT becomes DATOS.CSV.TXT. Only the file part is upper-cased, accents included; the
// folder keeps its spelling, which matters where paths are case-sensitive.
TEST(ExportNames, FullFileNames) {
  struct Case {
    const char* name;
    const char* ext;
    const char* want;
  } cases[] = {{"ventas", "xls", "VENTAS.XLS"},
               {"  Datos.xls  ", "XLS", "DATOS.XLS"},
               {"DATOS.CSV", "TXT", "DATOS.CSV.TXT"},
               {"", "XLS", ".XLS"},
               {"abc", " dat ", "ABC.DAT"},
               {"/home/ana/Listas/ventas", "XLS", "/home/ana/Listas/VENTAS.XLS"},
               {"año niño", "txt", "AÑO NIÑO.TXT"},
               {"/home/ana/Años/cañería.xls", "XLS", "/home/ana/Años/CAÑERÍA.XLS"},
               {"Índice Ümlaut", "dat", "ÍNDICE ÜMLAUT.DAT"}};
  for (const auto& c : cases) EXPECT_EQ(xgetFullName(c.name, c.ext), c.want) << c.name;
}

TEST_F(Builder, LayoutAndDescriptors) {
  xbegin("S", "P");
  xheader("Empresa");
  xtitle("Ventas");
  xcomment("a\nb");
  xcommentOnCell("nota", 2, 3);
  xcommentOnCell("otra", 1, 1);
  xfoot("fin");
  xnewatt("IMPORTE", 'N', 12, 2, "S", "S");
  const Layout& l = layout();
  EXPECT_TRUE(l.twoValues);
  EXPECT_EQ(l.totals, "P");
  // There is a single cell comment, so the second call replaces the first.
  EXPECT_EQ(l.cellComment, "otra");
  EXPECT_EQ(l.descriptors.at(0).numberFormat, "#,##0.00");
  xBeginTable("piv");
  xbegin();
  EXPECT_TRUE(layout().descriptors.empty());
  EXPECT_FALSE(layout().twoValues);
  EXPECT_EQ(pivotTables().size(), 1u) << "xbegin leaves the pivot definitions";
  xend();
  EXPECT_EQ(micursor(), nullptr) << "no descriptors: no work table";
  xuse();
  EXPECT_TRUE(pivotTables().empty());
}

TEST_F(Builder, RowsOrderAndLookups) {
  fill();
  EXPECT_EQ(xSelect(), 1);
  // fill leaves the cursor on its second row, so 1.25 + 1 gives 2.25. For text the padding is
  // dropped before appending, hence "az" and not "a", nine blanks and "z".
  xaddrepl("IMPORTE", Decimal(1));
  xaddrepl("NOMBRE", "z");
  EXPECT_EQ(xvalue("importe"), Value(Decimal::fromUnits(225, 2)));
  EXPECT_EQ(xvalue("NOMBRE"), Value(fitChars("az", 10)));
  xindexon("NOMBRE");
  xgoTop();
  EXPECT_EQ(xvalue("NRO"), Value(Decimal(2))) << "az sorts before b";
  // The second argument reverses the order, so "b" now comes before "az".
  xindexon("NOMBRE", 1);
  xgoTop();
  EXPECT_EQ(xvalue("NRO"), Value(Decimal(1)));
  xskip();
  EXPECT_EQ(xvalue("NRO"), Value(Decimal(2)));
  xskip();
  EXPECT_TRUE(xeof());
  EXPECT_TRUE(xseek("az"));
  EXPECT_EQ(xvalue("NRO"), Value(Decimal(2)));
  EXPECT_FALSE(xseek("q"));
  // findAtt accepts part of a name in any case, while assertAtt needs the whole name and the right
  // type.
  EXPECT_EQ(findAtt("port"), "IMPORTE");
  EXPECT_EQ(findAtt("zzz"), "");
  EXPECT_TRUE(assertAtt("importe", 'N'));
  EXPECT_FALSE(assertAtt("IMPORT", 'N'));
  EXPECT_FALSE(assertAtt("NOMBRE", 'N'));
  EXPECT_THROW(xreplace("NOMBRE", 5), LibraryError);
  EXPECT_THROW(xvalue("NADA"), LibraryError);

  xaddatt("EXTRA", 'C', 3);
  EXPECT_EQ(layout().descriptors.size(), 4u);
  // Four columns match the table once EXTRA is added. Of the 20 rows only the two assigned are
  // appended, making 2 + 2 = 4; row(3) counts from zero and is {4, "d"}, whose IMPORTE was never
  // set.
  auto a = xarray(20, 4);
  xassign(*a, 1, {3, "c", Decimal(1), "e"});
  xassign(*a, 2, {4, "d"});
  xAppendFrom(*a);
  EXPECT_EQ(micursor()->rowCount(), 4u) << "rows 1 to tope";
  EXPECT_EQ(micursor()->row(3)[2], Value(Decimal::fromUnits(0, 2))) << "an unset cell gives the empty value";
}

TEST_F(Builder, TableFilesInAndOut) {
  fill();
  ASSERT_TRUE(xexport(dir.file("t.dbf"), "dbf"));
  xuse();
  EXPECT_FALSE(xDBFtoCursor(dir.file("missing.dbf")));
  ASSERT_TRUE(xDBFtoCursor(dir.file("t.dbf"), [](const RowView& r) { return r["NRO"] == Value(Decimal(2)); }));
  ASSERT_EQ(micursor()->rowCount(), 1u);
  EXPECT_EQ(xvalue("NOMBRE"), Value(fitChars("a", 10)));
  EXPECT_FALSE(xDBFtoCursor(dir.file("t.dbf"), [](const RowView& r) { return r["NADA"].isEmpty(); }))
      << "a condition that cannot be evaluated";
  // The last argument copies the structure without rows.
  ASSERT_TRUE(xDBFtoCursor(dir.file("t.dbf"), {}, true));
  EXPECT_EQ(micursor()->rowCount(), 0u);
  EXPECT_EQ(micursor()->columns().size(), 3u);
  xbegin("S");
  xuse(dir.file("t.dbf"));
  EXPECT_EQ(micursor()->rowCount(), 2u);
  EXPECT_FALSE(layout().twoValues) << "xuse discards the layout";
}

TEST_F(Builder, ExportFormatsAndFieldLists) {
  fill();
  ASSERT_TRUE(xexport(dir.file("a.xls"), ""));
  EXPECT_EQ(dir.read("a.xls").substr(0, 4), "\xD0\xCF\x11\xE0") << "an empty format writes an XL5 worksheet";
  // The field list sets both the choice and the order of columns.
  ASSERT_TRUE(xexport(dir.file("a.txt"), "txt", "NOMBRE, NRO"));
  EXPECT_EQ(dir.read("a.txt"), "\"b\"\t1\r\n\"a\"\t2\r\n");
  ASSERT_TRUE(xexport(dir.file("a.wk1"), "WK1"));
  EXPECT_EQ(readers::records(dir.read("a.wk1")).front().body, std::string("\x06\x04", 2));
  // DAT pads to the column width, here 4 for NRO, with no separator.
  ASSERT_TRUE(xexport(dir.file("a.dat"), "DAT", "NRO"));
  EXPECT_EQ(dir.read("a.dat"), "   1\r\n   2\r\n");

  EXPECT_FALSE(xexport(dir.file("a.zzz"), "ZZZ"));
  EXPECT_EQ(desk.notices.back(), "No se pudo exportar a " + dir.file("a.zzz") + ": formato de exportación desconocido: ZZZ");
  EXPECT_FALSE(xexport(dir.file("no/folder/a.txt"), "TXT"));
  EXPECT_EQ(desk.titles.back(), "NORV");
  // An unknown field throws, whereas a bad format or folder returns false with a notice.
  EXPECT_THROW(xexport(dir.file("b.txt"), "TXT", "NADA"), LibraryError);

  EXPECT_FALSE(xexport("", "PRN")) << "the print dialog was cancelled";
  EXPECT_EQ(desk.printDialogs, 1);
  ASSERT_TRUE(xexport("", "SCR"));
  ASSERT_EQ(desk.browsed.size(), 1u);
  EXPECT_EQ(desk.browsed[0].title, "Reporte");
  EXPECT_EQ(desk.browsed[0].font, "Courier New");
  EXPECT_FALSE(desk.browsedEditable[0]);
  EXPECT_EQ(desk.browsed[0].rows.size(), 2u);
}

TEST_F(Builder, FileChooser) {
  desk.files = {"/tmp/elegido.xls"};
  EXPECT_EQ(xgetFile(), "/tmp/elegido.xls");
  EXPECT_EQ(desk.fileDialogs.back(), "Seleccionar archivo");
  ASSERT_EQ(desk.offeredTypes.size(), 5u);
  EXPECT_EQ(desk.offeredTypes[1], (FileType{"Lotus 1-2-3 revision 2.x spreadsheet", "WK1"}));
  // The one queued answer is used up, so this call returns an empty name as if cancelled. Its
  // "label:extension" argument replaces the five default types.
  EXPECT_EQ(xgetFile("Riched Text Format:RTF"), "");
  EXPECT_EQ(desk.offeredTypes, (std::vector<FileType>{{"Riched Text Format", "RTF"}}));
}

}  // namespace
}  // namespace frame
