// "Acreedores Parametrizada": the one supplier its caller gives, for a user without the right
// to create suppliers. Its address, department, locality, phones, e-mail addresses and
// collection references can be changed, and its observation lines kept; it never adds or
// deletes a supplier, nor shows another.
#include <algorithm>
#include <memory>

#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/maintenance.h"
#include "screens/picklist/picklist.h"
#include "suppliers/register.h"

namespace suppliers {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr const char* kModule = "TACREPA";
constexpr const char* kNoInsert = "No puede Permite Alta de Proveedores";
constexpr const char* kNoDelete = "No puede Permite Eliminar Proveedores";
constexpr const char* kLocked = "Registro reservado por otro";
constexpr std::int64_t kLastLine = 99;
constexpr const char* kLinesFull = "El proveedor ya tiene 99 líneas de observaciones: no se agregan más";

class Tacrepa : public screens::MaintenanceScreen {
 public:
  Tacrepa()
      : MaintenanceScreen(screens::maintenanceInfo("tacrepa", "Acreedores Parametrizada", "TAcrePa", 6),
                          screens::Title::User),
        head_(addLevel("ACREED", 6)) {
    declareHeader();
    declareLines();
    fixKeyFromParam(0, true, true);
    onEvent(runtime::events::kStart, [this] { start(); });
  }

  // Back from the observation grid the supplier is read again, under its lock, once the
  // visit's work is committed.
  void focus(Field& f) override {
    const bool fromLines = &currentLevel() == lines_ && head_.owns(&f);
    MaintenanceScreen::focus(f);
    if (!fromLines || isClosed() || &currentLevel() != &head_ || focused() != &f) return;
    head_.lastValidated = head_.indexOf(head_.keyField()) - 1;
    MaintenanceScreen::focus(f);
  }

  // A refused insert of a new line takes a number afresh: the one it had is taken now. A
  // stored line that another holds refuses the change, and shows again as loaded.
  bool validate(Level& level, int index) override {
    Field* key = level.keyField();
    const bool lineKey = &level == lines_ && level.fields[index] == key;
    const int last = level.grid ? level.grid->rowCount() - 1 : -1;
    if (lineKey && currentRow() == last && given_ != 0 && key->integer() == given_) key->set(std::int64_t{0});
    const bool ok = MaintenanceScreen::validate(level, index);
    if (!ok && lineKey && currentRow() >= 0 && currentRow() < last) {
      const auto& loaded = level.grid->row(currentRow());
      for (std::size_t i = 0; i < level.cells.size() && i < loaded.size(); ++i) level.cells[i]->load(loaded[i]);
      level.rowTouched = false;
    }
    return ok;
  }

  // The moves never leave the supplier: "|<" and ">|" read it again, "<" only after one of
  // them, ">" finds nothing. In the grid they do nothing.
  void doFirst() override { move(true, [this] { MaintenanceScreen::doFirst(); }); }
  void doLast() override { move(true, [this] { MaintenanceScreen::doLast(); }); }
  void doNext() override { move(false, [this] { toFirstField(); }); }
  void doPrevious() override {
    move(standsOnRow_, [this] {
      if (standsOnRow_)
        MaintenanceScreen::doPrevious();
      else
        toFirstField();
    });
  }

  // In the grid the record moves do nothing, Ctrl+Home and Ctrl+End included.
  bool key(runtime::Key k) override {
    if (&currentLevel() == lines_ && (k == runtime::Key::CtrlHome || k == runtime::Key::CtrlEnd)) return true;
    return MaintenanceScreen::key(k);
  }

  // A supplier is never deleted here; a line is, after its question.
  void doDelete() override {
    if (&currentLevel() != &head_) return MaintenanceScreen::doDelete();
    setMode(Mode::Delete);
    db::Statement& s = head_.lock();
    head_.bindKeys(s);
    const bool locked = s.firstOnly(db::Lock::Report).locked();
    runtime::message(locked ? kLocked : kNoDelete);
    // Read again in delete mode: the stored values, unsaved changes dropped unasked.
    MaintenanceScreen::doFirst();
    refresh();
  }

  // F4 on the department or the locality; a list left without a choice changes nothing.
  void doPrompt() override {
    Field* f = focused();
    if (!f || &currentLevel() != &head_ || f->promptModule().empty()) return;
    std::int64_t code = f->integer();
    if (runtime::pick(f->promptModule(), {&code}) == runtime::Pick::Chosen) f->choose(code);
    refresh();
  }

