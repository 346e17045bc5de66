#pragma once
// The drivers as this process's driver manager reads them: the machine's own, with each
// driver's own logs off. psqlODBC takes its logging outside a connection (its end among it)
// from the driver's entry in odbcinst.ini, whatever the connection string says: with
// CommLog=1 there (Debian's default) every disconnect leaves /tmp/psqlodbc_PROGRAM_USERPID.log
// behind, and Debug=1 writes the connection string, password included, before any
// connection's settings are read.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {

// A driver list (odbcinst.ini's text) with every driver's logs off: each CommLog and Debug
// line left out and "CommLog=0" and "Debug=0" put under each driver's name; the driver
// manager's own section, [ODBC], is left as it is.
std::string withDriverLogsOff(const std::string& drivers);

// When a driver's log is on in the machine's driver list: points this process's driver
// manager at a copy of that list with the logs off, and of the machine's data sources, in a
// folder of the process's own (in XDG_RUNTIME_DIR, else TMPDIR, else /tmp: db/ownfolder.h),
// gone when the process ends; first, the copies that runs killed outright left there go.
// Once per process, before its first ODBC call; it sets the environment, so
// the program calls it on its own thread before any other starts (Connection::open and
// dataSourceExists call it too, for the tools).
void quietDriverLogs();

// The driver manager's variables (ODBCSYSINI, ODBCINSTINI) as the process had them before
// quietDriverLogs changed them, each with its value or none; empty when it changed nothing.
// A program this one starts gets these: the machine's drivers, not a folder gone with us.
std::vector<std::pair<std::string, std::optional<std::string>>> machineDriverVariables();

}  // namespace db
