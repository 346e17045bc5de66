// Every record of the program, every road out of what was typed: a value typed into a
// record's field or a sub-grid's cell, left by a key, a click, a button, the menu, a list
// opened and closed; then confirmed and committed. What the window showed is what the
// database holds, or the record said why not (a refusal with the value still shown, or a
// question), or the road is one that drops what was typed (Esc before a confirm).
#include <QTabBar>
#include <QTabWidget>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <regex>

#include "app/modules.h"
#include "db/schema.h"
#include "db/statement.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "screens/maintenance/maintenance.h"
#include "tests/ui/window.h"

namespace {

using runtime::Field;
using screens::Level;
using screens::MaintenanceScreen;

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

// The n-th value of the field's type, one its rules are likely to take: each road types a
// value of its own, so that what each stored is told apart.
std::string sample(const Field& f, int n) {
  const char letter = static_cast<char>('A' + n % 26);
  switch (f.spec().type) {
    case db::Type::Integer:
    case db::Type::Decimal: return std::to_string(n);
    case db::Type::Text: return f.spec().width >= 2 ? std::string("R") + letter : std::string(1, letter);
    default: return {};
  }
}

// Shows nothing, or the empty value of its type (a number's 0).
bool blank(const Field& f, const QString& shown) {
  auto v = runtime::parseValue(shown.trimmed().toStdString(), f.spec(), f.maskText());
  return shown.trimmed().isEmpty() || (v && *v == db::emptyValue(f.spec()));
}

// The table column a field stands for.
std::string columnOf(const Field& f) { return f.columnName().empty() ? f.name() : f.columnName(); }

// The n-th key of the field's type.
std::string keyFor(const Field& f, int n) {
  switch (f.spec().type) {
    case db::Type::Integer:
    case db::Type::Decimal: return std::to_string(n);
    case db::Type::Text: return f.spec().width >= 3 ? "K" + std::to_string(n) : std::string(1, static_cast<char>('A' + n % 26));
    default: return {};
  }
}

// The value a text shows, as an SQL literal of the test's own (none: not a value).
std::optional<std::string> literal(const db::Spec& spec, const std::string& mask, const QString& shown) {
  auto v = runtime::parseValue(shown.toStdString(), spec, mask);
  if (!v) return std::nullopt;
  if (auto* i = std::get_if<std::int64_t>(&*v)) return std::to_string(*i);
  if (auto* d = std::get_if<db::Decimal>(&*v)) return d->toString();
  if (auto* t = std::get_if<std::string>(&*v)) {
    std::string out = "'";
    for (char c : *t) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
  }
  return std::nullopt;
}

// The rows a look-up reads, where its text reads them plainly: "... FROM T WHERE a = ? AND b = ?".
struct Source {
  const db::TableDef* table;
  std::vector<const db::ColumnDef*> columns;
};
std::optional<Source> sourceOf(const std::string& sql) {
  static const std::regex from(R"(\bFROM\s+(\w+)\s+WHERE\s+(.+)$)", std::regex::icase);
  static const std::regex equal(R"(^\s*(\w+)\s*=\s*\?\s*$)");
  static const std::regex conjunction(R"(\s+AND\s+)", std::regex::icase);
  std::smatch m;
  if (!std::regex_search(sql, m, from)) return std::nullopt;
  Source out{db::schema().table(m[1].str()), {}};
  if (!out.table) return std::nullopt;
  const std::string conditions = m[2].str();
  for (std::sregex_token_iterator it(conditions.begin(), conditions.end(), conjunction, -1), end; it != end; ++it) {
    const std::string condition = *it;
    std::smatch c;
    if (!std::regex_match(condition, c, equal) || !out.table->column(c[1].str())) return std::nullopt;
    out.columns.push_back(out.table->column(c[1].str()));
  }
  return out;
}

class EveryRecord : public uitest::WindowTest, public ::testing::WithParamInterface<std::tuple<db::Backend, std::string>> {
 protected:
  db::Backend backend() const override { return std::get<0>(GetParam()); }
  const std::string& module() const { return std::get<1>(GetParam()); }
  void seed() override {
    app::registerModules();
    answerDefault_ = true;
    atBox = [this](QMessageBox& box) {
      if (box.button(QMessageBox::Ok)) ++messages_;
    };
    // The close box closes the screens as the program's does.
    window_->setShutdownHandler(frame::shutdownHandler);
  }

