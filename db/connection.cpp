#include "db/connection.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "db/driverlogs.h"
#include "db/folders.h"
#include "db/odbc.h"

namespace db {
namespace {

// Until the program installs its own, errors go nowhere rather than to a terminal
// that the user may not see.
class SilentReporter : public Reporter {
 public:
  void error(const Status&) override {}
  void fatal(const Status&) override {}
};

SilentReporter silentReporter;
Reporter* currentReporter = &silentReporter;
Connection* defaultConn = nullptr;

// Drops the driver manager's and drivers' tags ("[unixODBC][SQLite]"), psqlODBC's
// trailer ("Error while executing the query") and the code the SQLite driver repeats
// at the end, and folds line breaks.
std::string cleanMessage(std::string text, const std::string& native) {
  while (text.starts_with("[")) {
    auto close = text.find(']');
    if (close == std::string::npos) break;
    text.erase(0, close + 1);
  }
  if (auto at = text.rfind("\nError while "); at != std::string::npos) text.erase(at);
  std::string code = " (" + native + ")";
  if (!native.empty() && text.ends_with(code)) text.erase(text.size() - code.size());
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && (text.back() == ' ' || text.back() == ';')) text.pop_back();
  return text;
}

// Braces let a value carry ';' in an ODBC connection string, "}" doubled inside. Only the
// driver manager (DRIVER) and psqlODBC's password honour them: DSN and UID are braced only
// when they must be (such a name cannot be meant as it is anyway).
std::string attribute(std::string_view key, const std::string& value, bool always = false) {
  std::string out(key);
  out += '=';
  if (!always && value.find_first_of(";{}") == std::string::npos && value == std::string(rtrim(value))) {
    out += value;
  } else {
    out += '{';
    for (char c : value) {
      out += c;
      if (c == '}') out += '}';
    }
    out += '}';
  }
  out += ';';
  return out;
}

// The SQLite driver reads Database= up to the next ';' and knows no braces: the path goes
// as a URI with every other byte percent-encoded, so that a folder named "a;b" is the one used.
std::string sqliteUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "file:";
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '.' || c == '_' || c == '-' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string connectionString(const ConnectionSettings& settings) {
  if (!settings.connectionString.empty()) return settings.connectionString;
  // Statement-level rollback, so that a failed statement keeps the pending work. psqlODBC's
  // logs, which a data source may turn on, write the connection string and the password to
  // files others can read: they stay off, whatever the data source says (and the driver
  // list, quietDriverLogs). The SQLite driver ignores all three.
  return attribute("DSN", settings.dataSource) + attribute("UID", settings.user) +
         attribute("PWD", settings.password, true) + "Protocol=7.4-2;Debug=0;CommLog=0;";
}

// The single whole number a statement without parameters answers.
Status readInteger(Backend backend, SQLHDBC dbc, std::string_view sql, std::int64_t& out) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return odbc::diagnose(backend, SQL_HANDLE_DBC, dbc);
  std::string text(sql);
  SQLBIGINT value = 0;
  SQLLEN ind = 0;
  Status status;
  if (!SQL_SUCCEEDED(SQLExecDirect(stmt, (SQLCHAR*)text.c_str(), SQL_NTS)) || !SQL_SUCCEEDED(SQLFetch(stmt)) ||
      !SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_SBIGINT, &value, 0, &ind)))
    status = odbc::diagnose(backend, SQL_HANDLE_STMT, stmt, dbc);
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  out = value;
  return status;
}

Status failure(std::string text) {
  Status status;
  status.code = kFatal;
  status.text = std::move(text);
  return status;
}

