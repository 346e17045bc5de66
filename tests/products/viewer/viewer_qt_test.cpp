// The product viewer and its lists in their Qt windows, offscreen, on SQLite: six pages
// stepped by their buttons, nothing to type into, each list from its button and back.
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include "products/mini/mini.h"
#include "products/viewer/viewer.h"
#include "tests/ui/window.h"

namespace {

// Room for the viewer's designed size.
const uitest::ScreenSize kScreen(1280, 800);

class ViewerQt : public uitest::WindowTest {
 protected:
  void seed() override {
    products::registerViewerModules();
    products::registerMiniModules();
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, DSTK_COLEC, ProdComent) "
              "VALUES (77, 'Tornillo', 'V', 'una nota larga')");
    db_->exec("INSERT INTO LOTES (Cod_prod, LoteCod) VALUES (77, 'B-1')");
  }
};

TEST_F(ViewerQt, ThePagesAreSteppedByTheirButtonsAndEachListOpensFromItsButton) {
  std::int64_t code = 77;
  open("wverprod", [&](ui::ScreenDialog& d) {
    EXPECT_NE(d.findChild<QWidget*>("banner"), nullptr) << "the viewers' strip across the top";
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->tabText(5), "Parámetros");
    EXPECT_EQ(shown(d, "Des_prod"), "TORNILLO");
    auto* colection = qobject_cast<QComboBox*>(d.editorFor(d.screen().field("DSTK_COLEC")));
    ASSERT_NE(colection, nullptr);
    EXPECT_EQ(colection->currentText(), "Verano");
    EXPECT_FALSE(colection->isEnabled());
    // What the record only looks up stands on grey; its own values on the window's colour.
    auto lineOf = [&](const char* name) { return qobject_cast<QLineEdit*>(d.editorFor(d.screen().field(name))); };
    for (const char* looked : {"Des_famili", "MastDes", "Prod_fecha", "VariDes"}) {
      ASSERT_NE(lineOf(looked), nullptr) << looked;
      EXPECT_EQ(lineOf(looked)->palette().color(QPalette::Base), QColor(192, 192, 192)) << looked;
    }
    EXPECT_NE(lineOf("Cod_famili")->palette().color(QPalette::Base), QColor(192, 192, 192));
    EXPECT_EQ(lineOf("DSTK_COD_P")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    auto* notes = qobject_cast<QPlainTextEdit*>(d.editorFor(d.screen().field("ProdComent")));
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isReadOnly());
    EXPECT_NE(notes->focusPolicy(), Qt::NoFocus) << "it scrolls and copies";
    EXPECT_EQ(notes->toPlainText(), "una nota larga");
    click(d.buttonFor("Sigue1"));
    EXPECT_EQ(pages->currentIndex(), 1);
    press(Qt::Key_F2);
    EXPECT_TRUE(d.editorFor(d.screen().field("programa"))->isVisible());
    whenShown("wvercbarra", [&](ui::ScreenDialog& l) {
      EXPECT_NE(l.findChild<QWidget*>("banner"), nullptr);
      EXPECT_EQ(column(list(l), 0), QStringList{"B-1"});
      press(Qt::Key_Return);  // chooses nothing
      EXPECT_FALSE(l.finished());
      press(Qt::Key_Escape);
    });
    click(d.buttonFor("CodigoBarra"));
    EXPECT_EQ(pages->currentIndex(), 1) << "the page stays";
    whenShown("wverplu", [&](ui::ScreenDialog&) { press(Qt::Key_Escape); });
    click(d.buttonFor("PLU"));
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(code, 77);
  EXPECT_EQ(ran_, (std::vector<std::string>{"wverprod", "wvercbarra", "wverplu"}));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A code no product has: the code alone, with no company title anywhere.
TEST_F(ViewerQt, ACodeNoProductHasShowsNoCompanyTitle) {
  std::int64_t code = 999;
  open("wverprod", [&](ui::ScreenDialog& d) {
    auto* header = d.findChild<QLabel*>("title");
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->isHidden() || header->text().isEmpty()) << header->text().toStdString();
    EXPECT_EQ(shown(d, "Cod_prod"), "000000000 000 999");
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_EQ(code, 999);
}

// 799 by 539 pixels, or larger where its pages ask for more in its font, on the screen and
// its pages shown whole; its buttons in one column at the right edge, from the top Salir,
// bar codes, PLU, Renovar, Ayuda.
TEST_F(ViewerQt, TheWindowHasItsSizeAndItsButtonsInAColumnAtTheRight) {
  std::int64_t code = 77;
  open("wverprod", [&](ui::ScreenDialog& d) {
    EXPECT_GE(d.width(), 799);
    EXPECT_GE(d.height(), 539);
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(d.frameGeometry()));
    EXPECT_EQ(d.scrollArea()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(d.scrollArea()->verticalScrollBar()->maximum(), 0);
    const QRect fields(d.scrollArea()->mapTo(&d, QPoint(0, 0)), d.scrollArea()->size());
    int below = 0;
    for (const char* id : {"Salir", "CodigoBarra", "PLU", "Renovar", "Ayuda"}) {
      SCOPED_TRACE(id);
      QPushButton* b = d.buttonFor(id);
      ASSERT_NE(b, nullptr);
      const QRect at(b->mapTo(&d, QPoint(0, 0)), b->size());
      EXPECT_GT(at.top(), below) << "under the one before";
      EXPECT_GE(at.left(), fields.right()) << "right of the fields";
      EXPECT_GT(at.right(), d.width() - 20) << "at the window's right edge";
      below = at.bottom();
    }
    press(Qt::Key_Escape);
  }, {&code});
}

}  // namespace
