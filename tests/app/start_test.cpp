// The program's start on its Qt main window, offscreen, while its embedded database takes
// long to open: the window system is served meanwhile, and a session that ends then ends the
// run with the database left whole, as at any other time. The open is held at its first
// statement until what the test waits for has happened: a schedule, not a race with the
// machine's speed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/run.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/statement.h"
#include "db/types.h"
#include "frame/startup/startup.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "tests/support/stderr.h"
#include "tests/support/testdb.h"
#include "ui/translation.h"

namespace {

// Longer than any wait a loaded machine takes: past it, what was waited for never came.
constexpr auto kMargin = std::chrono::seconds(60);

// Sets a promise once, from the main thread, when a label that says `text` is painted.
class PaintWatch : public QObject {
 public:
  // Goes with the application it watches.
  PaintWatch(QString text, std::promise<void>& painted) : QObject(qApp), text_(std::move(text)), painted_(painted) {}
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_)
      if (auto* label = qobject_cast<QLabel*>(object); label && label->text() == text_) {
        seen_ = true;
        painted_.set_value();
      }
    return false;
  }

 private:
  QString text_;
  std::promise<void>& painted_;
  bool seen_ = false;
};

class Start : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorvel-start-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("XDG_DATA_HOME", dir_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
    unsetenv("QUORVEL_AUTOCLOSE");
    unsetenv("QUORVEL_DB_PASSWORD");
    std::filesystem::create_directories(dir_ + "/quorvel");
    std::ofstream(dir_ + "/quorvel/quorvel.conf") << "workstation = PRUEBA01\n";
    // A second at each reading of the wait's clock: the open lasts from its first step, and
    // its window shows at once.
    frame::setStartClock([this] { return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++seconds_); });
  }
  void TearDown() override {
    db::setUpgradeStatementHook({});
    frame::setStartClock({});
    std::filesystem::remove_all(dir_);
  }

  std::string databaseFile() const { return dir_ + "/quorvel/quorvel.db"; }

  // The program to its end; `first` runs in the label screen's place, which it records.
  int runProgram(const std::function<void()>& registered = {}) {
    static char name[] = "app_start_test";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    return app::run(argc, argv, [&] {
      runtime::registerProcedure(frame::kMainProgram, [this](const runtime::Args&) {
        labelScreens_.fetch_add(1);
        runtime::setEventLoopRunning(false);
      });
      if (registered) registered();
    });
  }

  // The rows of a query on the database file, each its first column, through a connection of
  // its own.
  std::vector<std::string> rows(const std::string& sql) {
    db::Status status;
    auto c = db::Connection::open(db::embeddedSettings(databaseFile()), status);
    if (!c) return {"no database: " + db::errorText(status)};
    auto& s = c->declare({"TEST", sql}, db::Sql(sql), db::Write::No, {{}, {db::text(0)}});
    std::vector<std::string> out;
    for (status = s.first(); status.ok(); status = s.fetch()) out.emplace_back(db::rtrim(s.text(1)));
    s.release();
    return out;
  }

  std::string dir_;
  std::atomic<int> seconds_{0};
  std::atomic<int> labelScreens_{0};
};

// While the database opens, the window system is served: a timer set before the start fires,
// and the window that says what the start waits for is painted. The open goes on only once
// both have happened (or the margin has passed), and the label screen follows.
TEST_F(Start, TheWindowSystemIsServedWhileTheDatabaseOpens) {
  std::promise<void> fired, painted;
  std::future<void> timer = fired.get_future(), paint = painted.get_future();
  std::atomic<bool> timerFired{false}, windowPainted{false};
  db::setUpgradeStatementHook([&](std::size_t statement) {
    if (statement != 1) return;
    timerFired = timer.wait_for(kMargin) == std::future_status::ready;
    windowPainted = paint.wait_for(kMargin) == std::future_status::ready;
  });
  const int code = runProgram([&] {
    QTimer::singleShot(0, qApp, [&] { fired.set_value(); });
    qApp->installEventFilter(new PaintWatch(QStringLiteral("Abriendo la base de datos"), painted));
  });
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(timerFired) << "no timer ran while the database opened";
  EXPECT_TRUE(windowPainted) << "the window of the wait was never painted";
  EXPECT_EQ(labelScreens_, 1);
}

// What Qt itself says where the program meets it: the entries of a field's right-click menu
// (without their keys) and the file chooser's labels.
struct QtTexts {
  std::vector<std::string> menu, chooser;
  static QtTexts read() {
    QtTexts t;
    QLineEdit line;
    const std::unique_ptr<QMenu> menu(line.createStandardContextMenu());
    for (const QAction* a : menu->actions())
      if (!a->isSeparator()) t.menu.push_back(a->text().section('\t', 0, 0).toStdString());
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    for (const char* name : {"lookInLabel", "fileTypeLabel"})
      if (const auto* label = chooser.findChild<QLabel*>(name)) t.chooser.push_back(label->text().toStdString());
    return t;
  }
};

