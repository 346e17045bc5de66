// The product picker in its window on X (an Xvfb server: `xvfb-run -a`), on 1,000,000
// products: from the user's confirm of "Seleccionar Productos" (its Confirmar clicked, no
// filter typed) to the first paint of the list it opens ("Selecc.Producto x Código"),
// beside a bare Qt dialog of our own that reads the same rows through the bare ODBC driver
// and paints them in a table view of the same size at the same place, by turns, on SQLite
// (a temporary file) and on PostgreSQL (QUORVEL_TEST_PG_DSN, a schema of its own). The
// program is set up as its start sets it up (style, font, maximised main window with its
// status bar); each window is closed untimed, and the picker is back before the next turn.
// A paint counts once it has gone to the window system (the loop's next turn), as a bare
// window's end is timed. Before a figure counts, the rows each window painted are checked
// against those the bare statement reads. Goal: 1.3x. Exits non-zero when a case errs,
// paints other rows or misses its goal.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>

#include <QAbstractTableModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/benchdb.h"
#include "bench/names.h"
#include "bench/ratio.h"
#include "bench/rawodbc.h"
#include "frame/services/services.h"
#include "frame/startup/startup.h"
#include "products/selection/register.h"
#include "runtime/call.h"
#include "runtime/screen.h"
#include "runtime/statusbar.h"
#include "screens/picklist/picklist.h"
#include "ui/mainwindow.h"
#include "ui/qtdialogs.h"
#include "ui/qthost.h"
#include "ui/screendialog.h"
#include "ui/style.h"

namespace {

constexpr long kProducts = 1'000'000;
constexpr const char* kPicker = "wselprod";
constexpr const char* kList = "wselprd2";  // what the picker opens without a filter
constexpr const char* kBare = "bare";
constexpr int kTurns = 30;

// Ten families of five subfamilies, every flag set, and 1,000,000 products named as the list
// benchmarks name them, with alternate and assigned codes and suppliers.
class Products {
 public:
  explicit Products(db::Backend kind) : db_(kind, "pickerbench") {
    db_.run("INSERT INTO MEDIDA (Cod_medida, Des_medida) VALUES (1, 'KILO')");
    db_.run("INSERT INTO FAMILI (Cod_famili, Des_famili) SELECT i, 'FAMILIA' FROM " + db_.series("10"));
    db_.run("INSERT INTO SUBFAM (Cod_famili, SFamCod, SFamDesc, ComActua, VenActua, StkActua, PdxActua, CstActua, "
            "Cod_medida) SELECT 1 + (i - 1) / 5, 1 + (i - 1) % 5, 'SUBFAMILIA', 'S', 'S', 'S', 'S', 'S', 1 FROM " +
            db_.series("50"));
    db_.run("INSERT INTO PRODUC (Cod_prod, Des_prod, Cod_famili, SFamCod, ProdCodAlt, DSTK_COD_P, DSTK_PROVE) "
            "SELECT i, " + bench::namedRow(kind, kProducts, "PRODUCTO") + ", 1 + i % 10, 1 + i % 5, "
            "'A' || CAST(1000000 + i AS VARCHAR(10)), 'X' || CAST(1000000 + i AS VARCHAR(10)), i % 50 FROM " +
            db_.series(std::to_string(kProducts)));
    db_.finishFill({"PRODUC", "FAMILI", "SUBFAM", "MEDIDA"});
  }
  bench::BenchDatabase& database() { return db_; }

