// "Mapa": a colour, size and variant map (MAPA) with its three lists of pairs, each pairing
// an origin of the produced article with a destination of its input: sizes (MAPTAL),
// variants (MAPVAR) and colours (MAPCOL), one sub-grid per page. A Simple map keeps no
// pairs; Escala and Personalizada ones need a percentage on sizes and variants.
#include "catalogues/maps.h"

#include "catalogues/register.h"
#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/record.h"
#include "screens/maintenance/rules.h"

namespace catalogues {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr const char* kWarning =
    "Causará la pérdida de la información guardada, definida en el mapa\n"
    "Personalizado o Escala al cambiarlo a Simple                      ";

// One list of pairs; the three differ only in data.
struct PairList {
  const char* table;        // "MAPTAL"
  int number;               // the level's own number
  const char* page;         // "Talles"
  const char* heading;
  const char* explanation;
  const char* origin;       // "TalleNro1"; the destination ends in "2"
  const char* destination;
  const char* mask;         // "999"
  const char* referenced;   // "TALLES": the table the codes name
  const char* referencedKey;
  const char* abbreviation;  // "TalleCod"
  int abbreviationWidth;
  const char* missing;      // "MapaTalle": the look-up's name in its message
  bool destinationZero;     // a destination 0 passes without a row
  const char* percentage;   // "TallePct"; none in the colour list
  const char* percentageCaption;
  const char* prompt;       // "wseltalle"
  int cascadeOrder;         // the map delete empties colours, variants, then sizes
};

const PairList kPairLists[] = {
    {"MAPTAL", 3111, "Talles", "Correspondencias Talle a Talle :",
     "    Indicación de los talles del insumo que se corresponden a los talles del producto "
     "producido, para un proceso particular. El porcentaje implica cuanto aumenta o disminuye la "
     "cantidad de insumo respecto a la cantidad usada para el que tiene 100%.",
     "TalleNro1", "TalleNro2", "999", "TALLES", "TalleNro", "TalleCod", 3, "MapaTalle", true,
     "TallePct", " % Relación con Talle ", "wseltalle", 2},
    {"MAPVAR", 3112, "Variantes", "Correspondencias Variante a Variante :",
     "    Indicación de las variantes del insumo que se corresponden a las variantes del producto "
     "producido, para un proceso particular. El porcentaje implica cuanto aumenta o disminuye la "
     "cantidad de insumo respecto a la cantidad usada para el que tiene 100%.",
     "VariNro1", "VariNro2", "9", "VARIAN", "VariNro", "VariCod", 3, "MapaVariante", true,
     "VariPct", " % Relación con Variante ", "wselvari", 1},
    {"MAPCOL", 3113, "Colores", "Correspondencias Color a Color :",
     "    Indicación de los colores del insumo que se corresponden a los colores del producto "
     "producido, para un proceso particular.",
     "ColrCod1", "ColrCod2", "9999", "COLOR", "ColrCod", "ColrAbrv", 4, "MapaColor", false,
     nullptr, nullptr, "wselcolr", 0},
};

std::vector<runtime::Choice> mapTypes() {
  return {{std::string("S"), "Simple"}, {std::string("E"), "Escala"}, {std::string("P"), "Personalizada"}};
}

class Tmapa : public screens::MaintenanceScreen {
 public:
  Tmapa() : MaintenanceScreen(info(), screens::Title::User), header_(addLevel("MAPA", 311)) {
    header_.caption = "Mapa";
    // A type this screen does not write (the weight copy's "I") stays as stored.
    header_.testChoices = false;
    addColumn(header_, "MapaCod", true)
        .label("Mapa").mask("999999").tooltip("Código del mapa").at({.row = 1})
        .rule(screens::rules::atLeast(1, "Debe ingresar un código mayor que cero"));
    addColumn(header_, "MapaDes").capitals().tooltip("Descripción del mapa").at({.after = true});
    type_ = &addColumn(header_, "MapaTipo")
                 .rangeName("Tipo de mapa").tooltip("Tipo de mapa").control(runtime::Control::Combo).choices(mapTypes())
                 .initial(std::string("S")).at({.after = true})
                 .onChoose([this](Field&) { shownOnly_ = false; })
                 .rule([this](Field&) { return typeRule(); });
    addLevelField(header_, "MapaTexto", db::text(254), false)
        .displayOnly().control(runtime::Control::Edit)
        .initial(std::string(
            "    Selección de código, descripción y tipo ( simple, escala o personalizado) para el mismo. "
            "Definición de las correspondecias entre talles, variantes y colores. Como aumenta o disminuye la "
            "cantidad de insumo en relación a los valores de cada apertura."))
        .at({.row = 0, .heading = "Definición del Mapa :"});
    for (const auto& p : kPairLists)
      addLevelField(header_, std::string(p.table) + "Texto", db::text(254), false)
          .displayOnly().control(runtime::Control::Edit).initial(std::string(p.explanation))
          .at({.page = p.page, .heading = p.heading});
    auto remember = [this] {
      user.date = db::Date::today();
      rememberType();
    };
    header_.loaded = remember;
    header_.cleared = remember;
    header_.after = [remember](Mode) { remember(); };
    header_.checks = {
        {" Producto en Lista ", "SELECT Cod_lista, Cod_prod FROM PRODPR WHERE PrecioMapa = ?", {}},
        {" Producto ", "SELECT Cod_prod FROM PRODUC WHERE PesoMapa = ?", {}},
        {" Materia Prima ", "SELECT PrPrProd, PrPrTipo, PrPrInicio, PrPrMatP FROM PRMP WHERE MapaCod = ?", {}},
        {" Clases ", "SELECT CarpClase FROM CLASES WHERE MapaCod = ?", {}},
    };
    Level* previous = nullptr;
    for (const auto& p : kPairLists) {
      Level& l = declarePairs(p);
      if (previous) previous->next = &l;
      previous = &l;
    }
    selectModule = "wselmapa";
    // The moves and "Seleccionar" work on the header alone: shown so in the grids.
    onEvent(runtime::events::kStart, [this] {
      standardStart(screens::Title::User);
      for (const char* id : {"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"})
        if (auto* b = button(id)) b->enabledWhen = [this] { return !currentLevel().isChild(); };
    });
  }

