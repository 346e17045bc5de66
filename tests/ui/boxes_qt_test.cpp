// Where the program's boxes stand, on each screen size the program is used on, in its font: a
// box never covers the field it is about, nor the one the keyboard is in or goes to once it is
// answered, nor the row of a grid's cell it is about; and it covers none of the values in
// sight where the screen has room for it elsewhere: the fields, rows and header values of its
// window and of the windows beneath, and its window's buttons. A window opened over a field
// stands clear of that field's row the same way.
#include <QDir>
#include <QLabel>
#include <QRegion>
#include <QTableView>
#include <cstdlib>
#include <functional>
#include <ostream>

#include "app/modules.h"
#include "tests/support/held.h"
#include "tests/ui/placing.h"

namespace {

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The values the screens' windows show (those beneath `over`, if given), each named, as far
// as the windows above each leave them in sight: their fields, their lists' rows and their
// header's values.
std::vector<std::pair<std::string, QRect>> valuesInSight(const ui::QtHost& host,
                                                         const ui::ScreenDialog* over = nullptr) {
  std::vector<ui::ScreenDialog*> up;  // bottom first
  for (runtime::Screen* s : runtime::openScreens()) {
    ui::ScreenDialog* d = host.dialogFor(*s);
    if (d == over) break;
    if (d && d->isVisible() && !d->finished()) up.push_back(d);
  }
  // The window a box stands over: its buttons count too.
  const ui::ScreenDialog* top = over || up.empty() ? nullptr : up.back();
  std::vector<std::pair<std::string, QRect>> values;
  for (std::size_t i = 0; i < up.size(); ++i) {
    QRegion above;
    for (std::size_t j = i + 1; j < up.size(); ++j) above += up[j]->frameGeometry();
    auto add = [&](const std::string& what, const QWidget* w) {
      if (!w || !w->isVisible()) return;
      if (const QRegion seen = QRegion(onScreen(w)).subtracted(above); !seen.isEmpty())
        values.emplace_back(up[i]->screen().info().module + " " + what, seen.boundingRect());
    };
    for (const auto& f : up[i]->screen().fields()) add(f.name(), up[i]->editorFor(f));
    for (const auto& g : up[i]->screen().grids())
      if (const QTableView* view = up[i]->viewFor(g)) add("rows", view->viewport());
    for (const char* header : {"title", "userName", "workstation", "branchName", "date"})
      if (const auto* label = up[i]->findChild<QLabel*>(header); label && !label->text().isEmpty()) add(header, label);
    if (up[i] == top)
      for (const auto& b : top->screen().buttons()) add("button " + b.id, top->buttonFor(b.id));
  }
  return values;
}

// No label printer is named for the run: neither in the environment nor in a settings file.
class NoPrinters {
 public:
  NoPrinters() : folder_(QDir::tempPath().toStdString() + "/quorvel-boxes-XXXXXX") {
    for (const char* name : {"ETIQUETAMARCADO", "ETIQUETASUPER", "XDG_CONFIG_HOME"})
      if (const char* v = std::getenv(name)) kept_.emplace_back(name, v);
    ::unsetenv("ETIQUETAMARCADO");
    ::unsetenv("ETIQUETASUPER");
    if (mkdtemp(folder_.data())) ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  ~NoPrinters() {
    ::unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : kept_) ::setenv(name.c_str(), value.c_str(), 1);
    QDir(QString::fromStdString(folder_)).removeRecursively();
  }
  NoPrinters(const NoPrinters&) = delete;
  NoPrinters& operator=(const NoPrinters&) = delete;

