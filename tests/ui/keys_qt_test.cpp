// Keys and pastes in the real window, offscreen, on a record of its own with a field and a
// cell of each kind that takes only some characters: a number under a picture, a price, a
// picture with literal characters, a date, a date and time, a code looked up, a text of a
// width; and on a window of every kind of field the program's screens declare. Every key and
// paste is taken, or refused with a word; a box never covers the field it is about nor the
// one the keyboard is in.
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include <map>
#include <tuple>

#include "app/modules.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

using runtime::Field;
using screens::Level;

constexpr const char* kNoProfile = "No existe \"Perfil\"..";
constexpr const char* kInvalid = "Valor inválido";
constexpr const char* kInvalidMoment = "Invalid DateTime";
constexpr const char* kNoSales = "Debe Indicarse Imputación de Ventas y Costo de Ventas";
constexpr const char* kDiscard = "¿Descarta modificaciones? (S/N)";
constexpr const char* kBreak = "El texto contiene un salto de línea";

QString qs(const std::string& text) { return QString::fromStdString(text); }

class Tteclas : public screens::MaintenanceScreen {
 public:
  Tteclas() : MaintenanceScreen(screens::maintenanceInfo("tteclas", "Teclas", "TTeclas", 907)) {
    Level& h = addLevel("TTEC", 907);
    addLevelField(h, "TecCod", db::integer(4), true, true).label("Código");
    addLevelField(h, "TecNom", db::text(20)).label("Nombre").capitals();
    addLevelField(h, "TecPro", db::decimal(5, 3)).label("Propio").mask("99.999");
    addLevelField(h, "TecVer", db::integer(4)).label("Verde").mask("999");
    addLevelField(h, "TecPrv", db::integer(6)).label("Proveedor").mask("999,999");
    addLevelField(h, "TecFec", db::date()).label("Fecha");
    addLevelField(h, "TecPer", db::integer(3)).label("Perfil").mask("999");
    addLevelField(h, "TecAvi", db::integer(1)).label("Aviso");
    h.lookups.push_back({.field = "TecPer", .table = "Perfil", .sql = "SELECT PerDes FROM TPER WHERE PerCod = ?",
                         .fill = {}, .params = {}, .blankPasses = true});
    addProgramPanel(h);
    Level& l = addLevel("TTEL", 908, &h);
    for (const char* key : {"LinTec", "LinNro"})
      addLevelField(l, key, db::integer(4), true, true).label("Línea");
    field("LinTec").hidden();
    addLevelField(l, "LinFec", db::date()).label("Fecha");
    addLevelField(l, "LinMom", db::dateTime()).label("Momento").mask("99/99/99 99:99");
    addLevelField(l, "LinPre", db::decimal(12, 4)).label("Precio");
    addLevelField(l, "LinPrv", db::integer(6)).label("Proveedor").mask("999,999");
    addLevelField(l, "LinPer", db::integer(3)).label("Perfil").mask("999");
    addLevelField(l, "LinTxt", db::text(10)).label("Nota");
    addLevelField(l, "LinPct", db::decimal(5, 2)).label("Por ciento").mask("999.99");
    l.lookups.push_back({.field = "LinPer", .table = "Perfil", .sql = "SELECT PerDes FROM TPER WHERE PerCod = ?",
                         .fill = {}, .params = {}, .blankPasses = true});
  }
  Level& lines() { return *levels()[1]; }
};

// A record opened on its key, as a currency is from its list: the key shows above the name
// and never takes the keyboard.
class Tavisos : public screens::MaintenanceScreen {
 public:
  Tavisos() : MaintenanceScreen(screens::maintenanceInfo("tavisos", "Avisos", "TAvisos", 909)) {
    Level& h = addLevel("TAVI", 909);
    addLevelField(h, "AviCod", db::integer(4), true, true).label("Código");
    addLevelField(h, "AviNom", db::text(40)).label("Nombre").capitals().rule([](Field& f) {
      if (f.trimmed() != "MAL") return true;
      runtime::message(kNoSales);
      return false;
    });
    addLevelField(h, "AviSim", db::text(5)).label("Símbolo");
    fixKeyFromParam(0);
  }
};

// A record whose fields all stand on pages, the last of which takes no input: Tab past its
// last field waits on the buttons, with no field in sight.
class Tpaginas : public screens::MaintenanceScreen {
 public:
  Tpaginas() : MaintenanceScreen(screens::maintenanceInfo("tpaginas", "Páginas", "TPaginas", 910)) {
    Level& h = addLevel("TPAG", 910);
    addLevelField(h, "PagCod", db::integer(4), true, true).label("Código").at({.page = "Uno"});
    addLevelField(h, "PagNom", db::text(20)).label("Nombre").at({.page = "Uno"});
    addLevelField(h, "PagObs", db::text(20)).label("Nota").at({.page = "Dos"});
    addLevelField(h, "PagVis", db::text(20)).label("Visto").displayOnly().at({.page = "Tres"});
  }
};

