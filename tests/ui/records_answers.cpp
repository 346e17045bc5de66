// A record's questions answered No, each judged by its rule: what the No leaves as it was and
// what it does, at a move, over another record's key, at a delete, after the rows were read
// again; and after every box, where the keys go and that a key typed reaches them.
#include <QAbstractItemDelegate>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/records_roads.h"

namespace roadtest {
namespace {

const NoRule kNoRules[] = {
    // A move puts the cursor in the key field before it asks; No does nothing more. (A key
    // the caller gives takes no cursor: the focus goes on past it, once the key is read again.)
    {"¿Descarta modificaciones? (S/N)", Asked::AtMove, nullptr, false, false, true},
    // Another stored key typed: No gives the key back its value as loaded, keeps what the
    // user typed elsewhere, and the validation goes on.
    {"¿Descarta modificaciones? (S/N)", Asked::OnRecord, "keys", true},
    // The record's delete shows the stored values again before it asks; No stops it, back in
    // update mode, with the cursor in the key field.
    {"Realmente desea eliminar estos datos?", Asked::OnRecord, nullptr, false, true, true},
    {"Eliminar toda la información en", Asked::OnRecord, nullptr, false, true, true},
    // A row's delete shows the row as stored before it asks; No stops it, back in update mode.
    {"Realmente desea eliminar estos datos?", Asked::OnRow, nullptr, false, true},
    // Unticking a supplier's lists box: No changes nothing, and the box's validation passes.
    {"¿Desea eliminar las listas de precios asociadas al proveedor?", std::nullopt, nullptr, true},
    // A stored Escala or Personalizada map made Simple: Cancel puts the previous type back,
    // calls nothing, and the type's validation goes on.
    {"Causará la pérdida de la información guardada", std::nullopt, "MapaTipo", true},
};
const NoRule* ruleFor(const std::string& question, Asked where) {
  for (const NoRule& r : kNoRules)
    if (question.rfind(r.question, 0) == 0 && (!r.where || *r.where == where)) return &r;
  return nullptr;
}

}  // namespace

bool EveryRecord::clickAfterReload(Place& p) {
  Level* l = levelOf(p.s, &p.f);
  Level& h = *p.s.levels().front();
  Field* key = h.keyField();
  QWidget* k = key ? p.d.editorFor(*key) : nullptr;
  QTableView* view = l && l->grid ? p.d.viewFor(*l->grid) : nullptr;
  // (A grid under the record itself: its way in reads the record's key again.)
  if (!p.inGrid || !view || l->parent != &h || p.s.keyFixed() || !key->enterable() || !takesCursor(k)) return false;
  const int keyCell = static_cast<int>(std::find(l->cells.begin(), l->cells.end(), l->keyField()) - l->cells.begin());
  const int column = static_cast<int>(std::find(l->cells.begin(), l->cells.end(), &p.f) - l->cells.begin());
  tabOn(p);
  // Refused, the row is not written: the road ends on the refusal.
  if (p.d.finished() || &p.s.currentLevel() != l || p.s.currentRow() == p.row) return true;
  const db::Value clicked = l->grid->cell(p.row, keyCell);
  const auto before = keyBefore(clicked);
  if (!before) return true;
  focus();  // (a click reaches the window once it is the active one again)
  click(k);
  // Kept in the grid by its leave rule, which says why: the road ends there.
  if (p.d.finished() || &p.s.currentLevel() == l) return true;
  // The rows read again for the new record the confirm went on to move the grid's row: no
  // editor opens there to take the keyboard from the key.
  EXPECT_EQ(p.d.focusWidget(), k) << "a click on the key leaves the keyboard in " << keyboardOf(p.d);
  if (!readAgain(p, h)) return true;
  if (p.s.focused() != key) {
    focus();
    click(k);
  }
  std::vector<std::pair<std::string, db::Value>> other;
  for (std::size_t i = 0; i + 1 < l->keys.size(); ++i) other.emplace_back(columnOf(*l->keys[i]), h.keys[i]->value());
  other.emplace_back(columnOf(*l->keyField()), *before);
  makeRow(l->table(), other);
  int drawn = -1;
  for (int r = 0; r < l->grid->rowCount() - 1 && drawn < 0; ++r)
    if (l->grid->cell(r, keyCell) == clicked) drawn = r;
  if (drawn < 0) return ADD_FAILURE() << "the row written is not shown", true;
  const std::size_t said = messages_;
  focus();
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(drawn, column)).center());
  // A click the record refuses (a field on the way in) goes no further, and says why.
  if (p.d.finished()) return true;
  if (&p.s.currentLevel() != l) {
    EXPECT_GT(messages_, said) << "a click on a row of the grid does not take the cursor there, and nothing says why";
    return true;
  }
  const int now = p.s.currentRow();
  EXPECT_EQ(l->grid->cell(now, keyCell), clicked) << "the row current after the click is another than the one clicked";
  EXPECT_EQ(view->currentIndex().row(), now) << "the row drawn as current is not the record's";
  EXPECT_EQ(p.s.focused(), &p.f) << "the click puts the cursor in the cell clicked";
  *p.shownRow = now;
  const std::size_t asked = questions_.size();
  answer(QMessageBox::No);
  menuBar("Eliminar");
  if (questions_.size() == asked) answers_.clear();
  return true;
}

