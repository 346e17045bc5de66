#include "frame/services/services.h"

#include <cstdio>
#include <map>
#include <vector>
#include <ctime>
#include <utility>

#include "db/connection.h"
#include "frame/services/workstation.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/settings.h"

namespace frame {
namespace {

// Every procedure is called from another module, so it applies the per-module settings.
void enter() { runtime::applyModuleSettings(); }

using db::declare;

// The cancel prompt of one call: offered after each row read until the user says Yes,
// silent afterwards.
class CancelPrompt {
 public:
  // True only for the prompt that got the Yes; it ends the loop of that statement.
  bool offer() {
    if (cancelled_) return false;
    cancelled_ = runtime::cancelPrompt();
    return cancelled_;
  }

 private:
  bool cancelled_ = false;
};

constexpr const char* kLoginUserSql =
    "SELECT LogiWkSt, WkstUsua FROM LOGIN WHERE LogiWkSt = ? ORDER BY LogiWkSt";
constexpr const char* kUserNameSql =
    "SELECT UsuaCod, UsuaNom FROM USUARI WHERE UsuaCod = ? ORDER BY UsuaCod";

db::Shape loginUserShape() { return {{db::text(10)}, {db::text(10), db::integer(3)}}; }
db::Shape userNameShape() { return {{db::integer(3)}, {db::integer(3), db::text(10)}}; }

// The workstation's identity as a run keeps it: each first-row read by its statement and the
// values it was given, on the connection it was made on.
struct KeptRead {
  bool found = false;
  std::vector<db::Value> row;
};
struct Kept {
  bool on = false;
  const db::Connection* connection = nullptr;
  std::map<std::pair<std::string, std::vector<db::Value>>, KeptRead> reads;
};
Kept& kept() {
  static Kept k;
  return k;
}

// A first-row read of the identity, of the row `what` names (the same row for every
// procedure that reads it): read once per run while the run keeps it, at every call
// otherwise. A failed read (105, 500) is not kept.
KeptRead identityRead(const char* what, db::Statement& s, const std::vector<db::Value>& params) {
  Kept& k = kept();
  if (k.on && k.connection != db::defaultConnection()) {
    k.reads.clear();
    k.connection = db::defaultConnection();
  }
  auto key = std::make_pair(std::string(what), params);
  if (k.on)
    if (auto it = k.reads.find(key); it != k.reads.end()) return it->second;
  for (std::size_t i = 0; i < params.size(); ++i) s.set(static_cast<int>(i) + 1, params[i]);
  KeptRead read;
  const int code = s.firstOnly().code;
  read.found = code == db::kOk;
  for (int c = 1; read.found && c <= static_cast<int>(s.shape().columns.size()); ++c) read.row.push_back(s.value(c));
  if (k.on && (code == db::kOk || code == db::kNotFound)) k.reads[key] = read;
  return read;
}
std::int64_t integerOf(const db::Value& v) { return std::get<std::int64_t>(v); }
const std::string& textOf(const db::Value& v) { return std::get<std::string>(v); }

db::Statement& fullLogin() {
  return declare("PUSPUSU", "P28442",
                 "SELECT LogiWkSt, WkstUsua, SucuCod FROM LOGIN WHERE LogiWkSt = ? ORDER BY LogiWkSt",
                 {{db::text(10)}, {db::text(10), db::integer(3), db::integer(3)}});
}

// The workstation's LOGIN row: through the caller's own statement, or, while the run keeps the
// identity, once per run through the one that reads the whole row.
struct Login {
  bool found = false;
  std::int64_t user = 0, branch = 0;
};
Login loginRow(db::Statement& own) {
  db::Statement& s = kept().on ? fullLogin() : own;
  const KeptRead r = identityRead("LOGIN", s, {workstationKey()});
  if (!r.found) return {};
  return {true, integerOf(r.row[1]), r.row.size() > 2 ? integerOf(r.row[2]) : 0};
}

void readUserName(const char* module, const char* name, std::int64_t userCode,
                  std::string& userName) {
  db::Statement& users = declare(module, name, kUserNameSql, userNameShape());
  if (auto r = identityRead("USUARI", users, {userCode}); r.found) userName = textOf(r.row[1]);
}

// The edition is the database's, as the identity is: read once per run while the run keeps it.
void editionCheck(const char* module, const char* name, const char* sql, std::int64_t& flag) {
  db::Statement& folder = declare(module, name, sql, {{}, {db::integer(9), db::text(4)}});
  flag = identityRead(module, folder, {}).found ? 1 : 0;
}

ClockReading localClock() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t epoch = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&epoch, &local);
  const auto micros = duration_cast<microseconds>(now.time_since_epoch()) % seconds(1);
  const auto whole = hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
  return {db::Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday), whole + micros};
}

