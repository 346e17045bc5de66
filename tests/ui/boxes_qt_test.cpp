// Where the program's boxes stand, on each screen size the program is used on, in its font: a box never covers the field it is about, nor the one the
// keyboard is in or goes to once it is answered, nor the row of a grid's cell it is about; and
// it covers none of the window's values where the screen has room for it elsewhere.
#include <QTableView>
#include <functional>
#include <ostream>

#include "app/modules.h"
#include "tests/ui/placing.h"

namespace {

QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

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
  bool noValue;                    // it covers none of the window's values
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class BoxesAt : public Boxes, public ::testing::WithParamInterface<Case> {
 public:
  using Boxes::answer;
  using Boxes::click;
  using Boxes::press;
  using Boxes::type;
};

TEST_P(BoxesAt, TheBoxLeavesInSightWhatItIsAboutAndWhereTheKeysGo) {
  const Case& c = GetParam();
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
      if (c.noValue) {
        for (const auto& f : d.screen().fields()) {
          if (const QWidget* w = d.editorFor(f); w && w->isVisible()) {
            EXPECT_FALSE(at.intersects(onScreen(w))) << "the box covers " << f.name();
          }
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
      click(list.buttonFor("Agregar"));
      press(Qt::Key_Escape);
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
     "Realmente desea eliminar estos datos?", {"row"}, false},
};

INSTANTIATE_TEST_SUITE_P(Boxes, BoxesAt, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name;
  for (char ch : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

}  // namespace
