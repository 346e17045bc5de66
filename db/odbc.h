#pragma once
// The ODBC C API and the connection's internals, for db/ only.
#include <sql.h>
#include <sqlext.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/connection.h"

namespace db {

struct ConnectionImpl {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  bool connected = false;
  bool pending = false;  // writes or locks not yet committed
  std::vector<std::string> marks;  // savepoints of the open transaction, oldest first
  // A transaction is open in the driver (autocommit off), ended by its end-transaction call.
  // Between transactions the connection runs in autocommit: on PostgreSQL so that a plain
  // read is one round trip, without the driver's BEGIN and per-statement savepoints; on
  // SQLite so that a read sees what other connections committed since.
  bool transaction = false;
  // SQLite: the file's application id as it was found, written back to take the write lock.
  std::int64_t applicationId = 0;
  SQLHSTMT writeLock = SQL_NULL_HSTMT;  // SQLite: the statement that writes it back, once prepared
  // SQLite: the file as it was opened. One removed (its folder with it) or replaced at its
  // path still takes writes through the open handle, and they would be lost with it. Empty
  // when the file could not be told.
  std::string file;
  std::uint64_t device = 0, inode = 0;
  Connection::Activity activity;
};

namespace odbc {

// The first error record of a handle, classified for the backend. With the connection
// handle of a statement, a connection found dead is reported as lost.
Status diagnose(Backend backend, SQLSMALLINT handleType, SQLHANDLE handle, SQLHDBC dbc = SQL_NULL_HDBC);
// Passes a status to the reporter: 105 and 500 as errors, 999 as fatal.
void show(const Status& status);

}  // namespace odbc
}  // namespace db
