#include "catalogues/tcolor.h"

#include <algorithm>

#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "screens/maintenance/rules.h"
#include "runtime/statusbar.h"

namespace catalogues {

using screens::Level;
using screens::Mode;

namespace {

constexpr const char* kKey = "ColrCod";
constexpr const char* kNoneFree = "No queda ningún código de color libre";

const runtime::Field::Rule intensity = screens::rules::range(0, 255);

Mode modeFrom(const db::Value& v) {
  std::string text = std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "";
  text = std::string(db::rtrim(text));
  if (text == "UPD") return Mode::Update;
  if (text == "DLT") return Mode::Delete;
  return Mode::Insert;
}

}  // namespace

const char* modeCode(Mode mode) {
  switch (mode) {
    case Mode::Insert: return "INS";
    case Mode::Update: return "UPD";
    case Mode::Delete: return "DLT";
  }
  return "INS";
}

Tcolor::Tcolor() : MaintenanceScreen(screens::maintenanceInfo("tcolor", "Color", "TColor", 135)) {
  Level& l = addLevel("COLOR", 135);
  // The code is never typed: it shows the code passed in or the proposed one.
  addLevelField(l, kKey, db::integer(4), true, true)
      .label("Color").mask("9999").displayOnly()
      .rule([this](runtime::Field&) {
        proposalPoint();
        return true;
      });
  addColumn(l, "ColrDes").label("Color").capitals();
  addColumn(l, "ColrAbrv").label("Abreviación").mask("XXXX").capitals();
  addColumn(l, "ColrRed").label("Color Rojo").rangeName("ColrRed").mask("999")
      .rule(intensity);
  addColumn(l, "ColrGreen").label("Color Verde").rangeName("ColrGreen")
      .mask("999").rule(intensity);
  // Blue repaints the swatch before its own range test.
  addColumn(l, "ColrBlue").label("Color Azul").rangeName("ColrBlue")
      .mask("999")
      .rule([this](runtime::Field&) {
        paint();
        return true;
      })
      .rule(intensity);
  l.checks = {
      {" Color en Mapa ", "SELECT MapaCod, ColrCod1 FROM MAPCOL WHERE ColrCod2 = ?", {}},
      {" Color en Mapa ", "SELECT MapaCod, ColrCod1 FROM MAPCOL WHERE ColrCod1 = ?", {}},
      {" Producto ", "SELECT Cod_prod FROM PRODUC WHERE ColrCod = ?", {}},
      {" Color en Maestro ", "SELECT MastCod, ColrCod FROM MASCOL WHERE ColrCod = ?", {}},
  };
  // Without a free code nothing is inserted.
  l.afterConfirm = [this] {
    if (!noneFree_ || mode() != Mode::Insert || codeParam() >= 0) return true;
    runtime::message(kNoneFree);
    return false;
  };
  // A row found while inserting is shown with its refusal: it is proposed past, but the
  // key stays on the code that exists.
  l.loaded = [this] {
    proposalPoint(!(inKeyCheck_ && mode() == Mode::Insert));
    paint();
  };

  onEvent(runtime::events::kStart, [this] {
    codeAtStart_ = codeParam();
    // Closing without a save hands back -2.
    if (codeParam() == -1) setCodeParam(-2);
    standardStart();
  });
  onEvent(runtime::events::kAfterTrn, [this] {
    std::string type = "COLOR";
    std::int64_t none = 0;
    runtime::call("preservar", {&type, &none});
    setCodeParam(codeAtStart_);
    close();
  });
  onEvent(runtime::events::kExit, [this] {
    if (paramCount() > 1) param(1) = std::string(modeCode(mode()));
  });

  // It never moves to another colour: no navigation or selection buttons.
  standardButtons();
  for (const char* id : {"Primero", "Anterior", "Siguiente", "Ultimo", "Seleccionar"})
    if (auto* b = button(id)) b->visible = false;
}

std::int64_t Tcolor::codeParam() {
  if (paramCount() == 0) return ownCode_;
  const db::Value& v = param(0);
  return std::holds_alternative<std::int64_t>(v) ? std::get<std::int64_t>(v) : ownCode_;
}

void Tcolor::setCodeParam(std::int64_t code) {
  if (paramCount() == 0)
    ownCode_ = code;
  else
    param(0) = code;
}

void Tcolor::loadStep() {
  MaintenanceScreen::loadStep();
  openedMode_ = paramCount() > 1 ? modeFrom(param(1)) : Mode::Insert;
  setFixedMode(openedMode_);
}

void Tcolor::proposalPoint(bool keyMayChange) {
  if (codeParam() < 0) {
    // The proposal leaves the code as passed when no code is free.
    std::int64_t code = -1;
    runtime::call("psumcolor", {&code});
    const bool before = noneFree_;
    noneFree_ = code < 0;
    proposed_ = noneFree_ ? 0 : code;
    if (noneFree_ && !before) runtime::message(kNoneFree);
  }
  if (!keyMayChange) return;
  runtime::Field& key = field(kKey);
  if (codeParam() >= 0)
    key.set(codeParam());
  else if (mode() == Mode::Insert)
    key.set(proposed_);
}

void Tcolor::paint() {
  auto part = [this](const char* name) {
    return static_cast<int>(std::clamp<std::int64_t>(field(name).integer(), 0, 255));
  };
  swatch_ = runtime::Rgb{part("ColrRed"), part("ColrGreen"), part("ColrBlue")};
  refresh();
}

void Tcolor::focusFirstEntry() {
  for (auto* f : header().fields) {
    if (f->enterable()) {
      focus(*f);
      break;
    }
  }
  refresh();
}

void Tcolor::firstActivation() {
  proposalPoint();
  MaintenanceScreen::firstActivation();
  if (isClosed()) return;
  if (openedMode_ == Mode::Delete) {
    deleteAtOpening();
    return;
  }
  // The key never takes the focus: the description is entered at once, and with it the key
  // check runs before anything is typed (a refusal there closes the screen, unseen).
  OpeningStep opening(*this);
  focusFirstEntry();
}

void Tcolor::deleteAtOpening() {
  Level& h = header();
  auto& lock = h.lock();
  h.bindKeys(lock);
  int code = lock.firstOnly(db::Lock::Report).code;
  if (code == db::kLocked) {
    // Stays open: "Eliminar" tries again from here.
    runtime::message("Registro reservado por otro");
    return;
  }
  if (code != db::kOk) {
    if (code == db::kNotFound) runtime::message("No se encontró el registro");
    requestClose();
    return;
  }
  loadAtKey();
  doDelete();
  if (!isClosed()) requestClose();
}

bool Tcolor::validate(Level& level, int index) {
  inKeyCheck_ = level.fields[index] == level.keyField();
  bool ok = MaintenanceScreen::validate(level, index);
  inKeyCheck_ = false;
  return ok;
}

void Tcolor::doDelete() {
  // Only a screen opened to delete deletes, and never while inserting.
  if (openedMode_ != Mode::Delete || mode() == Mode::Insert) {
    focusFirstEntry();
    return;
  }
  MaintenanceScreen::doDelete();
  // Refused, declined or given up: the colour stays, in update mode.
  if (!isClosed() && header().mode == Mode::Delete) {
    header().mode = Mode::Update;
    runtime::statusBar().setMode(screens::modeWord(Mode::Update));
  }
}

}  // namespace catalogues