void EveryRecord::holdNo(QMessageBox& box) {
  QMessageBox::StandardButton answer = QMessageBox::NoButton;
  if (!answers_.empty())
    answer = answers_.front();
  else if (answerDefault_)
    answer = box.standardButton(box.defaultButton());
  auto* d = qobject_cast<ui::ScreenDialog*>(box.parentWidget());
  auto* s = d ? dynamic_cast<MaintenanceScreen*>(&d->screen()) : nullptr;
  if (!s) return;
  const Level& level = s->currentLevel();
  const Asked where = moving_ ? Asked::AtMove
                      : level.isChild() && !level.single ? Asked::OnRow
                                                         : Asked::OnRecord;
  const std::string question = box.text().toStdString();
  const std::string kind = question.substr(0, question.find('\n')) + ", " + nameOf(where);
  NoTally& tally = noTally_[kind];
  ++tally.asked;
  if (answer != QMessageBox::No && answer != QMessageBox::Cancel) return;
  ++tally.no;
  ++declined_;
  PendingNo p{question, kind, where, ruleFor(question, where), d, sceneOf(*d, mode()), {}, {}, placeOf(*s, s->focused())};
  if (p.rule && p.rule->goesBack) {
    if (std::string(p.rule->goesBack) == "keys") {
      for (const Field* k : level.keys) p.back.emplace_back(k->name(), k->oldValue());
    } else {
      const Field& f = s->field(p.rule->goesBack);
      p.back.emplace_back(f.name(), f.oldValue());
    }
  }
  if (p.rule && p.rule->toKey) {
    // The header's key, or the first field after it where the key takes no cursor (a key
    // the caller gives); a second key level's first own key.
    const Field* key = keyOf(level);
    for (int i = level.indexOf(key); !level.single && i < static_cast<int>(level.fields.size()); ++i) {
      const Field* f = level.fields[i];
      if (f->enterable() && !(f == key && s->keyFixed())) {
        key = f;
        break;
      }
    }
    p.keyTarget = key ? key->name() : std::string();
  }
  if (std::find(level.fields.begin(), level.fields.end(), s->focused()) == level.fields.end()) p.from = -1;
  pendingNo_ = std::move(p);
}

