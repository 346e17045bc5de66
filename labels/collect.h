#pragma once
// The label collectors: the products whose price changes on a date (petiqvf), the lines of
// a stock transfer document (petiqvt) and a hand-made list (petiqvl). Each fills a label
// table (product, alternate code, description, price date, currency symbol, unit price,
// copies) and hands it to label printing, or tells that it found nothing. They only read.
#include <cstdint>
#include <memory>
#include <string>

#include "db/status.h"
#include "db/types.h"
#include "frame/library/array.h"
#include "labels/values.h"

namespace labels {

// The label array of 200 rows, growing by steps, with room reserved for some thousands.
std::shared_ptr<frame::array> labelArray();

struct LabelTable {
  std::shared_ptr<frame::array> table = labelArray();
  std::int64_t rows = 0;
  // A read failed: the status check has told why, so the run neither prints what it had
  // gathered nor says that there was nothing to find.
  bool failed = false;
  // The call's status: true for a row (or a cursor opened); the end of rows is no failure.
  bool read(const db::Status& s) {
    if (!s.ok() && !s.notFound()) failed = true;
    return s.ok();
  }
  void add(std::int64_t product, const std::string& alternate, const std::string& description,
           const db::Date& date, const std::string& symbol, const db::Decimal& price,
           const db::Decimal& copies);
};

// The unit price of a list price: divided by the units it refers to when they are above 0.
db::Decimal unitPrice(const db::Decimal& listPrice, const db::Decimal& units);

struct FamilyRange {
  std::int64_t firstList = 1, lastList = 99;
  std::int64_t firstFamily = 1, lastFamily = 999;
  std::int64_t firstSubfamily = 1, lastSubfamily = 999;
};

// The collections without their printing (the status bar and the cancel prompt as they run).
LabelTable collectByDate(const db::Date& validity, const FamilyRange& range, CancelFlag& cancel);
LabelTable collectByDocument(const std::string& type, std::int64_t number, const std::string& mode,
                             const db::Date& validity, std::int64_t firstList,
                             std::int64_t lastList, CancelFlag& cancel);
LabelTable collectByList(const frame::array& list, std::int64_t entries, const db::Date& validity,
                         std::int64_t firstList, std::int64_t lastList, CancelFlag& cancel);

void petiqvf(const db::Date& validity, std::int64_t firstList, std::int64_t lastList,
             std::int64_t firstFamily, std::int64_t lastFamily, std::int64_t firstSubfamily,
             std::int64_t lastSubfamily, const std::string& layout);
void petiqvt(const std::string& type, std::int64_t number, const std::string& mode,
             const db::Date& validity, std::int64_t firstList, std::int64_t lastList,
             const std::string& layout);
void petiqvl(const frame::array& list, std::int64_t entries, const db::Date& validity,
             std::int64_t firstList, std::int64_t lastList, const std::string& layout);

// "petiqvf" and "petiqvt" by name, with their arguments in the order above.
void registerCollectors();

inline constexpr const char* kPrinterReady = "La impresora esta lista?";
inline constexpr const char* kNoPriceChanges = "No existen cambios de precios para este día";
inline constexpr const char* kNoDocument = "No se pudo ubicar la orden de producción";
inline constexpr const char* kNoProducts = "No se pudieron ubicar los productos";

}  // namespace labels