 private:
  void declareHeader() {
    Level& h = head_;
    addColumn(h, "Nro_acreed", true).label("Proveedor").mask("999,999").at({.row = 0}).rule([this](Field&) {
      if (head_.mode != Mode::Insert) return true;
      runtime::message(kNoInsert);
      return false;
    });
    // The name shows in capitals and goes back as stored.
    Field& name = addLevelField(h, "Nombre", db::text(30), false).capitals().displayOnly().at({.row = 0, .column = 1});
    addColumn(h, "Dir_acreed").label("Dirección").at({.row = 1, .span = 2});
    Field& department = addColumn(h, "Cod_dep").label("Depto.").rangeName("Departamento").mask("999")
                            .takesMinus().prompt("wqw03p0").help(327755).at({.row = 2});
    Field& departmentName = addDisplayColumn(h, "DEPART", "Des_dep").capitals().at({.row = 2, .column = 1});
    Field& locality = addColumn(h, "Cod_loc").label("Localidad").mask("99999").takesMinus().blankWhenZero()
        .prompt("wqw06o0").at({.row = 3});
    Field& localityName = addDisplayColumn(h, "LOCALI", "Des_loc").capitals().at({.row = 3, .column = 1});
    addColumn(h, "Tel_fax_ac").label("Teléfonos").at({.row = 4, .span = 2});
    Field& profileName = addDisplayColumn(h, "PERFIL", "PlazDesc").at({.row = 5, .column = 1});
    Field& profile = addColumn(h, "PlazCod").label("Perfil").mask("999").displayOnly().at({.row = 5});
    addColumn(h, "PlazValor1").label("Valores").mask("99").displayOnly().at({.row = 6});
    addColumn(h, "PlazValor2").mask("99").displayOnly().at({.after = true});
    addColumn(h, "PlazValor3").mask("99").displayOnly().at({.after = true});
    addColumn(h, "ProeMail").label("EMail de Recepción de Ordenes").help(327805).at({.row = 7, .span = 2});
    addColumn(h, "ProvEMail2").label("EMail de Recepción de Mercadería ").at({.row = 8, .span = 2});
    addColumn(h, "ProvRef1").label("Referencias de Cobro").at({.row = 9, .span = 2});
    addColumn(h, "ProvRef2").at({.row = 10, .span = 2});
    // Carried with the row and written back: the discount as read, the last line given.
    addColumn(h, "Nom_acreed").hidden();
    addColumn(h, "DPRO_DESC").hidden();
    addColumn(h, "Acr_ult_li").hidden();
    h.columnOrder = {"Nro_acreed", "Nom_acreed", "Dir_acreed", "Tel_fax_ac", "Acr_ult_li", "ProvRef1",
                     "ProvRef2",   "ProeMail",   "ProvEMail2", "PlazValor1", "PlazValor2", "PlazValor3",
                     "DPRO_DESC",  "Cod_dep",    "Cod_loc",    "PlazCod"};
    h.names = {.lock = "T00063", .navigate = "T00067", .insert = "T00068", .update = "T00069",
               .remove = "T000610", .modeRead = "T000627"};
    h.unreadable = "No es posible acceder al registro";

    department.rule([this, &departmentName](Field& f) {
      return checkCode(f, "T00064", "SELECT Des_dep FROM DEPART WHERE Cod_dep = ?", "Departamento", departmentName);
    });
    locality.rule([this, &localityName](Field& f) {
      return checkCode(f, "T00065", "SELECT Des_loc FROM LOCALI WHERE Cod_loc = ?", "Localidad", localityName);
    });
    // The names beside the codes as stored; a code without a row shows none, and says nothing.
    h.loaded = [this, &name, &department, &departmentName, &locality, &localityName, &profile, &profileName] {
      user.date = db::Date::today();
      name.load(field("Nom_acreed").value());
      describe("T00064", "SELECT Des_dep FROM DEPART WHERE Cod_dep = ?", department, departmentName);
      describe("T00065", "SELECT Des_loc FROM LOCALI WHERE Cod_loc = ?", locality, localityName);
      describe("T00066", "SELECT PlazDesc FROM PERFIL WHERE PlazCod = ?", profile, profileName);
    };
    h.cleared = [&name, &departmentName, &localityName, &profileName] {
      for (Field* f : {&name, &departmentName, &localityName, &profileName}) f->reset();
    };
  }

