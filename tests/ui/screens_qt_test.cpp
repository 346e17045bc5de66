// Label and payment-term screens in their real Qt windows, offscreen, on SQLite: what the
// user types and presses there reaches the screens and their printouts.
#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QDate>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <algorithm>
#include <filesystem>

#include "commercial/register.h"
#include "labels/register.h"
#include "tests/labels/pdfpages.h"
#include "tests/ui/window.h"

namespace {

using uitest::Body;

class ScreensQt : public uitest::WindowTest {
 protected:
  void seed() override {
    labels::registerLabelScreens();
    commercial::registerCommercialScreens();
    db_->exec("UPDATE SUCU SET SucuNom = 'SUCURSAL DEL CENTRO NORTE'");
    db_->exec("INSERT INTO MONEDA (Cod_moneda, Nom_moneda, Simbolo_mo, MoneCotiza) VALUES (1, 'PESOS', '$', 'C')");
    db_->exec("INSERT INTO LISTA (Cod_lista, Des_lista, Cod_moneda, ListaTipo) VALUES (1, 'LISTA', 1, ' ')");
    db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (6, 'ARROZ', 1, 1)");
    db_->exec("INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Lista_impu, Pcod_iva) VALUES (1, 6, 1, 1, 0)");
    db_->exec("INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, 6, '2024-01-01', 10)");
  }
  // Payment-term profiles 1 and 2 in payment mode 1, with their lines (days, percentage).
  void profiles() {
    db_->exec("INSERT INTO KMPAG (MPagCod, MPagDesc, MPagTipo, MPagClase, MPagAbre, MPagVenc, MPagDocu) "
              "VALUES (1, 'CREDITO', 'A', 'P', 'S', 'S', '')");
    db_->exec("INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc, MPagCuot, PlazDesFvs, MPagCod) VALUES "
              "(1, 'F', 'TREINTA Y SESENTA', 2, 'S', 1), (2, 'F', 'DIEZ', 1, 'S', 1)");
    db_->exec("INSERT INTO PLAZOS (PlazCod, PlazDias, PlazPorcen) VALUES (1, 30, 40), (1, 60, 60), (2, 10, 100)");
  }
  // The user header: each value after its caption, with its tooltip; the branch's name, longer
  // than the fifteen places it is shown in, shows its start and is whole in its tooltip.
  static void expectUserHeader(ui::ScreenDialog& d) {
    struct Item {
      const char *name, *caption, *tooltip, *value;
      bool cut;
    };
    QString today = QDate::currentDate().toString("dd/MM/yy");
    for (auto item : {Item{"userName", "Usuario", "Nombre de Usuario para Norv", "ADMIN", false},
                      Item{"workstation", "Puesto", "Nombre de la Estación de Trabajo", "TESTWKST", false},
                      Item{"branchName", "Sucursal", "Sucursal Activa", "SUCURSAL DEL CENTRO NORTE", true},
                      Item{"date", "Fecha", "Fecha del Puesto", nullptr, false}}) {
      SCOPED_TRACE(item.name);
      auto* value = d.findChild<QLabel*>(item.name);
      ASSERT_NE(value, nullptr);
      const QString whole = item.value ? QString(item.value) : today;
      if (item.cut) {
        EXPECT_TRUE(value->text().endsWith(QChar(0x2026))) << value->text().toStdString();
        EXPECT_TRUE(whole.startsWith(value->text().chopped(1))) << value->text().toStdString();
        EXPECT_EQ(value->toolTip(), QString::fromUtf8(item.tooltip) + "\n" + whole);
      } else {
        EXPECT_EQ(value->text(), whole);
        EXPECT_EQ(value->toolTip(), QString::fromUtf8(item.tooltip));
      }
      bool captioned = false;
      for (auto* label : d.findChildren<QLabel*>())
        if (label->buddy() == value && label->text() == item.caption) captioned = true;
      EXPECT_TRUE(captioned);
    }
    // The company title, which gives up places for the values on this narrow screen, is whole
    // in its tooltip where it shows only its start.
    auto* title = d.findChild<QLabel*>("title");
    const bool cut = title->text() != "QUORVEL";
    if (cut) {
      EXPECT_TRUE(QString("QUORVEL").startsWith(title->text().chopped(1))) << title->text().toStdString();
    }
    EXPECT_EQ(title->toolTip(), cut ? "Nombre de la Empresa\nQUORVEL" : "Nombre de la Empresa");
  }
  // A cell of a grid as the user reaches it: clicked, then typed into.
  void typeInCell(QTableView* view, int row, int column, const char* text) {
    QModelIndex at = view->model()->index(row, column);
    view->scrollTo(at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
    type(text);
  }
  // The hand-made list for 15/03/2024 in gondola labels, which go to a PDF file of the
  // test's own; body types in its window. The file's path, for the test to read.
  std::string handMadeList(const std::string& name, Body body) {
    const std::string file = dir_ + "/" + name + ".pdf";
    setenv("ETIQUETASUPER", file.c_str(), 1);
    db::Date validity(2024, 3, 15);
    std::int64_t first = 1, last = 1;
    std::string layout = "ETIG";
    open("wetiqvl", std::move(body), {&validity, &first, &last, &layout});
    unsetenv("ETIQUETASUPER");
    return file;
  }
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("quorvel-ui-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    uitest::WindowTest::SetUp();
  }
  void TearDown() override {
    uitest::WindowTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

// The hand-made list: a product and a count typed into its grid, then F3 prints them.
TEST_F(ScreensQt, HandMadeLabelListTakesTypedRowsAndPrintsThem) {
  const std::string pdf = handMadeList("gondola", [&](ui::ScreenDialog& d) {
    QTableView* view = list(d);
    for (int c = 0; c < 3; ++c) EXPECT_FALSE(view->isColumnHidden(c)) << "column " << c;
    typeInCell(view, 0, 0, "6");
    typeInCell(view, 0, 2, "-1234567");  // the count's mask: six digits, no sign
    typeInCell(view, 1, 2, "");
    EXPECT_EQ(view->model()->index(0, 2).data().toString(), "123456");
    typeInCell(view, 0, 2, "3");  // entering the cell again selects what it holds
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), "ARROZ");
    // The description only shows: passed over, but in the text colour of a read-only field.
    const QModelIndex shown = view->model()->index(0, 1);
    EXPECT_FALSE(shown.flags() & Qt::ItemIsEnabled);
    const QImage cell = view->viewport()->grab(view->visualRect(shown)).toImage();
    int darkest = 255;
    for (int y = 0; y < cell.height(); ++y)
      for (int x = 0; x < cell.width(); ++x) darkest = std::min(darkest, QColor(cell.pixel(x, y)).lightness());
    EXPECT_EQ(darkest, view->palette().color(QPalette::Active, QPalette::Text).lightness());
    expectUserHeader(d);
    press(Qt::Key_F3);
  });
  EXPECT_TRUE(std::filesystem::exists(pdf));
  EXPECT_GT(std::filesystem::exists(pdf) ? std::filesystem::file_size(pdf) : 0u, 1000u);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A count typed sends the cursor down whatever key leaves its row: the row the window then
// draws as current, highlighted and numbered in bold, is the one the keys go to.
TEST_F(ScreensQt, HandMadeLabelListDrawsAsCurrentTheRowACountSendsTheCursorTo) {
  handMadeList("moves", [&](ui::ScreenDialog& d) {
    QTableView* view = list(d);
    const runtime::Grid& grid = d.screen().grids().front();
    for (Qt::Key leave : {Qt::Key_Up, Qt::Key_Down}) {
      SCOPED_TRACE(leave == Qt::Key_Up ? "up" : "down");
      typeInCell(view, 3, 2, "4");
      press(leave);
      QCoreApplication::processEvents();  // the view's move over
      ASSERT_EQ(grid.current(), 4);
      EXPECT_EQ(view->currentIndex().row(), 4);
      const QModelIndexList selected = view->selectionModel()->selectedIndexes();
      ASSERT_FALSE(selected.isEmpty());
      for (const QModelIndex& at : selected) EXPECT_EQ(at.row(), 4);
    }
    press(Qt::Key_Escape);
  });
}

// The hand-made list's buttons stand in one column at its right, from the top in their
// order, each a picture without a caption; the application folder at its foot, on the left.
TEST_F(ScreensQt, HandMadeLabelListHasItsButtonsAtTheRightAndItsFolderAtTheFoot) {
  handMadeList("layout", [&](ui::ScreenDialog& d) {
    const QRect grid(list(d)->mapTo(&d, QPoint(0, 0)), list(d)->size());
    const QRect scrolled(d.scrollArea()->mapTo(&d, QPoint(0, 0)), d.scrollArea()->size());
    int below = -1;
    for (const char* id : {"Agregar", "Eliminar", "Editar", "Visualizar", "Elegir", "Confirmar", "Salir", "Renovar",
                           "Imprimir", "Ayuda"}) {
      SCOPED_TRACE(id);
      QPushButton* b = d.buttonFor(id);
      ASSERT_NE(b, nullptr);
      const QRect at(b->mapTo(&d, QPoint(0, 0)), b->size());
      EXPECT_GT(at.top(), below);
      EXPECT_GT(at.left(), scrolled.right()) << "right of the list";
      EXPECT_FALSE(b->icon().isNull());
      EXPECT_TRUE(b->text().isEmpty());
      below = at.bottom();
    }
    auto* folder = qobject_cast<QLineEdit*>(d.editorFor(d.screen().field("Directorio")));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text().toStdString(), std::filesystem::current_path().string());
    EXPECT_EQ(folder->toolTip(), QString::fromUtf8("Directorio de la Aplicación"));
    const QRect at(folder->mapTo(&d, QPoint(0, 0)), folder->size());
    EXPECT_GT(at.top(), grid.bottom()) << "at the foot";
    EXPECT_LT(at.left(), grid.left() + 40) << "on the left";
    auto* title = d.findChild<QLabel*>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->mapTo(&d, QPoint(0, 0)).y(), grid.top()) << "the company title above the list";
    press(Qt::Key_Escape);
  });
}

// The keyboard alone, as a user fills the list: the code typed where the list opens, Tab on
// to the count (the description shown on the way), the count stored with Enter, Tab on to
// the next row's code; Shift+Tab back; F3 prints what was typed.
TEST_F(ScreensQt, HandMadeLabelListIsFilledFromTheKeyboard) {
  const std::string pdf = handMadeList("keys", [&](ui::ScreenDialog& d) {
    QTableView* view = list(d);
    auto at = [view] { return std::pair(view->currentIndex().row(), view->currentIndex().column()); };
    auto cell = [view](int r, int c) { return view->model()->index(r, c).data().toString().trimmed(); };
    EXPECT_EQ(at(), std::pair(0, 0));
    type("6");
    press(Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(0, 2));
    EXPECT_EQ(cell(0, 1), "ARROZ");
    type("2");
    press(Qt::Key_Return);  // stored; the cursor stays
    EXPECT_EQ(cell(0, 2), "2");
    EXPECT_EQ(at(), std::pair(0, 2));
    press(Qt::Key_Tab);
    EXPECT_EQ(at(), std::pair(1, 0));
    type("7");
    press(Qt::Key_Tab);
    EXPECT_EQ(cell(1, 1), "PRODUCTO NO ENCONTRADO !");
    press(Qt::Key_Backtab);
    EXPECT_EQ(at(), std::pair(1, 0));
    press(Qt::Key_Backtab);
    EXPECT_EQ(at(), std::pair(0, 2));
    press(Qt::Key_F3);
  });
  EXPECT_EQ(labelstest::pageTexts(pdf).size(), 2u);
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// Run "L" from the label screen typed from the keyboard alone: Tab, ENTER and Right leave a
// code cell through its code test for the count cell, Tab goes on to the next row; the cell
// being typed into is edited in a line as wide as the cell; F3 prints.
TEST_F(ScreensQt, TheHandMadeListIsTypedFromTheKeyboardAlone) {
  const std::string pdf = dir_ + "/road.pdf";
  setenv("ETIQUETASUPER", pdf.c_str(), 1);
  db_->exec("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod) VALUES (7, 'FIDEOS', 1, 1)");
  open("uetiqven2", [&](ui::ScreenDialog& label) {
    ASSERT_EQ(label.screen().field("Op").str(), "L");
    whenShown("wetiqvl", [&](ui::ScreenDialog& d) {
      QTableView* view = list(d);
      auto cell = [view](int r, int c) { return view->model()->index(r, c).data().toString().trimmed(); };
      auto at = [view] { return std::pair{view->currentIndex().row(), view->currentIndex().column()}; };
      EXPECT_EQ(at(), std::pair(0, 0));
      // Row by row: the code, the key that leaves it, the description then shown, the count.
      struct Row {
        const char* code;
        Qt::Key leave;
        const char* description;
        const char* count;
      };
      const Row rows[] = {{"6", Qt::Key_Tab, "ARROZ", "3"},
                          {"7", Qt::Key_Return, "FIDEOS", "2"},
                          {"99", Qt::Key_Right, "PRODUCTO NO ENCONTRADO !", nullptr}};
      for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rows[r].code);
        EXPECT_EQ(at(), std::pair(r, 0));
        type(rows[r].code);
        // The editor covers its cell: nothing of the old value beside it.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->width(), view->visualRect(view->model()->index(r, 0)).width());
        press(rows[r].leave);
        EXPECT_EQ(cell(r, 1), rows[r].description);
        EXPECT_EQ(at(), std::pair(r, 2));
        if (!rows[r].count) break;
        type(rows[r].count);
        press(Qt::Key_Return);  // the enter event stores the count
        EXPECT_EQ(cell(r, 2), rows[r].count);
        press(Qt::Key_Tab);
      }
      press(Qt::Key_Backtab);
      EXPECT_EQ(at(), std::pair(2, 0));
      // A click on a code cell selects what it holds: typed digits replace it.
      QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(1, 0)).center());
      auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
      ASSERT_NE(editor, nullptr);
      EXPECT_EQ(editor->selectedText(), editor->text());
      type("6");
      press(Qt::Key_Tab);
      EXPECT_EQ(cell(1, 0).remove(' ').toLongLong(), 6);
      EXPECT_EQ(cell(1, 1), "ARROZ");
      press(Qt::Key_F3);
    });
    click(label.buttonFor("Impresora"));
    press(Qt::Key_Escape);
    if (!label.screen().isClosed()) label.screen().close();
  });
  unsetenv("ETIQUETASUPER");
  EXPECT_EQ(ran_, (std::vector<std::string>{"uetiqven2", "wetiqvl"}));
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
  EXPECT_EQ(labelstest::pageTexts(pdf).size(), 5u);  // 3 and 2 of ARROZ, typed over the second row
}

