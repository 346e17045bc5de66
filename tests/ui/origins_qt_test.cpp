// The origins and groups screens in their real Qt windows, offscreen, on a SQLite database:
// what a user types, clicks and presses reaches the screens, the database and the caller.
#include <QFocusEvent>

#include "runtime/dialogs.h"
#include "screens/origins/register.h"
#include "tests/ui/window.h"

namespace {

using Body = uitest::Body;

class OriginsQt : public uitest::WindowTest {
 protected:
  void seed() override {
    screens::registerOriginScreens();
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (3, 'UY', 'URUGUAY'), "
              "(5, 'AR', 'ARGENTINA'), (8, 'BR', 'BRASIL'), (12, 'AL', 'ALEMANIA'), "
              "(20, 'AU', 'AUSTRIA')");
    db_->exec("INSERT INTO GRUPOS (ProdGrupCo, ProdGrupDe) VALUES (4, 'HERRAMIENTAS'), "
              "(12, 'BULONES'), (310, 'PINTURAS')");
    db_->exec("INSERT INTO PRODUC (Cod_prod, OrigNro, ProdGrupCo) VALUES (100, 5, 12)");
  }
};

TEST_F(OriginsQt, TorigenMovesInsertsAndConfirmsFromTheKeyboard) {
  open("torigen", [&](ui::ScreenDialog& d) {
    // The lowest origin, in update mode, the cursor in the key field.
    EXPECT_EQ(shown(d, "OrigNro"), "3");
    EXPECT_EQ(shown(d, "OrigCod"), "UY");
    EXPECT_EQ(shown(d, "OrigDes"), "URUGUAY");
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(focus(), line(d, "OrigNro"));

    struct Move {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      const char* number;
    };
    const Move moves[] = {
        {Qt::Key_F8, Qt::NoModifier, "5"},        {Qt::Key_F8, Qt::NoModifier, "8"},
        {Qt::Key_PageDown, Qt::ControlModifier, "12"}, {Qt::Key_F7, Qt::NoModifier, "8"},
        {Qt::Key_PageUp, Qt::ControlModifier, "5"},    {Qt::Key_End, Qt::ControlModifier, "20"},
        {Qt::Key_F8, Qt::NoModifier, "20"},       {Qt::Key_Home, Qt::ControlModifier, "3"},
    };
    for (const auto& m : moves) {
      SCOPED_TRACE(m.number);
      press(m.key, m.modifiers);
      EXPECT_EQ(shown(d, "OrigNro"), m.number);
      EXPECT_EQ(focus(), line(d, "OrigNro"));
    }
    EXPECT_EQ(shown(d, "OrigDes"), "URUGUAY");

    // A new number: an empty record to insert; letters show as capitals; Tab out of the
    // last field confirms.
    retype("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(focus(), line(d, "OrigCod"));
    EXPECT_EQ(shown(d, "OrigCod"), "");
    EXPECT_EQ(shown(d, "OrigDes"), "");
    type("ab");
    EXPECT_EQ(shown(d, "OrigCod"), "AB");
    press(Qt::Key_Tab);
    type("norte");
    EXPECT_EQ(shown(d, "OrigDes"), "NORTE");
    press(Qt::Key_Tab);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 7 AND OrigCod = 'AB' "
                    "AND OrigDes = 'NORTE'"), 1);
    // Then an empty new record, the cursor in the key field.
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(shown(d, "OrigNro"), "0");
    EXPECT_EQ(shown(d, "OrigCod"), "");
    EXPECT_EQ(focus(), line(d, "OrigNro"));

    // Alt+C confirms from any field.
    retype("9");
    press(Qt::Key_Tab);
    type("cd");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 9 AND OrigCod = 'CD'"), 1);
    // An existing number typed again shows its row.
    retype("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(shown(d, "OrigDes"), "NORTE");
    press(Qt::Key_Escape);
    EXPECT_TRUE(d.finished());
  });
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OriginsQt, TorigenDeletesOnlyWhatNothingRefersTo) {
  open("torigen", [&](ui::ScreenDialog& d) {
    QPushButton* eliminar = d.buttonFor("Eliminar");
    ASSERT_NE(eliminar, nullptr);
    EXPECT_EQ(eliminar->toolTip(), "Elimina Información");
    // Origin 3, question answered No: it stays.
    answer(QMessageBox::No);
    click(eliminar);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 3"), 1);
    EXPECT_EQ(mode(), " Modificar");
    // Origin 5 has a product: refused with the table's caption.
    boxes_.clear();
    press(Qt::Key_F8);
    ASSERT_EQ(shown(d, "OrigNro"), "5");
    click(eliminar);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Eliminación no válida, hay información en Producto "});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 5"), 1);
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(focus(), line(d, "OrigNro"));
    // Origin 8, Yes: gone, and the next origin is shown.
    boxes_.clear();
    press(Qt::Key_F8);
    ASSERT_EQ(shown(d, "OrigNro"), "8");
    answer(QMessageBox::Yes);
    click(eliminar);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Realmente desea eliminar estos datos?"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 8"), 0);
    EXPECT_EQ(shown(d, "OrigNro"), "12");
    EXPECT_EQ(shown(d, "OrigDes"), "ALEMANIA");
    EXPECT_EQ(mode(), " Modificar");
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(answers_.empty());
}

