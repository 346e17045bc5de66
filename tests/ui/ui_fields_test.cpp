// The Qt layer's fields on small screens of their own, offscreen: what is typed reaches the
// model as the field reads it, or is refused where it stands; entering a field selects what
// it holds; numbers, decimals, dates and pictures take what their masks allow; a paste goes in
// as typed; an Alt chord types nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/settings.h"
#include "tests/support/scripted.h"
#include "tests/ui/fixturescreens.h"

namespace uitest {
namespace {

TEST_F(UiTest, TypedTextReachesTheModelAsTheFieldReadsIt) {
  struct Case {
    const char* field;
    QString typed;
    QString shown;   // in the widget after typing
    std::string value;  // the model's text after Tab
    const char* next;   // the field the model moves to
  };
  const Case cases[] = {
      {"Nombre", "abc ñu", "ABC ÑU", "ABC ÑU    ", "Codigo"},
      {"Codigo", "12a3", "123", "123", "Fecha"},
      {"Codigo", "98765", "987", "987", "Fecha"},
      {"Fecha", "01032024", "01/03/2024", "01/03/2024", "Tipo"},
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.field);
      auto* edit = widget<QLineEdit>(d, s, c.field);
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      EXPECT_EQ(s.focused(), &s.field(c.field));
      edit->clear();
      edit->setCursorPosition(0);
      typeText(edit, c.typed);
      EXPECT_EQ(edit->text(), c.shown);
      QTest::keyClick(edit, Qt::Key_Tab);
      EXPECT_EQ(s.field(c.field).text(), c.value);
      EXPECT_EQ(s.focused(), &s.field(c.next));
      EXPECT_EQ(QApplication::focusWidget(), d.editorFor(s.field(c.next)));
    }
    // A fixed value chosen in the combo box.
    auto* combo = widget<QComboBox>(d, s, "Tipo");
    ASSERT_NE(combo, nullptr);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(s.field("Tipo").trimmed(), "B");
    // Hidden and display-only fields.
    EXPECT_TRUE(d.editorFor(s.field("Oculto"))->isHidden());
    auto* view = widget<QLineEdit>(d, s, "Vista");
    EXPECT_TRUE(view->isReadOnly());
    EXPECT_EQ(view->text(), "SOLO LECTURA");
  });
}

TEST_F(UiTest, RefusedTextIsToldAndTheCursorStays) {
  testsupport::ScriptedDialogs dialogs;
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    auto* edit = widget<QLineEdit>(d, s, "Fecha");
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, "31022027");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Fecha inválida"});
    EXPECT_EQ(s.field("Fecha").date(), db::Date());
    EXPECT_EQ(s.focused(), &s.field("Fecha"));
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // A click on another field after a refused text: the cursor comes back.
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, "30022027");
    dialogs.clear();
    auto* other = widget<QLineEdit>(d, s, "Codigo");
    QTest::mouseClick(other, Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Fecha inválida"});
    EXPECT_EQ(s.focused(), &s.field("Fecha"));
    EXPECT_EQ(QApplication::focusWidget(), edit);
  });
}

