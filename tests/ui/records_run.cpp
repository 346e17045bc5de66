// A run of one road on a record: opened as its caller opens it, a value in every field on the
// way, the road's value left by the road, confirmed and closed; then the verdict on what was
// stored against what the window showed, for every road on a field and on a cell.
#include <QLineEdit>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "db/schema.h"
#include "db/statement.h"
#include "runtime/call.h"
#include "tests/ui/records_roads.h"

namespace roadtest {

void EveryRecord::closeWindow() {
  if (beforeClose_) beforeClose_();
  closeFrom_ = messages_;
  window_->close();
}

std::string EveryRecord::saidSince(std::size_t from) const {
  std::string out;
  for (std::size_t i = from; i < boxes_.size(); ++i) out += (out.empty() ? "" : " / ") + boxes_[i];
  return out;
}

EveryRecord::Run EveryRecord::run(const Road& road, bool grid, int n) {
  Run out;
  boxes_.clear();
  typedInto_.clear();
  noToAll_ = road.answersNo;
  Caller caller = callerOf(n);
  whenShown(module(), [&](ui::ScreenDialog& d) {
    auto& s = dynamic_cast<MaintenanceScreen&>(d.screen());
    const auto stop = [&](std::string why) {
      if (out.unreached.empty()) out.unreached = std::move(why);
      leave(d);
    };
    const auto absent = [&](Absent why) {
      out.absent = why;
      leave(d);
    };
    const auto isGrid = [](const auto& l) { return l->grid && !l->single; };
    // A record with no grid but a second key level (a level keyed by the header's key and
    // one of its own, shown one at a time) takes the cell's roads there: its key typed.
    Level* second = nullptr;
    if (grid && std::none_of(s.levels().begin(), s.levels().end(), isGrid)) {
      for (const auto& l : s.levels())
        if (!second && l->isChild() && l->single) second = l.get();
      if (!second) return absent(Absent::NoGrid);
    }
    const bool toGrid = grid && !second;
    const auto lastSaid = [&] { return boxes_.empty() ? std::string() : ": " + boxes_.back(); };
    Level& h = *s.levels().front();
    Field* key = h.keyField();
    if (!key) return stop("the record has no key");
    QWidget* keyEditor = d.editorFor(*key);
    // A key the record takes from its caller or proposes itself is not typed.
    const bool keyTyped = keyEditor && focus() == keyEditor;
    const bool keyShownOnly = !key->enterable();
    if (!keyTyped && !keyShownOnly && !s.keyFixed() && !caller.opens)
      return stop("the record does not open on its key field");
    // The header's value goes into its last line edit, so that every field before it has
    // one (a second key level's: into its own); a record that keeps its key alone takes the
    // road's value in the key.
    // (What the walk chooses may disable a field: it is looked for at each step.)
    Level& target = second ? *second : h;
    const auto lastField = [&] {
      Field* out = nullptr;
      for (Field* c : target.fields)
        if (std::find(target.keys.begin(), target.keys.end(), c) == target.keys.end() && c->enterable() &&
            target.owns(c) && std::find(target.columns.begin(), target.columns.end(), c) != target.columns.end() &&
            line(d, c->name().c_str()))
          out = c;
      return out;
    };
    Field* last = lastField();
    // (Not a key within the caller's: its rows are the caller's to make.)
    const bool keyAlone = !grid && !last && keyTyped && h.fixedKeys == 0;
    if (!toGrid && !last && !keyAlone) return absent(Absent::NoInput);
    if (keyTyped && !keyAlone && !typeKey(d, s, *key, n))
      return stop("the record takes none of the keys typed" + lastSaid());
    // On to it (or to the first grid, past a second key level), a value in every field on
    // the way. A box on the way (a warning, or a sample the field refuses) does not end the
    // walk; a field that keeps the focus does.
    const auto onGrid = [&] { return s.currentLevel().grid && !s.currentLevel().single; };
    std::map<Field*, int> visits;
    for (Field* was = nullptr; !keyAlone && !d.finished() && !onGrid() && (toGrid || s.focused() != last) &&
                               s.focused() != was && s.focused() != key && s.focused();) {
      Field* at = was = s.focused();
      last = lastField();
      if (!toGrid && at == last) break;
      // A field the walk comes back to, again and again: the record sends the cursor round.
      if (++visits[at] > 3) return stop("the walk goes round at " + at->name() + lastSaid());
      const auto keeps = [&] { return toGrid || lastField() == last; };
      if (!fillAndLeave(d, s, *at, n, road.entry, visits[at] - 1, keeps))
        return stop("the walk stops at " + at->name() + lastSaid());
    }
    const auto levelOf = [&](Field* at) -> Level* {
      for (auto& l : s.levels())
        if (at && std::find(l->columns.begin(), l->columns.end(), at) != l->columns.end()) return l.get();
      return nullptr;
    };
    // In the grid, the row's cells up to its last one typed in (not one chosen from a
    // list), so that the road leaves a whole row.
    if (grid && onGrid() && !d.finished()) {
      Level& g = s.currentLevel();
      Field* lastCell = nullptr;
      for (Field* c : g.cells)
        if (c->enterable() && c->choiceList().empty() &&
            std::find(g.columns.begin(), g.columns.end(), c) != g.columns.end())
          lastCell = c;
      const int row = s.currentRow();
      std::map<Field*, int> cellVisits;
      while (!d.finished() && &s.currentLevel() == &g && s.currentRow() == row && s.focused() != lastCell) {
        Field* at = s.focused();
        if (!at || ++cellVisits[at] > 3)
          return stop("the walk goes round in the row at " + (at ? at->name() : "") + lastSaid());
        if (!fillCell(d, s, *at, n, road.entry))
          return stop("the walk stops at the cell " + at->name() + lastSaid());
      }
      // The list cells after it get another entry than their default too: the cursor goes
      // on to them past the last cell typed in (given the road's value), and comes back.
      std::vector<Field*> listsAfter;
      for (auto c = std::find(g.cells.begin(), g.cells.end(), lastCell); lastCell && c != g.cells.end(); ++c)
        if (*c != lastCell && (*c)->enterable() && !(*c)->choiceList().empty() &&
            std::find(g.columns.begin(), g.columns.end(), *c) != g.columns.end())
          listsAfter.push_back(*c);
      if (!listsAfter.empty() && !d.finished() && s.focused() == lastCell) {
        if (!fillCell(d, s, *lastCell, n, Entry::Typed))
          return stop("the walk stops at the cell " + lastCell->name() + lastSaid());
        for (Field* list : listsAfter) {
          if (s.focused() != list) break;
          EXPECT_TRUE(otherCellEntry(*list)) << list->name() << ": a key chooses another entry";
          if (list != listsAfter.back()) press(Qt::Key_Tab);
        }
        for (int i = 0; i < 6 && !d.finished() && s.focused() != lastCell && s.currentRow() == row; ++i)
          press(Qt::Key_Backtab);
        if (d.finished() || s.focused() != lastCell)
          return stop("the walk does not come back to the cell " + lastCell->name() + lastSaid());
      }
    }
    Field* f = s.focused();
    Level* level = levelOf(f);
    const bool inGrid = level && level->grid && !level->single;
    if (d.finished()) return stop("the record closed on the way" + lastSaid());
    if (toGrid && !inGrid)
      return stop("the walk does not reach the grid (at " + (f ? f->name() : std::string("no field")) + ")" +
                  lastSaid());
    if (second && level != second)
      return stop("the walk does not reach the second key level (at " + (f ? f->name() : std::string("no field")) +
                  ")" + lastSaid());
    if (!f || (f == key && !keyAlone) || !level || inGrid != toGrid)
      return stop("the walk ends off the field (at " + (f ? f->name() : std::string("no field")) + ")" + lastSaid());
    if (std::find(level->columns.begin(), level->columns.end(), f) == level->columns.end() || samples(*f, n).empty())
      return stop("the walk ends on a field that is no column: " + f->name());
    QTableView* view = inGrid ? d.viewFor(*level->grid) : nullptr;
    QLineEdit* edit = inGrid ? nullptr : line(d, f->name().c_str());
    if (!inGrid && !edit) return stop("the field has no line edit: " + f->name());
    const bool pastable = f->choiceList().empty() && (inGrid || pastesInto(*f, edit));
    if (road.entry != Entry::Typed && !pastable) return absent(Absent::NoWayHere);
    const int row = s.currentRow();
    int column = -1;
    for (int c = 0; view && c < static_cast<int>(level->cells.size()); ++c)
      if (level->cells[c] == f) column = c;
    // The key of the record, or of its second key level where the road is on it.
    Field* ownKey = second ? keyOf(*second) : key;
    const auto showingKey = [&] {
      auto* e = qobject_cast<QLineEdit*>(d.editorFor(*ownKey));
      return e ? e->text().trimmed() : QString();
    };
    // A cell shows its editor's text while it is typed in.
    int shownRow = row;
    const auto showing = [&] {
      if (!view) return withoutBlanks(edit->text());
      const QModelIndex at = view->model()->index(shownRow, column);
      if (auto* open = qobject_cast<QLineEdit*>(view->indexWidget(at))) return withoutBlanks(open->text());
      return withoutBlanks(at.data().toString());
    };
    const std::string value = keyAlone ? keyFor(*f, n + 500) : samples(*f, n).front();
    if (auto v = runtime::parseValue(value, f->spec(), f->maskText())) {
      if (keyAlone) arrangeKey(s, *v);
      makeRows(s, *f, *v);
    }
    // The rows the confirm's look-ups read for what every other field holds.
    for (const auto& l : s.levels())
      for (Field* c : l->fields)
        if (c != f) makeRows(s, *c, c->value());
    if (inGrid) {
      type(value.substr(0, 1).c_str());  // the first key opens the cell's editor
      if (road.entry == Entry::Typed) {
        type(value.substr(1).c_str());
      } else if (auto* open = qobject_cast<QLineEdit*>(focus())) {
        enter(*f, open, value, road.entry);
      }
    } else {
      enter(*f, edit, value, road.entry);
    }
    Place p{d, s, *f, inGrid, n, showing, {}, row, &shownRow};
    Typed t;
    t.table = level->table();
    t.column = columnOf(*f);
    t.spec = f->spec();
    t.mask = f->maskText();
    t.header = h.table();
    // The record's key as the walk left it (typed, given, or proposed by the record).
    for (Field* k : h.keys) t.key.emplace_back(columnOf(*k), k->value());
    if (keyAlone) {
      if (auto v = runtime::parseValue(value, f->spec(), f->maskText())) t.key.back().second = *v;
    }
    t.existed = h.mode == screens::Mode::Update;
    t.parentKeys = level == &h ? 0 : std::min(h.keys.size(), level->keys.size());
    for (Field* k : level->keys) t.levelKeys.push_back(columnOf(*k));
    t.typed = view ? QString::fromStdString(value) : withoutBlanks(edit->text());
    t.typedValue = runtime::parseValue(value, f->spec(), f->maskText());
    // The header's other fields as the window shows them, on every page: the record as confirmed (a record
    // whose key is the road's value has none yet).
    const auto showsHeader = [&] {
      t.others.clear();
      for (Field* c : h.columns)
        if (!keyAlone && c != f && !c->isHidden() && d.editorFor(*c) && !d.editorFor(*c)->isHidden())
          if (auto v = shownValue(d, *c)) t.others.push_back({columnOf(*c), c->spec(), c->maskText(), *v});
    };
    showsHeader();
    const QString before = showing(), keyBefore = showingKey();
    p.before = before;
    closeFrom_.reset();
    const std::size_t saidBefore = messages_, askedBefore = questions_.size(), declinedBefore = declined_;
    boxes_.clear();
    std::optional<bool> shownAtClose;
    beforeClose_ = [&] {
      if (d.finished()) return;
      const QString now = showing();
      auto a = runtime::parseValue(now.toStdString(), t.spec, t.mask);
      auto b = runtime::parseValue(before.toStdString(), t.spec, t.mask);
      shownAtClose = a && b ? *a == *b : now == before;
    };
    const bool left = road.leave(*this, p);
    beforeClose_ = {};
    if (!left) return absent(Absent::NoWayHere);
    judgeNo();
    t.refusedClose = closeFrom_ && messages_ > *closeFrom_;
    t.openAfter = !d.finished();
    // What the user saw last before the record was confirmed: a road that confirmed it
    // (a new record waits: its key cleared, or the next one proposed) or closed the screen
    // saw it before it left. A move to another record shows that one.
    const bool confirmed =
        d.finished() ||
        (showingKey() != keyBefore && (blank(*ownKey, showingKey()) || target.mode == screens::Mode::Insert));
    t.shown = confirmed ? before : showing();
    // Confirmed here where the road did not: a warning on the way is no end.
    if (!confirmed && road.then == Then::Kept && !d.finished()) press(Qt::Key_C, Qt::AltModifier);
    t.boxes = messages_ - saidBefore;
    t.asked = questions_.size() - askedBefore;
    t.declined = declined_ - declinedBefore;
    if (!boxes_.empty()) t.said = boxes_.front();
    t.shownValue = runtime::parseValue(t.shown.toStdString(), t.spec, t.mask);
    if (!d.finished()) {
      // As values: a masked number is shown in its mask once left.
      const QString now = showing();
      auto a = runtime::parseValue(now.toStdString(), t.spec, t.mask);
      t.stillShown = a && t.shownValue ? *a == *t.shownValue : now == t.shown;
    } else {
      // A road that closed the record: what it showed as the close began.
      t.stillShown = shownAtClose.value_or(false);
    }
    if (t.shownValue && controlIn(t.shown)) t.shownValue.reset();
    // Still on the record (a grid's row written under it): back on the header, as it shows
    // then, what the grid's rules made of it included.
    if (!d.finished() && showingKey() == keyBefore) {
      if (s.currentLevel().isChild()) press(Qt::Key_Escape);
      if (!d.finished() && showingKey() == keyBefore) showsHeader();
    }
    leave(d);
    judgeNo();
    judgeKeys();  // a box on the way out: the record is closed by now, or its keys are judged
    out.typed = t;
  });
  try {
    arrangeCaller(caller);
    runtime::call(module(), caller.args);
  } catch (const std::exception& e) {
    ADD_FAILURE() << module() << " throws: " << e.what();
    out.typed.reset();
    out.unreached = std::string("an exception: ") + e.what();
  }
  noToAll_ = false;
  answers_.clear();
  return out;
}

void EveryRecord::makeRows(MaintenanceScreen& s, const Field& f, const db::Value& v) {
  makeLookedUpRows(s, f, v);
  makeRuleRows(module(), f, v);
}

EveryRecord::Caller EveryRecord::callerOf(int n) {
  Caller c;
  if (module() == "tcolor") {
    // The colour list's Agregar: a new colour, its code proposed from the preferences row.
    c.code = -1;
    c.mode = "INS";
    c.rows = {{"SPRF", {{"SPrfCod", db::Value(std::int64_t{0})}}}};
    return c;
  }
  if (!openedByCaller(module())) return c;
  c.opens = true;
  c.code = n;
  auto screen = runtime::makeScreen(module());
  Level& h = *dynamic_cast<MaintenanceScreen&>(*screen).levels().front();
  // The price screen's key goes on from the product its caller passes.
  if (h.fixedKeys > 0 && h.fixedKeys < static_cast<int>(h.keys.size())) {
    c.opens = false;
    c.rows = {{"PRODUC", {{"Cod_prod", db::Value(c.code)}}}};
  } else {
    c.rows = {{h.table(), {{columnOf(*h.keys.front()), db::Value(c.code)}}}};
  }
  return c;
}

void EveryRecord::arrangeCaller(Caller& c) {
  for (const auto& [table, row] : c.rows) makeRow(table, row);
  if (!c.mode.empty()) c.args = runtime::Args{&c.code, &c.mode};
  else if (!c.rows.empty()) c.args = runtime::Args{&c.code};
}

void EveryRecord::arrangeKey(MaintenanceScreen& s, const db::Value& key) {
  Level& h = *s.levels().front();
  if (h.fixedKeys == 0 || h.fixedKeys >= static_cast<int>(h.keys.size())) return;
  std::vector<std::pair<std::string, db::Value>> row;
  for (Field* k : h.keys) row.emplace_back(columnOf(*k), k->value());
  row.back().second = key;
  // As the product's save makes it: with the list's sale imputation, whose account is there.
  row.emplace_back("Lista_impu", db::Value(db::Decimal(1)));
  makeRow(h.table(), row, h.keys.size());
  makeRow("IMPUTA", {{"Cod_imputa", db::Value(db::Decimal(1))}, {"Cod_rubro", db::Value(std::int64_t{100000000})}},
          1);
  makeRow("RUBROS", {{"Cod_rubro", db::Value(std::int64_t{100000000})}});
  makeRows(s, *h.keyField(), key);
}

std::int64_t EveryRecord::countWith(db::Connection& on, const Typed& t, const std::string& column,
                                    const db::Spec& spec, const db::Value& value, const std::string& table) {
  std::string where = column + " = ?";
  db::Shape shape{{spec}, {db::integer()}};
  std::vector<db::Value> values{value};
  const bool header = table == t.header;
  for (std::size_t i = 0; i < (header ? t.key.size() : t.parentKeys); ++i) {
    if (!header && i >= t.levelKeys.size()) break;
    const std::string& c = header ? t.key[i].first : t.levelKeys[i];
    if (c == column) continue;
    const db::TableDef* def = db::schema().table(table);
    const db::ColumnDef* cd = def ? def->column(c) : nullptr;
    if (!cd) continue;
    where += " AND " + c + " = ?";
    shape.params.push_back(cd->spec);
    values.push_back(t.key[i].second);
  }
  const std::string sql = "SELECT COUNT(*) FROM " + table + " WHERE " + where;
  db::Statement& s = on.declare({"ROADTEST", statementName(sql)}, db::Sql(sql), db::Write::No, shape);
  for (std::size_t i = 0; i < values.size(); ++i) s.set(static_cast<int>(i) + 1, values[i]);
  const db::Status& st = s.firstOnly();
  EXPECT_TRUE(st.ok()) << sql << ": " << st.text;
  return st.ok() ? s.integer(1) : -1;
}

std::int64_t EveryRecord::stored(db::Connection& on, const Typed& t) {
  if (!t.shownValue) return 0;
  return countWith(on, t, t.column, t.spec, *t.shownValue, t.table);
}

std::int64_t EveryRecord::storedTyped(db::Connection& on, const Typed& t) {
  if (!t.typedValue) return 0;
  return countWith(on, t, t.column, t.spec, *t.typedValue, t.table);
}

std::int64_t EveryRecord::recordsStored(db::Connection& on, const Typed& t) {
  if (t.key.empty()) return 0;
  const auto& [column, value] = t.key.back();
  const db::ColumnDef* c = db::schema().table(t.header)->column(column);
  return countWith(on, t, column, c->spec, value, t.header);
}

std::string EveryRecord::storedText(db::Connection& on, const Typed& t, const Shown& c) {
  std::string where;
  db::Shape shape;
  for (const auto& [column, value] : t.key) {
    where += (where.empty() ? "" : " AND ") + column + " = ?";
    shape.params.push_back(db::schema().table(t.header)->column(column)->spec);
  }
  shape.columns = {db::schema().table(t.header)->column(c.column)->spec};
  const std::string sql = "SELECT " + c.column + " FROM " + t.header + " WHERE " + where;
  db::Statement& s = on.declare({"ROADTEST", statementName(sql)}, db::Sql(sql), db::Write::No, shape);
  for (std::size_t i = 0; i < t.key.size(); ++i) s.set(static_cast<int>(i) + 1, t.key[i].second);
  if (!s.firstOnly().ok()) return "no row";
  return "\"" + asShown(c.spec, c.mask, s.value(1)) + "\"";
}

Verdict EveryRecord::check(const Road& road, const Typed& t) {
  SCOPED_TRACE(t.table + "." + t.column + " typed " + t.typed.toStdString() + ", shown " + t.shown.toStdString() +
               (t.said.empty() ? "" : ", box: " + t.said));
  auto other = db_->second();
  // A close the record refuses: the close box leaves it open; the session's end, which
  // cannot wait, rolls back what it had not committed.
  if (t.refusedClose && road.closes == Closes::Box) {
    EXPECT_TRUE(t.openAfter) << "a refused close keeps the record open";
  }
  if (t.refusedClose && road.closes == Closes::Session) {
    EXPECT_EQ(storedTyped(*other, t), 0) << "a refused end of the session commits nothing";
    return Verdict::NotStored;
  }
  if (road.then == Then::Refused) {
    EXPECT_GT(t.boxes, 0u) << "the text is refused";
    EXPECT_TRUE(t.stillShown) << "a refusal keeps the text on show";
    if (t.parentKeys == 0 && !t.existed) {
      EXPECT_EQ(recordsStored(*other, t), 0) << "a record the window shows with a refused text is not stored";
    } else if (auto refused = runtime::parseValue(t.shown.toStdString(), t.spec, t.mask);
               refused && !t.shown.contains(QChar(0))) {
      // (A NUL never reaches the database: the statement layer refuses it.)
      EXPECT_EQ(countWith(*other, t, t.column, t.spec, *refused, t.table), 0)
          << "a row the window shows with a refused text is not stored with it";
    }
    return Verdict::Refused;
  }
  if (road.then == Then::Dropped) {
    EXPECT_EQ(storedTyped(*other, t), 0) << "dropped by the road";
    return Verdict::NotStored;
  }
  EXPECT_FALSE(controlIn(t.shown)) << "a field shows no control character";
  EXPECT_TRUE(t.shownValue) << "the window shows no value";
  const std::int64_t n = stored(*other, t);
  // Refused: a box said why (a message, or a question answered No), and the open record
  // still shows the value, not stored. A box alone is no refusal.
  // (A road that closes the record after a refusal judges it as the close began.)
  const bool open = t.openAfter || road.closes != Closes::No;
  if (n == 0 && (t.boxes > 0 || t.declined > 0) && open && t.stillShown) return Verdict::Refused;
  if (n == 0 && (t.boxes > 0 || t.declined > 0)) {
    ADD_FAILURE() << "nothing is stored, and the box is no refusal: the record "
                  << (open ? "no longer shows the value" : "has closed");
    return Verdict::NotStored;
  }
  EXPECT_EQ(n, 1) << "the value shown is the value stored";
  if (n != 1) return Verdict::NotStored;
  // The record's other fields as they were shown.
  if (!t.key.empty()) {
    for (const Shown& c : t.others) {
      const db::ColumnDef* def = db::schema().table(t.header)->column(c.column);
      // Saving a supplier sets its changed mark, whatever the field showed.
      if (!def || (t.header == "ACREED" && c.column == "Actualiza")) continue;
      EXPECT_EQ(countWith(*other, t, c.column, def->spec, c.value, t.header), 1)
          << t.header << "." << c.column << ": what the window showed, " << asShown(c.spec, c.mask, c.value)
          << ", is what is stored: " << storedText(*other, t, c);
    }
  }
  return Verdict::Stored;
}

void EveryRecord::everyRoad(bool grid) {
  for (const Road& road : roads()) {
    const std::string where = std::string(grid ? "a cell, " : "a field, ") + road.name;
    SCOPED_TRACE(where);
    Run r = run(road, grid, ++keys_);
    if (r.typed && r.unreached.empty()) {
      const Verdict v = check(road, *r.typed);
      ++verdicts_[v];
      // ROADTEST_TRACE=1: each run's verdict, for the one who reads why a record fails.
      if (std::getenv("ROADTEST_TRACE"))
        std::printf("  %s: %s, %s typed %s shown %s%s\n", where.c_str(), nameOf(v), r.typed->column.c_str(),
                    r.typed->typed.toStdString().c_str(), r.typed->shown.toStdString().c_str(),
                    r.typed->said.empty() ? "" : (", said " + r.typed->said).c_str());
      if (v == Verdict::Refused && road.then == Then::Kept)
        refusals_.insert(r.typed->said.empty() ? "a question answered No" : r.typed->said);
    } else if (r.absent && r.unreached.empty()) {
      ++absent_[*r.absent];
    } else {
      ADD_FAILURE() << where << ": no verdict: " << r.unreached;
      ++unreached_;
    }
  }
}

}  // namespace roadtest
