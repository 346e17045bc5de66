// The export library wired to the screen run time: the grid export menu on a real pick
// list's header, the export dialog as a screen called by name, and what the start-up sets.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/export/gridexport.h"
#include "frame/export/gridsource.h"
#include "frame/export/register.h"
#include "frame/export/spreadsheet.h"
#include "frame/export/wexpxls.h"
#include "frame/library/classes.h"
#include "frame/library/dbf.h"
#include "frame/library/files.h"
#include "frame/library/settings.h"
#include "frame/library/text.h"
#include "frame/services/services.h"
#include "frame/services/workstation.h"
#include "frame/startup/settings.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "screens/origins/picklists.h"
#include "screens/picklist/picklist.h"
#include "tests/db/dbtest.h"
#include "tests/frame/library/libtest.h"
#include "tests/platform/zipread.h"
#include "tests/support/scripted.h"
#include "tests/support/testdb.h"

namespace {

using runtime::Key;
using runtime::Screen;
using testsupport::typeInto;

// The printer layer draws with Qt's painter.
void gui() {
  // QGuiApplication keeps references to argc and argv, so they must live as long as the
  // application. The statics also mean that one application serves every test, since Qt allows a
  // single instance per process.
  static int argc = 1;
  static char name[] = "frame_export_wiring_test";
  static char* argv[] = {name, nullptr};
  // The platform plugin is chosen when the application is constructed, so the variable has to be
  // set before it. The offscreen plugin needs no display.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QGuiApplication app(argc, argv);
}

// Counts page objects by searching the raw text of the PDF. The page tree node "/Type /Pages"
// begins with the same eleven characters, so twelve are compared to leave it out: one tree node
// and two pages give three matches and a count of 2.
int pdfPages(const std::string& pdf) {
  int n = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
  return n;
}

// What the export library is set to by the program, undone after each test.
class Wired : public ::testing::Test {
 protected:
  // Installs the hooks a running program would have, with an opener that records the path and
  // reports success.
  void SetUp() override {
    gui();
    setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
    frame::registerExportScreens();
    frame::installGridMenu();
    frame::setWorkbookOpener([this](const std::string& path, std::string&) {
      opened.push_back(path);
      return true;
    });
  }
  // These hooks are global and outlive the fixture. The opener captures this, so leaving it
  // installed would make a later export write into a destroyed object.
  void TearDown() override {
    frame::setExportDialogRunner(nullptr);
    frame::setWorkbookOpener(nullptr);
    runtime::setGridMenuHandler(nullptr);
    unsetenv("XDG_CACHE_HOME");
  }

  // The export dialog as a user fills it: a name, a format, then Tab on the format list.
  void answerDialog(std::string name, std::string format) {
    // The script runs later, when the dialog is shown, so name and format are captured by copy. A
    // test must call this before the action that opens the dialog.
    host.expect("wexpxls", [name, format](Screen& s) {
      typeInto(s, frame::WExpXlsScreen::kFileField, name);
      s.tab();  // ENTER in the name moves on to the format list
      ASSERT_EQ(s.focused(), &s.field(frame::WExpXlsScreen::kFormatField));
      EXPECT_TRUE(s.type(s.field(frame::WExpXlsScreen::kFormatField), format));
      s.tab();
      EXPECT_TRUE(s.isClosed()) << "Tab on the format list confirms";
    });
  }

  // Runs the dialog by name and answers what the caller's variables hold afterwards.
  std::pair<std::string, std::string> callDialog(std::string format, std::function<void(frame::WExpXlsScreen&)> script) {
    // The cast to a reference throws if another kind of screen is shown under this name, so a
    // script cannot run on the wrong one.
    host.expect("wexpxls", [script](Screen& s) { script(dynamic_cast<frame::WExpXlsScreen&>(s)); });
    // A recognisable starting value: finding it in the result would mean that the dialog wrote
    // nothing back. Both variables are passed by address and read after the call returns.
    std::string file = "sin cambios";
    EXPECT_TRUE(runtime::call("wexpxls", {&file, &format}));
    return {file, format};
  }

