/*
 * Writes one small table through each export writer and checks the bytes that land on disk. Plain
 * text is compared as it stands; binary formats are taken apart again, with the helpers in
 * readers.h or with readDbf, and checked cell by cell. The file writers return an empty string on
 * success and an error text otherwise, so every test first compares the result with "". Files go
 * to a temporary directory that belongs to the fixture, and gtest builds a new fixture for each
 * test.
 */
#include "frame/export/formats.h"

#include <gtest/gtest.h>

#include "frame/library/dbf.h"
#include "frame/library/text.h"
#include "tests/frame/export/readers.h"
#include "tests/frame/library/libtest.h"

namespace frame {
namespace {
using db::Date;
using db::Decimal;
using readers::records;

// Code, description (with a quote and an accent), price, date, active.
ExportTable sample() {
  ExportTable t;
  t.columns = {{"CODIGO", 'N', 6, 0}, {"DESCRIP", 'C', 12, 0}, {"PRECIO", 'N', 10, 2}, {"FECHA", 'D', 8, 0},
               {"ACTIVO", 'L', 1, 0}};
  // The price 12.5 is held with one decimal while its column has two, so writers must pad it to
  // 12.50. The second row covers the empty date, the zero and the false value.
  t.rows = {{Decimal(7), fitChars("Caja \"A\" ñ", 12), Decimal::fromUnits(125, 1), Date(2026, 3, 5), true},
            {Decimal(12), fitChars("Tapa", 12), Decimal(0), Date(), false}};
  return t;
}

class Formats : public ::testing::Test {
 protected:
  libtest::TempDir dir;
};

TEST_F(Formats, DelimitedAndFixedWidthText) {
  ASSERT_EQ(writeDelimited(sample(), dir.file("a.txt"), '\t'), "");
  // Only texts are quoted, their padding is dropped and inner quotes are doubled. The empty date
  // leaves two tabs side by side.
  EXPECT_EQ(dir.read("a.txt"),
            "7\t\"Caja \"\"A\"\" ñ\"\t12.50\t20260305\tT\r\n"
            "12\t\"Tapa\"\t0.00\t\tF\r\n");
  ASSERT_EQ(writeDelimited(sample(), dir.file("b.txt"), ' '), "");
  EXPECT_EQ(dir.read("b.txt").substr(0, 12), "7 \"Caja \"\"A\"");
  ASSERT_EQ(writeFixedWidth(sample(), dir.file("c.dat")), "");
  // Without separators each row is 6 + 12 + 10 + 8 + 1 = 37 characters. The ñ takes two bytes in
  // UTF-8, so padding has to count characters, not bytes.
  EXPECT_EQ(dir.read("c.dat"),
            "     7Caja \"A\" ñ       12.5020260305T\r\n"
            "    12Tapa              0.00        F\r\n");
  // The directory does not exist, so the writer must report an error text.
  EXPECT_NE(writeDelimited(sample(), dir.file("no/such/x.txt"), '\t'), "");
}

TEST_F(Formats, DbaseFileReadsBack) {
  ExportTable t = sample();
  // Both names share their first ten characters, the longest a DBF field name can be, so a plain
  // cut would produce duplicates.
  t.columns.push_back({"UN_NOMBRE_LARGO", 'C', 3, 0});
  t.columns.push_back({"UN_NOMBRE_LARGO_2", 'C', 3, 0});
  for (auto& r : t.rows) r.push_back("x"), r.push_back("y");
  ASSERT_EQ(writeDbfFile(t, dir.file("t.dbf")), "");
  std::string raw = dir.read("t.dbf");
  EXPECT_EQ(raw[0], '\x03');
  EXPECT_EQ(readers::u32(raw, 4), 2u);
  EXPECT_EQ(raw[29], '\x03') << "code page mark of Windows-1252";
  EXPECT_EQ(raw.back(), '\x1A');
  // In the file ñ is the single byte F1, which makes the text 10 bytes long instead of the 11 it
  // has in UTF-8.
  EXPECT_NE(raw.find(std::string("Caja \"A\" \xF1", 10)), std::string::npos);
  auto back = readDbf(dir.file("t.dbf"));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->columns().size(), 7u);
  EXPECT_EQ(back->columns()[5].name, "UN_NOMBRE_");
  EXPECT_EQ(back->columns()[6].name, "UN_NOMBRE2") << "names cut to 10 stay unique";
  EXPECT_EQ(back->columns()[2].decimals, 2);
  EXPECT_EQ(back->row(0)[1], Value(fitChars("Caja \"A\" ñ", 12)));
  EXPECT_EQ(back->row(0)[2], Value(Decimal::fromUnits(1250, 2)));
  EXPECT_EQ(back->row(0)[3], Value(Date(2026, 3, 5)));
  EXPECT_EQ(back->row(1)[3], Value(Date()));
  EXPECT_EQ(back->row(1)[4], Value(false));
}

TEST_F(Formats, Biff2Worksheet) {
  ASSERT_EQ(writeBiff2(sample(), dir.file("a.xls")), "");
  auto rs = records(dir.read("a.xls"));
  ASSERT_GE(rs.size(), 3u);
  EXPECT_EQ(rs.front().type, 0x0009u);
  EXPECT_EQ(readers::u16(rs.front().body, 0), 0x0002u);
  EXPECT_EQ(rs.back().type, 0x000Au);
  auto sh = readers::biff2Cells(rs);
  // Row 0 holds the column names, so the first data row is row 1.
  EXPECT_EQ(sh.labels.at({0, 0}), "CODIGO");
  EXPECT_EQ(sh.labels.at({0, 4}), "ACTIVO");
  EXPECT_EQ(sh.labels.at({1, 1}), "Caja \"A\" \xF1");
  EXPECT_EQ(sh.numbers.at({1, 2}), 12.5);
  // Serial days count from 1900: 1 January 2026 is 46023, and 63 days later is 46086.
  EXPECT_EQ(sh.numbers.at({1, 3}), 46086.0) << "5 March 2026 as a serial day";
  EXPECT_EQ(sh.formats.at({1, 3}), 1u) << "dates carry the date format";
  EXPECT_EQ(sh.labels.count({2, 3}), 0u) << "an empty date is an empty cell";
}

TEST_F(Formats, Biff5WorkbookInACompoundFile) {
  ASSERT_EQ(writeBiff5(sample(), dir.file("a.xls")), "");
  std::string file = dir.read("a.xls");
  ASSERT_EQ(file.substr(0, 8), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
  std::string book = readers::compoundStream(file, "Book");
  auto rs = records(book);
  ASSERT_FALSE(rs.empty());
  EXPECT_EQ(rs.front().type, 0x0809u);
  EXPECT_EQ(readers::u16(rs.front().body, 2), 0x0005u);
  std::size_t sheetAt = 0;
  // The first four bytes of a BOUNDSHEET body are the sheet's offset within the Book stream, not
  // within the file.
  for (const auto& r : rs)
    if (r.type == 0x0085) sheetAt = readers::u32(r.body, 0);
  ASSERT_GT(sheetAt, 0u);
  EXPECT_EQ(readers::u16(book, sheetAt), 0x0809u) << "BOUNDSHEET points at the sheet's BOF";
  // Skips the 4-byte record header and the 2-byte version to reach the substream type: 0x0010 for
  // a worksheet, where the workbook part above has 0x0005.
  EXPECT_EQ(readers::u16(book, sheetAt + 6), 0x0010u);
  auto sh = readers::biff5Cells(records(book.substr(sheetAt)));
  EXPECT_EQ(sh.labels.at({0, 1}), "DESCRIP");
  EXPECT_EQ(sh.labels.at({2, 1}), "Tapa");
  EXPECT_EQ(sh.numbers.at({2, 0}), 12.0);
  EXPECT_EQ(sh.formats.at({1, 3}), 16u);
}

TEST_F(Formats, CompoundFileOfLargeStreams) {
  // 4096 is the usual cutoff at which a stream moves from mini sectors to full ones. 9000000 bytes
  // fill 17579 sectors, whose chain needs at least 138 FAT sectors; the header lists only 109, so
  // the rest must go through extra list sectors.
  for (std::size_t size : {std::size_t(4096), std::size_t(9000000)}) {
    std::string stream(size, '\0');
    // The pattern repeats every 251 bytes, which does not divide 512, so neighbouring sectors
    // differ and a swapped one shows up.
    for (std::size_t i = 0; i < size; ++i) stream[i] = static_cast<char>(i * 7 % 251);
    std::string file = compoundFile("Book", stream);
    EXPECT_EQ(file.size() % 512, 0u);
    EXPECT_EQ(readers::compoundStream(file, "Book"), stream) << size;
  }
}

TEST_F(Formats, LotusWorksheets) {
  for (bool wk1 : {true, false}) {
    // Both passes use the same path, so the second one also relies on the writer replacing the
    // earlier file.
    ASSERT_EQ(writeLotus(sample(), dir.file("a.wk"), wk1), "");
    auto rs = records(dir.read("a.wk"));
    EXPECT_EQ(readers::u16(rs.front().body, 0), wk1 ? 0x0406u : 0x0404u);
    EXPECT_EQ(rs.back().type, 0x0001u);
    auto sh = readers::lotusCells(rs);
    // The leading apostrophe is the Lotus prefix for a left-aligned label and is part of the
    // stored text.
    EXPECT_EQ(sh.labels.at({0, 2}), "'PRECIO");
    EXPECT_EQ(sh.labels.at({2, 1}), "'Tapa");
    EXPECT_EQ(sh.labels.at({1, 1}), "'Caja \"A\" \xA4") << "Lotus texts are in code page 850";
    EXPECT_EQ(sh.numbers.at({1, 2}), 12.5);
    EXPECT_EQ(sh.numbers.at({1, 4}), 1.0);
    EXPECT_EQ(sh.formats.at({1, 3}), 0xF2u);
  }
  ExportTable big = sample();
  // 2048 data rows plus the row of names make 2049, one too many for WKS, while WK1 takes the same
  // table.
  big.rows.resize(2048, big.rows[0]);
  EXPECT_NE(writeLotus(big, dir.file("big.wks"), false), "") << "WKS holds 2048 rows, names included";
  EXPECT_EQ(writeLotus(big, dir.file("big.wk1"), true), "");
}

TEST_F(Formats, RtfTableAndListing) {
  ASSERT_EQ(writeRtf(sample(), dir.file("a.rtf")), "");
  std::string rtf = dir.read("a.rtf");
  EXPECT_EQ(rtf.substr(0, 6), "{\\rtf1");
  EXPECT_NE(rtf.find("\\b CODIGO\\b0\\cell"), std::string::npos);
  // RTF writes ñ as its decimal code 241, followed by a ? for readers without Unicode.
  EXPECT_NE(rtf.find("Caja \"A\" \\u241?"), std::string::npos);
  EXPECT_NE(rtf.find("\\qr 12.50\\cell"), std::string::npos);
  // No text in the sample contains a brace, so all braces here are group marks and must pair up.
  EXPECT_EQ(std::count(rtf.begin(), rtf.end(), '{'), std::count(rtf.begin(), rtf.end(), '}'));
  ExportTable braces;
  braces.columns = {{"T", 'C', 5, 0}};
  braces.rows = {{"{a}\\"}};
  ASSERT_EQ(writeRtf(braces, dir.file("b.rtf")), "");
  EXPECT_NE(dir.read("b.rtf").find("\\{a\\}\\\\"), std::string::npos);

  auto lines = listingLines(sample());
  ASSERT_EQ(lines.size(), 3u);
  // A column is as wide as the larger of its caption and its shown values: FECHA takes 10 for
  // dd/mm/yyyy, ACTIVO takes 6 for its caption. Numeric captions are aligned right like their
  // values.
  EXPECT_EQ(lines[0], "CODIGO DESCRIP          PRECIO FECHA      ACTIVO");
  EXPECT_EQ(lines[1], "     7 Caja \"A\" ñ        12.50 05/03/2026 .T.");
}

}  // namespace
}  // namespace frame