class KeysQt : public uitest::WindowTest {
 protected:
  void seed() override {
    db_->exec("CREATE TABLE TTEC (TecCod INTEGER NOT NULL PRIMARY KEY, TecNom CHAR(20) NOT NULL DEFAULT '', "
              "TecPro NUMERIC(5,3) NOT NULL DEFAULT 0, "
              "TecVer INTEGER NOT NULL DEFAULT 0, TecPrv INTEGER NOT NULL DEFAULT 0, "
              "TecFec DATE NOT NULL DEFAULT '0001-01-01', TecPer INTEGER NOT NULL DEFAULT 0, "
              "TecAvi INTEGER NOT NULL DEFAULT 0)");
    db_->exec("CREATE TABLE TTEL (LinTec INTEGER NOT NULL, LinNro INTEGER NOT NULL, "
              "LinFec DATE NOT NULL DEFAULT '0001-01-01', LinMom TEXT NOT NULL DEFAULT '0001-01-01 00:00:00', "
              "LinPre NUMERIC(12,4) NOT NULL DEFAULT 0, LinPrv INTEGER NOT NULL DEFAULT 0, "
              "LinPer INTEGER NOT NULL DEFAULT 0, LinTxt CHAR(10) NOT NULL DEFAULT '', "
              "LinPct NUMERIC(5,2) NOT NULL DEFAULT 0, PRIMARY KEY (LinTec, LinNro))");
    db_->exec("CREATE TABLE TPER (PerCod INTEGER NOT NULL PRIMARY KEY, PerDes CHAR(20) NOT NULL DEFAULT '')");
    db_->exec("INSERT INTO TPER (PerCod, PerDes) VALUES (1, 'CONTADO')");
    db_->exec("CREATE TABLE TAVI (AviCod INTEGER NOT NULL PRIMARY KEY, AviNom CHAR(40) NOT NULL DEFAULT '', "
              "AviSim CHAR(5) NOT NULL DEFAULT '')");
    db_->exec("INSERT INTO TAVI (AviCod, AviNom) VALUES (1, 'PESOS')");
    runtime::registerScreen("tteclas", [] { return std::make_unique<Tteclas>(); });
    runtime::registerScreen("tavisos", [] { return std::make_unique<Tavisos>(); });
    db_->exec("CREATE TABLE TPAG (PagCod INTEGER NOT NULL PRIMARY KEY, PagNom CHAR(20) NOT NULL DEFAULT '', "
              "PagObs CHAR(20) NOT NULL DEFAULT '', PagVis CHAR(20) NOT NULL DEFAULT '')");
    runtime::registerScreen("tpaginas", [] { return std::make_unique<Tpaginas>(); });
  }
  void open(std::function<void(ui::ScreenDialog&, Tteclas&)> body) {
    WindowTest::open("tteclas", [body](ui::ScreenDialog& d) { body(d, dynamic_cast<Tteclas&>(d.screen())); });
  }
  QTableView* grid(ui::ScreenDialog& d, Tteclas& s) { return d.viewFor(*s.lines().grid); }
  static QLineEdit* cellEditor(QTableView* view) {
    return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  }
  // A new record 1, Tab on field by field from its key to the one named.
  void toField(ui::ScreenDialog& d, Tteclas& s, const char* name) {
    retype("1");
    while (s.focused() != &s.field(name) && !d.finished()) press(Qt::Key_Tab);
  }
  // A new record 1 with its line 1, Tab on cell by cell to the one named: the grid has the
  // keyboard there, no editor open.
  void toCell(ui::ScreenDialog& d, Tteclas& s, const char* name) {
    toField(d, s, "TecAvi");
    press(Qt::Key_Tab);  // the header written, into its lines
    ASSERT_EQ(s.focused(), &s.field("LinNro"));
    type("1");
    while (s.focused() != &s.field(name) && !d.finished()) press(Qt::Key_Tab);
    ASSERT_EQ(cellEditor(grid(d, s)), nullptr);
    ASSERT_EQ(focus(), grid(d, s));
  }
  // A record 1 afresh, Tab on to the field or the cell named, and the body there.
  void openAt(const char* at, bool cell, const std::function<void(ui::ScreenDialog&, Tteclas&)>& body) {
    db_->exec("DELETE FROM TTEL");
    db_->exec("DELETE FROM TTEC");
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tteclas& s) {
      if (cell) toCell(d, s, at);
      else toField(d, s, at);
      body(d, s);
    });
  }
  // What a field's line or a cell's editor shows, where the keyboard is.
  QString typedText() {
    auto* line = qobject_cast<QLineEdit*>(focus());
    return line ? line->text() : QString("<no line has the keyboard>");
  }
  QString notice() const { return window_->messagePanel()->text(); }
  // Whether line 1 of record 1 is stored and meets the condition.
  bool stored(const std::string& condition) {
    return count("SELECT COUNT(*) FROM TTEL WHERE LinTec = 1 AND LinNro = 1 AND " + condition) == 1;
  }
  // Whether record 1 is stored and meets the condition.
  bool storedRecord(const std::string& condition) {
    return count("SELECT COUNT(*) FROM TTEC WHERE TecCod = 1 AND " + condition) == 1;
  }
};

