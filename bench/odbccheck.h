#pragma once
// A bare ODBC call's outcome: anything but success or "no data" throws with the driver's
// SQLSTATE and text.
#include <sql.h>
#include <sqlext.h>

#include <stdexcept>
#include <string>

namespace bench {

inline void check(SQLRETURN r, SQLSMALLINT type, SQLHANDLE h, const char* what) {
  if (SQL_SUCCEEDED(r) || r == SQL_NO_DATA) return;
  SQLCHAR state[6] = {}, text[512] = {};
  SQLINTEGER native = 0;
  SQLSMALLINT len = 0;
  SQLGetDiagRec(type, h, 1, state, &native, text, sizeof text, &len);
  throw std::runtime_error(std::string(what) + ": " + reinterpret_cast<char*>(state) + " " +
                           reinterpret_cast<char*>(text));
}

}  // namespace bench
