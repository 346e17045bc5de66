#include "screens/maintenance/engine.h"

#include "runtime/dialogs.h"

namespace screens::engine {

const db::Status& readByKey(const Level& level, db::Statement& s) {
  level.bindKeys(s);
  return s.firstOnly(db::Lock::Report);
}

const db::Status& readLocked(Level& level) {
  const db::Status& st = readByKey(level, level.lock());
  if (st.code == db::kLocked) runtime::message(kLocked);
  return st;
}

const db::Status& removeByKey(Level& level) {
  auto& d = level.remove();
  level.bindKeys(d);
  return d.execute(db::Lock::Report);
}

void bindFields(runtime::Screen& screen, db::Statement& s, const std::vector<std::string>& names) {
  for (std::size_t p = 0; p < names.size(); ++p) s.set(static_cast<int>(p) + 1, screen.field(names[p]).value());
}

}  // namespace screens::engine
