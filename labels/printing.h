#pragma once
// Label printing: the copies of a label table (pnewtasketiq), the in-store EAN-13 code and
// its bar-code font text (xean13), the printer of a label form, and the gondola and
// marking labels of the request screen. Each label is a print job of one page; the jobs of
// one request share a print session, and what could not be printed is told once.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/types.h"
#include "frame/library/array.h"
#include "labels/print/job.h"

namespace labels {

inline constexpr const char* kGondolaLayout = "ETIG";
inline constexpr const char* kMarkingLayout = "ETIQ";
inline constexpr const char* kSuperForm = "ETIQUETASUPER";
inline constexpr const char* kMarkingForm = "ETIQUETAMARCADO";

// The EAN-13 bar-code font text (16 characters) of the 12 characters given, blanks around
// them removed; empty when they are not exactly 12. Non-digits count as 0.
std::string xean13(std::string_view text);
// The 13-digit number of a bar-code font text that xean13 made; nothing for any other text.
std::optional<std::string> ean13Number(std::string_view fontText);
// The 12 characters of a product's in-store code: "2", the code zero-filled to six digits
// (a longer code cut to its first six), "00000".
std::string inStoreCode(std::int64_t product);

// How many labels a count of copies gives: one per whole unit.
std::int64_t labelCopies(const db::Decimal& copies);

// The printer of a label form: the environment variable of the form's name, else the
// printer that the label printer settings give for the form, else none (empty).
std::string formPrinter(std::string_view form);
// The label printer settings: lines "FORM = printer" in printers.conf beside the program's
// settings file, in place of the old printer-settings file.
std::string printerSettingsPath();

// The print session of one request. While it lives, every label job goes through it;
// when it ends it finishes the session and tells the user once how many labels could not
// be printed and why, and how many went without a bar code: a code that its symbol cannot
// hold ("#", "_", "Ñ" in Code 39) is printed as readable text in the symbol's place. Requests do not nest: a job printed with no request
// open makes a request of its own. Labels written to a PDF file are told on the status bar,
// with the file and how many.
class PrintRequest {
 public:
  PrintRequest();
  ~PrintRequest();
  PrintRequest(const PrintRequest&) = delete;
  PrintRequest& operator=(const PrintRequest&) = delete;

  // Prints one job with "Imprimiendo..." on the status bar; false when it did not print.
  // A printer that is not ready asks "Impresora no esta lista. Reintentar/Abortar?";
  // Abortar gives up the rest of the request.
  bool print(print::Job job);
  int printed() const { return printed_; }
  int failed() const { return failed_; }
  int withoutBarcode() const { return withoutBarcode_; }

  static PrintRequest* current();

 private:
  std::unique_ptr<print::Session> session_;
  PrintRequest* outer_ = nullptr;
  int printed_ = 0, failed_ = 0, withoutBarcode_ = 0;
  bool abandoned_ = false;
  std::string reason_;
  std::vector<std::pair<std::string, int>> files_;  // labels written per PDF file, in first-use order
};

// Puts a readable text in place of each bar code the job's symbols cannot hold; how many.
int readableCodes(print::Job& job);

// Prints a job in the current request (or in one of its own).
bool printJob(print::Job job);

// The gondola label of the request screen (retiqgondtruvs) and the marking label
// (retiqmarcadotruvs), as jobs and printed.
print::Job gondolaTruvsJob(std::int64_t product, const std::string& description,
                           const db::Decimal& price, const std::string& symbol);
print::Job marcadoTruvsJob(const std::string& barcodeText);
void retiqgondtruvs(std::int64_t product, const std::string& description, const db::Decimal& price,
                    const std::string& symbol);
void retiqmarcadotruvs(std::int64_t product, const std::string& barcodeText,
                       const std::string& description, std::int64_t family,
                       const db::Decimal& price, const std::string& symbol);

// The bar code a label draws for a bar-code text: the EAN-13 symbol of an EAN-13 font
// text, else Code 39 of the text without blanks around it; nothing for an empty text.
std::optional<print::Barcode> barcodeFor(std::string_view text, print::Box box);

// The label table's rows 1 to `rows` in the layout: one label per whole copy.
void pnewtasketiq(const db::Date& issue, const std::string& layout, const frame::array& table,
                  std::int64_t rows);

// Texts shared by the layouts.
std::string wholePrice(const db::Decimal& price, std::string_view picture);  // rounded, in the picture
std::string rightJustified(std::int64_t number, int width);

}  // namespace labels