  // Where the value goes and how it is left; false: the road does not apply there.
  struct Place {
    ui::ScreenDialog& d;
    MaintenanceScreen& s;
    Field& f;
    bool inGrid;
  };
  using Leave = std::function<bool(EveryRecord&, Place&)>;
  struct Road {
    const char* name;
    Then then;
    Leave leave;
    Closes closes = Closes::No;
  };

  static std::vector<Road> roads() {
    return {
        {"Tab", Then::Kept, [](EveryRecord& t, Place& p) { return t.tabOn(p); }},
        {"Return", Then::Kept, [](EveryRecord& t, Place& p) { return t.pressOn(p, Qt::Key_Return); }},
        {"Down", Then::Kept,
         [](EveryRecord& t, Place& p) { return p.inGrid && t.pressOn(p, Qt::Key_Down); }},
        {"a click on the key", Then::Kept,
         [](EveryRecord&, Place& p) {
           QWidget* key = p.d.editorFor(*p.s.levels().front()->keyField());
           return key && key->isVisible() && (click(key), true);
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
           if (p.inGrid || p.s.selectModule.empty() || !b || !b->isVisible() || !b->isEnabled()) return false;
           t.whenShown(p.s.selectModule, [&t](ui::ScreenDialog&) { t.press(Qt::Key_Escape); });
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
        {"a text the field refuses pasted, Tab, then Alt+C", Then::Refused,
         [](EveryRecord& t, Place& p) {
           auto* e = qobject_cast<QLineEdit*>(t.focus());
           if (p.inGrid || p.f.spec().type != db::Type::Text || !e) return false;
           const QString nul = QString::fromUtf8("\0", 1);
           e->end(false);
           e->insert(nul);
           // A full field takes it in place of its last character.
           if (!e->text().contains(nul)) {
             e->cursorBackward(true, 1);
             e->insert(nul);
           }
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
           t.closeFrom_ = t.messages_;
           for (auto& said : t.stderrOf([] { frame::endSession(); })) {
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
    };
  }

  // Before a value is typed into a field that a look-up reads: the row it looks for, so that
  // what is typed passes on to the write (the fixture database holds none). A look-up of
  // the record's own tables is left alone: its row would be the record typed.
  void seedLookups(MaintenanceScreen& s, const Field& f, const std::string& text) {
    auto typed = runtime::parseValue(text, f.spec(), f.maskText());
    if (!typed) return;
    for (const auto& level : s.levels())
      for (const auto& l : level->lookups) {
        const std::vector<std::string> params = l.params.empty() ? std::vector<std::string>{l.field} : l.params;
        if (std::find(params.begin(), params.end(), f.name()) == params.end()) continue;
        auto source = sourceOf(l.sql);
        if (!source || source->columns.size() != params.size()) continue;
        const bool own = std::any_of(s.levels().begin(), s.levels().end(),
                                     [&](const auto& o) { return db::schema().table(o->table()) == source->table; });
        if (own) continue;
        seedRow(*source, params, [&](const std::string& name) { return name == f.name() ? *typed : s.field(name).value(); });
      }
  }
  void seedRow(const Source& source, const std::vector<std::string>& params,
               const std::function<db::Value(const std::string&)>& valueOf) {
    std::string where, names, marks;
    db::Shape shape;
    for (const db::ColumnDef* c : source.columns) {
      where += (where.empty() ? "" : " AND ") + c->name + " = ?";
      names += (names.empty() ? "" : ", ") + c->name;
      marks += marks.empty() ? "?" : ", ?";
      shape.params.push_back(c->spec);
    }
    const std::string count = "SELECT COUNT(*) FROM " + source.table->name + " WHERE " + where;
    const std::string insert = "INSERT INTO " + source.table->name + " (" + names + ") VALUES (" + marks + ")";
    const auto name = [](const std::string& sql) { return "S" + std::to_string(std::hash<std::string>{}(sql) % 1000000007); };
    db::Shape counted = shape;
    counted.columns = {db::integer()};
    db::Statement& there = db::declare("ROADTEST", name(count).c_str(), count, counted);
    for (std::size_t i = 0; i < params.size(); ++i) there.set(static_cast<int>(i) + 1, valueOf(params[i]));
    if (!there.firstOnly().ok() || there.integer(1) > 0) return;
    db::Statement& add = db::declare("ROADTEST", name(insert).c_str(), insert, shape, db::Write::Yes);
    for (std::size_t i = 0; i < params.size(); ++i) add.set(static_cast<int>(i) + 1, valueOf(params[i]));
    // Committed at once unless the record has writes pending: those are the record's to commit.
    const bool pending = db::conn().inTransaction();
    if (add.execute().ok() && !pending) {
      EXPECT_TRUE(db::conn().commit().ok());
    }
  }

  // The lines the program wrote to the standard error while run ran.
  static std::vector<std::string> stderrOf(const std::function<void()>& run) {
    std::fflush(stderr);
    std::FILE* out = std::tmpfile();
    const int saved = ::dup(2);
    ::dup2(::fileno(out), 2);
    run();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::rewind(out);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, out)) {
      std::string line(buffer);
      if (line.rfind("quorvel: ", 0) == 0) lines.push_back(line.substr(9, line.find_last_not_of('\n') - 8));
    }
    std::fclose(out);
    return lines;
  }

  void closeWindow() {
    closeFrom_ = messages_;
    window_->close();
  }
  std::size_t messages_ = 0;  // boxes with an OK: said, not asked
  std::optional<std::size_t> closeFrom_;  // messages_ when a road's close began

  bool pressOn(Place&, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    press(key, mods);
    return true;
  }
  // Out of a field by Tab; out of a grid's row by Tab through its cells.
  bool tabOn(Place& p) {
    const int row = p.s.currentRow();
    press(Qt::Key_Tab);
    for (int i = 0; p.inGrid && i < 12 && !p.d.finished() && p.s.currentLevel().isChild() &&
                    p.s.currentRow() == row && boxes_.empty();
         ++i)
      press(Qt::Key_Tab);
    return true;
  }

  // Esc until the screen has closed (a grid's Esc goes back to the header first).
  void leave(ui::ScreenDialog& d) {
    for (int i = 0; i < 6 && !d.finished(); ++i) press(Qt::Key_Escape);
    if (!d.finished()) d.screen().close();
  }

  struct Typed {
    std::string table, column;
    std::string header, key, keyText;  // the record's table, key column and key
    db::Spec spec;  // the field's, which goes with its screen
    std::string mask;
    QString typed, shown;
    std::size_t boxes = 0;  // boxes shown up to the confirm
    bool refusedClose = false;  // the record said something as it was closed
    bool openAfter = false;     // still open after the road
  };

  // Opens the record, types into the header's first field after the key (or the first
  // sub-grid's first cell), leaves it by the road, confirms and closes.
  std::optional<Typed> run(const Road& road, bool grid, int n) {
    std::optional<Typed> out;
    boxes_.clear();
    whenShown(module(), [&](ui::ScreenDialog& d) {
      auto& s = dynamic_cast<MaintenanceScreen&>(d.screen());
      Level& h = *s.levels().front();
      Field* key = h.keyField();
      QWidget* keyEditor = key ? d.editorFor(*key) : nullptr;
      const std::string keyText = key ? keyFor(*key, n) : std::string();
      if (!keyEditor || focus() != keyEditor || keyText.empty() || h.keys.size() != 1) return leave(d);
      retype(keyText.c_str());
      press(Qt::Key_Tab);
      // The header's value goes into its last field, so that every field before it has one.
      Field* last = nullptr;
      for (Field* c : h.fields)
        if (c != key && c->enterable() && h.owns(c) &&
            std::find(h.columns.begin(), h.columns.end(), c) != h.columns.end() && line(d, c->name().c_str()))
          last = c;
      // On to it (or to the first grid), a value in every field on the way that has none.
      // A box on the way (a warning, or a sample the field refuses) does not end the walk;
      // a field that keeps the focus does.
      for (Field* was = nullptr; !d.finished() && !s.currentLevel().isChild() && (grid || s.focused() != last) &&
                                 s.focused() != was && s.focused() != key && s.focused();) {
        Field* at = was = s.focused();
        QLineEdit* e = line(d, at->name().c_str());
        if (e && !sample(*at, n).empty() && blank(*at, e->text())) {
          seedLookups(s, *at, sample(*at, n));
          retype(sample(*at, n).c_str());
        } else if (e) {
          seedLookups(s, *at, e->text().trimmed().toStdString());  // what it came with
        }
        press(Qt::Key_Tab);
      }
      boxes_.clear();
      Field* f = s.focused();
      Level* level = nullptr;
      for (auto& l : s.levels())
        if (f && l->owns(f)) level = l.get();
      const bool inGrid = level && level->grid && !level->single;
      // A key the samples do not pass (a code's least value, a mask of parts) keeps the focus.
      if (d.finished() || !f || f == key || !level || inGrid != grid ||
          std::find(level->columns.begin(), level->columns.end(), f) == level->columns.end() ||
          sample(*f, n).empty())
        return leave(d);
      QTableView* view = inGrid ? d.viewFor(*level->grid) : nullptr;
      QLineEdit* edit = inGrid ? nullptr : line(d, f->name().c_str());
      if (!inGrid && !edit) return leave(d);
      const int row = s.currentRow();
      int column = -1;
      for (int c = 0; view && c < static_cast<int>(level->cells.size()); ++c)
        if (level->cells[c] == f) column = c;
      const auto showingKey = [&] {
        auto* e = qobject_cast<QLineEdit*>(keyEditor);
        return e ? e->text().trimmed() : QString();
      };
      // A cell shows its editor's text while it is typed in.
      const auto showing = [&] {
        if (!view) return edit->text().trimmed();
        const QModelIndex at = view->model()->index(row, column);
        if (auto* open = qobject_cast<QLineEdit*>(view->indexWidget(at))) return open->text().trimmed();
        return at.data().toString().trimmed();
      };
      const std::string value = sample(*f, n);
      seedLookups(s, *f, value);
      if (inGrid) {
        type(value.substr(0, 1).c_str());  // the first key opens the cell's editor
        type(value.substr(1).c_str());
      } else {
        retype(value.c_str());
      }
      Place p{d, s, *f, inGrid};
      Typed t{level->table(), columnOf(*f), h.table(), columnOf(*key), keyText, f->spec(), f->maskText(), {}, {}, 0};
      t.typed = view ? QString::fromStdString(value) : edit->text().trimmed();
      const QString before = showing(), keyBefore = showingKey();
      closeFrom_.reset();
      if (!road.leave(*this, p)) return leave(d);
      t.refusedClose = closeFrom_ && messages_ > *closeFrom_;
      t.openAfter = !d.finished();
      // What the user saw last before the record was confirmed: a road that confirmed it
      // (the key cleared for the next record) or closed the screen saw it before it left.
      const bool confirmed = d.finished() || showingKey() != keyBefore;
      t.shown = confirmed ? before : showing();
      if (!confirmed && road.then == Then::Kept && boxes_.empty()) press(Qt::Key_C, Qt::AltModifier);
      t.boxes = boxes_.size();
      if (t.boxes > 0 && !d.finished()) {
        // As values: a masked number is shown in its mask once left.
        const QString now = showing();
        auto a = literal(t.spec, t.mask, now), b = literal(t.spec, t.mask, t.shown);
        if (a && b) {
          EXPECT_EQ(*a, *b) << "a refusal keeps the value on show";
        } else {
          EXPECT_EQ(now, t.shown) << "a refusal keeps the value on show";
        }
      }
      leave(d);
      out = t;
    });
    try {
      runtime::call(module(), {});
    } catch (const std::exception& e) {
      // Opened only with what its caller passes (a product, a list): not a record of its own.
      unopened_ = e.what();
    }
    return out;
  }

  void check(const Road& road, const Typed& t) {
    SCOPED_TRACE(t.table + "." + t.column + " typed " + t.typed.toStdString() + ", shown " + t.shown.toStdString() +
                 (boxes_.empty() ? "" : ", box: " + boxes_.front()));
    const bool spoke = t.boxes > 0;
    auto other = db_->second();
    // A close the record refuses: the close box leaves it open; the session's end, which
    // cannot wait, rolls back what it had not committed.
    if (t.refusedClose && road.closes == Closes::Box) {
      EXPECT_TRUE(t.openAfter) << "a refused close keeps the record open";
    }
    if (auto typed = literal(t.spec, t.mask, t.typed); typed && t.refusedClose && road.closes == Closes::Session) {
      EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM " + t.table + " WHERE " + t.column + " = " + *typed), 0)
          << "a refused end of the session commits nothing";
    }
    if (road.then == Then::Refused) {
      EXPECT_GT(t.boxes, 0u) << "the text is refused";
      if (auto k = literal(db::text(static_cast<int>(t.keyText.size())), {}, QString::fromStdString(t.keyText)); k) {
        EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM " + t.header + " WHERE " + t.key + " = " + *k), 0)
            << "a record the window shows with a refused text is not stored";
      }
      return;
    }
    if (road.then == Then::Dropped) {
      if (auto typed = literal(t.spec, t.mask, t.typed); typed && !spoke) {
        EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM " + t.table + " WHERE " + t.column + " = " + *typed), 0)
            << "dropped by the road";
      }
      return;
    }
    if (spoke) return;  // refused or asked, the value still shown
    auto shown = literal(t.spec, t.mask, t.shown);
    ASSERT_TRUE(shown) << "the window shows no value";
    EXPECT_EQ(db_->scalar(*other, "SELECT COUNT(*) FROM " + t.table + " WHERE " + t.column + " = " + *shown), 1)
        << "the value shown is the value stored";
  }

  void everyRoad(bool grid) {
    for (const Road& road : roads()) {
      SCOPED_TRACE(std::string(grid ? "a cell, " : "a field, ") + road.name);
      auto t = run(road, grid, ++keys_);
      if (!unopened_.empty()) GTEST_SKIP() << module() << " needs its caller's arguments: " << unopened_;
      if (t) check(road, *t);
    }
  }
  int keys_ = 0;  // each road on a record of its own
  std::string unopened_;  // why the record cannot be opened on its own
};

TEST_P(EveryRecord, WhatTheWindowShowsIsWhatIsStored) {
  everyRoad(false);
  everyRoad(true);
}

INSTANTIATE_TEST_SUITE_P(Records, EveryRecord,
                         ::testing::Combine(::testing::ValuesIn(testsupport::backends()), ::testing::ValuesIn(records())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param) == db::Backend::Sqlite ? "Sqlite" : "Postgres") +
                                  "_" + std::get<1>(info.param);
                         });

}  // namespace
