// A bare Qt dialog over a bare main window, the list paint benchmark's baseline: Alt+C reads
// the first page of a statement through the bare ODBC driver and shows it in a QTableWidget
// of the columns, place and size it is given; Esc closes it. The main window shows a line and
// a table of its own with texts beneath, as the program's screens do before a list opens. With --later the dialog opens
// with its table empty under a line that has the keyboard, and Tab into the table reads and
// shows the page, as a list read when the focus enters it is. Each read writes the codes of
// the rows it read to standard output, one line. The connection string comes in
// BARELIST_ODBC (it may hold a password); everything else on the command line:
//   barelist --window X,Y,W,H --table X,Y,W,H --numbers W --header H --row H --page N
//            --sql TEXT [--int V | --text V]... [--column CAPTION:WIDTH:COLUMN]...
//            [--letters CAPTION:WIDTH:C,V,S,P,T] --code COLUMN [--later 1]
// COLUMN counts the statement's columns from 1 (0: a column left blank); --letters shows a
// letter for each of the five columns named whose value is S, as the product lists show a
// subfamily's flags.
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/odbccheck.h"

namespace {

using bench::check;

QRect rectOf(const QString& text) {
  const QStringList p = text.split(',');
  if (p.size() != 4) throw std::runtime_error("a place is X,Y,W,H");
  return {p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt()};
}

struct Column {
  QString caption;
  int width = 0;
  std::vector<int> from;  // one statement column; five for the letters
  bool letters = false;
};

// The statement prepared once on a connection of its own, every parameter and column bound.
class Page {
 public:
  Page(const std::string& connection, const std::string& sql, const std::vector<std::pair<bool, std::string>>& params,
       int columns) : cols_(columns), inds_(columns) {
    check(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_), SQL_HANDLE_ENV, env_, "env");
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    check(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_), SQL_HANDLE_ENV, env_, "dbc");
    check(SQLDriverConnect(dbc_, nullptr, (SQLCHAR*)connection.c_str(), SQL_NTS, nullptr, 0, nullptr,
                           SQL_DRIVER_NOPROMPT),
          SQL_HANDLE_DBC, dbc_, "connect");
    check(SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &stmt_), SQL_HANDLE_DBC, dbc_, "stmt");
    char dbms[64] = {};
    SQLGetInfo(dbc_, SQL_DBMS_NAME, dbms, sizeof dbms, nullptr);
    if (std::string(dbms).starts_with("SQLite")) {  // LIKE compares as the program's does
      check(SQLExecDirect(stmt_, (SQLCHAR*)"PRAGMA case_sensitive_like=ON", SQL_NTS), SQL_HANDLE_STMT, stmt_, "like");
      SQLFreeStmt(stmt_, SQL_CLOSE);
    }
    check(SQLPrepare(stmt_, (SQLCHAR*)sql.c_str(), SQL_NTS), SQL_HANDLE_STMT, stmt_, "prepare");
    params_.reserve(params.size());
    for (std::size_t i = 0; i < params.size(); ++i) {
      Param& p = params_.emplace_back();
      const auto n = static_cast<SQLUSMALLINT>(i + 1);
      if (params[i].first) {
        p.integer = std::stoll(params[i].second);
        check(SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &p.integer, 0, &p.ind),
              SQL_HANDLE_STMT, stmt_, "param");
      } else {
        p.text = params[i].second;
        p.ind = static_cast<SQLLEN>(p.text.size());
        check(SQLBindParameter(stmt_, n, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_CHAR, std::max<std::size_t>(1, p.text.size()),
                               0, p.text.data(), static_cast<SQLLEN>(p.text.size() + 1), &p.ind),
              SQL_HANDLE_STMT, stmt_, "param");
      }
    }
    for (int c = 0; c < columns; ++c)
      check(SQLBindCol(stmt_, static_cast<SQLUSMALLINT>(c + 1), SQL_C_CHAR, cols_[c].data(), cols_[c].size(), &inds_[c]),
            SQL_HANDLE_STMT, stmt_, "column");
  }
  ~Page() {
    SQLFreeHandle(SQL_HANDLE_STMT, stmt_);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  // Up to `rows` rows, each as the texts of its columns (from 1).
  template <class Each>
  void read(int rows, Each each) {
    check(SQLExecute(stmt_), SQL_HANDLE_STMT, stmt_, "execute");
    for (int n = 0; n < rows && SQL_SUCCEEDED(SQLFetch(stmt_)); ++n)
      each([this](int c) { return QString::fromUtf8(cols_.at(c - 1).data()).trimmed(); });
    SQLFreeStmt(stmt_, SQL_CLOSE);
  }

 private:
  struct Param {
    SQLBIGINT integer = 0;
    std::string text;
    SQLLEN ind = 0;
  };
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  std::vector<Param> params_;
  std::vector<std::array<char, 256>> cols_;
  std::vector<SQLLEN> inds_;
};

struct Options {
  QRect window, table;
  int numbers = 0, header = 0, row = 0, page = 0, code = 0;
  bool later = false;
  std::string sql;
  std::vector<std::pair<bool, std::string>> params;
  std::vector<Column> columns;
  int statementColumns() const {
    int most = code;
    for (const auto& c : columns)
      for (int f : c.from) most = std::max(most, f);
    return most;
  }
};