// Runs one statement, with at most one text parameter (session settings), discarding
// any result.
Status run(Backend backend, SQLHDBC dbc, std::string_view sql, const std::string* param = nullptr) {
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
    return odbc::diagnose(backend, SQL_HANDLE_DBC, dbc);
  std::string text(sql);
  std::string value = param ? *param : std::string();
  SQLLEN ind = static_cast<SQLLEN>(value.size());
  SQLRETURN r = SQL_SUCCESS;
  if (param)
    r = SQLBindParameter(stmt, 1, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR,
                         std::max<SQLULEN>(1, value.size()), 0, value.data(),
                         static_cast<SQLLEN>(value.size()), &ind);
  if (SQL_SUCCEEDED(r)) r = SQLExecDirect(stmt, (SQLCHAR*)text.c_str(), SQL_NTS);
  Status status;
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) status = odbc::diagnose(backend, SQL_HANDLE_STMT, stmt, dbc);
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return status;
}

}  // namespace

namespace odbc {

Status diagnose(Backend backend, SQLSMALLINT handleType, SQLHANDLE handle, SQLHDBC dbc) {
  Status status;
  SQLCHAR state[6] = {};
  SQLCHAR message[2048] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT length = 0;
  bool found = false;
  for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRec(handleType, handle, i, state, &native,
                                                      message, sizeof message, &length));
       ++i) {
    std::string s(reinterpret_cast<char*>(state));
    // Warnings and notices may come before the error itself.
    if (s.starts_with("01") || s == "00000") continue;
    status.sqlstate = s;
    status.native = std::to_string(native);
    status.text = cleanMessage(reinterpret_cast<char*>(message), status.native);
    found = true;
    break;
  }
  if (!found) {
    status.code = kFatal;
    status.text = "la llamada a la base de datos falló sin diagnóstico";
    return status;
  }
  status.code = classify(backend, status.sqlstate, status.native, status.text);
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (dbc != SQL_NULL_HDBC && status.code == kFatal &&
      !SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
    dead = SQL_CD_FALSE;
  if (dead == SQL_CD_TRUE || connectionLost(backend, status.sqlstate, status.text)) {
    // psqlODBC says "internal SAVEPOINT failed" or worse; the user needs to know why.
    status.code = kFatal;
    status.sqlstate = "08S01";
    status.native.clear();
    status.text = kConnectionLost;
  }
  return status;
}

void show(const Status& status) {
  if (status.code == kMissing || status.code == kReferential)
    reporter().error(status);
  else if (status.code == kFatal)
    reporter().fatal(status);
}

}  // namespace odbc

void setReporter(Reporter* r) { currentReporter = r ? r : &silentReporter; }
Reporter& reporter() { return *currentReporter; }

namespace {
std::chrono::milliseconds patience{5000};
}
std::chrono::milliseconds lockPatience() { return patience; }
void setLockPatience(std::chrono::milliseconds p) { patience = p.count() > 0 ? p : std::chrono::milliseconds(5000); }

namespace {
LockClock realClock() {
  return {[] { return std::chrono::steady_clock::now(); },
          [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); }};
}
LockClock currentClock = realClock();
}  // namespace
LockClock& lockClock() { return currentClock; }
void setLockClock(LockClock clock) { currentClock = clock.now && clock.pause ? std::move(clock) : realClock(); }

std::string errorText(const Status& status) {
  // The SQLite driver's SQLSTATE says nothing; its native code is the SQLite error.
  bool generic = status.sqlstate.empty() || status.sqlstate == "HY000" || status.sqlstate == "S1000";
  const std::string& number = generic && !status.native.empty() ? status.native : status.sqlstate;
  std::string out = "Error: " + number;
  if (!status.text.empty()) out += " " + status.text;
  return out;
}

std::string fatalText(const Status& status) { return errorText(status) + " Aborting."; }

Connection::Connection() : impl_(std::make_unique<ConnectionImpl>()) {}

Connection::~Connection() {
  statements_.clear();
  if (impl_->writeLock != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, impl_->writeLock);
  // The SQLite driver refuses to disconnect inside a transaction; what no commit kept is
  // lost either way.
  if (impl_->connected && impl_->transaction) SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, SQL_ROLLBACK);
  if (impl_->connected) SQLDisconnect(impl_->dbc);
  if (impl_->dbc != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, impl_->dbc);
  if (impl_->env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, impl_->env);
  if (defaultConn == this) defaultConn = nullptr;
}

