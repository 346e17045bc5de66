/*
 * Turns label data into print jobs, sends them through one shared session and reports the outcome
 * at the end. pnewtasketiq opens a PrintRequest and walks the table; each copy becomes a job that
 * printJob hands to the open request, found through currentRequest. The request fills in the
 * printer, swaps bar codes that cannot be encoded for text, prints under runGuarded and keeps the
 * counts. Its destructor finishes the session first and only then shows the totals. The EAN-13
 * functions are a pair: xean13 writes the font text and ean13Number reads it back for barcodeFor.
 */
#include "labels/printing.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "db/capitals.h"
#include "db/types.h"
#include "frame/library/dates.h"
#include "frame/startup/settings.h"
#include "labels/print/barcode.h"
#include "labels/values.h"
#include "platform/printer.h"
#include "runtime/dialogs.h"
#include "runtime/errors.h"
#include "runtime/statusbar.h"

namespace labels {
namespace {

// Parity of digits 2 to 7 by the first digit: A the odd set, B the even set.
constexpr const char* kParity[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                     "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

int digitValue(char c) { return c >= '0' && c <= '9' ? c - '0' : 0; }

constexpr const char* kAbandoned = "Impresión abandonada";

// The innermost open request, or null. It is a plain pointer to an object owned elsewhere, so the
// PrintRequest constructor and destructor must keep it in step.
PrintRequest*& currentRequest() {
  static PrintRequest* current = nullptr;
  return current;
}

}  // namespace

std::string xean13(std::string_view text) {
  std::string t = trim(text);
  if (t.size() != 12) return {};
  int check = frame::xEAN13B(t);
  int first = digitValue(t[0]);
  std::string out;
  // For "200123400000" the first digit 2 gives '%' (35 + 2) and selects the parity row "AABBAB".
  // Digits 001234 then become "00BC3E", set A starting at '0' and set B at 'A'. After '-' come
  // five 'a' for the zeros and the check digit's letter.
  out += static_cast<char>(35 + first);
  out += '!';
  for (int i = 1; i <= 6; ++i) {
    int d = digitValue(t[i]);
    out += static_cast<char>((kParity[first][i - 1] == 'A' ? 48 : 65) + d);
  }
  out += '-';
  for (int i = 7; i <= 12; ++i) out += static_cast<char>(97 + (i < 12 ? digitValue(t[i]) : check));
  out += '!';
  return out;
}

std::optional<std::string> ean13Number(std::string_view f) {
  // The length and the three guard characters are checked first, so the fixed positions read below
  // always exist.
  if (f.size() != 16 || f[1] != '!' || f[8] != '-' || f[15] != '!') return std::nullopt;
  int first = f[0] - 35;
  if (first < 0 || first > 9) return std::nullopt;
  std::string digits(1, static_cast<char>('0' + first));
  for (int i = 0; i < 6; ++i) {
    char c = f[2 + i];
    // The parity row chosen by the first digit says which set each position must use; a character
    // from the other set is refused, not reinterpreted.
    char base = kParity[first][i] == 'A' ? '0' : 'A';
    if (c < base || c > base + 9) return std::nullopt;
    digits += static_cast<char>('0' + (c - base));
  }
  for (int i = 0; i < 6; ++i) {
    char c = f[9 + i];
    if (c < 'a' || c > 'j') return std::nullopt;
    digits += static_cast<char>('0' + (c - 'a'));
  }
  if (frame::xEAN13B(std::string_view(digits).substr(0, 12)) != digits[12] - '0') return std::nullopt;
  return digits;
}

std::string inStoreCode(std::int64_t product) {
  std::string code = std::to_string(product < 0 ? -product : product);
  // 1234 gives "200123400000", while 1234567 is cut to 123456, so codes that share their first six
  // digits share an in-store code.
  if (code.size() > 6) code.resize(6);
  return "2" + std::string(6 - code.size(), '0') + code + "00000";
}

std::int64_t labelCopies(const db::Decimal& copies) {
  return copies.isNegative() ? 0 : copies.truncated();
}

std::string printerSettingsPath() {
  return (std::filesystem::path(frame::settingsPath()).parent_path() / "printers.conf").string();
}

std::string formPrinter(std::string_view form) {
  const std::string name(form);
  // A variable that is set but blank counts as missing and the settings file is read instead.
  if (const char* v = std::getenv(name.c_str()); v && !trim(v).empty()) return trim(v);
  std::ifstream in(printerSettingsPath());
  std::string line, found;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos || line.starts_with('#') || line.starts_with(';')) continue;
    std::string key = db::asciiCapitals(trim(line.substr(0, eq)));
    // The key is capitalised but the form name is not, so a form must be asked for in capitals to
    // be found. There is no break: when a form has several lines, the last one wins.
    if (key == name) found = trim(line.substr(eq + 1));
  }
  return found;
}

