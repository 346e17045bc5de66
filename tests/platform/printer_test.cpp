/*
 * Prints listings and raw text to names ending in .pdf, then reads the written files back as bytes
 * to check their signature, page count and permissions. Text layout needs a live Qt application,
 * so each test calls app() before it prints. The helpers read() and pages() look at the raw PDF,
 * with no PDF library in between.
 */
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/launcher.h"
#include "tests/frame/library/libtest.h"

namespace platform {
namespace {

// One application for the whole process, built at the first call. Qt keeps references to argc and
// argv, so these are static too, and the platform must be set before the constructor picks its
// plugin.
QGuiApplication& app() {
  static int argc = 1;
  static char name[] = "printer_test";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication a(argc, argv);
  return a;
}

std::string read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

int pages(const std::string& pdf) {
  int n = 0;
  // The page tree's own node, "/Type /Pages", begins with the same text, so the twelfth character
  // decides and only single pages are counted.
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
  return n;
}

TEST(Printer, ListingToAPdfPrinterName) {
  app();
  EXPECT_TRUE(isPdfPrinter("/tmp/x.pdf"));
  EXPECT_FALSE(isPdfPrinter("Epson_LX300"));
  std::string path = makeTempFile("listado-", ".pdf");
  std::vector<std::string> lines;
  for (int i = 1; i <= 150; ++i) lines.push_back("Línea " + std::to_string(i));
  std::string error;
  ASSERT_TRUE(printListing(path, lines, {"Reporte"}, error)) << error;
  std::string pdf = read(path);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_GE(pages(pdf), 2) << "lines that do not fit go on further pages";

  // The same path is written again: one page now shows that the listing's pages were replaced, not
  // added to.
  ASSERT_TRUE(printRaw(path, "una\r\nsola hoja\n", error)) << error;
  EXPECT_EQ(pages(read(path)), 1);
  std::remove(path.c_str());

  EXPECT_FALSE(printListing("No_Existe_Esta_Impresora", lines, {}, error));
  EXPECT_FALSE(error.empty());
}

// A listing written to a PDF name is the owner's alone under any umask, a file made anew
// as one that was there readable by others; one that cannot be opened is told.
TEST(Printer, AListingsPdfIsTheOwnersAlone) {
  app();
  libtest::TempDir dir;
  const std::string made = dir.file("nuevo.pdf"), there = dir.write("viejo.pdf", "viejo");
  // Set outright, so the old file starts out readable by others whatever umask the test was run
  // under.
  chmod(there.c_str(), 0644);
  // The umask belongs to the whole process, so the former one is kept and put back after the loop.
  const mode_t previous = umask(022);
  std::string error;
  for (const std::string& path : {made, there}) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(printListing(path, {"Línea 1"}, {"Reporte"}, error)) << error;
    struct stat st{};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(read(path).substr(0, 5), "%PDF-");
  }
  umask(previous);
  EXPECT_FALSE(printListing(dir.file("no/existe.pdf"), {"Línea 1"}, {}, error));
  EXPECT_EQ(error, "no se pudo abrir " + dir.file("no/existe.pdf") + ": no existe el archivo o la carpeta");
}

}  // namespace
}  // namespace platform