// Entering a field selects what it holds, however the cursor gets there, so that typing
// replaces it; a field declared otherwise keeps it and the typing goes on after it.
TEST_F(UiTest, EnteringAFieldSelectsWhatItHolds) {
  enum How { Tab, BackTab, Enter, Click };
  struct Case {
    const char* from;
    How how;
    const char* field;
    QString typed;
    std::string value;
  };
  const Case cases[] = {
      {"Nombre", Tab, "Codigo", "5", "5"},
      {"Fecha", BackTab, "Codigo", "7", "7"},
      {"Nombre", Enter, "Codigo", "8", "8"},
      {"Nombre", Click, "Codigo", "9", "9"},
      {"Codigo", Tab, "Fecha", "15032024", "15/03/2024"},
      {"Nombre", Click, "Fecha", "15032024", "15/03/2024"},
      {"Nombre", Click, "Libre", "C", "ABC     "},
  };
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " from " + c.from + " by " + std::to_string(c.how));
      s.field("Codigo").load(std::int64_t{1});
      s.field("Fecha").load(db::Date(2024, 1, 1));
      s.field("Libre").load(std::string("AB"));
      s.refresh();
      QWidget* from = d.editorFor(s.field(c.from));
      auto* to = widget<QLineEdit>(d, s, c.field);
      from->setFocus();
      ASSERT_EQ(QApplication::focusWidget(), from);
      switch (c.how) {
        case Tab: QTest::keyClick(from, Qt::Key_Tab); break;
        case BackTab: QTest::keyClick(from, Qt::Key_Backtab, Qt::ShiftModifier); break;
        case Enter: QTest::keyClick(from, Qt::Key_Return); break;
        case Click: QTest::mouseClick(to, Qt::LeftButton); break;
      }
      QApplication::processEvents();
      ASSERT_EQ(QApplication::focusWidget(), to);
      typeText(to, c.typed);
      QTest::keyClick(to, Qt::Key_Tab);
      EXPECT_EQ(s.field(c.field).text(), c.value);
    }
  });
}

// A decimal field takes what its mask allows: its whole and decimal places, a minus only
// where the mask has a sign; without a mask, what its type allows.
TEST_F(UiTest, DecimalFieldsTakeWhatTheirMasksAllow) {
  struct Case {
    const char* field;
    QString typed, shown;
  };
  const Case cases[] = {
      {"Bonif", "-12.345", "12.34"}, {"Bonif", "1234.5", "123.5"},
      {"Porcen", "123.456", "12.45"}, {"Redondeo", "1.23456", "1.234"},
      {"Saldo", "-1234.567", "-1234.56"}, {"Ajuste", "-12.3", "-12.3"},
  };
  whileShownAs<Masked>("wmascara", "CW9004", [&](ui::ScreenDialog& d, Masked& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
      auto* edit = qobject_cast<QLineEdit*>(d.editorFor(s.field(c.field)));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->clear();
      typeText(edit, c.typed);
      EXPECT_EQ(edit->text(), c.shown);
    }
  });
}

// A whole number's field shows every digit place of its picture, and a signed one a place
// for the sign before them: what is typed over the field's whole text is what the model
// gets, and the model's value comes back in the picture.
TEST_F(UiTest, WholeNumberFieldsShowAndTakeEveryDigitOfTheirPictures) {
  struct Case {
    const char* field;
    QString typed;
    QString typing;      // shown as it is typed
    std::int64_t value;  // what the model gets
    QString shown;       // shown once the model has it
  };
  const Case cases[] = {
      {"Tres", "12a3", "123", 123, "123"},
      {"Signo", "-12", "-12", -12, "-12"},
      {"Signo", "1234", "123", 123, "123"},
      {"Miles", "999999", "999,999", 999999, "999,999"},
      {"Miles", "7", "000,007", 7, "000,007"},
      {"Proveedor", "999999", " 999,999", 999999, " 999,999"},
      {"Proveedor", "1234567", " 123,456", 123456, " 123,456"},
      {"Proveedor", "-1", "-000,001", -1, "-000,001"},
      {"Proveedor", "-999999", "-999,999", -999999, "-999,999"},
      {"Proveedor", "0", " 000,000", 0, " 000,000"},
      {"Producto", "123", "000000000 000 123", 123, "000000000 000 123"},
      {"Producto", "123456789012345", "123456789 012 345", 123456789012345, "123456789 012 345"},
      {"Cuenta", "410101001", "4,1,01,01,001", 410101001, "4,1,01,01,001"},
  };
  whileShownAs<Whole>("wenteros", "CW9006", [&](ui::ScreenDialog& d, Whole& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
      auto* edit = qobject_cast<QLineEdit*>(d.editorFor(s.field(c.field)));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->selectAll();
      typeText(edit, c.typed);
      EXPECT_EQ(edit->displayText(), c.typing);
      d.commitTyped();
      EXPECT_EQ(s.field(c.field).integer(), c.value);
      s.setFocus(&s.field("Tres"));
      s.refresh();
      EXPECT_EQ(edit->displayText(), c.shown);
    }
    // Loaded, not typed: the same places, a field shown and never entered included; a
    // picture without a sign has a place for a minus only while one stands.
    for (auto [field, value, shown] : {std::tuple{"Proveedor", std::int64_t{999999}, " 999,999"},
                                       std::tuple{"Proveedor", std::int64_t{-1}, "-000,001"},
                                       std::tuple{"Visto", std::int64_t{999999}, "999,999"},
                                       std::tuple{"Miles", std::int64_t{-1}, "-000,001"},
                                       std::tuple{"Miles", std::int64_t{7}, "000,007"}}) {
      SCOPED_TRACE(std::string(field) + " " + std::to_string(value));
      s.field(field).load(value);
      s.refresh();
      EXPECT_EQ(qobject_cast<QLineEdit*>(d.editorFor(s.field(field)))->displayText(), shown);
    }
  });
}

