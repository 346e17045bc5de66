// The product record in its Qt window, offscreen, on SQLite, with the product services: its
// pages, a product created with its depot row and changed from the keyboard, and the delete
// refused; the KODAL edition's with its parameters page and its lists.
#include <QComboBox>
#include <QTabWidget>

#include "products/record/register.h"
#include "products/services/register.h"
#include "tests/products/record/fixture.h"
#include "tests/ui/window.h"

namespace {

class ProductRecordQt : public uitest::WindowTest {
 protected:
  void seed() override {
    products::registerRecordModules();
    products::registerServicesModules();
    for (const char* sql : productstest::kSeed) db_->exec(sql);
    db_->exec("INSERT INTO DEPOSI (Cod_deposi, Des_deposi) VALUES (1, 'CENTRAL')");
  }
  std::int64_t count(const std::string& where) {
    return db_->scalar("SELECT COUNT(*) FROM PRODUC WHERE " + where);
  }
  // The record's pages, by their last caption, and the buttons that stand on them, reached
  // by the mouse only.
  static void expectPages(ui::ScreenDialog& d, const char* last, std::vector<std::pair<const char*, int>> buttons) {
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->tabText(0), "Definición");
    EXPECT_EQ(pages->tabText(pages->count() - 1), last);
    for (auto [id, page] : buttons) {
      QPushButton* b = d.buttonFor(id);
      ASSERT_NE(b, nullptr) << id;
      EXPECT_TRUE(pages->widget(page)->isAncestorOf(b)) << id;
      EXPECT_EQ(b->focusPolicy(), Qt::NoFocus) << id;
    }
  }
};

TEST_F(ProductRecordQt, AProductIsCreatedChangedAndItsDeleteRefused) {
  std::int64_t code = 0;
  open("tprdnew", [&](ui::ScreenDialog& d) {
    auto& s = d.screen();
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 5);
    expectPages(d, "Herencia SubFamilia", {{"Sigue1", 0}, {"Sigue4", 3}, {"Inicio", 4}});
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(focus(), line(d, "Cod_prod"));
    type("501");
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), line(d, "ProdCodAlt"));
    press(Qt::Key_Tab);
    type("arroz");
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    retype("1");  // family
    press(Qt::Key_Tab);
    retype("1");  // subfamily
    press(Qt::Key_Tab);
    EXPECT_EQ(shown(d, "SFamDesc"), "ARROZ");
    retype("1");  // group
    pages->setCurrentIndex(2);
    click(d.editorFor(s.field("Stkmax_pro")));
    retype("10");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(count("Cod_prod = 501 AND Des_prod = 'ARROZ' AND Stkmax_pro = 10"), 1);
    EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 501 AND Cod_deposi = 1"), 1);
    EXPECT_EQ(mode(), " Insertar");
    EXPECT_EQ(pages->currentIndex(), 0);
    // Changed: the product read again, its description retyped, confirmed.
    EXPECT_EQ(focus(), line(d, "Cod_prod"));
    retype("501");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Modificar");
    press(Qt::Key_Tab);
    retype("arroz largo");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(count("Cod_prod = 501 AND Des_prod = 'ARROZ LARGO'"), 1);
    // Page 4's step button shows page 5; page 5's goes back to 1.
    pages->setCurrentIndex(3);
    click(d.buttonFor("Sigue4"));
    EXPECT_EQ(pages->currentIndex(), 4);
    click(d.buttonFor("Inicio"));
    EXPECT_EQ(pages->currentIndex(), 0);
    // Tab out of the comment: page 5 in front, the cursor on Confirmar, where Enter saves.
    retype("501");
    press(Qt::Key_Tab);
    pages->setCurrentIndex(3);
    click(d.editorFor(s.field("ProdComent")));
    type("nota");
    press(Qt::Key_Tab);
    EXPECT_EQ(pages->currentIndex(), 4);
    EXPECT_EQ(focus(), d.buttonFor("Confirmar"));
    EXPECT_EQ(count("Cod_prod = 501 AND ProdComent LIKE 'nota%'"), 0);
    press(Qt::Key_Return);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(count("Cod_prod = 501 AND ProdComent LIKE 'nota%'"), 1);
    EXPECT_EQ(pages->currentIndex(), 0);
    // Never deleted.
    click(d.buttonFor("Eliminar"));
    EXPECT_EQ(boxes_, std::vector<std::string>{"No se Permite Eliminar"});
    EXPECT_EQ(mode(), " Eliminar");
    press(Qt::Key_Escape);
    EXPECT_TRUE(d.finished());
  }, {&code});
  EXPECT_EQ(count("Cod_prod = 501"), 1);
  EXPECT_EQ(code, 0);
}

