#include "screens/maintenance/maintenance.h"

#include <algorithm>
#include <cctype>

#include <stdexcept>
#include <variant>

#include "db/capitals.h"
#include "db/connection.h"
#include "db/schema.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/statusbar.h"

namespace screens {

using runtime::Field;

namespace {
constexpr const char* kLocked = "Registro reservado por otro";
constexpr const char* kExists = "Ya existe el registro";
constexpr const char* kNotFound = "No se encontró el registro";
constexpr const char* kRefused = "Eliminación no válida, hay información en";

std::string upper(std::string s) { return db::asciiCapitals(s); }

// The grid column of a child level's own key.
int keyColumn(const Level& c) {
  return static_cast<int>(std::find(c.columns.begin(), c.columns.end(), c.keyField()) - c.columns.begin());
}
}  // namespace

bool outOfRange(const Field& field) {
  runtime::message("Campo " + field.rangeText() + " fuera de rango");
  return false;
}

runtime::ScreenInfo maintenanceInfo(std::string module, std::string caption,
                                    std::string programName, int number) {
  runtime::ScreenInfo info = runtime::screenInfo(runtime::ScreenKind::Maintenance, std::move(module),
                                                 std::move(caption), std::move(programName), number);
  info.background = runtime::Rgb{226, 226, 226};
  return info;
}

MaintenanceScreen::MaintenanceScreen(runtime::ScreenInfo info, Title title)
    : Screen(std::move(info)), title_(title) {
  titleDeclared_ = title_ != Title::Company;
  onEvent(runtime::events::kStart, [this] { standardStart(title_); });
  if (!this->info().plain)
    addUserEvent("Panel Id On/Off", runtime::events::kPanel, [this] { togglePanel(); },
                 runtime::Key::F2);
}

Level& MaintenanceScreen::addLevel(std::string table, int number, Level* parent) {
  if (parent) completeHeader();
  levels_.push_back(std::make_unique<Level>(std::move(table), number));
  Level& l = *levels_.back();
  l.parent = parent;
  l.statementPrefix = runtime::statementPrefix(runtime::ScreenKind::Maintenance,
                                               parent ? number : info().objectNumber);
  if (!current_) current_ = &l;
  return l;
}

Field& MaintenanceScreen::addColumn(Level& level, std::string name, bool key, std::string column) {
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
  return addLevelField(level, std::move(name), c->spec, false).displayOnly();
}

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
      level.columns.insert(at, &f);
      level.keys.push_back(&f);
    } else {
      level.columns.push_back(&f);
    }
  }
  return f;
}

Field& MaintenanceScreen::addTitleField(Level& level) {
  titleDeclared_ = true;
  return addLevelField(level, "titulo", db::text(40), false).displayOnly().tooltip(
      "Nombre de la Empresa");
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
    if (auto* b = button(t.id)) {
      b->caption = t.caption;
      b->tooltip = t.text;
    }
  }
}

void MaintenanceScreen::setFixedMode(Mode mode) {
  automatic_ = false;
  openingMode_ = mode;
  header().mode = mode;
}

void MaintenanceScreen::fixKeyFromParam(std::size_t param, bool emptyToo, bool alone) {
  fixedKeyParam_ = param;
  fixEmptyKey_ = emptyToo;
  fixedAlone_ = alone;
}

void MaintenanceScreen::setMode(Mode mode) { setMode(*current_, mode); }

void MaintenanceScreen::setMode(Level& level, Mode mode) {
  if (!automatic_ && &level == &header() && mode != Mode::Delete) mode = openingMode_;
  level.mode = mode;
  if (&level == current_) runtime::statusBar().setMode(modeWord(mode));
}

// --- life ---------------------------------------------------------------------------

