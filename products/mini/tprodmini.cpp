// "Productos Abreviada": a few columns of one product and its extra bar codes, for a user
// without the full product right; a user without this screen's own right sees the product
// viewer instead. The product code is fixed to the one given. Codes join the bar codes only
// through "Archivar"; deleting one tells the legacy stock system through its batch file.
#include <string>

#include "db/connection.h"
#include "db/schema.h"
#include "frame/services/services.h"
#include "products/mini/mini.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/maintenance.h"

namespace products {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr int kNumber = 425;
constexpr const char* kLocked = "Registro reservado por otro";
constexpr const char* kTaken = "Este Código Alternativo Pertenece a otro Producto";
constexpr const char* kNoDelete = "No se Permite Eliminar Productos";
constexpr const char* kUseArchive = "Utilice el Botón Archivar para Agregar Códigos";
constexpr const char* kRefused = "Eliminación no válida, hay información en";

// The owner's code in fourteen places: twelve digit positions, leading ones blank, a blank
// after the sixth and the ninth. A longer code is shown whole.
std::string ownerText(std::int64_t code) {
  std::string digits = std::to_string(code);
  if (digits.size() > 12) return digits;
  digits.insert(0, 12 - digits.size(), ' ');
  return digits.substr(0, 6) + " " + digits.substr(6, 3) + " " + digits.substr(9, 3);
}

class Tprodmini : public screens::MaintenanceScreen {
 public:
  Tprodmini()
      : MaintenanceScreen(screens::maintenanceInfo("tprodmini", "Productos Abreviada", "TProdMini", kNumber),
                          screens::Title::User),
        h_(addLevel("PRODUC", kNumber)) {
    h_.caption = "Producto";
    h_.unreadable = "No es posible acceder al registro";
    // The row may be gone since it was read: "Archivar" commits and reads it again unlocked.
    h_.rereadBeforeUpdate = true;
    h_.refusedInsertUnsaved = true;
    // A stored label kind outside the list is told once per read of the product (the
    // pattern reads a fixed key twice as the screen opens).
    h_.testChoices = false;
    addColumn(h_, "Cod_prod", true).label("Producto").mask("999999999 999 999").displayOnly().help(328013)
        .rule([this](Field&) {
          if (mode() == Mode::Update) correctLabelKind();
          return true;
        });
    addColumn(h_, "ProdCodAlt").label("Alternativo").capitals().rule([this](Field& f) {
      lookUpOwners(f.str());
      return true;
    });
    addColumn(h_, "Des_prod").label("Descripción").capitals().rule(guarded("No tiene permiso para cambiar el Nombre"));
    addColumn(h_, "ProdDetAbr").label("Abreviada").capitals()
        .rule(guarded("No tiene permiso para cambiar la Abreviada"));
    addColumn(h_, "DSTK_PROVE").label("Proveedor").mask("999,999").takesMinus()
        .rule([](Field& f) {
          if (f.integer() >= 0) return true;
          runtime::message("Campo Codigo de Proveedor para NORV fuera de rango");
          return false;
        })
        .rule(guarded("No tiene permiso para cambiar el Proveedor"));
    // The name of the supplier stored when the screen opened, whatever number is typed.
    addLevelField(h_, "ProvNom", db::text(30), false).displayOnly().capitals().at({.after = true});
    addColumn(h_, "DSTK_COD_P").label("Asignado").rule(guarded("No tiene permiso para cambiar el Asignado"));
    addColumn(h_, "Cod_famili").label("Familia").mask("999").displayOnly();
    addDisplayColumn(h_, "FAMILI", "Des_famili").capitals().at({.after = true});
    addColumn(h_, "SFamCod").label("SubFamilia").mask("999999").prompt("wselsfam").promptWith({"Cod_famili"})
        .help(327933).rule(guarded("No tiene permiso para cambiar el SubFamilia"));
    addDisplayColumn(h_, "SUBFAM", "SFamDesc").capitals().at({.after = true});
    addColumn(h_, "DSTK_FEMPA").label("Factor de Empaque").mask("99")
        .rule(guarded("No tiene permiso para cambiar el Factor de Empaque"));
    addColumn(h_, "DSTK_TIPET").label("Tipo de Etiqueta").rangeName("Tipo de Etiqueta")
        .control(runtime::Control::Combo)
        .choices({{std::string("N"), "No se emite etiqueta"},
                  {std::string("P"), "Se emite con precio contado"},
                  {std::string("E"), "Se emite sin precio de venta"}})
        .initial(std::string("N"));
    // Read with the row and written back as read; no field shows it.
    addColumn(h_, "ProdMargen").hidden();
    h_.columnOrder = {"Cod_prod",   "Des_prod",   "ProdCodAlt", "DSTK_COD_P", "ProdMargen", "DSTK_FEMPA",
                      "ProdDetAbr", "DSTK_TIPET", "DSTK_PROVE", "Cod_famili", "SFamCod"};
    // A new product: every column the screen does not hold at its empty value.
    const db::TableDef* produc = db::schema().table("PRODUC");
    for (const auto& c : produc->columns) {
      bool held = false;
      for (const Field* f : h_.columns) held = held || f->columnName() == c.name;
      if (!held) h_.insertConstants.push_back({c.name, db::emptyValue(c.spec)});
    }
    h_.afterConfirm = [this] { return codeFree(); };
    h_.after = [this](Mode) { productSaved_ = true; };
    h_.loaded = [this] { loaded(); };
    h_.cleared = [this] { cleared(); };
    declareBarCodes();
    fixKeyFromParam(0, true, true);

    onEvent(runtime::events::kStart, [this] { start(); });
    onEvent(runtime::events::kAfterTrn, [this] { afterTransaction(); });
    standardButtons();
    for (const char* id : {"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"}) button(id)->visible = false;
    addButton({"Archivar", "Archivar", "", "", [this] { runEvent("'ARCHIVAR'"); }});
    addUserEvent("Archivar", "'ARCHIVAR'", [this] { archive(); });
  }

