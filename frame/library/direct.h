#pragma once
// The library's direct connection to the data source "norv", separate from the default
// connection. The database layer installs the connector; until then connecting fails
// and the library works on local table files.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "frame/library/table.h"

namespace frame {

class DirectConnection {
 public:
  virtual ~DirectConnection() = default;
  // Runs a statement; rows of a query go into `result` (its columns made from the
  // statement's). 1 when done, a negative number on failure.
  virtual int execute(std::string_view sql, LocalTable& result) = 0;
  // Prepares a statement for a later execute of an empty text; negative on failure.
  virtual int prepare(std::string_view sql) = 0;
  virtual int executePrepared(LocalTable& result) = 0;
};
// Opens a connection to a data source with the default connection's user and password;
// null when it cannot. `showWarnings` asks the driver to show its warnings.
using DirectConnector =
    std::function<std::unique_ptr<DirectConnection>(const std::string& dataSource, bool showWarnings)>;
void setDirectConnector(DirectConnector connector);
// Back to the start-up state: no connection, none attempted.
void resetDirectConnection();

// Opens the direct connection (retrying once with the driver's warnings shown) and
// answers its handle: above 0 connected, below 0 not.
int xconnect();
void xdisconn();
// True while no direct connection was ever attempted (the library uses local files).
bool isdbf();
int prepareSQL(std::string_view sql);
// Runs the text, or with an empty text the statement prepared last; rows go to micursor.
int execSQL(std::string_view sql);
void beginWork(bool readCommitted);
void commitWork();

// A table name fit to stand in a statement: letters, digits and "_", not starting with a
// digit. The library never puts other input into SQL text.
bool isPlainName(std::string_view name);

}  // namespace frame