// A message belongs to the screen at work, also while the activation is elsewhere (as the
// window system leaves it for a moment after a screen over it has closed, and for good where
// no window manager hands it back): the box stands over the screen's window, and when it
// closes the window and the field that had the keyboard have it again.
TEST_F(OriginsQt, AMessageGivesTheKeyboardBackToTheScreenAtWork) {
  open("torigen", [&](ui::ScreenDialog& d) {
    press(Qt::Key_Tab);
    QWidget* field = QApplication::focusWidget();
    ASSERT_EQ(field, line(d, "OrigCod"));
    window_->activateWindow();
    ASSERT_TRUE(uitest::waitFor([&] { return QApplication::activeWindow() == window_.get(); }));
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) owner = box->parentWidget();
    });
    runtime::message("Campo Código fuera de rango");
    EXPECT_EQ(boxes_, std::vector<std::string>{"Campo Código fuera de rango"});
    EXPECT_EQ(titles_, std::vector<std::string>{"Origenes"});
    EXPECT_EQ(owner, &d);
    // Handed back by the box itself, not by the test.
    EXPECT_TRUE(uitest::waitFor([&] { return QApplication::activeWindow() == &d; }));
    EXPECT_EQ(QApplication::focusWidget(), field);
    press(Qt::Key_Escape);
  });
}

