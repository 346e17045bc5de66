// The maintenance pattern in its real window, offscreen, on a record of its own: a header
// with a key, a tall page, a second page and a page with a grid of lines. What the window
// shows when a box comes up, a page is chosen, a text is pasted or the cursor moves is
// what the record holds.
#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include "db/connection.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

using runtime::Field;
using screens::Level;

// Rows enough for a page to be taller than the window, even in columns side by side (two
// digits in their names).
constexpr int kFillers = 99;
constexpr const char* kNoCountry = "No existe \"Pais\"..";
constexpr const char* kNotHundred = "Los Porcentajes Deben Sumar 100";
constexpr const char* kBadNote = "Nota inválida";
constexpr const char* kCorrect = "¿Los datos son correctos? (S/N)";

// The fillers of the first page, and of the lines' page above the grid.
std::string filler(int i, char page = 'F') { return std::string("Caj") + page + std::to_string(100 + i).substr(1); }

class Tcaja : public screens::MaintenanceScreen {
 public:
  Tcaja() : MaintenanceScreen(screens::maintenanceInfo("tcaja", "Cajas", "TCaja", 905)) {
    Level& h = addLevel("TCAJ", 905);
    addLevelField(h, "CajCod", db::integer(4), true, true).label("Código").rule([](Field& f) {
      return f.integer() >= 1 || screens::outOfRange(f);
    });
    addLevelField(h, "CajDes", db::text(20)).label("Nombre").at({.page = "Datos"});
    addLevelField(h, "CajPai", db::integer(4)).label("País").at({.page = "Datos"}).rule([](Field& f) {
      if (f.integer() <= 5) return true;
      runtime::message(kNoCountry);
      return false;
    });
    for (int i = 1; i <= kFillers; ++i) addLevelField(h, filler(i), db::text(10)).label(filler(i)).at({.page = "Datos"});
    addLevelField(h, "CajUlt", db::integer(4)).label("Último").at({.page = "Datos"}).rule([](Field& f) {
      return f.integer() != 9 || screens::outOfRange(f);
    });
    addLevelField(h, "CajObs", db::text(20)).label("Nota").at({.page = "Otros"});
    for (int i = 1; i <= kFillers; ++i)
      addLevelField(h, filler(i, 'L'), db::text(10)).label(filler(i, 'L')).at({.page = "Líneas"});
    addProgramPanel(h);
    Level& l = addLevel("TCAL", 906, &h);
    for (const char* key : {"LinCaj", "LinNro"})
      addLevelField(l, key, db::integer(4), true, true).label("Días").at({.page = "Líneas"});
    field("LinCaj").hidden();
    field("LinNro").rule([](Field& f) { return f.integer() >= 1 || screens::outOfRange(f); });
    addLevelField(l, "LinFec", db::date()).label("Fecha").at({.page = "Líneas"});
    addLevelField(l, "LinNot", db::text(10)).label("Nota").at({.page = "Líneas"}).capitals().rule([](Field& f) {
      if (f.trimmed() != "MAL") return true;
      runtime::message(kBadNote);
      return false;
    });
    addLevelField(l, "LinPct", db::decimal(8, 4)).label("Porcentaje").at({.page = "Líneas"});
    // The row's write may ask first, as a product's factory codes do.
    l.afterConfirm = [this] { return !asks || runtime::ask(kCorrect, true); };
    // The lines written must add up to 100, as a payment-term profile's do.
    l.afterLevel = [this] {
      if (!sums) return true;
      auto& total = db::declare("TCAJA", "SUMA", "SELECT COALESCE(SUM(LinPct), 0) FROM TCAL WHERE LinCaj = ?",
                                {{db::integer(4)}, {db::decimal(12, 4)}});
      total.set(1, field("CajCod").integer());
      if (db::firstRow(total) && total.decimal(1) == db::Decimal(100)) return true;
      runtime::message(kNotHundred);
      return false;
    };
  }
  bool sums = false;
  bool asks = false;
  Level& lines() { return *levels()[1]; }
};

