/*
 * Builds the label request panel, shows just the fields that the chosen selection needs and turns
 * their values into a call by name. The constructor makes fields and buttons and ties the events
 * to the private methods; START fills in the defaults and raises 'CHEQUEAR', as a new choice in op
 * does. The output events all end in postEnter, which checks the values, calls petiqvf, petiqvt or
 * wetiqvl with the addresses of local copies and writes those copies back to the fields.
 */
#include "labels/uetiqven2.h"

#include <memory>
#include <string>

#include "frame/startup/startup.h"
#include "labels/printing.h"
#include "labels/values.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/statusbar.h"

namespace labels {
namespace {

runtime::ScreenInfo labelScreenInfo() {
  runtime::ScreenInfo i;
  i.module = "uetiqven2";
  i.className = "CW2043";
  i.caption = "Etiquetas para Ventas";
  i.programName = "UEtiqVen2";
  i.kind = runtime::ScreenKind::MainPanel;
  i.objectNumber = 2043;
  i.background = runtime::Rgb{112, 96, 104};
  return i;
}

std::vector<runtime::Choice> choices(std::initializer_list<std::pair<const char*, const char*>> list) {
  std::vector<runtime::Choice> out;
  for (const auto& [code, caption] : list) out.push_back({std::string(code), caption});
  return out;
}

}  // namespace

// Members are initialised in the order the class declares them, whatever the order written here,
// so the declarations fix the order of the addField calls and with it the tab order.
Uetiqven2::Uetiqven2()
    : runtime::Screen(labelScreenInfo()),
      op(addField("Op", db::text(1))
             .label("Selección")
             .control(runtime::Control::Combo)
             .choices(choices({{"F", "Precios que Cambian a una Fecha"},
                               {"T", "De un Trasiego"},
                               {"L", "De una Lista Seleccionada"},
                               {"G", "De una Grilla"}}))
             .initial(std::string("L"))),
      fecvig(addField("Fecvig", db::date()).label("Precios con vigencia").mask("99/99/9999")),
      dlista(addField("Dlista", db::integer(6)).label("En Listas").initial(std::int64_t{1})),
      hlista(addField("Hlista", db::integer(6)).label("a").initial(std::int64_t{99})),
      dfam(addField("Dfam", db::integer(3)).label("Familia").initial(std::int64_t{1})),
      hfam(addField("Hfam", db::integer(3)).label("a").initial(std::int64_t{999})),
      dsfam(addField("Dsfam", db::integer(6)).label("SubFamilia").initial(std::int64_t{1})),
      hsfam(addField("Hsfam", db::integer(6)).label("a").initial(std::int64_t{999})),
      rasitip(addField("Rasitip", db::text(7)).label("Documento").capitals()),
      rasinro(addField("Rasinro", db::integer(7)).label("Número")),
      caneti(addField("Caneti", db::text(1))
                 .label("Cantidad de etiquetas")
                 .control(runtime::Control::Combo)
                 .choices(choices({{"D", "Indicadas en el Documento"}, {"U", "Una por Poducto"}}))
                 .initial(std::string("D"))),
      etiqfmt(addField("Etiqfmt", db::text(4))
                  .label("Formato")
                  .control(runtime::Control::Combo)
                  .choices(choices({{"ETIG", "Gondola"}, {"ETIQ", "Marcado"}}))
                  .initial(std::string("ETIG"))),
      pgmname(addField("Pgmname", db::text(31))
                  .displayOnly()
                  .programPanel()
                  .initial(std::string("UEtiqVen2"))),
      workstation(addField("Wkst", db::text(128)).control(runtime::Control::Display).hidden()) {
  for (auto& f : fields()) f.reset();
  // Today is known only at run time, so the date has no initial value above; it is set after the
  // loop so that the reset can't undo it.
  fecvig.set(db::Date::today());
  op.onChoose([check = raising(runtime::events::kChequear)](runtime::Field&) { check(); });

  // The printer and select buttons come before the exit and help buttons.
  auto event = [this](const char* name) { return [this, name] { runEvent(name); }; };
  // A button only raises its event, so a click and the user event added below run the same
  // handler. The lambda keeps the pointer and not the text, so event() must be given string
  // literals.
  addButton({"Pantalla", "Pantalla", "pantalla", "", event("'PANTALLA'")});
  addButton({"Impresora", "Impresora", "impresora", "", event("'IMPRESORA'")});
  addButton({"Archivo", "Archivo", "archivo", "", event("'ARCHIVO'")});
  addButton({"Excel", "Excel", "excel", "", event("'EXCEL'")});
  addButton({"Elegir", "Elegir", "selecci1", "", event("'ELEGIR'")});
  standardButtons();

  // User events in menu order; the four outputs all run the request: labels always go to
  // the label printers.
  addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] { togglePanel(); },
               runtime::Key::F2);
  addUserEvent("Pantalla", "'PANTALLA'", [this] { postEnter(); });
  addUserEvent("Impresora", "'IMPRESORA'", [this] { postEnter(); });
  addUserEvent("Archivo", "'ARCHIVO'", [this] { postEnter(); });
  addUserEvent("Excel", "'EXCEL'", [this] { postEnter(); });
  addUserEvent("Elegir", "'ELEGIR'", [this] { elegir(); }, runtime::Key::F4);

  onEvent("START", [this] { start(); });
  onEvent("'CHEQUEAR'", [this] { chequear(); });
  onEvent("ENTER", [this] { postEnter(); });
  onEvent("LOAD", [this] { refresh(); });
}