Clock& auditClock() {
  static Clock clock;
  return clock;
}

}  // namespace

void keepIdentity(bool keep) {
  kept() = Kept{};
  kept().on = keep;
}

void pgetnemp(std::string& title) {
  enter();
  db::Statement& company =
      declare("PGETNEMP", "P15252",
              "SELECT Cod_empres, Des_empres FROM EMPRES WHERE Cod_empres = 0 ORDER BY Cod_empres",
              {{}, {db::integer(4), db::text(40)}});
  if (auto r = identityRead("EMPRES 0", company, {}); r.found) title = textOf(r.row[1]);
}

void puspusu(std::int64_t& userCode, std::string& userName, std::string& workstation,
             std::int64_t& branchCode, std::string& branchName, std::string& title) {
  enter();
  workstation = workstationKey();

  if (const Login l = loginRow(fullLogin()); l.found) {
    userCode = l.user;
    branchCode = l.branch;
  }

  // The user and branch as they now stand, from LOGIN or from the caller.
  readUserName("PUSPUSU", "P28443", userCode, userName);

  db::Statement& branch =
      declare("PUSPUSU", "P28444",
              "SELECT SucuCod, SucuNom FROM SUCU WHERE SucuCod = ? ORDER BY SucuCod",
              {{db::integer(3)}, {db::integer(3), db::text(25)}});
  if (auto r = identityRead("SUCU", branch, {branchCode}); r.found) branchName = textOf(r.row[1]);

  // The company with the lowest code, where pgetnemp reads company 0.
  db::Statement& company =
      declare("PUSPUSU", "P28445", "SELECT Des_empres, Cod_empres FROM EMPRES ORDER BY Cod_empres",
              {{}, {db::text(40), db::integer(4)}, 1});
  if (auto r = identityRead("EMPRES", company, {}); r.found) title = textOf(r.row[0]);
}

void pgetusua(std::int64_t& userCode, std::string& userName) {
  enter();
  db::Statement& login = declare("PGETUSUA", "P16202", kLoginUserSql, loginUserShape());
  if (const Login l = loginRow(login); l.found) userCode = l.user;

  readUserName("PGETUSUA", "P16203", userCode, userName);
}

void ptienepermiso(std::int64_t menu, std::int64_t option, std::int64_t& granted) {
  enter();
  granted = 0;
  std::int64_t userCode = 0;  // a workstation without a LOGIN row asks as user 0
  CancelPrompt prompt;

  db::Statement& login = declare("PTIENEPERMISO", "P27472", kLoginUserSql, loginUserShape());
  if (const Login l = loginRow(login); l.found) {
    userCode = l.user;
    prompt.offer();
  }

  db::Statement& rights = declare(
      "PTIENEPERMISO", "P27473",
      "SELECT MenuOpt, UsuaCod, MenuCod FROM RIGHTS WHERE MenuCod = ? and UsuaCod = ? and "
      "MenuOpt = ? ORDER BY MenuCod, UsuaCod, MenuOpt",
      {{db::integer(4), db::integer(3), db::integer(2)},
       {db::integer(2), db::integer(3), db::integer(4)}});
  rights.set(1, menu);
  rights.set(2, userCode);
  rights.set(3, option);
  {
    db::Cursor cursor(rights);
    if (rights.execute(db::Lock::Retry).ok()) {
      while (rights.fetch(db::Lock::Retry).ok()) {
        granted = 1;
        if (prompt.offer()) break;
      }
    }
  }

  if (granted == 0) {
    db::Statement& options =
        declare("PTIENEPERMISO", "P27474",
                "SELECT MenuOpt, MenuCod FROM OPCION WHERE MenuCod = ? and MenuOpt = ? ORDER BY "
                "MenuCod, MenuOpt",
                {{db::integer(4), db::integer(2)}, {db::integer(2), db::integer(4)}});
    options.set(1, menu);
    options.set(2, option);
    // Only a real not-found means an unregistered option: a failed read (105, 500)
    // must not open the option to everyone.
    const int code = options.firstOnly(db::Lock::Retry).code;
    if (code == db::kOk)
      prompt.offer();
    else if (code == db::kNotFound)
      granted = 1;
  }
}