std::unique_ptr<Connection> Connection::open(const ConnectionSettings& settings, Status& status) {
  status = Status{};
  quietDriverLogs();
  std::unique_ptr<Connection> c(new Connection());
  ConnectionImpl& impl = *c->impl_;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &impl.env)) ||
      !SQL_SUCCEEDED(SQLSetEnvAttr(impl.env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0)) ||
      !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, impl.env, &impl.dbc))) {
    status = failure("no se pudo iniciar el administrador de controladores ODBC");
    return nullptr;
  }
  std::string text = connectionString(settings);
  SQLCHAR out[1024];  // holds the password too: never shown
  SQLSMALLINT outLength = 0;
  SQLRETURN r = SQLDriverConnect(impl.dbc, nullptr, (SQLCHAR*)text.c_str(), SQL_NTS, out,
                                 sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(r)) {
    status = odbc::diagnose(settings.file.empty() ? Backend::Postgres : Backend::Sqlite, SQL_HANDLE_DBC, impl.dbc);
    status.code = kFatal;
    // The SQLite driver says only "connect failed", the driver manager only that a data
    // source is missing: which file or which one, the user must be told.
    if (!settings.file.empty()) status.text += " (" + settings.file + ")";
    else if (status.sqlstate == "IM002" && !settings.dataSource.empty()) status.text += " (" + settings.dataSource + ")";
    return nullptr;
  }
  impl.connected = true;

  char dbms[128] = {};
  SQLSMALLINT dbmsLength = 0;
  SQLGetInfo(impl.dbc, SQL_DBMS_NAME, dbms, sizeof dbms, &dbmsLength);
  std::string name(dbms);
  if (name.starts_with("PostgreSQL")) {
    c->backend_ = Backend::Postgres;
  } else if (name.starts_with("SQLite")) {
    c->backend_ = Backend::Sqlite;
  } else {
    status = failure("base de datos no admitida: " + name);
    return nullptr;
  }

  auto setAttr = [&](SQLINTEGER attr, SQLULEN value) {
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(impl.dbc, attr, (SQLPOINTER)value, 0)))
      status = odbc::diagnose(c->backend_, SQL_HANDLE_DBC, impl.dbc);
    return status.ok();
  };
  if (c->backend_ == Backend::Postgres) {
    // One shared transaction, opened by the first write or locking read (or statement run
    // directly) and committed at the program's commit points; plain reads between commit
    // points run on their own.
    if (!setAttr(SQL_ATTR_TXN_ISOLATION, SQL_TXN_READ_COMMITTED) || !setAttr(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON))
      return nullptr;
    // A plain UPDATE of a locked row gives 55P03 soon instead of waiting: the no-wait mode.
    // No parallel scans: the program reads a page at a time, and the planner picks one for a
    // list's walk whose name its statistics took for a rare one, whose workers then take
    // longer to start than the walk takes to fill the page.
    const std::string lockTimeout = "50ms";
    status = run(c->backend_, impl.dbc,
                 "SELECT set_config('lock_timeout', ?, false), set_config('max_parallel_workers_per_gather', '0', false)",
                 &lockTimeout);
    if (status.ok() && !settings.searchPath.empty())
      status = run(c->backend_, impl.dbc, "SELECT set_config('search_path', ?, false)", &settings.searchPath);
  } else {
    // Autocommit between write transactions, which beginWrite opens. The file is read first
    // here: one that holds no database ("file is not a database") is named.
    if (setAttr(SQL_ATTR_AUTOCOMMIT, SQL_AUTOCOMMIT_ON)) status = c->executeDirect("PRAGMA case_sensitive_like=ON");
    if (status.ok()) status = c->executeDirect("PRAGMA journal_mode=WAL");
    if (status.ok()) status = readInteger(c->backend_, impl.dbc, "PRAGMA application_id", impl.applicationId);
    if (!status.ok()) status.text += " (" + settings.file + ")";
    struct stat st {};
    if (status.ok() && stat(settings.file.c_str(), &st) == 0) {
      impl.file = settings.file;
      impl.device = st.st_dev;
      impl.inode = st.st_ino;
    }
  }
  if (!status.ok()) return nullptr;
  return c;
}