// The field's line, the field emptied (as loaded) and the keyboard in it.
QLineEdit* emptied(ui::ScreenDialog& d, runtime::Screen& s, Field& f) {
  f.load(db::emptyValue(f.spec()));
  s.refresh();
  auto* edit = qobject_cast<QLineEdit*>(d.editorFor(f));
  if (edit) edit->setFocus();
  return edit;
}

// A minus typed under a picture without a sign is a key the line does not take, wherever it
// is typed, with a passing notice and no box: the digits typed with it stand, and are what
// the field takes. A cell's editor shows the minus of a negative its field holds (stored so
// by another program), and not once it holds none.
TEST_F(UiTest, AMinusUnderAPictureWithoutASignIsRefusedAtTheKey) {
  testsupport::ScriptedDialogs dialogs;
  struct Case {
    const char* field;
    QString typed, shown;
    const char* value;  // what the field then holds
  };
  const Case cases[] = {
      {"Numero", "-5", "5", "5"},
      {"Numero", "5-", "5", "5"},
      {"Importe", "-5.5", "5.5", "5.50"},
      {"Importe", "5.-5", "5.5", "5.50"},
      {"Miles", "-12", "000,012", "000,012"},
      {"Miles", "12-", "000,012", "000,012"},
      {"Cuenta", "-4", "0,0,00,00,004", "0,0,00,00,004"},
  };
  whileShownAs<Entered>("wentrada", "CW9008", [&](ui::ScreenDialog& d, Entered& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.typed.toStdString());
      dialogs.clear();
      Field& f = s.field(c.field);
      QLineEdit* edit = emptied(d, s, f);
      ASSERT_NE(edit, nullptr);
      edit->selectAll();
      typeText(edit, c.typed);
      EXPECT_EQ(edit->displayText(), c.shown);
      EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Valor inválido"});
      d.commitTyped();
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_FALSE(f.refused());
      EXPECT_EQ(f.text(), c.value);
    }
    // A cell's editor shows the minus of what its field holds, and not once it holds none.
    QTableView* view = d.viewFor(s.grids().back());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    const QModelIndex at = view->model()->index(0, 0);
    for (auto [value, shown] : {std::pair{std::int64_t{-5}, "-000,005"}, std::pair{std::int64_t{5}, "000,005"}}) {
      s.cell->load(value);
      s.refresh();
      view->edit(at);
      auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(at));
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->displayText(), shown);
      view->closePersistentEditor(at);
      QTest::keyClick(editor, Qt::Key_Escape);
    }
  });
}

