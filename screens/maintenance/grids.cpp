// Sub-grids and the pages that hold them: rows read, entered, moved among and left.
#include "screens/maintenance/maintenance.h"

#include <algorithm>

#include "runtime/statusbar.h"
#include "screens/maintenance/engine.h"

namespace screens {

using runtime::Field;
using namespace engine;

void MaintenanceScreen::loadRows(Level& c, bool read) {
  linkParentKeys(c);
  c.heldRow = -1;
  c.grid->clear();
  auto& rows = c.rows();
  db::Cursor cursor(rows);
  c.bindParentKeys(rows);
  for (const db::Status* st = read ? &rows.execute(db::Lock::Report) : nullptr; st && st->ok();) {
    st = &rows.fetch(db::Lock::Report);
    if (!st->ok()) break;
    // Filled in place: a row of the last load keeps its room.
    runtime::Grid::Row r = c.grid->spareRow();
    if (c.cells.size() > c.columns.size()) {
      // The display cells show the referenced rows, as a loaded row does.
      c.loadRow(rows);
      runLookups(c, true, nullptr, nullptr);
      r = c.cellValues();
    } else {
      r.resize(c.columns.size());
      for (std::size_t i = 0; i < c.columns.size(); ++i) r[i] = rows.value(static_cast<int>(i) + 1);
      c.showRow(r);
    }
    c.grid->append(std::move(r));
  }
  // One empty row at the end for a new row.
  runtime::Grid::Row empty;
  for (auto* f : c.cells) empty.push_back(f->initialValue());
  for (std::size_t i = 0; i + 1 < c.keys.size(); ++i) empty[i] = c.keys[i]->value();
  c.grid->append(std::move(empty));
  c.grid->setCurrent(0);
  // The cells hold the current row, nothing of a row read before: the window draws the
  // current row from them while the level is being entered.
  const auto& first = c.grid->row(0);
  for (std::size_t i = 0; i < c.cells.size() && i < first.size(); ++i) c.cells[i]->load(first[i]);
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
  // A row left with its changes held comes back as it was left, not read again.
  const bool held = c.heldRow >= 0;
  if (!enterGrid(c, 0)) return false;
  if (!held) {
    loadRows(c);
    setRow(0);
  }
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
  // The cursor goes to the page's first field that takes input, as a click there takes it:
  // the fields it passes on the way are validated, and a refusal keeps the cursor, and its
  // page, where the refusal is. Already on the page, it stays where it is.
  if (focused() && pageOf(*focused()) == page) return Screen::pageChosen(page);
  for (auto& f : fields()) {
    if (pageOf(f) != page || !f.enterable()) continue;
    focus(f);
    refresh();
    return;
  }
  Screen::pageChosen(page);
}

bool MaintenanceScreen::leaveForward() {
  Level& c = *current_;
  if (!c.grid || c.single) return false;
  // The tab order goes on into the next grid of the same parent on this page.
  const std::string page = pageOf(*c.fields.front());
  for (auto it = std::find_if(levels_.begin(), levels_.end(), [&](const auto& l) { return l.get() == &c; });
       it != levels_.end(); ++it) {
    Level& l = **it;
    if (&l == &c || l.parent != c.parent || !l.grid || l.single || l.fields.empty()) continue;
    if (pageOf(*l.fields.front()) != page) continue;
    if (std::none_of(l.fields.begin(), l.fields.end(), [](const Field* f) { return f->enterable(); })) continue;
    return enterPage(l);
  }
  auto all = pages();
  auto at = std::find(all.begin(), all.end(), shownPage());
  if (at != all.end() && at + 1 != all.end()) {
    if (Level* next = gridOn(*(at + 1))) return enterPage(*next);
  }
  // Past the last grid the cursor arrives on "Confirmar" by Tab, which confirms: the row is
  // validated (written when changed) and the cursor stays in the grid, on the first cell
  // of the row then current.
  doEnter();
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
  c.reachedByKey = false;
  applyStates();  // the row's own values decide which of its cells take input
}

void MaintenanceScreen::storeRow() {
  Level& c = *current_;
  if (!c.grid || currentRow_ < 0) return;
  // A stored row keeps its own key: a key typed over it is another row's, never drawn here.
  if (const int key = keyColumn(c); currentRow_ < c.grid->rowCount() - 1 && key < static_cast<int>(c.cells.size()))
    c.keyField()->set(c.grid->cell(currentRow_, key));
  c.grid->row(currentRow_) = c.cellValues();
  c.grid->changed();
}

MaintenanceScreen::RowMark MaintenanceScreen::markRow(const Level& c, int row) const {
  if (!c.grid || c.grid->rowCount() == 0) return {row};
  row = std::clamp(row, 0, c.grid->rowCount() - 1);
  if (row == c.grid->rowCount() - 1) return {row, true};
  return {row, false, c.grid->cell(row, keyColumn(c))};
}

int MaintenanceScreen::rowOf(const Level& c, const RowMark& mark) const {
  if (!c.grid || c.grid->rowCount() == 0) return mark.row;
  const int last = c.grid->rowCount() - 1;
  if (mark.last) return last;
  const int column = keyColumn(c);
  for (int r = 0; r < last; ++r)
    if (c.grid->cell(r, column) == mark.key) return r;
  return std::clamp(mark.row, 0, last);
}

namespace {
// Set while it lives.
class Escaping {
 public:
  explicit Escaping(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
  ~Escaping() { flag_ = was_; }
  Escaping(const Escaping&) = delete;
  Escaping& operator=(const Escaping&) = delete;

 private:
  bool& flag_;
  bool was_;
};

bool isBelow(const Level& level, const Level& above) {
  for (const Level* p = level.parent; p; p = p->parent)
    if (p == &above) return true;
  return false;
}
}  // namespace

// A row left is written before the levels' own leave rules run, so that they see it. A leave
// that writes nothing (Esc, or any from a second key level) drops what it drops first, so that
// the rules' message speaks of what the window shows; a stored row's changes are held once
// the rules let the focus go.
bool MaintenanceScreen::leaveRowThen(const std::function<bool()>& leaveRules) {
  if (escaping_ || current_->single)
    dropUnwritten(false);
  else if (!holdRow())
    return false;
  if (!leaveRules()) return false;
  if (escaping_) holdRow();
  return true;
}

void MaintenanceScreen::dropUnwritten(bool stored) {
  Level& c = *current_;
  if (c.single) {
    if (c.mode == Mode::Insert) dropNewEntry(c);
    return;
  }
  if (!c.grid || currentRow_ < 0) return;
  for (auto* f : c.fields) f->dropRefused();
  if (stored || c.mode == Mode::Insert) setRow(currentRow_);
  // A new row dropped begins again at its first cell, should the focus stay in the grid.
  if (c.mode != Mode::Insert || !focused() || !c.owns(focused())) return;
  auto first = std::find_if(c.fields.begin(), c.fields.end(), [](Field* f) { return f->enterable(); });
  if (first != c.fields.end()) setFocus(*first);
}

// Nothing of a second key level is written on the way up from it: a new row typed there
// goes, and the level waits empty for the next one.
void MaintenanceScreen::dropNewEntry(Level& level) {
  for (std::size_t i = level.fixedKeys; i < level.keys.size(); ++i) level.keys[i]->reset();
  clearLevel(level, true);
  for (auto* f : level.fields) f->discard();
  loadChildren(level);
}

bool MaintenanceScreen::leaveUpTo(Level& to) {
  const bool left = leaveRowThen([&] {
    for (Level* l = current_; l && l != &to; l = l->parent)
      if (l->afterLevel && !l->afterLevel()) return false;
    return true;
  });
  if (!left) return false;
  current_ = &to;
  currentRow_ = -1;
  return true;
}

bool MaintenanceScreen::enterGrid(Level& child, int row) { return enterLevel(child, row, nullptr); }

// The rows may be read again on the way in (the key above them validated again), in another
// order; back on a row held, the cursor moves on from it to the row clicked.
bool MaintenanceScreen::enterShownRow(Level& child, int row) {
  const RowMark aim = markRow(child, row);
  if (!enterLevel(child, row, nullptr, &aim)) return false;
  if (current_ != &child || !child.grid || child.single) return true;
  if (const int at = rowOf(child, aim); at != currentRow_) moveRow(at);
  return true;
}

bool MaintenanceScreen::enterLevel(Level& child, int row, Field* target, const RowMark* aim) {
  const bool fromParent = current_ != &child;
  const bool fromBelow = fromParent && isBelow(*current_, child);
  if (fromBelow) {
    // Up from the level's sub-grid: nothing above it is validated again.
    if (!leaveUpTo(child)) return false;
  } else if (fromParent) {
    if (current_->isChild() && !isBelow(child, *current_)) {
      // From a sibling: the row left and its after-level step, as on the way up.
      if (!leaveRowThen([this] { return !current_->afterLevel || current_->afterLevel(); })) return false;
      currentRow_ = -1;
    }
    Level& h = *child.parent;
    // A grid below a second key level, from above it: through that level first.
    if (h.isChild() && current_ != &h && !enterLevel(h, 0, nullptr)) return false;
    if (!runTo(h, static_cast<int>(h.fields.size()))) return false;
    current_ = &child;
    child.newKey.clear();  // come in afresh: a new row is begun again
  }
  if (child.single) {
    linkParentKeys(child);
    if (fromParent && child.afterInsert) clearAfterInsert(child, target ? *target : *firstKey(child));
    setMode(child, readByKey(child, child.modeRead()).ok() ? Mode::Update : Mode::Insert);
    focusLevelKey(child);
  } else {
    if (fromParent && child.heldRow >= 0 && child.heldRow < child.grid->rowCount() - 1) {
      // Back on the row left with its changes: they stay, to be written or dropped.
      currentRow_ = child.heldRow;
      child.grid->setCurrent(currentRow_);
      child.mode = Mode::Update;
      runtime::statusBar().setMode(modeWord(child.mode));
      child.lastValidated = child.indexOf(child.keyField()) - 1;
    } else {
      setRow(aim ? rowOf(child, *aim) : row);
    }
    child.heldRow = -1;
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

// The grid row the focus leaves for another level: a changed row is written, or refuses
// the leave, whatever the road but Esc. What is left unwritten (by Esc) goes from a new
// row; a stored row's changes stay on show and are held for the way back. A text a cell
// refused is no change: Esc drops it, and the cell shows its value again.
bool MaintenanceScreen::holdRow() {
  Level& c = *current_;
  if (!c.grid || c.single || currentRow_ < 0) return true;
  if (!escaping_ && !writeRowLeft(c)) return false;
  if (escaping_)
    for (auto* f : c.fields) f->dropRefused();
  if (c.mode == Mode::Insert) {
    setRow(currentRow_);
  } else if (anyChanged(c)) {
    storeRow();
    c.heldRow = currentRow_;
  }
  return true;
}

// A changed row the cursor leaves is validated and written; a stored row whose key was
// typed over is left as stored (the typed key is another row's), and so is one whose key cell
// holds a text it could not read: that text goes unsaid.
bool MaintenanceScreen::writeRowLeft(Level& c) {
  if (!rowChanged(c)) return true;
  const int last = c.grid->rowCount() - 1;
  Field* key = c.keyField();
  if (currentRow_ != last && (key->refused() || key->value() != c.grid->cell(currentRow_, keyColumn(c)))) {
    key->dropRefused();
    return true;
  }
  return runTo(c, static_cast<int>(c.fields.size()));
}

void MaintenanceScreen::clearAfterInsert(Level& level, Field& at) {
  level.afterInsert = false;
  auto from = std::find(level.keys.begin() + level.fixedKeys, level.keys.end(), &at);
  if (from == level.keys.end()) from = level.keys.begin() + level.fixedKeys;
  for (auto k = from; k != level.keys.end(); ++k) {
    (*k)->reset();
    for (const auto& l : level.lookups)
      if (l.field == (*k)->name())
        for (const auto& name : l.fill) field(name).reset();
  }
  for (auto* f : level.fields) f->discard();
  setMode(level, Mode::Insert);
  loadChildren(level);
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
  // The row left, written, may read the rows again in another order.
  const RowMark aim = markRow(c, row);
  const int last = c.grid->rowCount() - 1;
  if (currentRow_ == last && rowOf(c, aim) != last) {
    // A new row left for another row before it was written is emptied: nothing of it is
    // validated, a refusal it met included, and the cursor goes to the row aimed at.
    for (auto* f : c.fields) f->dropRefused();
  } else if (!writeRowLeft(c)) {
    return false;
  }
  setRow(rowOf(c, aim));
  return true;
}

bool MaintenanceScreen::leaveGrid() {
  Level& c = *current_;
  if (!c.isChild()) return true;
  Escaping escaping(escaping_);
  if (c.next) return enterGrid(*c.next, 0);
  // Below a second key level: up to its first key.
  if (!c.single && c.parent->single) return enterGrid(*c.parent, 0);
  // The row left goes as on every way up (a new row dropped, a stored row's changes held),
  // so that nothing the grid no longer shows stays counted as typed.
  if (!leaveUpTo(header())) return false;
  focusKey();
  return true;
}

}  // namespace screens