Statement* Connection::find(std::string_view module, std::string_view name) {
  auto it = statements_.find({std::string(module), std::string(name)});
  return it == statements_.end() ? nullptr : it->second.get();
}

Statement& Connection::declare(const StatementName& id, const Sql& sql, Write write, Shape shape) {
  auto key = std::make_pair(id.module, id.name);
  auto it = statements_.find(key);
  if (it != statements_.end()) {
    Statement& s = *it->second;
    if (s.sql() != sql.text() || s.write() != write || !(s.shape() == shape))
      throw std::logic_error(id.module + " " + id.name + " ya está declarada con otra sentencia");
    return s;
  }
  std::unique_ptr<Statement> s(new Statement(*this, id, sql, write, std::move(shape)));
  return *statements_.emplace(std::move(key), std::move(s)).first->second;
}

// Ends the transaction both ways through the driver's end-transaction call, which on
// PostgreSQL also ends the read-only transaction that plain SELECTs open.
Status Connection::endTransaction(bool commit) {
  impl_->marks.clear();
  if (!impl_->transaction) return {};
  ++impl_->activity.endTransactionCalls;
  if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, commit ? SQL_COMMIT : SQL_ROLLBACK)))
    return odbc::diagnose(backend_, SQL_HANDLE_DBC, impl_->dbc);
  // Back to autocommit only once the transaction has ended: switching earlier would commit it.
  return closeTransaction();
}

namespace {

// What is written and committed now would go with a file no longer at its path.
Status fileKept(const ConnectionImpl& impl) {
  if (impl.file.empty()) return {};
  struct stat st {};
  if (stat(impl.file.c_str(), &st) == 0 && st.st_dev == impl.device && st.st_ino == impl.inode) return {};
  Status status;
  status.code = kFatal;
  status.sqlstate = "HY000";
  status.native = "1032";  // SQLite's own code for a database file moved or removed
  status.text = std::string(kFileGone) + " (" + impl.file + ")";
  return status;
}

}  // namespace

Status Connection::commit() {
  Status status = impl_->pending ? fileKept(*impl_) : Status{};
  if (!status.ok()) {
    odbc::show(status);
    return status;
  }
  status = endTransaction(true);
  ++ended_;  // a failed commit ends the server's transaction too
  if (status.ok())
    impl_->pending = false;
  else
    odbc::show(status);
  return status;
}

Status Connection::rollback() {
  Status status = endTransaction(false);
  ++ended_;
  impl_->pending = false;
  if (left_) left_->sure = false;  // settings changed within the transaction are undone with it
  return status;
}

namespace {
std::function<void()>& settingsLeftHook() {
  static std::function<void()> hook;
  return hook;
}
}  // namespace

void onSettingsLeft(std::function<void()> hook) { settingsLeftHook() = std::move(hook); }

void Connection::leaveSettings(LeftSettings left) {
  const bool first = !left_;
  left_ = std::move(left);
  if (first && settingsLeftHook()) settingsLeftHook()();
}

void Connection::holdSettings(bool hold) {
  if (!left_ || left_->held == hold) return;
  left_->held = hold;
  if (!hold && settingsLeftHook()) settingsLeftHook()();
}

Status Connection::settle() {
  if (!left_) return {};
  // Taken out first: the put back is a statement, which would otherwise put back again.
  LeftSettings left = std::move(*left_);
  left_.reset();
  Status status = left.putBack();
  if (!status.ok()) {
    left.sure = false;
    left_ = std::move(left);
  }
  return status;
}

bool Connection::inTransaction() const { return impl_->pending; }

namespace {

std::string savepointName(std::string_view name) {
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  });
  if (!plain) throw std::logic_error("savepoint name: " + std::string(name));
  return std::string(name);
}