void MaintenanceScreen::loadStep() {
  completeHeader();
  for (auto& f : fields()) f.observeChoices([this] { applyStates(); });
  std::string module = upper(info().module);
  for (auto& l : levels_) {
    // A second key level moves among the rows of its parent's key.
    if (l->single) l->fixedKeys = static_cast<int>(l->keys.size()) - 1;
    // A key always fixed: the header's moves read that key alone.
    if (fixedAlone_ && l.get() == &header()) l->fixedKeys = static_cast<int>(l->keys.size());
    l->prepare(module);
    const std::vector<runtime::Field*> tabOrder = l->columns;
    if (!l->columnOrder.empty()) {
      auto rank = [&](const Field* f) {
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
      // The cells: the columns, then what the look-ups show of the referenced rows.
      for (const auto& lookup : l->lookups)
        for (const auto& name : lookup.fill)
          if (Field* f = &field(name);
              std::find(l->cells.begin(), l->cells.end(), f) == l->cells.end())
            l->cells.push_back(f);
      std::vector<runtime::GridColumn> cols;
      for (auto* c : l->cells) {
        auto width = l->cellWidths.find(c->name());
        cols.push_back({c->labelText(), c->spec(), c->maskText(), c->helpTopic(),
                        width == l->cellWidths.end() ? 0 : width->second, c->isHidden()});
      }
      l->grid = &addGrid("S" + info().className + "S" + std::to_string(l->number()), cols);
      Level* level = l.get();
      l->grid->setEditing({
          [level](int c) { return c < static_cast<int>(level->cells.size()) ? level->cells[c] : nullptr; },
          [this, level](int r) { return enterGrid(*level, r); },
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
  if (Field* key = header().keyField(); key && fixedKeyParam_ && *fixedKeyParam_ < paramCount()) {
    key->load(param(*fixedKeyParam_));
    if (fixEmptyKey_ || key->value() != db::emptyValue(key->spec())) {
      fixedKey_ = key->value();
      key->setEnabled(false);
    }
  }
  runEvent(runtime::events::kStart);
  if (isClosed()) return;
  if (findField("titulo")) field("titulo").load(title);
  current_ = &header();
  Level& h = header();
  Field* key = h.keyField();
  if (!automatic_ && h.mode == Mode::Insert) {
    clearLevel(h, true);
    loadChildren();
  } else if (!automatic_) {
    auto& s = h.modeRead();
    db::Cursor cursor(s);
    h.bindKeys(s);
    if (s.first(db::Lock::Report).ok()) loadHeaderRow(s);
  } else {
    // Start position: the first row at or above the key the screen holds.
    auto& nav = h.navigate();
    db::Cursor cursor(nav);
    h.bindKeys(nav);
    if (nav.first(db::Lock::Report).ok()) {
      setMode(Mode::Update);
      loadHeaderRow(nav);
    } else {
      setMode(Mode::Insert);
      loadChildren();
    }
  }
  setMode(h.mode);
  if (fixedKey_) {
    arriveAtFixedKey(false);
  } else if (key) {
    setFocus(key);
    h.lastValidated = h.indexOf(key) - 1;
  }
}

void MaintenanceScreen::everyActivation() {
  auto& bar = runtime::statusBar();
  bar.setMode(modeWord(current_->mode));
  bar.setModeEnabled(true);
  bar.setMessage("");
  bar.setVisible(true);
}

bool MaintenanceScreen::leaveCheck() {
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
  bool pending = afterWrite_;
  (void)db::conn().commit();
  if (pending) afterTrn();
}

void MaintenanceScreen::releaseStatements() {
  for (auto& l : levels_) {
    if (!db::defaultConnection()) return;
    // Unloading closes what a screen's own code left open on the level's statements.
    l->lock().release();
    if (!l->isChild() || l->single) l->navigate().release();
  }
}

// --- focus and the validation run -------------------------------------------------

void MaintenanceScreen::focus(Field& f) {
  if (isLeaving() || isClosed()) return;
  applyStates();
  Level* level = nullptr;
  for (auto& l : levels_)
    if (l->owns(&f)) level = l.get();
  if (!level) {
    setFocus(&f);
    return;
  }
  if (fixedKey_ && &f == level->keyField() && !level->isChild()) {
    arriveAtFixedKey(false);
    return;
  }
  if (level->isChild()) {
    if (current_ != level && !enterGrid(*level, 0)) return;
    focusCell(level->indexOf(&f));
    return;
  }
  if (current_->isChild()) {
    // Leaving the sub-grid for a header field: its after-level rule first.
    if (current_->afterLevel && !current_->afterLevel()) return;
    if (currentRow_ >= 0 && current_->mode == Mode::Insert) setRow(currentRow_);
    current_ = level;
    currentRow_ = -1;
    runtime::statusBar().setMode(modeWord(level->mode));
  }
  int target = level->indexOf(&f);
  if (target > level->lastValidated + 1) {
    unreachableRefusal_ = false;
    if (!runTo(*level, target)) {
      // Refused by a field that nothing before it can stand in for: the screen closes.
      if (unreachableRefusal_) requestClose();
      return;
    }
  } else {
    level->lastValidated = target - 1;
  }
  setFocus(&f);
  if (afterWrite_) commitPoint();
}

bool MaintenanceScreen::runTo(Level& level, int target) {
  int size = static_cast<int>(level.fields.size());
  // A sub-grid's row that was only visited is neither validated nor written.
  if (level.grid && !rowChanged(level)) {
    level.lastValidated = std::max(level.lastValidated, std::min(target, size) - 1);
    return true;
  }
  for (int i = level.lastValidated + 1; i < target && i < size; ++i) {
    bool ok = validate(level, i);
    applyStates();  // after the field's rules
    if (!ok) {
      level.lastValidated = i - 1;
      focusNearestBefore(level, i);
      return false;
    }
    level.lastValidated = i;
    if (i == size - 1 && !writeLevel(level)) return false;
  }
  return true;
}

void MaintenanceScreen::focusNearestBefore(Level& level, int index) {
  for (int i = std::min(index, static_cast<int>(level.fields.size()) - 1); i >= 0; --i) {
    if (level.fields[i]->enterable()) {
      setFocus(level.fields[i]);
      return;
    }
  }
  unreachableRefusal_ = !level.isChild();
}

bool MaintenanceScreen::validate(Level& level, int index) {
  Field& f = *level.fields[index];
  if (&f == level.keyField())
    return level.isChild() && !level.single ? validateRowKey(level) : validateKey(level);
  if (level.testChoices && !f.allowed(f.value())) return outOfRange(f);
  bool ok = true;
  runLookups(level, false, &f, &ok);
  if (!ok) return false;
  return f.checkRules();
}

bool MaintenanceScreen::discardQuestion() {
  return runtime::ask("¿Descarta modificaciones? (S/N)", false);
}

bool MaintenanceScreen::anyChanged(const Level& level) const {
  // The typed key is not an unsaved change of the record.
  for (auto* f : level.fields)
    if (f->changed() && std::find(level.keys.begin(), level.keys.end(), f) == level.keys.end())
      return true;
  for (auto& l : levels_)
    if (l->parent == &level && anyChanged(*l)) return true;
  return false;
}

// A sub-grid's row counts as changed once any of its cells was typed in, its key too.
bool MaintenanceScreen::rowChanged(const Level& c) const {
  return c.rowTouched || std::any_of(c.fields.begin(), c.fields.end(), [](const Field* f) { return f->changed(); });
}

void MaintenanceScreen::discardAll(Level& level) {
  for (auto* f : level.fields) f->discard();
  for (auto& l : levels_)
    if (l->parent == &level) discardAll(*l);
}

bool MaintenanceScreen::validateKey(Level& h) {
  // The header, or a second key level, whose key is the parent's key and its own.
  const bool child = h.isChild();
  const bool automatic = automatic_ || child;
  if (child)
    linkParentKeys(h);
  else
    endIdleTransaction();
  Field* key = h.keyField();
  {
    auto& s = h.lock();
    db::Cursor cursor(s);  // open on the row read; closed before the look-ups and rules
    h.bindKeys(s);
    const db::Status& st = s.first(db::Lock::Report);
    if (st.code == db::kLocked) {
      runtime::message(kLocked);
      return false;
    }
    if (st.ok()) {
      if (!automatic && h.mode == Mode::Insert) {
        loadHeaderRow(s);  // the stored values are shown with the refusal
        runtime::message(kExists);
        return false;
      }
      bool keep = false;
      if (anyChanged(h) && h.mode != Mode::Delete) {
        if (discardQuestion()) {
          discardAll(h);
        } else {
          // The key goes back; what the user typed stays.
          key->set(key->oldValue());
          keep = true;
        }
      }
      if (!keep) {
        if (automatic) setMode(h, Mode::Update);
        loadKeyed(h, s);
      }
    } else if (st.code == db::kNotFound) {
      if (!automatic && h.mode != Mode::Insert) {
        runtime::message(kNotFound);
        return false;
      }
      auto& m = h.modeRead();
      h.bindKeys(m);
      bool exists = m.firstOnly(db::Lock::Report).ok();
      if (automatic) setMode(h, exists ? Mode::Update : Mode::Insert);
      clearLevel(h, true);
      if (!child) loadChildren();
    } else {
      // The status check has spoken; a screen may add that the record is out of reach.
      if (!h.unreadable.empty()) runtime::message(h.unreadable);
      return false;
    }
  }
  // A look-up on the key runs on the key now in the field, before the key's own rules.
  bool found = true;
  runLookups(h, false, key, &found);
  if (!found) return false;
  return key->checkRules();
}

bool MaintenanceScreen::validateRowKey(Level& c) {
  linkParentKeys(c);
  Field* key = c.keyField();
  if (c.grid && currentRow_ >= 0) {
    // The key of another row takes the cursor to that row; a stored row's key typed over
    // makes a new row of the empty one at the end, and the stored row keeps its key.
    const int last = c.grid->rowCount() - 1;
    const int col = keyColumn(c);
    const db::Value typed = key->value();
    int other = -1;
    for (int r = 0; r < last && other < 0; ++r)
      if (r != currentRow_ && c.grid->cell(r, col) == typed) other = r;
    if (other >= 0) {
      setRow(other);
    } else if (currentRow_ != last && typed != c.grid->cell(currentRow_, col)) {
      setRow(last);
      key->choose(typed);
    }
  }
  bool stored = false;
  {
    auto& s = c.lock();
    db::Cursor cursor(s);
    c.bindKeys(s);
    const db::Status& st = s.first(db::Lock::Report);
    if (st.code == db::kLocked) {
      runtime::message(kLocked);
      return false;
    }
    if (!st.ok() && st.code != db::kNotFound) {
      if (!c.unreadable.empty()) runtime::message(c.unreadable);
      return false;
    }
    stored = st.ok();
    if (stored) {
      // The stored row comes in unless the user is editing this very row.
      bool sameRow = key->value() == key->oldValue() && currentRow_ != c.grid->rowCount() - 1;
      if (!sameRow || !anyChanged(c)) c.loadRow(s);
    }
  }
  c.mode = stored ? Mode::Update : Mode::Insert;
  runtime::statusBar().setMode(modeWord(c.mode));
  if (stored) runLookups(c, true, nullptr, nullptr);
  // A look-up on the row's key, as on a header's key, before the key's own rules.
  bool found = true;
  runLookups(c, false, key, &found);
  if (!found) return false;
  return key->checkRules();
}

// --- writes and commits -----------------------------------------------------------

bool MaintenanceScreen::wasLocked(const db::Status& s) {
  if (s.code == db::kLocked) runtime::message(kLocked);
  return s.code == db::kLocked;
}

bool MaintenanceScreen::writeLevel(Level& level) {
  if (level.afterConfirm && !level.afterConfirm()) {
    level.lastValidated = static_cast<int>(level.fields.size()) - 2;
    return false;
  }
  const bool prevAfterWrite = afterWrite_;
  const Mode prevWriteMode = writeMode_;
  const Mode mode = level.mode;
  if (mode == Mode::Insert) level.afterInsert = true;
  afterWrite_ = true;
  if (!level.isChild()) writeMode_ = mode;
  auto undo = [&] {
    // Only this write's own state goes; earlier pending writes stay marked.
    afterWrite_ = prevAfterWrite;
    writeMode_ = prevWriteMode;
    level.afterInsert = false;
  };
  if (level.isChild()) linkParentKeys(level);
  if (mode == Mode::Insert) {
    auto& s = level.insert();
    int at = 1;
    for (auto* c : level.columns) s.set(at++, c->value());
    for (const auto& constant : level.insertConstants) s.set(at++, constant.second);
    const db::Status& st = s.execute(db::Lock::Report);
    if (!st.ok()) {
      runtime::message(st.code == db::kLocked ? kLocked : kExists);
      undo();
      if (!level.refusedInsertUnsaved)
        for (auto* f : level.fields) f->markSaved();
      level.lastValidated = -1;
      focusNearestBefore(level, static_cast<int>(level.fields.size()) - 1);
      return false;
    }
  } else {
    if (level.rereadBeforeUpdate && !rereadForUpdate(level)) {
      undo();
      level.lastValidated = static_cast<int>(level.fields.size()) - 2;
      return false;
    }
    std::vector<Field*> rest;
    for (auto* c : level.columns)
      if (std::find(level.keys.begin(), level.keys.end(), c) == level.keys.end()) rest.push_back(c);
    if (!rest.empty()) {
      auto& s = level.update();
      int i = 1;
      for (auto* c : rest) s.set(i++, c->value());
      level.bindKeys(s, i);
      const db::Status& st = s.execute(db::Lock::Report);
      if (!st.ok()) {
        // A failed update keeps the typed values and the mode; nothing is committed.
        wasLocked(st);
        undo();
        level.lastValidated = static_cast<int>(level.fields.size()) - 2;
        return false;
      }
    }
  }
  for (auto* f : level.fields) f->markSaved();
  if (level.after) level.after(mode);
  if (level.single) {
    // Back to the level's key; after an insert, cleared for the next new row.
    level.afterInsert = false;
    if (mode == Mode::Insert) {
      for (std::size_t i = level.fixedKeys; i < level.keys.size(); ++i) level.keys[i]->reset();
      clearLevel(level, true);
      setMode(level, Mode::Insert);
    }
    focusLevelKey(level);
  } else if (level.isChild()) {
    storeRow();
    level.afterInsert = false;
    level.rowTouched = false;
    if (currentRow_ == level.grid->rowCount() - 1) {
      // The empty row at the end was written: another one follows for the next row.
      std::vector<db::Value> empty;
      for (auto* c : level.cells) empty.push_back(c->initialValue());
      level.grid->append(empty);
      setRow(level.grid->rowCount() - 1);
    } else {
      level.lastValidated = level.indexOf(level.keyField()) - 1;
    }
    if (level.reloadRows) {
      level.reloadRows = false;
      const bool onNew = currentRow_ == level.grid->rowCount() - 1;
      const int row = currentRow_;
      loadChildren();
      setRow(onNew ? level.grid->rowCount() - 1 : row);
    }
  }
  return true;
}

bool MaintenanceScreen::rereadForUpdate(Level& level) {
  auto& s = level.lock();
  db::Cursor cursor(s);
  level.bindKeys(s);
  const db::Status& st = s.first(db::Lock::Report);
  if (!st.ok()) {
    if (st.code == db::kLocked) runtime::message(kLocked);
    if (st.code == db::kNotFound) runtime::message(kNotFound);
    return false;
  }
  for (std::size_t i = 0; i < level.columns.size(); ++i) {
    Field* c = level.columns[i];
    if (c->isHidden() || c->isDisplayOnly()) c->load(s.value(static_cast<int>(i) + 1));
  }
  return true;
}

void MaintenanceScreen::endIdleTransaction() {
  // With nothing written since the last commit, the record left for another lets go of
  // its row locks (its own and its rows') before the next one is read.
  if (!afterWrite_ && idleCommits) (void)db::conn().commit();
}

void MaintenanceScreen::afterTrn() {
  if (writeMode_ != Mode::Delete) header().mode = writeMode_;
  if (current_ == &header()) runtime::statusBar().setMode(modeWord(header().mode));
  runEvent(runtime::events::kAfterTrn);
  afterWrite_ = false;
}

void MaintenanceScreen::commitPoint() {
  (void)db::conn().commit();
  afterTrn();
  if (isClosed()) return;
  // The first page comes to the front again, unless the focus stands on another.
  if (auto all = pages(); !all.empty() && (!focused() || pageOf(*focused()).empty())) showPage(all.front());
  Level& h = header();
  if (!h.afterInsert) return;
  h.afterInsert = false;
  // A fixed key has no next key: arriving at it reads what was stored.
  if (fixedKey_) return;
  // The next new record: the key and every field at their initial values.
  for (std::size_t i = h.fixedKeys; i < h.keys.size(); ++i) h.keys[i]->reset();
  clearLevel(h, true);
  setMode(Mode::Insert);
  auto& m = h.modeRead();
  h.bindKeys(m);
  if (m.firstOnly(db::Lock::Report).ok()) setMode(Mode::Update);
  loadChildren();
  if (Field* key = h.keyField()) {
    setFocus(key);
    h.lastValidated = h.indexOf(key) - 1;
  }
}

// --- loads ------------------------------------------------------------------------

void MaintenanceScreen::clearLevel(Level& level, bool keepKey) {
  for (auto* c : level.columns) {
    bool isKey = std::find(level.keys.begin(), level.keys.end(), c) != level.keys.end();
    if (isKey && keepKey)
      c->load(c->value());
    else
      c->reset();
  }
  for (const auto& l : level.lookups)
    for (const auto& name : l.fill) field(name).reset();
  if (auto* k = level.keyField()) level.lastValidated = level.indexOf(k) - 1;
  if (level.cleared) level.cleared();
  applyStates();
}

void MaintenanceScreen::runLookups(Level& level, bool quiet, const Field* only, bool* ok) {
  for (std::size_t i = 0; i < level.lookups.size(); ++i) {
    const auto& l = level.lookups[i];
    if (only && l.field != only->name()) continue;
    const Field& spare = field(l.blankField.empty() ? l.field : l.blankField);
    if (l.blankPasses && spare.value() == db::emptyValue(spare.spec())) {
      for (const auto& name : l.fill) field(name).reset();
      if (l.tooltip) field(l.field).setTooltip({});
      continue;
    }
    auto& s = level.lookup(i);
    db::Cursor cursor(s);
    if (l.params.empty())
      s.set(1, field(l.field).value());
    else
      for (std::size_t p = 0; p < l.params.size(); ++p)
        s.set(static_cast<int>(p) + 1, field(l.params[p]).value());
    const db::Status& st = s.first(db::Lock::Report);
    if (l.tooltip) field(l.field).setTooltip(
          st.ok() ? std::string(db::rtrim(s.text(static_cast<int>(l.fill.size()) + 1))) : std::string());
    if (st.ok()) {
      for (std::size_t c = 0; c < l.fill.size(); ++c)
        field(l.fill[c]).load(s.value(static_cast<int>(c) + 1));
      if (l.found) l.found();
      if (!quiet && l.then && !l.then()) {
        if (ok) *ok = false;
        return;
      }
    } else {
      for (const auto& name : l.fill) field(name).reset();
      const bool spared = l.emptySpared && st.code == db::kNotFound &&
                          field(l.field).value() == db::emptyValue(field(l.field).spec());
      if (!quiet && !spared) {
        runtime::message("No existe \"" + l.table + "\"..");
        if (ok) *ok = false;
      }
    }
    if (ok && !*ok) return;
  }
}

bool correctFixedValues(const std::vector<Field*>& fields) {
  bool all = true;
  for (auto* f : fields) {
    if (!f->allowed(f->value()) && !f->choiceList().empty()) {
      runtime::message(f->rangeText() + " fuera de rango");
      f->load(f->choiceList().front().value);
      all = false;
    }
  }
  return all;
}

bool MaintenanceScreen::checkFixedValues(Level& level) { return correctFixedValues(level.fields); }

void MaintenanceScreen::afterLoad(Level& level) {
  runLookups(level, true, nullptr, nullptr);
  if (level.mode == Mode::Update && level.testChoices) checkFixedValues(level);
  if (findField("programa")) field("programa").load(info().programName);
  if (level.loaded) level.loaded();
  applyStates();
}

void MaintenanceScreen::loadHeaderRow(const db::Statement& s) {
  Level& h = header();
  h.loadRow(s);
  lastNav_ = h.values();
  afterLoad(h);
  if (auto* k = h.keyField()) h.lastValidated = h.indexOf(k) - 1;
  loadChildren();
}

void MaintenanceScreen::loadKeyed(Level& level, const db::Statement& s) {
  if (!level.isChild()) return loadHeaderRow(s);
  level.loadRow(s);
  afterLoad(level);
  if (auto* k = level.keyField()) level.lastValidated = level.indexOf(k) - 1;
}

void MaintenanceScreen::loadFirstRow(Level& c) {
  linkParentKeys(c);
  for (std::size_t i = c.fixedKeys; i < c.keys.size(); ++i) c.keys[i]->reset();
  {
    auto& nav = c.navigate();
    db::Cursor cursor(nav);
    c.bindKeys(nav);
    if (nav.first(db::Lock::Report).ok()) {
      c.mode = Mode::Update;
      loadKeyed(c, nav);
    } else {
      c.mode = Mode::Insert;
      clearLevel(c, true);
    }
  }
  for (auto* f : c.fields) f->discard();
}

void MaintenanceScreen::linkParentKeys(Level& child) {
  const Level& p = *child.parent;
  for (std::size_t i = 0; i < p.keys.size() && i + 1 < child.keys.size(); ++i)
    child.keys[i]->set(p.keys[i]->value());
}

void MaintenanceScreen::loadChildren() {
  for (auto& l : levels_) {
    if (l->parent != &header()) continue;
    if (l->single)
      loadFirstRow(*l);
    else
      loadRows(*l);
  }
}

void MaintenanceScreen::loadRows(Level& c) {
  linkParentKeys(c);
  c.grid->clear();
  auto& rows = c.rows();
  db::Cursor cursor(rows);
  c.bindParentKeys(rows);
  for (const db::Status* st = &rows.execute(db::Lock::Report); st->ok();) {
    st = &rows.fetch(db::Lock::Report);
    if (!st->ok()) break;
    runtime::Grid::Row r;
    if (c.cells.size() > c.columns.size()) {
      // The display cells show the referenced rows, as a loaded row does.
      c.loadRow(rows);
      runLookups(c, true, nullptr, nullptr);
      r = c.cellValues();
    } else {
      for (std::size_t i = 0; i < c.columns.size(); ++i) r.push_back(rows.value(static_cast<int>(i) + 1));
    }
    c.grid->append(std::move(r));
  }
  // One empty row at the end for a new row.
  runtime::Grid::Row empty;
  for (auto* f : c.cells) empty.push_back(f->initialValue());
  for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) empty[i] = c.keys[i]->value();
  c.grid->append(std::move(empty));
  c.grid->setCurrent(0);
  for (auto* f : c.fields) f->discard();
}

std::string MaintenanceScreen::pageOf(const Field& f) const {
  if (!f.page().empty()) return f.page();
  for (const auto& l : levels_)
    if (l->grid && l->owns(&f))
      for (const auto* c : l->fields)
        if (!c->page().empty()) return c->page();
  return {};
}

Level* MaintenanceScreen::gridOn(const std::string& page) {
  for (auto& l : levels_)
    if (l->grid && !l->fields.empty() && pageOf(*l->fields.front()) == page) return l.get();
  return nullptr;
}

// Brought forward by the user, a page's grid is read again and takes the focus on its
// first row; from another level the fields before it are validated first.
bool MaintenanceScreen::enterPage(Level& c) {
  if (current_ == &c) return true;
  if (!enterGrid(c, 0)) return false;
  loadRows(c);
  setRow(0);
  for (auto* f : c.fields)
    if (f->enterable()) {
      setFocus(f);
      break;
    }
  return true;
}

void MaintenanceScreen::pageChosen(const std::string& page) {
  if (Level* c = gridOn(page)) {
    // A grid whose cells take no input is shown all the same, the focus before it.
    if (enterPage(*c) && current_ != c) Screen::pageChosen(page);
    refresh();
    return;
  }
  Screen::pageChosen(page);
}

bool MaintenanceScreen::leaveForward() {
  Level& c = *current_;
  if (!c.grid || c.single) return false;
  auto all = pages();
  auto at = std::find(all.begin(), all.end(), shownPage());
  if (at != all.end() && at + 1 != all.end()) {
    if (Level* next = gridOn(*(at + 1))) return enterPage(*next);
  }
  // The last page: a changed row is validated, and the focus goes on to the buttons.
  if (rowChanged(c) && !runTo(c, static_cast<int>(c.fields.size()))) return false;
  setFocus(nullptr);
  return false;
}

void MaintenanceScreen::setRow(int row) {
  Level& c = *current_;
  if (!c.grid) return;
  row = std::clamp(row, 0, c.grid->rowCount() - 1);
  currentRow_ = row;
  c.grid->setCurrent(row);
  const auto& values = c.grid->row(row);
  for (std::size_t i = 0; i < c.cells.size() && i < values.size(); ++i) c.cells[i]->load(values[i]);
  for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) c.keys[i]->load(c.parent->keys[i]->value());
  c.mode = row == c.grid->rowCount() - 1 ? Mode::Insert : Mode::Update;
  runtime::statusBar().setMode(modeWord(c.mode));
  if (c.mode == Mode::Update) runLookups(c, true, nullptr, nullptr);
  c.lastValidated = c.indexOf(c.keyField()) - 1;
  c.rowTouched = false;
}

void MaintenanceScreen::storeRow() {
  Level& c = *current_;
  if (!c.grid || currentRow_ < 0) return;
  c.grid->row(currentRow_) = c.cellValues();
  c.grid->changed();
}

// --- commands ---------------------------------------------------------------------

void MaintenanceScreen::focusKey() {
  Level& h = header();
  current_ = &h;
  currentRow_ = -1;
  if (fixedKey_) return arriveAtFixedKey(false);
  Field* key = h.keyField();
  if (!key) return;
  setFocus(key);
  h.lastValidated = h.indexOf(key) - 1;
  runtime::statusBar().setMode(modeWord(h.mode));
  if (afterWrite_) commitPoint();
}

// A second key level's key field: the level stays current and nothing commits.
void MaintenanceScreen::focusLevelKey(Level& level) {
  Field* key = level.keyField();
  if (!key) return;
  setFocus(key);
  level.lastValidated = level.indexOf(key) - 1;
}

// The no-access key field: the given key is put back and validated, then the focus passes
// on (backwards, the view goes on to the last button); a failure closes the screen.
void MaintenanceScreen::arriveAtFixedKey(bool backwards) {
  if (isClosed() || isLeaving()) return;
  Level& h = header();
  Field* key = h.keyField();
  current_ = &h;
  currentRow_ = -1;
  if (afterWrite_) commitPoint();
  if (isClosed()) return;
  int k = h.indexOf(key);
  key->set(*fixedKey_);
  h.lastValidated = k - 1;
  bool ok = validate(h, k);
  key->set(*fixedKey_);
  if (!ok) {
    requestClose();
    return;
  }
  h.lastValidated = k;
  runtime::statusBar().setMode(modeWord(h.mode));
  if (backwards) {
    setFocus(nullptr);  // on to the buttons, in the view
    return;
  }
  setFocus(key);
  for (int i = k + 1; i < static_cast<int>(h.fields.size()); ++i) {
    if (h.fields[i]->enterable()) {
      focus(*h.fields[i]);
      return;
    }
  }
}

bool MaintenanceScreen::type(Field& field, std::string_view text) {
  // A fixed key takes no typing: what is shown and written is the key given.
  if (fixedKey_ && &field == header().keyField()) return false;
  Level& c = *current_;
  const bool first = c.grid && !c.single && c.owns(&field) && !rowChanged(c);
  bool ok = Screen::type(field, text);
  if (ok && first) {
    // Typing is a change of the row, whatever it leaves; the first validates the cells
    // before the one typed in.
    c.rowTouched = true;
    c.lastValidated = c.indexOf(c.keyField()) - 1;
    if (runTo(c, c.indexOf(&field))) setFocus(&field);
  }
  refresh();
  return ok;
}

void MaintenanceScreen::tab() {
  applyStates();
  Level& l = *current_;
  int from = focused() ? l.indexOf(focused()) : -1;
  for (int i = from + 1; i < static_cast<int>(l.fields.size()); ++i) {
    if (l.fields[i]->enterable()) {
      focus(*l.fields[i]);
      return;
    }
  }
  if (!l.isChild()) {
    for (auto& c : levels_) {
      if (c->parent == &l) {
        enterGrid(*c, 0);
        return;
      }
    }
    // Arriving on the confirm button by Tab confirms, from the last page; from an earlier
    // one (the pages after it take no input) the next page is shown first.
    const auto pages = this->pages();
    auto page = std::find(pages.begin(), pages.end(), shownPage());
    if (page != pages.end() && page + 1 != pages.end()) {
      showPage(*(page + 1));
      return;
    }
    doEnter();
    return;
  }
  if (l.single) {
    // Out of the last field: the row is written and the focus goes back to its key.
    runTo(l, static_cast<int>(l.fields.size()));
    return;
  }
  // Out of the new row at the end, left as it was: out of the grid.
  if (currentRow_ == l.grid->rowCount() - 1 && !rowChanged(l)) {
    leaveForward();
    return;
  }
  // Out of the last column: the row is written, then the next row.
  int rowsBefore = l.grid->rowCount();
  if (!runTo(l, static_cast<int>(l.fields.size()))) return;
  // The row written may be another than the one left (the key of another row was typed).
  if (l.grid->rowCount() == rowsBefore) setRow(currentRow_ + 1);
  for (auto* f : l.fields)
    if (f->enterable()) {
      setFocus(f);
      break;
    }
}

void MaintenanceScreen::backTab() {
  applyStates();
  Level& l = *current_;
  int from = focused() ? l.indexOf(focused()) : 0;
  for (int i = from - 1; i >= 0; --i) {
    if (fixedKey_ && l.fields[i] == l.keyField() && !l.isChild()) {
      arriveAtFixedKey(true);
      return;
    }
    if (l.fields[i]->enterable()) {
      focus(*l.fields[i]);
      return;
    }
  }
  if (l.single) {
    // Back past a second key level's key: the parent's last field that takes the focus.
    const auto& up = l.parent->fields;
    for (auto it = up.rbegin(); it != up.rend(); ++it)
      if ((*it)->enterable()) return focus(**it);
  }
}

bool MaintenanceScreen::enterGrid(Level& child, int row) {
  const bool fromParent = current_ != &child;
  if (fromParent) {
    if (current_->isChild()) {
      // From a sibling: its after-level step, and a new row it did not write goes.
      if (current_->afterLevel && !current_->afterLevel()) return false;
      if (currentRow_ >= 0 && current_->mode == Mode::Insert) setRow(currentRow_);
      currentRow_ = -1;
    }
    Level& h = *child.parent;
    if (!runTo(h, static_cast<int>(h.fields.size()))) return false;
    current_ = &child;
  }
  if (child.single) {
    linkParentKeys(child);
    auto& m = child.modeRead();
    child.bindKeys(m);
    setMode(child, m.firstOnly(db::Lock::Report).ok() ? Mode::Update : Mode::Insert);
    focusLevelKey(child);
  } else {
    setRow(row);
    auto cell = std::find_if(child.fields.begin(), child.fields.end(), [](Field* f) { return f->enterable(); });
    if (cell != child.fields.end()) {
      setFocus(*cell);
    } else if (fromParent) {
      // No cell takes input: the focus goes back to the last field before the grid that
      // does, as on coming back from the grid (the write just made is committed there).
      Level& h = *child.parent;
      auto back = std::find_if(h.fields.rbegin(), h.fields.rend(), [](Field* f) { return f->enterable(); });
      if (back != h.fields.rend()) {
        focus(**back);
        return true;
      }
    }
  }
  if (fromParent && child.entered) child.entered();
  return true;
}

bool MaintenanceScreen::focusCell(int column) {
  Level& c = *current_;
  if (!c.isChild() || column < 0) return false;
  if (column > c.lastValidated + 1) {
    if (!runTo(c, column)) return false;
  } else {
    c.lastValidated = column - 1;
  }
  setFocus(c.fields[column]);
  return true;
}

bool MaintenanceScreen::moveRow(int row) {
  Level& c = *current_;
  if (!c.isChild() || c.single || row == currentRow_) return true;
  int last = c.grid->rowCount() - 1;
  // A new row left before it was written is emptied; a stored row whose key was typed
  // over is left as stored.
  if (currentRow_ == last || c.keyField()->value() != c.grid->cell(currentRow_, keyColumn(c))) {
    setRow(row);
    return true;
  }
  if (anyChanged(c) && !runTo(c, static_cast<int>(c.fields.size()))) return false;
  setRow(row);
  return true;
}

bool MaintenanceScreen::leaveGrid() {
  Level& c = *current_;
  if (!c.isChild()) return true;
  if (c.next) return enterGrid(*c.next, 0);
  if (c.afterLevel && !c.afterLevel()) return false;
  focusKey();
  return true;
}

void MaintenanceScreen::doEnter() {
  Level& l = *current_;
  if (l.isChild()) {
    if (!l.grid || l.single) {
      runTo(l, static_cast<int>(l.fields.size()));
      return;
    }
    // In a sub-grid the focus goes to the row's first cell that takes input, as by Tab: the
    // rest of the row is validated, unless the cursor has not yet left that cell.
    auto first = std::find_if(l.fields.begin(), l.fields.end(), [](Field* f) { return f->enterable(); });
    if (first == l.fields.end()) return;
    const int at = static_cast<int>(first - l.fields.begin());
    if (focused() == *first && l.lastValidated < at) return;
    if (!runTo(l, static_cast<int>(l.fields.size()))) return;
    l.lastValidated = at - 1;
    setFocus(*first);
    return;
  }
  if (!runTo(l, static_cast<int>(l.fields.size()))) return;
  for (auto& c : levels_) {
    if (c->parent == &l) {
      enterGrid(*c, 0);
      return;
    }
  }
  focusKey();
}

bool MaintenanceScreen::positionMove(int which) {
  // The header, or a second key level among the rows of its parent's key; never a grid.
  if (current_->isChild() && !current_->single) return false;
  Level& h = *current_;
  const bool child = h.isChild();
  if (fixedKey_ && !child) {
    // Moves cannot leave the given key: it is read again, after the discard question.
    focusKey();
    return !isClosed();
  }
  if (child) {
    linkParentKeys(h);
    focusLevelKey(h);
  } else {
    focusKey();
    if (isClosed()) return false;
    endIdleTransaction();
  }
  if (h.mode != Mode::Delete && anyChanged(h)) {
    if (!discardQuestion()) return false;
    discardAll(h);
  }
  Field* key = h.keyField();
  std::vector<db::Value> keep;
  for (auto* k : h.keys) keep.push_back(k->value());
  db::Statement* s = which == 2 ? &h.last() : which == 3 ? &h.previous() : &h.navigate();
  db::Cursor cursor(*s);
  bool found = false;
  if (which == 0) {  // first
    for (std::size_t i = h.fixedKeys; i < h.keys.size(); ++i) h.keys[i]->set(h.keys[i]->initialValue());
    h.bindKeys(*s);
    found = s->first(db::Lock::Report).ok();
  } else if (which == 1) {  // next: the first row above the current key
    h.bindKeys(*s);
    for (const db::Status* st = &s->first(db::Lock::Report); st->ok(); st = &s->fetch(db::Lock::Report)) {
      std::vector<db::Value> rowKey;
      for (std::size_t i = 0; i < h.keys.size(); ++i) {
        auto pos = std::find(h.columns.begin(), h.columns.end(), h.keys[i]) - h.columns.begin();
        rowKey.push_back(s->value(static_cast<int>(pos) + 1));
      }
      if (keep < rowKey) {
        found = true;
        break;
      }
    }
  } else if (which == 2) {  // last
    for (int i = 0; i < h.fixedKeys; ++i) s->set(i + 1, h.keys[i]->value());
    found = s->first(db::Lock::Report).ok();
  } else {  // previous: the highest key below the current one
    h.bindKeys(*s);
    found = s->first(db::Lock::Report).ok();
  }
  if (found) {
    if (h.mode == Mode::Insert && !insertMovesClear && automatic_ && !child) setMode(h, Mode::Update);
    loadKeyed(h, *s);
    if (h.mode == Mode::Insert) {
      // In insert mode a move shows an empty new record (in fixed mode, at the key reached,
      // which the key's validation then refuses).
      if (automatic_ || child)
        for (std::size_t i = h.fixedKeys; i < h.keys.size(); ++i) h.keys[i]->reset();
      clearLevel(h, true);
      if (!child) loadChildren();
    }
  } else {
    for (std::size_t i = 0; i < h.keys.size(); ++i) h.keys[i]->set(keep[i]);
  }
  if (key) {
    setFocus(key);
    h.lastValidated = h.indexOf(key) - 1;
  }
  return found;
}

void MaintenanceScreen::deleteHeader() {
  Level* was = current_;
  const int row = currentRow_;
  if (was->isChild() && was->afterLevel && !was->afterLevel()) return;
  current_ = &header();
  currentRow_ = -1;
  runtime::statusBar().setMode(modeWord(header().mode));
  // Refused or declined, the focus goes back where it was.
  if (!deleteKeyed(header()) && !isClosed() && was != current_) {
    current_ = was;
    if (was->grid) setRow(row);
  }
  refresh();
}

void MaintenanceScreen::doFirst() { positionMove(0); }
void MaintenanceScreen::doNext() { positionMove(1); }
void MaintenanceScreen::doLast() { positionMove(2); }
void MaintenanceScreen::doPrevious() { positionMove(3); }

bool MaintenanceScreen::loadAtKey() {
  Level& h = header();
  auto& s = h.navigate();
  db::Cursor cursor(s);
  h.bindKeys(s);
  bool found = s.first(db::Lock::Report).ok();
  if (found) loadHeaderRow(s);
  return found;
}

void MaintenanceScreen::doSelect() {
  if (current_->isChild()) {
    if (current_->single) selectRow(*current_);
    return;
  }
  Level& h = header();
  Field* key = h.keyField();
  endIdleTransaction();
  if (!selectModule.empty() && key) {
    db::Value v = key->value();
    std::int64_t n = 0;
    std::string t;
    if (auto* i = std::get_if<std::int64_t>(&v)) {
      n = *i;
      runtime::call(selectModule, {&n});
      key->set(n);
    } else if (auto* x = std::get_if<std::string>(&v)) {
      t = *x;
      runtime::call(selectModule, {&t});
      key->set(t);
    }
    if (isClosed()) return;
    // Changes not confirmed are dropped when another record is shown.
    auto& s = h.navigate();
    db::Cursor cursor(s);
    h.bindKeys(s);
    if (s.first(db::Lock::Report).ok()) {
      setMode(Mode::Update);
      loadHeaderRow(s);
    }
  }
  focusKey();
}

// Select on a second key level: its pick list gets and gives back every key part; the first
// row at or above the pair handed back comes in, without the discard question.
void MaintenanceScreen::selectRow(Level& c) {
  if (c.selectModule.empty()) return focusLevelKey(c);
  Level& h = *c.parent;
  std::vector<std::int64_t> numbers(c.keys.size());
  std::vector<std::string> texts(c.keys.size());
  std::vector<runtime::Ref> refs;
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    if (c.keys[i]->spec().type == db::Type::Text) {
      texts[i] = c.keys[i]->str();
      refs.push_back(&texts[i]);
    } else {
      numbers[i] = c.keys[i]->integer();
      refs.push_back(&numbers[i]);
    }
  }
  runtime::call(c.selectModule, runtime::Args(refs));
  if (isClosed()) return;
  discardAll(c);
  for (std::size_t i = 0; i < c.keys.size(); ++i)
    c.keys[i]->set(c.keys[i]->spec().type == db::Type::Text ? db::Value(texts[i]) : db::Value(numbers[i]));
  bool sameParent = true;
  for (std::size_t i = 0; i < h.keys.size() && i < c.keys.size(); ++i)
    sameParent = sameParent && c.keys[i]->value() == h.keys[i]->value();
  if (!sameParent) {
    // A row of another parent: the parent comes in first, as if its key had been typed,
    // so that nothing of the parent shown is written under the other key. A parent that
    // does not exist stays on its key field, to be saved before its rows.
    std::vector<db::Value> own;
    for (std::size_t i = h.keys.size(); i < c.keys.size(); ++i) own.push_back(c.keys[i]->value());
    for (std::size_t i = 0; i < h.keys.size(); ++i) h.keys[i]->set(c.keys[i]->value());
    focusKey();
    if (isClosed()) return;
    if (!runTo(h, h.indexOf(h.keyField()) + 1) || h.mode != Mode::Update) return;
    if (!enterGrid(c, 0)) return;
    for (std::size_t i = 0; i < own.size(); ++i) c.keys[h.keys.size() + i]->set(own[i]);
  }
  auto& nav = c.navigate();
  db::Cursor cursor(nav);
  c.bindKeys(nav);
  if (nav.first(db::Lock::Report).ok()) {
    setMode(c, Mode::Update);
    loadKeyed(c, nav);
  }
  focusLevelKey(c);
}

void MaintenanceScreen::doPrompt() {
  Field* f = focused();
  if (!f || f->promptModule().empty()) return;
  Level& l = *current_;
  const int column = l.isChild() && !l.single ? l.indexOf(f) : -1;
  // A sub-grid's cell: the prompt is a change of its row, so the cells before it are
  // validated first; what comes back is validated again when the cell is left.
  if (column >= 0 && l.grid && !rowChanged(l)) {
    l.rowTouched = true;
    l.lastValidated = l.indexOf(l.keyField()) - 1;
  }
  if (column >= 0 && !focusCell(column)) return;
  // The fields the list gets before the focused one travel by reference and come back.
  std::vector<db::Value> before;
  for (const auto& name : f->promptFields()) before.push_back(field(name).value());
  std::vector<runtime::Ref> refs;
  for (auto& v : before) std::visit([&refs](auto& x) { refs.push_back(&x); }, v);
  if (runtime::prompt(*f, f->promptModule(), std::move(refs)))
    for (std::size_t i = 0; i < before.size(); ++i) field(f->promptFields()[i]).set(before[i]);
  if (column >= 0) l.lastValidated = column - 1;
  refresh();
}

bool MaintenanceScreen::key(runtime::Key k) {
  using runtime::Key;
  if (current_->single && k == Key::Esc) {
    leaveGrid();  // to the header's key field; the moves and keys are the header's
    refresh();
    return true;
  }
  if (current_->isChild() && !current_->single) {
    switch (k) {
      case Key::Esc: leaveGrid(); refresh(); return true;
      case Key::Up: moveRow(currentRow_ - 1); refresh(); return true;
      case Key::Down: moveRow(currentRow_ + 1); refresh(); return true;
      case Key::PgUp: moveRow(currentRow_ - std::max(1, current_->grid->pageRows())); refresh(); return true;
      case Key::PgDn: moveRow(currentRow_ + std::max(1, current_->grid->pageRows())); refresh(); return true;
      case Key::CtrlHome: moveRow(0); refresh(); return true;
      case Key::CtrlEnd: moveRow(current_->grid->rowCount() - 1); refresh(); return true;
      case Key::F7: case Key::F8: case Key::CtrlPgUp: case Key::CtrlPgDn: return true;
      default: break;
    }
  }
  if (k == Key::Tab) { tab(); refresh(); return true; }
  if (k == Key::Enter) { tab(); refresh(); return true; }
  if (k == Key::BackTab) { backTab(); refresh(); return true; }
  if (k == Key::F5) return true;  // nothing on a maintenance screen
  return Screen::key(k);
}

// --- deletes ----------------------------------------------------------------------

bool MaintenanceScreen::lockForDelete(Level& level, db::Statement& s) {
  // A row locked elsewhere is waited for, with a way out that leaves the record whole.
  for (;;) {
    level.bindKeys(s);
    if (s.firstOnly(db::Lock::Report).code != db::kLocked) return true;
    if (!runtime::ask(upper(level.table()) + "   reservado por otro. ¿Reintenta? (S/N)", true))
      return false;
  }
}

void MaintenanceScreen::doDelete() {
  if (current_->single) {
    if (!deleteKeyed(*current_) && !isClosed()) focusLevelKey(*current_);
  } else if (current_->isChild()) {
    deleteRow();
  } else if (!deleteKeyed(header()) && automatic_ && !isClosed()) {
    focusKey();  // a refused delete, too, ends in the key field
  }
  refresh();
}

// The header's delete, or a second key level's: that row alone, pending until the next
// commit point.
bool MaintenanceScreen::deleteKeyed(Level& h) {
  const bool child = h.isChild();
  if (h.mode == Mode::Insert) {
    if (child)
      focusLevelKey(h);
    else
      focusKey();
    return false;
  }
  auto stop = [&](bool reload) {
    setMode(h, Mode::Update);
    if (reload) {
      auto& m = h.modeRead();
      db::Cursor cursor(m);
      h.bindKeys(m);
      if (m.first(db::Lock::Report).ok()) loadKeyed(h, m);
    }
    return false;
  };
  // The delete concerns the record shown, never a key typed over it and not yet read.
  for (std::size_t i = child ? h.fixedKeys : 0; i < h.keys.size(); ++i)
    if (h.keys[i]->value() != h.keys[i]->oldValue()) h.keys[i]->set(h.keys[i]->oldValue());
  if (child) linkParentKeys(h);
  setMode(h, Mode::Delete);
  if (automatic_ || child) {
    auto& s = h.lock();
    db::Cursor cursor(s);
    h.bindKeys(s);
    const db::Status& st = s.first(db::Lock::Report);
    if (st.code == db::kLocked) {
      runtime::message(kLocked);
      return stop(false);
    }
    if (!st.ok()) {
      // Deleted elsewhere: nothing to delete, and never another row.
      if (st.code == db::kNotFound) runtime::message(kNotFound);
      return stop(false);
    }
    if (h.deleteRule && !h.deleteRule()) return stop(false);
    loadKeyed(h, s);  // the stored values again; unsaved changes go
  } else {
    if (h.deleteRule && !h.deleteRule()) return stop(false);
    auto& m = h.modeRead();
    db::Cursor cursor(m);
    h.bindKeys(m);
    if (m.first(db::Lock::Report).ok()) loadHeaderRow(m);
  }
  for (std::size_t i = 0; i < h.checks.size(); ++i) {
    auto& c = h.check(i);
    const auto& check = h.checks[i];
    if (check.params.empty())
      h.bindKeys(c);
    else
      for (std::size_t p = 0; p < check.params.size(); ++p)
        c.set(static_cast<int>(p) + 1, field(check.params[p]).value());
    if (c.firstOnly(db::Lock::Report).code != db::kNotFound) {
      runtime::message(std::string(kRefused) + check.caption);
      return stop(false);
    }
  }
  std::vector<Level*> cascades;
  for (auto& l : levels_)
    if (l->parent == &h && l->cascade) cascades.push_back(l.get());
  std::stable_sort(cascades.begin(), cascades.end(),
                   [](const Level* a, const Level* b) { return a->cascadeOrder < b->cascadeOrder; });
  std::string question = cascades.empty()
                             ? std::string("Realmente desea eliminar estos datos?")
                             : "Eliminar toda la información en " + h.caption + " ?";
  if (!runtime::ask(question, false)) return stop(true);
  if (h.deleteConfirmed && !h.deleteConfirmed()) return stop(true);

  // Every row of the cascade is locked before anything is deleted.
  std::vector<std::pair<Level*, std::vector<std::vector<db::Value>>>> plan;
  for (Level* c : cascades) {
    if (c->cascadeRows) continue;
    linkParentKeys(*c);
    std::vector<std::vector<db::Value>> keys;
    {
      auto& rows = c->rows();
      db::Cursor cursor(rows);
      c->bindParentKeys(rows);
      for (const db::Status* st = &rows.first(db::Lock::Report); st->ok(); st = &rows.fetch(db::Lock::Report)) {
        std::vector<db::Value> k;
        for (std::size_t i = 0; i < c->keys.size(); ++i) {
          auto pos = std::find(c->columns.begin(), c->columns.end(), c->keys[i]) - c->columns.begin();
          k.push_back(rows.value(static_cast<int>(pos) + 1));
        }
        keys.push_back(std::move(k));
      }
    }
    for (const auto& k : keys) {
      for (std::size_t i = 0; i < k.size(); ++i) c->keys[i]->set(k[i]);
      if (!lockForDelete(*c, c->lock())) return stop(true);
    }
    plan.push_back({c, std::move(keys)});
  }
  if (!automatic_ && !child && !lockForDelete(h, h.lock())) return stop(true);
  for (Level* c : cascades) {
    if (!c->cascadeRows) continue;
    linkParentKeys(*c);
    if (!c->cascadeRows()) return stop(true);
  }
  for (auto& [c, keys] : plan) {
    for (const auto& k : keys) {
      for (std::size_t i = 0; i < k.size(); ++i) c->keys[i]->set(k[i]);
      auto& d = c->remove();
      c->bindKeys(d);
      if (!d.execute(db::Lock::Report).ok()) return stop(false);
      if (c->afterDelete) c->afterDelete();
    }
  }
  auto& d = h.remove();
  h.bindKeys(d);
  const db::Status& st = d.execute(db::Lock::Report);
  if (!st.ok()) {
    wasLocked(st);
    return stop(false);
  }
  for (auto* f : h.fields) f->markSaved();
  afterWrite_ = true;
  if (child) {
    // The row at or above the deleted key, or an empty new row; its mode read again.
    {
      auto& nav = h.navigate();
      db::Cursor cursor(nav);
      h.bindKeys(nav);
      if (nav.first(db::Lock::Report).ok()) {
        loadKeyed(h, nav);
      } else {
        for (std::size_t i = h.fixedKeys; i < h.keys.size(); ++i) h.keys[i]->reset();
        clearLevel(h, true);
      }
    }
    auto& m = h.modeRead();
    h.bindKeys(m);
    setMode(h, m.firstOnly(db::Lock::Report).ok() ? Mode::Update : Mode::Insert);
    focusLevelKey(h);
    return true;
  }
  writeMode_ = Mode::Delete;
  (void)db::conn().commit();
  afterTrn();
  if (isClosed()) return true;
  // The next row above the deleted key, or an empty new record.
  {
    auto& nav = h.navigate();
    db::Cursor cursor(nav);
    h.bindKeys(nav);
    if (nav.first(db::Lock::Report).ok()) {
      setMode(Mode::Update);
      loadHeaderRow(nav);
    } else {
      setMode(Mode::Insert);
      for (std::size_t i = h.fixedKeys; i < h.keys.size(); ++i) h.keys[i]->reset();
      clearLevel(h, true);
      loadChildren();
    }
  }
  focusKey();
  return true;
}

bool MaintenanceScreen::deleteRow() {
  Level& c = *current_;
  if (currentRow_ < 0 || currentRow_ == c.grid->rowCount() - 1 || c.mode == Mode::Insert) return false;
  auto stop = [&] {
    setRow(currentRow_);
    return false;
  };
  c.mode = Mode::Delete;
  runtime::statusBar().setMode(modeWord(c.mode));
  linkParentKeys(c);
  {
    auto& s = c.lock();
    db::Cursor cursor(s);
    c.bindKeys(s);
    const db::Status& st = s.first(db::Lock::Report);
    if (st.code == db::kLocked) {
      runtime::message(kLocked);
      return stop();
    }
    if (!st.ok()) return stop();
    if (c.deleteRule && !c.deleteRule()) return stop();
    c.loadRow(s);
  }
  for (std::size_t i = 0; i < c.checks.size(); ++i) {
    auto& q = c.check(i);
    const auto& check = c.checks[i];
    if (check.params.empty())
      c.bindKeys(q);
    else
      for (std::size_t p = 0; p < check.params.size(); ++p)
        q.set(static_cast<int>(p) + 1, field(check.params[p]).value());
    if (q.firstOnly(db::Lock::Report).code != db::kNotFound) {
      runtime::message(std::string(kRefused) + check.caption);
      return stop();
    }
  }
  if (!runtime::ask("Realmente desea eliminar estos datos?", false)) return stop();
  auto& d = c.remove();
  c.bindKeys(d);
  const db::Status& ds = d.execute(db::Lock::Report);
  if (!ds.ok()) {
    wasLocked(ds);
    return stop();
  }
  if (c.afterDelete) c.afterDelete();
  // The delete is pending until the next commit point.
  afterWrite_ = true;
  int row = currentRow_;
  loadChildren();
  setRow(std::min(row, c.grid->rowCount() - 1));
  return true;
}

}  // namespace screens