TEST_F(OriginsQt, TorigenMenuBarAndProgramNamePanel) {
  open("torigen", [&](ui::ScreenDialog& d) {
    // The pads come 50 ms after the activation.
    ASSERT_TRUE(uitest::waitFor([&] { return pads().size() == 3; }));
    EXPECT_EQ(pads(), (QStringList{"&Acciones", "&Ver", "A&yuda"}));
    EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Cerrar", "Eliminar", "Panel Id On/Off"}));
    EXPECT_EQ(bars(1), (QStringList{"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"}));
    // F2 shows the hidden panel with the program name, and hides it again; so does the bar.
    QWidget* panel = d.editorFor(d.screen().field("programa"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isHidden());
    press(Qt::Key_F2);
    EXPECT_FALSE(panel->isHidden());
    EXPECT_EQ(shown(d, "programa"), "TOrigen");
    press(Qt::Key_F2);
    EXPECT_TRUE(panel->isHidden());
    window_->menuBar()->actions().at(0)->menu()->actions().at(3)->trigger();
    EXPECT_FALSE(panel->isHidden());
    // "Siguiente" moves, "Cerrar" leaves.
    window_->menuBar()->actions().at(1)->menu()->actions().at(2)->trigger();
    EXPECT_EQ(shown(d, "OrigNro"), "5");
    window_->menuBar()->actions().at(0)->menu()->actions().at(1)->trigger();
    EXPECT_TRUE(d.finished());
  });
  EXPECT_TRUE(window_->menuBar()->actions().isEmpty());
}

// The origin pick list, opened with 42 in the caller's variable.
struct ListCase {
  const char* name;
  std::function<void(ui::ScreenDialog&)> user;
  std::int64_t handedBack;
};

TEST_F(OriginsQt, WselorigFiltersSortsAndHandsTheChosenOriginBack) {
  const ListCase cases[] = {
      {"EnterOnTheFirstRow", [this](ui::ScreenDialog&) { press(Qt::Key_Return); }, 3},
      {"ArrowsThenEnter",
       [this](ui::ScreenDialog&) {
         press(Qt::Key_Down);
         press(Qt::Key_Down);
         press(Qt::Key_Return);
       },
       8},
      {"FilterThenSortThenClick",
       [this](ui::ScreenDialog& d) {
         QTableView* view = list(d);
         click(line(d, "OrigDes"));
         type("a");
         EXPECT_EQ(shown(d, "OrigDes"), "A");
         EXPECT_EQ(column(view, 0).size(), 5);  // not applied until the list is entered
         press(Qt::Key_Tab);
         EXPECT_EQ(focus(), view);
         EXPECT_EQ(column(view, 0), (QStringList{"5", "12", "20"}));
         clickHeader(view, 2);
         EXPECT_EQ(column(view, 2), (QStringList{"ALEMANIA", "ARGENTINA", "AUSTRIA"}));
         clickRow(view, 2);
         press(Qt::Key_Return);
       },
       20},
      {"ChangedFilterAppliesOnAClickInTheList",
       [this](ui::ScreenDialog& d) {
         click(line(d, "OrigDes"));
         type("a");
         clickRow(list(d), 3);  // the click is a refresh point: the list reloads first
         EXPECT_EQ(column(list(d), 0), (QStringList{"5", "12", "20"}));
         press(Qt::Key_Return);
       },
       5},
      {"SortThenEnter",
       [this](ui::ScreenDialog& d) {
         clickHeader(list(d), 2);
         clickHeader(list(d), 2);
         EXPECT_EQ(column(list(d), 2).front(), "URUGUAY");
         press(Qt::Key_Return);
       },
       3},
      {"DoubleClickChooses",
       [](ui::ScreenDialog& d) {
         // As the window system delivers it: press, release, press, double click, release.
         QTableView* view = list(d);
         QPoint at = view->visualRect(view->model()->index(3, 0)).center();
         QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
         QTest::mousePress(view->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
         QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, at);
       },
       12},
      {"EscHandsThePassedValueBack",
       [this](ui::ScreenDialog& d) {
         clickRow(list(d), 1);
         press(Qt::Key_Escape);
       },
       42},
      {"SalirHandsThePassedValueBack",
       [this](ui::ScreenDialog& d) { click(d.buttonFor("Salir")); }, 42},
      {"CloseBoxHandsThePassedValueBack", [](ui::ScreenDialog& d) { d.close(); }, 42},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::int64_t origin = 42;
    open("wselorig", [&](ui::ScreenDialog& d) {
      EXPECT_EQ(column(list(d), 0), (QStringList{"3", "5", "8", "12", "20"}));
      EXPECT_EQ(column(list(d), 2).front(), "URUGUAY");
      c.user(d);
      EXPECT_TRUE(d.finished());
    }, {&origin});
    EXPECT_EQ(origin, c.handedBack);
  }
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OriginsQt, WselorigArrowsInTheListLoadTheNextPage) {
  for (int n = 30; n < 50; ++n)
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (" + std::to_string(n) +
              ", 'XX', 'ORIGEN')");
  std::int64_t origin = 0;
  open("wselorig", [&](ui::ScreenDialog& d) {
    QTableView* view = list(d);
    EXPECT_EQ(view->model()->rowCount(), 9);  // one page
    press(Qt::Key_Down);
    EXPECT_EQ(view->model()->rowCount(), 18);
    EXPECT_EQ(view->currentIndex().row(), 1);
    press(Qt::Key_PageDown);
    EXPECT_EQ(view->currentIndex().row(), 10);
    EXPECT_EQ(view->model()->rowCount(), 25);
    press(Qt::Key_Up);
    press(Qt::Key_Return);
  }, {&origin});
  EXPECT_EQ(origin, 34);  // the tenth row: 3 5 8 12 20 30 31 32 33 34
}

TEST_F(OriginsQt, WselorigAgregarOpensTorigenOverItAndReloadsAfter) {
  std::int64_t origin = 0;
  open("wselorig", [&](ui::ScreenDialog& picks) {
    ASSERT_TRUE(uitest::waitFor([&] { return pads().size() == 3; }));
    whenShown("torigen", [&](ui::ScreenDialog& d) {
      EXPECT_FALSE(picks.isEnabled());  // modal over the list
      EXPECT_EQ(shown(d, "OrigNro"), "3");
      retype("30");
      press(Qt::Key_Tab);
      type("nz");
      press(Qt::Key_Tab);
      type("nueva zelanda");
      press(Qt::Key_Tab);
      press(Qt::Key_Escape);
    });
    press(Qt::Key_F6);
    EXPECT_EQ(ran_.back(), "torigen");
    EXPECT_TRUE(picks.isEnabled());
    EXPECT_EQ(column(list(picks), 0), (QStringList{"3", "5", "8", "12", "20", "30"}));
    EXPECT_EQ(column(list(picks), 2).back(), "NUEVA ZELANDA");
    // The list's own bars come back once it is active again.
    ASSERT_TRUE(uitest::waitFor([&] { return pads().size() == 3; }));
    EXPECT_EQ(bars(0), (QStringList{"Confirmar", "Cerrar", "Renovar", "Panel Id On/Off", "Agregar"}));
    // The new origin, chosen in the list.
    clickRow(list(picks), 0);
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Return);
  }, {&origin});
  EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 30 AND OrigDes = 'NUEVA ZELANDA'"), 1);
  EXPECT_EQ(origin, 30);
}

