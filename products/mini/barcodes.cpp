// A product's extra bar codes: who holds a code, the move of the alternate code into them,
// the legacy deletion of one, and the name of a product's supplier.
#include "db/connection.h"
#include "frame/library/dates.h"
#include "products/legacy/legacy.h"
#include "products/mini/mini.h"
#include "products/services/services.h"
#include "runtime/dialogs.h"
#include "runtime/settings.h"
#include "runtime/statusbar.h"

namespace products {
namespace {

bool blank(std::string_view code) { return db::rtrim(code).empty(); }

}  // namespace

std::int64_t pexistelote(std::string_view code, std::int64_t product) {
  runtime::applyModuleSettings();
  if (blank(code)) return 0;
  auto& s = db::declare("PEXISTELOTE", "P16211",
                        "SELECT LoteCod, Cod_prod FROM LOTES WHERE LoteCod = ? ORDER BY LoteCod",
                        {{db::text(15)}, {db::text(15), db::integer(15)}});
  s.set(1, code);
  db::Cursor rows(s);
  runtime::Cancellation cancel;
  std::int64_t owner = 0;
  for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
    const std::int64_t holder = s.integer(2);
    owner = holder;
    if (holder != product) break;
    cancel.offer();
    if (cancel.cancelled()) break;
  }
  return owner;
}

std::int64_t ppexisalter(std::string_view code, std::int64_t product) {
  runtime::applyModuleSettings();
  if (blank(code)) return 0;
  auto& s = db::declare("PPEXISALTER", "P16221",
                        "SELECT ProdCodAlt, Cod_prod FROM PRODUC WHERE ProdCodAlt = ? ORDER BY ProdCodAlt",
                        {{db::text(15)}, {db::text(15), db::integer(15)}});
  s.set(1, code);
  db::Cursor rows(s);
  for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
    if (s.integer(2) != product) return s.integer(2);
    if (runtime::cancelPrompt()) return 0;
  }
  return 0;
}

void parchivar(std::int64_t product, std::string& alternate) {
  runtime::applyModuleSettings();
  auto& row = db::declare("PARCHIVAR", "P16231", "SELECT Cod_prod, ProdCodAlt FROM PRODUC WHERE Cod_prod = ?",
                          {{db::integer(15)}, {db::integer(15), db::text(15)}}, db::Write::Lock);
  row.set(1, product);
  if (db::firstRow(row)) {
    std::string kept = row.text(2);
    bool moved = true;
    if (!blank(kept)) {
      auto& insert = db::declare(
          "PARCHIVAR", "P16232",
          "INSERT INTO LOTES (Cod_prod, LoteCod, LoteMemo, LoteDes, LoteFchIni, LoteFchVto, LoteCant, LoteStkP, "
          "LoteCarT, LoteCarN, LoteTipo, LoteBlts, LoteStkB, CrAmCod) "
          "VALUES (?, ?, '', '', '0001-01-01', '0001-01-01', 0, 0, '', 0, 0, 0, 0, 0)",
          {{db::integer(15), db::text(15)}, {}}, db::Write::Yes);
      insert.set(1, product);
      insert.set(2, kept);
      // A code the product holds already as an extra bar code is not lost by emptying it;
      // an insert that failed otherwise leaves it where it is.
      const int code = insert.execute().code;
      moved = code == 0 || code == db::kDuplicate;
      if (moved) {
        kept.clear();
        alternate.clear();
      }
    }
    if (moved) {
      auto& update = db::declare("PARCHIVAR", "P16233", "UPDATE PRODUC SET ProdCodAlt = ? WHERE Cod_prod = ?",
                                 {{db::text(15), db::integer(15)}, {}}, db::Write::Yes);
      update.set(1, kept);
      update.set(2, product);
      (void)update.execute();
    }
    (void)runtime::cancelPrompt();
  }
  (void)db::conn().commit();
}

std::string borrarbarArgument(std::int64_t product, std::string_view code) {
  std::string article = frame::xPadL(frame::Value(product), 13, "0");
  auto b = code.find_first_not_of(' ');
  std::string part = b == std::string_view::npos ? std::string() : std::string(db::rtrim(code.substr(b)));
  if (part.size() < 15) part.append(15 - part.size(), '@');
  return article + part;
}

bool pborrarbar(std::int64_t product, std::string_view code) {
  runtime::applyModuleSettings();
  if (std::to_string(product).size() > 13) {
    runtime::statusBar().setMessage("No se ejecutó borrarbar: el código del producto tiene más de 13 dígitos");
    return false;
  }
  return startBatch("borrarbar", {borrarbarArgument(product, code)});
}

void pgetprovnom(std::int64_t product, std::string& name) {
  runtime::applyModuleSettings();
  name.clear();
  auto& s = db::declare("PGETPROVNOM", "P16241", "SELECT Cod_prod, DSTK_PROVE FROM PRODUC WHERE Cod_prod = ?",
                        {{db::integer(15)}, {db::integer(15), db::integer(6)}});
  s.set(1, product);
  if (!db::firstRow(s)) return;
  const std::int64_t supplier = s.integer(2);
  if (supplier > 0) pgetacrnom(supplier, name);
}

}  // namespace products