void EveryRecord::judgeNo() {
  if (!pendingNo_) return;
  PendingNo p = std::move(*pendingNo_);
  pendingNo_.reset();
  SCOPED_TRACE("No to \"" + p.question + "\" " + nameOf(p.where));
  const testing::TestResult& result = *testing::UnitTest::GetInstance()->current_test_info()->result();
  const int parts = result.total_part_count();
  struct Count {
    const testing::TestResult& result;
    int parts;
    int& kept;
    ~Count() { kept += result.total_part_count() == parts; }
  } count{result, parts, noTally_[p.kind].kept};
  if (!p.d) {
    ADD_FAILURE() << "the window is gone after No";
    return;
  }
  const Scene after = sceneOf(*p.d, mode());
  const NoRule none{"", std::nullopt};
  const NoRule& rule = p.rule ? *p.rule : none;
  std::vector<std::string> free;
  for (const auto& [name, value] : p.back) free.push_back(name);
  Scene same = after;
  if (rule.goesOn || rule.toKey) {
    same.keyboard = p.before.keyboard;
    same.focus = p.before.focus;
    same.page = p.before.page;
  }
  if (rule.toUpdate) same.mode = p.before.mode;
  for (const std::string& change : differences(p.before, same, free, true, p.back.empty()))
    ADD_FAILURE() << "No changes what it leaves: " << change;
  if (after.gone) return;
  MaintenanceScreen& s = dynamic_cast<MaintenanceScreen&>(p.d->screen());
  for (const auto& [name, value] : p.back) {
    const Field& f = s.field(name);
    EXPECT_EQ(f.value(), value) << name << ": No gives it back its value as loaded";
    if (QWidget* e = p.d->editorFor(f)) {
      auto shown = valueOf(f, withoutBlanks(shownBy(e)));
      if (qobject_cast<QLineEdit*>(e)) {
        EXPECT_TRUE(shown && *shown == value) << name << ": No shows its value as loaded, not "
                                              << shownBy(e).toStdString();
      }
    }
  }
  if (rule.toUpdate) {
    EXPECT_EQ(after.mode, screens::modeWord(screens::Mode::Update)) << "No puts the record back in update mode";
  }
  if (rule.toKey) {
    EXPECT_EQ(s.focused() ? s.focused()->name() : std::string(), p.keyTarget) << "No sends the cursor to the key";
    if (QWidget* k = s.focused() ? p.d->editorFor(*s.focused()) : nullptr; k && k->focusPolicy() != Qt::NoFocus) {
      EXPECT_EQ(after.keyboard, "the field " + p.keyTarget) << "No sends the keyboard to the key";
    }
  }
  if (rule.goesOn && p.from >= 0) {
    // The validation goes on where the user sent it: forward, never back.
    EXPECT_GE(placeOf(s, s.focused()), p.from) << "No lets the validation go on, not back: " << after.focus;
  }
}