 private:
  std::string folder_;
  std::vector<std::pair<std::string, std::string>> kept_;
};

// The current row of a grid, its cells in sight, on the screen.
QRect rowOnScreen(const QTableView& view) {
  const int row = view.currentIndex().row();
  QRect cells;
  for (int c = 0; c < view.model()->columnCount(); ++c)
    if (!view.isColumnHidden(c)) cells |= view.visualRect(view.model()->index(row, c));
  cells &= view.viewport()->rect();
  return QRect(view.viewport()->mapToGlobal(cells.topLeft()), cells.size());
}

class Boxes : public uitest::ProgramWindows {
 protected:
  void seed() override {
    app::registerModules();
    answerDefault_ = true;
    asTheProgramStarts();
  }
};

class BoxesAt;
struct Case {
  const char* name;
  std::vector<const char*> rows;  // the database's rows
  const char* module;             // opened on code 0 (or the list whose Agregar opens record)
  const char* record;             // the window the box is over
  std::function<void(BoxesAt&, ui::ScreenDialog&)> road;
  const char* box;
  std::vector<const char*> clear;  // its fields that stay in sight; "row" a grid's current row
  bool noValue;                    // it covers none of the values in sight
  // In module's window, the road to record's (none: its Agregar).
  std::function<void(BoxesAt&, ui::ScreenDialog&)> to = nullptr;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BoxesAt : public Boxes, public ::testing::WithParamInterface<Case> {
 public:
  using Boxes::answer;
  using Boxes::click;
  using Boxes::press;
  using Boxes::type;
  // Another workstation holds the rows until the case ends.
  void holdElsewhere(const char* sql) {
    other_ = db_->second();
    testsupport::holdRows(*other_, sql);
  }

 private:
  std::unique_ptr<db::Connection> other_;
};

TEST_P(BoxesAt, TheBoxLeavesInSightWhatItIsAboutAndWhereTheKeysGo) {
  const Case& c = GetParam();
  const NoPrinters none;
  for (const char* row : c.rows) db_->exec(row);
  std::int64_t code = 0;
  bool seen = false;
  auto judge = [&](ui::ScreenDialog& d) {
    atBox = [&](QMessageBox& box) {
      if (box.text().toStdString() != c.box) return;
      seen = true;
      const QRect at = box.frameGeometry();
      EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(at)) << "on the screen";
      for (const char* name : c.clear) {
        SCOPED_TRACE(name);
        QRect kept;
        if (std::string_view(name) == "row") {
          for (const auto& g : d.screen().grids())
            if (const QTableView* view = d.viewFor(g); view && view->isVisible() && view->currentIndex().isValid())
              kept = rowOnScreen(*view);
        } else if (const QWidget* w = d.editorFor(d.screen().field(name))) {
          kept = onScreen(w);
        }
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_FALSE(at.intersects(kept)) << "the box covers it";
      }
      for (const QRect& button : d.buttonsShown()) EXPECT_FALSE(at.intersects(button)) << "the box covers a button";
      for (const auto& [what, value] : valuesInSight(*host_)) {
        if (c.noValue) {
          EXPECT_FALSE(at.intersects(value)) << "the box covers " << what;
        }
      }
    };
    c.road(*this, d);
    atBox = nullptr;
    for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
  };
  if (std::string_view(c.module) == c.record) {
    open(c.module, judge, {&code});
  } else {
    open(c.module, [&](ui::ScreenDialog& list) {
      whenShown(c.record, judge);
      if (c.to) c.to(*this, list);
      else click(list.buttonFor("Agregar"));
      for (int i = 0; i < 3 && !list.finished(); ++i) press(Qt::Key_Escape);
    }, {&code});
  }
  EXPECT_TRUE(seen) << c.box << " was not shown; shown: " << (boxes_.empty() ? "none" : boxes_.front());
}

// A new supplier's R.U.T. typed and left by Tab.
std::function<void(BoxesAt&, ui::ScreenDialog&)> taxId(const char* typed) {
  return [typed](BoxesAt& t, ui::ScreenDialog&) {
    t.type("5");
    for (int i = 0; i < 3; ++i) t.press(Qt::Key_Tab);
    t.type(typed);
    t.press(Qt::Key_Tab);
  };
}

const Case kCases[] = {
    // A warning said and kept: the keyboard goes on to "Ramo", which shows its value.
    {"the R.U.T.'s check digit", {"INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (0, 'VARIOS')"}, "tacreed", "tacreed",
     taxId("211234560018"), "En el Ruc el digito verificador tiene que ser 9", {"Ruc_acreed", "Cod_ramo", "Des_ramo"},
     false},
    {"the R.U.T.'s positions", {"INSERT INTO RAMOS (Cod_ramo, Des_ramo) VALUES (0, 'VARIOS')"}, "tacreed", "tacreed",
     taxId("123"), "En el RUC las posiciones 9a. y 10a. deben ser 00", {"Ruc_acreed", "Cod_ramo"}, false},
    // A stored code typed in a new record: its name beside it and the field after it stay.
    {"a department that exists",
     {"INSERT INTO DEPART (Cod_dep, Des_dep) VALUES (1, 'MONTEVIDEO')"},
     "wseldpto", "tpdep",
     [](BoxesAt& t, ui::ScreenDialog&) {
       t.type("1");
       t.press(Qt::Key_Tab);
     },
     "Ya existe el registro", {"Cod_dep", "Des_dep", "DepMTSS"}, true},
    // The subfamily's rule over its imputations: the page has room below them.
    {"a subfamily that sells without its imputations",
     {"INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (0, 'NINGUNA')",
      "INSERT INTO EMPAQU (EmpaCod, EmpaDes) VALUES (0, 'SUELTO')", "INSERT INTO IVAS (Cod_iva) VALUES (0)",
      "INSERT INTO SECCIO (Cod_seccio, Des_seccio) VALUES (0, ' ')",
      "INSERT INTO FAMILI (Cod_famili, Des_famili, FamiDecima) VALUES (1, 'ALMACEN', 'N')",
      "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, StkActua, ComActua, VenActua, PdxActua, ORDCActua, "
      "PPRCActua, CstActua, LoteActua, SFamTipo) VALUES (1, 3, 'YERBAS', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 'N', 'OT')"},
     "tfamili", "tfamili",
     [](BoxesAt& t, ui::ScreenDialog&) {
       t.type("1");
       t.press(Qt::Key_Tab);
       t.press(Qt::Key_C, Qt::AltModifier);  // to the subfamily
       t.type("3");
       t.press(Qt::Key_Tab);
       t.press(Qt::Key_C, Qt::AltModifier);
     },
     "Debe Indicarse Imputación de Ventas y Costo de Ventas", {"Ven_Imputa", "Cst_Imputa", "Cmo_imputa"}, true},
    // A family another workstation holds, on a window whose values fill it: the box stands
    // clear of its buttons too.
    {"a family held elsewhere",
     {"INSERT INTO FAMILI (Cod_famili, Des_famili, FamiDecima) VALUES (1, 'ALMACEN', 'N')"},
     "tfamili", "tfamili",
     [](BoxesAt& t, ui::ScreenDialog&) {
       t.holdElsewhere("SELECT Des_famili FROM FAMILI WHERE Cod_famili = 1");
       t.type("1");
       t.press(Qt::Key_Tab);
     },
     "Registro reservado por otro", {"Cod_famili"}, false},
    // A row's delete asked over the row: its cells stay in sight.
    {"a policy item's delete",
     {"INSERT INTO MONEDA (Cod_moneda, Nom_moneda) VALUES (1, 'PESOS')",
      "INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (5, 'CARNICERIA')",
      "INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, VenActua) VALUES (5, 3, 'CARNES', 'S')",
      "INSERT INTO PERFIL (PlazCod, PlazTip, PlazDesc) VALUES (30, 'C', 'TREINTA DIAS')",
      "INSERT INTO POLITI (PoliCod, PoliDes, PoliStatus) VALUES (4, 'MAYORISTA', 0)",
      "INSERT INTO POLMSF (PoliCod, PoliMoneda, Cod_famili, SFamCod) VALUES (4, 1, 5, 3)",
      "INSERT INTO POLITE (PoliCod, PoliMoneda, Cod_famili, SFamCod, PlazCod, PlazSug, PlazDesF, PlazRecF, "
      "SFamVPct, SFamCPct) VALUES (4, 1, 5, 3, 30, 'S', 1, 2, 3, 4)"},
     "tpoliti", "tpoliti",
     [](BoxesAt& t, ui::ScreenDialog& d) {
       for (int i = 0; i < 6; ++i) t.press(Qt::Key_Tab);  // into the line's items
       t.answer(QMessageBox::No);
       t.click(d.buttonFor("Eliminar"));
     },
     "Realmente desea eliminar estos datos?", {"row"}, true},
    {"a map's pair's delete",
     {"INSERT INTO TALLES (TalleNro, TalleCod, TalleDes) VALUES (1, 'XS', 'CHICO'), (2, 'XL', 'GRANDE')",
      "INSERT INTO MAPA (MapaCod, MapaDes, MapaTipo) VALUES (1, 'ESCALA', 'E')",
      "INSERT INTO MAPTAL (MapaCod, TalleNro1, TalleNro2, TallePct) VALUES (1, 1, 2, 12.5)"},
     "tmapa", "tmapa",
     [](BoxesAt& t, ui::ScreenDialog& d) {
       t.type("1");
       t.press(Qt::Key_Tab);
       t.press(Qt::Key_C, Qt::AltModifier);  // into the sizes, on the stored pair
       t.answer(QMessageBox::No);
       t.click(d.buttonFor("Eliminar"));
     },
     "Realmente desea eliminar estos datos?", {"row"}, true},
    // A withholding line's VAT code that does not exist, the lower part of the screen empty.
    {"a withholding line's VAT code",
     {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (100, 'BONO')",
      "INSERT INTO IVAS (Cod_iva, Des_res_iv) VALUES (2, 'BASICO')"},
     "tdgiret", "tdgiret",
     [](BoxesAt& t, ui::ScreenDialog&) {
       for (const char* typed : {"10", "irpf", "1", "linea", "100", "9"}) {
         t.type(typed);
         t.press(Qt::Key_Tab);
       }
     },
     "No existe \"DGIIva\"..", {"DGIRIVA", "DGIRIVADes"}, true},
    // An imputation code another account has, asked for over the chart's new account.
    {"an imputation code taken",
     {"INSERT INTO MONEDA (Cod_moneda, Nom_moneda, MoneCotiza) VALUES (1, 'PESOS', 'C')",
      "INSERT INTO RUBROS (Cod_rubro, Nom_rubro, Tipo_cta_r) VALUES (400000000, 'INGRESOS', 'S'), "
      "(410000000, 'VENTAS', 'S'), (410100000, 'LOCALES', 'S'), (410101000, 'MERCADERIAS', 'S')",
      "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.001, 410101000)"},
     "tplanct", "wwalimpu",
     [](BoxesAt& t, ui::ScreenDialog&) {
       t.type("4.001");
       t.press(Qt::Key_Tab);
     },
     "No se puede duplicar el Rubro", {"Cod_imputacion"}, true,
     [](BoxesAt& t, ui::ScreenDialog&) {  // a new detail account confirmed
       t.type("410101001");
       t.press(Qt::Key_Tab);
       t.type("ventas almacen");
       t.press(Qt::Key_Tab);
       t.press(Qt::Key_A, Qt::ControlModifier);
       t.type("1");
       t.press(Qt::Key_C, Qt::AltModifier);
     }},
    // Labels of a list that no printer takes, over the label screen.
    {"labels not printed",
     {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (1001, 'YERBA'), (1002, 'ARROZ'), (1003, 'AZUCAR')",
      "INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')",
      "INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES (1, 'PUBLICO', ' ', 1)",
      "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta) VALUES (1, 1001, 1), (1, 1002, 1), (1, 1003, 1)",
      "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, 1001, '2020-01-01', 100), "
      "(1, 1002, '2020-01-01', 50), (1, 1003, '2020-01-01', 40)"},
     "uetiqven2", "wetiqvl",
     [](BoxesAt& t, ui::ScreenDialog& d) {
       for (const char* code : {"1001", "1002", "1003"}) {
         t.type(std::string(code, 1).c_str());  // the first key opens the cell's editor, which takes the rest
         t.type(code + 1);
         t.press(Qt::Key_Return);
         t.type("1");
         t.press(Qt::Key_Return);
         t.press(Qt::Key_Tab);
       }
       t.click(d.buttonFor("Imprimir"));
     },
     "Etiquetas no impresas: 3 de 3. No hay impresora para el formulario ETIQUETASUPER", {"row"}, true,
     [](BoxesAt& t, ui::ScreenDialog& d) { t.click(d.buttonFor("Impresora")); }},
};

// A test's name for a case's.
template <class Info>
std::string caseName(const Info& info) {
  std::string name;
  for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Boxes, BoxesAt, ::testing::ValuesIn(kCases), [](const auto& info) { return caseName(info); });

// A window opened over a field of another (a list by F4, a check of the price typed).
class WindowsOver;
struct Over {
  const char* name;
  std::vector<const char*> rows;  // the database's rows
  const char* module;             // the window beneath, opened on `key`
  std::int64_t key;
  std::function<void(WindowsOver&, ui::ScreenDialog&)> road;  // to the window over it
  const char* over;
  const char* about;  // the field beneath it is opened over; "row" a grid's current row
  // The screen's least width with room for it clear of every value in sight beneath it,
  // where it covers none of them (0: none has), and the one value it may cover on a screen
  // without that room (none: any).
  int roomFrom;
  const char* mayCover;
};

void PrintTo(const Over& c, std::ostream* os) { *os << c.name; }

class WindowsOver : public Boxes, public ::testing::WithParamInterface<Over> {
 public:
  using Boxes::press;
  using Boxes::type;
};

// It leaves in sight the field beneath it is about with its row across the window, and, where
// the screen has room, every value in sight beneath it.
TEST_P(WindowsOver, TheWindowStandsClearOfTheFieldItIsOpenedOver) {
  const Over& c = GetParam();
  for (const char* row : c.rows) db_->exec(row);
  std::int64_t key = c.key;
  bool seen = false;
  open(c.module, [&](ui::ScreenDialog& beneath) {
    whenShown(c.over, [&](ui::ScreenDialog& w) {
      seen = true;
      const QRect at = w.frameGeometry();
      EXPECT_TRUE(QRect(QPoint(0, 0), screenSize()).contains(at)) << "on the screen";
      QRect field;
      if (std::string_view(c.about) == "row") {
        for (const auto& g : beneath.screen().grids())
          if (const QTableView* view = beneath.viewFor(g); view && view->isVisible() && view->currentIndex().isValid())
            field = rowOnScreen(*view);
      } else if (const QWidget* editor = beneath.editorFor(beneath.screen().field(c.about))) {
        field = onScreen(editor);
      }
      ASSERT_FALSE(field.isEmpty());
      const QRect row(beneath.frameGeometry().left(), field.top(), beneath.frameGeometry().width(), field.height());
      EXPECT_FALSE(at.intersects(row)) << "the window covers " << c.about << "'s row";
      const bool room = c.roomFrom > 0 && screenSize().width() >= c.roomFrom;
      for (const auto& [what, value] : valuesInSight(*host_, &w)) {
        if (room || (c.mayCover && what != c.mayCover)) {
          EXPECT_FALSE(at.intersects(value)) << "the window covers " << what;
        }
      }
      for (int i = 0; i < 3 && !w.finished(); ++i) press(Qt::Key_Escape);
    });
    c.road(*this, beneath);
    for (int i = 0; i < 3 && !beneath.finished(); ++i) press(Qt::Key_Escape);
  }, {&key});
  EXPECT_TRUE(seen) << c.over << " was not shown";
}

const Over kOver[] = {
    // The families' list over the label screen's family, which stands in its middle.
    {"the families' list over its field",
     {"INSERT INTO FAMILI (Cod_famili, Des_famili) VALUES (1, 'ALMACEN'), (2, 'BEBIDAS')"},
     "uetiqven2", 0,
     [](WindowsOver& w, ui::ScreenDialog&) {
       w.press(Qt::Key_Up);
       w.press(Qt::Key_Up);  // "Precios que Cambian a una Fecha"
       for (int i = 0; i < 4; ++i) w.press(Qt::Key_Tab);
       w.press(Qt::Key_F4);
     },
     "wselfami", "Dfam", 0, nullptr},
    // The price control's figures over the price typed on the last line, below the product
    // and its list: where the screen has no room beneath the price screen, over the rows
    // after the line alone.
    {"the price control over the price",
     {"INSERT INTO PRODUC (Cod_prod, Des_prod, ProdMargen, Ucomn_prod) VALUES (9, 'tornillo', 30, 100)",
      "INSERT INTO IMPUTA (Cod_imputa, Cod_rubro) VALUES (4.101, 410100001)",
      "INSERT INTO RUBROS (Cod_rubro, Nom_rubro) VALUES (410100001, 'ventas')", "INSERT INTO IVAS (Cod_iva) VALUES (1)",
      "INSERT INTO MONEDA (Cod_moneda, Simbolo_mo) VALUES (1, '$')",
      "INSERT INTO LISTA (Cod_lista, Des_lista, ListaTipo, Cod_moneda) VALUES (1, 'publico', ' ', 1)",
      "INSERT INTO PRODPR (Cod_lista, Cod_prod, Upre_venta, Pcod_iva, Lista_impu) VALUES (1, 9, 1, 1, 4.101)",
      "INSERT INTO FECHAP (Cod_lista, Cod_prod, Fecha_prec, Precio_lis) VALUES (1, 9, '2020-01-01', 131), "
      "(1, 9, '2021-01-01', 131), (1, 9, '2022-01-01', 131)"},
     "tprecpa", 9,
     [](WindowsOver& w, ui::ScreenDialog&) {
       w.press(Qt::Key_Tab);  // list 1, on into its grid
       w.press(Qt::Key_Down);  // the empty line at the end
       w.type("0");  // the first key opens the cell's editor, which takes the rest
       w.type("1/01/2024");
       w.press(Qt::Key_Tab);
       w.type("1");
       w.type("50");
       w.press(Qt::Key_Tab);  // above 132.60: the control warns
     },
     "wctrpvpc", "row", 1920, "tprecpa rows"},
};

INSTANTIATE_TEST_SUITE_P(Boxes, WindowsOver, ::testing::ValuesIn(kOver),
                         [](const auto& info) { return caseName(info); });

}  // namespace
