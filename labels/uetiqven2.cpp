#include "labels/uetiqven2.h"

#include <memory>

#include "frame/startup/startup.h"
#include "labels/register.h"
#include "runtime/call.h"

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
  return i;
}

}  // namespace

Uetiqven2::Uetiqven2()
    : runtime::Screen(labelScreenInfo()),
      workstation(addField("Wkst", db::text(128)).control(runtime::Control::Display).hidden()) {
  standardButtons();
  auto event = [this](const char* name) { return [this, name] { runEvent(name); }; };
  addButton({"Pantalla", "Pantalla", "pantalla", "", event("'PANTALLA'")});
  addButton({"Impresora", "Impresora", "impresora", "", event("'IMPRESORA'")});
  addButton({"Archivo", "Archivo", "archivo", "", event("'ARCHIVO'")});
  addButton({"Excel", "Excel", "excel", "", event("'EXCEL'")});
  addButton({"Elegir", "Elegir", "selecci1", "", event("'ELEGIR'")});

  // User events in menu order; their bodies come with the label selections.
  addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] { togglePanel(); },
               runtime::Key::F2);
  addUserEvent("Pantalla", "'PANTALLA'", [] {});
  addUserEvent("Impresora", "'IMPRESORA'", [] {});
  addUserEvent("Archivo", "'ARCHIVO'", [] {});
  addUserEvent("Excel", "'EXCEL'", [] {});
  addUserEvent("Elegir", "'ELEGIR'", [] {}, runtime::Key::F4);

  onEvent("START", [this] { start(); });
}

void Uetiqven2::start() {
  const std::pair<const char*, const char*> tooltips[] = {
      {"Salir", "Vuelve al Dialogo Anterior"}, {"Ayuda", "Ayuda sobre este Dialogo"},
      {"Pantalla", "Desplegar por Pantalla"},  {"Impresora", "Emitir por Impresora"},
      {"Archivo", "Exportar a Archivo"},       {"Excel", "Enviar a Excel"},
      {"Elegir", "Seleccionar"},
  };
  for (const auto& [id, text] : tooltips) button(id)->tooltip = text;
  setPanelVisible(false);
  for (const char* id : {"Confirmar", "Pantalla", "Archivo", "Excel"}) button(id)->visible = false;
  // The environment steps of the start-up come after the screen's own part.
  frame::startEnvironment(*this, workstation);
}

void registerLabelScreens() {
  runtime::registerScreen("uetiqven2", [] { return std::make_unique<Uetiqven2>(); });
}

}  // namespace labels