  libtest::TempDir dir;
  libtest::TestDesktop desk;
  testsupport::ScriptedDialogs dialogs;
  testsupport::ScriptedHost host;
  std::vector<std::string> opened;
};

// ---- the origin pick list, on both backends ----

class OriginListExport : public Wired, public ::testing::WithParamInterface<db::Backend> {
 protected:
  // The base class goes first, since it prepares Qt, the cache folder and the hooks. When the
  // backend is not available the function returns early, with the services and the list not
  // registered.
  void SetUp() override {
    Wired::SetUp();
    frame::setWorkstationNameOverride(testsupport::kWorkstation);
    db_ = std::make_unique<testsupport::TestDatabase>(GetParam());
    if (!db_->available()) return;
    frame::registerServices();
    screens::registerWselorig();
  }
  // Undoes SetUp in reverse: the database goes first, then the workstation name, then the hooks of
  // the base class.
  void TearDown() override {
    db_.reset();
    frame::setWorkstationNameOverride(std::nullopt);
    Wired::TearDown();
  }
  // Origins 1..n, "ORIGEN <n>".
  void origins(int n) {
    // The recursive query counts from 1 up to n, so origins(4) adds "ORIGEN 1" to "ORIGEN 4". Its
    // first row does not depend on n, so a count below 1 would still insert one origin.
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
              "SELECT i + 1 FROM n WHERE i < " + std::to_string(n) + ") SELECT i, 'OR', 'ORIGEN ' || i FROM n");
  }
  // Opens the list, lets the script move in it, right-clicks a column header and takes
  // the menu's bar; answers the rows the list held then.
  int exportFromList(int bar, std::function<void(screens::PickList&)> before = {}) {
    // The desktop answers the menu with this choice, so it is set before the list opens. Bar 1
    // prints, bar 2 opens the export dialog and bar 3 opens the spreadsheet.
    desk.menuChoice = bar;
    // Stays at -1 if the script does not run, which no real row count can equal.
    int rows = -1;
    host.expect("wselorig", [&](Screen& s) {
      auto& list = dynamic_cast<screens::PickList&>(s);
      // Moving in the list can load more rows, so the script acts before the rows are counted.
      if (before) before(list);
      rows = list.list().rowCount();
      list.headerMenu(1);
      EXPECT_EQ(list.list().rowCount(), rows) << "the export leaves the list as it was";
      EXPECT_FALSE(s.isClosed());
    });
    std::int64_t chosen = 0;
    // The list is left without choosing an origin, and the call by name still succeeds.
    EXPECT_TRUE(runtime::call("wselorig", {&chosen}));
    EXPECT_EQ(desk.menus.back(), frame::gridmenuBars());
    return rows;
  }
  std::unique_ptr<testsupport::TestDatabase> db_;
};

TEST_P(OriginListExport, ToAFileThroughTheExportDialog) {
  db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (3, 'UY', 'URUGUAY'), "
            "(5, 'AR', 'ARGENTINA'), (40, 'ES', 'ESPAÑA')");
  // The dialog opens from inside the list's script, so its answer has to be registered before the
  // list is shown.
  answerDialog(dir.file("origenes"), "TXT");
  exportFromList(2);
  // The names are recorded in the order the screens were shown: the list first, then the dialog it
  // opened.
  EXPECT_EQ(host.shown, (std::vector<std::string>{"wselorig", "wexpxls"}));
  // The text format puts tabs between columns, quotes around texts but not numbers, and CR LF
  // after each row, the last one included. The typed name comes back in capitals with the
  // extension added.
  EXPECT_EQ(frame::ReadStringfromFile(dir.file("ORIGENES.TXT")),
            "3\t\"UY\"\t\"URUGUAY\"\r\n5\t\"AR\"\t\"ARGENTINA\"\r\n40\t\"ES\"\t\"ESPAÑA\"\r\n");

  answerDialog(dir.file("origenes"), "DBF");
  exportFromList(2);
  auto table = frame::readDbf(dir.file("ORIGENES.DBF"));
  ASSERT_TRUE(table);
  std::vector<std::string> names;
  for (const auto& c : table->columns()) names.push_back(c.name);
  // A dBASE field name holds at most ten characters, so the heading ABREVIACI_N loses its final N.
  // The accented letter had already become an underscore.
  EXPECT_EQ(names, (std::vector<std::string>{"ORIGEN", "ABREVIACI_", "DESCRIPCI_"}));
  ASSERT_EQ(table->rowCount(), 3u);
  // Rows count from zero, so this is the third origin inserted, number 40.
  EXPECT_EQ(table->row(2)[0], frame::Value(40));
  // Character fields are padded with blanks to their full width, so the text is trimmed before it
  // is compared.
  EXPECT_EQ(frame::rtrimText(table->row(2)[2].text()), "ESPAÑA");
  EXPECT_EQ(frame::micursor(), nullptr) << "the export closes its work table";
  EXPECT_TRUE(db_->reporter().errors.empty());
}

