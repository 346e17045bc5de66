// How a record's walk puts a value into a field or a cell and leaves it: typed, pasted with a
// line break or a tab, another entry of a list or state of a box; what a field's widget shows
// as a value.
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/ui/records_roads.h"

namespace roadtest {

// Answers true whatever the key did, since the result only says that the place offers this road;
// what came of it is judged elsewhere.
bool EveryRecord::pressOn(Place&, Qt::Key key, Qt::KeyboardModifiers mods) {
  press(key, mods);
  return true;
}

// One Tab leaves a field, but in a grid it may only reach the next cell of the same row. There Tab
// is repeated, up to 12 times more, until the row or level changes, the dialog finishes or a
// message appears.
bool EveryRecord::tabOn(Place& p) {
  const int row = p.s.currentRow();
  const std::size_t said = messages_;
  press(Qt::Key_Tab);
  for (int i = 0; p.inGrid && i < 12 && !p.d.finished() && p.s.currentLevel().isChild() &&
                  p.s.currentRow() == row && messages_ == said;
       ++i)
    press(Qt::Key_Tab);
  return true;
}

// Works by the kind of widget and ends with the Tab that leaves it. The keys go to whatever has
// the focus, so a combo or check box must hold it already. Other editors get no key and return
// false.
bool EveryRecord::otherEntry(ui::ScreenDialog& d, Field& at) {
  QWidget* editor = d.editorFor(at);
  if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->count() > 1) {
    // An entry past the first goes back to index 0, otherwise one Down: index 3 takes three Ups,
    // index 0 moves to 1.
    if (combo->currentIndex() > 0)
      while (combo->currentIndex() > 0) press(Qt::Key_Up);
    else
      press(Qt::Key_Down);
  } else if (qobject_cast<QCheckBox*>(editor)) {
    press(Qt::Key_Space);
  } else if (auto* box = qobject_cast<QGroupBox*>(editor)) {
    for (QRadioButton* r : box->findChildren<QRadioButton*>())
      if (!r->isChecked() && r->isEnabled()) {
        click(r);
        break;
      }
  } else {
    return false;
  }
  if (!d.finished()) press(Qt::Key_Tab);
  return true;
}

// Picks an entry by typing the first letter of its caption. Only the first candidate is tried, and
// the result is whether the shown choice really changed.
bool EveryRecord::otherCellEntry(Field& at) {
  const int was = at.shownChoice();
  const auto& entries = at.choiceList();
  for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
    const QString letter = QString::fromStdString(entries[i].caption).left(1);
    // A caption that is empty or starts with a blank gives no letter to type.
    if (i == was || letter.trimmed().isEmpty()) continue;
    type(letter.toLower().toStdString().c_str());
    return at.shownChoice() != was;
  }
  return false;
}

// Six Escapes at most, as one may close only a list or a cell; a dialog still open after them is
// closed through its screen.
void EveryRecord::leave(ui::ScreenDialog& d) {
  for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
  if (!d.finished()) d.screen().close();
}

void EveryRecord::insertNul(QLineEdit* e) {
  // The length is given because the text would otherwise end at the NUL and come out empty.
  const QString nul = QString::fromUtf8("\0", 1);
  e->end(false);
  e->insert(nul);
  // A line already at its maximum length takes no more, so its last character is selected and the
  // NUL replaces it.
  if (!e->text().contains(nul)) {
    e->cursorBackward(true, 1);
    e->insert(nul);
  }
}

// Goes to the widget with the focus and replaces its whole text, because Ctrl+A selects it first.
// The clipboard's former content is lost.
void EveryRecord::paste(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
  press(Qt::Key_A, Qt::ControlModifier);
  press(Qt::Key_V, Qt::ControlModifier);
}

bool EveryRecord::pastesInto(const Field& f, QWidget* editor) {
  return f.choiceList().empty() && qobject_cast<QLineEdit*>(editor);
}