// A paste into a grid's current cell that is not in edit goes into it as if typed, less the
// line break that ended it, as into a cell in edit, and is stored so; a text the cell cannot
// take is refused with a box, the cell as it was, its value stored as it was.
TEST_F(KeysQt, APasteIntoACurrentCellNotInEditGoesInAsTypedOrIsRefused) {
  struct Case {
    const char* cell;
    QString pasted;
    const char* told;     // nullptr: taken
    QString shown;          // what the cell's editor shows then
    std::string stored;     // what line 1 then holds
  };
  const Case cases[] = {
      {"LinPre", "99999999.9999\n", nullptr, "99999999.9999", "LinPre = 99999999.9999"},
      {"LinPre", "1,5", kInvalid, "", "LinPre = 0"},
      {"LinFec", "15/03/2024\r\n", nullptr, "15/03/2024", "LinFec = '2024-03-15'"},
      {"LinFec", "hoy", "Fecha inválida", "", "LinFec = '0001-01-01'"},
      {"LinMom", "05/03/24 09:30\n", nullptr, "05/03/24 09:30", "LinMom = '2024-03-05 09:30:00'"},
      {"LinMom", "mañana", kInvalidMoment, "", "LinMom = '0001-01-01 00:00:00'"},
      {"LinPrv", "001,234", nullptr, "001,234", "LinPrv = 1234"},
      {"LinPrv", "1234567", kInvalid, "", "LinPrv = 0"},
      {"LinTxt", "NOTA\n", nullptr, "NOTA", "RTRIM(LinTxt) = 'NOTA'"},
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + " " + c.pasted.toStdString());
    db_->exec("DELETE FROM TTEL");
    db_->exec("DELETE FROM TTEC");
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tteclas& s) {
      toCell(d, s, c.cell);
      clipboard->setText(c.pasted);
      press(Qt::Key_V, Qt::ControlModifier);
      QLineEdit* editor = cellEditor(grid(d, s));
      if (c.told) {
        EXPECT_EQ(boxes_, std::vector<std::string>{c.told});
        EXPECT_TRUE(editor == nullptr || !editor->isModified()) << "the cell keeps what it held";
      } else {
        EXPECT_TRUE(boxes_.empty()) << boxes_.front();
        ASSERT_NE(editor, nullptr) << "the cell opens for the paste";
        EXPECT_EQ(focus(), editor);
        EXPECT_EQ(editor->text(), c.shown);
      }
      press(Qt::Key_C, Qt::AltModifier);  // the line written
      press(Qt::Key_Escape);              // and committed
      press(Qt::Key_Escape);
    });
    EXPECT_TRUE(stored(c.stored));
  }
}

// A key typed that a field's or a cell's picture cannot take is refused with a passing
// notice on the status bar, never dropped without a word: a digit past a number's whole
// places, past a picture's last place, past a date's or a date and time's; a letter in a
// number. The keys it took stand, and are what Tab reads. A separator typed where the
// picture has one already says nothing.
TEST_F(KeysQt, AKeyThePictureCannotTakeIsRefusedWithANotice) {
  struct Case {
    const char* at;
    bool cell;
    const char* keys;
    QString shown;
    const char* told;  // nullptr: every key taken
    const char* value;  // what Tab reads
  };
  const Case cases[] = {
      {"TecPro", false, "100", "10", kInvalid, "10.000"},
      {"TecVer", false, "1000", "100", kInvalid, "100"},
      {"TecVer", false, "1x", "1", kInvalid, "1"},
      {"TecPrv", false, "1234567", "123,456", kInvalid, "123,456"},
      {"TecFec", false, "150320249", "15/03/2024", "Fecha inválida", "15/03/2024"},
      {"TecFec", false, "15/03/2024", "15/03/2024", nullptr, "15/03/2024"},
      {"LinPre", true, "123456789", "12345678", kInvalid, "12345678.0000"},
      {"LinPrv", true, "1234567", "123,456", kInvalid, "123,456"},
      {"LinFec", true, "150320249", "15/03/2024", "Fecha inválida", "15/03/2024"},
      {"LinMom", true, "05032409301", "05/03/24 09:30", kInvalidMoment, "05/03/24 09:30"},
      {"LinMom", true, "05/03/24 09:30", "05/03/24 09:30", nullptr, "05/03/24 09:30"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " " + c.keys);
    openAt(c.at, c.cell, [&](ui::ScreenDialog& d, Tteclas& s) {
      window_->notice({});
      type(std::string(1, c.keys[0]).c_str());  // in a cell, the first key opens its editor
      type(c.keys + 1);
      EXPECT_EQ(typedText(), c.shown);
      EXPECT_EQ(notice(), c.told ? c.told : "");
      press(Qt::Key_Tab);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(s.field(c.at).text(), c.value);
      for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
    });
  }
}

