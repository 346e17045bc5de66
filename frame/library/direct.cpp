#include "frame/library/direct.h"

#include "frame/library/settings.h"

namespace frame {
namespace {
struct State {
  DirectConnector connector;
  std::unique_ptr<DirectConnection> connection;
  bool attempted = false;
  int handle = -1;
};
State& state() {
  static State s;
  return s;
}
}  // namespace

void setDirectConnector(DirectConnector c) { state().connector = std::move(c); }

void resetDirectConnection() {
  auto& s = state();
  s.connection.reset();
  s.attempted = false;
  s.handle = -1;
}

int xconnect() {
  auto& s = state();
  s.attempted = true;
  const std::string& dsn = librarySettings().directDataSource;
  if (s.connector) {
    s.connection = s.connector(dsn, false);
    if (!s.connection) s.connection = s.connector(dsn, true);
  }
  s.handle = s.connection ? 1 : -1;
  return s.handle;
}

void xdisconn() {
  auto& s = state();
  if (s.attempted && s.handle > 0) {
    s.connection.reset();
    s.handle = -1;
  }
}

bool isdbf() { return !state().attempted; }

int prepareSQL(std::string_view sql) {
  auto& c = state().connection;
  return c ? c->prepare(sql) : -1;
}

int execSQL(std::string_view sql) {
  auto& c = state().connection;
  if (!c) return -1;
  auto result = std::make_unique<LocalTable>();
  int rc = sql.empty() ? c->executePrepared(*result) : c->execute(sql, *result);
  if (rc > 0 && !result->columns().empty()) {
    result->goTop();
    micursorSlot() = std::move(result);
  }
  return rc;
}

void beginWork(bool readCommitted) {
  execSQL("begin work");
  execSQL(readCommitted ? "set transaction isolation level read committed"
                        : "set transaction isolation level read uncommitted");
}

void commitWork() { execSQL("commit work"); }

bool isPlainName(std::string_view n) {
  if (n.empty() || (n[0] >= '0' && n[0] <= '9')) return false;
  for (char c : n)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  return true;
}

}  // namespace frame