TEST_F(OriginsQt, TprodgrSeleccionarBringsTheGroupChosenInWselgrup) {
  std::int64_t dummy = 77;
  open("tprodgr", [&](ui::ScreenDialog& d) {
    EXPECT_EQ(shown(d, "ProdGrupCo"), "4");
    EXPECT_EQ(shown(d, "ProdGrupDe"), "HERRAMIENTAS");
    QPushButton* select = d.buttonFor("Seleccionar");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->toolTip(), "Panel de Selección");
    whenShown("wselgrup", [&](ui::ScreenDialog& groups) {
      EXPECT_EQ(column(list(groups), 1), (QStringList{"HERRAMIENTAS", "BULONES", "PINTURAS"}));
      clickRow(list(groups), 2);
      // F1 on the code column opens its own topic; on the name column, the list's.
      press(Qt::Key_F1);
      EXPECT_EQ(groups.screen().lastHelpTopic(), 328785);
      list(groups)->setCurrentIndex(list(groups)->model()->index(2, 1));
      press(Qt::Key_F1);
      EXPECT_EQ(groups.screen().lastHelpTopic(), 263499);
      press(Qt::Key_Return);
    });
    click(select);
    EXPECT_EQ(ran_.back(), "wselgrup");
    EXPECT_EQ(shown(d, "ProdGrupCo"), "310");
    EXPECT_EQ(shown(d, "ProdGrupDe"), "PINTURAS");
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(focus(), line(d, "ProdGrupCo"));
    press(Qt::Key_Escape);
  }, {&dummy});
  EXPECT_EQ(dummy, 77);
  EXPECT_TRUE(boxes_.empty());
}

// A pasted text the field refuses stays in its box with the cursor: Tab and Alt+C tell it
// again and store nothing; mended, Alt+C stores what the box shows.
TEST_F(OriginsQt, ARefusedTextStaysInItsBoxUntilMended) {
  const QString refused = QString::fromUtf8("X\0Y", 3);
  open("torigen", [&](ui::ScreenDialog& d) {
    retype("7");
    press(Qt::Key_Tab);
    type("ab");
    press(Qt::Key_Tab);
    ASSERT_EQ(focus(), line(d, "OrigDes"));
    line(d, "OrigDes")->insert(refused);  // pasted
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_C}) {
      boxes_.clear();
      press(key, key == Qt::Key_C ? Qt::AltModifier : Qt::NoModifier);
      settle();
      EXPECT_EQ(boxes_, std::vector<std::string>{"El texto contiene un carácter nulo"});
      EXPECT_EQ(shown(d, "OrigDes"), refused);
      EXPECT_EQ(focus(), line(d, "OrigDes"));
      EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 7"), 0);
    }
    boxes_.clear();
    retype("norte");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 7 AND OrigCod = 'AB' AND OrigDes = 'NORTE'"), 1);
}

TEST_F(OriginsQt, ARefusedInsertKeepsWhatWasTypedWhenTheWindowComesBackToTheFront) {
  open("torigen", [&](ui::ScreenDialog& d) {
    retype("9");
    press(Qt::Key_Tab);
    type("cd");
    press(Qt::Key_Tab);
    type("mio");
    // Another workstation stores the same number meanwhile.
    db_->exec("INSERT INTO ORIGEN (OrigNro, OrigCod, OrigDes) VALUES (9, 'XX', 'DEL OTRO')");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(boxes_, std::vector<std::string>{"Ya existe el registro"});
    // The box gone, the window manager gives the window the keyboard back, to the field
    // that has it: that is no move of the user's, and nothing is read or validated.
    QWidget* back = focus();
    ASSERT_NE(back, nullptr);
    QFocusEvent again(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(back, &again);
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(shown(d, "OrigCod"), "CD");
    EXPECT_EQ(shown(d, "OrigDes"), "MIO");
    // The next confirm validates from the key and shows the stored row.
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(mode(), " Modificar");
    EXPECT_EQ(shown(d, "OrigDes"), "DEL OTRO");
    press(Qt::Key_Escape);
    EXPECT_TRUE(d.finished());
  });
  EXPECT_EQ(count("SELECT COUNT(*) FROM ORIGEN WHERE OrigNro = 9 AND OrigDes = 'DEL OTRO'"), 1);
}

}  // namespace