TEST_P(OriginListExport, DialogLeftWithCerrarExportsNothing) {
  origins(4);
  // A name is typed before leaving, so what stops the export is Cerrar and not an empty field.
  host.expect("wexpxls", [this](Screen& s) {
    typeInto(s, frame::WExpXlsScreen::kFileField, dir.file("nada"));
    s.button("Cerrar")->press();
  });
  EXPECT_EQ(exportFromList(2), 4);
  // XLS is the format the dialog starts with, so this is the file that confirming would have led
  // to.
  EXPECT_FALSE(frame::fileExists(dir.file("NADA.XLS")));
  EXPECT_EQ(desk.printDialogs, 0);
}

TEST_P(OriginListExport, PrinterListingHoldsTheRowsLoaded) {
  origins(99);
  desk.printer = dir.file("origenes.pdf");
  // The first page of the list only, then every row after going to the last.
  int firstPage = exportFromList(1);
  // The list loads its rows by pages, and the listing prints what is loaded. Of the 99 origins,
  // fewer than 20 are there at first.
  EXPECT_LT(firstPage, 20);
  EXPECT_EQ(pdfPages(dir.read("origenes.pdf")), 1);
  // Both runs print to the same path. Removing the first file makes sure that the next page count
  // is taken from the second listing.
  std::remove(dir.file("origenes.pdf").c_str());
  // Going to the last row makes the list load all 99 origins before the menu is opened.
  EXPECT_EQ(exportFromList(1, [](screens::PickList& p) { p.doLast(); }), 99);
  // A heading and 99 lines in a 9-point font: two pages of some 50 to 90 lines.
  EXPECT_EQ(pdfPages(dir.read("origenes.pdf")), 2);
  EXPECT_EQ(desk.printDialogs, 2);
}

TEST_P(OriginListExport, OpensTheListInTheSpreadsheet) {
  db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (7, 'AL', 'ALEMANIA')");
  exportFromList(3);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(opened[0].ends_with(".xlsx")) << opened[0];
  // The opener receives a full path while dir.read takes a name inside the folder, so the folder
  // and the slash after it are cut off.
  auto book = zipread::members(dir.read(opened[0].substr(dir.path().size() + 1)));
  // Stops here if the member is missing; the loop below would otherwise insert an empty one
  // through the index operator and report each text as absent. An xlsx book can keep its cell
  // texts in this shared table.
  ASSERT_TRUE(book.count("xl/sharedStrings.xml")) << "no workbook at " << opened[0];
  // The headings keep all eleven characters here, unlike the DBF field names.
  for (const char* text : {"ORIGEN", "ABREVIACI_N", "DESCRIPCI_N", "ALEMANIA"})
    EXPECT_NE(book["xl/sharedStrings.xml"].find(text), std::string::npos) << text;
}

// Instantiates the tests above for the backends; SetUp gets the one in turn through GetParam().
QUORVEL_ON_BACKENDS(OriginListExport);

// ---- the export dialog as a screen ----

