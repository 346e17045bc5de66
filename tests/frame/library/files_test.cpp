#include "frame/library/files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "runtime/call.h"
#include "runtime/screen.h"
#include "tests/frame/library/libtest.h"
#include "tests/support/scripted.h"

namespace frame {
namespace {

// The environment variable has to be set before a test calls getTempDir. The folder is a member,
// so it outlives TearDown and is deleted after it.
class Files : public ::testing::Test {
 protected:
  void SetUp() override { setenv("XDG_CACHE_HOME", dir.path().c_str(), 1); }
  void TearDown() override { unsetenv("XDG_CACHE_HOME"); }
  libtest::TempDir dir;
};

TEST_F(Files, WholeFilesCopiesAndRenames) {
  // The length is given because the text holds a zero byte; ñ takes two bytes, which makes 7.
  // Zero, CR and LF must come back unchanged.
  std::string bytes("a\0b\r\nñ", 7);
  EXPECT_EQ(WriteFileFromString(dir.file("x.xml"), bytes), 7);
  EXPECT_EQ(ReadStringfromFile(dir.file("x.xml")), bytes);
  EXPECT_EQ(ReadStringfromFile(dir.file("missing")), "");
  EXPECT_EQ(WriteFileFromString(dir.file("no/such/folder/x"), "z"), 0);

  EXPECT_EQ(copyfile(dir.file("x.xml"), dir.file("copia con blancos.xml")), 0);
  EXPECT_EQ(dir.read("copia con blancos.xml"), bytes);
  // Here 0 is success and 1 failure, the reverse of xrename below, which returns 1 when the file
  // was renamed.
  EXPECT_EQ(copyfile(dir.file("missing"), dir.file("y")), 1);

  dir.write("list.dbf", "data");
  EXPECT_EQ(xrename(dir.file("list.dbf")), 1);
  EXPECT_EQ(dir.read("list.bak"), "data");
  dir.write("list.dbf", "again");
  // list.bak is already there from the first call, so a second rename throws instead of
  // overwriting the older copy.
  EXPECT_THROW(xrename(dir.file("list.dbf")), LibraryError);
}

TEST_F(Files, NumberedTemporaryFiles) {
  std::string folder = getTempDir();
  EXPECT_EQ(folder, dir.path() + "/quorvel/");
  std::string first = getTempFile("xls");
  EXPECT_EQ(first, folder + getprogramname() + "-temp-001.xls");
  // A file held by another holder is in use: the next name is taken.
  int fd = open(first.c_str(), O_WRONLY);
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_EQ(getTempFile("xls"), folder + getprogramname() + "-temp-002.xls");
  close(fd);
  cleanTempFiles();
  EXPECT_EQ(access(first.c_str(), F_OK), -1) << "files not in use are cleaned";
}

TEST_F(Files, FolderListingAndTheRunningProgram) {
  dir.write("a.txt", "12345");
  dir.write("b.txt", "1");
  dir.write("c.dat", "");
  // The listing starts at one cell and xadir resizes it to a row per match: name, size, date and
  // time.
  auto listing = xarray(1, 1);
  EXPECT_EQ(xadir(dir.file("*.txt"), *listing), 2);
  EXPECT_EQ(xget(*listing, 1, 1), Value("a.txt"));
  EXPECT_EQ(xget(*listing, 1, 2), Value(5));
  EXPECT_TRUE(xget(*listing, 2, 3).isDate());
  EXPECT_EQ(xget(*listing, 2, 4).text().size(), 8u);
  EXPECT_EQ(xadir(dir.file("*.none"), *listing), 0);

  EXPECT_EQ(getprogramname(), "frame_library_test");
  // Ten characters of date, a blank and eight of time.
  EXPECT_EQ(xGetExeDate().size(), 19u);
  auto self = xdir();
  EXPECT_EQ(xget(*self, 1, 1), Value("frame_library_test"));
  EXPECT_TRUE(xget(*self, 1, 2).isNumber());
}

TEST_F(Files, OutsideProgramsRunWithoutAShell) {
  EXPECT_EQ(xrun("true"), 0);
  EXPECT_EQ(xrun("false"), 1);
  EXPECT_EQ(xrun("test 'a b' = \"a b\""), 0) << "quotes group words";
  // The comparison succeeds only if both sides stay the literal text $HOME.
  EXPECT_EQ(xrun("test $HOME = '$HOME'"), 0) << "no shell expands anything";
  // A program that cannot be started gives -1, which keeps it apart from a program's own exit
  // code.
  EXPECT_EQ(xrun("no-such-program-here"), -1);
  EXPECT_EQ(xShellOpen(dir.file("missing.pdf")), 0);
}

TEST_F(Files, DocumentsAndPrintJobs) {
  std::string name = dir.write("Carta.RTF", "{\\rtf1 hola}");
  // The extension is compared without regard to case, but the file must exist as well.
  EXPECT_TRUE(ChkParms(name));
  std::string other = dir.file("carta.txt");
  EXPECT_FALSE(ChkParms(other));
  std::string missing = dir.file("nada.rtf");
  EXPECT_FALSE(ChkParms(missing));
  EXPECT_EQ(xrtf2pdf(dir.file("carta.txt")), "");

  // An empty name becomes "dummy". The format is 1 for "rtf" and 0 for "qwr".
  outputfile("", "rtf");
  EXPECT_EQ(printJob().name, "dummy");
  EXPECT_EQ(printJob().format, 1);
  outputfile("listado", "qwr");
  EXPECT_EQ(printJob().name, "listado");
  EXPECT_EQ(printJob().format, 0);
  // The printer of a new TestDesktop is unset, which stands for a cancelled choice.
  libtest::TestDesktop desk;
  EXPECT_FALSE(xxprint("una línea")) << "a cancelled printer choice prints nothing";
  EXPECT_EQ(desk.printDialogs, 1);
}

TEST_F(Files, IconWrappers) {
  iniciarIconos();
  ASSERT_TRUE(getImageList());
  std::string png = platform::toPng(platform::fallbackIcon());
  getImageList()->loadimage("folder", dir.write("folder.png", png));
  getImageList()->loadimage("lock", dir.write("lock.png", png));
  EXPECT_EQ(existeIcono("folder   "), 1);
  // Asking whether a composite exists does not build it; overlay does. Both trim the blanks around
  // the names.
  EXPECT_EQ(existeIcono("folder.lock"), 0);
  overlay(" folder ", "lock ");
  EXPECT_EQ(existeIcono("folder.lock"), 1);
  std::shared_ptr<array> keys;
  int count = 0;
  getIconos(keys, count, false);
  EXPECT_EQ(count, 3);  // none, folder, lock: the composite is temporary
  // The array has more rows than icons, so the count, not rows(), tells how many are filled.
  EXPECT_EQ(keys->rows(), 5);
  getIconos(keys, count, true);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(xget(*keys, 4), Value("folder.lock"));
  EXPECT_EQ(getIcono("nothing"), getIcono("none"));
  // A twip is 1/1440 of an inch: at 96 pixels to the inch, 96 pixels are 1440 twips.
  EXPECT_EQ(convertPixelsToTwips(96, 0), db::Decimal(1440));
  // The fixture does not drop the shared list, so this test does it itself.
  sharedImageList().reset();
}

TEST_F(Files, FindsAnOpenWindowByItsTag) {
  testsupport::ScriptedDialogs dialogs;
  testsupport::ScriptedHost host;
  runtime::registerScreen("tprueba", [] {
    runtime::ScreenInfo info;
    info.module = "tprueba", info.className = "CT363", info.caption = "Prueba", info.programName = "TPrueba";
    return std::make_unique<runtime::Screen>(info);
  });
  runtime::Screen* found = nullptr;
  runtime::Screen* empty = nullptr;
  // The search runs while the scripted screen is open. "CT36" finds class "CT363" by its
  // beginning, and an empty tag matches too. The pointers are only compared after the call, never
  // followed, because the screen is closed by then.
  host.expect("tprueba", [&](runtime::Screen&) {
    found = findFormByTag("CT36");
    empty = findFormByTag("");
  });
  ASSERT_TRUE(runtime::call("tprueba"));
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found, empty);
  EXPECT_EQ(findFormByTag("CT36"), nullptr) << "closed windows are not found";
}

}  // namespace
}  // namespace frame
