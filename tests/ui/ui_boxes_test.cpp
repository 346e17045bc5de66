// The Qt layer's message boxes on small screens of their own, offscreen: their text, title
// and buttons; a box of a screen coming up over its own window; where a box or a window
// opened over another stands, leaving in sight what it is about.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/dialogs.h"
#include "tests/ui/fixturescreens.h"
#include "ui/qtdialogs.h"

namespace uitest {
namespace {

TEST_F(UiTest, MessageBoxesCarryTheTextTitleAndButtons) {
  whileShown([&](ui::ScreenDialog&, Fixture&) {
    auto warning = ui::QtDialogs::messageBox("Campo Código fuera de rango");
    EXPECT_EQ(warning->text(), "Campo Código fuera de rango");
    EXPECT_EQ(warning->windowTitle(), "Pantalla de Prueba");
    EXPECT_EQ(warning->icon(), QMessageBox::Warning);
    EXPECT_EQ(warning->standardButtons(), QMessageBox::Ok);
    for (bool yes : {true, false}) {
      auto question = ui::QtDialogs::questionBox("¿Descarta modificaciones? (S/N)", yes);
      EXPECT_EQ(question->text(), "¿Descarta modificaciones? (S/N)");
      EXPECT_EQ(question->standardButtons(), QMessageBox::Yes | QMessageBox::No);
      EXPECT_EQ(question->defaultButton(), question->button(yes ? QMessageBox::Yes : QMessageBox::No));
    }
    auto choice = ui::QtDialogs::choiceBox("Modifica Imputación en Listas de Precios", "Modifica Imputación");
    EXPECT_EQ(choice->windowTitle(), "Modifica Imputación");
    EXPECT_EQ(choice->icon(), QMessageBox::Warning);
    EXPECT_EQ(choice->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(choice->defaultButton(), choice->button(QMessageBox::No));
    EXPECT_EQ(choice->escapeButton(), choice->button(QMessageBox::Cancel));
    // Every button in Spanish, as the rest of the program.
    auto confirm = ui::QtDialogs::confirmBox("La impresora esta lista?", "Impresora");
    auto question = ui::QtDialogs::questionBox("¿Descarta modificaciones? (S/N)", false);
    const std::pair<QMessageBox*, QMessageBox::StandardButton> named[] = {
        {warning.get(), QMessageBox::Ok}, {confirm.get(), QMessageBox::Ok}, {confirm.get(), QMessageBox::Cancel},
        {question.get(), QMessageBox::Yes}, {question.get(), QMessageBox::No}, {choice.get(), QMessageBox::Cancel}};
    const std::map<QMessageBox::StandardButton, QString> spanish = {
        {QMessageBox::Ok, "Aceptar"}, {QMessageBox::Yes, "Sí"}, {QMessageBox::No, "No"}, {QMessageBox::Cancel, "Cancelar"}};
    for (const auto& [box, which] : named) EXPECT_EQ(box->button(which)->text(), spanish.at(which));
  });
}

// A box a screen shows as it comes up: in its first load, over its own window, drawn already;
// in its start or in a step of its first load that decides whether it opens, before its window
// is made, over the window beneath under the screen's own caption; and such a step that closes
// the screen after its box leaves the screen never shown.
TEST_F(UiTest, ABoxOfAScreenComingUpComesOverItsOwnWindowOnceItIsUp) {
  struct Case {
    const char* name;
    const char* event;  // the event that shows the box
    bool refuses;       // and then closes the screen
    bool overItsOwn;    // the box comes over the screen's own window
    bool opening = false;  // shown in a step that decides whether the screen opens
  };
  const Case cases[] = {
      {"its first load", "LOAD", false, true},
      {"its start", "START", false, false},
      {"its start, refusing it", "START", true, false},
      {"its opening's check in its first load", "LOAD", false, false, true},
      {"its opening's check in its first load, refusing it", "LOAD", true, false, true},
  };
  class Coming : public runtime::Screen {
   public:
    Coming(const Case& c) : runtime::Screen(info()) {
      addField("Nombre", db::text(10)).label("Nombre");
      onEvent(c.event, [this, refuses = c.refuses, opening = c.opening] {
        std::optional<OpeningStep> step;
        if (opening) step.emplace(*this);
        runtime::message(refuses ? "El Usuario No Tiene Permiso de Modificar Productos" : "Tipo de Etiqueta fuera de rango");
        if (refuses) close();
      });
    }
    static runtime::ScreenInfo info() {
      auto i = fixtureInfo("wviniendo", "CW9008");
      i.caption = "Pantalla Que Viene";
      return i;
    }
  };
  // Every window of the screen that comes on the screen, as it comes.
  class Shown : public QObject {
   public:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (auto* d = qobject_cast<ui::ScreenDialog*>(watched); d && event->type() == QEvent::Show &&
                                                            d->windowTitle() == "Pantalla Que Viene")
        ++count;
      return false;
    }
    int count = 0;
  };
  ui::QtDialogs dialogs;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    runtime::registerScreen("wviniendo", [&c] { return std::make_unique<Coming>(c); });
    runtime::setDialogs(&dialogs);
    Shown shown;
    qApp->installEventFilter(&shown);
    QObject guard;
    std::string owner = "none", title;
    bool ownerShown = false;
    int boxes = 0, shownAtBox = -1;
    auto* timer = new QTimer(&guard);
    QObject::connect(timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->isVisible()) {
        ++boxes;
        shownAtBox = shown.count;
        if (auto* d = qobject_cast<ui::ScreenDialog*>(box->parentWidget())) {
          owner = d->screen().info().module;
          ownerShown = d->isVisible();
        }
        title = box->windowTitle().toStdString();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        return;
      }
      // Up: the screen closes.
      if (runtime::Screen* s = runtime::openScreen("CW9008"); s && host_->dialogFor(*s) && host_->dialogFor(*s)->interacting())
        s->close();
    });
    timer->start(5);
    ASSERT_TRUE(runtime::call("wviniendo"));
    qApp->removeEventFilter(&shown);
    runtime::setDialogs(nullptr);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, "Pantalla Que Viene") << "the screen's box";
    if (c.overItsOwn) {
      EXPECT_EQ(owner, "wviniendo") << "the box comes over its screen's window";
      EXPECT_TRUE(ownerShown) << "its window is drawn under it";
    } else {
      EXPECT_NE(owner, "wviniendo");
      EXPECT_EQ(shownAtBox, 0) << "its window is drawn before its start has ended";
    }
    EXPECT_EQ(shown.count, c.refuses ? 0 : 1) << "the windows of the screen shown";
    for (QWidget* w : QApplication::topLevelWidgets())
      EXPECT_FALSE(w->isVisible() && w->windowTitle() == "Pantalla Que Viene") << "the screen's window is left up";
  }
}