// A digit typed into a picture with literal characters stands where the field reads it, from
// the first key, in a field and in a cell: the digits right-aligned in the picture's places,
// zeros before them, as the field shows the value once left. A key among the digits (the
// cursor moved back, a Backspace, a Delete) keeps them so; Tab reads what was shown.
TEST_F(KeysQt, APictureWithLiteralsShowsTheDigitsWhereTheFieldReadsThem) {
  struct Case {
    const char* at;
    const char* keys;  // '<' moves the cursor left, '\b' is Backspace, '~' Delete
    std::vector<QString> shown;  // after each key
  };
  const Case cases[] = {
      {"TecPrv", "1", {"000,001"}},
      {"TecPrv", "12", {"000,001", "000,012"}},
      {"TecPrv", "1234", {"000,001", "000,012", "000,123", "001,234"}},
      {"TecPrv", "5", {"000,005"}},
      {"TecPrv", "1,234", {"000,001", "000,001", "000,012", "000,123", "001,234"}},
      {"TecPrv", "1234\b", {"000,001", "000,012", "000,123", "001,234", "000,123"}},
      {"TecPrv", "123<<9", {"000,001", "000,012", "000,123", "000,123", "000,123", "001,923"}},
      {"TecPrv", "123<<~", {"000,001", "000,012", "000,123", "000,123", "000,123", "000,013"}},
      {"LinPrv", "1234", {"000,001", "000,012", "000,123", "001,234"}},
      {"LinPrv", "5", {"000,005"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " " + c.keys);
    openAt(c.at, c.at[0] == 'L', [&](ui::ScreenDialog& d, Tteclas& s) {
      for (std::size_t i = 0; c.keys[i]; ++i) {
        switch (c.keys[i]) {
          case '<': press(Qt::Key_Left); break;
          case '\b': press(Qt::Key_Backspace); break;
          case '~': press(Qt::Key_Delete); break;
          default: type(std::string(1, c.keys[i]).c_str());
        }
        ASSERT_LT(i, c.shown.size());
        EXPECT_EQ(typedText(), c.shown[i]) << "after key " << i + 1;
      }
      press(Qt::Key_Tab);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(qs(s.field(c.at).text()), c.shown.back()) << "the value read";
      for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
    });
  }
}

// Tab past the last field, on a page that takes no input, waits on the first button and goes
// round the buttons in order; after the last it goes back to the level's first field, in the
// model as in the window, its page in front. Shift+Tab goes the other way: from that field
// to the last button, and from the first button to the level's last field.
TEST_F(KeysQt, TabGoesRoundTheButtonsAndBackToTheLevelsFirstField) {
  WindowTest::open("tpaginas", [&](ui::ScreenDialog& d) {
    runtime::Screen& s = d.screen();
    std::vector<QPushButton*> buttons;  // those Tab stops on, in the row's order
    for (const auto& b : s.buttons())
      if (QPushButton* w = d.buttonFor(b.id);
          w && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
        buttons.push_back(w);
    ASSERT_GE(buttons.size(), 3u);
    retype("1");
    press(Qt::Key_Tab);
    type("uno");
    press(Qt::Key_Tab);
    type("nota");
    press(Qt::Key_Tab);
    ASSERT_EQ(d.pages()->tabText(d.pages()->currentIndex()), "Tres");
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      if (i > 0) press(Qt::Key_Tab);
      EXPECT_EQ(focus(), buttons[i]) << "Tab " << i;
    }
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), d.editorFor(s.field("PagCod"))) << "after the last button";
    EXPECT_EQ(s.focused(), &s.field("PagCod"));
    EXPECT_EQ(d.pages()->tabText(d.pages()->currentIndex()), "Uno");
    press(Qt::Key_Backtab);
    EXPECT_EQ(focus(), buttons.back()) << "Shift+Tab from the first field";
    for (std::size_t i = buttons.size() - 1; i-- > 0;) {
      press(Qt::Key_Backtab);
      EXPECT_EQ(focus(), buttons[i]) << "Shift+Tab to " << i;
    }
    press(Qt::Key_Backtab);
    EXPECT_EQ(focus(), d.editorFor(s.field("PagObs"))) << "Shift+Tab from the first button";
    EXPECT_EQ(s.focused(), &s.field("PagObs"));
    EXPECT_EQ(d.pages()->tabText(d.pages()->currentIndex()), "Dos");
    EXPECT_EQ(shown(d, "PagObs"), "nota");
    for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
  });
}