  void doDelete() override {
    if (currentLevel().isChild())
      deleteBarCode();
    else
      deleteProduct();
    refresh();
  }

 private:
  void declareBarCodes() {
    Level& g = addLevel("LOTES", 4251, &h_);
    g.caption = "Códigos de Barra";
    addColumn(g, "LoteProd", true, "Cod_prod").hidden();
    addColumn(g, "LoteCod", true).label(" Codigo ");
    g.checks = {
        {" Pieza ", "SELECT PiezCod FROM PIEZAS WHERE Cod_prod = ? AND LoteCod = ? ", {}},
        {" Lote en Depósito ", "SELECT Cod_prod, LoteCod, Cod_deposi FROM LOTDEP WHERE Cod_prod = ? AND LoteCod = ? ",
         {}},
    };
    // Typed codes are never written: the row read for them, locked, is all that happens.
    g.afterConfirm = [] {
      runtime::message(kUseArchive);
      return false;
    };
    codes_ = &g;
  }

  std::int64_t product() const { return findField("Cod_prod")->integer(); }

  // A guarded field changes only with the right; its loaded value always passes.
  Field::Rule guarded(std::string text) {
    return [this, text = std::move(text)](Field& f) {
      if (mayChange_ || f.value() == f.oldValue()) return true;
      runtime::message(text);
      return false;
    };
  }

  void start() {
    standardStart(true);
    if (auto* b = button("Salir")) b->tooltip = "Vuelve al Diálogo Anterior";
    if (auto* b = button("Eliminar")) b->tooltip.clear();
    if (!frame::tienePermiso(2150, 20)) {
      db::Value code = param(0);
      std::visit([](auto& v) { runtime::call("wverprod", {&v}); }, code);
      close();
      return;
    }
    std::string name;
    pgetprovnom(wholeKey(), name);
    field("ProvNom").load(name);
    mayChange_ = frame::tienePermiso(2150, 15);
    // No gate that answers lets nothing be handed off.
    gate_ = 1;
    if (!runtime::call("pesapagon", {&gate_})) gate_ = 1;
  }
  std::int64_t wholeKey() {
    const db::Value& v = param(0);
    if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
    if (auto* d = std::get_if<db::Decimal>(&v)) return d->truncated();
    return 0;
  }

  void lookUpOwners(const std::string& code) {
    alternateOwner_ = ppexisalter(code, product());
    barCodeOwner_ = pexistelote(code, product());
  }
  bool codeFree() {
    const std::int64_t me = product();
    if ((alternateOwner_ > 0 && alternateOwner_ != me) || (barCodeOwner_ > 0 && barCodeOwner_ != me)) {
      runtime::message(kTaken);
      return false;
    }
    return true;
  }

  // The descriptions are read with the product only: a subfamily picked or typed keeps the
  // old one beside it until the product is read again.
  void loaded() {
    user.date = db::Date::today();
    lookUpOwners(field("ProdCodAlt").str());
    auto describe = [this](const char* name, const char* sql, std::vector<const char*> keys) {
      auto& s = db::declare("TPRODMINI", name, sql, {std::vector<db::Spec>(keys.size(), db::integer(6)), {db::text(30)}});
      for (std::size_t i = 0; i < keys.size(); ++i) s.set(static_cast<int>(i) + 1, field(keys[i]).value());
      db::Cursor row(s);
      return row.first(db::Lock::Report).ok() ? std::string(s.text(1)) : std::string();
    };
    field("Des_famili").load(describe("T04258", "SELECT Des_famili FROM FAMILI WHERE Cod_famili = ? ", {"Cod_famili"}));
    field("SFamDesc").load(describe("T04259", "SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ? ",
                                    {"Cod_famili", "SFamCod"}));
  }
  void correctLabelKind() { screens::correctFixedValues({&field("DSTK_TIPET")}); }
  void cleared() {
    user.date = db::Date::today();
    alternateOwner_ = barCodeOwner_ = 0;
    field("Des_famili").reset();
    field("SFamDesc").reset();
  }