// Tells whether a pasted text can be compared with the raw value. A mask of nines alone, such as
// "999", says no; an empty mask or one with any other character, such as "99-99", says yes.
bool EveryRecord::takesAnyText(const Field& f) {
  const std::string& mask = f.maskText();
  return f.spec().type == db::Type::Text && f.choiceList().empty() &&
         (mask.empty() || mask.find_first_not_of('9') != std::string::npos);
}

// Types the value first to learn what the field makes of it, then pastes the same value and
// expects the same text. Whether a message must follow depends on whether the typing took every
// digit.
void EveryRecord::pasteAsTyped(Field& f, QLineEdit* e, const std::string& value) {
  // (A picture's places fill with zeros before the digits typed.)
  const auto digits = [](QString text) {
    // Leading zeros go too, so "0042" in the field equals "42" in the value.
    return text.remove(QRegularExpression("[^0-9]")).remove(QRegularExpression("^0+"));
  };
  retype(value.c_str());
  const QString typed = e->text();
  // If the field keeps only 123 of 12345, the digits differ and the paste must be refused with a
  // message.
  const bool whole = digits(typed) == digits(QString::fromStdString(value));
  const std::size_t said = messages_, box = boxes_.size();
  paste(QString::fromStdString(value) + '\n');
  EXPECT_EQ(e->text(), typed) << f.name() << ": a paste goes in as typed, its line break dropped";
  if (whole) {
    EXPECT_EQ(messages_, said) << f.name() << ": a paste it takes says nothing: " << saidSince(box);
  } else {
    EXPECT_GT(messages_, said) << f.name() << ": a paste it cannot take as typed is refused with a word";
  }
}

// Returns true while the cursor is still in place, so the caller may go on to type the value;
// false tells it that the place was left.
bool EveryRecord::tabRefusedAtPaste(Field& at, QLineEdit* e, const std::string& value,
                                    const std::function<bool()>& moved, const char* where) {
  const QString before = e->text();
  const std::size_t said = messages_;
  paste(withTab(at, value));
  // The count must have risen as well, since the last box may be an equal refusal from an earlier
  // paste.
  EXPECT_TRUE(messages_ > said && boxes_.back() == kTabRefused)
      << at.name() << ": a pasted tab is refused at the " << where << " as it is pasted";
  // The focus is asked again rather than using the old pointer, as the paste may have changed
  // which editor is open.
  if (auto* still = qobject_cast<QLineEdit*>(focus())) {
    EXPECT_EQ(still->text(), before) << at.name() << ": a paste refused leaves the " << where << " as it was";
  }
  EXPECT_FALSE(moved()) << at.name() << ": a pasted tab keeps the cursor in the " << where;
  return !moved();
}

QString EveryRecord::withTab(const Field& f, const std::string& value) {
  const QString v = QString::fromStdString(value);
  // "ABC" in a field of width 5 becomes "A", a tab, "BC". A narrower field than 3 or a value of
  // one character gets a lone tab.
  return f.spec().width >= 3 && v.size() >= 2 ? v.left(1) + '\t' + v.mid(1) : QString('\t');
}

// Puts the value in without leaving the field and returns the text then shown. Editors that cannot
// be pasted into are typed into, whatever the entry asks.
QString EveryRecord::enter(Field& f, QLineEdit* e, const std::string& value, Entry entry) {
  const QString v = QString::fromStdString(value);
  if (entry == Entry::Typed || !pastesInto(f, e)) {
    retype(value.c_str());
  } else if (entry == Entry::PastedWithBreak && !takesAnyText(f)) {
    pasteAsTyped(f, e, value);
  } else if (entry == Entry::PastedWithBreak) {
    paste(v + '\n');
    EXPECT_EQ(e->text(), v) << f.name() << ": a paste's trailing line break is dropped";
  } else {
    // Refused as it is pasted, the line as it was; then typed.
    const QString before = e->text();
    const std::size_t said = messages_;
    paste(withTab(f, value));
    EXPECT_TRUE(messages_ > said && boxes_.back() == kTabRefused) << f.name() << ": a pasted tab is refused at once";
    EXPECT_EQ(e->text(), before) << f.name() << ": a paste refused leaves the line as it was";
    retype(value.c_str());
  }
  return e->text();
}

