#pragma once
// The label output forms (gondola, super, marking; each one label of one product) and the
// task label reports that hand over to them, with the screen-price label that the report
// retiqprecscr draws itself and shows in the preview.
#include <cstdint>
#include <string>

#include "db/types.h"
#include "labels/print/job.h"

namespace labels {

// Values the forms derive from a product code (article x 1,000,000 + size x 1,000 + last 3).
std::string articleSize(std::int64_t product);  // 1234567008012 gives "1234567/008"
std::string familyText(std::int64_t family);     // 1 gives "001"
// The EAN-13 layouts serve codes of up to 13 digits, the Code 39 layouts longer ones.
bool eanLayout(std::int64_t product);

// The jobs, as printed; `truvs` is the edition test's answer, `today` the day printed.
print::Job gondolaJob(std::int64_t product, const std::string& description, const db::Decimal& cash,
                      bool truvs, const db::Date& today);
print::Job superJob(std::int64_t product, const std::string& alternate, const std::string& description,
                    std::int64_t family, const db::Date& today);
print::Job marcadoJob(std::int64_t product, const std::string& alternate, const std::string& description,
                      std::int64_t family, const db::Decimal& cash, const db::Decimal& instalment,
                      std::int64_t instalments, bool truvs);
print::Job screenPriceJob(std::int64_t product, const std::string& alternate,
                          const std::string& description, std::int64_t family, const db::Decimal& cash,
                          const db::Decimal& instalment, std::int64_t instalments);

// The forms: each prints one label (the gondola and marking forms ask the edition).
void oetiquetagondola(std::int64_t product, const std::string& description, const db::Decimal& cash);
void oetiquetasuper(std::int64_t product, const std::string& alternate, const std::string& description,
                    std::int64_t family);
void oetiquetamarcado(std::int64_t product, const std::string& alternate, const std::string& description,
                      std::int64_t family, const db::Decimal& cash, const db::Decimal& instalment,
                      std::int64_t instalments);

// The task label reports.
void retiquetagondola(std::int64_t product, const std::string& description, const db::Decimal& cash);
void retiquetasuper(std::int64_t product, const std::string& alternate, const std::string& description,
                    std::int64_t family);
void retiquetamarcado(std::int64_t product, const std::string& alternate, const std::string& description,
                      std::int64_t family, const db::Decimal& cash, const db::Decimal& instalment,
                      std::int64_t instalments);
void retiqprecscr(std::int64_t product, const std::string& alternate, const std::string& description,
                  std::int64_t family, const db::Decimal& cash, const db::Decimal& instalment,
                  std::int64_t instalments);

}  // namespace labels
