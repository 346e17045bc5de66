// The hand-off of a saved product to the legacy stock system: its article data and its stock
// and costs at today's date in two fixed-layout records, queued in COBOL or given to the batch
// file runnorv at once. The gate in front of it answers whether it runs.
#include "db/capitals.h"
#include "db/connection.h"
#include "frame/library/dates.h"
#include "products/legacy/legacy.h"
#include "runtime/call.h"
#include "runtime/settings.h"
#include "runtime/statusbar.h"

namespace products {
namespace {

constexpr const char* kNoMoment = "0001-01-01 00:00:00";
constexpr int kArticleWidth = 13;

// Whether the legacy system takes hand-offs: only a gate that answers 0 lets one run.
bool gateOpen() {
  std::int64_t skip = 0;
  return runtime::call("pesapagon", {&skip}) && skip == 0;
}

// A number zero-filled to its place (a minus sign, when there is one, after the zeros); a
// value with more characters than the place is told and leaves the record unbuilt.
class Fields {
 public:
  void number(std::int64_t value, int width, const char* name) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) > width && overflow_.empty()) overflow_ = name;
    out_ += frame::xPadL(frame::Value(value), width, "0");
  }
  // Whole cents, truncated.
  void amount(const db::Decimal& value, const char* name) {
    number((value * db::Decimal(100)).truncated(), 15, name);
  }
  void text(std::string_view s) { out_ += s; }
  // One character as stored; a blank stays a blank.
  void flag(std::string_view s) { out_ += s.empty() ? std::string(" ") : std::string(s.substr(0, 1)); }
  // Trimmed, the blanks left inside it as "@".
  std::string finished() const {
    auto b = out_.find_first_not_of(' ');
    if (b == std::string::npos) return {};
    std::string r = out_.substr(b, out_.find_last_not_of(' ') - b + 1);
    for (char& c : r)
      if (c == ' ') c = '@';
    return r;
  }
  const std::string& overflow() const { return overflow_; }

 private:
  std::string out_, overflow_;
};

std::string trimmed(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(db::rtrim(s.substr(b)));
}

std::string orN(std::string_view flag) {
  return db::rtrim(flag).empty() ? std::string("N") : std::string(flag.substr(0, 1));
}

// The article code in groups of 7, 3 and 3 digits, its leading zeros blank.
std::string grouped(std::int64_t article) {
  std::string d = frame::xPadL(frame::Value(article), kArticleWidth, "0");
  if (static_cast<int>(std::to_string(article).size()) > kArticleWidth) return std::to_string(article);
  for (std::size_t i = 0; i + 1 < d.size() && d[i] == '0'; ++i) d[i] = ' ';
  return d.substr(0, 7) + " " + d.substr(7, 3) + " " + d.substr(10, 3);
}

}  // namespace

std::string psacobosta2(std::string_view text) {
  const std::string t = trimmed(db::toCapitals(text));
  std::string out;
  // Character by character: a letter of several bytes is one "@".
  for (std::size_t i = 0; i < t.size() && out.size() < 30;) {
    const auto c = static_cast<unsigned char>(t[i]);
    std::size_t n = 1;
    if (c >= 0xC0)
      while (i + n < t.size() && (static_cast<unsigned char>(t[i + n]) & 0xC0) == 0x80) ++n;
    const bool kept = n == 1 && ((c >= 46 && c <= 58) || (c >= 64 && c <= 90));
    out += kept ? static_cast<char>(c) : '@';
    i += n;
  }
  out.append(30 - out.size(), '@');
  return out;
}