// A date and time keeps the hour typed, however it is typed: digits only, with the
// separators, with the blank between day and hour, places left out.
TEST_F(UiTest, ADateAndTimeKeepsTheHourTypedHoweverItIsTyped) {
  testsupport::ScriptedDialogs dialogs;
  using db::DateTime;
  struct Case {
    QString typed;
    std::optional<DateTime> when;  // none: refused
  };
  const Case cases[] = {
      {"010127 1000", DateTime::of(2027, 1, 1, 10)},
      {"0101271000", DateTime::of(2027, 1, 1, 10)},
      {"03/01/27 09:15", DateTime::of(2027, 1, 3, 9, 15)},
      {"03/01/27 9:15", DateTime::of(2027, 1, 3, 9, 15)},
      {"3/1/27 9:15", DateTime::of(2027, 1, 3, 9, 15)},
      {"030127 0915", DateTime::of(2027, 1, 3, 9, 15)},
      {"03/01/27 23:59", DateTime::of(2027, 1, 3, 23, 59)},
      {"030127", DateTime::of(2027, 1, 3)},
      {"03/01/27 24:00", std::nullopt},
      {"31/04/27 10:00", std::nullopt},
  };
  whileShownAs<Entered>("wentrada", "CW9008", [&](ui::ScreenDialog& d, Entered& s) {
    Field& f = s.field("Momento");
    auto* edit = qobject_cast<QLineEdit*>(d.editorFor(f));
    ASSERT_NE(edit, nullptr);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.typed.toStdString());
      dialogs.clear();
      f.load(DateTime::of(2020, 2, 2, 2, 2));
      s.refresh();
      edit->setFocus();
      edit->selectAll();
      typeText(edit, c.typed);
      d.commitTyped();
      if (!c.when) {
        // The date-time control's own passing notice, no box.
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
        EXPECT_EQ(dialogs.notices, std::vector<std::string>{"Invalid DateTime"});
        EXPECT_EQ(f.dateTime(), DateTime::of(2020, 2, 2, 2, 2));
        continue;
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(f.dateTime(), *c.when);
      s.refresh();
      EXPECT_EQ(edit->text().toStdString(), runtime::formatDateTime(*c.when));
    }
  });
}