void EveryRecord::judgeKeys() {
  if (!keysAfter_ || judgingKeys_) return;
  const std::string box = *keysAfter_;
  keysAfter_.reset();
  runtime::Screen* s = runtime::activeScreen();
  ui::ScreenDialog* d = s ? host_->dialogFor(*s) : nullptr;
  // Closed, or coming up: no one's turn.
  if (!d || d->finished() || s->isClosed() || !d->interacting()) return;
  judgingKeys_ = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{judgingKeys_};
  Field* f = s->focused();
  SCOPED_TRACE("the keys after \"" + box + "\", at " + (f ? f->name() : std::string("no field")));
  // Where the window keeps its keyboard, whether or not it is the active one yet (the box
  // has handed it back, or not): activating it must not be what puts the keyboard there.
  QWidget* has = d->focusWidget();
  if (!activate(*d)) return ADD_FAILURE() << "the window is not given the keyboard back";
  ++keysJudged_;
  if (QApplication::focusWidget() != has)
    return ADD_FAILURE() << "the keyboard is nowhere in the window until it is activated, and then in "
                         << keyboardOf(*d);
  const auto in = [&](QWidget* w) { return w && has && (has == w || w->isAncestorOf(has)); };
  if (const runtime::Grid* list = s->focusedList()) {
    if (!in(d->viewFor(*list))) ADD_FAILURE() << "the keyboard is in " << keyboardOf(*d) << ", not in the list";
    return;
  }
  // On to the buttons: the keyboard on one of them, and no field's.
  if (!f) {
    if (!qobject_cast<QPushButton*>(has) || has->window() != d)
      ADD_FAILURE() << "no field has the record's focus, and the keyboard is in " << keyboardOf(*d);
    return;
  }
  if (!f->enterable()) return ADD_FAILURE() << "the record's focus is on " << f->name() << ", which takes no input";
  const auto sample = samples(*f, 0);
  const QString key = sample.empty() || sample.front().empty() ? QString() : QString::fromStdString(sample.front()).left(1);
  if (QWidget* editor = d->editorFor(*f)) {
    if (has != editor && !(has && editor->isAncestorOf(has)))
      return ADD_FAILURE() << "the keyboard is in " << keyboardOf(*d) << ", not in " << f->name();
    if (auto* e = qobject_cast<QLineEdit*>(editor); e && !e->isReadOnly() && !key.isEmpty()) typedAndPutBack(e, key);
    return;
  }
  // A cell of a sub-grid: its grid on the cell, or the cell's editor where it is in edit.
  const Level* level = nullptr;
  int column = -1;
  if (auto* m = dynamic_cast<MaintenanceScreen*>(s))
    for (const auto& l : m->levels())
      if (l->grid && !l->single)
        if (auto at = std::find(l->cells.begin(), l->cells.end(), f); at != l->cells.end()) {
          level = l.get();
          column = static_cast<int>(at - l->cells.begin());
        }
  QTableView* view = level ? d->viewFor(*level->grid) : nullptr;
  if (!view) return ADD_FAILURE() << f->name() << " has the record's focus, and neither an editor nor a cell";
  const QModelIndex at = view->model()->index(level->grid->current(), column);
  if (view->currentIndex() != at)
    return ADD_FAILURE() << "the cell drawn as current is at row " << view->currentIndex().row() << ", column "
                         << view->currentIndex().column() << ", not the record's " << f->name() << " in row "
                         << at.row();
  if (QWidget* open = view->indexWidget(at)) {
    if (has != open && !(has && open->isAncestorOf(has)))
      return ADD_FAILURE() << "the cell in edit has not the keyboard, " << keyboardOf(*d) << " has";
    if (auto* e = qobject_cast<QLineEdit*>(open); e && !key.isEmpty()) typedAndPutBack(e, key);
    return;
  }
  if (has != view) return ADD_FAILURE() << "the keyboard is in " << keyboardOf(*d) << ", not in the cell's grid";
  if (!view->selectionModel()->isSelected(at)) ADD_FAILURE() << "the cell is not drawn as current";
  if (key.isEmpty() || !f->choiceList().empty()) return;
  QTest::keyClicks(view, key);
  auto* opened = qobject_cast<QLineEdit*>(view->indexWidget(at));
  if (!opened) return ADD_FAILURE() << "a key typed in the grid opens no editor on the cell";
  EXPECT_TRUE(opened->text().contains(key)) << "the key typed is not in the cell: " << opened->text().toStdString();
  // Put back: the editor goes without a word to the model, and the grid has the keyboard.
  QMetaObject::invokeMethod(view, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, opened),
                            Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::RevertModelCache));
  EXPECT_EQ(QApplication::focusWidget(), view);
}

void EveryRecord::typedAndPutBack(QLineEdit* e, const QString& key) {
  const QString before = e->text();
  const bool modified = e->isModified();
  const int from = e->selectionStart(), length = e->selectedText().size(), at = e->cursorPosition();
  KeyTaken seen;
  e->installEventFilter(&seen);
  QTest::keyClicks(QApplication::focusWidget(), key);
  e->removeEventFilter(&seen);
  EXPECT_TRUE(seen.taken) << "the key typed does not reach the field";
  e->setText(before);
  e->setModified(modified);
  if (from >= 0)
    e->setSelection(from, length);
  else
    e->setCursorPosition(at);
}

EveryRecord::Cursor EveryRecord::cursor() {
  QWidget* w = focus();
  auto* e = qobject_cast<QLineEdit*>(w);
  return {w, e ? e->text() : QString(), e ? e->cursorPosition() : -1};
}

EveryRecord::Seen EveryRecord::seen(Place& p) {
  Seen out{QString(), {}, {}, p.s.currentRow()};
  if (auto* e = qobject_cast<QLineEdit*>(p.d.editorFor(p.f))) out.text = e->text();
  for (const auto& l : p.s.levels())
    for (const Field* f : l->fields) {
      out.values.push_back(f->value());
      out.changes.push_back(f->changed());
    }
  return out;
}

bool EveryRecord::changedOn(MaintenanceScreen& s) {
  for (const auto& l : s.levels())
    for (const Field* f : l->fields)
      if (f->changed() && std::find(l->keys.begin(), l->keys.end(), f) == l->keys.end()) return true;
  return false;
}

