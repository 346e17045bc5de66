// End-of-level writes and the commit points.
#include "screens/maintenance/maintenance.h"

#include <algorithm>

#include "db/connection.h"
#include "runtime/dialogs.h"
#include "runtime/events.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

bool MaintenanceScreen::wasLocked(const db::Status& s) {
  if (s.code == db::kLocked) runtime::message(kLocked);
  return s.code == db::kLocked;
}

// A commit since the header's key was read (a record opened from a row saved) let go of its
// lock: a row is written only under the header held again, so that no other workstation
// deletes the header meanwhile and leaves the row naming none.
bool MaintenanceScreen::holdHeader(Level& level) {
  Level* head = &level;
  while (head->parent) head = head->parent;
  // A new header not yet written has nothing to hold.
  if (stillLocked(*head) || (head->mode == Mode::Insert && !head->afterInsert)) return true;
  const db::Status& st = readLocked(*head);
  if (st.code == db::kNotFound) runtime::message(kNotFound);
  return st.ok();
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
  if (level.isChild()) {
    linkParentKeys(level);
    if (!holdHeader(level)) {
      undo();
      level.lastValidated = std::min(level.lastValidated, static_cast<int>(level.fields.size()) - 2);
      return false;
    }
  }
  if (mode == Mode::Insert) {
    auto& s = level.insert();
    int at = 1;
    for (auto* c : level.insertColumns()) s.set(at++, c->value());
    for (const auto& constant : level.insertConstants) s.set(at++, constant.second);
    const db::Status& st = s.execute(db::Lock::Report);
    if (!st.ok()) {
      // A duplicate key, or the same new key held uncommitted by another workstation, is told
      // as existing; any other refusal gives its own cause, and the typed values stay unsaved
      // so that the next Confirm writes them again, never blanks.
      const bool duplicate = st.code == db::kDuplicate || st.code == db::kLocked;
      runtime::message(duplicate ? kExists : db::errorText(st));
      undo();
      if (duplicate && !level.refusedInsertUnsaved)
        for (auto* f : level.fields) f->markSaved();
      level.lastValidated = -1;
      focusNearestBefore(level, static_cast<int>(level.fields.size()) - 1);
      return false;
    }
  } else {
    // Read again only when a commit since the key's read let go of its lock: otherwise the
    // row is as it was read, and no one else can have written it.
    if (level.rereadBeforeUpdate && !stillLocked(level) && !rereadForUpdate(level)) {
      undo();
      level.lastValidated = std::min(level.lastValidated, static_cast<int>(level.fields.size()) - 2);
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
      // A row gone meanwhile changes nothing: that is no save either.
      const bool gone = st.ok() && s.rowCount() == 0;
      if (!st.ok() || gone) {
        // A failed update keeps the typed values and the mode; nothing is committed.
        if (gone)
          runtime::message(kNotFound);
        else if (!wasLocked(st))
          runtime::message(st.code == db::kDuplicate ? kExists : db::errorText(st));
        undo();
        level.lastValidated = static_cast<int>(level.fields.size()) - 2;
        return false;
      }
    }
  }
  for (auto* f : level.fields) f->markSaved();
  if (level.after) level.after(mode);
  if (level.single && gridBelow(level)) {
    // On into the grid (the caller's move); the insert's mark waits for the return.
  } else if (level.single) {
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
    level.reachedByKey = false;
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
      // Read again in their order, the row written stays current where it is now.
      level.reloadRows = false;
      const RowMark written = markRow(level, currentRow_);
      loadChildren(*level.parent);
      setRow(rowOf(level, written));
    }
  }
  return true;
}

bool MaintenanceScreen::rereadForUpdate(Level& level) {
  const db::Status& st = readLocked(level);
  if (!st.ok()) {
    if (st.code == db::kNotFound) runtime::message(kNotFound);
    return false;
  }
  // A value left as the load showed it but stored otherwise since is another's: it is shown,
  // and the save waits for a confirm that checks it with what was typed here.
  bool elsewhere = false;
  for (std::size_t i = 0; i < level.columns.size(); ++i) {
    Field* c = level.columns[i];
    const db::Value& stored = level.lock().value(static_cast<int>(i) + 1);
    if (c->isHidden() || c->isDisplayOnly()) {
      c->load(stored);
      continue;
    }
    if (c->changed() || c->value() != c->oldValue()) continue;
    const db::Value shown = c->value();
    c->load(stored);
    if (c->value() == shown) continue;
    elsewhere = true;
    runLookups(level, true, c, nullptr);
  }
  if (!elsewhere) return true;
  runtime::message(kChangedElsewhere);
  level.lastValidated = level.indexOf(level.keyField());
  return false;
}

void MaintenanceScreen::endIdleTransaction() {
  // With nothing written since the last commit, the record left for another lets go of
  // its row locks (its own and its rows') before the next one is read.
  if (!afterWrite_ && idleCommits) (void)db::conn().commit();
}

void MaintenanceScreen::afterTrn() {
  if (writeMode_ != Mode::Delete) header().mode = writeMode_;
  if (current_ == &header()) runtime::statusBar().setMode(modeWord(header().mode));
  inAfterTrn_ = true;
  runEvent(runtime::events::kAfterTrn);
  inAfterTrn_ = false;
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
  if (!startsNew && readByKey(h, h.modeRead()).ok()) setMode(Mode::Update);
  loadChildren();
  if (Field* key = h.keyField()) {
    setFocus(key);
    h.lastValidated = h.indexOf(key) - 1;
  }
}

}  // namespace screens
