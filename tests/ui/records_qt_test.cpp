// Every record of the program, every road out of what was typed: a value typed into a
// record's field or a sub-grid's cell, left by a key, a click, a button, the menu, a list
// opened and closed, a question answered No; then confirmed and committed. Every run ends
// in a verdict on what was stored: what the window showed is what the database holds, or
// nothing is stored where the road drops it or the record refused, the value still shown
// and the reason said. A run that ends before a verdict says why, and only a road that the
// record has no way for passes so; a record on which no road stores fails.
#include <QClipboard>
#include <QGuiApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>

#include "app/modules.h"
#include "db/schema.h"
#include "db/statement.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "screens/maintenance/maintenance.h"
#include "tests/support/stderr.h"
#include "tests/ui/records_rows.h"
#include "tests/ui/records_scene.h"
#include "tests/ui/records_values.h"
#include "tests/ui/window.h"

namespace {

using runtime::Field;
using screens::Level;
using screens::MaintenanceScreen;
using namespace roadtest;

// The maintenance screens in the program's registry.
std::vector<std::string> records() {
  app::registerModules();
  std::vector<std::string> out;
  for (const auto& module : runtime::registeredScreens())
    if (auto s = runtime::makeScreen(module); dynamic_cast<MaintenanceScreen*>(s.get())) out.push_back(module);
  return out;
}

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
constexpr const char* kTabRefused = "El texto contiene una tabulación";

// What a run ends in.
enum class Verdict { Stored, NotStored, Refused };
// The only reasons a run may end without a verdict: the record has no sub-grid; the road
// has no way at the place reached (a grid's arrow in a field, a page tab on a record of one
// page, F4 on a field without a list, a tab pasted into a line that refuses it at once);
// the header takes nothing
// after its key (a product's models, kept in grids alone; a price list, the caller's).
enum class Absent { NoGrid, NoWayHere, NoInput };
const char* nameOf(Verdict v) {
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
const char* nameOf(Asked a) {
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

class EveryRecord : public uitest::WindowTest, public ::testing::WithParamInterface<std::tuple<db::Backend, std::string>> {
 protected:
  db::Backend backend() const override { return std::get<0>(GetParam()); }
  const std::string& module() const { return std::get<1>(GetParam()); }
  void seed() override {
    app::registerModules();
    atBox = [this](QMessageBox& box) {
      // A No before this box has done its work.
      judgeNo();
      // Where the keys go once it is answered is judged at the test's next step.
      keysAfter_ = box.text().toStdString();
      if (!asks(box)) {
        ++messages_;
        return;
      }
      // A question takes its default answer, or No where the road says so.
      questions_.push_back(box.text().toStdString());
      const bool okCancel = box.button(QMessageBox::Cancel) && !box.button(QMessageBox::No);
      if (answers_.empty() && noToAll_) answer(okCancel ? QMessageBox::Cancel : QMessageBox::No);
      holdNo(box);
    };
    beforeAct = [this] {
      judgeNo();
      judgeKeys();
    };
    answerDefault_ = true;
    okCancelAsks_ = true;
    // The close box closes the screens as the program's does.
    window_->setShutdownHandler(frame::shutdownHandler);
  }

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

  static std::vector<Road> roads() {
    return {
        {"Tab", Then::Kept, [](EveryRecord& t, Place& p) { return t.tabOn(p); }},
        {"Return", Then::Kept, [](EveryRecord& t, Place& p) { return t.pressOn(p, Qt::Key_Return); }},
        // A changed row left for another is written, a new one too.
        {"Down", Then::Kept,
         [](EveryRecord& t, Place& p) { return p.inGrid && t.pressOn(p, Qt::Key_Down); }},
        {"a click on the key", Then::Kept,
         [](EveryRecord&, Place& p) {
           // The record's, or the second key level's own.
           const Level& at = p.s.currentLevel();
           QWidget* key = p.d.editorFor(at.single ? *keyOf(at) : *p.s.levels().front()->keyField());
           return key && key->isVisible() && key->isEnabled() && key->focusPolicy() != Qt::NoFocus &&
                  (click(key), true);
         }},
        {"a click on another page", Then::Kept,
         [](EveryRecord&, Place& p) {
           QTabWidget* pages = p.d.pages();
           if (!pages || pages->count() < 2) return false;
           QTabBar* bar = pages->tabBar();
           const int other = pages->currentIndex() == 0 ? 1 : 0;
           QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(other).center());
           return true;
         }},
        {"the Confirmar button", Then::Kept,
         [](EveryRecord&, Place& p) {
           QPushButton* b = p.d.buttonFor("Confirmar");
           return b && b->isVisible() && b->isEnabled() && (click(b), true);
         }},
        {"the menu's Confirmar", Then::Kept, [](EveryRecord& t, Place&) { return t.menuConfirm(), true; }},
        {"Alt+C", Then::Kept, [](EveryRecord& t, Place& p) { return t.pressOn(p, Qt::Key_C, Qt::AltModifier); }},
        {"Seleccionar, then Esc", Then::Kept,
         [](EveryRecord& t, Place& p) {
           QPushButton* b = p.d.buttonFor("Seleccionar");
           // The record's pick list, or the second key level's own.
           const Level& at = p.s.currentLevel();
           const std::string& list = at.single ? at.selectModule : p.s.selectModule;
           if (p.inGrid || list.empty() || !b || !b->isVisible() || !b->isEnabled()) return false;
           t.whenShown(list, [&t](ui::ScreenDialog&) { t.press(Qt::Key_Escape); });
           click(b);
           return true;
         }},
        {"F4, then Esc", Then::Kept,
         [](EveryRecord& t, Place& p) {
           if (p.f.promptModule().empty()) return false;
           t.whenShown(p.f.promptModule(), [&t](ui::ScreenDialog&) { t.press(Qt::Key_Escape); });
           t.press(Qt::Key_F4);
           return true;
         }},
        {"F8, answered No", Then::Kept, [](EveryRecord& t, Place& p) { return t.moveAnsweredNo(p, Qt::Key_F8); }},
        {"Ctrl+Home, answered No", Then::Kept,
         [](EveryRecord& t, Place& p) { return t.moveAnsweredNo(p, Qt::Key_Home, Qt::ControlModifier); }},
        {"Alt+C, every question answered No", Then::Kept,
         [](EveryRecord& t, Place& p) { return t.pressOn(p, Qt::Key_C, Qt::AltModifier); }, Closes::No, Entry::Typed,
         true},
        {"another record's key typed over the changes, answered No", Then::Kept,
         [](EveryRecord& t, Place& p) { return t.anotherKeyAnsweredNo(p); }},
        {"Alt+C, the record read again and changed, Eliminar answered No", Then::Kept,
         [](EveryRecord& t, Place& p) { return t.deleteAnsweredNo(p); }, Closes::No, Entry::Typed, true},
        {"pasted with a trailing line break, then Tab", Then::Kept,
         [](EveryRecord& t, Place& p) { return t.tabOn(p); }, Closes::No, Entry::PastedWithBreak},
        {"pasted with a tab, refused, typed, Tab, then Alt+C", Then::Kept,
         [](EveryRecord& t, Place&) {
           t.press(Qt::Key_Tab);
           t.press(Qt::Key_C, Qt::AltModifier);
           return true;
         },
         Closes::No, Entry::PastedWithTab},
        {"a text the field refuses pasted, then a click on another page", Then::Refused,
         [](EveryRecord& t, Place& p) {
           QTabWidget* pages = p.d.pages();
           auto* e = qobject_cast<QLineEdit*>(t.focus());
           if (p.inGrid || p.f.spec().type != db::Type::Text || !e || !pages || pages->count() < 2) return false;
           t.insertNul(e);
           // The click validates the field left, as Tab does; the refusal keeps the page, the
           // field, its text and the cursor.
           const int page = pages->currentIndex();
           const Cursor before = t.cursor();
           const std::size_t said = t.messages_;
           QTabBar* bar = pages->tabBar();
           QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(page == 0 ? 1 : 0).center());
           EXPECT_GT(t.messages_, said) << "a click on a page validates the field it leaves";
           EXPECT_EQ(pages->currentIndex(), page) << "a refusal keeps the page";
           const Cursor after = t.cursor();
           EXPECT_EQ(after.widget, before.widget) << "a refusal keeps the cursor in the field";
           EXPECT_EQ(after.text, before.text) << "a refusal keeps the text";
           EXPECT_EQ(after.at, before.at) << "a refusal keeps the cursor where it was";
           t.press(Qt::Key_C, Qt::AltModifier);
           return true;
         }},
        {"a text the field refuses pasted, Tab, then Alt+C", Then::Refused,
         [](EveryRecord& t, Place& p) {
           auto* e = qobject_cast<QLineEdit*>(t.focus());
           if (p.inGrid || p.f.spec().type != db::Type::Text || !e) return false;
           t.insertNul(e);
           t.press(Qt::Key_Tab);
           t.press(Qt::Key_C, Qt::AltModifier);
           return true;
         }},
        {"Esc", Then::Dropped, [](EveryRecord& t, Place& p) { return t.pressOn(p, Qt::Key_Escape); }},
        {"the main window's close", Then::Dropped, [](EveryRecord& t, Place&) { return t.closeWindow(), true; },
         Closes::Box},
        {"Alt+C, then the main window's close", Then::Kept,
         [](EveryRecord& t, Place& p) {
           t.pressOn(p, Qt::Key_C, Qt::AltModifier);
           return t.closeWindow(), true;
         },
         Closes::Box},
        {"Alt+C, then the session's end", Then::Kept,
         [](EveryRecord& t, Place& p) {
           t.pressOn(p, Qt::Key_C, Qt::AltModifier);
           // Nobody is there to see a refusal: it goes to the standard error, read back here.
           if (t.beforeClose_) t.beforeClose_();
           t.closeFrom_ = t.messages_;
           for (auto& said : testsupport::programErrorLines([] { frame::endSession(); })) {
             t.boxes_.push_back(said);
             ++t.messages_;
           }
           runtime::setDialogs(t.dialogs_.get());
           // The program ends here: whatever is not committed by now is lost.
           const auto& open = runtime::openScreens();
           EXPECT_TRUE(std::all_of(open.begin(), open.end(), [](runtime::Screen* s) { return s->isClosed(); }))
               << "the session's end closes every record";
           return true;
         },
         Closes::Session},
        // (Last: the roads before it keep their numbers, and so their samples.)
        {"Tab, its rows read again under a click on its row, Eliminar answered No", Then::Kept,
         [](EveryRecord& t, Place& p) { return t.clickAfterReload(p); }},
    };
  }

  // Out of the row by Tab, which writes it; the record's key clicked (the record read again
  // where the confirm went on to a new one), so that the way back into the grid reads the key
  // again, and with it the rows, in key order; another program's row put before it. Then a
  // click on the row as drawn: the rows are read again under the click, and the row current is
  // still the one clicked, by its key, drawn as current. The menu's Eliminar there asks about
  // it with the grid's keyboard on its cell; No gives the keyboard back there.
  bool clickAfterReload(Place& p) {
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

  void closeWindow() {
    if (beforeClose_) beforeClose_();
    closeFrom_ = messages_;
    window_->close();
  }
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
  void holdNo(QMessageBox& box) {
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
  // The No held, judged by its rule: what it leaves as it was, and what it does.
  void judgeNo() {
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
  std::optional<std::size_t> closeFrom_;  // messages_ when a road's close began

  // After a box or a question: the keys go where the screen on top has its focus, that field
  // or cell drawn as current (its editor kept where it was in edit), and a key typed reaches
  // it. What the key typed is put back as it was, in the window alone: the model never sees it.
  std::optional<std::string> keysAfter_;  // the last box, its keys not judged yet
  bool judgingKeys_ = false;
  std::size_t declined_ = 0;  // questions answered No (or Cancel)
  int keysJudged_ = 0;
  void judgeKeys() {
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
  static void typedAndPutBack(QLineEdit* e, const QString& key) {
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

  bool pressOn(Place&, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    press(key, mods);
    return true;
  }
  // Out of a field by Tab; out of a grid's row by Tab through its cells.
  bool tabOn(Place& p) {
    const int row = p.s.currentRow();
    const std::size_t said = messages_;
    press(Qt::Key_Tab);
    for (int i = 0; p.inGrid && i < 12 && !p.d.finished() && p.s.currentLevel().isChild() &&
                    p.s.currentRow() == row && messages_ == said;
         ++i)
      press(Qt::Key_Tab);
    return true;
  }

  // Where the keyboard is: the widget, its text and the cursor in it.
  struct Cursor {
    QWidget* widget;
    QString text;
    int at;
  };
  Cursor cursor() {
    QWidget* w = focus();
    auto* e = qobject_cast<QLineEdit*>(w);
    return {w, e ? e->text() : QString(), e ? e->cursorPosition() : -1};
  }
  // What the window and the record show of the road's field (its text, its value, its change)
  // and of every other field (their values), and the grid's row.
  struct Seen {
    QString text;
    std::vector<db::Value> values;
    std::vector<bool> changes;
    int row;
    friend bool operator==(const Seen&, const Seen&) = default;
  };
  Seen seen(Place& p) {
    Seen out{QString(), {}, {}, p.s.currentRow()};
    if (auto* e = qobject_cast<QLineEdit*>(p.d.editorFor(p.f))) out.text = e->text();
    for (const auto& l : p.s.levels())
      for (const Field* f : l->fields) {
        out.values.push_back(f->value());
        out.changes.push_back(f->changed());
      }
    return out;
  }
  // Changes the discard question is about: a typed key is none.
  static bool changedOn(MaintenanceScreen& s) {
    for (const auto& l : s.levels())
      for (const Field* f : l->fields)
        if (f->changed() && std::find(l->keys.begin(), l->keys.end(), f) == l->keys.end()) return true;
    return false;
  }
  // A move with changes on the record asks whether to drop them; No leaves the window and
  // the record as they were, and the road goes on.
  bool moveAnsweredNo(Place& p, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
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


  std::string saidSince(std::size_t from) const {
    std::string out;
    for (std::size_t i = from; i < boxes_.size(); ++i) out += (out.empty() ? "" : " / ") + boxes_[i];
    return out;
  }
  // The level a field is a column of.
  static Level* levelOf(MaintenanceScreen& s, const Field* at) {
    for (auto& l : s.levels())
      if (at && std::find(l->columns.begin(), l->columns.end(), at) != l->columns.end()) return l.get();
    return nullptr;
  }
  static bool takesCursor(QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && w->focusPolicy() != Qt::NoFocus;
  }
  // Another key of the field's type than the one it holds, as typed, and its value.
  static std::optional<std::pair<std::string, db::Value>> otherKey(const Field& key, int n) {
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

  // Changes on the record, then the key of another stored record typed and left by Tab: the
  // discard question, answered No (judged by its rule); then confirmed.
  bool anotherKeyAnsweredNo(Place& p) {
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

  // Confirmed, the record shown again from what is stored (its key typed again where the
  // confirm went on to a new one), every list and box on the way to the road's field given
  // another entry and the field another value; then Eliminar, answered No: what is stored
  // shows again. On a grid's row: the row written, gone back to, changed and Eliminar.
  bool deleteAnsweredNo(Place& p) {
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
  // The record shown again in update mode: its key typed again where the confirm went on to
  // a new record; false where no key can be typed (the caller's, or proposed).
  bool readAgain(Place& p, Level& l) {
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
  db::Value keyValue(Level& l) {
    auto typed = typedInto_.find(l.keyField());
    if (typed == typedInto_.end()) return l.keyField()->value();
    auto v = runtime::parseValue(typed->second, l.keyField()->spec(), l.keyField()->maskText());
    return v ? *v : l.keyField()->value();
  }
  // Another entry of a list, the other state of a box, the first entry preferred (back to
  // its default); then Tab. False: the field is no list nor box.
  bool otherEntry(ui::ScreenDialog& d, Field& at) {
    QWidget* editor = d.editorFor(at);
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && combo->count() > 1) {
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
  // Another entry of a grid's list cell than the one it holds: the first key opens the
  // cell's list on an entry it begins. False: it gives no other.
  bool otherCellEntry(Field& at) {
    const int was = at.shownChoice();
    const auto& entries = at.choiceList();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      const QString letter = QString::fromStdString(entries[i].caption).left(1);
      if (i == was || letter.trimmed().isEmpty()) continue;
      type(letter.toLower().toStdString().c_str());
      return at.shownChoice() != was;
    }
    return false;
  }
  std::map<const Field*, std::string> typedInto_;  // the text the run last typed into a field

  // Esc until the screen has closed (a grid's Esc goes back to the header first).
  void leave(ui::ScreenDialog& d) {
    for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
    if (!d.finished()) d.screen().close();
  }

  // A NUL at the end of what the line edit shows (a full one: in place of its last character).
  static void insertNul(QLineEdit* e) {
    const QString nul = QString::fromUtf8("\0", 1);
    e->end(false);
    e->insert(nul);
    if (!e->text().contains(nul)) {
      e->cursorBackward(true, 1);
      e->insert(nul);
    }
  }

  // Pastes text into the focused line edit in place of what it shows, as Ctrl+V does.
  void paste(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_V, Qt::ControlModifier);
  }
  // Every line takes a paste: a text's, a number's, a date's, a picture's.
  static bool pastesInto(const Field& f, QWidget* editor) {
    return f.choiceList().empty() && qobject_cast<QLineEdit*>(editor);
  }
  // A line that takes any character (a text without a picture of digits): a paste goes in
  // whole, or is refused at once. Any other line takes a paste as typed, key by key, or
  // refuses it at once.
  static bool takesAnyText(const Field& f) {
    const std::string& mask = f.maskText();
    return f.spec().type == db::Type::Text && f.choiceList().empty() &&
           (mask.empty() || mask.find_first_not_of('9') != std::string::npos);
  }
  // A value pasted with its line break into a line that takes only some characters: it
  // shows what typing it shows; where typing left a key out (a digit past the picture's
  // places), the paste is refused with a word instead, and the line keeps what it held.
  void pasteAsTyped(Field& f, QLineEdit* e, const std::string& value) {
    // (A picture's places fill with zeros before the digits typed.)
    const auto digits = [](QString text) {
      return text.remove(QRegularExpression("[^0-9]")).remove(QRegularExpression("^0+"));
    };
    retype(value.c_str());
    const QString typed = e->text();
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
  // A tab pasted with the value into such a line: refused at once, for what it is, the line
  // as it was and the cursor where it is. False: the cursor went on all the same.
  bool tabRefusedAtPaste(Field& at, QLineEdit* e, const std::string& value, const std::function<bool()>& moved,
                         const char* where) {
    const QString before = e->text();
    const std::size_t said = messages_;
    paste(withTab(at, value));
    EXPECT_TRUE(messages_ > said && boxes_.back() == kTabRefused)
        << at.name() << ": a pasted tab is refused at the " << where << " as it is pasted";
    if (auto* still = qobject_cast<QLineEdit*>(focus())) {
      EXPECT_EQ(still->text(), before) << at.name() << ": a paste refused leaves the " << where << " as it was";
    }
    EXPECT_FALSE(moved()) << at.name() << ": a pasted tab keeps the cursor in the " << where;
    return !moved();
  }
  // A sample with a tab inside it (or before it, where the field holds one character).
  static QString withTab(const Field& f, const std::string& value) {
    const QString v = QString::fromStdString(value);
    return f.spec().width >= 3 && v.size() >= 2 ? v.left(1) + '\t' + v.mid(1) : QString('\t');
  }

  // Puts a value into the focused line edit by the road's entry; what it then shows.
  QString enter(Field& f, QLineEdit* e, const std::string& value, Entry entry) {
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

  // The walk's step at a field: a value where it has none (a line edit), another entry of a
  // list, the other state of a box; then Tab. A value the field refuses gives way to the
  // next sample; back at the field again (a rule after it sent the cursor back), the samples
  // after the first. A choice that takes the walk's target away (a box that disables it) is
  // undone. False: the focus stays there.
  bool fillAndLeave(ui::ScreenDialog& d, MaintenanceScreen& s, Field& at, int n, Entry entry, int again,
                    const std::function<bool()>& keeps) {
    QWidget* editor = d.editorFor(at);
    const auto moved = [&] { return d.finished() || s.focused() != &at; };
    if (auto* e = qobject_cast<QLineEdit*>(editor)) {
      std::vector<std::string> values = samples(at, n);
      if (again > 0 && !values.empty()) {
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
        enter(at, e, value, entry == Entry::PastedWithTab ? Entry::Typed : entry);
        typedInto_[&at] = value;
        press(Qt::Key_Tab);
        if (moved()) return true;
      }
      return false;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const int was = combo->currentIndex();
      for (int i = 1 + again; i < combo->count() + again; ++i) {
        press(combo->currentIndex() + 1 < combo->count() ? Qt::Key_Down : Qt::Key_Up);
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
    if (auto* memo = qobject_cast<QPlainTextEdit*>(editor); memo && memo->toPlainText().trimmed().isEmpty()) {
      const auto values = samples(at, n);
      if (!values.empty()) type(values.front().c_str());
    }
    press(Qt::Key_Tab);
    return moved();
  }

  // A cell of a grid's row: a value where it shows none (the first key opens its editor),
  // put in by the road's entry, another entry of a list, then Tab; a value it refuses gives
  // way to the next sample.
  bool fillCell(ui::ScreenDialog& d, MaintenanceScreen& s, Field& at, int n, Entry entry) {
    const auto moved = [&] { return d.finished() || s.focused() != &at; };
    // A list cell gets another entry than its default.
    if (!at.choiceList().empty()) otherCellEntry(at);
    if (!at.choiceList().empty() || !blank(at, QString::fromStdString(at.text()))) {
      makeRows(s, at, at.value());
      press(Qt::Key_Tab);
      return moved();
    }
    for (const std::string& value : samples(at, n)) {
      if (auto v = runtime::parseValue(value, at.spec(), at.maskText())) makeRows(s, at, *v);
      auto* open = qobject_cast<QLineEdit*>(focus());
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
        type(value.substr(1).c_str());
      }
      press(Qt::Key_Tab);
      if (moved()) return true;
    }
    return false;
  }

  // What a field's widget shows, as a value of the field (none: it shows none).
  static std::optional<db::Value> shownValue(ui::ScreenDialog& d, const Field& f) {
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
  Run run(const Road& road, bool grid, int n) {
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

  // Types the n-th key, or another the key's rules take: a code of one digit, a code from a
  // least value up, an account's first level (its digit, then zeros).
  bool typeKey(ui::ScreenDialog& d, MaintenanceScreen& s, Field& key, int n) {
    std::vector<std::string> keys = {keyFor(key, n)};
    if (key.spec().type != db::Type::Text)
      for (std::int64_t k : {std::int64_t{n % 9 + 1}, 1000000 + std::int64_t{n}, (n % 9 + 1) * std::int64_t{100000000}})
        keys.push_back(std::to_string(k));
    for (const std::string& k : keys) {
      auto v = runtime::parseValue(k, key.spec(), key.maskText());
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

  // The rows a value typed into a field reads.
  void makeRows(MaintenanceScreen& s, const Field& f, const db::Value& v) {
    makeLookedUpRows(s, f, v);
    makeRuleRows(module(), f, v);
  }

  // How the record's callers open it: with no arguments, or with what the caller passes
  // and the rows it names, made first.
  struct Caller {
    bool opens = false;  // a caller's arguments name the record's key
    std::int64_t code = 0;
    std::string mode;
    runtime::Args args;
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, db::Value>>>> rows;
  };
  Caller callerOf(int n) {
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
  void arrangeCaller(Caller& c) {
    for (const auto& [table, row] : c.rows) makeRow(table, row);
    if (!c.mode.empty()) c.args = runtime::Args{&c.code, &c.mode};
    else if (!c.rows.empty()) c.args = runtime::Args{&c.code};
  }
  // The price screen keeps a product's price rows, made when the product is saved: the key
  // typed names one.
  void arrangeKey(MaintenanceScreen& s, const db::Value& key) {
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

  // Rows of the level's table with the column at value, under the record's key.
  std::int64_t countWith(db::Connection& on, const Typed& t, const std::string& column, const db::Spec& spec,
                         const db::Value& value, const std::string& table) {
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
  std::int64_t stored(db::Connection& on, const Typed& t) {
    if (!t.shownValue) return 0;
    return countWith(on, t, t.column, t.spec, *t.shownValue, t.table);
  }
  std::int64_t storedTyped(db::Connection& on, const Typed& t) {
    if (!t.typedValue) return 0;
    return countWith(on, t, t.column, t.spec, *t.typedValue, t.table);
  }
  std::int64_t recordsStored(db::Connection& on, const Typed& t) {
    if (t.key.empty()) return 0;
    const auto& [column, value] = t.key.back();
    const db::ColumnDef* c = db::schema().table(t.header)->column(column);
    return countWith(on, t, column, c->spec, value, t.header);
  }

  // What the record's row holds in a column, as the field shows it.
  std::string storedText(db::Connection& on, const Typed& t, const Shown& c) {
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

  // The verdict on what was stored.
  Verdict check(const Road& road, const Typed& t) {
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

  // Every road, on a field and on a cell; what each ended in.
  void everyRoad(bool grid) {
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
  int keys_ = 0;  // each road on a record of its own
  std::map<Verdict, int> verdicts_;
  std::map<Absent, int> absent_;
  int unreached_ = 0;
  std::set<std::string> refusals_;  // what the record said where a road that keeps was refused
};

TEST_P(EveryRecord, WhatTheWindowShowsIsWhatIsStored) {
  everyRoad(false);
  everyRoad(true);
  std::string tally;
  for (const auto& [v, count] : verdicts_) tally += std::string(", ") + nameOf(v) + " " + std::to_string(count);
  std::printf("%s: %d runs%s, no grid %d, no way there %d, no input %d, no verdict %d; the keys judged after %d boxes\n",
              module().c_str(), keys_, tally.c_str(), absent_[Absent::NoGrid], absent_[Absent::NoWayHere],
              absent_[Absent::NoInput], unreached_, keysJudged_);
  for (const auto& said : refusals_) std::printf("  refused: %s\n", said.c_str());
  EXPECT_GT(verdicts_[Verdict::Stored], 0) << module() << ": no road stores on the record";
  // Every question the record asks on its roads is answered No on one of them.
  for (const auto& [question, tally] : noTally_) {
    std::printf("  asked %d, No %d, as its rule says %d: %s\n", tally.asked, tally.no, tally.kept, question.c_str());
    EXPECT_GT(tally.no, 0) << module() << ": never answered No: " << question;
  }
}

INSTANTIATE_TEST_SUITE_P(Records, EveryRecord,
                         ::testing::Combine(::testing::ValuesIn(testsupport::backends()), ::testing::ValuesIn(records())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == db::Backend::Sqlite ? "Sqlite" : "Postgres") +
                                  "_" + std::get<1>(info.param);
                         });

}  // namespace
