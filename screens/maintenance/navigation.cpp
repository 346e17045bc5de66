// Loading a level's row, the key fields, the record moves and "Seleccionar".
#include "screens/maintenance/maintenance.h"

#include <algorithm>
#include <variant>

#include "runtime/call.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

void MaintenanceScreen::clearLevel(Level& level, bool keepKey) {
  level.newKey.clear();
  level.keyGivenBack.clear();
  for (auto* c : level.columns) {
    bool isKey = std::find(level.keys.begin(), level.keys.end(), c) != level.keys.end();
    if (isKey && keepKey)
      c->load(c->value());
    else
      c->reset();
  }
  for (const auto& l : level.lookups)
    for (const auto& name : l.fill) field(name).reset();
  // What a key the user cannot change names (the price screen's product) stays shown on the
  // row emptied under it.
  if (keepKey && level.fixedKeys > 0) {
    auto fixed = [&](const std::string& name) {
      for (int i = 0; i < level.fixedKeys && i < static_cast<int>(level.keys.size()); ++i)
        if (level.keys[i]->name() == name) return true;
      return false;
    };
    runLookups(level, true, nullptr, nullptr, [&](const Lookup& l) {
      return l.params.empty() ? fixed(l.field) : std::all_of(l.params.begin(), l.params.end(), fixed);
    });
  }
  if (auto* k = firstKey(level)) level.lastValidated = level.indexOf(k) - 1;
  if (level.cleared) level.cleared();
  applyStates();
}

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
  h.newKey.clear();
  lastNav_ = h.values();
  afterLoad(h);
  if (auto* k = h.keyField()) h.lastValidated = h.indexOf(k) - 1;
  loadChildren();
}

void MaintenanceScreen::loadKeyed(Level& level, const db::Statement& s) {
  if (!level.isChild()) return loadHeaderRow(s);
  level.loadRow(s);
  level.newKey.clear();
  level.afterInsert = false;
  afterLoad(level);
  if (auto* k = firstKey(level)) level.lastValidated = level.indexOf(k) - 1;
  loadChildren(level);
}

void MaintenanceScreen::loadFirstRow(Level& c, bool read) {
  linkParentKeys(c);
  for (std::size_t i = c.fixedKeys; i < c.keys.size(); ++i) c.keys[i]->reset();
  c.afterInsert = false;
  if (read && readByKey(c, c.navigate()).ok()) {
    c.mode = Mode::Update;
    loadKeyed(c, c.navigate());
  } else {
    c.mode = Mode::Insert;
    clearLevel(c, true);
    loadChildren(c, read);
  }
  for (auto* f : c.fields) f->discard();
}

Level* MaintenanceScreen::gridBelow(const Level& level) const {
  if (!level.single) return nullptr;
  for (const auto& l : levels_)
    if (l->parent == &level && !l->single) return l.get();
  return nullptr;
}

Field* MaintenanceScreen::firstKey(const Level& level) const {
  if (!level.single) return level.keyField();
  return static_cast<std::size_t>(level.fixedKeys) < level.keys.size() ? level.keys[level.fixedKeys] : nullptr;
}

void MaintenanceScreen::linkParentKeys(Level& child) {
  const Level& p = *child.parent;
  for (std::size_t i = 0; i < p.keys.size() && i + 1 < child.keys.size(); ++i)
    child.keys[i]->set(p.keys[i]->value());
}

void MaintenanceScreen::loadChildren() { loadChildren(header()); }

void MaintenanceScreen::loadChildren(Level& parent, bool read) {
  for (auto& l : levels_) {
    if (l->parent != &parent) continue;
    if (l->single)
      loadFirstRow(*l, read);
    else
      loadRows(*l, read);
  }
}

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

// A second key level's first key field: the level stays current and nothing commits.
void MaintenanceScreen::focusLevelKey(Level& level) {
  Field* key = firstKey(level);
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
  } else if (which == 1) {  // next: the first row above the current key, in the table's order
    h.bindKeys(*s);
    for (const db::Status* st = &s->first(db::Lock::Report); st->ok(); st = &s->fetch(db::Lock::Report)) {
      if (h.keyOf(*s) != keep) {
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
      loadChildren(h);
    }
  } else {
    for (std::size_t i = 0; i < h.keys.size(); ++i) h.keys[i]->set(keep[i]);
  }
  if (child) {
    focusLevelKey(h);
  } else if (key) {
    setFocus(key);
    h.lastValidated = h.indexOf(key) - 1;
  }
  return found;
}

void MaintenanceScreen::doFirst() { positionMove(0); }

void MaintenanceScreen::doNext() { positionMove(1); }

void MaintenanceScreen::doLast() { positionMove(2); }

void MaintenanceScreen::doPrevious() { positionMove(3); }

void MaintenanceScreen::reloadLevel(Level& level) {
  if (level.grid && !level.single) {
    loadRows(level);
    if (current_ == &level) setRow(0);
    return;
  }
  if (level.isChild()) linkParentKeys(level);
  if (readByKey(level, level.navigate()).ok()) {
    loadKeyed(level, level.navigate());
    return;
  }
  // Nothing at or above it: an empty new row where the last key part stood.
  setMode(level, Mode::Insert);
  if (level.isChild())
    level.keyField()->reset();
  else
    for (std::size_t i = level.fixedKeys; i < level.keys.size(); ++i) level.keys[i]->reset();
  clearLevel(level, true);
  loadChildren(level);
}

bool MaintenanceScreen::loadAtKey() {
  Level& h = header();
  bool found = readByKey(h, h.navigate()).ok();
  if (found) loadHeaderRow(h.navigate());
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
    // The list opens even when this screen came from its Agregar; a list that is not there
    // shows nothing, and nothing on screen changes. One left without a choice counts as
    // handing the key back as it was, whatever it hands back then.
    runtime::Pick picked = runtime::Pick::Missing;
    if (auto* i = std::get_if<std::int64_t>(&v)) {
      n = *i;
      picked = runtime::pickAnother(selectModule, {&n});
      if (picked == runtime::Pick::Chosen) key->set(n);
    } else if (auto* x = std::get_if<std::string>(&v)) {
      t = *x;
      picked = runtime::pickAnother(selectModule, {&t});
      if (picked == runtime::Pick::Chosen) key->set(t);
    }
    if (isClosed()) return;
    if (picked == runtime::Pick::Missing) return focusKey();
    // The key as it was: what was typed stays.
    const bool unchanged = key->value() == v;
    if (unchanged && anyChanged(h)) return focusKey();
    // Changes not confirmed are dropped when another record is shown.
    if (readByKey(h, h.navigate()).ok()) {
      setMode(Mode::Update);
      loadHeaderRow(h.navigate());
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
  const runtime::Pick picked = runtime::pick(c.selectModule, runtime::Args(refs));
  if (picked == runtime::Pick::Missing) return focusLevelKey(c);
  if (isClosed()) return;
  // Left without a choice, the keys stay as they went, whatever the list hands back; what
  // was typed on the row stays too.
  const bool chosen = picked == runtime::Pick::Chosen;
  if (!chosen && anyChanged(c)) return focusLevelKey(c);
  discardAll(c);
  if (chosen)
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
  if (readByKey(c, c.navigate()).ok()) {
    setMode(c, Mode::Update);
    loadKeyed(c, c.navigate());
  }
  focusLevelKey(c);
}

}  // namespace screens
