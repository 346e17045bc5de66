// The maintenance pattern: its declaration and its life (load step, start position, close).
#include "screens/maintenance/maintenance.h"

#include <algorithm>
#include <stdexcept>

#include "db/connection.h"
#include "db/schema.h"
#include "runtime/events.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

// Builds a maintenance screen and runs it from opening to closing. Declaration calls fill levels_,
// where the header must come first because header() is the front entry and children point up to
// their parent. The load step then fixes key counts, column and cell order, and creates the
// sub-grids, so all declarations and fixed-key settings must precede it. The first activation
// takes in a passed key, runs START and puts the header on its opening row or on a new record.
// Closing runs the leave rules from the current level upwards, commits, and releases the
// statements.
runtime::ScreenInfo maintenanceInfo(std::string module, std::string caption,
                                    std::string programName, int number) {
  runtime::ScreenInfo info = runtime::screenInfo(runtime::ScreenKind::Maintenance, std::move(module),
                                                 std::move(caption), std::move(programName), number);
  info.background = runtime::Rgb{226, 226, 226};
  return info;
}

MaintenanceScreen::MaintenanceScreen(runtime::ScreenInfo info, Title title)
    : Screen(std::move(info)), title_(title) {
  // User and None count as already declared, so neither completeHeader nor addLevelField inserts a
  // title field for them.
  titleDeclared_ = title_ != Title::Company;
  onEvent(runtime::events::kStart, [this] { standardStart(title_); });
  // The parameter info has been moved from and hides the method of the same name, so the stored
  // one is read through this.
  if (!this->info().plain)
    addUserEvent("Panel Id On/Off", runtime::events::kPanel, [this] { togglePanel(); },
                 runtime::Key::F2);
}

Level& MaintenanceScreen::addLevel(std::string table, int number, Level* parent) {
  // The header must get its title and panel before a child adds fields, since the order in which
  // fields are declared is the tab order.
  if (parent) completeHeader();
  levels_.push_back(std::make_unique<Level>(std::move(table), number));
  Level& l = *levels_.back();
  l.parent = parent;
  // The header's statements are prefixed with the screen's object number, a child's with its own
  // level number.
  l.statementPrefix = runtime::statementPrefix(runtime::ScreenKind::Maintenance,
                                               parent ? number : info().objectNumber);
  if (!current_) current_ = &l;
  return l;
}

Field& MaintenanceScreen::addColumn(Level& level, std::string name, bool key, std::string column) {
  // This default must be taken before name is moved into addLevelField; the later comparison uses
  // f.name() for the same reason.
  if (column.empty()) column = name;
  const db::TableDef* t = db::schema().table(level.table());
  const db::ColumnDef* c = t ? t->column(column) : nullptr;
  if (!c) throw std::logic_error(level.table() + "." + column + ": no such column");
  Field& f = addLevelField(level, std::move(name), c->spec, true, key);
  if (column != f.name()) f.column(column);
  return f;
}

Field& MaintenanceScreen::addDisplayColumn(Level& level, std::string_view table, std::string name) {
  const db::TableDef* t = db::schema().table(table);
  const db::ColumnDef* c = t ? t->column(name) : nullptr;
  if (!c) throw std::logic_error(std::string(table) + "." + name + ": no such column");
  // Passing false for column keeps the field out of level.columns: it is listed in the level and
  // shown, but is no part of the table row.
  return addLevelField(level, std::move(name), c->spec, false).displayOnly();
}

// Safe to repeat, as each flag is set by the first call that adds its field. With no level
// declared it does nothing.
void MaintenanceScreen::completeHeader() {
  if (levels_.empty()) return;
  Level& h = header();
  if (!titleDeclared_) addTitleField(h);
  if (!panelDeclared_) addProgramPanel(h);
}

void MaintenanceScreen::applyStates() {
  for (auto& f : fields())
    if (f.hasStates()) f.applyStates();
}

Field& MaintenanceScreen::addLevelField(Level& level, std::string name, db::Spec spec,
                                        bool column, bool key) {
  // The title follows the header's keys.
  if (!titleDeclared_ && !key && !levels_.empty() && &level == &header()) addTitleField(level);
  Field& f = addField(std::move(name), spec);
  f.help(info().objectNumber);
  level.fields.push_back(&f);
  if (column) {
    if (key) {
      // Key columns come first, in declaration order.
      auto at = level.columns.begin() + static_cast<long>(level.keys.size());
      // The number of keys so far is the insertion point. With columns A, B and key A, a new key C
      // goes in at index 1, giving A, C, B.
      level.columns.insert(at, &f);
      level.keys.push_back(&f);
    } else {
      level.columns.push_back(&f);
    }
  }
  return f;
}

Field& MaintenanceScreen::addTitleField(Level& level) {
  // Set before the field is added: addLevelField calls back here for a non-key header field while
  // the flag is false, and would recurse without end.
  titleDeclared_ = true;
  return asTitle(addLevelField(level, kTitleName, db::text(runtime::UserHeader::kTitlePlaces), false));
}

