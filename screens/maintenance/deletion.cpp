// Guarded deletes: the header's or a second key level's with its cascade, a grid row's.
#include "screens/maintenance/maintenance.h"

#include <algorithm>

#include "db/connection.h"
#include "runtime/dialogs.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

namespace {
constexpr const char* kDeleteMark = "record_delete";
}  // namespace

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

// The delete checks of any level: the first that finds a row refuses with its caption.
bool MaintenanceScreen::deleteChecksPass(Level& level) {
  for (std::size_t i = 0; i < level.checks.size(); ++i) {
    auto& q = level.check(i);
    const auto& check = level.checks[i];
    if (check.params.empty())
      level.bindKeys(q);
    else
      bindFields(*this, q, check.params);
    if (q.firstOnly(db::Lock::Report).code != db::kNotFound) {
      runtime::message(std::string(kRefused) + check.caption);
      return false;
    }
  }
  return true;
}

bool MaintenanceScreen::lockForDelete(Level& level, db::Statement& s) {
  // A row locked elsewhere is waited for, with a way out that leaves the record whole.
  for (;;) {
    if (readByKey(level, s).code != db::kLocked) return true;
    if (!runtime::askRetryLocked(upper(level.table()))) return false;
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
    if (reload && readByKey(h, h.modeRead()).ok()) loadKeyed(h, h.modeRead());
    return false;
  };
  // The delete concerns the record shown, never a key typed over it and not yet read.
  for (std::size_t i = child ? h.fixedKeys : 0; i < h.keys.size(); ++i)
    if (h.keys[i]->value() != h.keys[i]->oldValue()) h.keys[i]->set(h.keys[i]->oldValue());
  if (child) linkParentKeys(h);
  setMode(h, Mode::Delete);
  if (automatic_ || child) {
    const db::Status& st = readLocked(h);
    if (st.code == db::kLocked) return stop(false);
    if (!st.ok()) {
      // Deleted elsewhere: nothing to delete, and never another row.
      if (st.code == db::kNotFound) runtime::message(kNotFound);
      return stop(false);
    }
    if (h.deleteRule && !h.deleteRule()) return stop(false);
    loadKeyed(h, h.lock());  // the stored values again; unsaved changes go
  } else {
    if (h.deleteRule && !h.deleteRule()) return stop(false);
    if (readByKey(h, h.modeRead()).ok()) loadHeaderRow(h.modeRead());
  }
  if (!deleteChecksPass(h)) return stop(false);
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
      auto& rows = c->cascadeList();
      db::Cursor cursor(rows);
      c->bindParentKeys(rows);
      for (const db::Status* st = &rows.first(db::Lock::Report); st->ok(); st = &rows.fetch(db::Lock::Report))
        keys.push_back(c->listedKey(rows));
    }
    for (const auto& k : keys) {
      for (std::size_t i = 0; i < k.size(); ++i) c->keys[i]->set(k[i]);
      if (!lockForDelete(*c, c->lock())) return stop(true);
    }
    plan.push_back({c, std::move(keys)});
  }
  if (!automatic_ && !child && !lockForDelete(h, h.lock())) return stop(true);
  // The record and its rows go as one: a step that fails undoes what the delete did before
  // it, and leaves whatever else was pending.
  db::Connection& connection = db::conn();
  const bool marked = connection.savepoint(kDeleteMark).ok();
  auto undone = [&](bool reload) {
    if (marked) {
      (void)connection.rollbackToSavepoint(kDeleteMark);
      (void)connection.releaseSavepoint(kDeleteMark);
    }
    return stop(reload);
  };
  if (!marked) return stop(true);
  for (Level* c : cascades) {
    if (!c->cascadeRows) continue;
    linkParentKeys(*c);
    if (!c->cascadeRows()) return undone(true);
  }
  for (auto& [c, keys] : plan) {
    for (const auto& k : keys) {
      for (std::size_t i = 0; i < k.size(); ++i) c->keys[i]->set(k[i]);
      if (!removeByKey(*c).ok()) return undone(true);
      if (c->afterDelete) c->afterDelete();
    }
  }
  {
    db::Statement& removal = h.remove();
    const db::Status& st = removeByKey(h);
    if (!st.ok() || removal.rowCount() == 0) {
      if (st.ok()) runtime::message(kNotFound);
      wasLocked(st);
      return undone(true);
    }
  }
  (void)connection.releaseSavepoint(kDeleteMark);
  for (auto* f : h.fields) f->markSaved();
  if (!child || h.deleteMarksPending) afterWrite_ = true;
  if (child) {
    // The row at or above the deleted key, with its grid, or an empty new row where the last
    // key part stood; its mode read again.
    if (readByKey(h, h.navigate()).ok()) {
      loadKeyed(h, h.navigate());
    } else {
      h.keyField()->reset();
      clearLevel(h, true);
      loadChildren(h);
    }
    setMode(h, readByKey(h, h.modeRead()).ok() ? Mode::Update : Mode::Insert);
    focusLevelKey(h);
    return true;
  }
  writeMode_ = Mode::Delete;
  (void)db::conn().commit();
  afterTrn();
  if (isClosed()) return true;
  // The next row above the deleted key, or an empty new record.
  if (readByKey(h, h.navigate()).ok()) {
    setMode(Mode::Update);
    loadHeaderRow(h.navigate());
  } else {
    setMode(Mode::Insert);
    for (std::size_t i = h.fixedKeys; i < h.keys.size(); ++i) h.keys[i]->reset();
    clearLevel(h, true);
    loadChildren();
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
  // The row drawn as current, by its own key: never a key typed over it and not yet read.
  const runtime::Grid::Row& drawn = c.grid->row(currentRow_);
  for (std::size_t i = c.parent->keys.size(); i < c.keys.size(); ++i) {
    const auto cell = std::find(c.cells.begin(), c.cells.end(), c.keys[i]);
    if (cell != c.cells.end()) c.keys[i]->set(drawn[static_cast<std::size_t>(cell - c.cells.begin())]);
  }
  if (!readLocked(c).ok()) return stop();
  if (c.deleteRule && !c.deleteRule()) return stop();
  // The row asked about is shown as stored, the names its codes look up too.
  c.loadRow(c.lock());
  runLookups(c, true, nullptr, nullptr);
  if (!deleteChecksPass(c)) return stop();
  if (!runtime::ask("Realmente desea eliminar estos datos?", false)) return stop();
  if (const db::Status& ds = removeByKey(c); !ds.ok() || c.remove().rowCount() == 0) {
    if (ds.ok()) runtime::message(kNotFound);
    wasLocked(ds);
    return stop();
  }
  if (c.afterDelete) c.afterDelete();
  // The delete is pending until the next commit point.
  if (c.deleteMarksPending) afterWrite_ = true;
  int row = currentRow_;
  loadChildren(*c.parent);
  // The stored row after the one deleted, or the one above it when it was the last: the
  // empty row only when none is left.
  setRow(std::min(row, std::max(0, c.grid->rowCount() - 2)));
  return true;
}

}  // namespace screens