 private:
  bench::BenchDatabase db_;
};

// The program's part of the window system, made once: its style and font, and its main
// window maximised with the host that opens each screen's window over it.
struct Program {
  Program() {
    QApplication::setStyle(new ui::Style);
    const int width = QGuiApplication::primaryScreen()->geometry().width();
    QApplication::setFont(ui::mappedFont(QString::fromLatin1(frame::kScreenFont), frame::fontPointsForWidth(width)));
    window.setWindowTitle("Quorvel");
    window.bindStatusBar();
    window.show();
    window.showWallpaper(true);
    runtime::setHost(&host);
    runtime::setDialogs(&dialogs);
    frame::registerServices();
    products::registerSelectionModules();
    frame::keepIdentity(true);  // as the program keeps it for its run
    runtime::statusBar().setVisible(true);
  }
  ~Program() {
    runtime::setDialogs(nullptr);
    runtime::setHost(nullptr);
  }
  ui::MainWindow window;
  ui::QtHost host{window};
  ui::QtDialogs dialogs;
};

// The filled databases, one per backend, made the first time each is asked for.
std::unique_ptr<Products>& filledFor(db::Backend kind) {
  static std::unique_ptr<Products> made[2];
  return made[kind == db::Backend::Postgres];
}

ui::QtHost& host() { return *static_cast<ui::QtHost*>(&runtime::host()); }

// Runs what the window system and the windows have to do for a while (what a closed window
// leaves: the picker enabled, activated and painted again), outside any time.
void settle(int ms = 30) {
  QDeadlineTimer until(ms);
  while (!until.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The first paint of the rows of a table view in the window of that object name: `painted`
// runs on the loop's turn after it. It watches the application's events, as the view does
// not exist before its window is made.
class FirstPaint : public QObject {
 public:
  FirstPaint(QString window, std::function<void(QTableView&)> painted)
      : window_(std::move(window)), painted_(std::move(painted)) {
    qApp->installEventFilter(this);
  }
  ~FirstPaint() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Paint || seen_) return false;
    auto* view = qobject_cast<QTableView*>(watched->parent());
    if (!view || watched != view->viewport() || view->window()->objectName() != window_) return false;
    seen_ = true;
    QTimer::singleShot(0, this, [this, shown = QPointer<QTableView>(view)] {
      if (shown) painted_(*shown);
    });
    return false;
  }

 private:
  QString window_;
  std::function<void(QTableView&)> painted_;
  bool seen_ = false;
};

// What a window painted: each row's code and description (without blanks around).
using Rows = std::vector<std::pair<qlonglong, QString>>;

// The rows of a view's model, its code and description columns; the code read through the
// blanks and zeros of its mask.
Rows shownRows(const QAbstractItemModel& model, int code, int description) {
  Rows rows;
  for (int r = 0; r < model.rowCount(); ++r) {
    bool number = false;
    const qlonglong value = model.index(r, code).data().toString().remove(' ').toLongLong(&number);
    rows.emplace_back(number ? value : -1, model.index(r, description).data().toString().trimmed());
  }
  return rows;
}

// The bare side's statement: the list's own with the values the list sends for the picker's
// empty filters, prepared once, every column bound; the first page fetched as the texts of
// the grid columns a statement column fills, and the captions of all the grid shows.
class BareList {
 public:
  BareList(const bench::BenchDatabase& database, const screens::PickList& list)
      : connection_(database),
        read_(connection_, list.spec().sql + " LIMIT " + std::to_string(2 * list.pageRows()),
              {std::int64_t{0}, std::string(15, ' '), screens::likePattern("", 40), std::string(" "),
               std::string(" "), std::string(" "), std::string(" "), std::string(" "), std::int64_t{0},
               std::int64_t{0}},
              static_cast<int>(list.spec().columns.size())),
        page_(list.pageRows()) {
    const auto& columns = list.spec().columns;
    for (const auto& g : list.spec().grid) {
      if (g.hidden) continue;
      captions_ << QString::fromStdString(g.caption);
      for (std::size_t c = 0; c < columns.size() && !g.column.empty(); ++c)
        if (columns[c].name == g.column || columns[c].name.ends_with("." + g.column)) {
          if (g.column == "Cod_prod") code_ = static_cast<int>(readColumns_.size());
          if (g.column == "Des_prod") description_ = static_cast<int>(readColumns_.size());
          readColumns_.push_back(static_cast<int>(c) + 1);
        }
    }
    if (code_ < 0 || description_ < 0) throw std::runtime_error("the list shows no code or no description");
  }
  std::vector<QStringList> read() {
    std::vector<QStringList> rows;
    SQLHSTMT stmt = read_.handle();
    bench::check(SQLExecute(stmt), SQL_HANDLE_STMT, stmt, "execute");
    while (static_cast<int>(rows.size()) < page_ && SQL_SUCCEEDED(SQLFetch(stmt))) {
      QStringList row;
      for (int c : readColumns_) row << QString::fromLatin1(read_.text(c)).trimmed();
      rows.push_back(row);
    }
    SQLFreeStmt(stmt, SQL_CLOSE);
    return rows;
  }
  const QStringList& captions() const { return captions_; }
  int codeColumn() const { return code_; }
  int descriptionColumn() const { return description_; }

