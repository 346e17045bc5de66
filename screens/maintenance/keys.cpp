// The keys of a maintenance screen: typing, Tab and Shift+Tab, Enter, the prompt key and
// the grid keys.
#include "screens/maintenance/maintenance.h"

#include <algorithm>
#include <variant>

#include "runtime/call.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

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
    const int row = currentRow_;
    const db::Value typed = field.value();
    if (runTo(c, c.indexOf(&field))) {
      // A key another row holds took the cursor to that row: what was typed goes with it,
      // and the cursor stays there. What the rules of the cells before it put into the cell
      // typed in (a rate into its total) gives way to what was typed.
      const bool moved = currentRow_ != row;
      if (moved || field.value() != typed) ok = Screen::type(field, text);
      if (moved) c.reachedByKey = true;
      setFocus(&field);
    }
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
    // Out of the last field: the row is written and the focus goes on into the grid below,
    // or back to its key.
    if (Level* below = gridBelow(l))
      enterGrid(*below, 0);
    else
      runTo(l, static_cast<int>(l.fields.size()));
    return;
  }
  // Out of the new row at the end, left as it was: out of the grid.
  if (currentRow_ == l.grid->rowCount() - 1 && !rowChanged(l)) {
    leaveForward();
    return;
  }
  // Out of the last column: the row is written, then the next row. The key of another row
  // typed takes the cursor to that row, and there it stays, also when it was the typing in
  // a later cell that took it there.
  const int rowsBefore = l.grid->rowCount();
  const RowMark left = markRow(l, currentRow_);
  const bool reached = l.reachedByKey;
  if (!runTo(l, static_cast<int>(l.fields.size()))) return;
  if (!reached && l.grid->rowCount() == rowsBefore && currentRow_ == rowOf(l, left)) setRow(currentRow_ + 1);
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
  if (l.single || l.grid) {
    // Back past a second key level's key, or out of a sub-grid's first cell: the parent's
    // last field that takes the focus (from a grid, as a click there: the level is left).
    const auto& up = l.parent->fields;
    for (auto it = up.rbegin(); it != up.rend(); ++it)
      if ((*it)->enterable()) return focus(**it);
  }
}

Field* MaintenanceScreen::levelEdge(bool first) {
  applyStates();
  const auto& fields = current_->fields;
  const auto takes = [](const Field* f) { return f->enterable(); };
  if (first) {
    auto it = std::find_if(fields.begin(), fields.end(), takes);
    return it == fields.end() ? nullptr : *it;
  }
  auto it = std::find_if(fields.rbegin(), fields.rend(), takes);
  return it == fields.rend() ? nullptr : *it;
}

void MaintenanceScreen::doEnter() {
  Level& l = *current_;
  if (l.isChild()) {
    if (!l.grid || l.single) {
      if (Level* below = gridBelow(l))
        enterGrid(*below, 0);
      else
        runTo(l, static_cast<int>(l.fields.size()));
      return;
    }
    // In a sub-grid the row is validated and written (when changed), and the focus goes to
    // its first cell that takes input, as by Tab.
    auto first = std::find_if(l.fields.begin(), l.fields.end(), [](Field* f) { return f->enterable(); });
    if (first == l.fields.end()) return;
    const int at = static_cast<int>(first - l.fields.begin());
    if (!runTo(l, static_cast<int>(l.fields.size()))) return;
    l.lastValidated = at - 1;
    setFocus(*first);
    return;
  }
  if (!runTo(l, static_cast<int>(l.fields.size()))) return;
  if (l.next) {
    enterGrid(*l.next, 0);
    return;
  }
  for (auto& c : levels_) {
    if (c->parent == &l) {
      enterGrid(*c, 0);
      return;
    }
  }
  focusKey();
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
  // So do the ones it gets after it.
  std::vector<db::Value> before, after;
  for (const auto& name : f->promptFields()) before.push_back(field(name).value());
  for (const auto& name : f->promptAfterFields()) after.push_back(field(name).value());
  std::vector<runtime::Ref> refs, afterRefs;
  for (auto& v : before) std::visit([&refs](auto& x) { refs.push_back(&x); }, v);
  for (auto& v : after) std::visit([&afterRefs](auto& x) { afterRefs.push_back(&x); }, v);
  // Left without a choice, the list changes nothing on the record.
  if (runtime::promptChoice(*f, f->promptModule(), std::move(refs), std::move(afterRefs))) {
    for (std::size_t i = 0; i < before.size(); ++i) field(f->promptFields()[i]).set(before[i]);
    for (std::size_t i = 0; i < after.size(); ++i) field(f->promptAfterFields()[i]).set(after[i]);
  }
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

}  // namespace screens
