// "Politicas Comerciales": a commercial policy (POLITI), one of its lines at a time (POLMSF:
// a currency, a family and a subfamily) on a second key level, and the line's items (POLITE:
// one payment-term profile each, with its rates) in a sub-grid below it. A policy, its new
// lines and their items are committed together when the cursor comes back to the policy.
// Two events of its own copy a line's items from another subfamily and give the policy a
// default line for every subfamily that sells.
#include <algorithm>

#include "commercial/register.h"
#include "commercial/values.h"
#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "screens/maintenance/maintenance.h"
#include "screens/maintenance/rules.h"

namespace commercial {
namespace {

using runtime::Field;
using screens::Level;
using screens::Mode;

constexpr const char* kCopy = "'COPIAR DESDE'";
constexpr const char* kGenerate = "'GENERAR'";
constexpr const char* kInvalidSource = "Debe Elegirse una familia-Subfamilia Válida para Copiar";
// The copy and the generation write under rows they never read: both are refused while the
// row they hang from is not stored yet.
constexpr const char* kLineNotStored = "La Familia-Subfamilia no está en la Política: Confírmela antes de Copiar";
constexpr const char* kPolicyNotStored = "La Política no está Ingresada: Confírmela antes de Generar";

class Tpoliti : public screens::MaintenanceScreen {
 public:
  Tpoliti()
      : MaintenanceScreen(screens::maintenanceInfo("tpoliti", "Politicas Comerciales", "TPoliti", 396),
                          screens::Title::User),
        policy_(addLevel("POLITI", 396)) {
    declarePolicy();
    declareLines();
    declareItems();
    selectModule = "wselpoco";
    // Reading a key commits nothing: only the return to the policy, the close and a policy's
    // delete do (and the two procedures, at their end).
    idleCommits = false;
    fixKeyFromParam(0);
    declareButtons();
    addUserEvent("Copiar desde", kCopy, [this] { copyFrom(); });
    addUserEvent("Generar", kGenerate, [this] { generate(); });
  }

 private:
  void declarePolicy() {
    Level& h = policy_;
    h.caption = "Política";
    h.names = {.lock = "T03968", .navigate = "T03969", .insert = "T039610", .update = "T039611",
               .remove = "T039612", .modeRead = "T039626"};
    // Each code with its description beside it; the program-name panel ends the level.
    addColumn(h, "PoliCod", true).label("Política").rangeName("Código de Politica").mask("999").takesMinus()
        .rule(screens::rules::notNegative()).at({.row = 0});
    addColumn(h, "PoliDes").capitals().at({.row = 0, .column = 1});
    addColumn(h, "PoliStatus").label("Status").mask("99").at({.row = 1});
    addProgramPanel(h);
    h.checks = {
        {" Deudor ", "SELECT Nro_deudor FROM DEUDOR WHERE PoliCod = ? ", {}, "T039620"},
        {" Acreedor ", "SELECT Nro_acreed FROM ACREED WHERE PoliCod = ? ", {}, "T039621"},
        {" Subfamilia en Política ",
         "SELECT PoliCod, PoliMoneda, Cod_famili, SFamCod FROM POLMSF WHERE PoliCod = ? ", {}, "T039622"},
    };
    auto today = [this] { user.date = db::Date::today(); };
    h.loaded = today;
    h.cleared = today;
  }