 private:
  bench::BareConnection connection_;
  bench::BareRead read_;
  int page_;
  int code_ = -1, description_ = -1;  // among the columns shown
  QStringList captions_;
  std::vector<int> readColumns_;  // statement columns (from 1) of the columns shown
};

class TextTable : public QAbstractTableModel {
 public:
  TextTable(QStringList captions, std::vector<QStringList> rows, QObject* parent)
      : QAbstractTableModel(parent), captions_(std::move(captions)), rows_(std::move(rows)) {}
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(captions_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    return rows_[index.row()].value(index.column());
  }
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (role != Qt::DisplayRole) return {};
    return orientation == Qt::Horizontal ? QVariant(captions_.value(section)) : QVariant(section + 1);
  }

 private:
  QStringList captions_;
  std::vector<QStringList> rows_;
};

// The list's window as it first showed: its place and size, its view's size and the widths
// of the columns it shows.
struct Shape {
  QRect window;
  QSize view;
  std::vector<int> widths;
};

// One turn of the picker: Confirmar clicked, the seconds until its list's rows are painted,
// and which they were; the list is closed untimed.
double pickerTurn(ui::ScreenDialog& picker, Rows& rows, Shape* shape = nullptr) {
  QPushButton* confirm = picker.buttonFor("Confirmar");
  if (!confirm) throw std::runtime_error("the picker has no Confirmar");
  QElapsedTimer clock;
  double seconds = -1;
  // The list's window comes up inside the click: its call waits in a loop of its own.
  FirstPaint watch(kList, [&](QTableView& view) {
    seconds = clock.nsecsElapsed() / 1e9;
    runtime::Screen* s = runtime::activeScreen();
    if (!s || s->info().module != kList) return;  // no rows taken: the check fails
    const auto& grid = dynamic_cast<const screens::PickList&>(*s).spec().grid;
    int code = -1, description = -1;
    for (std::size_t c = 0; c < grid.size(); ++c) {
      if (grid[c].column == "Cod_prod") code = static_cast<int>(c);
      if (grid[c].column == "Des_prod") description = static_cast<int>(c);
    }
    rows = shownRows(*view.model(), code, description);
    if (shape) {
      *shape = {view.window()->geometry(), view.size(), {}};
      for (int c = 0; c < view.model()->columnCount(); ++c)
        if (!view.isColumnHidden(c)) shape->widths.push_back(view.columnWidth(c));
    }
    s->requestClose();
  });
  clock.start();
  confirm->click();
  if (seconds < 0) throw std::runtime_error("the list's rows were never painted");
  settle();
  return seconds;
}

// One turn of the bare dialog: from nothing to its rows painted, in the list window's shape
// over the same main window.
double bareTurn(BareList& bare, const Shape& shape, QWidget* main, Rows& rows) {
  QEventLoop loop;
  QElapsedTimer clock;
  double seconds = -1;
  TextTable* model = nullptr;
  FirstPaint watch(kBare, [&](QTableView&) {
    seconds = clock.nsecsElapsed() / 1e9;
    rows = shownRows(*model, bare.codeColumn(), bare.descriptionColumn());
    loop.quit();
  });
  clock.start();
  auto dialog = std::make_unique<QDialog>(main);
  dialog->setObjectName(kBare);
  dialog->setWindowTitle("Selecc.Producto x Código");
  auto* layout = new QVBoxLayout(dialog.get());
  auto* view = new QTableView(dialog.get());
  view->setFixedSize(shape.view);
  layout->addWidget(view);
  model = new TextTable(bare.captions(), bare.read(), view);
  view->setModel(model);
  for (std::size_t c = 0; c < shape.widths.size(); ++c) view->setColumnWidth(static_cast<int>(c), shape.widths[c]);
  dialog->setFixedSize(shape.window.size());
  dialog->move(shape.window.topLeft());
  dialog->show();
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  loop.exec();
  dialog.reset();
  if (seconds < 0) throw std::runtime_error("the bare dialog's rows were never painted");
  settle();
  return seconds;
}