// A commit since the mark has ended it with its transaction: there is nothing left to undo
// or keep, and the server would refuse a mark it no longer knows.
bool marked(const std::vector<std::string>& marks, const std::string& id) {
  return std::find(marks.begin(), marks.end(), id) != marks.end();
}

}  // namespace

Status Connection::savepoint(std::string_view name) {
  const std::string id = savepointName(name);
  Status status = beginWrite();
  if (status.ok()) status = executeDirect("SAVEPOINT " + id);
  if (status.ok()) impl_->marks.push_back(id);
  odbc::show(status);
  return status;
}

Status Connection::rollbackToSavepoint(std::string_view name) {
  const std::string id = savepointName(name);
  if (!marked(impl_->marks, id)) return {};
  Status status = executeDirect("ROLLBACK TO SAVEPOINT " + id);
  if (left_) left_->sure = false;
  odbc::show(status);
  return status;
}

Status Connection::releaseSavepoint(std::string_view name) {
  const std::string id = savepointName(name);
  if (!marked(impl_->marks, id)) return {};
  Status status = executeDirect("RELEASE SAVEPOINT " + id);
  // Releasing a mark releases those set after it too.
  if (status.ok()) impl_->marks.erase(std::find(impl_->marks.begin(), impl_->marks.end(), id), impl_->marks.end());
  odbc::show(status);
  return status;
}

Status Connection::openTransaction() {
  if (impl_->transaction) return {};
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(impl_->dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_OFF, 0)))
    return odbc::diagnose(backend_, SQL_HANDLE_DBC, impl_->dbc);
  impl_->transaction = true;
  return {};
}

Status Connection::closeTransaction() {
  if (!SQL_SUCCEEDED(SQLSetConnectAttr(impl_->dbc, SQL_ATTR_AUTOCOMMIT, (SQLPOINTER)SQL_AUTOCOMMIT_ON, 0)))
    return odbc::diagnose(backend_, SQL_HANDLE_DBC, impl_->dbc);
  impl_->transaction = false;
  return {};
}

Status Connection::runDirectly(std::string_view sql, const std::string* param) {
  ++impl_->activity.runDirectly;
  ++impl_->activity.run;
  return run(backend_, impl_->dbc, sql, param);
}

Status Connection::executeDirect(std::string_view sql) {
  // On PostgreSQL inside the transaction, so that a set-up can be undone and a write waits
  // for the commit. SQLite's runs on its own unless a write transaction is open.
  Status status = settle();
  if (status.ok() && backend_ == Backend::Postgres) status = openTransaction();
  return status.ok() ? runDirectly(sql) : status;
}

Status Connection::beginWrite() {
  if (impl_->pending) return {};
  Status status = fileKept(*impl_);
  if (status.ok()) status = openTransaction();
  if (status.ok() && backend_ == Backend::Sqlite) {
    status = takeWriteLock();
    if (!status.ok()) {
      SQLEndTran(SQL_HANDLE_DBC, impl_->dbc, SQL_ROLLBACK);
      (void)closeTransaction();
    }
  }
  if (!status.ok()) return status;
  impl_->pending = true;
  return {};
}

// The driver begins its transaction at the next statement, deferred: writing the file's
// application id back as it is takes the write lock now, as BEGIN IMMEDIATE would, so that a
// conflict shows here as 103 and not at a later write. Prepared once per connection.
Status Connection::takeWriteLock() {
  if (impl_->writeLock == SQL_NULL_HSTMT) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, impl_->dbc, &stmt)))
      return odbc::diagnose(backend_, SQL_HANDLE_DBC, impl_->dbc);
    const std::string sql = "PRAGMA application_id = " + std::to_string(impl_->applicationId);
    ++impl_->activity.prepared;
    if (!SQL_SUCCEEDED(SQLPrepare(stmt, (SQLCHAR*)sql.c_str(), SQL_NTS))) {
      Status status = odbc::diagnose(backend_, SQL_HANDLE_STMT, stmt, impl_->dbc);
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      return status;
    }
    impl_->writeLock = stmt;
  }
  Status status;
  const SQLRETURN r = SQLExecute(impl_->writeLock);
  if (!SQL_SUCCEEDED(r) && r != SQL_NO_DATA) status = odbc::diagnose(backend_, SQL_HANDLE_STMT, impl_->writeLock, impl_->dbc);
  SQLFreeStmt(impl_->writeLock, SQL_CLOSE);
  return status;
}

