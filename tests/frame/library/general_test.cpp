/*
 * Covers number and text formatting, word wrapping, period arithmetic, local settings, library
 * output, the format editor and the fixed text substitution. Helpers are called directly and
 * compared with literals. The format editor test goes further: a real table is written to disk, a
 * scripted desktop plays the user, and the table is read back. Local tables and settings are found
 * through global state, so the order of calls within a test matters.
 */
#include "frame/library/general.h"

#include <gtest/gtest.h>

#include <set>

#include "frame/library/dbf.h"
#include "frame/library/settings.h"
#include "frame/library/text.h"
#include "runtime/call.h"
#include "runtime/statusbar.h"
#include "tests/frame/library/libtest.h"

namespace frame {
namespace {
using db::Date;
using db::Decimal;

TEST(NumberTexts, RoundingAndWidths) {
  // Rounding leaves four decimals and truncation two; truncation goes towards zero, so -2.679
  // becomes -2.67.
  EXPECT_EQ(xround(Decimal::fromUnits(123456789, 6)), Decimal::fromUnits(1234568, 4));
  EXPECT_EQ(xtrunc(Decimal::fromUnits(2679, 3)), Decimal::fromUnits(267, 2));
  EXPECT_EQ(xtrunc(Decimal::fromUnits(-2679, 3)), Decimal::fromUnits(-267, 2));
  // Zeros at the end of the decimals are dropped, those of a whole number are not. When the text
  // is too wide, decimals are given up first: 12.345 in 5 places is rounded to "12.35". If the
  // whole part cannot fit, the width is filled with asterisks.
  struct Case {
    Decimal n;
    int width, decimals;
    const char* want;
  } cases[] = {
      {Decimal::fromUnits(125, 1), 10, 2, "12.5"}, {Decimal(3), 10, 2, "3"},
      {Decimal(1250), 10, 2, "1250"},              {Decimal(1250), 10, 0, "1250"},
      {Decimal::fromUnits(12345, 3), 5, 3, "12.35"}, {Decimal(123456), 3, 0, "***"},
  };
  for (const auto& c : cases) EXPECT_EQ(strx(c.n, c.width, c.decimals), c.want) << c.n.toString();
  // Blanks at both ends go first, then seven characters and three dots make up the 10. The narrow
  // width of 5 below is cut without dots.
  EXPECT_EQ(truncx("  Descripción larga x  ", 10), "Descrip...");
  EXPECT_EQ(truncx("abcdefghijklmnopq", 5), "abcde");
  EXPECT_EQ(truncx(" corto ", 10), "corto");
}

TEST(WordWrap, BreaksAtBlanksAndCutsLongWords) {
  // Width counts characters, not bytes. "uno dos" fills 7 exactly and stays whole, a word longer
  // than the line is cut into pieces, and blanks at the start are dropped.
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } cases[] = {
      {"uno dos tres cuatro", 7, {"uno dos", "tres", "cuatro"}},
      {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
      {"  año   niño  ", 4, {"año ", "niño"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines;
    EXPECT_EQ(applyWordWrap(c.text, c.width, lines), static_cast<int>(c.lines.size())) << c.text;
    EXPECT_EQ(lines, c.lines) << c.text;
  }
  std::vector<std::string> kept = {"a", "b", "c", "d"};
  // Old entries stay behind the new ones, so the caller must go by the returned count and not by
  // the size of the array.
  EXPECT_EQ(applyWordWrap("x y", 1, kept), 2);
  EXPECT_EQ(kept, (std::vector<std::string>{"x", "y", "c", "d"})) << "the array is never shrunk";
  EXPECT_EQ(applyWordWrap("", 5, kept), 0);
  EXPECT_EQ(applyWordWrap("texto", 0, kept), 0) << "a width below 1 wraps nothing";
}

TEST(Periods, DateTextsWeeksAndCommonParts) {
  EXPECT_EQ(dtosx(Date(2026, 3, 5)), "2026-03-05");
  // The first ten characters are the date; the time is cut to the minute, not rounded, so 59
  // seconds vanish.
  EXPECT_EQ(ttocx(DateTime{Date(2026, 3, 5), 9 * 3600 + 7 * 60 + 59}).substr(10), " 09:07");

  // Reduces each week to its first and last day of the month, which keeps the expected tables
  // short.
  auto weeks = [](Date a, Date b) {
    std::shared_ptr<array> w;
    int n = -1;
    semanasPeriodo(a, b, 2, w, n);
    std::vector<std::pair<int, int>> out;
    for (int i = 1; i <= n; ++i) out.push_back({w->get(i, 1).date().day(), w->get(i, 2).date().day()});
    return out;
  };
  using W = std::vector<std::pair<int, int>>;
  // 1 January 2026 is a Thursday, so the first week is cut to 1 to 4; full weeks run from Monday
  // to Sunday.
  EXPECT_EQ(weeks(Date(2026, 1, 1), Date(2026, 1, 20)), (W{{1, 4}, {5, 11}, {12, 18}, {19, 20}}));
  // A week that crosses the end of a month is split there: 26 to 31 January, then 1 February
  // alone, then the next week.
  EXPECT_EQ(weeks(Date(2026, 1, 26), Date(2026, 2, 8)), (W{{26, 31}, {1, 1}, {2, 8}}));
  EXPECT_TRUE(weeks(Date(2026, 2, 1), Date(2026, 1, 1)).empty());

  Date s, e;
  // An empty end date means no limit, so the end comes from the other period. Periods with no day
  // in common give two empty dates.
  periodoEnPeriodo(Date(2026, 1, 1), Date(2026, 1, 31), Date(2026, 1, 15), Date(), s, e);
  EXPECT_EQ(s, Date(2026, 1, 15));
  EXPECT_EQ(e, Date(2026, 1, 31));
  periodoEnPeriodo(Date(2026, 1, 1), Date(2026, 1, 10), Date(2026, 1, 15), Date(2026, 1, 20), s, e);
  EXPECT_TRUE(s.isEmpty() && e.isEmpty());

  auto counter = diasEnPeriodo(Date(2026, 1, 1), Date(2026, 1, 31), false);
  agregarPeriodo(*counter, Date(2025, 12, 30), Date(2026, 1, 2));
  // Only 1 and 2 January fall inside the counted month.
  EXPECT_EQ(diasPeriodo(*counter), 2);
}

TEST(LocalSettings, FileLinesAndNames) {
  libtest::TempDir dir;
  // Names match without regard to case and values are stored in capitals. The first equals sign
  // splits the line, so a later one belongs to the value. Blanks around it and the carriage return
  // are dropped.
  std::string path = dir.write("locals.ini", "Impresora = epson\r\n=sin nombre\nsin igual\n  = x\nRuta=/srv/a=b\n");
  loadLocals(path);
  EXPECT_EQ(getLocals("IMPRESORA"), Value("EPSON"));
  EXPECT_EQ(getLocals("impresora"), Value("EPSON"));
  EXPECT_EQ(getLocals("ruta"), Value("/SRV/A=B"));
  EXPECT_EQ(getLocals("sin igual"), Value(""));
  // A missing file is no error.
  loadLocals(dir.file("missing.ini"));
  setLocals("Copias", 2);
  // A value set from code keeps its type, while those read from the file are text.
  EXPECT_EQ(getLocals("COPIAS"), Value(2));
}

TEST(LibraryOutput, StatusBarAndFieldMarks) {
  EXPECT_EQ(msgnw("Procesando..."), 0);
  EXPECT_EQ(runtime::statusBar().message(), "Procesando...");
  // The length includes the two marks, so 10 leaves 8 for the code, padded with blanks. A code
  // that is longer than its room is kept whole, as 12 in a length of 3. Either case of "S" gives
  // brackets, the other answers here give parentheses.
  struct Case {
    Value code;
    int length;
    const char* answer;
    const char* want;
  } cases[] = {
      {"CODIGO", 10, "s", "[CODIGO  ]"}, {"CODIGO", 10, "B", "(CODIGO  )"},
      {12, 3, "S", "[12]"},              {12, 2, "x", "(12)"},
  };
  for (const auto& c : cases) EXPECT_EQ(selitemMark(c.code, c.length, c.answer), c.want);
}

TEST(DevelopmentTools, FormatEditorPicksAField) {
  libtest::TempDir dir;
  libtest::TestDesktop desk;
  librarySettings().localTables = dir.path();
  LocalTable t({{"CODIGO", 'C', 8, 0}, {"DESC", 'C', 20, 0}, {"X", 'C', 1, 0}, {"LARGO", 'N', 3, 0}});
  t.appendRow({"PRECIO", "Precio de venta", "", 9});
  ASSERT_TRUE(writeDbf(t, dir.file("campos.dbf")));
  // These replies must be in place before xEditFmt runs, because the scripted editor calls the F4
  // handler at once: it picks row 1, then asks for the paper.
  desk.pressF4 = true;
  desk.picked = 1;
  desk.waitAnswer = "S";
  xEditFmt("etiqueta", "campos");
  ASSERT_EQ(desk.edited, std::vector<std::string>{"etiqueta.fmt"});
  // LARGO is 9, so 7 places are left for PRECIO between the marks.
  EXPECT_EQ(desk.typed, std::vector<std::string>{"[PRECIO ]"});
  EXPECT_EQ(desk.waits.back(), "Siempre o sólo papel Blanco (S|B) -> ");

  EXPECT_EQ(selitem(), "") << "no format editor is open";
  xEditFmt("etiqueta", "missing");
  EXPECT_EQ(desk.notices.back(), "No se pudo traer la información");

  // Returning true accepts the edit, and xbrowse then writes the rows back to the table on disk.
  desk.edit = [](BrowseData& d) {
    d.rows[0][1] = "Precio nuevo";
    return true;
  };
  xbrowse("campos");
  EXPECT_TRUE(desk.browsedEditable.back());
  auto back = readDbf(dir.file("campos.dbf"));
  ASSERT_TRUE(back);
  // Character fields come back padded to their width.
  EXPECT_EQ(rtrimText(back->row(0)[1].text()), "Precio nuevo");
  librarySettings().localTables = ".";
}

TEST(LibraryOutput, ShortcutMenusRunByName) {
  int runs = 0;
  runtime::registerProcedure("mimenu", [&](const runtime::Args&) { ++runs; });
  xPopUp("  mimenu ");
  EXPECT_EQ(runs, 1);
}

TEST(Scrambler, FixedSubstitutionOfTheSameLength) {
  std::string printable;
  for (char c = 32; c < 127; ++c) printable += c;
  std::string s = xencripta(printable);
  EXPECT_EQ(s.size(), printable.size());
  // As many different results as inputs means that no two characters share one.
  EXPECT_EQ(std::set<char>(s.begin(), s.end()).size(), printable.size()) << "a substitution, so it can be undone";
  // Key files' passwords are derived through it: the table never changes.
  EXPECT_EQ(s, R"(+Pu;`&Kp6[!Fk1V{Af,Qv<a'Lq7\"Gl2W|Bg-Rw=b(Mr8]#Hm3X}Ch.Sx>c)Ns9^$In4Y~Di/Ty?d*Ot:_%Jo5Z Ej0Uz@e)");
  EXPECT_EQ(xencripta("añ\n"), xencripta("a") + "ñ\n") << "what is not printable ASCII stays";
  // encripta works on exactly ten characters: shorter text is padded with blanks, longer text is
  // cut.
  EXPECT_EQ(encripta("abc"), xencripta("abc       "));
  EXPECT_EQ(encripta("abcdefghijkl"), xencripta("abcdefghij"));
}

}  // namespace
}  // namespace frame