  void declareLines() {
    Level& l = addLevel("POLMSF", 3970, &policy_);
    lines_ = &l;
    l.single = true;
    // A line's or an item's delete waits for the next commit without asking for one.
    l.deleteMarksPending = false;
    l.caption = "Subfamilia en Política";
    l.names = {.lock = "T03964", .navigate = "T039613", .insert = "T039614", .update = {},
               .remove = "T039615", .modeRead = "T039625"};
    l.columnOrder = {"PoliCod", "Cod_famili", "SFamCod", "PoliMoneda"};
    addColumn(l, "LinPoliCod", true, "PoliCod").hidden();
    addColumn(l, "PoliMoneda", true).label("Moneda").rangeName("PoliMoneda").mask("99").takesMinus().prompt("wselmone")
        .rule(screens::rules::notNegative()).at({.row = 2});
    addColumn(l, "Cod_famili", true).label("Familia").mask("999").takesMinus().prompt("wselfami").help(327916)
        .rule(screens::rules::notNegative()).at({.row = 3});
    addColumn(l, "SFamCod", true).label("Sub Familia").mask("999999").prompt("wselsfam")
        .promptWith({"Cod_famili"}).help(327933).at({.row = 4});
    addLevelField(l, "PoliMoneNo", db::text(15), false).capitals().displayOnly().at({.row = 2, .column = 1});
    addDisplayColumn(l, "FAMILI", "Des_famili").at({.row = 3, .column = 1});
    addDisplayColumn(l, "SUBFAM", "SFamDesc").at({.row = 4, .column = 1});
    // Each code looks its name up when it is validated; the subfamily's is the line's key.
    l.lookups = {
        {.field = "PoliMoneda", .table = "PoliMone",
         .sql = "SELECT Nom_moneda AS PoliMoneNo FROM MONEDA WHERE Cod_moneda = ? ", .fill = {"PoliMoneNo"},
         .params = {}, .name = "T03967"},
        {.field = "Cod_famili", .table = "Familia", .sql = "SELECT Des_famili FROM FAMILI WHERE Cod_famili = ? ",
         .fill = {"Des_famili"}, .params = {}, .name = "T03965"},
        {.field = "SFamCod", .table = "SubFamilia",
         .sql = "SELECT SFamDesc FROM SUBFAM WHERE Cod_famili = ? AND SFamCod = ? ", .fill = {"SFamDesc"},
         .params = {"Cod_famili", "SFamCod"}, .name = "T03966"},
    };
  }

  void declareItems() {
    Level& g = addLevel("POLITE", 3971, lines_);
    // A line's delete deletes its items first.
    g.cascade = true;
    g.deleteMarksPending = false;
    g.names = {.lock = "T03962", .navigate = {}, .insert = "T039616", .update = "T039617", .remove = "T039618",
               .modeRead = "T039624", .rows = "T039619", .cascade = "T039623"};
    g.columnOrder = {"PoliCod", "PoliMoneda", "Cod_famili", "SFamCod", "PlazSug",
                     "PlazRecF", "PlazDesF", "SFamVPct", "SFamCPct", "PlazCod"};
    addColumn(g, "ItePoliCod", true, "PoliCod").hidden();
    addColumn(g, "IteMoneda", true, "PoliMoneda").hidden();
    addColumn(g, "IteFamili", true, "Cod_famili").hidden();
    addColumn(g, "IteSFamCod", true, "SFamCod").hidden();
    addColumn(g, "PlazCod", true).label(" Perfil  ").rangeName("Perfil de Vencimientos").mask("999").takesMinus()
        .prompt("wselplaz").help(327802).rule(screens::rules::notNegative());
    addLevelField(g, "PlazTipNom", db::text(16), false).label(" Tipo ").displayOnly();
    addDisplayColumn(g, "PERFIL", "PlazDesc").label(" Descripción ");
    addColumn(g, "PlazSug").label(" Sug? ").capitals();
    addColumn(g, "PlazDesF").label(" Descuento ").mask("999.999").help(330235);
    addColumn(g, "PlazRecF").label(" Recargo ").mask("999.999").help(328957);
    addColumn(g, "SFamVPct").label(" Com.x Venta ").mask("99.99").help(330236);
    addColumn(g, "SFamCPct").label(" Com.x Cobranza ").mask("99.99");
    g.lookups = {
        {.field = "PlazCod", .table = "Perfil de Vencimientos",
         .sql = "SELECT PlazTip AS PlazTipNom, PlazDesc FROM PERFIL WHERE PlazCod = ? ",
         .fill = {"PlazTipNom", "PlazDesc"}, .params = {},
         // The type's letter is shown by its name.
         .found = [this] { field("PlazTipNom").load(profileTypeName(field("PlazTipNom").trimmed())); },
         .name = "T03963"},
    };
    // The grid's columns in tab order: the line's keys (hidden), the profile with its type and
    // description, the mark and the rates.
    g.cells = g.fields;
    g.cellWidths = {{"PlazCod", 52},   {"PlazTipNom", 110}, {"PlazDesc", 190},  {"PlazSug", 44},
                    {"PlazDesF", 78},  {"PlazRecF", 70},    {"SFamVPct", 90},   {"SFamCPct", 110}};
  }

