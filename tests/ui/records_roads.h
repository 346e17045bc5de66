#pragma once
// A record of the registry driven in its window by every road out of a typed value: the roads
// and how each leaves what was typed, how the walk puts values into fields and cells, the
// questions answered No and judged by their rules, where the keys go after a box, and the
// verdict on what was stored.
#include <QEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "db/statement.h"
#include "runtime/args.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/records_rows.h"
#include "tests/ui/records_scene.h"
#include "tests/ui/records_values.h"
#include "tests/ui/window.h"
#include "ui/screendialog.h"

namespace roadtest {

using runtime::Field;
using screens::Level;
using screens::MaintenanceScreen;

// Kept: what the window shows is stored; Dropped: the road drops it; Refused: the road
// ends on a text the field refuses, and the record is not stored.
enum class Then { Kept, Dropped, Refused };
// A road that closes the record: by the main window's close box, or at the session's end.
enum class Closes { No, Box, Session };
// How the road puts its values into the record's lines and cells (texts, numbers, dates,
// pictures): typed, or pasted with a trailing line break (dropped: the field takes the rest,
// as typed), or with a tab inside (refused at the field, by every line as it is pasted: the
// walk, and the road at its own field, then type the value).
enum class Entry { Typed, PastedWithBreak, PastedWithTab };

// What a field says of a tab in what it is given.
inline constexpr const char* kTabRefused = "El texto contiene una tabulación";

// What a run ends in.
enum class Verdict { Stored, NotStored, Refused };
// The only reasons a run may end without a verdict: the record has no sub-grid; the road
// has no way at the place reached (a grid's arrow in a field, a page tab on a record of one
// page, F4 on a field without a list, a tab pasted into a line that refuses it at once);
// the header takes nothing
// after its key (a product's models, kept in grids alone; a price list, the caller's).
enum class Absent { NoGrid, NoWayHere, NoInput };
inline const char* nameOf(Verdict v) {
  switch (v) {
    case Verdict::Stored: return "stored";
    case Verdict::NotStored: return "not stored";
    case Verdict::Refused: return "refused";
  }
  return "";
}

// Where a question comes up: at a move of the record, on a sub-grid's row, or on the record
// (its header or a second key level) otherwise.
enum class Asked { AtMove, OnRow, OnRecord };
inline const char* nameOf(Asked a) {
  switch (a) {
    case Asked::AtMove: return "at a move";
    case Asked::OnRow: return "on a row";
    case Asked::OnRecord: return "on the record";
  }
  return "";
}

// The questions whose No does something of its own. Every other No leaves the window and
// the record as they were when the box came up: every field's text and value, every grid's
// cells and rows, the keyboard, the record's focus, the page and the mode word.
struct NoRule {
  const char* question;  // the question, or how it begins
  std::optional<Asked> where;  // none: wherever it comes up
  const char* goesBack = nullptr;  // a field that takes back its value as loaded ("keys": the level's keys)
  bool goesOn = false;    // asked in a validation that No lets pass: the cursor goes on with it
  bool toUpdate = false;  // the mode word says update again
  bool toKey = false;     // the cursor goes to the level's key field
};

class EveryRecord : public uitest::WindowTest, public ::testing::WithParamInterface<std::tuple<db::Backend, std::string>> {
 protected:
  db::Backend backend() const override { return std::get<0>(GetParam()); }
  const std::string& module() const { return std::get<1>(GetParam()); }
  void seed() override;

  // Where the value goes and how it is left; false: the road has no way there.
  struct Place {
    ui::ScreenDialog& d;
    MaintenanceScreen& s;
    Field& f;
    bool inGrid;
    int n = 0;                       // the road's number: its samples and keys
    std::function<QString()> showing{};  // what the field or cell shows now
    QString before{};                // what it showed as the road began
    int row = -1;                    // the grid's row typed in
    int* shownRow = nullptr;         // the grid's row `showing` reads: the one typed in, where it is now
  };
  using Leave = std::function<bool(EveryRecord&, Place&)>;
  struct Road {
    const char* name;
    Then then;
    Leave leave;
    Closes closes = Closes::No;
    Entry entry = Entry::Typed;
    bool answersNo = false;  // every question the record asks is answered No
  };