Field& MaintenanceScreen::addProgramPanel(Level& level) {
  panelDeclared_ = true;
  Field& f = addLevelField(level, "programa", db::text(31), false).displayOnly().endsLevel().programPanel();
  f.initial(info().programName);
  return f;
}

void MaintenanceScreen::standardStart(bool userHeader) {
  if (userHeader)
    loadUserHeader();
  else
    loadTitle();
  if (findField("titulo")) field("titulo").load(title);
  setPanelVisible(false);
  struct Tip {
    const char* id;
    const char* caption;
    const char* text;
  };
  static const Tip tips[] = {
      {"Confirmar", "Confirmar", "Confirma la Información Ingresada"},
      {"Salir", "Salir", "Vuelve al Dialogo Anterior"},
      {"Eliminar", "Eliminar", "Elimina Información"},
      {"Ayuda", "Ayuda", "Ayuda sobre este Dialogo"},
      {"Primero", "|<", "Va al Primer Registro"},
      {"Anterior", "<", "Va al Registro Anterior"},
      {"Siguiente", ">", "Va al Siguiente Registro"},
      {"Ultimo", ">|", "Va al Ultimo Registro"},
      {"Seleccionar", "Seleccionar", "Panel de Selección"},
  };
  for (const auto& t : tips) {
    // A screen without one of these buttons skips its entry.
    if (auto* b = button(t.id)) {
      b->caption = t.caption;
      b->tooltip = t.text;
    }
  }
}

void MaintenanceScreen::setFixedMode(Mode mode) {
  automatic_ = false;
  // Needs the header level declared already. The mode is written directly, without the status bar,
  // which firstActivation brings up to date later.
  openingMode_ = mode;
  header().mode = mode;
}

// Only records the choice. The load step reads alone and the first activation reads the rest, so a
// call after those has no effect on them.
void MaintenanceScreen::fixKeyFromParam(std::size_t param, bool emptyToo, bool alone) {
  fixedKeyParam_ = param;
  fixEmptyKey_ = emptyToo;
  fixedAlone_ = alone;
}

void MaintenanceScreen::setMode(Mode mode) { setMode(*current_, mode); }

void MaintenanceScreen::setMode(Level& level, Mode mode) {
  // In fixed mode with opening mode Update, a step asking for Insert on the header leaves it in
  // Update; Delete passes, and the next call brings the opening mode back.
  if (!automatic_ && &level == &header() && mode != Mode::Delete) mode = openingMode_;
  level.mode = mode;
  if (&level == current_) runtime::statusBar().setMode(modeWord(mode));
}

void MaintenanceScreen::loadStep() {
  completeHeader();
  for (auto& f : fields()) f.observeChoices([this] { applyStates(); });
  std::string module = upper(info().module);
  for (auto& l : levels_) {
    // A second key level moves among the rows of its parent's key.
    if (l->single) l->fixedKeys = static_cast<int>(l->parent->keys.size());
    // A key always fixed: the header's moves read that key alone.
    if (fixedAlone_ && l.get() == &header()) l->fixedKeys = static_cast<int>(l->keys.size());
    l->prepare(module);
    // Copied before the sort below, so columnOrder rearranges the table columns while the cells
    // keep the declared order.
    const std::vector<runtime::Field*> tabOrder = l->columns;
    if (!l->columnOrder.empty()) {
      auto rank = [&](const Field* f) {
        // A column not listed ranks past the end, and the stable sort keeps such columns in
        // declared order. With columnOrder C, A the columns A, B, C become C, A, B.
        auto at = std::find(l->columnOrder.begin(), l->columnOrder.end(), f->columnName());
        return at - l->columnOrder.begin();
      };
      std::stable_sort(l->columns.begin(), l->columns.end(),
                       [&](const Field* a, const Field* b) { return rank(a) < rank(b); });
    }
    // A screen may order its cells itself (a look-up's display beside its code).
    const bool ordered = !l->cells.empty();
    if (!ordered) l->cells = tabOrder;
    if (l->isChild() && !l->grid && !l->single) {
      // The cells: the columns, and what the look-ups show of the referenced rows, each
      // where it was declared among them (after the last cell declared before it).
      for (const auto& lookup : l->lookups)
        for (const auto& name : lookup.fill) {
          Field* f = &field(name);
          if (std::find(l->cells.begin(), l->cells.end(), f) != l->cells.end()) continue;
          auto at = l->cells.end();
          // Walks back from the field to the nearest one that is already a cell. With fields A, D,
          // B and cells A, B, the look-up field D finds A and goes in at index 1. If no earlier
          // field is a cell, it goes last.
          for (auto d = std::find(l->fields.begin(), l->fields.end(), f); d != l->fields.begin();) {
            auto cell = std::find(l->cells.begin(), l->cells.end(), *--d);
            if (cell != l->cells.end()) {
              at = cell + 1;
              break;
            }
          }
          l->cells.insert(at, f);
        }
      std::vector<runtime::GridColumn> cols;
      for (auto* c : l->cells) {
        auto width = l->cellWidths.find(c->name());
        cols.push_back({c->labelText(), c->spec(), c->maskText(), c->helpTopic(),
                        width == l->cellWidths.end() ? 0 : width->second, c->isHidden()});
        // A list's cells show their entries' texts.
        if (c->controlKind() == runtime::Control::Combo || c->controlKind() == runtime::Control::Option)
          cols.back().entries = c->choiceList();
      }
      l->grid = &addGrid("S" + info().className + "S" + std::to_string(l->number()), cols);
      // The callbacks outlive this loop, so they hold the level's own address, which stays valid
      // because levels_ owns it through a unique_ptr.
      Level* level = l.get();
      l->grid->setEditing({
          [level](int c) { return c < static_cast<int>(level->cells.size()) ? level->cells[c] : nullptr; },
          [this, level](int r) { return enterShownRow(*level, r); },
          [this](int r) { return moveRow(r); },
          [this, level](int c) { return focusCell(level->indexOf(level->cells[c])); },
          [this] { return leaveGrid(); },
      });
    }
  }
  header().lock();  // prepared by the load step
  runtime::statusBar().setModeEnabled(true);
}