// A minus where the picture has no sign, and a text past what its field holds, by every road
// into a field or a cell: typed, pasted into a field, pasted into a current cell not in edit
// and into a cell in edit. The minus is refused with "Valor inválido", in passing as a key
// (the keys typed with it stand) and in a box as a paste (the line as it was); a text keeps
// the characters that fit, with a passing notice of how many the field holds; a paste with a
// line break inside it is refused whole, with its box. What is stored is what was shown.
TEST_F(KeysQt, AMinusWithoutASignAndATextPastItsRoomAreToldOnEveryRoad) {
  enum class Road { Typed, Pasted };
  struct Case {
    const char* at;
    Road road;
    const char* first;  // typed before the road (a cell's first key opens its editor)
    QString input;
    const char* shown;   // what the line then shows; nullptr: what it held
    const char* notice;  // the passing notice
    const char* box;     // nullptr: none
    std::string stored;  // what the record, or its line 1, then holds
  };
  const char* room10 = "El campo admite hasta 10 caracteres";
  const char* room20 = "El campo admite hasta 20 caracteres";
  const Case cases[] = {
      {"TecVer", Road::Typed, "", "-12", "12", kInvalid, nullptr, "TecVer = 12"},
      {"TecVer", Road::Typed, "", "1-2", "12", kInvalid, nullptr, "TecVer = 12"},
      {"TecPro", Road::Typed, "", "-1.5", "1.5", kInvalid, nullptr, "TecPro = 1.5"},
      {"TecPrv", Road::Typed, "", "-12", "000,012", kInvalid, nullptr, "TecPrv = 12"},
      {"TecNom", Road::Typed, "", "abcdefghijklmnopqrstu", "ABCDEFGHIJKLMNOPQRST", room20, nullptr,
       "RTRIM(TecNom) = 'ABCDEFGHIJKLMNOPQRST'"},
      {"TecVer", Road::Pasted, "", "-5", nullptr, "", kInvalid, "TecVer = 0"},
      {"TecPro", Road::Pasted, "", "-1", nullptr, "", kInvalid, "TecPro = 0"},
      {"TecPrv", Road::Pasted, "", "-000,012", nullptr, "", kInvalid, "TecPrv = 0"},
      {"TecNom", Road::Pasted, "", "camiseta manga corta talle xl grande", "CAMISETA MANGA CORTA", room20, nullptr,
       "RTRIM(TecNom) = 'CAMISETA MANGA CORTA'"},
      {"TecNom", Road::Pasted, "", "calle 1; \"x\"\nsegunda", nullptr, "", kBreak, "RTRIM(TecNom) = ''"},
      {"LinPer", Road::Typed, "", "-1", "1", kInvalid, nullptr, "LinPer = 1"},
      {"LinPct", Road::Typed, "", "-2.5", "2.5", kInvalid, nullptr, "LinPct = 2.5"},
      {"LinTxt", Road::Typed, "", "nota de once", "nota de on", room10, nullptr, "RTRIM(LinTxt) = 'nota de on'"},
      {"LinPer", Road::Pasted, "", "-1", nullptr, "", kInvalid, "LinPer = 0"},
      {"LinPct", Road::Pasted, "2", "-5", "2", "", kInvalid, "LinPct = 2"},
      {"LinTxt", Road::Pasted, "", "una nota larga de mas", "una nota l", room10, nullptr, "RTRIM(LinTxt) = 'una nota l'"},
      {"LinTxt", Road::Pasted, "a", "bcdefghijklmnop", "abcdefghij", room10, nullptr, "RTRIM(LinTxt) = 'abcdefghij'"},
      {"LinTxt", Road::Pasted, "", "una\nnota", nullptr, "", kBreak, "RTRIM(LinTxt) = ''"},
      {"LinTxt", Road::Pasted, "n", "ota\r\nde dos", "n", "", kBreak, "RTRIM(LinTxt) = 'n'"},
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.at) + " " + c.first + " " + c.input.toStdString());
    db_->exec("DELETE FROM TTEL");
    db_->exec("DELETE FROM TTEC");
    boxes_.clear();
    const bool cell = c.at[0] == 'L';
    open([&](ui::ScreenDialog& d, Tteclas& s) {
      if (cell) toCell(d, s, c.at);
      else toField(d, s, c.at);
      for (const char* k = c.first; *k; ++k) type(std::string(1, *k).c_str());
      const QString held = cell && !*c.first ? QString() : typedText();
      window_->notice({});
      if (c.road == Road::Typed) {
        for (QChar k : c.input) type(QString(k).toStdString().c_str());  // each to where the keyboard is then
      } else {
        clipboard->setText(c.input);
        press(Qt::Key_V, Qt::ControlModifier);
      }
      EXPECT_EQ(notice(), c.notice);
      EXPECT_EQ(boxes_, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{});
      QLineEdit* editor = cell ? cellEditor(grid(d, s)) : qobject_cast<QLineEdit*>(focus());
      if (c.shown) {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), c.shown);
      } else if (held.isNull()) {
        EXPECT_TRUE(editor == nullptr || !editor->isModified()) << "the cell keeps what it held";
      } else {
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), held) << "the line keeps what it held";
      }
      press(Qt::Key_Tab);
      press(Qt::Key_C, Qt::AltModifier);  // written
      for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);  // and committed
    });
    EXPECT_EQ(boxes_, c.box ? std::vector<std::string>{c.box} : std::vector<std::string>{}) << "once left";
    EXPECT_TRUE(cell ? stored(c.stored) : storedRecord(c.stored)) << c.stored;
  }
}