// A box stands where the field it is about can still be read: a window of one field, over
// which the box would stand centred, has the box below the field.
TEST_F(UiTest, ABoxStandsBesideTheFieldItIsAbout) {
  class OneDate : public runtime::Screen {
   public:
    OneDate() : runtime::Screen(fixtureInfo("wfecha", "CW9009")) { addField("Fecha", db::date()).label("Fecha"); }
  };
  runtime::registerScreen("wfecha", [] { return std::make_unique<OneDate>(); });
  ui::QtDialogs dialogs;
  runtime::setDialogs(&dialogs);
  QRect boxAt, fieldAt;
  std::string said;
  whileShownAs<OneDate>("wfecha", "CW9009", [&](ui::ScreenDialog& d, OneDate& s) {
    auto* edit = qobject_cast<QLineEdit*>(d.editorFor(s.field("Fecha")));
    ASSERT_NE(edit, nullptr);
    QObject guard;
    auto* boxes = new QTimer(&guard);
    QObject::connect(boxes, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      said = box->text().toStdString();
      boxAt = box->frameGeometry();
      fieldAt = QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size());
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    boxes->start(5);
    edit->setFocus();
    edit->clear();
    edit->setCursorPosition(0);
    typeText(edit, "31022027");
    QTest::keyClick(edit, Qt::Key_Tab);
  });
  runtime::setDialogs(nullptr);
  EXPECT_EQ(said, "Fecha inválida");
  ASSERT_FALSE(fieldAt.isEmpty());
  EXPECT_FALSE(boxAt.intersects(fieldAt)) << "the box covers its field";
}

// What a box leaves in sight, across the window: the row of the field it is about (with the
// value read beside it), that of the field the keyboard is in, and that of the next field that
// takes input, past one shown only, where the keyboard goes once a warning is answered; the
// window's values are what it covers as few of as it can.
TEST_F(UiTest, ABoxLeavesInSightTheRowsOfItsFieldAndOfTheNextOne) {
  class Column : public runtime::Screen {
   public:
    Column() : runtime::Screen(fixtureInfo("wrenglones", "CW9011")) {
      addField("Primero", db::text(20)).label("Primero");
      addField("Fecha", db::date()).label("Fecha");
      addField("Dia", db::text(10)).displayOnly().at({.row = 1, .column = 1});
      addField("Visto", db::text(20)).label("Visto").displayOnly();
      addField("Siguiente", db::text(20)).label("Siguiente");
      addField("Ultimo", db::text(20)).label("Ultimo");
    }
  };
  runtime::registerScreen("wrenglones", [] { return std::make_unique<Column>(); });
  whileShownAs<Column>("wrenglones", "CW9011", [&](ui::ScreenDialog& d, Column& s) {
    s.focus(s.field("Fecha"));
    const QRect about = d.showSubject(), keyboard = d.keyboardArea();
    ASSERT_FALSE(about.isEmpty());
    const auto clear = d.clearance(about, keyboard);
    auto at = [&](const char* name) {
      const QWidget* w = d.editorFor(s.field(name));
      return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
    };
    auto kept = [&](const char* name) {
      return std::any_of(clear.keep.begin(), clear.keep.end(), [&](const QRect& k) { return k.intersects(at(name)); });
    };
    for (const char* name : {"Fecha", "Dia", "Siguiente"}) EXPECT_TRUE(kept(name)) << name;
    for (const char* name : {"Primero", "Visto", "Ultimo"}) EXPECT_FALSE(kept(name)) << name;
    for (const char* name : {"Primero", "Fecha", "Dia", "Visto", "Siguiente", "Ultimo"})
      EXPECT_NE(std::find(clear.values.begin(), clear.values.end(), at(name)), clear.values.end()) << name;
  });
}

