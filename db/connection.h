#pragma once
// The one connection of the process, and the status check that every call passes.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "db/statement.h"
#include "db/status.h"

namespace db {

struct ConnectionSettings {
  std::string dataSource;        // ODBC data source name ("norv2")
  std::string user;              // never logged or shown
  std::string password;          // never logged or shown
  std::string connectionString;  // full ODBC string; when set, used instead of the data source
  std::string searchPath;        // PostgreSQL only: schema search path set after connecting
  std::string file;              // SQLite: the database file, named when it cannot be opened
};

// Where the status check shows what it found. The program installs one that speaks
// through message boxes; tests install one that records.
class Reporter {
 public:
  virtual ~Reporter() = default;
  // 105 and 500: "Error:" with the server's number and text; the call counts as no row.
  virtual void error(const Status& status) = 0;
  // 999: the same with " Aborting."; the program stops in an orderly way.
  virtual void fatal(const Status& status) = 0;
  // Between silent retries of a locked row (the program lets its window repaint here).
  virtual void lockWait() {}
  // A row of that table (its name in capitals) is still locked after lockPatience() of
  // silent retries: true waits as long again, false gives up and the statement returns 103.
  virtual bool retryLocked(std::string_view table) { return (void)table, true; }
};
void setReporter(Reporter* reporter);
Reporter& reporter();
// How long a locked row is retried silently before the reporter is asked; 5 s unless set.
std::chrono::milliseconds lockPatience();
void setLockPatience(std::chrono::milliseconds patience);
// The time the silent wait reads and its pause between retries: the steady clock and a
// sleep, unless another is put in (a test's own, so that a wait takes no real time).
struct LockClock {
  std::function<std::chrono::steady_clock::time_point()> now;
  std::function<void(std::chrono::milliseconds)> pause;
};
LockClock& lockClock();
void setLockClock(LockClock clock);  // empty: the steady clock and a sleep again
// The texts the status check shows.
std::string errorText(const Status& status);  // "Error: <number> <text>"
std::string fatalText(const Status& status);  // errorText + " Aborting."

struct ConnectionImpl;

class Connection {
 public:
  // Connects and applies the no-wait lock setting of the dialect. On failure returns
  // null and fills status.
  static std::unique_ptr<Connection> open(const ConnectionSettings& settings, Status& status);
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  Backend backend() const { return backend_; }

  // Declares a statement once per connection: a second declaration of the same
  // (module, name) returns the first, prepared once. A second declaration with another
  // text, write flag or shape is a mistake and throws std::logic_error.
  Statement& declare(const StatementName& id, const Sql& sql, Write write, Shape shape);
  Statement* find(std::string_view module, std::string_view name);

  // Commits everything pending on the connection; the program never rolls back.
  Status commit();
  // Undoes everything pending. Only the schema set-up uses it, so that a failed set-up
  // leaves nothing half made; the program's own work is never rolled back.
  Status rollback();
  // True while writes or locks of the current transaction are uncommitted.
  bool inTransaction() const;
  // How many times a commit or rollback has ended the transaction: a row lock taken when
  // this stood at n is still held while it stands at n.
  std::uint64_t transactionsEnded() const { return ended_; }

  // A mark in the transaction, so that a unit of work that fails half done can undo its own
  // writes and leave what was pending before it (the program's transaction is still never
  // rolled back). Opens the write transaction first. The name is the program's own: letters,
  // digits and "_" (anything else throws std::logic_error). A commit ends the mark with its
  // transaction: undoing or releasing it afterwards does nothing.
  Status savepoint(std::string_view name);
  // Undoes what was written since the mark, which stays set.
  Status rollbackToSavepoint(std::string_view name);
  // Keeps what was written since the mark and drops the mark.
  Status releaseSavepoint(std::string_view name);

  // Runs a statement without parameters (schema set-up).
  Status executeDirect(std::string_view sql);

  // What the connection has asked of the driver, for those who measure it: statements
  // prepared, statements run directly (without parameters, prepared and run in one call),
  // transactions ended by the driver's end-transaction call, and statements run in all
  // (declared ones each time they run, and those run directly).
  struct Activity {
    std::uint64_t prepared = 0, runDirectly = 0, endTransactionCalls = 0, run = 0;
  };
  const Activity& activity() const;