// A code its look-up refuses, in a field or a cell, stays selected once its box is answered,
// so that the next code typed takes its place instead of being added to it.
TEST_F(KeysQt, ACodeTheLookUpRefusedIsSelectedForTheNextOne) {
  for (const char* at : {"TecPer", "LinPer"}) {
    SCOPED_TRACE(at);
    db_->exec("DELETE FROM TTEL");
    db_->exec("DELETE FROM TTEC");
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tteclas& s) {
      if (at[0] == 'L') toCell(d, s, at);
      else toField(d, s, at);
      type("9");
      type("9");
      press(Qt::Key_Tab);
      EXPECT_EQ(boxes_, std::vector<std::string>{kNoProfile});
      ASSERT_EQ(s.focused(), &s.field(at));
      auto* line = qobject_cast<QLineEdit*>(focus());
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->selectedText(), "99");
      type("1");
      EXPECT_EQ(typedText(), "1");
      boxes_.clear();
      press(Qt::Key_Tab);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(s.field(at).integer(), 1);
      for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
    });
  }
}

// A date and time cell left with digits that make no date and time keeps the cursor, in edit
// with what was typed, with the passing notice "Invalid DateTime" and no box, as often as it
// is left; mended, it is taken and stored. Left with no digit, it is the empty date and time.
TEST_F(KeysQt, ADateAndTimeCellRefusesANonDateWithItsNotice) {
  open([&](ui::ScreenDialog& d, Tteclas& s) {
    toCell(d, s, "LinMom");
    type("3");
    type("1/04/24 10:00");
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}) {
      window_->notice({});
      press(key);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(notice(), kInvalidMoment);
      EXPECT_EQ(s.focused(), &s.field("LinMom"));
      ASSERT_NE(cellEditor(grid(d, s)), nullptr);
      EXPECT_EQ(focus(), cellEditor(grid(d, s)));
      EXPECT_EQ(typedText(), "31/04/24 10:00");
    }
    retype("30/04/24 10:00");
    press(Qt::Key_Tab);
    EXPECT_EQ(s.focused(), &s.field("LinPre"));
    press(Qt::Key_C, Qt::AltModifier);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_TRUE(stored("LinMom = '2024-04-30 10:00:00'"));
}

