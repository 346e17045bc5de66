#pragma once
// The outcome of every database call.
#include <string>

namespace db {

enum Code : int {
  kOk = 0,
  kDuplicate = 1,
  kNotFound = 101,   // no row, or end of rows
  kLocked = 103,     // row or table locked by another user
  kMissing = 105,    // table or other object missing
  kReferential = 500,
  kFatal = 999,
};

struct [[nodiscard]] Status {
  int code = kOk;
  std::string sqlstate;  // e.g. "23505", "HY000"
  std::string native;    // the driver's native error number, as text
  std::string text;      // the server's message
  std::string module;    // statement identity, when the call was a statement's
  std::string name;

  bool ok() const { return code == kOk; }
  bool notFound() const { return code == kNotFound; }
  bool locked() const { return code == kLocked; }
  explicit operator bool() const { return ok(); }
};

enum class Backend { Sqlite, Postgres };

// The text of a status whose connection to the server is gone.
inline constexpr const char* kConnectionLost = "se perdió la conexión con el servidor de la base de datos";
// The text of one whose embedded database file is no longer the one at its path.
inline constexpr const char* kFileGone =
    "el archivo de la base de datos se borró o se reemplazó mientras el programa lo usaba: lo no confirmado no se "
    "guardó";
// True when a driver's error means that the connection to the server is gone: what
// psqlODBC reports for a write after the server ended the session included.
bool connectionLost(Backend backend, const std::string& sqlstate, const std::string& text);

// One classification per driver: SQLSTATE, native code and message text to our code.
int classify(Backend backend, const std::string& sqlstate, const std::string& native,
             const std::string& text);

}  // namespace db