// From its start the program has Qt say what it says in Spanish, as the program does.
TEST_F(Start, QtsOwnTextsAreSpanish) {
  if (!QFile::exists(ui::qtTranslationFile({})))
    return testsupport::missingTool("Qt's Spanish translation (qt6-translations-l10n)");
  QtTexts seen;
  const int code = runProgram([&] {
    runtime::registerProcedure(frame::kMainProgram, [&](const runtime::Args&) {
      seen = QtTexts::read();
      runtime::setEventLoopRunning(false);
    });
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(seen.menu, (std::vector<std::string>{"&Deshacer", "&Rehacer", "Cor&tar", "&Copiar", "&Pegar", "Borrar",
                                                 "Seleccionar todo"}));
  EXPECT_EQ(seen.chooser, (std::vector<std::string>{"Ver en:", "Ficheros de tipo:"}));
}

// A machine without the translation: Qt's texts stay English, and nothing goes wrong.
TEST_F(Start, WithoutQtsTranslationItsTextsStayEnglish) {
  static int argc = 1;
  static char name[] = "app_start_test";
  static char* argv[] = {name, nullptr};
  QApplication application(argc, argv);
  EXPECT_FALSE(ui::installQtTranslation(QString::fromStdString(dir_)));
  const QtTexts seen = QtTexts::read();
  EXPECT_EQ(seen.menu, (std::vector<std::string>{"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));
  EXPECT_EQ(seen.chooser, (std::vector<std::string>{"Look in:", "Files of type:"}));
}

// A session that ends (a logout: SIGTERM or SIGHUP, as the desktop sends them) as the start
// begins, before its application is made; while the window is built; or while the database of
// an earlier version is completed (its trigram triggers missing, so that the products' index
// is made again): the program is not killed by it, the open stops at its next statement,
// undoing what it did, nothing is said, no screen comes and the program ends with 0. The file
// is whole and as it was; the next start completes it.
TEST_F(Start, ASessionThatEndsWhileTheDatabaseOpensEndsTheRunWithTheFileAsItWas) {
  enum class Moment { BeforeApplication, WindowBuilt, IndexMade };
  struct Case {
    const char* name;
    Moment moment;
    int signal;
  };
  const std::string catalogue = "SELECT type || ' ' || name || ' ' || COALESCE(sql, '') FROM sqlite_master ORDER BY 1";
  const std::string trigramTriggers =
      "SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name = 'PRODUC' AND name LIKE '%TRGM%'";
  for (const Case& c : {Case{"as the open begins, before the application is made", Moment::BeforeApplication, SIGTERM},
                        Case{"while the window is built", Moment::WindowBuilt, SIGHUP},
                        Case{"while the products' index is made", Moment::IndexMade, SIGTERM}}) {
    SCOPED_TRACE(c.name);
    for (const char* end : {"", "-wal", "-shm"}) std::filesystem::remove(databaseFile() + end);
    {
      db::Status status;
      auto older = db::Connection::open(db::embeddedSettings(databaseFile()), status);
      ASSERT_TRUE(older) << db::errorText(status);
      ASSERT_TRUE(db::prepareDatabase(*older, "PRUEBA01").ok());
      for (const char* sql : {"INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (1, 'YERBA')",
                              "INSERT INTO PRODUC (Cod_prod, Des_prod) VALUES (2, 'HARINA')"})
        ASSERT_TRUE(older->executeDirect(sql).ok());
      ASSERT_TRUE(older->commit().ok());
    }
    const std::vector<std::string> triggers = rows(trigramTriggers);
    ASSERT_FALSE(triggers.empty());
    {
      db::Status status;
      auto older = db::Connection::open(db::embeddedSettings(databaseFile()), status);
      ASSERT_TRUE(older) << db::errorText(status);
      for (const std::string& t : triggers) ASSERT_TRUE(older->executeDirect("DROP TRIGGER " + t).ok());
      ASSERT_TRUE(older->commit().ok());
    }
    const std::vector<std::string> before = rows(catalogue);

    std::atomic<std::size_t> statements{0};
    std::atomic<bool> heard{false};
    db::setUpgradeStatementHook([&](std::size_t statement) {
      statements = statement;
      if (statement != 1) return;
      // The handler only tells the event loop; the open waits here until it has been heard.
      if (c.moment == Moment::IndexMade) ::raise(c.signal);
      for (auto until = std::chrono::steady_clock::now() + kMargin; !heard && std::chrono::steady_clock::now() < until;)
        if (frame::sessionEnded()) heard = true;
        else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    });
    // The start's clock is first read as the open begins, on the program's thread.
    std::optional<bool> applicationMade;
    frame::setStartClock([&] {
      if (c.moment == Moment::BeforeApplication && !applicationMade) {
        applicationMade = QCoreApplication::instance() != nullptr;
        ::raise(c.signal);
      }
      return std::chrono::steady_clock::time_point{} + std::chrono::seconds(++seconds_);
    });
    labelScreens_ = 0;
    int code = -1;
    const std::vector<std::string> said = testsupport::programErrorLines([&] {
      code = runProgram([&] {
        if (c.moment == Moment::WindowBuilt) ::raise(c.signal);
      });
    });
    db::setUpgradeStatementHook({});
    if (c.moment == Moment::BeforeApplication) {
      EXPECT_EQ(applicationMade, false) << "the signal came only once the application was made";
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(said.empty()) << "nobody is there to be told: " << ::testing::PrintToString(said);
    EXPECT_TRUE(heard) << "the session's end was not heard while the database opened";
    EXPECT_EQ(labelScreens_, 0) << "a screen came after the session ended";
    EXPECT_EQ(statements, 1u) << "the open went on after the session ended";

    EXPECT_EQ(rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    EXPECT_EQ(rows(catalogue), before) << "the completion was not undone";
    EXPECT_EQ(rows("SELECT Des_prod FROM PRODUC ORDER BY Cod_prod"), (std::vector<std::string>{"YERBA", "HARINA"}));

    // The next start completes it, and opens the label screen.
    EXPECT_EQ(runProgram(), 0);
    EXPECT_EQ(labelScreens_, 1);
    EXPECT_EQ(rows(trigramTriggers), triggers);
    EXPECT_EQ(rows("SELECT Des_prod FROM PRODUC WHERE rowid IN "
                   "(SELECT rowid FROM PRODUC_DES_PROD_TRGM WHERE PRODUC_DES_PROD_TRGM MATCH '\"ARIN\"')"),
              std::vector<std::string>{"HARINA"});
  }
}

}  // namespace