// The lines of a profile show their own values, on the current row too, before and after
// moving to the next profile.
TEST_F(ScreensQt, ProfileLinesShowTheRowsOwnValues) {
  profiles();
  std::int64_t code = 1;
  open("tkplazo", [&](ui::ScreenDialog& d) {
    QTableView* lines = d.viewFor(d.screen().grids().front());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(row(lines, 0), (QStringList{"30", "40.0000"}));
    expectUserHeader(d);
    EXPECT_EQ(row(lines, 1), (QStringList{"60", "60.0000"}));
    press(Qt::Key_F8);
    EXPECT_EQ(shown(d, "PlazCod"), "2");
    ASSERT_GE(lines->model()->rowCount(), 1);
    EXPECT_EQ(row(lines, 0), (QStringList{"10", "100.0000"}));
    press(Qt::Key_Escape);
  }, {&code});
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// A group's caption is drawn on a row of its own, in its field's grid, right above the
// field that begins the group.
TEST_F(ScreensQt, GroupCaptionsStandAboveTheirFields) {
  profiles();
  open("tkplazo", [&](ui::ScreenDialog& d) {
    for (auto [caption, name] : {std::pair{"Días de Pago", "PlazLunes"}, std::pair{"Aplica Intereses (TEA)", "PlazBoniPc"}}) {
      SCOPED_TRACE(name);
      QLabel* heading = nullptr;
      for (auto* label : d.findChildren<QLabel*>())
        if (label->text() == QString::fromUtf8(caption)) heading = label;
      auto* editor = d.findChild<QWidget*>(name);
      ASSERT_NE(heading, nullptr);
      ASSERT_NE(editor, nullptr);
      EXPECT_TRUE(heading->isVisible());
      EXPECT_TRUE(heading->font().bold());
      // The field's cell: its editor, or the line of values it begins.
      while (editor && editor->parentWidget() != heading->parentWidget()) editor = editor->parentWidget();
      ASSERT_NE(editor, nullptr);
      QGridLayout* grid = nullptr;
      for (auto* layout : d.findChildren<QGridLayout*>())
        if (layout->indexOf(editor) >= 0) grid = layout;
      ASSERT_NE(grid, nullptr);
      int at = grid->indexOf(heading), field = grid->indexOf(editor);
      ASSERT_GE(at, 0);
      ASSERT_GE(field, 0);
      int headingRow, fieldRow, c, rs, cs;
      grid->getItemPosition(at, &headingRow, &c, &rs, &cs);
      grid->getItemPosition(field, &fieldRow, &c, &rs, &cs);
      EXPECT_EQ(headingRow, fieldRow - 1);
      // Its row is its own: no field is drawn beside it.
      for (int i = 0; i < grid->count(); ++i) {
        int r;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        if (i != at && grid->itemAt(i)->widget() && grid->itemAt(i)->widget()->isVisible()) {
          EXPECT_FALSE(r <= headingRow && headingRow < r + rs) << grid->itemAt(i)->widget()->objectName().toStdString();
        }
      }
      EXPECT_LE(heading->geometry().bottom(), editor->geometry().top());
    }
    press(Qt::Key_Escape);
  });
  EXPECT_TRUE(boxes_.empty()) << boxes_.front();
}

// The label request screen opens with the keyboard in "Selección"; after a message box the
// keys go to the field that had them, at once: Esc closes the screen.
TEST_F(ScreensQt, LabelRequestKeepsTheKeyboardAcrossAMessage) {
  open("uetiqven2", [&](ui::ScreenDialog& d) {
    QWidget* selection = d.editorFor(d.screen().field("Op"));
    EXPECT_EQ(QApplication::focusWidget(), selection);
    ASSERT_TRUE(d.screen().field("Op").choose(std::string("G")));
    d.screen().refresh();
    QTest::keyClick(selection, Qt::Key_Tab);  // to the date
    QWidget* date = QApplication::focusWidget();
    EXPECT_EQ(date, d.editorFor(d.screen().field("Fecvig")));
    click(d.buttonFor("Impresora"));
    ASSERT_FALSE(boxes_.empty());
    EXPECT_EQ(boxes_.back(), "Selección no implementada");
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &d);
    EXPECT_EQ(QApplication::focusWidget(), date);
    if (QApplication::focusWidget()) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(d.screen().isClosed());
    if (!d.screen().isClosed()) d.screen().close();
  });
}

// The label request screen fits what its selection shows: taller for the prices of a date,
// with its family and subfamily ranges, and back to its first size for the typed list.
TEST_F(ScreensQt, TheLabelRequestFitsEachSelection) {
  open("uetiqven2", [&](ui::ScreenDialog& d) {
    auto* selection = qobject_cast<QComboBox*>(d.editorFor(d.screen().field("Op")));
    ASSERT_NE(selection, nullptr);
    auto choose = [&](const char* caption) {
      const int at = selection->findText(QString::fromUtf8(caption));
      selection->setCurrentIndex(at);
      emit selection->activated(at);  // as a choice in its drop-down list
      QApplication::processEvents();
      return d.height();
    };
    const int list = choose("De una Lista Seleccionada");
    const int dated = choose("Precios que Cambian a una Fecha");
    EXPECT_GT(dated, list);
    EXPECT_EQ(choose("De una Lista Seleccionada"), list);
    EXPECT_EQ(choose("Precios que Cambian a una Fecha"), dated);
    d.screen().close();
  });
}

}  // namespace