bool EveryRecord::moveAnsweredNo(Place& p, Qt::Key key, Qt::KeyboardModifiers mods) {
  // What is typed reaches the record first, as before any key's command.
  p.d.commitTyped();
  const Seen before = seen(p);
  const bool changes = changedOn(p.s);
  const std::size_t asked = questions_.size();
  answer(QMessageBox::No);
  moving_ = true;
  press(key, mods);
  moving_ = false;
  judgeNo();
  const bool onHeader = !p.s.currentLevel().isChild();
  if (questions_.size() == asked) {
    answers_.clear();
    // Moves do nothing in a grid; on the header, changes are there to be asked about (a
    // record on a key of its caller's has moves of its own).
    EXPECT_FALSE(onHeader && p.s.automatic() && !p.s.keyFixed() && changes) << "no discard question";
  } else {
    // No: nothing cleared, moved or written; the move has put the cursor in the key field
    // before it asked, and there it stays.
    EXPECT_EQ(questions_.back(), "¿Descarta modificaciones? (S/N)");
    const Seen after = seen(p);
    EXPECT_EQ(after.text, before.text) << "No leaves the text shown";
    EXPECT_TRUE(after.values == before.values && after.changes == before.changes)
        << "No leaves every value as typed";
    EXPECT_EQ(after.row, before.row) << "No leaves the row";
    Field* key = keyOf(p.s.currentLevel());
    if (QWidget* k = key ? p.d.editorFor(*key) : nullptr; k && k->isEnabled() && k->focusPolicy() != Qt::NoFocus) {
      EXPECT_EQ(focus(), k) << "a move puts the cursor in the key field";
      EXPECT_EQ(p.s.focused(), key) << "a move puts the record's focus in the key field";
    }
  }
  press(Qt::Key_C, Qt::AltModifier);
  return true;
}

Level* EveryRecord::levelOf(MaintenanceScreen& s, const Field* at) {
  for (auto& l : s.levels())
    if (at && std::find(l->columns.begin(), l->columns.end(), at) != l->columns.end()) return l.get();
  return nullptr;
}

bool EveryRecord::takesCursor(QWidget* w) {
  return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
}

std::optional<std::pair<std::string, db::Value>> EveryRecord::otherKey(const Field& key, int n) {
  std::vector<std::string> keys = {keyFor(key, n + 700)};
  if (key.spec().type != db::Type::Text)
    for (std::int64_t k : {std::int64_t{(n + 3) % 9 + 1}, 1000700 + std::int64_t{n}, ((n + 3) % 9 + 1) * std::int64_t{100000000}})
      keys.push_back(std::to_string(k));
  for (const std::string& k : keys) {
    auto v = runtime::parseValue(k, key.spec(), key.maskText());
    if (v && *v != key.value() && runtime::parseValue(asShown(key.spec(), key.maskText(), *v), key.spec(), key.maskText()))
      return std::make_pair(k, *v);
  }
  return std::nullopt;
}

bool EveryRecord::anotherKeyAnsweredNo(Place& p) {
  Level* l = levelOf(p.s, &p.f);
  // A mode the caller fixes reads no typed key.
  if (p.inGrid || !l || !p.s.automatic() || (!l->isChild() && p.s.keyFixed())) return false;
  Field* key = l->keyField();
  QWidget* k = key ? p.d.editorFor(*key) : nullptr;
  if (!key || !key->enterable() || !takesCursor(k)) return false;
  // Typing in a key is no change of the record: there is nothing to discard.
  p.d.commitTyped();
  if (!changedOn(p.s)) return false;
  auto other = otherKey(*key, p.n);
  if (!other) return false;
  std::vector<std::pair<std::string, db::Value>> row;
  for (Field* part : l->keys) row.emplace_back(columnOf(*part), part->value());
  row.back().second = other->second;
  makeRow(l->table(), row);
  makeRows(p.s, *key, other->second);  // and what its key looks up
  const std::size_t asked = questions_.size();
  std::vector<std::string> keys;
  for (const Field* part : l->keys) keys.push_back(part->name());
  const Scene was = sceneOf(p.d, mode());
  click(k);
  retype(other->first.c_str());
  press(Qt::Key_Tab);
  // No: the record shows what it did before the key was typed, the keys given back.
  if (!p.d.finished()) {
    for (const std::string& change : differences(was, sceneOf(p.d, mode()), keys, false))
      ADD_FAILURE() << "No to another record's key leaves the record as it was: " << change;
  }
  EXPECT_EQ(questions_.size(), asked + 1) << "another record's key over changes asks once: " << saidSince(0);
  if (questions_.size() > asked) {
    EXPECT_EQ(questions_[asked], "¿Descarta modificaciones? (S/N)");
  }
  press(Qt::Key_C, Qt::AltModifier);
  return true;
}