const Connection::Activity& Connection::activity() const { return impl_->activity; }

void Connection::notePrepared() { ++impl_->activity.prepared; }
void Connection::noteRun() { ++impl_->activity.run; }

void* Connection::handle() const { return impl_->dbc; }

bool dataSourceExists(std::string_view name) {
  quietDriverLogs();
  SQLHENV env = SQL_NULL_HENV;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) return false;
  SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, (SQLPOINTER)SQL_OV_ODBC3, 0);
  bool found = false;
  SQLCHAR dsn[SQL_MAX_DSN_LENGTH + 1];
  SQLCHAR description[512];
  SQLSMALLINT dsnLength = 0, descriptionLength = 0;
  SQLUSMALLINT direction = SQL_FETCH_FIRST;
  while (!found && SQL_SUCCEEDED(SQLDataSources(env, direction, dsn, sizeof dsn, &dsnLength,
                                                description, sizeof description, &descriptionLength))) {
    direction = SQL_FETCH_NEXT;
    std::string_view candidate(reinterpret_cast<char*>(dsn));
    // Data source names are not case sensitive.
    found = candidate.size() == name.size() &&
            std::equal(candidate.begin(), candidate.end(), name.begin(),
                       [](char a, char b) { return std::tolower((unsigned char)a) == std::tolower((unsigned char)b); });
  }
  SQLFreeHandle(SQL_HANDLE_ENV, env);
  return found;
}

ConnectionSettings embeddedSettings(const std::string& path) {
  ConnectionSettings settings;
  // Timeout=0 means a long wait to this driver; 1 ms makes a held lock come back as 103.
  settings.file = path;
  settings.connectionString = attribute("DRIVER", "SQLite3", true) + "Database=" + sqliteUri(path) + ";Timeout=1;";
  return settings;
}

void createOwnerOnly(const std::string& path) {
  // The database holds the firm's data: a new file is the owner's alone, whatever the umask.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);
}

std::string embeddedDatabasePath() {
  std::filesystem::path file = std::filesystem::path(userFolder(UserFolder::Data, true)) / "quorvel.db";
  createOwnerOnly(file.string());
  return file.string();
}

namespace {

// A folder only where a folder is meant (the database's own): a database path that names a
// folder, /tmp say, must not take everyone's access to it away.
void restrictOne(const std::string& path, bool folder, std::vector<std::string>& changed) {
  struct stat st {};
  // A link is left alone: its target may be anyone's.
  if (::lstat(path.c_str(), &st) != 0 || !(folder ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode))) return;
  if ((st.st_mode & 077) == 0 || st.st_uid != ::geteuid()) return;
  if (::chmod(path.c_str(), st.st_mode & 0700) == 0) changed.push_back(path);
}

}  // namespace

std::vector<std::string> restrictFileToOwner(const std::string& databasePath) {
  std::vector<std::string> changed;
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) restrictOne(databasePath + suffix, false, changed);
  return changed;
}

std::vector<std::string> restrictToOwner(const std::string& databasePath) {
  std::vector<std::string> changed;
  restrictOne(std::filesystem::path(databasePath).parent_path().string(), true, changed);
  for (std::string& path : restrictFileToOwner(databasePath)) changed.push_back(std::move(path));
  return changed;
}

Connection* defaultConnection() { return defaultConn; }
void setDefaultConnection(Connection* connection) { defaultConn = connection; }

Connection& conn() {
  if (!defaultConn) throw std::logic_error("no database connection is open");
  return *defaultConn;
}

}  // namespace db