  void declareLines() {
    Level& l = addLevel("ACRLIN", 60, &head_);
    lines_ = &l;
    l.caption = "Observaciones";
    addColumn(l, "LinAcreed", true, "Nro_acreed").hidden();
    // Lines are numbered by the screen; only a line numbered 99 or more takes a typed number.
    addColumn(l, "Acr_linea", true).label(" Línea ").mask("99")
        .enabledIf({}, [this] { return field("Acr_linea").integer() >= kLastLine; })
        .rule([this](Field& f) { return numberNewLine(f); });
    addColumn(l, "Acr_texto").label(" Texto ");
    l.names = {.lock = "T00062", .navigate = "T000616", .insert = "T000611", .update = "T000612",
               .remove = "T000613", .modeRead = "T000626", .rows = "T000615"};
    l.cellWidths = {{"Acr_linea", 48}, {"Acr_texto", 500}};
    // A line refused for its number keeps its text, to be written under the next one.
    l.refusedInsertUnsaved = true;
    l.after = [this](Mode mode) {
      if (mode == Mode::Insert) field("Acr_ult_li").set(field("Acr_linea").value());
      given_ = 0;
    };
    l.afterLevel = [this] {
      // What was typed and not written stays unwritten, and asks nothing later.
      for (Field* f : lines_->fields) f->discard();
      given_ = 0;
      storeLastLine();
      return true;
    };
  }

  void start() {
    standardStart(screens::Title::User);
    for (const char* id : {"Primero", "Anterior", "Siguiente", "Ultimo"})
      if (auto* b = button(id)) b->tooltip.clear();
    if (auto* b = button("Seleccionar")) b->tooltip = " Seleccionar";
    if (auto* b = button("Salir")) b->tooltip = "Vuelve al Diálogo Anterior";
    user.date = db::Date::today();
    if (lines_->grid) lines_->grid->setBands({{"Observaciones", 1, 2}});
  }

  // Each move sends the focus to the header's first field first; in the grid none moves.
  void move(bool readsRow, const std::function<void()>& step) {
    if (&currentLevel() != &head_) return;
    step();
    standsOnRow_ = readsRow;
    refresh();
  }
  void toFirstField() {
    for (Field* f : head_.fields)
      if (f->enterable()) return focus(*f);
  }

  db::Statement& lookup(const char* name, const char* sql, const Field& code) {
    return db::declare(kModule, name, sql, {{code.spec()}, {db::text(30)}});
  }

  void describe(const char* name, const char* sql, const Field& code, Field& into) {
    db::Statement& s = lookup(name, sql, code);
    s.set(1, code.value());
    if (s.firstOnly(db::Lock::Report).ok())
      into.load(s.text(1));
    else
      into.reset();
  }

  // Every code is looked up, 0 included; no row refuses and leaves the name as it was.
  bool checkCode(Field& code, const char* name, const char* sql, const char* table, Field& into) {
    db::Statement& s = lookup(name, sql, code);
    s.set(1, code.value());
    const int status = s.firstOnly(db::Lock::Report).code;
    if (status != db::kOk) {
      if (status == db::kNotFound) runtime::message("No existe \"" + std::string(table) + "\"..");
      return false;
    }
    into.load(s.text(1));
    if (code.integer() < 0) return screens::outOfRange(code);
    return true;
  }

  // A new line takes the number after both the last one given and the highest stored, so
  // that no number in use is proposed; past 99 there is none.
  bool numberNewLine(Field& number) {
    if (lines_->mode != Mode::Insert) return true;
    db::Statement& highest = db::declare(
        kModule, "T000617", "SELECT Acr_linea FROM ACRLIN WHERE Nro_acreed = ? ORDER BY Acr_linea DESC",
        {{db::integer(6)}, {db::integer(2)}, 1});
    highest.set(1, head_.keyField()->value());
    std::int64_t stored = 0;
    if (highest.firstOnly(db::Lock::Report).ok()) stored = highest.integer(1);
    const std::int64_t next = std::max(field("Acr_ult_li").integer(), stored) + 1;
    if (next > kLastLine) {
      runtime::message(kLinesFull);
      return false;
    }
    number.set(next);
    given_ = next;
    return true;
  }

  // Leaving the grid stores the last line given, written or not.
  void storeLastLine() {
    db::Statement& s = db::declare(kModule, "T000614", "UPDATE ACREED SET Acr_ult_li = ? WHERE Nro_acreed = ?",
                                   {{db::integer(2), db::integer(6)}, {}}, db::Write::Yes);
    s.set(1, field("Acr_ult_li").value());
    s.set(2, head_.keyField()->value());
    (void)s.execute(db::Lock::Report);
  }

  Level& head_;
  Level* lines_ = nullptr;
  std::int64_t given_ = 0;     // the number a new line was given, until written or left
  bool standsOnRow_ = false;   // the last move read the supplier's row
};

}  // namespace

void registerTacrepa() {
  runtime::registerScreen("tacrepa", [] { return std::make_unique<Tacrepa>(); });
}

}  // namespace suppliers