// The request open until now is remembered and put back by the destructor, so requests must end in
// the reverse order of their creation.
PrintRequest::PrintRequest() : session_(print::openSession()), outer_(currentRequest()) {
  currentRequest() = this;
}

PrintRequest::~PrintRequest() {
  // Put back before anything else, so a job printed while the messages are up does not reach this
  // ending session.
  currentRequest() = outer_;
  session_->finish();
  std::string report;
  if (failed_ > 0) {
    // The reason is a sentence of its own after the count.
    std::string reason = reason_;
    // Reasons start in lower case; "no hay impresora" becomes "No hay impresora". Only an ASCII
    // letter is changed, so a first byte of an accented letter stays as it is.
    if (!reason.empty() && reason[0] >= 'a' && reason[0] <= 'z') reason[0] = static_cast<char>(reason[0] - 'a' + 'A');
    report = "Etiquetas no impresas: " + db::formatCount(failed_) + " de " + db::formatCount(failed_ + printed_) +
             ". " + reason;
  }
  if (withoutBarcode_ > 0) {
    if (!report.empty()) report += "\n";
    report += db::formatCount(withoutBarcode_) +
              (withoutBarcode_ == 1 ? " etiqueta sin código de barras" : " etiquetas sin código de barras");
  }
  // Labels that went to a file leave nothing on paper: the status bar says where they are.
  std::string written;
  for (const auto& [file, labels] : files_)
    written += (written.empty() ? "" : "; ") + db::formatCount(labels) +
               (labels == 1 ? " etiqueta escrita en " : " etiquetas escritas en ") + file;
  if (!written.empty()) runtime::statusBar().setLastingMessage(written);
  if (!report.empty()) runtime::message(report);
}

int readableCodes(print::Job& job) {
  int replaced = 0;
  for (auto& e : job.elements) {
    const auto* b = std::get_if<print::Barcode>(&e);
    if (!b || print::encodable(b->symbology, b->data)) continue;
    // The text takes the code's place in the element list, so the drawing order is kept. The
    // assignment destroys the Barcode that b points into; b must not be used after it.
    e = print::Text{b->data, b->box, "Courier New", 10, true, print::Align::Left, true, b->whiteFill};
    ++replaced;
  }
  return replaced;
}

PrintRequest* PrintRequest::current() { return currentRequest(); }

bool PrintRequest::print(print::Job job) {
  if (job.printer.empty()) job.printer = formPrinter(job.form);
  const bool readable = readableCodes(job) > 0;
  std::string error;
  bool ok = false;
  // Once the user gives up, later jobs still count as failed but no longer reach the session, so
  // nobody is asked again for each remaining label.
  if (abandoned_) {
    error = kAbandoned;
  } else {
    runtime::statusBar().setMessage("Imprimiendo...");
    if (!runtime::runGuarded([&] { ok = session_->print(job, error); })) {
      abandoned_ = true;
      error = kAbandoned;
    }
    runtime::statusBar().setMessage("");
  }
  if (ok) {
    ++printed_;
    if (platform::isPdfPrinter(job.printer)) {
      auto it = std::find_if(files_.begin(), files_.end(), [&](const auto& f) { return f.first == job.printer; });
      // insert may move the vector's storage, so its returned iterator is the one to use.
      if (it == files_.end()) it = files_.insert(files_.end(), {job.printer, 0});
      ++it->second;
    }
    // Counts labels, not codes, and only those that printed: a label with two replaced codes adds
    // one.
    if (readable) ++withoutBarcode_;
    return true;
  }
  // Only the first failure's reason is kept; the final message shows that one beside the total.
  if (failed_++ == 0) reason_ = error;
  return false;
}