// The master-product picker: a word selected with the mouse and Shift+arrows in a
// description filters the list by it with F8.
TEST_F(ProductRecordQt, AWordSelectedInADescriptionFiltersTheMastersProducts) {
  db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, ProdMastCo) VALUES (10, 'CAMISA AZUL', 4), "
            "(11, 'AZUL MARINO', 4), (12, 'REMERA', 4)");
  std::int64_t code = 4, list = 1;
  open("wselprdmast", [&](ui::ScreenDialog& d) {
    QTableView* view = ProductRecordQt::list(d);
    ASSERT_EQ(column(view, 0).size(), 3);
    ASSERT_NE(d.buttonFor("Agregar"), nullptr);
    EXPECT_FALSE(d.buttonFor("Agregar")->isEnabled());
    const QModelIndex cell = view->model()->index(0, 1);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    auto* text = qobject_cast<QLineEdit*>(view->indexWidget(cell));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isReadOnly());
    click(text);
    press(Qt::Key_Home);
    for (int i = 0; i < 7; ++i) press(Qt::Key_Right);
    for (int i = 0; i < 4; ++i) press(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(text->selectedText(), "AZUL");
    press(Qt::Key_F8);
    EXPECT_EQ(column(view, 1), QStringList{"AZUL MARINO"});
    // The keys are the list's again: on to the price, where ENTER chooses.
    EXPECT_EQ(focus(), view);
    press(Qt::Key_Right);
    press(Qt::Key_Right);
    press(Qt::Key_Return);
    EXPECT_TRUE(d.finished());
  }, {&code, &list});
  EXPECT_EQ(code, 11);
}

// The KODAL edition's record: six pages, the supplier button beside its field, a product
// created from the keyboard with the edition's defaults, and "Baja Lógica" chosen from its
// list.
TEST_F(ProductRecordQt, AProductIsCreatedWithTheEditionsDefaultsAndItsFlagChosen) {
  std::int64_t code = 0;
  open("tkdlprdnew", [&](ui::ScreenDialog& d) {
    auto& s = d.screen();
    QTabWidget* pages = d.pages();
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->count(), 6);
    EXPECT_EQ(pages->tabText(4), "Herencia SubFamilia");
    expectPages(d, "Parámetros", {{"Sigue1", 0}, {"Sigue5", 4}, {"Inicio", 5}, {"SelProveedor", 5}});
    EXPECT_EQ(mode(), " Insertar");
    type("2000001");
    press(Qt::Key_Tab);
    EXPECT_EQ(focus(), line(d, "ProdCodAlt"));
    auto* flag = qobject_cast<QComboBox*>(d.editorFor(s.field("DSTK_BAJA_")));
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->currentText(), "Fue dado de Baja");
    press(Qt::Key_Tab);
    type("arroz");
    press(Qt::Key_Tab);
    type("arr");
    press(Qt::Key_Tab);
    retype("1");  // family
    press(Qt::Key_Tab);
    retype("1");  // subfamily
    press(Qt::Key_Tab);
    EXPECT_EQ(shown(d, "SFamDesc"), "ARROZ");
    retype("1");  // group
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(count("Cod_prod = 2000001 AND Des_prod = 'ARROZ' "
                    "AND DSTK_CORTA = 'ARR' AND DSTK_BAJA_ = 'S' AND DSTK_IVA = 3 AND DSTK_COLEC = 'G' "
                    "AND Stkmax_pro = 1000"),
              1);
    EXPECT_EQ(db_->scalar("SELECT COUNT(*) FROM STKDEP WHERE Cod_prod = 2000001"), 1);
    EXPECT_EQ(pages->currentIndex(), 0);
    // Read again, the flag chosen from its list, confirmed.
    EXPECT_EQ(focus(), line(d, "Cod_prod"));
    retype("2000001");
    press(Qt::Key_Tab);
    EXPECT_EQ(mode(), " Modificar");
    flag->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(flag->currentText(), "No Fue Dado de Baja");
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(boxes_.empty()) << boxes_.front();
    EXPECT_EQ(count("Cod_prod = 2000001 AND DSTK_BAJA_ = ' '"), 1);
    // The parameters page: Inicio goes back to the first.
    pages->setCurrentIndex(5);
    click(d.buttonFor("Inicio"));
    EXPECT_EQ(pages->currentIndex(), 0);
    press(Qt::Key_Escape);
    EXPECT_TRUE(d.finished());
  }, {&code});
  EXPECT_EQ(code, 0);
}

}  // namespace