void peskodal(std::int64_t& flag) {
  enter();
  editionCheck("PESKODAL", "P10902",
               "SELECT CarpNro, CarpTipo FROM FOLDER WHERE CarpTipo = 'KDL' and CarpNro = 1 "
               "ORDER BY CarpTipo, CarpNro",
               flag);
}

void pestruvs(std::int64_t& flag) {
  enter();
  editionCheck("PESTRUVS", "P10892",
               "SELECT CarpNro, CarpTipo FROM FOLDER WHERE CarpTipo = 'TRUV' and CarpNro = 1 "
               "ORDER BY CarpTipo, CarpNro",
               flag);
}

void paudit(std::int64_t userCode, std::string_view text) {
  enter();
  const Clock clock = auditClock() ? auditClock() : Clock(localClock);
  ClockReading reading = clock();
  // The date of the start, even when the line is written after midnight.
  const db::Date date = reading.date;

  if (userCode <= 0 || userCode > 999) {
    userCode = 0;
    std::string userName(10, ' ');
    pgetusua(userCode, userName);
  }

  db::Statement& insert = declare(
      "PAUDIT", "P01412",
      "INSERT INTO AUDITO (AudiFecha, AudiHora, UsuaCod, LogiWkSt, AudiTexto) VALUES (?, ?, ?, ?, ?)",
      {{db::date(), db::text(12), db::integer(3), db::text(10), db::text(80)}, {}}, db::Write::Yes);
  insert.set(1, date);
  insert.set(3, userCode);
  insert.set(4, std::string_view(workstationKey()));
  insert.set(5, std::string_view(db::fit(text, 80)));
  for (;;) {
    insert.set(2, std::string_view(auditTime(reading.sinceMidnight)));
    // Another line in the same millisecond holds the key: try again with a fresh time.
    if (insert.execute(db::Lock::Retry).code != db::kDuplicate) break;
    reading = clock();
  }

  // The status check inside commit shows a failure; there is nothing to undo here.
  static_cast<void>(db::conn().commit());
}

bool tienePermiso(std::int64_t menu, std::int64_t option) {
  std::int64_t granted = 0;
  ptienepermiso(menu, option, granted);
  return granted == 1;
}

bool esKodal() {
  std::int64_t flag = 0;
  peskodal(flag);
  return flag == 1;
}

bool esTruvs() {
  std::int64_t flag = 0;
  pestruvs(flag);
  return flag == 1;
}

void registerServices() {
  using runtime::Args;
  runtime::registerProcedure("pgetnemp", [](const Args& a) { pgetnemp(a.text(0)); });
  runtime::registerProcedure("puspusu", [](const Args& a) {
    puspusu(a.integer(0), a.text(1), a.text(2), a.integer(3), a.text(4), a.text(5));
  });
  runtime::registerProcedure("pgetusua", [](const Args& a) { pgetusua(a.integer(0), a.text(1)); });
  runtime::registerProcedure("ptienepermiso", [](const Args& a) {
    ptienepermiso(a.integer(0), a.integer(1), a.integer(2));
  });
  runtime::registerProcedure("peskodal", [](const Args& a) { peskodal(a.integer(0)); });
  runtime::registerProcedure("pestruvs", [](const Args& a) { pestruvs(a.integer(0)); });
  runtime::registerProcedure("paudit", [](const Args& a) { paudit(a.integer(0), a.text(1)); });
}

void setAuditClock(Clock clock) { auditClock() = std::move(clock); }

std::string auditTime(std::chrono::microseconds sinceMidnight) {
  const std::int64_t micros = sinceMidnight.count();
  const std::int64_t whole = micros / 1'000'000;
  const int hours = static_cast<int>(whole / 3600);
  const int minutes = static_cast<int>(whole % 3600 / 60);
  const int seconds = static_cast<int>(whole % 60);
  const int millis = static_cast<int>(micros % 1'000'000 / 1000);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d:%03d", hours, minutes, seconds, millis);
  return buffer;
}

}  // namespace frame