bool printJob(print::Job job) {
  if (auto* r = PrintRequest::current()) return r->print(std::move(job));
  // This request ends with the function, so its session is finished and its message shown before
  // the caller goes on.
  PrintRequest own;
  return own.print(std::move(job));
}

std::string wholePrice(const db::Decimal& price, std::string_view picture) {
  return frame::formatPicture(price.rescaled(0), picture);
}

std::string rightJustified(std::int64_t number, int width) {
  return frame::xPadL(frame::Value(number), width);
}

// Whether Code 39 can hold the text is not decided here; readableCodes does that when the job is
// printed.
std::optional<print::Barcode> barcodeFor(std::string_view text, print::Box box) {
  if (auto digits = ean13Number(text)) return print::Barcode{print::Symbology::Ean13, *digits, box};
  std::string code = trim(text);
  if (code.empty()) return std::nullopt;
  return print::Barcode{print::Symbology::Code39, code, box};
}

print::Job gondolaTruvsJob(std::int64_t product, const std::string& description,
                           const db::Decimal& price, const std::string& symbol) {
  using print::Align;
  print::Job job;
  job.form = kSuperForm;
  job.document = "Etiqueta Góndola Truvs";
  job.page = print::labelPage(278, 91);
  // Boxes give left, top, right and bottom in the page's own units: the description ends at 278,
  // 91, the page's corner.
  job.elements = {
      print::Text{wholePrice(price, "99999999"), {85, 6, 212, 36}, "Courier New", 20, true,
                  Align::Right, false, true},
      print::Text{rightJustified(product, 15), {7, 46, 126, 61}, "Courier New", 10, true,
                  Align::Left, false, false},
      print::Text{db::fit(description, 40), {7, 76, 278, 91}, "Arial", 10, true, Align::Left,
                  true, false},
      print::Text{db::fit(symbol, 5), {2, 6, 81, 36}, "Courier New", 20, true, Align::Left, false,
                  true},
  };
  return job;
}

print::Job marcadoTruvsJob(const std::string& barcodeText) {
  print::Job job;
  job.form = kMarkingForm;
  job.document = "Etiq Marcado Truvs";
  job.page = print::labelPage(214, 72);
  // With an empty text the job keeps its page but has no elements.
  if (auto code = barcodeFor(barcodeText, {7, 26, 214, 72})) {
    code->whiteFill = true;
    job.elements.push_back(*code);
  }
  return job;
}

void retiqgondtruvs(std::int64_t product, const std::string& description, const db::Decimal& price,
                    const std::string& symbol) {
  printJob(gondolaTruvsJob(product, description, price, symbol));
}

void retiqmarcadotruvs(std::int64_t, const std::string& barcodeText, const std::string&,
                       std::int64_t, const db::Decimal&, const std::string&) {
  // Only the bar code is printed on a marking label.
  printJob(marcadoTruvsJob(barcodeText));
}

void pnewtasketiq(const db::Date&, const std::string& layout, const frame::array& table,
                  std::int64_t rows) {
  const std::string kind = trim(layout);
  // Checked before the request exists, so an unknown layout opens no session.
  if (kind != kGondolaLayout && kind != kMarkingLayout) return;
  // Open for the whole table, so the jobs of all rows share a session and the user gets one report
  // at the end.
  PrintRequest request;
  for (std::int64_t r = 1; r <= rows; ++r) {
    const int row = static_cast<int>(r);
    const std::int64_t product = numberOf(table.get(row, 1)).truncated();
    std::string alternate = textOf(table.get(row, 2));
    const std::int64_t copies = labelCopies(numberOf(table.get(row, 7)));
    const std::string description = textOf(table.get(row, 3));
    const db::Decimal price = numberOf(table.get(row, 6));
    const std::string symbol = textOf(table.get(row, 5));
    // Only a marking label needs a code; a blank one is made from the product number, already as
    // font text that barcodeFor recognises.
    if (kind == kMarkingLayout && trim(alternate).empty()) alternate = xean13(inStoreCode(product));
    for (std::int64_t copy = 1; copy <= copies; ++copy) {
      if (kind == kMarkingLayout)
        retiqmarcadotruvs(product, alternate, description, 0, price, symbol);
      else
        retiqgondtruvs(product, description, price, symbol);
    }
  }
}

}  // namespace labels