// A box never covers the field it is about nor the one the keyboard is in: a code refused in
// a field and in a cell; a long refusal; the discard question about the key of a record
// opened on it, asked while the keyboard is in the changed name just below the key.
TEST_F(KeysQt, ABoxCoversNeitherItsFieldNorTheKeyboards) {
  using Road = std::function<void(ui::ScreenDialog&, runtime::Screen&)>;
  struct Case {
    const char* name;
    const char* module;
    Road road;
    const char* about;  // a field, or a cell of the lines
    const char* box;
  };
  const Case cases[] = {
      {"a field's code refused", "tteclas",
       [&](ui::ScreenDialog& d, runtime::Screen& s) {
         toField(d, dynamic_cast<Tteclas&>(s), "TecPer");
         type("9");
         press(Qt::Key_Tab);
       },
       "TecPer", kNoProfile},
      {"a cell's code refused", "tteclas",
       [&](ui::ScreenDialog& d, runtime::Screen& s) {
         toCell(d, dynamic_cast<Tteclas&>(s), "LinPer");
         type("9");
         press(Qt::Key_Tab);
       },
       "LinPer", kNoProfile},
      {"a long refusal", "tavisos",
       [&](ui::ScreenDialog&, runtime::Screen&) {
         retype("mal");
         press(Qt::Key_Tab);
       },
       "AviNom", kNoSales},
      {"the discard question", "tavisos",
       [&](ui::ScreenDialog&, runtime::Screen&) {
         retype("pesos uruguayos");
         answer(QMessageBox::No);
         press(Qt::Key_Backtab);
       },
       "AviCod", kDiscard},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("DELETE FROM TTEL");
    db_->exec("DELETE FROM TTEC");
    boxes_.clear();
    std::int64_t key = 1;
    WindowTest::open(c.module, [&](ui::ScreenDialog& d) {
      runtime::Screen& s = d.screen();
      QRect boxAt, aboutAt, keyboardAt;
      atBox = [&](QMessageBox& box) {
        boxAt = box.frameGeometry();
        QWidget* has = d.focusWidget();
        keyboardAt = QRect(has->mapToGlobal(QPoint(0, 0)), has->size());
        if (QWidget* w = d.editorFor(s.field(c.about))) {
          aboutAt = QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
        } else {
          QTableView* view = d.viewFor(*dynamic_cast<Tteclas&>(s).lines().grid);
          const QRect cell = view->visualRect(view->currentIndex());
          aboutAt = QRect(view->viewport()->mapToGlobal(cell.topLeft()), cell.size());
        }
      };
      c.road(d, s);
      atBox = nullptr;
      EXPECT_EQ(boxes_, std::vector<std::string>{c.box});
      ASSERT_FALSE(boxAt.isEmpty());
      EXPECT_FALSE(boxAt.intersects(aboutAt)) << "the box covers the field it is about";
      EXPECT_FALSE(boxAt.intersects(keyboardAt)) << "the box covers the field the keyboard is in";
      answerDefault_ = true;
      for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
      answerDefault_ = false;
    }, {&key});
  }
}

// A field of every kind the program's screens declare for typing into: a number under a
// picture, a text of one line of each width, mask and case, a memo. One of each: its line
// takes what any field so declared takes, wherever it stands.
class Declared : public runtime::Screen {
 public:
  Declared()
      : runtime::Screen(runtime::screenInfo(runtime::ScreenKind::Dialog, "tdeclarados", "Declarados", "TDeclarados",
                                            912)) {
    using Kind = std::tuple<int, int, int, std::string, bool, int>;
    std::map<Kind, std::string> kinds;  // and the first field declared so
    for (const auto& module : runtime::registeredScreens()) {
      if (module == "tdeclarados") continue;
      auto screen = runtime::makeScreen(module);
      for (const runtime::Field& f : screen->fields()) {
        const auto control = f.controlKind();
        const db::Type type = f.spec().type;
        if (f.isDisplayOnly() || (control != runtime::Control::Text && control != runtime::Control::Edit)) continue;
        if (type != db::Type::Text && (f.maskText().empty() || (type != db::Type::Integer && type != db::Type::Decimal)))
          continue;
        kinds.emplace(Kind{static_cast<int>(type), f.spec().width, f.spec().scale, f.maskText(), f.isCapitals(),
                           static_cast<int>(control)},
                      module + " " + f.name());
      }
    }
    int i = 0;
    for (const auto& [kind, origin] : kinds) {
      const auto& [type, width, scale, mask, capitals, control] = kind;
      addField("D" + std::to_string(i++), db::Spec{static_cast<db::Type>(type), width, scale})
          .label(origin)
          .mask(mask)
          .capitals(capitals)
          .control(static_cast<runtime::Control>(control));
    }
  }
};

class EveryDeclaration : public uitest::WindowTest {
 protected:
  void seed() override {
    app::registerModules();
    runtime::registerScreen("tdeclarados", [] { return std::make_unique<Declared>(); });
  }
  QString notice() const { return window_->messagePanel()->text(); }
  // The field emptied, as loaded, and the keyboard in its line with all of it selected.
  QLineEdit* enter(ui::ScreenDialog& d, Field& f) {
    f.load(db::emptyValue(f.spec()));
    d.screen().refresh();
    auto* edit = qobject_cast<QLineEdit*>(d.editorFor(f));
    if (!edit) return nullptr;
    edit->setFocus();
    edit->selectAll();
    window_->notice({});
    boxes_.clear();
    return edit;
  }
  void paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_V, Qt::ControlModifier);
  }
};

