// The validation run: fields validated in tab order up to the one the focus goes to, the
// header's and a second key level's key read under its lock, a grid row's key, the look-ups.
#include "screens/maintenance/maintenance.h"

#include <algorithm>
#include <utility>

#include "runtime/dialogs.h"
#include "runtime/statusbar.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

bool outOfRange(const Field& field) {
  runtime::message(field.rangeMessage());
  return false;
}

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
    if (current_ != level && !enterLevel(*level, 0, &f)) return;
    focusCell(level->indexOf(&f));
    return;
  }
  if (current_->isChild()) {
    // Leaving the child levels for a header field: their after-level rules first.
    if (!leaveUpTo(*level)) return;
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
  if (!afterWrite_) return;
  const std::vector<db::Value> shown = level->keyValues();
  commitPoint();
  // Its AFTER TRN may read the record shown again: the cursor stays where it went, on that
  // record, and the fields before it stay validated, as a focus there after the commit would
  // leave them. Otherwise the next move would read the key again and ask about the changes.
  if (focused() == &f && current_ == level && level->keyValues() == shown)
    level->lastValidated = std::max(level->lastValidated, target - 1);
}

bool MaintenanceScreen::runTo(Level& level, int target) {
  int size = static_cast<int>(level.fields.size());
  // A sub-grid's row that was only visited is neither validated nor written; nor does the
  // visit count as validated, so that a later change (a choice as well as typing) is
  // checked from the row's key on.
  if (level.grid && !rowChanged(level)) return true;
  for (int i = level.lastValidated + 1; i < target && i < size; ++i) {
    bool ok = validate(level, i);
    applyStates();  // after the field's rules
    if (!ok) {
      // The field that takes the cursor is validated again with what is typed there next,
      // and so is every field after it: a value it brought (an imputation's account) is
      // then found again for the value typed in its place.
      level.lastValidated = focusNearestBefore(level, i) - 1;
      return false;
    }
    level.lastValidated = i;
    if (i == size - 1 && !writeLevel(level)) return false;
  }
  return true;
}

int MaintenanceScreen::focusNearestBefore(Level& level, int index) {
  for (int i = std::min(index, static_cast<int>(level.fields.size()) - 1); i >= 0; --i) {
    if (level.fields[i]->enterable()) {
      setFocus(level.fields[i]);
      return i;
    }
  }
  unreachableRefusal_ = !level.isChild();
  return index;
}

bool MaintenanceScreen::validate(Level& level, int index) {
  Field& f = *level.fields[index];
  // A message of the field's rules is about the field that keeps the cursor when they
  // refuse (the field, or the nearest before it that takes input), and is read over that
  // field's page; a field that passes leaves the page shown as it was.
  const Field* about = &f;
  for (int i = index; i >= 0; --i)
    if (level.fields[i]->enterable()) {
      about = level.fields[i];
      break;
    }
  About subject(*this, about);
  const std::string page = shownPage();
  showPage(pageOf(*about));
  auto check = [&] {
    // A text the field refused is what the window shows: it passes nothing.
    if (f.refused()) {
      tellRefusal(f, f.refusal());
      return false;
    }
    if (&f == level.keyField())
      return level.isChild() && !level.single ? validateRowKey(level) : validateKey(level);
    if (level.testChoices && !f.allowed(f.value())) return outOfRange(f);
    bool ok = true;
    runLookups(level, false, &f, &ok);
    if (!ok) return false;
    return f.checkRules();
  };
  const bool ok = check();
  if (ok && shownPage() == pageOf(*about)) showPage(page);
  return ok;
}

bool MaintenanceScreen::discardQuestion() {
  return runtime::ask("¿Descarta modificaciones? (S/N)", false);
}

bool MaintenanceScreen::anyChanged(const Level& level) const {
  // The typed key is not an unsaved change of the record; a text a field refused is.
  for (auto* f : level.fields)
    if ((f->changed() || f->refused()) && std::find(level.keys.begin(), level.keys.end(), f) == level.keys.end())
      return true;
  for (auto& l : levels_)
    if (l->parent == &level && anyChanged(*l)) return true;
  return false;
}