  static runtime::ScreenInfo info() {
    auto i = screens::maintenanceInfo("tmapa", "Mapa", "TMapa", 311);
    i.banner = "trns";
    return i;
  }

  // The type box shows an item of its list: a stored letter outside it becomes the item
  // shown once the box has the focus. The user has not picked it.
  void focus(Field& f) override {
    MaintenanceScreen::focus(f);
    if (focused() == type_ && !type_->allowed(type_->value())) {
      type_->set(std::string("S"));
      shownOnly_ = true;
    }
  }

  // After a row delete, the previous stored row when none follows.
  void doDelete() override {
    rowDeleted_ = false;
    MaintenanceScreen::doDelete();
    Level& l = currentLevel();
    if (rowDeleted_ && l.grid && currentRow() == l.grid->rowCount() - 1 && currentRow() > 0) {
      moveRow(currentRow() - 1);
      refresh();
    }
  }

 private:
  Level& declarePairs(const PairList& p) {
    Level& l = addLevel(p.table, p.number, &header_);
    l.cascade = true;
    l.cascadeOrder = p.cascadeOrder;
    const std::string abbreviation1 = std::string(p.abbreviation) + "1";
    const std::string abbreviation2 = std::string(p.abbreviation) + "2";
    auto open = [this] { return typeOnScreen() != "S"; };
    // Its page: the grid stands on it.
    Field& parent = addColumn(l, std::string(p.table) + "MapaCod", true, "MapaCod").hidden().at({.page = p.page});
    Field& origin = addColumn(l, p.origin, true).label(" Origen ").mask(p.mask).prompt(p.prompt);
    // The key's look-up is a rule: the pattern reads a row key without the look-ups.
    origin.rule([this, &p](Field& f) { return originExists(p, f); });
    Field& destination = addColumn(l, p.destination).label(" Destino ").mask(p.mask).prompt(p.prompt);
    Field& code1 = addLevelField(l, abbreviation1, db::text(p.abbreviationWidth), false)
                       .label(" Cód. ").capitals().displayOnly();
    Field& code2 = addLevelField(l, abbreviation2, db::text(p.abbreviationWidth), false)
                       .label(" Cód. ").capitals().displayOnly();
    origin.enabledIf({"MapaTipo"}, open);
    destination.enabledIf({"MapaTipo"}, open);
    l.cells = {&parent, &origin, &code1, &destination, &code2};
    if (p.percentage) {
      Field& pct = addColumn(l, p.percentage).label(p.percentageCaption).mask("9999.99");
      pct.enabledIf({"MapaTipo"}, open);
      pct.rule([this](Field& f) {
        if (typeOnScreen() == "S" || f.decimal() != db::Decimal(0)) return true;
        runtime::message("No puede dejar en cero el procentaje");
        return false;
      });
      l.cells.push_back(&pct);
    }
    const std::string read = std::string("SELECT ") + p.abbreviation + " AS ";
    const std::string where = std::string(" FROM ") + p.referenced + " WHERE " + p.referencedKey + " = ?";
    l.lookups = {
        {.field = p.origin, .table = p.missing, .sql = read + abbreviation1 + where, .fill = {abbreviation1},
         .params = {}},
        {.field = p.destination, .table = std::string(p.missing) + "2", .sql = read + abbreviation2 + where,
         .fill = {abbreviation2}, .params = {}, .blankPasses = p.destinationZero},
    };
    // A written or deleted row is what the type rule compares with, as the header's write is.
    l.after = [this](Mode) { rememberType(); };
    l.afterDelete = [this] {
      rowDeleted_ = true;
      rememberType();
    };
    return l;
  }