bool failed = false;  // a case erred or painted other rows

// The picker opened for the whole case, as the user has it; `body` runs in its window.
void inPicker(const std::function<void(ui::ScreenDialog&)>& body) {
  std::int64_t code = 0;
  std::string module = "   ";
  std::exception_ptr error;
  QTimer poll;
  poll.setInterval(2);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    runtime::Screen* s = runtime::activeScreen();
    ui::ScreenDialog* d = s && s->info().module == kPicker ? host().dialogFor(*s) : nullptr;
    if (!d || !d->interacting()) return;
    poll.stop();
    settle(200);  // its menu bar and first paint done
    try {
      body(*d);
    } catch (...) {
      error = std::current_exception();
    }
    s->requestClose();
  });
  poll.start();
  if (!runtime::call(kPicker, {&code, &module})) throw std::runtime_error("the picker did not open");
  if (error) std::rethrow_exception(error);
}

void pickerBesideBareDialog(benchmark::State& state, db::Backend kind) {
  const std::string name = std::string("Picker/") + (kind == db::Backend::Postgres ? "Postgres" : "Sqlite");
  try {
    auto& filled = filledFor(kind);
    if (!filled) filled = std::make_unique<Products>(kind);
    db::setDefaultConnection(&filled->database().conn());
    inPicker([&](ui::ScreenDialog& picker) {
      // A first opening of each, untimed: the list's statements are prepared once per run,
      // and its window's shape and the rows it shows are known.
      Shape shape;
      Rows shown, bareRows;
      pickerTurn(picker, shown, &shape);
      std::unique_ptr<BareList> bare;
      {
        auto list = runtime::makeScreen(kList);
        bare = std::make_unique<BareList>(filled->database(), dynamic_cast<const screens::PickList&>(*list));
      }
      bareTurn(*bare, shape, picker.parentWidget(), bareRows);
      if (shown.empty() || shown != bareRows)
        throw std::runtime_error("the list painted other rows than the bare statement reads");
      auto checked = [&](double seconds, const Rows& rows) {
        if (rows != bareRows) throw std::runtime_error("a window painted other rows than at first");
        return seconds;
      };
      bench::compareTimed(
          state, name, {1.3, 0},
          [&] {
            Rows rows;
            return checked(pickerTurn(picker, rows), rows);
          },
          [&] {
            Rows rows;
            return checked(bareTurn(*bare, shape, picker.parentWidget(), rows), rows);
          });
    });
  } catch (const std::exception& e) {
    failed = true;
    state.SkipWithError(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "no DISPLAY: run under an X server (xvfb-run -a)\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  application.setQuitOnLastWindowClosed(false);
  benchmark::Initialize(&argc, argv);
  int missed = 0;
  {
    Program program;
    settle(300);  // the main window up
    std::vector<std::pair<db::Backend, const char*>> backends = {{db::Backend::Sqlite, "Sqlite"}};
    if (!bench::env("QUORVEL_TEST_PG_DSN").empty()) backends.emplace_back(db::Backend::Postgres, "Postgres");
    for (auto [kind, backend] : backends)
      benchmark::RegisterBenchmark((std::string("Picker/") + backend).c_str(), pickerBesideBareDialog, kind)
          ->Iterations(kTurns)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    db::setDefaultConnection(nullptr);
    for (auto kind : {db::Backend::Sqlite, db::Backend::Postgres}) filledFor(kind).reset();
    missed = bench::printGoals();
  }
  return failed || missed ? 1 : 0;
}