// A sub-grid's row counts as changed once any of its cells was typed in, its key too.
bool MaintenanceScreen::rowChanged(const Level& c) const {
  return c.rowTouched ||
         std::any_of(c.fields.begin(), c.fields.end(), [](const Field* f) { return f->changed() || f->refused(); });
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
  const std::vector<db::Value> givenBack = std::exchange(h.keyGivenBack, {});
  const db::Status& st = readLocked(h, [&] { keyReadRefused(h); });
  if (st.code == db::kLocked) return false;
  if (st.ok()) {
    if (!automatic && h.mode == Mode::Insert) {
      loadHeaderRow(h.lock());  // the stored values are shown with the refusal
      runtime::message(kExists);
      return false;
    }
    bool keep = false;
    if (anyChanged(h) && h.mode != Mode::Delete) {
      // The key given back to the record on screen by a refusal is that record's own: its
      // changes stay, and nothing is asked.
      if (!givenBack.empty() && givenBack == h.keyValues()) {
        keep = true;
      } else if (discardQuestion()) {
        discardAll(h);
      } else {
        putKeyBack(h);
        keep = true;
      }
    }
    if (!keep) {
      if (automatic) setMode(h, Mode::Update);
      // The row read under its lock is most often the one the load showed: look-ups on values
      // that did not change keep what they showed; the validations read them all again.
      reuseLookups_ = true;
      loadKeyed(h, h.lock());
      reuseLookups_ = false;
    }
  } else if (st.code == db::kNotFound) {
    if (!automatic && h.mode != Mode::Insert) {
      runtime::message(kNotFound);
      return false;
    }
    const std::vector<db::Value> typed = h.keyValues();
    // The same new key read again (the focus back on it, a list left without a choice):
    // the new row keeps what was typed for it.
    const bool same = h.mode == Mode::Insert && typed == h.newKey;
    bool exists = readByKey(h, h.modeRead()).ok();
    if (automatic) setMode(h, exists ? Mode::Update : Mode::Insert);
    if (!same || h.mode != Mode::Insert) {
      clearLevel(h, true);
      // The names of a second key level's other key parts stay shown.
      if (child)
        for (std::size_t i = h.fixedKeys; i + 1 < h.keys.size(); ++i) runLookups(h, true, h.keys[i], nullptr);
      loadChildren(h);
    }
    h.newKey = h.mode == Mode::Insert ? typed : std::vector<db::Value>{};
  } else {
    // The status check has spoken; a screen may add that the record is out of reach.
    keyReadRefused(h);
    if (!h.unreadable.empty()) runtime::message(h.unreadable);
    return false;
  }
  return keyRulesPass(h);
}

// Nothing is read for a key refused, and nothing of the row held stays on show: a record
// shown under that very key by a read without the lock (the opening, a move) goes too. With
// changes typed, the record shown stays under its own key (as No to the discard question
// gives it back); without, the level and every level under it wait empty under the key typed.
void MaintenanceScreen::keyReadRefused(Level& h) {
  if (anyChanged(h)) {
    putKeyBack(h);
    h.keyGivenBack = h.keyValues();
    return;
  }
  clearLevel(h, true);
  loadChildren(h, false);
}

// Every part of the key the level has of its own goes back to the record on screen; what
// the user typed stays.
void MaintenanceScreen::putKeyBack(Level& h) {
  for (std::size_t i = h.isChild() ? h.fixedKeys : h.keys.size() - 1; i < h.keys.size(); ++i)
    h.keys[i]->set(h.keys[i]->oldValue());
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
  const db::Status& st = readLocked(c);
  if (st.code == db::kLocked) return false;
  if (st.ok()) {
    // The stored row comes in unless the user is editing this very row.
    bool sameRow = key->value() == key->oldValue() && currentRow_ != c.grid->rowCount() - 1;
    if (!sameRow || !anyChanged(c)) c.loadRow(c.lock());
    c.mode = Mode::Update;
    runtime::statusBar().setMode(modeWord(c.mode));
    runLookups(c, true, nullptr, nullptr);
  } else if (st.code == db::kNotFound) {
    c.mode = Mode::Insert;
    runtime::statusBar().setMode(modeWord(c.mode));
  } else {
    if (!c.unreadable.empty()) runtime::message(c.unreadable);
    return false;
  }
  return keyRulesPass(c);
}