void Uetiqven2::start() {
  const std::pair<const char*, const char*> tooltips[] = {
      {"Salir", "Vuelve al Dialogo Anterior"}, {"Ayuda", "Ayuda sobre este Dialogo"},
      {"Pantalla", "Desplegar por Pantalla"},  {"Impresora", "Emitir por Impresora"},
      {"Archivo", "Exportar a Archivo"},       {"Excel", "Enviar a Excel"},
      {"Elegir", "Seleccionar"},
  };
  // The result of button() is dereferenced at once, so each id must name a button that exists by
  // now: Salir and Ayuda have to come from standardButtons().
  for (const auto& [id, text] : tooltips) button(id)->tooltip = text;
  setPanelVisible(false);
  for (const char* id : {"Confirmar", "Pantalla", "Archivo", "Excel"}) button(id)->visible = false;
  op.set(std::string("L"));
  etiqfmt.set(std::string(kGondolaLayout));
  fecvig.set(db::Date::today());
  dfam.set(std::int64_t{1});
  hfam.set(std::int64_t{999});
  dsfam.set(std::int64_t{1});
  hsfam.set(std::int64_t{999});
  dlista.set(std::int64_t{1});
  hlista.set(std::int64_t{99});
  // Raised once op is back at L, so that the family and document fields are hidden before the
  // environment steps begin.
  runEvent("'CHEQUEAR'");
  // The environment steps of the start-up come after the screen's own part.
  if (!frame::startEnvironment(*this, workstation)) return;
  refresh();
}

// F shows the four family fields, T the three document fields, L and G neither group. Hidden and
// enabled change together, so that a field out of sight is also disabled.
void Uetiqven2::chequear() {
  const std::string selection = op.trimmed();
  const bool families = selection == "F";
  const bool document = selection == "T";
  for (runtime::Field* f : {&dfam, &hfam, &dsfam, &hsfam}) {
    f->setHidden(!families);
    f->setEnabled(families);
  }
  for (runtime::Field* f : {&rasitip, &rasinro, &caneti}) {
    f->setHidden(!document);
    f->setEnabled(document);
  }
  // With T chosen the type goes back to TMOV, one of the two prefixes postEnter accepts, in place
  // of what was typed before.
  if (document) rasitip.set(std::string("TMOV"));
  refresh();
}

// The focused field, compared by address, decides which list opens. Subfamilies are listed within
// one family: with Dfam and Hfam both 5 the list opens for family 5, with 1 to 999 nothing opens
// and no redraw follows.
void Uetiqven2::elegir() {
  runtime::Field* f = focused();
  const db::Value zero = std::int64_t{0};  // the lists are opened with 0
  if (f == &dlista || f == &hlista) {
    runtime::prompt(*f, "wselvpre", {}, {}, zero);
  } else if (f == &dfam || f == &hfam) {
    runtime::prompt(*f, "wselfami", {}, {}, zero);
  } else if ((f == &dsfam || f == &hsfam) && dfam.integer() == hfam.integer()) {
    std::int64_t family = dfam.integer();
    runtime::prompt(*f, "wselsfam", {&family}, {}, zero);
    dfam.set(family);  // the list hands its family back too
  } else {
    return;
  }
  refresh();
}

void Uetiqven2::tab() {
  if (focused() == &etiqfmt) {
    runEvent("ENTER");
    return;
  }
  Screen::tab();
}

// Works on copies because the called procedures get addresses and may change their arguments. A
// refused request returns before the write-back, so the fields keep what the user typed.
void Uetiqven2::postEnter() {
  db::Date validity = fecvig.date();
  std::int64_t firstList = dlista.integer(), lastList = hlista.integer();
  std::string layout = etiqfmt.str();
  const std::string selection = op.trimmed();
  if (validity.isEmpty()) return runtime::message("La fecha de vigencia no puede ser nula");
  // Equal ends pass: 1 to 1 asks for a single list, while 99 to 1 is refused.
  if (lastList < firstList) return runtime::message("Verificar rango de listas");

  // A run begins with a clear status line: where the last run's labels went is no news of
  // this one, whose not-found box would otherwise stand beside it.
  auto begin = [] { runtime::statusBar().setMessage(""); };
  if (selection == "F") {
    begin();
    std::int64_t df = dfam.integer(), hf = hfam.integer(), ds = dsfam.integer(), hs = hsfam.integer();
    runtime::call("petiqvf", {&validity, &firstList, &lastList, &df, &hf, &ds, &hs, &layout});
    dfam.set(df), hfam.set(hf), dsfam.set(ds), hsfam.set(hs);
  } else if (selection == "T") {
    std::string type = rasitip.str(), mode = caneti.str();
    // Four characters decide, so TMOV with three more behind it passes. An empty or shorter type
    // just gives a shorter prefix, which the next test refuses.
    const std::string kind = type.substr(0, 4);
    if (kind != "TMOV" && kind != "TING") return runtime::message("Verificar documento");
    std::int64_t number = rasinro.integer();
    // Cleared only after the document test, so a refused document leaves the status line as it
    // was.
    begin();
    runtime::call("petiqvt", {&type, &number, &mode, &validity, &firstList, &lastList, &layout});
    rasitip.set(type), rasinro.set(number), caneti.set(mode);
  } else if (selection == "L") {
    begin();
    runtime::call("wetiqvl", {&validity, &firstList, &lastList, &layout});
  } else {
    return runtime::message("Selección no implementada");
  }
  // Shared by the three selections; arguments that belong to one selection are written back in its
  // own branch.
  fecvig.set(validity);
  dlista.set(firstList);
  hlista.set(lastList);
  etiqfmt.set(layout);
  refresh();
}

}  // namespace labels