class PatternQt : public uitest::WindowTest {
 protected:
  void seed() override {
    std::string columns;
    for (int i = 1; i <= kFillers; ++i)
      for (char page : {'F', 'L'}) columns += ", " + filler(i, page) + " CHAR(10) NOT NULL DEFAULT ''";
    db_->exec("CREATE TABLE TCAJ (CajCod INTEGER NOT NULL PRIMARY KEY, CajDes CHAR(20) NOT NULL DEFAULT '', "
              "CajPai INTEGER NOT NULL DEFAULT 0" + columns + ", CajUlt INTEGER NOT NULL DEFAULT 0, "
              "CajObs CHAR(20) NOT NULL DEFAULT '')");
    db_->exec("CREATE TABLE TCAL (LinCaj INTEGER NOT NULL, LinNro INTEGER NOT NULL, "
              "LinFec DATE NOT NULL DEFAULT '0001-01-01', LinNot CHAR(10) NOT NULL DEFAULT '', "
              "LinPct NUMERIC(8,4) NOT NULL DEFAULT 0, PRIMARY KEY (LinCaj, LinNro))");
    runtime::registerScreen("tcaja", [] { return std::make_unique<Tcaja>(); });
  }
  void open(std::function<void(ui::ScreenDialog&, Tcaja&)> body) {
    WindowTest::open("tcaja", [body](ui::ScreenDialog& d) { body(d, dynamic_cast<Tcaja&>(d.screen())); });
  }
  static void clickTab(ui::ScreenDialog& d, const char* page) {
    QTabBar* bar = d.pages()->tabBar();
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == QString::fromUtf8(page)) return QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
    ADD_FAILURE() << "no page " << page;
  }
  static QString page(ui::ScreenDialog& d) { return d.pages()->tabText(d.pages()->currentIndex()); }
  // Wholly inside the part of the window that the scroll area shows.
  static bool inSight(ui::ScreenDialog& d, QWidget* w) {
    QWidget* port = d.scrollArea()->viewport();
    return w->isVisible() && port->rect().contains(QRect(w->mapTo(port, QPoint(0, 0)), w->size()));
  }
  // The grid's current cell wholly inside the part of the window the scroll area shows.
  static bool cellInSight(ui::ScreenDialog& d, QTableView* view) {
    QWidget* port = d.scrollArea()->viewport();
    const QRect cell = view->visualRect(view->currentIndex());
    return port->rect().contains(QRect(view->viewport()->mapTo(port, cell.topLeft()), cell.size()));
  }
  QTableView* grid(ui::ScreenDialog& d, Tcaja& s) { return d.viewFor(*s.lines().grid); }
  // The editor open on the grid's current cell, if any.
  static QLineEdit* cellEditor(QTableView* view) {
    return qobject_cast<QLineEdit*>(view->indexWidget(view->currentIndex()));
  }
  // A new record 1 with the cursor in its name.
  void newRecord(ui::ScreenDialog& d) {
    retype("1");
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), line(d, "CajDes"));
  }
  // Into the grid by its page's tab, then a line's days typed and the cursor on in the row to
  // the percentage, whose editor takes the text given.
  void typeLine(ui::ScreenDialog& d, Tcaja& s, const char* days, const char* percentage) {
    clickTab(d, "Líneas");
    typeLineHere(d, s, days, percentage);
  }
  // The same, the keyboard in the grid at the days already.
  void typeLineHere(ui::ScreenDialog& d, Tcaja& s, const char* days, const char* percentage) {
    ASSERT_EQ(focus(), grid(d, s));
    type(std::string(1, days[0]).c_str());  // the first key opens the cell's editor
    type(days + 1);
    for (int i = 0; i < 3; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(s.focused(), &s.field("LinPct"));
    type(std::string(1, percentage[0]).c_str());
    type(percentage + 1);
    ASSERT_NE(cellEditor(grid(d, s)), nullptr);
  }
  // Record 1 stored with one line, number 5 at 50 %.
  void storeLine() {
    db_->exec("INSERT INTO TCAJ (CajCod, CajDes) VALUES (1, 'UNA')");
    db_->exec("INSERT INTO TCAL (LinCaj, LinNro, LinPct) VALUES (1, 5, 50)");
  }
  // Into the grid by its page's tab, on to the first line's percentage, and 60 typed there.
  void retypeStoredLine(ui::ScreenDialog& d, Tcaja& s) {
    clickTab(d, "Líneas");
    for (int i = 0; i < 3; ++i) press(Qt::Key_Tab);
    ASSERT_EQ(s.focused(), &s.field("LinPct"));
    type("6");
    type("0");
  }
};