// A screen opened over another (a price's check over the price being typed) leaves in sight the
// row of the field it is about, where the keyboard of the one beneath stays.
TEST_F(UiTest, AScreenOpenedOverAFieldLeavesItsRowInSight) {
  class Beneath : public runtime::Screen {
   public:
    Beneath() : runtime::Screen(fixtureInfo("wdebajo", "CW9012")) {
      for (const char* name : {"Uno", "Dos", "Tres", "Cuatro", "Cinco"}) addField(name, db::text(20)).label(name);
      addButton({"Abrir", "Abrir", "", "", [] { runtime::call("wencima"); }});
    }
  };
  class Over : public runtime::Screen {
   public:
    Over() : runtime::Screen(fixtureInfo("wencima", "CW9013")) {
      for (int i = 0; i < 8; ++i) addField("Cifra" + std::to_string(i), db::text(40)).label("Cifra").displayOnly();
    }
  };
  runtime::registerScreen("wdebajo", [] { return std::make_unique<Beneath>(); });
  runtime::registerScreen("wencima", [] { return std::make_unique<Over>(); });
  QRect fieldAt, overAt, centred;
  whileShownAs<Beneath>("wdebajo", "CW9012", [&](ui::ScreenDialog& d, Beneath& s) {
    s.focus(s.field("Tres"));
    d.sync();
    QWidget* field = d.editorFor(s.field("Tres"));
    ASSERT_EQ(QApplication::focusWidget(), field);
    fieldAt = QRect(field->mapToGlobal(QPoint(0, 0)), field->size());
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      auto* over = runtime::openScreen("CW9013");
      ui::ScreenDialog* w = over ? host_->dialogFor(*over) : nullptr;
      ASSERT_NE(w, nullptr);
      overAt = w->frameGeometry();
      centred = overAt;
      centred.moveCenter(window_->geometry().center());
      over->close();
    });
    s.button("Abrir")->press();
  });
  ASSERT_FALSE(overAt.isEmpty());
  EXPECT_TRUE(centred.intersects(fieldAt)) << "centred, it would cover the field: the test tells nothing";
  EXPECT_FALSE(overAt.intersects(fieldAt)) << "the window covers the field the keyboard is in beneath it";
}

// A window's place: where it was, unless it covers what it must leave in sight; else the
// nearest place clear of that and of the fewest values; else one clear of the first thing to
// leave in sight; else where it was. Always on the room.
TEST_F(UiTest, AWindowGoesToTheNearestPlaceClearOfWhatItMustLeaveInSight) {
  const QRect room(0, 0, 800, 600);
  const QRect box(300, 250, 200, 100);
  struct Case {
    const char* name;
    std::vector<QRect> keep, values;
    QPoint expected;
  };
  const Case cases[] = {
      {"covering nothing", {QRect(0, 100, 800, 20)}, {}, QPoint(300, 250)},
      {"over its field: just below it", {QRect(0, 240, 800, 20)}, {}, QPoint(300, 268)},
      {"over its field near the foot: just above it", {QRect(0, 520, 800, 40)}, {}, QPoint(300, 250)},
      {"over its field and the next: past both", {QRect(0, 240, 800, 20), QRect(0, 270, 800, 20)}, {},
       QPoint(300, 298)},
      {"a value below: above instead", {QRect(0, 240, 800, 20)}, {QRect(0, 260, 800, 340)}, QPoint(300, 132)},
      {"values everywhere it can go: over the fewest", {QRect(0, 240, 800, 20)},
       {QRect(0, 0, 800, 100), QRect(0, 100, 800, 140), QRect(0, 268, 800, 60), QRect(0, 330, 800, 60),
        QRect(0, 400, 800, 200)},
       QPoint(300, 132)},
      {"no room clear of both: clear of its field", {QRect(0, 100, 800, 450), QRect(0, 0, 800, 600)}, {},
       QPoint(300, 0)},
      {"no room clear of its field: where it was", {QRect(0, 0, 800, 600)}, {}, QPoint(300, 250)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint at = ui::clearPlace(box, c.keep, c.values, room);
    EXPECT_EQ(at, c.expected) << at.x() << "," << at.y();
    EXPECT_TRUE(room.contains(QRect(at, box.size())));
  }
}

}  // namespace
}  // namespace uitest