  static std::vector<Road> roads();

  // Out of the row by Tab, which writes it; the record's key clicked (the record read again
  // where the confirm went on to a new one), so that the way back into the grid reads the key
  // again, and with it the rows, in key order; another program's row put before it. Then a
  // click on the row as drawn: the rows are read again under the click, and the row current is
  // still the one clicked, by its key, drawn as current. The menu's Eliminar there asks about
  // it with the grid's keyboard on its cell; No gives the keyboard back there.
  bool clickAfterReload(Place& p);

  void closeWindow();
  // What a road that closes the record notes first: whether the record still shows its value.
  std::function<void()> beforeClose_;
  std::size_t messages_ = 0;  // boxes with an OK: said, not asked
  std::vector<std::string> questions_;  // the questions asked, in order
  bool noToAll_ = false;
  bool moving_ = false;  // a move key is being pressed

  // A question about to be answered No: the window and the record as the box came up, and
  // what its rule needs of that moment; judged once the No has done its work (at the test's
  // next step or the next box).
  struct PendingNo {
    std::string question;
    std::string kind;  // its tally
    Asked where;
    const NoRule* rule;
    QPointer<ui::ScreenDialog> d;
    Scene before;
    std::vector<std::pair<std::string, db::Value>> back;  // the fields that go back, and to what
    std::string keyTarget;  // where the cursor sent to the key field lands
    int from = -1;          // the record's focus, as a field's place in tab order (none: the
                            // step takes the cursor to another level, where it sends it)
  };
  std::optional<PendingNo> pendingNo_;
  // Per question and where it came up: asked, answered No, and judged as its rule says.
  struct NoTally {
    int asked = 0, no = 0, kept = 0;
  };
  std::map<std::string, NoTally> noTally_;

  static int placeOf(const runtime::Screen& s, const Field* f) { return f ? s.indexOf(*f) : -1; }
  // The key field a level's moves send the cursor to: a second key level's own.
  static Field* keyOf(const Level& level) { return level.single ? level.keys[level.fixedKeys] : level.keyField(); }
  void holdNo(QMessageBox& box);
  // The No held, judged by its rule: what it leaves as it was, and what it does.
  void judgeNo();
  std::optional<std::size_t> closeFrom_;  // messages_ when a road's close began

  // After a box or a question: the keys go where the screen on top has its focus, that field
  // or cell drawn as current (its editor kept where it was in edit), and a key typed reaches
  // it. What the key typed is put back as it was, in the window alone: the model never sees it.
  std::optional<std::string> keysAfter_;  // the last box, its keys not judged yet
  bool judgingKeys_ = false;
  std::size_t declined_ = 0;  // questions answered No (or Cancel)
  int keysJudged_ = 0;
  void judgeKeys();
  // Sees a line take a key: it gets the key press and keeps it (a full line takes it all the
  // same and adds nothing).
  class KeyTaken : public QObject {
   public:
    bool taken = false;

   protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::KeyPress) {
        auto* line = static_cast<QLineEdit*>(watched);
        const QString was = line->text();
        const int at = line->cursorPosition();
        line->event(event);
        taken = event->isAccepted() || line->text() != was || line->cursorPosition() != at;
        return true;
      }
      return false;
    }
  };
  // A key typed into a line reaches it; then the line shows again what it showed.
  static void typedAndPutBack(QLineEdit* e, const QString& key);

  bool pressOn(Place&, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);
  // Out of a field by Tab; out of a grid's row by Tab through its cells.
  bool tabOn(Place& p);

  // Where the keyboard is: the widget, its text and the cursor in it.
  struct Cursor {
    QWidget* widget;
    QString text;
    int at;
  };
  Cursor cursor();
  // What the window and the record show of the road's field (its text, its value, its change)
  // and of every other field (their values), and the grid's row.
  struct Seen {
    QString text;
    std::vector<db::Value> values;
    std::vector<bool> changes;
    int row;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen seen(Place& p);
  // Changes the discard question is about: a typed key is none.
  static bool changedOn(MaintenanceScreen& s);
  // A move with changes on the record asks whether to drop them; No leaves the window and
  // the record as they were, and the road goes on.
  bool moveAnsweredNo(Place& p, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier);


  std::string saidSince(std::size_t from) const;
  // The level a field is a column of.
  static Level* levelOf(MaintenanceScreen& s, const Field* at);
  static bool takesCursor(QWidget* w);
  // Another key of the field's type than the one it holds, as typed, and its value.
  static std::optional<std::pair<std::string, db::Value>> otherKey(const Field& key, int n);

  // Changes on the record, then the key of another stored record typed and left by Tab: the
  // discard question, answered No (judged by its rule); then confirmed.
  bool anotherKeyAnsweredNo(Place& p);

  // Confirmed, the record shown again from what is stored (its key typed again where the
  // confirm went on to a new one), every list and box on the way to the road's field given
  // another entry and the field another value; then Eliminar, answered No: what is stored
  // shows again. On a grid's row: the row written, gone back to, changed and Eliminar.
  bool deleteAnsweredNo(Place& p);
  // The record shown again in update mode: its key typed again where the confirm went on to
  // a new record; false where no key can be typed (the caller's, or proposed).
  bool readAgain(Place& p, Level& l);
  db::Value keyValue(Level& l);
  // Another entry of a list, the other state of a box, the first entry preferred (back to
  // its default); then Tab. False: the field is no list nor box.
  bool otherEntry(ui::ScreenDialog& d, Field& at);
  // Another entry of a grid's list cell than the one it holds: the first key opens the
  // cell's list on an entry it begins. False: it gives no other.
  bool otherCellEntry(Field& at);
  std::map<const Field*, std::string> typedInto_;  // the text the run last typed into a field

  // Esc until the screen has closed (a grid's Esc goes back to the header first).
  void leave(ui::ScreenDialog& d);

  // A NUL at the end of what the line edit shows (a full one: in place of its last character).
  static void insertNul(QLineEdit* e);

  // Pastes text into the focused line edit in place of what it shows, as Ctrl+V does.
  void paste(const QString& text);
  // Every line takes a paste: a text's, a number's, a date's, a picture's.
  static bool pastesInto(const Field& f, QWidget* editor);
  // A line that takes any character (a text without a picture of digits): a paste goes in
  // whole, or is refused at once. Any other line takes a paste as typed, key by key, or
  // refuses it at once.
  static bool takesAnyText(const Field& f);
  // A value pasted with its line break into a line that takes only some characters: it
  // shows what typing it shows; where typing left a key out (a digit past the picture's
  // places), the paste is refused with a word instead, and the line keeps what it held.
  void pasteAsTyped(Field& f, QLineEdit* e, const std::string& value);
  // A tab pasted with the value into such a line: refused at once, for what it is, the line
  // as it was and the cursor where it is. False: the cursor went on all the same.
  bool tabRefusedAtPaste(Field& at, QLineEdit* e, const std::string& value, const std::function<bool()>& moved,
                         const char* where);
  // A sample with a tab inside it (or before it, where the field holds one character).
  static QString withTab(const Field& f, const std::string& value);

  // Puts a value into the focused line edit by the road's entry; what it then shows.
  QString enter(Field& f, QLineEdit* e, const std::string& value, Entry entry);

  // The walk's step at a field: a value where it has none (a line edit), another entry of a
  // list, the other state of a box; then Tab. A value the field refuses gives way to the
  // next sample; back at the field again (a rule after it sent the cursor back), the samples
  // after the first. A choice that takes the walk's target away (a box that disables it) is
  // undone. False: the focus stays there.
  bool fillAndLeave(ui::ScreenDialog& d, MaintenanceScreen& s, Field& at, int n, Entry entry, int again,
                    const std::function<bool()>& keeps);

  // A cell of a grid's row: a value where it shows none (the first key opens its editor),
  // put in by the road's entry, another entry of a list, then Tab; a value it refuses gives
  // way to the next sample.
  bool fillCell(ui::ScreenDialog& d, MaintenanceScreen& s, Field& at, int n, Entry entry);

  // What a field's widget shows, as a value of the field (none: it shows none).
  static std::optional<db::Value> shownValue(ui::ScreenDialog& d, const Field& f);

  // (Kept past the record's close: no pointer into it.)
  struct Shown {
    std::string column;
    db::Spec spec;
    std::string mask;
    db::Value value;
  };
  struct Typed {
    std::string table, column;
    db::Spec spec;
    std::string mask;
    std::string header;                    // the record's table
    std::vector<std::pair<std::string, db::Value>> key;  // its key columns and values
    std::size_t parentKeys = 0;            // the level's leading keys that are the record's
    std::vector<std::string> levelKeys;    // the level's key columns
    QString typed, shown;
    std::optional<db::Value> typedValue, shownValue;
    std::vector<Shown> others;             // the record's other fields, as shown when confirmed
    std::size_t boxes = 0;                 // messages shown up to the confirm
    std::string said;                      // the first of them
    bool refusedClose = false;             // the record said something as it was closed
    bool openAfter = false;                // still open after the road
    bool stillShown = false;               // the value still on show in the open record
    std::size_t declined = 0;              // questions answered No from the road on
    bool existed = false;                  // the record was stored before the road
    std::size_t asked = 0;                 // questions asked from the road on
  };
  struct Run {
    std::optional<Typed> typed;
    std::optional<Absent> absent;
    std::string unreached;  // why no verdict, when no legitimate reason
  };

  // Opens the record (as its caller does), types a key, a value in every field on the way
  // to the header's last line edit (or through the first sub-grid's row to its last cell),
  // the road's value there; leaves it by the road, confirms and closes. What the window
  // showed is kept for the verdict; a run that cannot get there says why.
  Run run(const Road& road, bool grid, int n);

  // Types the n-th key, or another the key's rules take: a code of one digit, a code from a
  // least value up, an account's first level (its digit, then zeros).
  bool typeKey(ui::ScreenDialog& d, MaintenanceScreen& s, Field& key, int n);

  // The rows a value typed into a field reads.
  void makeRows(MaintenanceScreen& s, const Field& f, const db::Value& v);

  // How the record's callers open it: with no arguments, or with what the caller passes
  // and the rows it names, made first.
  struct Caller {
    bool opens = false;  // a caller's arguments name the record's key
    std::int64_t code = 0;
    std::string mode;
    runtime::Args args;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, db::Value>>>> rows;
  };
  Caller callerOf(int n);
  void arrangeCaller(Caller& c);
  // The price screen keeps a product's price rows, made when the product is saved: the key
  // typed names one.
  void arrangeKey(MaintenanceScreen& s, const db::Value& key);

  // Rows of the level's table with the column at value, under the record's key.
  std::int64_t countWith(db::Connection& on, const Typed& t, const std::string& column, const db::Spec& spec,
                         const db::Value& value, const std::string& table);
  std::int64_t stored(db::Connection& on, const Typed& t);
  std::int64_t storedTyped(db::Connection& on, const Typed& t);
  std::int64_t recordsStored(db::Connection& on, const Typed& t);

  // What the record's row holds in a column, as the field shows it.
  std::string storedText(db::Connection& on, const Typed& t, const Shown& c);

  // The verdict on what was stored.
  Verdict check(const Road& road, const Typed& t);

  // Every road, on a field and on a cell; what each ended in.
  void everyRoad(bool grid);
  int keys_ = 0;  // each road on a record of its own
  std::map<Verdict, int> verdicts_;
  std::map<Absent, int> absent_;
  int unreached_ = 0;
  std::set<std::string> refusals_;  // what the record said where a road that keeps was refused
};

}  // namespace roadtest
