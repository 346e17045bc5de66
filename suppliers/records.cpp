#include "suppliers/records.h"

#include <cstdio>

#include "db/connection.h"
#include "runtime/call.h"
#include "runtime/dialogs.h"
#include "runtime/settings.h"
#include "suppliers/register.h"

namespace suppliers {
namespace {

constexpr std::int64_t kBandLow = 17000, kBandHigh = 77000;

}  // namespace

std::string registrationText(const db::Date& date, std::string_view user, std::string_view workstation) {
  char day[16];
  std::snprintf(day, sizeof day, "%02d/%02d/%02d", date.day() % 100, date.month() % 100, date.year() % 100);
  return "Alta el " + std::string(day) + " usuario " + std::string(db::rtrim(user)) + " puesto " +
         std::string(db::rtrim(workstation));
}

void paudiacr(std::int64_t supplier, std::string_view text) {
  runtime::applyModuleSettings();
  // The line names the supplier: written under its row held, and never for one that another
  // workstation deleted once its save was committed.
  db::Statement& held = db::declare("PAUDIACR", "P01345", "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed = ?",
                                    {{db::integer(6)}, {db::integer(6)}, 1}, db::Write::Lock);
  held.set(1, supplier);
  if (!held.firstOnly(db::Lock::Retry).ok()) {
    (void)db::conn().commit();
    return;
  }
  db::Statement& lines = db::declare(
      "PAUDIACR", "P01342", "SELECT Nro_acreed, Acr_linea FROM ACRLIN WHERE Nro_acreed = ? ORDER BY Acr_linea",
      {{db::integer(6)}, {db::integer(6), db::integer(2)}});
  lines.set(1, supplier);
  std::int64_t last = 0;
  bool cancelled = false;
  {
    db::Cursor cursor(lines);
    for (const db::Status* st = &lines.first(db::Lock::Retry); st->ok(); st = &lines.fetch(db::Lock::Retry)) {
      last = lines.integer(2);
      // Cut short, the lines read may end below the highest: no number is sure then.
      if (runtime::cancelPrompt()) {
        cancelled = true;
        break;
      }
    }
  }
  if (!cancelled && last < kLastAuditLine) {
    const std::int64_t line = last + 1;
    db::Statement& insert = db::declare(
        "PAUDIACR", "P01343", "INSERT INTO ACRLIN (Nro_acreed, Acr_linea, Acr_texto) VALUES (?, ?, ?)",
        {{db::integer(6), db::integer(2), db::text(70)}, {}}, db::Write::Yes);
    insert.set(1, supplier);
    insert.set(2, line);
    insert.set(3, text);
    const int code = insert.execute(db::Lock::Retry).code;
    // Taken by another workstation meanwhile: no line of ours, the counter still set.
    if (code == db::kOk || code == db::kDuplicate) {
      db::Statement& counter = db::declare("PAUDIACR", "P01344",
                                           "UPDATE ACREED SET Acr_ult_li = ? WHERE Nro_acreed = ?",
                                           {{db::integer(2), db::integer(6)}, {}}, db::Write::Yes);
      counter.set(1, line);
      counter.set(2, supplier);
      (void)counter.execute(db::Lock::Retry);
    }
  }
  (void)db::conn().commit();
}

void pactualizaproveedor(std::int64_t supplier) {
  runtime::applyModuleSettings();
  db::Statement& mark = db::declare("PACTUALIZAPROVEEDOR", "P00202",
                                    "UPDATE ACREED SET Actualiza = 1 WHERE Nro_acreed = ?",
                                    {{db::integer(6)}, {}}, db::Write::Yes);
  mark.set(1, supplier);
  (void)mark.execute(db::Lock::Retry);
  (void)db::conn().commit();
}

void pgetnroacr(std::int64_t& number) {
  runtime::applyModuleSettings();
  // The band's highest number alone, read down the key: the walk up the whole band that it
  // stands for ends on the same number.
  db::Statement& band = db::declare(
      "PGETNROACR", "P15302",
      "SELECT Nro_acreed FROM ACREED WHERE Nro_acreed > 17000 AND Nro_acreed < 77000 ORDER BY Nro_acreed DESC",
      {{}, {db::integer(6)}, 1});
  const bool any = band.firstOnly(db::Lock::Retry).ok();
  if (any) {
    number = band.integer(1);
    (void)runtime::cancelPrompt();  // a pending Esc is still asked about, as after each row
  }
  if (!any) number = kBandLow;
  ++number;
}

void registerSupplierRecordServices() {
  runtime::registerProcedure("paudiacr", [](const runtime::Args& a) { paudiacr(a.integer(0), a.text(1)); });
  runtime::registerProcedure("pactualizaproveedor",
                             [](const runtime::Args& a) { pactualizaproveedor(a.integer(0)); });
  runtime::registerProcedure("pgetnroacr", [](const runtime::Args& a) { pgetnroacr(a.integer(0)); });
}

}  // namespace suppliers
