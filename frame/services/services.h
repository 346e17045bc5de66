#pragma once
// Who works at this workstation, whether that user holds an access right, which edition
// is installed, and the audit trail. Arguments are by reference: each procedure writes
// its results into them, and a lookup that finds no row leaves its outputs as passed,
// so callers initialise them (40 blanks for a title, 0 for codes, blanks for names).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "db/types.h"

namespace frame {

// The workstation's identity (its LOGIN row, its user's and branch's names, the company's
// title) read once per run: while kept, each of these reads is made once and the later calls
// of pgetnemp, puspusu, pgetusua and ptienepermiso take what it found (the rights themselves
// are read at every call). The program keeps it from its start to its end; otherwise every
// call reads.
void keepIdentity(bool keep);

// Title = Des_empres of EMPRES row 0.
void pgetnemp(std::string& title);
// Workstation (10), its user and branch from LOGIN, their names from USUARI and SUCU,
// and the title of the company with the lowest code.
void puspusu(std::int64_t& userCode, std::string& userName, std::string& workstation,
             std::int64_t& branchCode, std::string& branchName, std::string& title);
// The workstation's user code and name.
void pgetusua(std::int64_t& userCode, std::string& userName);
// granted = 1 when the workstation's user holds (menu, option) in RIGHTS, or when OPCION
// does not register the option; else 0.
void ptienepermiso(std::int64_t menu, std::int64_t option, std::int64_t& granted);
// flag = 1 when FOLDER holds ("KDL", 1), else 0.
void peskodal(std::int64_t& flag);
// flag = 1 when FOLDER holds ("TRUV", 1), else 0.
void pestruvs(std::int64_t& flag);
// Inserts one AUDITO line and commits. A user outside 1..999 is replaced by the
// workstation's user.
void paudit(std::int64_t userCode, std::string_view text);

// Conveniences over the procedures above.
bool tienePermiso(std::int64_t menu, std::int64_t option);
bool esKodal();
bool esTruvs();

// Makes the seven procedures callable by name (runtime::call("puspusu", args)), with the
// arguments in the order above.
void registerServices();

// The workstation's clock as paudit reads it: today's date and the time of day.
struct ClockReading {
  db::Date date;
  std::chrono::microseconds sinceMidnight{0};
};
using Clock = std::function<ClockReading()>;
// An empty clock goes back to the local clock.
void setAuditClock(Clock clock);
// AUDITO's time text, hh:mm:ss:mmm.
std::string auditTime(std::chrono::microseconds sinceMidnight);

}  // namespace frame
