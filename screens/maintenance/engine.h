#pragma once
// What the files of the maintenance engine share: its messages and the reads every level
// makes by its key. Not for screens: they declare through maintenance.h and level.h.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "db/capitals.h"
#include "db/statement.h"
#include "runtime/screen.h"
#include "screens/maintenance/level.h"

namespace screens::engine {

inline constexpr const char* kLocked = "Registro reservado por otro";
inline constexpr const char* kExists = "Ya existe el registro";
inline constexpr const char* kNotFound = "No se encontró el registro";
inline constexpr const char* kChangedElsewhere = "Registro modificado por otro: revise los datos y confirme de nuevo";
inline constexpr const char* kRefused = "Eliminación no válida, hay información en";

inline std::string upper(std::string s) { return db::asciiCapitals(s); }

// The grid column of a child level's own key.
inline int keyColumn(const Level& c) {
  return static_cast<int>(std::find(c.cells.begin(), c.cells.end(), c.keyField()) - c.cells.begin());
}

// The first row of a statement by the level's keys, its cursor closed (the row stays
// readable).
const db::Status& readByKey(const Level& level, db::Statement& s);
// The level's row by its key under the row lock; a row locked elsewhere is said, once
// `beforeSaying` has run (what the window is to show with the message).
const db::Status& readLocked(Level& level, const std::function<void()>& beforeSaying = {});
// Whether the row at the level's key is still under the lock its locking read took: found at
// this key, and no commit or rollback since.
bool stillLocked(const Level& level);
// The level's delete of its row by its key.
const db::Status& removeByKey(Level& level);
// The parameters of a statement from the values of fields, in order.
void bindFields(runtime::Screen& screen, db::Statement& s, const std::vector<std::string>& names);

}  // namespace screens::engine