// Returns true as soon as the cursor has left the field or the dialog has finished. Text fields
// try one sample after another until a Tab is accepted; the other widgets try their entries or
// states.
bool EveryRecord::fillAndLeave(ui::ScreenDialog& d, MaintenanceScreen& s, Field& at, int n, Entry entry,
                               int again, const std::function<bool()>& keeps) {
  QWidget* editor = d.editorFor(at);
  const auto moved = [&] { return d.finished() || s.focused() != &at; };
  if (auto* e = qobject_cast<QLineEdit*>(editor)) {
    std::vector<std::string> values = samples(at, n);
    if (again > 0 && !values.empty()) {
      // With three samples and again at 4, the second comes first: 4 % 3 is 1. A repeated visit
      // thus enters another value, even over one already there.
      std::rotate(values.begin(), values.begin() + again % values.size(), values.end());
    } else if (!blank(at, e->text())) {
      if (auto v = valueOf(at, e->text().trimmed())) makeRows(s, at, *v);  // what it came with
      press(Qt::Key_Tab);
      return moved();
    }
    for (const std::string& value : values) {
      if (auto v = runtime::parseValue(value, at.spec(), at.maskText())) makeRows(s, at, *v);
      // Refused at the field, with the text and the cursor kept; then typed.
      if (entry == Entry::PastedWithTab && pastesInto(at, e) && !tabRefusedAtPaste(at, e, value, moved, "field"))
        return true;
      // The tab has already been pasted and refused above, so the value is now typed; passing the
      // entry on would paste the tab a second time.
      enter(at, e, value, entry == Entry::PastedWithTab ? Entry::Typed : entry);
      // Overwritten for each sample, so it ends with the one that was tried last.
      typedInto_[&at] = value;
      press(Qt::Key_Tab);
      if (moved()) return true;
    }
    return false;
  }
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    const int was = combo->currentIndex();
    for (int i = 1 + again; i < combo->count() + again; ++i) {
      // The last entry has none below it, so from there the step goes up.
      press(combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
      // An entry that keeps() turns down is passed over without trying to leave on it.
      if (!keeps()) continue;
      press(Qt::Key_Tab);
      if (moved()) return true;
    }
    while (!keeps() && combo->currentIndex() != was && combo->currentIndex() > 0) press(Qt::Key_Up);
    press(Qt::Key_Tab);
    return moved();
  }
  if (qobject_cast<QCheckBox*>(editor)) {
    press(Qt::Key_Space);
    // A state that keeps() turns down is toggled back. If the Tab then fails to leave, the other
    // state is tried once.
    if (!keeps()) press(Qt::Key_Space);
    press(Qt::Key_Tab);
    if (moved()) return true;
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    return moved();
  }
  if (auto* box = qobject_cast<QGroupBox*>(editor)) {
    const auto radios = box->findChildren<QRadioButton*>();
    for (QRadioButton* r : radios) {
      if (r->isChecked() || !r->isEnabled()) continue;
      click(r);
      press(Qt::Key_Tab);
      if (moved()) return true;
    }
    press(Qt::Key_Tab);
    return moved();
  }
  // A memo that already has text is left as it is; this and any other editor just gets the Tab
  // below.
  if (auto* memo = qobject_cast<QPlainTextEdit*>(editor); memo && memo->toPlainText().trimmed().isEmpty()) {
    const auto values = samples(at, n);
    if (!values.empty()) type(values.front().c_str());
  }
  press(Qt::Key_Tab);
  return moved();
}