bool legacyRecords(const HandOff& h, std::string& record1, std::string& record2, std::string& overflow) {
  Fields one;
  one.number(h.article, kArticleWidth, "el artículo");
  one.text(psacobosta2(h.description));
  one.number(h.supplier, 6, "el proveedor");
  one.number(h.subfamily, 6, "la subfamilia");
  one.text(psacobosta2(h.subfamilyDescription));
  one.number(h.family, 3, "la familia");
  one.text("N");
  one.text(h.vat > 9 || h.vat < 0 ? std::string("*") : std::to_string(h.vat));
  one.flag(h.open);
  one.flag(h.priceToLoad);
  one.number(h.quantityParameter, 2, "la cantidad");
  one.flag(h.collection);

  Fields two;
  two.number(h.article, kArticleWidth, "el artículo");
  two.flag(h.decimals);
  two.amount(h.amount, "el importe");
  for (int d = 0; d < 3; ++d) {
    two.flag(h.sign[d]);
    const std::int64_t units = h.stock[d].truncated();
    two.number(units < 0 ? -units : units, 7, "el stock");
  }
  two.amount(h.lastCost, "el costo de la última compra");
  two.amount(h.averageCost, "el costo promedio");
  two.number(h.plu, 4, "el PLU");

  overflow = !one.overflow().empty() ? one.overflow() : two.overflow();
  record1 = one.finished();
  record2 = two.finished();
  return overflow.empty();
}

void ppasainfoacobol3(const HandOff& given) {
  runtime::applyModuleSettings();
  if (!gateOpen()) return;
  HandOff h = given;
  h.open = orN(h.open);
  h.priceToLoad = orN(h.priceToLoad);
  h.decimals = orN(h.decimals);
  h.discontinued = "N";
  std::string record1, record2, overflow;
  if (!legacyRecords(h, record1, record2, overflow)) {
    runtime::statusBar().setMessage("No se envió el producto al sistema anterior: " + overflow +
                                    " no cabe en su registro");
  } else if (db::rtrim(h.action) == "I") {
    record2 += "Z" + std::string(12, '9');
    auto& alternate = db::declare("PPASAINFOACOBOL3", "P16121",
                                  "SELECT Cod_prod, ProdCodAlt FROM PRODUC WHERE Cod_prod = ?",
                                  {{db::integer(15)}, {db::integer(15), db::text(15)}});
    alternate.set(1, h.article);
    std::string third = frame::xPadL(frame::Value(h.article), kArticleWidth, "0");
    db::Cursor row(alternate);
    if (row.first().ok()) {
      std::string code = trimmed(alternate.text(2));
      if (code.size() < 15) code.append(15 - code.size(), '@');
      third += code;
    }
    (void)startBatch("runnorv", {record1, record2, third});
  } else {
    auto& queue = db::declare(
        "PPASAINFOACOBOL3", "P16122",
        "INSERT INTO COBOL (CoboFech, CoboTStamp, CoboParm1, CoboParm2, CoboStat, CoboID, CoboTSProc, TaskTipo, "
        "TaskUltLin, TaskPriori, TaskRealiz, TaskSuspen, TaskVTipo, TaskVNro, TaskVCuent, TaskVFEmi, TaskUsua) "
        "VALUES (?, ?, ?, ?, 0, ?, ?, '', 0, 0, 0, ?, '', 0, 0, '0001-01-01', 0)",
        {{db::date(), db::text(19), db::text(100), db::text(100), db::text(12), db::text(19), db::text(19)}, {}},
        db::Write::Yes);
    // One stamp to the second: a row of this second already there, the next second.
    for (;;) {
      const frame::DateTime t = frame::queueNow();
      const std::string id = frame::xttoc(t);
      queue.set(1, t.date);
      queue.set(2, frame::queueStamp(t));
      queue.set(3, record1);
      queue.set(4, record2 + "Z" + id);
      queue.set(5, id);
      queue.set(6, kNoMoment);
      queue.set(7, kNoMoment);
      if (queue.execute().code != db::kDuplicate) break;
      frame::queuePause();
    }
  }
  (void)db::conn().commit();
}