  // Confirm, Close and Delete, then Copy and Generate, then Help and the moves.
  void declareButtons() {
    standardButtons();
    auto back = [this](const char* event) {
      return [this, event] {
        Field* had = focused();
        runEvent(event);
        if (had && !isClosed()) setFocus(had);
      };
    };
    auto& all = buttons();
    auto help = std::find_if(all.begin(), all.end(), [](const runtime::Button& b) { return b.id == "Ayuda"; });
    all.insert(help, {{"Copiar", "Copiar desde", "copiar", "Copiar desde", back(kCopy)},
                      {"Generar", "Generar", "generar", "Genera Política por Defecto", back(kGenerate)}});
  }

  // 'COPIAR DESDE': the items of another family and subfamily of this policy and currency
  // are copied onto the line shown; what the line has already stays.
  void copyFrom() {
    std::int64_t subfamily = field("SFamCod").integer();
    if (subfamily == 0) return;
    std::int64_t policy = field("PoliCod").integer(), currency = field("PoliMoneda").integer(),
                 family = field("Cod_famili").integer();
    if (!lineStored(policy, currency, family, subfamily)) {
      runtime::message(kLineNotStored);
      return;
    }
    // Passed 0 and 0: leaving the list without a choice copies nothing, every time.
    std::int64_t fromFamily = 0, fromSubfamily = 0;
    runtime::call("wselfsf", {&fromFamily, &fromSubfamily});
    if (isClosed()) return;
    if (fromSubfamily <= 0 || (fromFamily == family && fromSubfamily == subfamily)) {
      runtime::message(kInvalidSource);
      refresh();
      return;
    }
    runtime::call("pcopiarp", {&policy, &currency, &fromFamily, &fromSubfamily, &family, &subfamily});
    reloadAfterProcedure();
  }

  // 'GENERAR': a default line for every subfamily that sells, in both currencies.
  void generate() {
    std::int64_t policy = field("PoliCod").integer();
    if (!policyStored(policy)) {
      runtime::message(kPolicyNotStored);
      refresh();
      return;
    }
    runtime::call("ppolidef", {&policy});
    reloadAfterProcedure();
  }

  // Read in the open transaction, so that what this screen wrote and has not committed counts.
  bool lineStored(std::int64_t policy, std::int64_t currency, std::int64_t family, std::int64_t subfamily) {
    auto& s = lines_->modeRead();
    s.set(1, policy);
    s.set(2, currency);
    s.set(3, family);
    s.set(4, subfamily);
    return s.firstOnly(db::Lock::Report).ok();
  }
  bool policyStored(std::int64_t policy) {
    auto& s = policy_.modeRead();
    s.set(1, policy);
    return s.firstOnly(db::Lock::Report).ok();
  }

  // The procedure has committed; the level the screen stands on is read again from the
  // codes it shows, in update mode.
  void reloadAfterProcedure() {
    setMode(Mode::Update);
    reloadLevel(currentLevel());
    refresh();
  }

  Level& policy_;
  Level* lines_ = nullptr;
};

}  // namespace

void registerTpoliti() {
  runtime::registerScreen("tpoliti", [] { return std::make_unique<Tpoliti>(); });
}

}  // namespace commercial
