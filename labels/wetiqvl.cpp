/*
 * Edits a fixed list of 200 label rows through one set of fields that stands for the current row.
 * showRow copies a row's cells into the fields and store writes them back, so a move or a sort
 * must store first and show afterwards. Grid callbacks, keys and the row commands meet in moveRow
 * and focusCell, and codeTest fills in the description of a changed code. imprimir gathers the
 * rows with a positive count for petiqvl and closes the dialog.
 */
#include "labels/wetiqvl.h"

#include <filesystem>
#include <memory>
#include <string>

#include "frame/library/array.h"
#include "labels/collect.h"
#include "labels/lookups.h"
#include "runtime/call.h"

namespace labels {
namespace {

constexpr const char* kNotFound = "PRODUCTO NO ENCONTRADO !";

runtime::ScreenInfo dialogInfo() {
  runtime::ScreenInfo i;
  i.module = "wetiqvl";
  i.className = "CW537";
  i.caption = "Lista para Etiquetas";
  i.programName = "WEtiqVL";
  i.kind = runtime::ScreenKind::Dialog;
  i.objectNumber = 537;
  i.background = runtime::Rgb{96, 112, 104};
  i.buttonsAtRight = true;
  return i;
}

// The cell types count too: imprimir reads columns 0 and 2 as std::int64_t.
runtime::Grid::Row emptyRow() {
  return {std::int64_t{0}, std::string(40, ' '), std::int64_t{0}};
}

}  // namespace

Wetiqvl::Wetiqvl()
    : runtime::Screen(dialogInfo()),
      code(addField("VAV17codpr", db::integer(15)).mask("999999999 999 999").hidden()),
      description(addField("VAV27des_p", db::text(40)).displayOnly().capitals().hidden()),
      count(addField("VAV18canti", db::integer(6)).mask("999999").hidden()),
      folder(addField("Directorio", db::text(100)).displayOnly().tooltip("Directorio de la Aplicación")
                 .at({.foot = true})),
      pgmname(addField("Pgmname", db::text(31)).displayOnly().programPanel().initial(std::string("WEtiqVL"))) {
  for (auto& f : fields()) f.reset();
  auto& grid = addGrid("SCW537S1", {{" Código del Producto ", db::integer(15), "999999999 999 999"},
                                    {" Descripción del Producto ", db::text(40), ""},
                                    {" Cantidad de Etiquetas ", db::integer(6), "999999"}});
  grid.setPageRows(12);
  runtime::GridEditing editing;
  editing.cellField = [this](int column) { return cellField(column); };
  editing.enter = [this](int row) { return enterRow(row); };
  editing.moveRow = [this](int row) { return moveRow(row); };
  editing.focusCell = [this](int column) { return focusCell(column); };
  editing.leave = [this] {
    store();
    return true;
  };
  editing.sorts = true;  // a click on the count header orders the list
  grid.setEditing(std::move(editing));

  auto never = [](const char* id, const char* picture, const char* tip) {
    return runtime::Button{id, id, picture, tip, [] {}, true, false};
  };
  addButton(never("Agregar", "agregar", "Ingresar Datos ->F6"));
  addButton(never("Eliminar", "eliminar", "Eliminar Información (6)"));
  addButton(never("Editar", "modifica", "Modifica el Item Seleccionado (1)"));
  addButton(never("Visualizar", "ver", "Ver Información (2)"));
  addButton({"Elegir", "Elegir", "elegir", "Seleccionar ->F4", [this] { runEvent("'ELEGIR'"); }});
  addButton({"Confirmar", "Confirmar", "confirma", "Procesar columna de acceso rapido (OP)",
             [this] { doEnter(); }});
  addButton({"Salir", "Salir", "cerrar", "Vuelve al Diálogo Anterior", [this] { requestClose(); }});
  addButton({"Renovar", "Renovar", "renovar", "Refrescar Pantalla", [this] { doRefresh(); }});
  addButton({"Imprimir", "Imprimir", "imprimir", "Emite Reportes ->F3", [this] { runEvent("'IMPRIMIR'"); }});
  addButton({"Ayuda", "Ayuda", "ayuda", "Ayuda sobre este Diálogo", [this] { doHelp(); }});

  addUserEvent("Panel Id On/Off", "'PANEL ID ON/OFF'", [this] { togglePanel(); }, runtime::Key::F2);
  addUserEvent("Imprimir", "'IMPRIMIR'", [this] { imprimir(); }, runtime::Key::F3);
  addUserEvent("Elegir", "'ELEGIR'", [this] { elegir(); }, runtime::Key::F4);
  // The current row is read before load clears the grid, so F6 empties all 200 rows but keeps the
  // cursor on the same row number.
  addUserEvent("Agregar", "'AGREGAR'", [this] { load(list().current()); }, runtime::Key::F6);

  onEvent("START", [this] { start(); });
  onEvent("LOAD", [this] { load(0); });
  // Stores the cell being edited and redraws.
  onEvent("ENTER", [this] {
    store();
    refresh();
  });
}

void Wetiqvl::start() {
  loadUserHeader();
  std::error_code ec;
  folder.set(std::filesystem::current_path(ec).string());
  setPanelVisible(false);
  // Index 2 is written, so at least three parameters are needed. Both ends of the list range
  // become 1, as in the call of petiqvl in imprimir.
  if (paramCount() > 2) {
    param(1) = std::int64_t{1};
    param(2) = std::int64_t{1};
  }
}

// Every load gives 200 empty rows, the cursor on the code cell of the row given.
void Wetiqvl::load(int row) {
  auto& grid = list();
  grid.clear();
  // The grid must hold exactly kRows rows, because showRow, goTo and moveRow take kRows - 1 as the
  // last row without asking the grid.
  for (int i = 0; i < kRows; ++i) grid.append(emptyRow());
  countChanged_ = false;
  showRow(row);
  focusCell(0);
  refresh();
}

// The cursor on a row: its cells become the fields being edited.
void Wetiqvl::showRow(int row) {
  auto& grid = list();
  // Rows outside the grid go to the nearest end: -1 becomes 0, 200 becomes 199. The fields are
  // overwritten below, so edits must be stored before this call.
  row = std::clamp(row, 0, kRows - 1);
  grid.setCurrent(row);
  code.load(grid.cell(row, 0));
  description.load(grid.cell(row, 1));
  count.load(grid.cell(row, 2));
  picked_ = false;
  grid.changed();
}

// The code test comes first so that its description goes into the row, and count.changed() is read
// before the field is marked saved. countChanged_ holds that result until the next move, load or
// sort, because ENTER in the count cell stores without leaving the row.
void Wetiqvl::store() {
  auto& grid = list();
  int r = grid.current();
  if (r < 0) return;
  if (cell_ == 0 && codeChanged()) codeTest();
  if (count.changed()) countChanged_ = true;
  grid.row(r) = {code.value(), description.value(), count.value()};
  code.markSaved();
  count.markSaved();
  grid.changed();
}

bool Wetiqvl::enterRow(int row) {
  // Another cell of the same row neither stores nor reloads, so unsaved edits and picked_ survive.
  if (row == list().current()) return true;
  return moveRow(row);
}

// A changed count overrides the row asked for: with a new count in row 5, a request for row 0
// lands on row 6, and from row 199 the cursor goes to 198.
bool Wetiqvl::moveRow(int row) {
  auto& grid = list();
  const int from = grid.current();
  store();
  // An accepted count sends the cursor down, and up again from the last row.
  if (countChanged_ && from >= 0) row = from == kRows - 1 ? kRows - 2 : from + 1;
  countChanged_ = false;
  showRow(row);
  return true;
}

runtime::Field* Wetiqvl::cellField(int column) {
  switch (column) {
    case 0: return &code;
    case 1: return &description;
    case 2: return &count;
    default: return nullptr;
  }
}

bool Wetiqvl::focusCell(int column) {
  // Must run before cell_ changes, as cell_ still tells which cell is being left. Only the field
  // gets the description here; the grid row gets it at the next store().
  if (cell_ == 0 && column != 0 && codeChanged()) codeTest();
  cell_ = column;
  setFocus(cellField(column));
  return true;
}

// The description only shows: the cursor passes between the code and the count.
void Wetiqvl::tab() {
  if (cell_ == 0) {
    focusCell(2);
  } else {
    goTo(list().current() + 1);
    focusCell(0);
  }
  refresh();
}

void Wetiqvl::backTab() {
  if (cell_ != 0) {
    focusCell(0);
  } else if (list().current() > 0) {
    goTo(list().current() - 1);
    focusCell(2);
  }
  refresh();
}

// A code is never refused: the row shows its description, or that no product has it.
void Wetiqvl::codeTest() {
  // Starts as 40 blanks, so a lookup that fills in nothing shows the not-found text.
  std::string text(40, ' ');
  pgetdepr(code.integer(), text);
  description.set(db::rtrim(text).empty() ? std::string(kNotFound) : text);
  code.markSaved();
  picked_ = false;
}

void Wetiqvl::elegir() {
  if (cell_ != 0) return;
  std::int64_t chosen = code.integer();
  std::string module = "VEN";
  if (!runtime::call("wselprod", {&chosen, &module})) return;
  // The cell changes as if typed, so that its test runs when it is left.
  code.set(chosen);
  // codeChanged() accepts picked_ alone, so the test runs even when the same code is chosen again.
  picked_ = true;
  refresh();
}

void Wetiqvl::imprimir() {
  store();
  auto handMade = frame::xarray(kRows, 2);
  std::int64_t n = 0;
  const auto& grid = list();
  for (int r = 0; r < grid.rowCount(); ++r) {
    const auto* labels = std::get_if<std::int64_t>(&grid.cell(r, 2));
    if (!labels || *labels <= 0) continue;
    // Chosen rows close up from 1: counts in grid rows 0 and 7 fill array rows 1 and 2.
    ++n;
    frame::xassign(*handMade, static_cast<int>(n), {std::get<std::int64_t>(grid.cell(r, 0)), *labels});
  }
  // Parameter 0 gives the validity date and 3 the layout, so four are needed. One of another type
  // counts as an empty date or text. Without rows the dialog just closes.
  if (n >= 1 && paramCount() > 3) {
    const auto* validity = std::get_if<db::Date>(&param(0));
    const auto* layout = std::get_if<std::string>(&param(3));
    petiqvl(*handMade, n, validity ? *validity : db::Date(), 1, 1, layout ? *layout : "");
  }
  close();
}

void Wetiqvl::listSorted(runtime::Grid& grid, int column) {
  // Stored before sorting, so the edited cells move with their row. The count flag is dropped, or
  // the next move would ignore the row asked for.
  store();
  countChanged_ = false;
  grid.sortBy(column);
  // The cursor is on the first row of the new order: its cells, not the old row's.
  showRow(grid.current());
  refresh();
}

void Wetiqvl::goTo(int row) {
  moveRow(std::clamp(row, 0, kRows - 1));
  refresh();
}

bool Wetiqvl::key(runtime::Key k) {
  switch (k) {
    case runtime::Key::Enter:
      // In the count cell the enter event; in the code cell ENTER moves on as Tab does.
      if (cell_ == 2) runEvent("ENTER");
      else tab();
      return true;
    case runtime::Key::Tab: tab(); return true;
    case runtime::Key::BackTab: backTab(); return true;
    default: return Screen::key(k);
  }
}

}  // namespace labels