TEST_F(Wired, DialogIsAScreenOfTheFrame) {
  // An empty format leaves the choice to the user: the list is enabled and starts on XLS. A caller
  // that passes a format gets a fixed one, as the chooser test shows with RTF.
  callDialog("", [](frame::WExpXlsScreen& s) {
    EXPECT_EQ(s.info().className, "CW549");
    EXPECT_EQ(s.caption(), "Exportación a un archivo");
    EXPECT_EQ(s.kind(), runtime::ScreenKind::Dialog);
    EXPECT_EQ(s.helpTopic(), 262693);
    EXPECT_FALSE(s.panelVisible());
    // The panel starts hidden and F2 brings it up.
    s.key(Key::F2);
    EXPECT_TRUE(s.panelVisible());
    std::vector<std::string> bars;
    for (const auto& b : s.menuBar().pads.at(0).bars) bars.push_back(b.caption);
    EXPECT_EQ(bars, (std::vector<std::string>{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Seleccionar"}));
    std::vector<std::string> buttons;
    for (const auto& b : s.buttons()) buttons.push_back(b.id + ":" + b.tooltip);
    EXPECT_EQ(buttons, (std::vector<std::string>{"Seleccionar:Seleccionar", "Confirmar:Confirmar",
                                                 "Cerrar:Cerrar", "Ayuda:Ayuda"}));
    const auto& list = s.formatField().choiceList();
    ASSERT_EQ(list.size(), 7u);
    // The blank at the end belongs to the caption, so trimming it would break the match.
    EXPECT_EQ(list[1].caption, "Microsoft Excel version 5.0 worksheet ");
    EXPECT_TRUE(s.formatField().isEnabled());
    EXPECT_EQ(s.formatField().trimmed(), "XLS");
    s.key(Key::F5);  // Renovar only redraws
    EXPECT_FALSE(s.isClosed());
  });
}

TEST_F(Wired, ConfirmingReturnsTheCompletedNameAndFormat) {
  struct Case {
    const char* typed;
    const char* format;
    std::function<void(Screen&)> confirm;
    const char* file;
  };
  auto tabOnList = [](Screen& s) { s.focus(s.field("formato")), s.tab(); };
  auto altC = [](Screen& s) { s.key(Key::AltC); };
  auto menu = [](Screen& s) { s.menuBar().find("Acciones", "Confirmar")->run(); };
  const Case cases[] = {
      {"ventas", "XL5", tabOnList, "VENTAS.XLS"},
      {"ventas", "DAT", altC, "VENTAS.DAT"},
      {"Datos.xls", "XLS", menu, "DATOS.XLS"},
      {"DATOS.CSV", "TXT", tabOnList, "DATOS.CSV.TXT"},
  };
  for (const auto& c : cases) {
    // Adds the typed name to any failure message, since all cases share the same checks.
    SCOPED_TRACE(c.typed);
    std::string typed = dir.file(c.typed);
    auto [file, format] = callDialog("", [&](frame::WExpXlsScreen& s) {
      typeInto(s, "archivo", typed);
      EXPECT_TRUE(s.type(s.formatField(), c.format));
      c.confirm(s);
      EXPECT_TRUE(s.isClosed());
    });
    // The folders keep their case; only the name is put in capitals.
    EXPECT_EQ(file, dir.file(c.file));
    // The format comes back as chosen: XL5 stays XL5 although its file ends in .XLS.
    EXPECT_EQ(format, c.format);
  }
}

TEST_F(Wired, LongPathsAreKeptWhole) {
  std::string folder = dir.file("una carpeta con un nombre bastante largo");
  std::string typed = folder + "/listado de origenes";
  // Guards the test itself: were the path shorter, the checks below could pass without showing
  // that long names survive.
  ASSERT_GT(typed.size(), 60u);
  auto [file, format] = callDialog("TXT", [&](frame::WExpXlsScreen& s) {
    typeInto(s, "archivo", typed);
    s.key(Key::AltC);
  });
  // The folder was not created, and the dialog still confirms and returns the name, keeping the
  // folder's small letters.
  EXPECT_EQ(file, folder + "/LISTADO DE ORIGENES.TXT");
  EXPECT_EQ(format, "TXT");
}

TEST_F(Wired, RefusalsKeepTheDialogOpen) {
  std::string existing = dir.write("VENTAS.XLS", "viejo");
  // The answers to the overwrite question in the order they are used: No at the first Alt+C, Yes
  // at the second.
  desk.answers = {false, true};
  auto [file, format] = callDialog("", [&](frame::WExpXlsScreen& s) {
    // An empty name gets the model's message.
    s.focus(s.formatField());
    // Tab on the format list is a confirmation, and here it is refused because no name has been
    // typed.
    s.tab();
    EXPECT_FALSE(s.isClosed());
    EXPECT_EQ(dialogs.lastMessage(), "Debe ingresar el nombre del archivo");
    EXPECT_EQ(s.focused(), &s.fileField()) << "back to the name";
    // An existing file: No stays with the completed name, Yes returns it.
    typeInto(s, "archivo", dir.file("ventas"));
    s.key(Key::AltC);
    EXPECT_FALSE(s.isClosed());
    EXPECT_EQ(desk.titles.back(), "NORV");
    EXPECT_EQ(desk.questions.back(), "El archivo " + existing + " ya existe, ¿ desea sobreescribirlo ?");
    // After No the field already holds the folder and VENTAS.XLS, so the second Alt+C asks about
    // the same file without more typing.
    EXPECT_EQ(s.fileField().trimmed(), existing);
    s.key(Key::AltC);
    EXPECT_TRUE(s.isClosed());
  });
  EXPECT_EQ(file, existing);
  EXPECT_EQ(format, "XLS");
  EXPECT_EQ(dir.read("VENTAS.XLS"), "viejo") << "the dialog itself touches no file";
}

TEST_F(Wired, SeleccionarOpensTheChooserFromTheNameOnly) {
  // What the file chooser returns on its first and second use; the empty text stands for a
  // cancelled chooser.
  desk.files = {"/tmp/elegido.txt", ""};
  auto [file, format] = callDialog("RTF", [&](frame::WExpXlsScreen& s) {
    EXPECT_FALSE(s.formatField().isEnabled());
    EXPECT_EQ(s.formatField().trimmed(), "RTF");
    EXPECT_EQ(s.formatField().choiceList().back().caption, "Riched Text Format (RTF)");
    EXPECT_FALSE(s.type(s.formatField(), "XLS")) << "a fixed format cannot be changed";
    s.focus(s.formatField());
    s.key(Key::F4);
    EXPECT_TRUE(desk.fileDialogs.empty()) << "F4 on the format list does nothing";
    s.focus(s.fileField());
    s.key(Key::F4);
    ASSERT_EQ(desk.fileDialogs, std::vector<std::string>{"Seleccionar archivo"});
    // With the format fixed by the caller, the chooser offers that one file type.
    EXPECT_EQ(desk.offeredTypes, (std::vector<frame::FileType>{{"Riched Text Format", "RTF"}}));
    EXPECT_EQ(s.fileField().trimmed(), "/tmp/elegido.txt");
    // The button and the menu bar run the same event; a cancelled chooser empties the name.
    s.button("Seleccionar")->press();
    EXPECT_EQ(s.fileField().trimmed(), "");
  });
  // Leaving without confirming still writes to the caller's variable: it receives forty blanks,
  // not the text it held before the call.
  EXPECT_EQ(file, std::string(40, ' ')) << "left without confirming";
  EXPECT_EQ(format, "RTF");
}

// ---- what the start-up sets ----

TEST_F(Wired, StartEnvironmentLoadsTheLibrary) {
  // SetUp installed a menu handler, and an image list may remain from elsewhere. Both are cleared
  // so that finding them afterwards proves that startEnvironment set them.
  runtime::setGridMenuHandler(nullptr);
  frame::sharedImageList().reset();
  frame::setWorkstationNameOverride("CAJA01");
  Screen screen(runtime::ScreenInfo{});
  runtime::Field& workstation = screen.addField("puesto", db::text(10));
  EXPECT_TRUE(frame::startEnvironment(screen, workstation));
  EXPECT_TRUE(static_cast<bool>(runtime::gridMenuHandler()));
  ASSERT_NE(frame::sharedImageList(), nullptr);
  EXPECT_TRUE(frame::sharedImageList()->existsimage("none"));
  // The base TearDown does not touch the workstation name, so it is reset here to keep it from
  // reaching other tests.
  frame::setWorkstationNameOverride(std::nullopt);
}

TEST_F(Wired, SettingsFileFillsTheLibrarySettings) {
  // The library settings are one global object, so a copy is kept and put back between the two
  // halves and at the end.
  frame::LibrarySettings before = frame::librarySettings();
  frame::Settings s = frame::parseSettings(
      "mailServer = smtps://correo.example:465\nmailUser = avisos\nmailPassword = \"s3 cr\"\n"
      "mailFrom = avisos@example.com\nprinter = Epson_LX300\nlocalTables = /srv/norv/tablas\n");
  // The quotes around the value are dropped and the blank inside it is kept.
  EXPECT_EQ(s.mailPassword, "s3 cr");
  frame::applyLibrarySettings(s);
  const auto& lib = frame::librarySettings();
  EXPECT_EQ(lib.mailServer, "smtps://correo.example:465");
  EXPECT_EQ(lib.mailUser, "avisos");
  EXPECT_EQ(lib.mailPassword, "s3 cr");
  EXPECT_EQ(lib.mailFrom, "avisos@example.com");
  EXPECT_EQ(lib.printer, "Epson_LX300");
  EXPECT_EQ(lib.localTables, "/srv/norv/tablas");
  // Keys the file does not give keep the library's defaults.
  frame::librarySettings() = before;
  // This text gives no library key at all, so applying it must leave the earlier values in place.
  frame::applyLibrarySettings(frame::parseSettings("user = ana\n"));
  EXPECT_EQ(frame::librarySettings().localTables, before.localTables);
  EXPECT_EQ(frame::librarySettings().mailServer, before.mailServer);
  frame::librarySettings() = before;
}

}  // namespace