// A look-up on the key runs on the key now in the field, before the key's own rules. A blank
// key is a key like any other: only these refuse it.
bool MaintenanceScreen::keyRulesPass(Level& level) {
  Field* key = level.keyField();
  bool found = true;
  runLookups(level, false, key, &found);
  // A key of no stored row is the one typed.
  return found && key->checkRules();
}

void MaintenanceScreen::runLookups(Level& level, bool quiet, const Field* only, bool* ok,
                                   const std::function<bool(const Lookup&)>& which) {
  auto remember = [this](Level::LookupRead& read, const Lookup& l, bool answered) {
    read.done = answered;
    read.params.clear();
    if (l.params.empty()) read.params.push_back(field(l.field).value());
    for (const auto& name : l.params) read.params.push_back(field(name).value());
    read.fill.clear();
    for (const auto& name : l.fill) read.fill.push_back(field(name).value());
    read.tooltip = l.tooltip ? field(l.field).tooltipText() : std::string();
  };
  for (std::size_t i = 0; i < level.lookups.size(); ++i) {
    const auto& l = level.lookups[i];
    if (only && l.field != only->name()) continue;
    if (which && !which(l)) continue;
    // A load only shows what it reads: a look-up with nothing to show is a check alone.
    if (quiet && ((l.fill.empty() && !l.tooltip && !l.found) || (l.onLoad && !l.onLoad()))) {
      (void)level.lookup(i);  // declared all the same, as every statement of the level
      continue;
    }
    const Field& spare = field(l.blankField.empty() ? l.field : l.blankField);
    if (l.blankPasses && spare.value() == db::emptyValue(spare.spec())) {
      for (const auto& name : l.fill) field(name).reset();
      if (l.tooltip) field(l.field).setTooltip({});
      continue;
    }
    if (level.lookupReads.size() != level.lookups.size()) level.lookupReads.assign(level.lookups.size(), {});
    auto& read = level.lookupReads[i];
    auto sameAsRead = [&] {
      if (!read.done) return false;
      if (l.params.empty() ? read.params.size() != 1 || read.params[0] != field(l.field).value()
                           : read.params.size() != l.params.size())
        return false;
      for (std::size_t p = 0; p < l.params.size(); ++p)
        if (read.params[p] != field(l.params[p]).value()) return false;
      for (std::size_t c = 0; c < l.fill.size(); ++c)
        if (read.fill[c] != field(l.fill[c]).value()) return false;
      return !l.tooltip || read.tooltip == field(l.field).tooltipText();
    };
    // One with a hook of its own is read again, as the hook acts on what was read.
    if (quiet && reuseLookups_ && !l.found && sameAsRead()) continue;
    auto& s = level.lookup(i);
    db::Cursor cursor(s);
    if (l.params.empty())
      s.set(1, field(l.field).value());
    else
      bindFields(*this, s, l.params);
    const db::Status& st = s.first(db::Lock::Report);
    const bool spared = l.emptySpared && st.code == db::kNotFound &&
                        field(l.field).value() == db::emptyValue(field(l.field).spec());
    // A code refused for naming no row leaves what is shown beside it as it was (the name
    // of the family it named before); a load, or an empty code let pass, shows none.
    const bool refused = !st.ok() && !quiet && !spared;
    if (l.tooltip && !refused)
      field(l.field).setTooltip(st.ok() ? std::string(db::rtrim(s.text(static_cast<int>(l.fill.size()) + 1)))
                                        : std::string());
    if (st.ok())
      for (std::size_t c = 0; c < l.fill.size(); ++c) field(l.fill[c]).load(s.value(static_cast<int>(c) + 1));
    else if (!refused)
      for (const auto& name : l.fill) field(name).reset();
    // (What a refusal left shown is no read of the code: it is read again next time.)
    remember(read, l, !refused && (st.code == db::kOk || st.code == db::kNotFound));
    if (st.ok()) {
      if (l.found) l.found();
      if (!quiet && l.then && !l.then()) {
        if (ok) *ok = false;
        return;
      }
    } else if (refused) {
      runtime::message("No existe \"" + l.table + "\"..");
      if (ok) *ok = false;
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

}  // namespace screens