  // Every committed save of the product, an insert as an update, goes to the legacy
  // stock system when the gate lets it.
  void afterTransaction() {
    if (!productSaved_) return;
    productSaved_ = false;
    if (gate_ != 0) return;
    std::int64_t code = product();
    std::string action = "M";
    db::Decimal amount;
    runtime::call("pintpro9acobol", {&code, &action, &amount});
  }

  void archive() {
    Field& alternate = field("ProdCodAlt");
    if (alternate.trimmed().empty()) return refresh();
    const std::int64_t me = product();
    if (const std::int64_t owner = pexistelote(alternate.str(), me); owner != 0) {
      runtime::message("El Codigo de Barras " + alternate.str() + "\r" +
                       "ya se encuentra adjudicado al Producto: " + ownerText(owner));
      return refresh();
    }
    std::string code = alternate.str();
    std::int64_t key = me;
    runtime::call("parchivar", {&key, &code});
    setMode(Mode::Update);
    const bool inGrid = currentLevel().isChild();
    // Read again as stored: what was typed and not confirmed goes. On the product, the
    // level is not begun again: a confirm that follows writes to the row read here.
    for (Field* f : h_.fields) f->discard();
    if (!loadAtKey()) {
      focus(*h_.keyField());
    } else if (inGrid) {
      alternate.load(code);
      enterGrid(*codes_, 0);
    } else {
      correctLabelKind();
      h_.lastValidated = h_.indexOf(h_.keyField());
    }
    refresh();
  }

  void deleteProduct() {
    Field& key = *h_.keyField();
    if (h_.mode == Mode::Insert) return focus(key);
    setMode(Mode::Delete);
    auto& s = h_.lock();
    h_.bindKeys(s);
    const int code = db::Cursor(s).first(db::Lock::Report).code;
    if (code == db::kLocked) {
      runtime::message(kLocked);
      setMode(Mode::Update);
      return;
    }
    runtime::message(kNoDelete);
    // The product read again; what was not confirmed goes without a question.
    for (Field* f : h_.fields) f->discard();
    setMode(Mode::Update);
    focus(key);
  }

  // The row is deleted and committed before the legacy system is told, so that the batch
  // file never runs for a code still stored; a delete that fails tells nothing.
  void deleteBarCode() {
    Level& g = *codes_;
    const int row = currentRow();
    if (row < 0 || row == g.grid->rowCount() - 1 || g.mode == Mode::Insert) return;
    const std::string code = std::get<std::string>(g.grid->cell(row, 1));
    auto back = [&] {
      setMode(Mode::Update);
      moveRow(row);
    };
    g.keys[0]->set(product());
    g.keyField()->set(code);
    setMode(Mode::Delete);
    {
      auto& s = g.lock();
      g.bindKeys(s);
      // A row gone meanwhile goes on with the grid's code.
      if (db::Cursor(s).first(db::Lock::Report).code == db::kLocked) {
        runtime::message(kLocked);
        return back();
      }
    }
    for (std::size_t i = 0; i < g.checks.size(); ++i) {
      auto& c = g.check(i);
      g.bindKeys(c);
      if (db::Cursor(c).first(db::Lock::Report).code != db::kNotFound) {
        runtime::message(std::string(kRefused) + g.checks[i].caption);
        return back();
      }
    }
    if (!runtime::ask("Realmente desea eliminar estos datos?", false)) return back();
    auto& d = g.remove();
    g.bindKeys(d);
    const int status = d.execute(db::Lock::Report).code;
    if (status != 0) {
      if (status == db::kLocked) runtime::message(kLocked);
      return back();
    }
    (void)db::conn().commit();
    std::int64_t key = product();
    std::string deleted = code;
    runtime::call("pborrarbar", {&key, &deleted});
    setMode(Mode::Update);
    loadAtKey();
    enterGrid(g, std::min(row, g.grid->rowCount() - 1));
  }

  Level& h_;
  Level* codes_ = nullptr;
  bool mayChange_ = false;
  std::int64_t gate_ = 1;
  bool productSaved_ = false;
  std::int64_t alternateOwner_ = 0, barCodeOwner_ = 0;
};

}  // namespace

void registerTprodmini() {
  runtime::registerScreen("tprodmini", [] { return std::make_unique<Tprodmini>(); });
}

}  // namespace products