bool EveryRecord::deleteAnsweredNo(Place& p) {
  Level* l = levelOf(p.s, &p.f);
  QPushButton* remove = p.d.buttonFor("Eliminar");
  if (!l || !remove) return false;
  press(Qt::Key_C, Qt::AltModifier);
  if (p.d.finished()) return true;
  const QString stored = p.before;
  if (p.inGrid) {
    if (&p.s.currentLevel() != l) return false;
    for (int i = 0; i < 3 && p.s.currentRow() > p.row; ++i) press(Qt::Key_Up);
    if (p.s.currentRow() != p.row || p.s.currentLevel().mode != screens::Mode::Update) return false;
  } else if (!readAgain(p, *l)) {
    return false;
  }
  // On to the road's field again, another entry in each list and box on the way.
  std::map<Field*, int> visits;
  while (!p.d.finished() && p.s.focused() && p.s.focused() != &p.f && ++visits[p.s.focused()] < 2 &&
         visits.size() < 80) {
    Field* at = p.s.focused();
    if (!otherEntry(p.d, *at)) press(Qt::Key_Tab);
  }
  if (p.d.finished() || p.s.focused() != &p.f) return false;
  // Another key typed names another record or row, no change of this one: a key keeps its value.
  const bool key = std::find(l->keys.begin(), l->keys.end(), &p.f) != l->keys.end();
  const auto values = key ? std::vector<std::string>{} : samples(p.f, p.n + 1);
  if (!values.empty() && p.inGrid) {
    type(values.front().substr(0, 1).c_str());  // the first key opens the cell's editor, which takes the rest
    type(values.front().substr(1).c_str());
  } else if (!values.empty()) {
    retype(values.front().c_str());
  }
  const std::size_t asked = questions_.size(), said = messages_;
  p.d.commitTyped();
  click(remove);
  if (p.d.finished()) return true;
  if (questions_.size() == asked) {
    // A delete the record refuses asks nothing, and says why; what it shows then is the
    // record's own rule (kept, or read again), and no No was given.
    EXPECT_GT(messages_, said) << "Eliminar asks or says why not";
    return false;
  }
  EXPECT_TRUE(questions_[asked] == "Realmente desea eliminar estos datos?" ||
              questions_[asked].rfind("Eliminar toda la información en", 0) == 0)
      << questions_[asked];
  // No: what is stored shows again; the change is gone.
  auto a = runtime::parseValue(p.showing().toStdString(), p.f.spec(), p.f.maskText());
  auto b = runtime::parseValue(stored.toStdString(), p.f.spec(), p.f.maskText());
  EXPECT_TRUE(a && b && *a == *b) << "No to the delete shows what is stored, \"" << stored.toStdString()
                                  << "\", not \"" << p.showing().toStdString() << "\"";
  return true;
}

bool EveryRecord::readAgain(Place& p, Level& l) {
  Field* key = l.keyField();
  if (!key) return false;
  if (l.mode == screens::Mode::Update && key->value() == keyValue(l)) return true;
  QWidget* k = p.d.editorFor(*key);
  auto typed = typedInto_.find(key);
  if (typed == typedInto_.end() || !key->enterable() || !takesCursor(k)) return false;
  if (p.s.focused() != key) click(k);
  retype(typed->second.c_str());
  press(Qt::Key_Tab);
  return !p.d.finished() && l.mode == screens::Mode::Update;
}

db::Value EveryRecord::keyValue(Level& l) {
  auto typed = typedInto_.find(l.keyField());
  if (typed == typedInto_.end()) return l.keyField()->value();
  auto v = runtime::parseValue(typed->second, l.keyField()->spec(), l.keyField()->maskText());
  return v ? *v : l.keyField()->value();
}

}  // namespace roadtest