// A paste into a number's, a date's or a picture's line goes in as typed, less the line
// break that ended it; a text it cannot take so is refused with a word, and the line keeps
// what it held. A cell's line does the same.
TEST_F(UiTest, APasteGoesInAsTypedOrIsRefusedWithAWord) {
  testsupport::ScriptedDialogs dialogs;
  struct Case {
    const char* field;
    QString pasted;
    QString shown;      // the line's text after the paste
    const char* told;   // nullptr: taken
    const char* then = "";  // what leaving the field says of it
  };
  const Case cases[] = {
      {"Numero", "77\n", "77", nullptr},
      {"Numero", "77\r\n", "77", nullptr},
      {"Numero", "-5", "", "Valor inválido"},
      {"Numero", "7\t7", "", "El texto contiene una tabulación"},
      {"Numero", "7\n7", "", "El texto contiene un salto de línea"},
      {"Numero", "7x", "", "Valor inválido"},
      {"Numero", "1234", "", "Valor inválido"},
      {"Numero", "007", "007", nullptr},
      {"Importe", "12.5\n", "12.5", nullptr},
      {"Importe", "1,5", "", "Valor inválido"},
      {"Importe", "12.345", "", "Valor inválido"},
      {"Fecha", "15/03/2024\n", "15/03/2024", nullptr},
      {"Fecha", "150324", "15/03/24", nullptr},
      {"Fecha", "32/13/2024", "32/13/2024", nullptr, "Fecha inválida"},  // as typed
      {"Fecha", "hoy", "//", "Fecha inválida"},
      {"Momento", "010127 1000\n", "01/01/27 10:00", nullptr},
      {"Momento", "03/01/27 09:15", "03/01/27 09:15", nullptr},
      {"Momento", "03/01/27 9:15", "03/01/27 9:15", nullptr},
      {"Momento", "01/01/2027 10:00", "// :", "Invalid DateTime"},  // the year's digits run over
      {"Momento", "mañana", "// :", "Invalid DateTime"},
      {"Miles", "1234\n", "001,234", nullptr},
      {"Miles", "001,234", "001,234", nullptr},
      {"Miles", "1.234", ",", "Valor inválido"},
      {"Cuenta", "410101001", "4,1,01,01,001", nullptr},
      {"Cuenta", "4,1,01,01,001\n", "4,1,01,01,001", nullptr},
  };
  whileShownAs<Entered>("wentrada", "CW9008", [&](ui::ScreenDialog& d, Entered& s) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.field) + " " + c.pasted.toStdString());
      dialogs.clear();
      Field& f = s.field(c.field);
      QLineEdit* edit = emptied(d, s, f);
      ASSERT_NE(edit, nullptr);
      if (f.spec().type == db::Type::Integer || f.spec().type == db::Type::Decimal) edit->clear();
      const QString before = edit->text();
      edit->selectAll();
      QGuiApplication::clipboard()->setText(c.pasted);
      QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
      if (c.told) {
        EXPECT_EQ(dialogs.messages, std::vector<std::string>{c.told});
        EXPECT_EQ(edit->text(), before) << "the line keeps what it held";
        EXPECT_EQ(edit->text(), c.shown);
        continue;
      }
      EXPECT_TRUE(dialogs.messages.empty()) << dialogs.lastMessage();
      EXPECT_EQ(edit->text(), c.shown);
      // What it then holds is what the field takes, as typed.
      EXPECT_EQ(s.refusalOf(f, edit->text().toStdString()), c.then) << edit->text().toStdString();
    }
    // Shift+Insert pastes as Ctrl+V does.
    dialogs.clear();
    auto* numero = qobject_cast<QLineEdit*>(d.editorFor(s.field("Numero")));
    numero->setFocus();
    numero->clear();
    QGuiApplication::clipboard()->setText("7x");
    QTest::keyClick(numero, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Valor inválido"});
    EXPECT_EQ(numero->text(), "");
  });
  // A cell's line.
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    QTableView* view = d.viewFor(s.grids().back());
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QModelIndex cell = view->model()->index(1, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // Ctrl+V on the cell opens its editor with what it pastes.
    QGuiApplication::clipboard()->setText("41\n");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "41");
    for (auto [pasted, shown, told] : {std::tuple{"42\n", "42", ""}, std::tuple{"4\t2", "42", "El texto contiene una tabulación"},
                                       std::tuple{"4x", "42", "Valor inválido"}}) {
      SCOPED_TRACE(pasted);
      dialogs.clear();
      editor->selectAll();
      QGuiApplication::clipboard()->setText(pasted);
      QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
      EXPECT_EQ(editor->text(), shown);
      EXPECT_EQ(dialogs.messages, *told ? std::vector<std::string>{told} : std::vector<std::string>{});
      EXPECT_EQ(QApplication::focusWidget(), editor) << "the cell stays in edit";
    }
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(s.cellCode->integer(), 42);
  });
}

// A chord with Alt names a pad of the menu bar or nothing: it never types its letter.
TEST_F(UiTest, AnAltChordThatNamesNoPadTypesNothing) {
  whileShown([&](ui::ScreenDialog& d, Fixture& s) {
    ASSERT_TRUE(uitest::waitFor([&] { return window_->menuBar()->actions().size() == 3; }));
    auto* name = qobject_cast<QLineEdit*>(d.editorFor(s.field("Nombre")));
    name->setFocus();
    name->setText("MARCA");
    name->selectAll();
    using Chord = std::pair<Qt::Key, Qt::KeyboardModifiers>;
    for (auto [key, mods] : {Chord{Qt::Key_E, Qt::AltModifier}, Chord{Qt::Key_1, Qt::AltModifier},
                             Chord{Qt::Key_E, Qt::AltModifier | Qt::ShiftModifier}}) {
      QTest::keyClick(name, key, mods);
      EXPECT_EQ(name->text(), "MARCA");
      EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
    EXPECT_EQ(name->selectedText(), "MARCA") << "nothing typed over the selection";
    // In a cell being typed in too.
    QTableView* view = d.viewFor(s.grids().back());
    view->setFocus();
    QModelIndex cell = view->model()->index(0, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    const QString typed = editor->text();
    QTest::keyClick(editor, Qt::Key_E, Qt::AltModifier);
    EXPECT_EQ(editor->text(), typed);
  });
}

}  // namespace
}  // namespace uitest
