// Every record of the program, every road out of what was typed: a value typed into a
// record's field or a sub-grid's cell, left by a key, a click, a button, the menu, a list
// opened and closed, a question answered No; then confirmed and committed. Every run ends
// in a verdict on what was stored: what the window showed is what the database holds, or
// nothing is stored where the road drops it or the record refused, the value still shown
// and the reason said. A run that ends before a verdict says why, and only a road that the
// record has no way for passes so; a record on which no road stores fails.
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "app/modules.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "tests/support/stderr.h"
#include "tests/ui/records_roads.h"

namespace roadtest {

void EveryRecord::seed() {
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

std::vector<EveryRecord::Road> EveryRecord::roads() {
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

namespace {

// The maintenance screens in the program's registry.
std::vector<std::string> records() {
  app::registerModules();
  std::vector<std::string> out;
  for (const auto& module : runtime::registeredScreens())
    if (auto s = runtime::makeScreen(module); dynamic_cast<MaintenanceScreen*>(s.get())) out.push_back(module);
  return out;
}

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
}  // namespace roadtest