  // The origin's look-up: its abbreviation beside it, a new row's too.
  bool originExists(const PairList& p, Field& f) {
    const std::string abbreviation = std::string(p.abbreviation) + "1";
    auto& s = db::conn().declare({"TMAPA", std::string("T0311") + p.table},
                                 db::Sql(std::string("SELECT ") + p.abbreviation + " AS " + abbreviation + " FROM " +
                                         p.referenced + " WHERE " + p.referencedKey + " = ?"),
                                 db::Write::No, {{f.spec()}, {db::text(p.abbreviationWidth)}});
    s.set(1, f.value());
    const bool found = s.firstOnly(db::Lock::Report).ok();
    if (found) field(abbreviation).load(s.value(1));
    if (!found) runtime::message(std::string("No existe \"") + p.missing + "\"..");
    return found;
  }

  // A stored Escala or Personalizada map made Simple loses its pairs, after the warning.
  // Only a "Simple" the user picked asks: a box merely passed through deletes nothing.
  bool typeRule() {
    if (typeOnScreen() != "S" || storedType_ == "S" || code() != storedCode_ || shownOnly_) return true;
    std::int64_t done = 0;
    if (runtime::confirm(kWarning, "Aviso")) {
      std::int64_t map = code();
      runtime::call("pmapasimple", {&map, &done});
    }
    if (!done) type_->set(storedType_);
    // The grids show what is left: their empty row alone.
    for (auto& l : levels())
      if (done && l->grid) {
        while (l->grid->rowCount() > 1) l->grid->remove(0);
        l->grid->setCurrent(0);
        l->grid->changed();
      }
    refresh();
    return true;
  }

  void rememberType() {
    shownOnly_ = false;
    storedType_ = typeOnScreen();
    storedCode_ = code();
  }
  std::string typeOnScreen() const { return std::string(db::rtrim(type_->str())); }
  std::int64_t code() { return field("MapaCod").integer(); }

  Level& header_;
  Field* type_ = nullptr;
  std::string storedType_ = "S";
  std::int64_t storedCode_ = 0;
  bool rowDeleted_ = false;
  bool shownOnly_ = false;  // "Simple" shown for a stored letter outside the list
};

db::Statement& declare(const std::string& name, const std::string& sql, db::Write write,
                       std::vector<db::Spec> columns) {
  return db::conn().declare({"PMAPASIMPLE", name}, db::Sql(sql), write, {{db::integer(6)}, std::move(columns)});
}

}  // namespace

bool pmapasimple(std::int64_t map) {
  // Every pair is locked before any goes, so that a give-up leaves the map whole.
  int n = 0;
  for (const auto& p : kPairLists) {
    auto& lock = declare("P" + std::to_string(++n) + "L",
                         std::string("SELECT MapaCod FROM ") + p.table + " WHERE MapaCod = ?", db::Write::Lock,
                         {db::integer(6)});
    for (;;) {
      lock.set(1, map);
      const int status = lock.firstOnly(db::Lock::Report).code;
      if (status != db::kLocked) break;
      if (!runtime::askRetryLocked(p.table)) return false;
    }
  }
  n = 0;
  for (const auto& p : kPairLists) {
    auto& remove = declare("P" + std::to_string(++n) + "D",
                           std::string("DELETE FROM ") + p.table + " WHERE MapaCod = ?", db::Write::Yes, {});
    remove.set(1, map);
    (void)remove.execute(db::Lock::Report);
  }
  (void)db::conn().commit();
  return true;
}

void registerMaps() {
  runtime::registerScreen("tmapa", [] { return std::make_unique<Tmapa>(); });
  // (map code, done): done is 1 when the pairs are gone and committed, 0 when the user
  // gave up on a pair locked elsewhere.
  runtime::registerProcedure("pmapasimple", [](const runtime::Args& a) {
    const bool done = pmapasimple(a.integer(0));
    if (a.size() > 1) a.integer(1) = done ? 1 : 0;
  });
  registerMapList();
}

}  // namespace catalogues
