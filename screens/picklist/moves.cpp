// A pick list under the user's moves: the focus, the filters, the keys and the row moves.
#include "screens/picklist/picklist.h"

#include <algorithm>

#include "runtime/grid.h"

namespace screens {

// Moving down with less than a page loaded below the current row loads another page.
void PickList::goTo(int row) {
  // An empty list has no row to go to, and the clamp below would get an upper bound of -1.
  auto& grid = list();
  if (grid.rowCount() == 0) return;
  // Kept from before the move, so that only a move down reads ahead. With pages of 10 and 20 rows
  // loaded, going from row 9 to 10 leaves 9 rows below and loads another page.
  int from = grid.current();
  while (!allLoaded_ && row >= grid.rowCount()) loadRows(pageRows());
  setCurrent(std::clamp(row, 0, grid.rowCount() - 1));
  if (grid.current() > from && !allLoaded_ && grid.rowCount() - 1 - grid.current() < pageRows())
    loadRows(pageRows());
  tellCap();
}

// Runs the reload that is pending: request_ 0 means none, 2 returns to the current row, any other
// value starts at the first row.
void PickList::refreshPoint() {
  if (request_ == 0) return;
  reload(request_ == 2 ? std::max(0, list().current()) : 0);
}

// A filter's value counts when the filter is left: only a value other than the one last recorded
// asks for a reload, so typing a text and restoring it costs nothing.
void PickList::leaveFocused(bool loading) {
  if (focusedFilter_ < 0) return;
  auto i = static_cast<std::size_t>(focusedFilter_);
  focusedFilter_ = -1;
  const db::Value& v = filters_[i]->value();
  if (v != lastLoaded_[i]) {
    request_ = 1;
    lastLoaded_[i] = v;
    // Left for the list, whose load follows at once, the load reads its rows as it looks.
    if (!loading) foresee();
  }
}

// The filter left is settled before focusedFilter_ changes, since leaveFocused reads the old
// index. A field that is no filter, or cannot be entered, leaves the focus where it was.
void PickList::focus(runtime::Field& field) {
  int i = filterIndex(field);
  if (i < 0 || !field.enterable()) return;
  if (i != focusedFilter_) leaveFocused();
  listFocused_ = false;
  focusedFilter_ = i;
  Screen::focus(field);
}

void PickList::focusFilter(int i) { focus(filter(i)); }

// Typing alone requests no reload; that waits until the filter is left. The answer is whether the
// field took the text.
bool PickList::setFilter(int i, std::string_view text) {
  if (focusedFilter_ != i) focusFilter(i);
  bool ok = filter(i).type(text);
  refresh();
  return ok;
}

bool PickList::setFilter(std::string_view name, std::string_view text) {
  return setFilter(filterIndex(filter(name)), text);
}

void PickList::leaveFilter() {
  leaveFocused();
  refresh();
}

// The list stands after the last filter, at index filterCount(), and from there the search wraps
// to the first enterable filter.
void PickList::tab() {
  int from = listFocused_ ? filterCount() : focusedFilter_;
  for (int i = from + 1; i < filterCount(); ++i)
    if (filters_[i]->enterable()) return focusFilter(i);
  if (!listFocused_) return focusList();
  for (int i = 0; i < filterCount(); ++i)
    if (filters_[i]->enterable()) return focusFilter(i);
}

void PickList::backTab() {
  int from = listFocused_ ? filterCount() : focusedFilter_ < 0 ? 0 : focusedFilter_;
  for (int i = from - 1; i >= 0; --i)
    if (filters_[i]->enterable()) return focusFilter(i);
  focusList();
}

// Leaving comes first, as it may set the request that refreshPoint then runs.
void PickList::focusList() {
  leaveFocused(true);
  listFocused_ = true;
  refreshPoint();
  refresh();
}

void PickList::clickList(int row) {
  leaveFocused(true);
  listFocused_ = true;
  // A pending reload rebuilds the list under the click, which then lands on its first row.
  if (request_ != 0)
    refreshPoint();
  else
    goTo(row);
  refresh();
}

void PickList::doubleClickList(int row) {
  clickList(row);
  doEnter();
}

// With no current row the move counts from row 0.
void PickList::moveRow(int delta) {
  goTo(std::max(0, list().current()) + delta);
  refresh();
}

void PickList::scroll() {
  if (!allLoaded_) loadRows(pageRows());
  tellCap();
  refresh();
}

void PickList::sortBy(int column) {
  list().sortBy(column);
  takeCurrent();
  refresh();
}

// The column is only checked for range; the handler gets the whole grid.
void PickList::headerMenu(int column) {
  if (column < 0 || column >= static_cast<int>(spec_.grid.size())) return;
  if (const auto& handler = runtime::gridMenuHandler()) handler(list(), caption());
}

void PickList::formRefresh() {
  refreshPoint();
  refresh();
}

void PickList::doFirst() { setCurrent(0); }
void PickList::doPrevious() { goTo(list().current() - 1); }
void PickList::doNext() { goTo(list().current() + 1); }

// The load comes before the count, so that the row chosen is the last of all those loaded.
void PickList::doLast() {
  loadRows(-1);
  setCurrent(list().rowCount() - 1);
  tellCap();
}

// Reloads from the first row even when no filter has changed, unlike formRefresh.
void PickList::doRefresh() {
  request_ = 1;
  refreshPoint();
}

bool PickList::key(runtime::Key k) {
  using runtime::Key;
  switch (k) {
    case Key::Enter:
      // ENTER chooses in the list and moves on from a filter.
      if (listFocused_) doEnter();
      else tab();
      break;
    case Key::Tab: tab(); break;
    case Key::BackTab: backTab(); break;
    case Key::Up:
    case Key::Down:
    case Key::PgUp:
    case Key::PgDn: {
      // Row keys act only while the list has the focus.
      if (!listFocused_) return false;
      int step = (k == Key::Up || k == Key::Down) ? 1 : pageRows();
      moveRow(k == Key::Up || k == Key::PgUp ? -step : step);
      break;
    }
    case Key::AltC:
      if (!spec_.altConfirms) return false;
      return Screen::key(k);
    default:
      return Screen::key(k);
  }
  // ENTER may have closed the screen, and then there is nothing to refresh.
  if (!isClosed()) refresh();
  return true;
}

}  // namespace screens