bool EveryRecord::fillCell(ui::ScreenDialog& d, MaintenanceScreen& s, Field& at, int n, Entry entry) {
  const auto moved = [&] { return d.finished() || s.focused() != &at; };
  // A list cell gets another entry than its default.
  if (!at.choiceList().empty()) otherCellEntry(at);
  // A cell with a choice or a value already in it is not typed into; its present value gets its
  // rows and the Tab leaves it.
  if (!at.choiceList().empty() || !blank(at, QString::fromStdString(at.text()))) {
    makeRows(s, at, at.value());
    press(Qt::Key_Tab);
    return moved();
  }
  for (const std::string& value : samples(at, n)) {
    if (auto v = runtime::parseValue(value, at.spec(), at.maskText())) makeRows(s, at, *v);
    auto* open = qobject_cast<QLineEdit*>(focus());
    // A line edit whose parent is the dialog itself is not a cell's editor. Typing the first
    // character opens the cell, and the focus is then read again.
    if (!open || open->parentWidget() == &d) {
      type(value.substr(0, 1).c_str());
      open = qobject_cast<QLineEdit*>(focus());
    }
    const bool pastes = open && entry != Entry::Typed && pastesInto(at, open);
    if (pastes && entry == Entry::PastedWithTab) {
      // Refused at the cell, which keeps the cursor; then typed.
      if (!tabRefusedAtPaste(at, open, value, moved, "cell")) return true;
      open = qobject_cast<QLineEdit*>(focus());
    }
    if (open && open->parentWidget() != &d) {
      // Pasted with its line break; typed after a tab's refusal.
      enter(at, open, value, pastes && entry == Entry::PastedWithBreak ? entry : Entry::Typed);
    } else {
      // No cell editor opened, so the first character has already been typed: for "ABC" only "BC"
      // follows "A".
      type(value.substr(1).c_str());
    }
    press(Qt::Key_Tab);
    if (moved()) return true;
  }
  return false;
}

// Reads the widget, not the field's stored value. Choices are matched by position, so the widget's
// entries must stand in the order of choiceList(). Nothing chosen gives nullopt.
std::optional<db::Value> EveryRecord::shownValue(ui::ScreenDialog& d, const Field& f) {
  QWidget* w = d.editorFor(f);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return valueOf(f, withoutBlanks(e->text()));
  if (auto* m = qobject_cast<QPlainTextEdit*>(w)) return valueOf(f, m->toPlainText());
  const auto& list = f.choiceList();
  if (auto* c = qobject_cast<QComboBox*>(w)) {
    const int i = c->currentIndex();
    if (i >= 0 && i < static_cast<int>(list.size())) return list[i].value;
    return std::nullopt;
  }
  if (auto* c = qobject_cast<QCheckBox*>(w)) {
    // With a list, the second entry stands for checked and the first for unchecked; without one
    // the field's type decides between "S" or "N" and 1 or 0.
    if (list.size() >= 2) return list[c->isChecked() ? 1 : 0].value;
    if (f.spec().type == db::Type::Text) return db::Value(std::string(c->isChecked() ? "S" : "N"));
    return db::Value(std::int64_t{c->isChecked() ? 1 : 0});
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) {
    const auto radios = g->findChildren<QRadioButton*>();
    for (qsizetype i = 0; i < radios.size() && i < static_cast<qsizetype>(list.size()); ++i)
      if (radios[i]->isChecked()) return list[static_cast<std::size_t>(i)].value;
  }
  return std::nullopt;
}

// Tries keys until one lets the cursor leave. False means that none did, or that the dialog
// finished on the way.
bool EveryRecord::typeKey(ui::ScreenDialog& d, MaintenanceScreen& s, Field& key, int n) {
  std::vector<std::string> keys = {keyFor(key, n)};
  // Numbers of several sizes are offered because the field may refuse some: n = 12 adds 4, 1000012
  // and 400000000.
  if (key.spec().type != db::Type::Text)
    for (std::int64_t k : {std::int64_t{n % 9 + 1}, 1000000 + std::int64_t{n}, (n % 9 + 1) * std::int64_t{100000000}})
      keys.push_back(std::to_string(k));
  for (const std::string& k : keys) {
    auto v = runtime::parseValue(k, key.spec(), key.maskText());
    // A key that does not fit the field's type or mask is skipped before anything is arranged for
    // it.
    if (!v) continue;
    arrangeKey(s, *v);
    makeRows(s, key, *v);
    retype(k.c_str());
    typedInto_[&key] = k;
    press(Qt::Key_Tab);
    if (d.finished() || s.focused() != &key) return !d.finished();
  }
  return false;
}

}  // namespace roadtest