Options parse(const QStringList& args) {
  Options o;
  for (int i = 1; i + 1 < args.size(); i += 2) {
    const QString& name = args[i];
    const QString& value = args[i + 1];
    if (name == "--window") o.window = rectOf(value);
    else if (name == "--table") o.table = rectOf(value);
    else if (name == "--numbers") o.numbers = value.toInt();
    else if (name == "--header") o.header = value.toInt();
    else if (name == "--row") o.row = value.toInt();
    else if (name == "--page") o.page = value.toInt();
    else if (name == "--code") o.code = value.toInt();
    else if (name == "--later") o.later = value.toInt() != 0;
    else if (name == "--sql") o.sql = value.toStdString();
    else if (name == "--int") o.params.emplace_back(true, value.toStdString());
    else if (name == "--text") o.params.emplace_back(false, value.toStdString());
    else if (name == "--column" || name == "--letters") {
      const QStringList p = value.split(':');
      if (p.size() != 3) throw std::runtime_error("a column is CAPTION:WIDTH:COLUMN");
      Column c{p[0], p[1].toInt(), {}, name == "--letters"};
      for (const QString& f : p[2].split(',')) c.from.push_back(f.toInt());
      o.columns.push_back(std::move(c));
    } else {
      throw std::runtime_error("unknown option " + name.toStdString());
    }
  }
  if (o.sql.empty() || o.page <= 0 || o.code <= 0 || o.columns.empty() || o.table.isEmpty())
    throw std::runtime_error("--sql, --page, --code, --table and a --column are needed");
  return o;
}

class List : public QDialog {
 public:
  List(const Options& o, Page& page, QWidget* main) : QDialog(main), options_(o), page_(page) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Lista");
    table_ = new QTableWidget(this);
    table_->setGeometry(o.table.translated(-o.window.topLeft()));
    table_->setColumnCount(static_cast<int>(o.columns.size()));
    QStringList captions;
    for (const auto& c : o.columns) captions << c.caption;
    table_->setHorizontalHeaderLabels(captions);
    table_->horizontalHeader()->setFixedHeight(o.header);
    table_->verticalHeader()->setFixedWidth(o.numbers);
    table_->verticalHeader()->setDefaultSectionSize(o.row);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);  // as the list's grid, which shows none
    for (int c = 0; c < static_cast<int>(o.columns.size()); ++c) table_->setColumnWidth(c, o.columns[c].width);
    if (o.later) {
      // Above the table, where a list's filters stand: the keyboard is there until Tab.
      auto* line = new QLineEdit(this);
      line->setGeometry(table_->x(), std::max(0, table_->y() - 40), 200, 30);
      line->setFocus();
      table_->installEventFilter(this);
    } else {
      fill();
    }
    setGeometry(o.window);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == table_ && event->type() == QEvent::FocusIn && table_->rowCount() == 0) fill();
    return QDialog::eventFilter(watched, event);
  }

 private:
  void fill() {
    std::string codes;
    int r = 0;
    page_.read(options_.page, [&](const auto& text) {
      table_->insertRow(r);
      for (int c = 0; c < static_cast<int>(options_.columns.size()); ++c) {
        const Column& column = options_.columns[c];
        QString shown;
        if (column.letters) {
          const char letters[] = {'C', 'V', 'S', 'P', 'T'};
          for (std::size_t f = 0; f < column.from.size() && f < 5; ++f)
            shown += text(column.from[f]) == "S" ? QChar(letters[f]) : QChar(' ');
        } else if (column.from.front() > 0) {
          shown = text(column.from.front());
        }
        table_->setItem(r, c, new QTableWidgetItem(shown));
      }
      codes += (codes.empty() ? "" : " ") + text(options_.code).toStdString();
      ++r;
    });
    table_->setCurrentCell(0, 0);
    std::printf("%s\n", codes.c_str());
    std::fflush(stdout);
  }

  const Options& options_;
  Page& page_;
  QTableWidget* table_ = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  try {
    const Options options = parse(application.arguments());
    const char* connection = std::getenv("BARELIST_ODBC");
    if (!connection) throw std::runtime_error("BARELIST_ODBC names no connection");
    Page page(connection, options.sql, options.params, options.statementColumns());
    QMainWindow window;
    window.setWindowTitle("Bare");
    window.setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    // A line and a grid of its own, with texts, shown before any list, as the program's
    // screens show theirs before the first list is opened: the first opening is not the
    // process's first table, line or text drawn.
    auto* line = new QLineEdit("QUORVEL 0123456789", &window);
    line->setGeometry(options.table.x(), 40, 300, 30);
    line->setFocusPolicy(Qt::NoFocus);
    auto* grid = new QTableWidget(1, static_cast<int>(options.columns.size()), &window);
    grid->setGeometry(options.table.x(), 80, options.table.width(), 4 * options.row);
    grid->setFocusPolicy(Qt::NoFocus);
    for (int c = 0; c < grid->columnCount(); ++c)
      grid->setItem(0, c, new QTableWidgetItem(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789")));
    QPointer<List> shown;
    auto* open = new QShortcut(QKeySequence("Alt+C"), &window);
    QObject::connect(open, &QShortcut::activated, &window, [&] {
      if (shown) return;
      shown = new List(options, page, &window);
      auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), shown);
      QObject::connect(close, &QShortcut::activated, shown, &QDialog::close);
      shown->show();
      shown->activateWindow();  // as a window manager would give it the keyboard
    });
    window.show();
    return application.exec();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "barelist: %s\n", e.what());
    return 1;
  }
}