void pintpro9acobol(std::int64_t product, std::string_view action, const db::Decimal& amount) {
  runtime::applyModuleSettings();
  if (!gateOpen() || db::rtrim(action) == "P") return;

  // The scale code of the product's own code: the last row read.
  HandOff h;
  h.action = std::string(action);
  h.amount = amount;
  auto& plu = db::declare("PINTPRO9ACOBOL", "P16111",
                          "SELECT Cod_prod, BalaProd FROM BLZPRD WHERE Cod_prod = ? ORDER BY Cod_prod",
                          {{db::integer(15)}, {db::integer(15), db::integer(9)}});
  plu.set(1, product);
  {
    db::Cursor rows(plu);
    for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) h.plu = plu.integer(2);
  }
  const db::Date today = db::Date::today();
  db::Date inventory;
  pgetuiff(0, today, inventory);
  auto depots = frame::xarray(999, 9);

  h.article = product / 1000 * 1000;
  auto& article = db::declare(
      "PINTPRO9ACOBOL", "P16112",
      "SELECT T1.Cod_prod, T1.Des_prod, T1.DSTK_COLEC, T1.DSTK_PROVE, T1.SFamCod, T2.SFamDesc, T1.Cod_famili, "
      "T2.ProdIva, T1.DSTK_ABIER, T1.DSTK_PRECA, T1.DSTK_DECIM, T1.DSTK_CANT_ FROM PRODUC T1 "
      "LEFT JOIN SUBFAM T2 ON T2.Cod_famili = T1.Cod_famili AND T2.SFamCod = T1.SFamCod WHERE T1.Cod_prod = ?",
      {{db::integer(15)},
       {db::integer(15), db::text(40), db::text(1), db::integer(6), db::integer(6), db::text(30), db::integer(3),
        db::integer(3), db::text(1), db::text(1), db::text(1), db::integer(2)}});
  article.set(1, h.article);
  if (db::firstRow(article)) {
    h.description = db::fit(article.text(2), 30);
    h.collection = article.text(3);
    h.supplier = article.integer(4);
    h.subfamily = article.integer(5);
    h.subfamilyDescription = article.text(6);
    h.family = article.integer(7);
    h.vat = article.integer(8);
    h.open = article.text(9);
    h.priceToLoad = article.text(10);
    h.decimals = article.text(11);
    h.quantityParameter = article.integer(12);
    runtime::statusBar().setMessage("Preparando Paquete para Enviar a Cobol " + grouped(h.article) + " " +
                                    h.description);

    // Without a supplier of its own, the first purchase list of a supplier that holds it.
    if (h.supplier == 0) {
      auto& lists = db::declare("PINTPRO9ACOBOL", "P16113",
                                "SELECT T1.Cod_prod, T1.Cod_lista FROM PRODPR T1 JOIN LISTA T2 ON "
                                "T2.Cod_lista = T1.Cod_lista WHERE T1.Cod_prod = ? AND T2.ListaTipo = 'C' "
                                "ORDER BY T1.Cod_prod",
                                {{db::integer(15)}, {db::integer(15), db::integer(6)}});
      lists.set(1, h.article);
      db::Cursor rows(lists);
      for (const db::Status* st = &rows.first(); st->ok(); st = &rows.fetch()) {
        const std::int64_t list = lists.integer(2);
        if (list < 100000 || list > 299999) continue;
        h.supplier = list <= 199999 ? list - 100000 : list - 200000;
        break;
      }
    }

    StockAtDate stock;
    pcalc2018(today, inventory, h.article, stock, *depots);
    h.averageCost = stock.averageLocal;
    h.lastCost = stock.lastLocal;
    for (int d = 1; d <= 3; ++d) {
      const frame::Value cell = frame::xget(*depots, d, 5);
      const db::Decimal units = cell.isNumber() ? cell.number() : db::Decimal(0);
      if (units.isZero()) continue;
      h.sign[d - 1] = units.isNegative() ? "-" : "+";
      h.stock[d - 1] = units.isNegative() ? -units : units;
    }
    // The progress line goes before the records are built: what they tell stays.
    runtime::statusBar().setMessage("");
    ppasainfoacobol3(h);
  }
}

}  // namespace products