void MaintenanceScreen::firstActivation() {
  for (auto* f : header().fields)
    if (!f->isDisplayOnly() && f->name() == "titulo") f->displayOnly();
  // A parameter the caller did not pass leaves the key unfixed, and the screen opens as it would
  // without one.
  if (Field* key = header().keyField(); key && fixedKeyParam_ && *fixedKeyParam_ < paramCount()) {
    key->load(param(*fixedKeyParam_));
    // The value is compared after loading, in the field's own type. An empty key counts as given
    // only with fixEmptyKey_.
    if (fixEmptyKey_ || key->value() != db::emptyValue(key->spec())) {
      fixedKey_ = key->value();
      key->setEnabled(false);
    }
  }
  runEvent(runtime::events::kStart);
  // START may close the screen, and then nothing more may be read or focused.
  if (isClosed()) return;
  // Loaded again after START, so that a title set by the screen's own handler is shown.
  if (findField("titulo")) field("titulo").load(title);
  current_ = &header();
  Level& h = header();
  Field* key = h.keyField();
  if (!automatic_ && h.mode == Mode::Insert) {
    clearLevel(h, true);
    loadChildren();
  } else if (!automatic_) {
    if (readByKey(h, h.modeRead()).ok()) loadHeaderRow(h.modeRead());
  } else {
    // Start position: the first row at or above the key the screen holds, or that key alone.
    db::Statement& start = startsAtKey ? h.modeRead() : h.navigate();
    // startsNew is tested first, so that no read takes place when the screen opens on a new
    // record.
    if (!startsNew && readByKey(h, start).ok()) {
      setMode(Mode::Update);
      loadHeaderRow(start);
    } else {
      setMode(Mode::Insert);
      loadChildren();
    }
  }
  // Not every branch above sets the mode through setMode; this brings the status bar in line with
  // the header in all of them.
  setMode(h.mode);
  if (fixedKey_) {
    // The record given is read under its lock before anything is drawn: refused, the screen
    // closes unseen, its box over the caller's window.
    OpeningStep opening(*this);
    arriveAtFixedKey(false);
  } else if (key) {
    setFocus(key);
    // Marks the key as not yet validated: with the key at index 0, lastValidated is -1.
    h.lastValidated = h.indexOf(key) - 1;
  }
}

void MaintenanceScreen::everyActivation() {
  auto& bar = runtime::statusBar();
  // The status bar is shared between screens, so its state is written again each time this one
  // becomes active.
  bar.setMode(modeWord(current_->mode));
  bar.setModeEnabled(true);
  bar.setMessage("");
  bar.setVisible(true);
}

bool MaintenanceScreen::leaveCheck() {
  // Closing writes nothing not confirmed: it goes before the levels' rules speak.
  dropUnwritten(true);
  // Goes from the current level up to the header. The first level whose rule refuses becomes
  // current and the screen stays open.
  for (Level* l = current_; l; l = l->parent) {
    if (l->afterLevel && !l->afterLevel()) {
      current_ = l;
      return false;
    }
  }
  return true;
}

void MaintenanceScreen::beforeClose() {
  // Closing always ends the transaction, so no row lock outlives the screen.
  // A screen that closes itself from its AFTER TRN has had that step already.
  bool pending = afterWrite_ && !inAfterTrn_;
  (void)db::conn().commit();
  // Runs after the commit, so AFTER TRN sees the work already ended.
  if (pending) afterTrn();
}

void MaintenanceScreen::releaseStatements() {
  for (auto& l : levels_) {
    // Without a default connection there is nothing to release the statements on, so the rest are
    // left alone.
    if (!db::defaultConnection()) return;
    // Unloading closes what a screen's own code left open on the level's statements.
    l->lock().release();
    // Sub-grid levels are left out here; only the header and second key levels release a
    // navigation statement.
    if (!l->isChild() || l->single) l->navigate().release();
  }
}

}  // namespace screens