// Every field so declared: a number whose picture has no sign refuses a minus typed
// ("Valor inválido" in passing, the line as it was) and pasted (in a box), and one whose
// picture has a sign takes it; a text pasted past what its field holds keeps the characters
// that fit, with a passing notice of how many, and a key typed into it full says the same;
// a paste with a line break inside it is refused whole. What the field then holds is what
// its line shows.
TEST_F(EveryDeclaration, AMinusWithoutASignIsRefusedAndNoTextIsCutWithoutAWord) {
  WindowTest::open("tdeclarados", [&](ui::ScreenDialog& d) {
    runtime::Screen& s = d.screen();
    ASSERT_FALSE(s.fields().empty());
    for (Field& f : s.fields()) {
      SCOPED_TRACE(f.labelText() + " " + f.maskText());
      const std::string& mask = f.maskText();
      if (f.spec().type != db::Type::Text) {
        QLineEdit* edit = enter(d, f);
        ASSERT_NE(edit, nullptr);
        const QString held = edit->displayText();
        type("-");
        if (mask.front() == '-' || mask.front() == '+') {
          type("1");
          EXPECT_EQ(notice(), "");
          d.commitTyped();
          EXPECT_TRUE(f.text().find('-') != std::string::npos) << f.text();
          continue;
        }
        EXPECT_EQ(edit->displayText(), held);
        EXPECT_EQ(notice(), kInvalid);
        edit->selectAll();
        paste("-1");
        EXPECT_EQ(boxes_, std::vector<std::string>{kInvalid});
        EXPECT_EQ(edit->displayText(), held);
        continue;
      }
      const bool digits = !mask.empty() && mask.find_first_not_of('9') == std::string::npos;
      const QString fits(static_cast<int>(f.textRoom()), digits ? '7' : 'A');
      const QString more(16, digits ? '8' : 'B');
      if (f.controlKind() == runtime::Control::Edit) {
        // A memo: told as the text reaches its field.
        auto* memo = qobject_cast<QPlainTextEdit*>(d.editorFor(f));
        ASSERT_NE(memo, nullptr);
        memo->setFocus();
        memo->selectAll();
        window_->notice({});
        paste(fits + more);
        d.commitTyped();
        EXPECT_EQ(notice(), qs(f.roomText()));
        EXPECT_EQ(qs(f.trimmed()), fits);
        EXPECT_EQ(memo->toPlainText(), fits);
        continue;
      }
      QLineEdit* edit = enter(d, f);
      ASSERT_NE(edit, nullptr);
      paste(fits + more);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(edit->text(), fits);
      EXPECT_EQ(notice(), qs(f.roomText()));
      window_->notice({});
      type(digits ? "8" : "B");
      EXPECT_EQ(edit->text(), fits);
      EXPECT_EQ(notice(), qs(f.roomText()));
      d.commitTyped();
      EXPECT_EQ(qs(f.trimmed()), fits);
      edit = enter(d, f);
      paste(digits ? "1\n2" : "A\nB");
      EXPECT_EQ(boxes_, std::vector<std::string>{kBreak});
      EXPECT_EQ(edit->text(), "");
    }
    for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
  });
}

// Every number field so declared, entered with all of it selected: a redraw before the
// first key (the program-name panel shown, a box answered) keeps all of it selected, a
// picture's empty sign place too, so that the key typed takes its place.
TEST_F(EveryDeclaration, ARedrawKeepsAWholeSelectionForTheKeyThatReplacesIt) {
  WindowTest::open("tdeclarados", [&](ui::ScreenDialog& d) {
    runtime::Screen& s = d.screen();
    int signs = 0;
    for (Field& f : s.fields()) {
      if (f.spec().type != db::Type::Integer || f.isDisplayOnly()) continue;
      SCOPED_TRACE(f.labelText() + " " + f.maskText());
      QLineEdit* edit = enter(d, f);
      ASSERT_NE(edit, nullptr);
      if (!f.maskText().empty() && f.maskText().front() == '-') ++signs;
      s.refresh();
      QApplication::processEvents();
      EXPECT_EQ(edit->selectedText().size(), edit->displayText().size()) << edit->displayText().toStdString();
      type("7");
      d.commitTyped();
      EXPECT_EQ(f.integer(), 7) << edit->displayText().toStdString();
    }
    EXPECT_GT(signs, 0);
    for (int i = 0; i < 3 && !d.finished(); ++i) press(Qt::Key_Escape);
  });
}

}  // namespace