// A click on another page's tab takes the cursor to that page's first field as a click there
// would: the field left is validated, and a refusal keeps the page, the field, its text and
// the cursor, with the box over them.
TEST_F(PatternQt, APageTabValidatesTheFieldLeft) {
  open([&](ui::ScreenDialog& d, Tcaja& s) {
    newRecord(d);
    click(line(d, "CajPai"));
    retype("7");
    QString pageAtBox;
    QWidget* keyboardAtBox = nullptr;
    atBox = [&](QMessageBox&) {
      pageAtBox = page(d);
      keyboardAtBox = d.focusWidget();
    };
    clickTab(d, "Otros");
    EXPECT_EQ(boxes_, std::vector<std::string>{kNoCountry});
    EXPECT_EQ(pageAtBox, "Datos");
    EXPECT_EQ(keyboardAtBox, line(d, "CajPai"));
    EXPECT_EQ(page(d), "Datos");
    EXPECT_EQ(focus(), line(d, "CajPai"));
    EXPECT_EQ(s.focused(), &s.field("CajPai"));
    EXPECT_EQ(shown(d, "CajPai"), "7");
    boxes_.clear();
    retype("1");
    clickTab(d, "Otros");
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(page(d), "Otros");
    EXPECT_EQ(focus(), line(d, "CajObs"));
    EXPECT_EQ(s.focused(), &s.field("CajObs"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAJ"), 0);
}

// A box about a field comes with the field in sight and the cursor in it: the last field of
// the tall page, refused by Alt+C from the first, is scrolled to before the box, not after.
// A redraw of the window while the box is up (the menu bar's timer's, say) leaves them so.
TEST_F(PatternQt, ABoxComesWithItsFieldInSight) {
  open([&](ui::ScreenDialog& d, Tcaja&) {
    ASSERT_LT(d.scrollArea()->viewport()->height(), d.scrollArea()->widget()->sizeHint().height());
    newRecord(d);
    click(line(d, "CajUlt"));
    retype("9");
    click(line(d, "CajDes"));  // back to the top: the fields after it are validated again
    ASSERT_FALSE(inSight(d, line(d, "CajUlt")));
    bool sightAtBox = false;
    QWidget* keyboardAtBox = nullptr;
    atBox = [&](QMessageBox&) {
      d.sync();
      sightAtBox = inSight(d, line(d, "CajUlt"));
      keyboardAtBox = d.focusWidget();
    };
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Campo Último fuera de rango"});
    EXPECT_TRUE(sightAtBox);
    EXPECT_EQ(keyboardAtBox, line(d, "CajUlt"));
    EXPECT_EQ(focus(), line(d, "CajUlt"));
    press(Qt::Key_Escape);
  });
}

// A box about the very field the keyboard is in, the record scrolled away from it: Alt+C,
// which leaves the keyboard where it is, brings the field into sight before its box.
TEST_F(PatternQt, ABoxAboutTheKeyboardsOwnFieldScrolledAwayBringsItIntoSight) {
  open([&](ui::ScreenDialog& d, Tcaja& s) {
    ASSERT_LT(d.scrollArea()->viewport()->height(), d.scrollArea()->widget()->sizeHint().height());
    newRecord(d);
    click(line(d, "CajUlt"));
    retype("9");
    d.scrollArea()->verticalScrollBar()->setValue(0);  // the record scrolled back to its top
    ASSERT_FALSE(inSight(d, line(d, "CajUlt")));
    ASSERT_EQ(focus(), line(d, "CajUlt"));
    bool sightAtBox = false;
    atBox = [&](QMessageBox&) { sightAtBox = inSight(d, line(d, "CajUlt")); };
    press(Qt::Key_C, Qt::AltModifier);
    atBox = {};
    EXPECT_EQ(boxes_, std::vector<std::string>{"Campo Último fuera de rango"});
    EXPECT_TRUE(sightAtBox);
    EXPECT_EQ(s.focused(), &s.field("CajUlt"));
    EXPECT_EQ(focus(), line(d, "CajUlt"));
    press(Qt::Key_Escape);
  });
}

// Every road by which the model sends the keyboard to a field ends with that field in
// sight, the record scrolled away from it or not: a move from the key, which leaves the
// keyboard where it was, included.
TEST_F(PatternQt, TheKeyboardsFieldIsInSightWhereverTheModelSendsIt) {
  using Road = std::function<void(ui::ScreenDialog&, Tcaja&)>;
  auto scrolledDown = [](ui::ScreenDialog& d) {
    QScrollBar* bar = d.scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
  };
  struct Case {
    const char* road;
    Road go;
    const char* field;  // where the keyboard ends
    int record;         // the record then shown
  };
  const Case cases[] = {
      {"F8 from the key", [&](ui::ScreenDialog& d, Tcaja&) { scrolledDown(d); press(Qt::Key_F8); }, "CajCod", 2},
      {"Ctrl+End from the key",
       [&](ui::ScreenDialog& d, Tcaja&) { scrolledDown(d); press(Qt::Key_End, Qt::ControlModifier); }, "CajCod", 2},
      {"Seleccionar from the key",
       [&](ui::ScreenDialog& d, Tcaja&) { scrolledDown(d); click(d.buttonFor("Seleccionar")); }, "CajCod", 1},
      {"Esc from the lines",
       [&](ui::ScreenDialog& d, Tcaja& s) {
         clickTab(d, "Líneas");
         ASSERT_EQ(focus(), grid(d, s));
         scrolledDown(d);
         press(Qt::Key_Escape);
       },
       "CajCod", 1},
      {"a move's No, from a changed field at the foot",
       [&](ui::ScreenDialog& d, Tcaja&) {
         click(line(d, "CajUlt"));
         retype("5");
         scrolledDown(d);
         answer(QMessageBox::No);
         press(Qt::Key_F8);
       },
       "CajCod", 1},
      {"a page chosen from the foot of another",
       [&](ui::ScreenDialog& d, Tcaja&) {
         click(line(d, "CajUlt"));
         scrolledDown(d);
         clickTab(d, "Otros");
       },
       "CajObs", 1},
  };
  db_->exec("INSERT INTO TCAJ (CajCod, CajDes) VALUES (1, 'UNO')");
  db_->exec("INSERT INTO TCAJ (CajCod, CajDes) VALUES (2, 'DOS')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.road);
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tcaja& s) {
      ASSERT_LT(d.scrollArea()->viewport()->height(), d.scrollArea()->widget()->sizeHint().height());
      ASSERT_EQ(focus(), line(d, "CajCod"));
      c.go(d, s);
      EXPECT_EQ(s.focused(), &s.field(c.field));
      EXPECT_EQ(focus(), line(d, c.field));
      EXPECT_TRUE(inSight(d, line(d, c.field)));
      EXPECT_EQ(s.field("CajCod").integer(), c.record);
      press(Qt::Key_Escape);  // unsaved changes are dropped on the way out
    });
    EXPECT_TRUE(boxes_.empty() || std::string(c.road).find("No") != std::string::npos) << boxes_.front();
  }
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAJ WHERE CajUlt <> 0"), 0);
}

// A text pasted into a field or a cell loses the line break that ended it as it is pasted,
// and is stored as shown; a tab pasted is refused whole as it is pasted, the field as it was
// and the cursor in it, nothing stored.
TEST_F(PatternQt, APastedLineBreakIsDroppedAndATabRefused) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  open([&](ui::ScreenDialog& d, Tcaja& s) {
    newRecord(d);
    clipboard->setText("CAJA QUINCE\n");
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(shown(d, "CajDes"), "CAJA QUINCE");
    clickTab(d, "Líneas");  // the record written on the way into its lines
    ASSERT_EQ(focus(), grid(d, s));
    type("3");
    type("0");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(s.focused(), &s.field("LinNot"));
    type("N");  // the editor opens
    clipboard->setText("OTA\r\n");
    press(Qt::Key_V, Qt::ControlModifier);
    ASSERT_NE(cellEditor(grid(d, s)), nullptr);
    EXPECT_EQ(cellEditor(grid(d, s))->text(), "NOTA");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    press(Qt::Key_Escape);  // to the key: committed
    retype("2");
    press(Qt::Key_Tab);
    clipboard->setText("CAJA\tDOS");
    boxes_.clear();
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(boxes_, std::vector<std::string>{"El texto contiene una tabulación"});
    EXPECT_EQ(shown(d, "CajDes"), "");
    EXPECT_EQ(focus(), line(d, "CajDes"));
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAJ WHERE CajCod = 1 AND RTRIM(CajDes) = 'CAJA QUINCE'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinNro = 30 AND RTRIM(LinNot) = 'NOTA'"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAJ WHERE CajCod = 2"), 0);
}

// The cell or field drawn as current is where the keyboard is: a grid the cursor has left
// draws no current cell; a field clicked on the way to a refusal keeps no cursor or selection
// of its own; a date a cell refuses keeps its cell in edit, with the keyboard, until mended.
TEST_F(PatternQt, TheCursorIsDrawnWhereTheKeyboardIs) {
  open([&](ui::ScreenDialog& d, Tcaja& s) {
    QTableView* lines = grid(d, s);
    newRecord(d);
    clickTab(d, "Líneas");
    ASSERT_EQ(focus(), lines);
    EXPECT_FALSE(lines->selectionModel()->selectedIndexes().isEmpty());
    press(Qt::Key_Escape);  // to the key
    EXPECT_EQ(focus(), line(d, "CajCod"));
    EXPECT_TRUE(lines->selectionModel()->selectedIndexes().isEmpty());

    retype("0");
    click(line(d, "CajPai"));  // the key is validated on the way there, and refused
    EXPECT_EQ(boxes_, std::vector<std::string>{"Campo Código fuera de rango"});
    EXPECT_EQ(focus(), line(d, "CajCod"));
    EXPECT_FALSE(line(d, "CajPai")->hasSelectedText());
    boxes_.clear();

    retype("1");
    clickTab(d, "Líneas");
    type("3");
    type("0");
    press(Qt::Key_Tab);
    type("9");  // the first key opens the cell's editor
    type("9/99/9999");
    press(Qt::Key_Tab);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Fecha inválida"});
    EXPECT_EQ(s.focused(), &s.field("LinFec"));
    ASSERT_NE(cellEditor(lines), nullptr);
    EXPECT_EQ(focus(), cellEditor(lines));
    EXPECT_EQ(cellEditor(lines)->text(), "99/99/9999");
    boxes_.clear();
    press(Qt::Key_Home);
    type("01012024");
    press(Qt::Key_Tab);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(s.focused(), &s.field("LinNot"));
    EXPECT_EQ(s.field("LinFec").date(), db::Date(2024, 1, 1));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL"), 0);
}

// A leave that the lines' rule refuses, by Salir, Esc or the close box, with a line typed and
// its percentage still in edit: the rule judges the lines written, and the leave drops the
// line it does not write before the rule speaks, so that the box comes over the row as
// stored, empty, in sight, the keyboard at its first cell; nothing is stored, and the line
// typed again and confirmed lets the leave go through.
TEST_F(PatternQt, ARefusedLeaveShowsTheLineAsStored) {
  using Road = std::function<void(ui::ScreenDialog&)>;
  const std::pair<const char*, Road> roads[] = {
      {"Salir", [](ui::ScreenDialog& d) { click(d.buttonFor("Salir")); }},
      {"Esc", [this](ui::ScreenDialog&) { press(Qt::Key_Escape); }},
      {"the close box", [](ui::ScreenDialog& d) { d.close(); }},
  };
  int code = 0;
  for (const auto& [name, leave] : roads) {
    SCOPED_TRACE(name);
    boxes_.clear();
    ++code;
    open([&](ui::ScreenDialog& d, Tcaja& s) {
      s.sums = true;
      retype(std::to_string(code).c_str());
      press(Qt::Key_Tab);
      QTableView* lines = grid(d, s);
      clickTab(d, "Líneas");
      const int at = lines->currentIndex().row();
      const QStringList stored = row(lines, at);
      typeLineHere(d, s, "30", "100");
      ASSERT_TRUE(cellInSight(d, lines));
      d.scrollArea()->verticalScrollBar()->setValue(0);  // the record scrolled back to its top
      ASSERT_FALSE(cellInSight(d, lines));
      QString pageAtBox, editedAtBox;
      QStringList shownAtBox;
      bool keyboardInGrid = false, rowInSight = false;
      atBox = [&](QMessageBox&) {
        pageAtBox = page(d);
        rowInSight = cellInSight(d, lines);
        shownAtBox = row(lines, at);
        QLineEdit* editor = cellEditor(lines);
        editedAtBox = editor ? editor->text() : "<no editor>";
        keyboardInGrid = d.focusWidget() == lines || (editor && d.focusWidget() == editor);
      };
      leave(d);
      atBox = {};
      EXPECT_EQ(pageAtBox, "Líneas");
      EXPECT_TRUE(rowInSight);
      EXPECT_EQ(shownAtBox, stored);
      EXPECT_NE(editedAtBox, "100");
      EXPECT_TRUE(keyboardInGrid);
      EXPECT_FALSE(s.isClosed());
      EXPECT_EQ(row(lines, at), stored);
      EXPECT_EQ(focus(), lines);
      EXPECT_EQ(lines->currentIndex().row(), at);
      EXPECT_EQ(s.focused(), &s.field("LinNro"));
      EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinCaj = " + std::to_string(code)), 0);
      typeLineHere(d, s, "30", "100");
      press(Qt::Key_Tab);  // the line confirmed
      boxes_.clear();
      leave(d);
      if (std::string(name) == "Esc") press(Qt::Key_Escape);  // the first back to the key
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_TRUE(d.finished());
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinCaj = " + std::to_string(code) +
                    " AND LinNro = 30 AND LinPct = 100"),
              1);
  }
}

// Esc takes the grid's unconfirmed line away in the record as in the window: the key read
// again asks nothing of it. A stored line's change left by Esc stays on show and is asked
// about; No keeps it, row, cell and all, and the next confirm stores it.
TEST_F(PatternQt, AQuestionIsAboutWhatTheWindowShowsAndNoChangesNothing) {
  storeLine();
  open([&](ui::ScreenDialog& d, Tcaja& s) {
    QTableView* lines = grid(d, s);
    press(Qt::Key_Tab);  // record 1, as stored
    clickTab(d, "Líneas");
    press(Qt::Key_Down);  // the empty line
    type("3");
    type("0");
    press(Qt::Key_Escape);
    EXPECT_EQ(lines->model()->rowCount(), 2);
    EXPECT_EQ(row(lines, 1).front(), "0");
    press(Qt::Key_Tab);  // the key read again
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();

    retypeStoredLine(d, s);
    press(Qt::Key_Escape);
    ASSERT_EQ(focus(), line(d, "CajCod"));
    QString lineAtBox;
    atBox = [&](QMessageBox&) { lineAtBox = row(lines, 0).join("|"); };
    answer(QMessageBox::No);
    press(Qt::Key_Tab);
    atBox = {};
    EXPECT_EQ(boxes_, std::vector<std::string>{"¿Descarta modificaciones? (S/N)"});
    EXPECT_EQ(lineAtBox, "5|/  /||60.0000");
    clickTab(d, "Líneas");
    EXPECT_EQ(row(lines, 0).join("|"), "5|/  /||60.0000");
    EXPECT_EQ(s.currentRow(), 0);
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(boxes_.size(), 1u);
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinNro = 5 AND LinPct = 60"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL"), 1);
}

// A stored line's delete reads the line again before it asks: the window shows it as stored
// while the question is up, a change typed into its cell gone; No keeps it so, in update mode.
TEST_F(PatternQt, ALineAskedToBeDeletedIsShownAsStored) {
  storeLine();
  open([&](ui::ScreenDialog& d, Tcaja& s) {
    QTableView* lines = grid(d, s);
    press(Qt::Key_Tab);  // record 1, as stored
    retypeStoredLine(d, s);
    QString lineAtBox, modeAtBox;
    atBox = [&](QMessageBox&) {
      lineAtBox = row(lines, 0).join("|");
      if (QLineEdit* open = cellEditor(lines)) lineAtBox += " editing " + open->text();
      modeAtBox = mode();
    };
    answer(QMessageBox::No);
    click(d.buttonFor("Eliminar"));
    atBox = {};
    EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(lineAtBox, "5|/  /||50.0000 editing 50.0000");
    EXPECT_EQ(modeAtBox, " Eliminar");
    EXPECT_EQ(row(lines, 0).join("|"), "5|/  /||50.0000");
    if (QLineEdit* open = cellEditor(lines)) {
      EXPECT_EQ(open->text(), "50.0000");
    }
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(s.field("LinPct").decimal(), db::Decimal(50));
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinNro = 5 AND LinPct = 50"), 1);
}

// Esc in a date cell half typed drops the typing without a word, whatever row it is in and
// whether a Tab refused it first: a stored line shows its stored date again and holds nothing
// to be asked about, a new line goes; one Esc takes the cursor to the key, and nothing is
// written.
TEST_F(PatternQt, EscDropsAHalfTypedCellWithoutAWord) {
  struct Case {
    const char* name;
    bool newLine, tabFirst;
  };
  for (const Case& c : {Case{"stored line", false, false}, Case{"new line", true, false},
                        Case{"stored line refused by Tab", false, true},
                        Case{"new line refused by Tab", true, true}}) {
    SCOPED_TRACE(c.name);
    db_->exec("DELETE FROM TCAL");
    db_->exec("DELETE FROM TCAJ");
    db_->exec("INSERT INTO TCAJ (CajCod, CajDes) VALUES (1, 'UNA')");
    db_->exec("INSERT INTO TCAL (LinCaj, LinNro, LinFec, LinPct) VALUES (1, 5, '2026-03-01', 50)");
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tcaja& s) {
      QTableView* lines = grid(d, s);
      press(Qt::Key_Tab);  // record 1, as stored
      clickTab(d, "Líneas");
      if (c.newLine) {
        press(Qt::Key_Down);
        type("3");
        type("0");
      }
      press(Qt::Key_Tab);
      ASSERT_EQ(s.focused(), &s.field("LinFec"));
      type("1");  // the first key opens the cell's editor
      type("2");
      ASSERT_NE(cellEditor(lines), nullptr);
      if (c.tabFirst) {
        press(Qt::Key_Tab);
        ASSERT_EQ(boxes_, std::vector<std::string>{"Fecha inválida"});
        ASSERT_EQ(s.focused(), &s.field("LinFec"));
        boxes_.clear();
      }
      press(Qt::Key_Escape);
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(focus(), line(d, "CajCod"));
      const QStringList rows[] = {row(lines, 0), row(lines, 1)};
      EXPECT_EQ(rows[0].join("|"), "5|01/03/2026||50.0000");
      EXPECT_EQ(lines->model()->rowCount(), 2);
      EXPECT_EQ(rows[1].front(), "0");
      press(Qt::Key_Tab);  // the key read again: nothing left to ask about
      EXPECT_TRUE(boxes_.empty()) << boxes_.front();
      EXPECT_EQ(row(lines, 0).join("|"), "5|01/03/2026||50.0000");
      press(Qt::Key_Escape);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinNro = 5 AND LinPct = 50 AND LinFec = '2026-03-01'"), 1);
  }
}

// After every box and question about a line, the cell the box was about (or, after an answer
// that moved on, the cell the record moved to) is drawn as current and takes the next key: in
// edit, with what was typed, where it was in edit; else the grid, whose first key opens the
// cell. Whatever the road: a refused text the model turned to capitals, a line whose days a
// later cell's change refused (one box), No to a line's delete from the button, Yes to the
// question of the line's write.
// A click on another line after a line was refused: a stored line's change is refused again
// and the click goes no further, the refused line still drawn as the current one; a new line
// is emptied and the line clicked is drawn as current. Eliminar, answered Sí, takes the line
// drawn as current, and no other.
TEST_F(PatternQt, AfterARefusedLineEliminarTakesTheLineDrawnAsCurrent) {
  struct Case {
    const char* name;
    int row;               // the line typed on (5, 6, then the new line)
    const char* cell;      // its cell typed in
    const char* typed;
    const char* refusal;
    int clicked;           // the line clicked then
    bool kept;             // the refusal keeps the cursor on the line refused
    std::int64_t deleted;  // the line Eliminar takes
  };
  const Case cases[] = {
      {"a stored line's note", 0, "LinNot", "mal", kBadNote, 1, true, 5},
      {"a new line's note, its days not given", 2, "LinNot", "mal", "Campo Días fuera de rango", 0, false, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("DELETE FROM TCAL");
    db_->exec("DELETE FROM TCAJ");
    storeLine();
    db_->exec("INSERT INTO TCAL (LinCaj, LinNro, LinPct) VALUES (1, 6, 50)");
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tcaja& s) {
      QTableView* lines = grid(d, s);
      const Level& l = s.lines();
      const auto columnOf = [&](const char* name) {
        return static_cast<int>(std::find(l.cells.begin(), l.cells.end(), &s.field(name)) - l.cells.begin());
      };
      const auto clickCell = [&](int row, const char* name) {
        QTest::mouseClick(lines->viewport(), Qt::LeftButton, {},
                          lines->visualRect(lines->model()->index(row, columnOf(name))).center());
      };
      press(Qt::Key_Tab);  // record 1, as stored
      clickTab(d, "Líneas");
      clickCell(c.row, c.cell);
      ASSERT_EQ(s.currentRow(), c.row);
      ASSERT_EQ(s.focused(), &s.field(c.cell));
      type(std::string(1, c.typed[0]).c_str());  // the first key opens the cell's editor
      type(c.typed + 1);
      press(Qt::Key_Tab);
      ASSERT_EQ(boxes_, std::vector<std::string>{c.refusal});
      boxes_.clear();
      clickCell(c.clicked, "LinPct");
      EXPECT_EQ(boxes_, c.kept ? std::vector<std::string>{c.refusal} : std::vector<std::string>{});
      const int current = c.kept ? c.row : c.clicked;
      EXPECT_EQ(s.currentRow(), current);
      EXPECT_EQ(lines->currentIndex().row(), current) << "the cursor's line is drawn as current";
      for (const QModelIndex& at : lines->selectionModel()->selectedIndexes())
        EXPECT_EQ(at.row(), current) << "a line the cursor is not on is drawn as selected";
      EXPECT_EQ(row(lines, 2).join("|"), "0|/  /||0.0000") << "the new line shows nothing of what was typed";
      boxes_.clear();
      answer(QMessageBox::Yes);
      click(d.buttonFor("Eliminar"));
      EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
      for (int i = 0; i < 4 && !d.finished(); ++i) press(Qt::Key_Escape);
    });
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL WHERE LinNro = " + std::to_string(c.deleted)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM TCAL"), 1);
  }
}

TEST_F(PatternQt, AfterEveryBoxTheKeysGoToTheCellItIsAbout) {
  struct Case {
    const char* name;
    std::function<void(ui::ScreenDialog&, Tcaja&)> road;
    std::vector<std::string> boxes;
    const char* cell;  // the cell that takes the keys then
    int row;
    bool inEdit;       // its editor open, with what was typed
    const char* typed; // the next keys, and what the cell then holds
    QString holds;
    bool stored = false;  // on record 1 as stored, with its line 5
  };
  const Case cases[] = {
      {"a refused note, in capitals",
       [&](ui::ScreenDialog& d, Tcaja& s) {
         typeLine(d, s, "30", "10");
         press(Qt::Key_Backtab);
         ASSERT_EQ(s.focused(), &s.field("LinNot"));
         type("m");
         type("al");
         press(Qt::Key_Tab);
       },
       {kBadNote}, "LinNot", 0, true, "bien", "bien"},
      {"a date typed on a line without its days",
       [&](ui::ScreenDialog& d, Tcaja& s) {
         clickTab(d, "Líneas");
         press(Qt::Key_Tab);
         ASSERT_EQ(s.focused(), &s.field("LinFec"));
         type("0");
         type("1012024");
         press(Qt::Key_Tab);
       },
       {"Campo Días fuera de rango"}, "LinNro", 0, false, "7", "7"},
      {"No to a line's delete",
       [&](ui::ScreenDialog& d, Tcaja& s) {
         clickTab(d, "Líneas");
         for (int i = 0; i < 3; ++i) press(Qt::Key_Tab);
         ASSERT_EQ(s.focused(), &s.field("LinPct"));
         answer(QMessageBox::No);
         click(d.buttonFor("Eliminar"));
       },
       {"Realmente desea eliminar estos datos?"}, "LinPct", 0, false, "7", "7", true},
      {"Yes to the line's question",
       [&](ui::ScreenDialog& d, Tcaja& s) {
         s.asks = true;
         typeLine(d, s, "30", "100");
         answer(QMessageBox::Yes);
         press(Qt::Key_Tab);
       },
       {kCorrect}, "LinNro", 1, false, "8", "8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db_->exec("DELETE FROM TCAL");
    db_->exec("DELETE FROM TCAJ");
    if (c.stored) storeLine();
    boxes_.clear();
    open([&](ui::ScreenDialog& d, Tcaja& s) {
      QTableView* lines = grid(d, s);
      if (c.stored)
        press(Qt::Key_Tab);  // record 1, as stored
      else
        newRecord(d);
      c.road(d, s);
      EXPECT_EQ(boxes_, c.boxes);
      ASSERT_EQ(s.focused(), &s.field(c.cell));
      EXPECT_EQ(s.currentRow(), c.row);
      const Level& l = s.lines();
      const int column = static_cast<int>(std::find(l.cells.begin(), l.cells.end(), s.focused()) - l.cells.begin());
      const QModelIndex at = lines->model()->index(c.row, column);
      EXPECT_EQ(lines->currentIndex(), at) << "the cell is drawn as current";
      QLineEdit* editor = cellEditor(lines);
      if (c.inEdit) {
        ASSERT_NE(editor, nullptr) << "the cell stays in edit";
        EXPECT_EQ(focus(), editor) << "its editor has the keyboard";
        press(Qt::Key_A, Qt::ControlModifier);
      } else {
        EXPECT_EQ(editor, nullptr) << "no editor left open under the grid's keyboard";
        EXPECT_EQ(focus(), lines) << "the grid has the keyboard";
        EXPECT_TRUE(lines->selectionModel()->isSelected(at)) << "the cell is drawn as current";
      }
      type(std::string(1, c.typed[0]).c_str());  // the grid's first key opens the cell's editor
      type(c.typed + 1);
      editor = cellEditor(lines);
      ASSERT_NE(editor, nullptr) << "the keys reach the cell";
      EXPECT_EQ(lines->currentIndex(), at);
      EXPECT_EQ(editor->text().trimmed(), c.holds);
      for (int i = 0; i < 4 && !d.finished(); ++i) press(Qt::Key_Escape);
    });
  }
}

}  // namespace