  // The objects (tables, indexes) of the database that reads on this connection found there,
  // kept for its life, so that a screen opened again need not ask the catalogue again: what
  // the program's schema makes is not taken away while the program runs.
  std::set<std::string>& objectsFound() { return objectsFound_; }

  // Session settings that a kind of read (db/search.cpp) changed and left so for the next
  // read of its kind, which then needs no round trip to change them again: `putBack` gives
  // the session its own. Any other statement has them put back first (Statement::execute),
  // as settle() does, which the program calls once it is idle. Not `sure` once a rollback
  // may have put them back itself. For db/ only.
  struct LeftSettings {
    int kind = 0;
    bool sure = true;
    std::function<Status()> putBack;
    bool held = false;  // kept past idle moments (holdSettings)
  };
  void leaveSettings(LeftSettings left);
  // What a read left kept past the program's idle moments for a read of its kind that is to
  // come (a list's load, whose counts were asked as its filter was left), so that it needs no
  // round trip to change them again; any other statement still has them put back first.
  // Let go (false), they are put back at the next idle moment, as when they were left.
  void holdSettings(bool hold);
  const std::optional<LeftSettings>& leftSettings() const { return left_; }
  // The kind of read whose statements run now, 0 for none (db/ only).
  int readingKind() const { return reading_; }
  void setReadingKind(int kind) { reading_ = kind; }
  // Puts back what a read left: one statement, none when nothing is left. A put back that
  // fails stays left, to be tried again before the next statement.
  Status settle();

  // Used by statements: starts the write transaction a write or locking read needs.
  Status beginWrite();
  void* handle() const;  // the ODBC connection handle, for db/ only
  void notePrepared();   // a statement's prepare, for db/ only
  void noteRun();        // a statement's run, for db/ only

 private:
  Connection();
  Status endTransaction(bool commit);
  // Opens a transaction in the driver for what follows (autocommit off) unless one is open.
  Status openTransaction();
  // Back to autocommit, the driver's transaction ended.
  Status closeTransaction();
  Status runDirectly(std::string_view sql, const std::string* param = nullptr);
  // SQLite: takes the database's write lock for the transaction beginWrite opens.
  Status takeWriteLock();
  Backend backend_ = Backend::Sqlite;
  std::uint64_t ended_ = 0;
  std::set<std::string> objectsFound_;
  std::optional<LeftSettings> left_;
  int reading_ = 0;
  std::unique_ptr<ConnectionImpl> impl_;
  std::map<std::pair<std::string, std::string>, std::unique_ptr<Statement>> statements_;
};

// True when the ODBC driver manager knows a data source of that name (user or system).
bool dataSourceExists(std::string_view name);
// The embedded default: a SQLite file through the SQLite3 ODBC driver.
ConnectionSettings embeddedSettings(const std::string& path);
// $XDG_DATA_HOME/quorvel/quorvel.db (or ~/.local/share/quorvel/quorvel.db).
std::string embeddedDatabasePath();
// Creates an empty file readable by its owner alone, unless the path exists already.
void createOwnerOnly(const std::string& path);
// Takes group's and others' access away from the embedded database's folder, the file and
// its journals where an earlier version left it; the paths it changed.
std::vector<std::string> restrictToOwner(const std::string& databasePath);
// The same for a file named by the user, whose folder may be anyone's: the file and its
// journals only, and only files.
std::vector<std::string> restrictFileToOwner(const std::string& databasePath);

// Called when a read on a connection leaves settings to be put back (Connection::settle),
// so that the program can put them back once it is idle; none by default.
void onSettingsLeft(std::function<void()> hook);

// The default connection of the process ("Default"); every screen and procedure shares it.
Connection* defaultConnection();
void setDefaultConnection(Connection* connection);
// The default connection, which must be open.
Connection& conn();

// A statement of the default connection, declared once per (module, name): a second
// declaration returns the prepared one.
inline Statement& declare(const char* module, const char* name, std::string sql, Shape shape,
                          Write write = Write::No) {
  return conn().declare(StatementName{module, name}, Sql(std::move(sql)), write, std::move(shape));
}

// The first row of a read, its cursor closed (the row stays readable). Any status but 0
// counts as no row: the status check has already shown 105, 500 and 999, and a failed read
// must never yield values.
inline bool firstRow(Statement& s) { return s.firstOnly(Lock::Retry).ok(); }

}  // namespace db
