/*
 * Carries a list out to an export format and reads a tab-separated file back into a cursor. Each
 * menu bar ends in xSubfile, which copies the source's cells into a LocalTable, puts that table in
 * the micursor slot, and then drives the builder with xbegin, xnewatt, xexport and xuse in that
 * order. When no format is given, wexpxls first runs the dialog model WExpXls through the
 * installed runner. fromexcel goes the other way and fills a new cursor, choosing the column types
 * from the second line.
 */
#include "frame/export/gridexport.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <set>

#include "frame/export/builder.h"
#include "frame/library/dates.h"
#include "frame/library/desktop.h"
#include "frame/library/files.h"
#include "frame/library/text.h"
#include "runtime/dialogs.h"

namespace frame {
namespace {
// The one runner shared by setExportDialogRunner and wexpxls. It starts as an empty std::function,
// so it has to be tested before it is called.
ExportDialogRunner& runner() {
  static ExportDialogRunner r;
  return r;
}
}  // namespace

const std::vector<std::string>& gridmenuBars() {
  static const std::vector<std::string> bars = {"Listar por impresora", "Exportar a un archivo",
                                                "Abrir en Microsoft Excel"};
  return bars;
}

void gridmenuRun(int bar, const ExportSource* source) {
  switch (bar) {
    case 1: xSubfile(source, "PRN"); break;
    case 2: xSubfile(source); break;
    case 3: xSubfile(source, "MSE"); break;
    default: break;
  }
}

void gridmenu(const ExportSource* source) { gridmenuRun(desktop().popupMenu(gridmenuBars()), source); }

std::vector<std::string> exportNames(const std::vector<SourceColumn>& columns) {
  std::vector<std::string> names;
  std::set<std::string> used;
  for (const auto& c : columns) {
    std::string base = xvalatt(c.caption), name = base;
    // The check is against the names already given out, numbered ones included: cleaned captions
    // A, A, A_2 become A, A_2, A_2_2.
    for (int k = 2; used.count(name); ++k) name = base + "_" + std::to_string(k);
    used.insert(name);
    names.push_back(name);
  }
  return names;
}

void xSubfile(const ExportSource* source, const std::optional<std::string>& output) {
  if (!source) return;
  auto cols = source->columns();
  if (cols.empty()) return;
  std::string file, format;
  if (!output) {
    wexpxls(file, format);
    // The dialog was started without a format, so leaving it hands back that same blank format.
    // This is how a cancel is noticed.
    if (trim(format).empty()) return;
    file = trim(file);
  } else {
    format = *output;
  }
  auto names = exportNames(cols);
  std::vector<Column> columns;
  for (std::size_t c = 0; c < cols.size(); ++c)
    columns.push_back({names[c], cols[c].type, cols[c].length, cols[c].decimals});
  auto table = std::make_unique<LocalTable>(columns);
  for (std::size_t r = 0; r < source->rowCount(); ++r) {
    LocalTable::Row row;
    for (std::size_t c = 0; c < cols.size(); ++c) row.push_back(source->cell(r, c));
    table->appendRow(row);
  }
  // Has to come before the move below, which leaves the local pointer null.
  table->goTop();
  micursorSlot() = std::move(table);
  xbegin();
  for (const auto& c : columns) xnewatt(c.name, c.type, c.length, c.decimals);
  xexport(file, format);
  xuse();
}

WExpXls::WExpXls(const std::string& format) : passed_(format) {
  formats = {{"XLS", "Microsoft Excel worksheet", "XLS"},
             {"XL5", "Microsoft Excel version 5.0 worksheet ", "XLS"},
             {"WK1", "Lotus 1-2-3 revision 2.x spreadsheet ", "WK1"},
             {"WKS", "Lotus 1-2-3 spreadsheet", "WKS"},
             {"TXT", "Texto delimitado por tabulaciones", "TXT"},
             {"DBF", "DBF (dBASE)", "DBF"},
             {"DAT", "Texto (DAT) sin delimitadores", "DAT"}};
  std::string f = trim(format);
  // A blank format keeps the defaults: XLS preselected and the list open to choose from.
  if (f.empty()) return;
  // RTF can be had only by passing it in; the free list does not offer it.
  if (f == "RTF") {
    formats.push_back({"RTF", "Riched Text Format (RTF)", "RTF"});
    chooserList = "Riched Text Format:RTF";
  }
  this->format = f;
  formatEnabled = false;
}

bool WExpXls::choose(const std::string& code) {
  if (!formatEnabled) return false;
  for (const auto& f : formats)
    if (f.code == code) {
      format = code;
      return true;
    }
  return false;
}

void WExpXls::select() {
  // The file chooser serves the name field alone, so the call is ignored when the format list had
  // the focus.
  if (lastFocus_ != Field::FileName) return;
  fileName = chooserList.empty() ? xgetFile() : xgetFile(chooserList);
}

bool WExpXls::enter() {
  if (trim(fileName).empty()) {
    // An empty name would become a file called by its extension alone.
    runtime::message("Debe ingresar el nombre del archivo");
    return false;
  }
  // XL5 is a code of this dialog, not an extension: both worksheet versions are saved as XLS.
  std::string extension = format == "XL5" ? "XLS" : format;
  fileName = xgetFullName(fileName, extension);
  // Refusing to overwrite leaves the dialog open, with fileName already holding the completed
  // name.
  if (fileExists(fileName) &&
      !desktop().askTitled("El archivo " + fileName + " ya existe, ¿ desea sobreescribirlo ?", "NORV", true))
    return false;
  confirmed_ = closed_ = true;
  return true;
}

std::string WExpXls::resultFile() const { return confirmed_ ? fileName : std::string(40, ' '); }
std::string WExpXls::resultFormat() const { return confirmed_ ? format : passed_; }

void setExportDialogRunner(ExportDialogRunner r) { runner() = std::move(r); }

void wexpxls(std::string& file, std::string& format) {
  // The incoming format must be read before the results overwrite it. Without a runner the dialog
  // stays unconfirmed, so the file comes back as blanks and the format as it was passed.
  WExpXls dialog(format);
  if (runner()) runner()(dialog);
  file = dialog.resultFile();
  format = dialog.resultFormat();
}

namespace {
// Tells UTF-8 from single-byte text by lead bytes and their continuation bytes. In the CP1252
// bytes of "años" the ñ (F1) announces four bytes where only three remain, so the text is refused
// and fromexcel converts it.
bool validUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (!len || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return false;
    i += len;
  }
  return true;
}

// Cells of one line: tab-delimited, double quotes group, "" is one quote.
std::vector<std::string> cells(const std::string& line) {
  // Starts with one cell, so an empty line gives one empty cell, not none.
  std::vector<std::string> out(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') out.back() += '"', ++i;
      else if (c == '"') quoted = false;
      else out.back() += c;
    } else if (c == '"' && out.back().empty()) {
      quoted = true;
    } else if (c == '\t') {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

bool looksNumber(const std::string& s) {
  std::string t = trim(s);
  if (t.empty()) return false;
  // A comma rules a number out: a sample of 1,5 makes its column text.
  return db::Decimal::parse(t).has_value() && t.find(',') == std::string::npos;
}
}  // namespace

bool fromexcel(const std::string& path) {
  if (!fileExists(path)) return false;
  std::ifstream f(path, std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (!validUtf8(all)) all = fromCp1252(all);
  std::vector<std::vector<std::string>> rows;
  for (std::size_t a = 0; a < all.size() && rows.size() < 65536;) {
    std::size_t b = all.find('\n', a);
    if (b == std::string::npos) b = all.size();
    std::string line = all.substr(a, b - a);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    rows.push_back(cells(line));
    a = b + 1;
  }
  if (rows.empty()) return true;
  xbegin();
  // Pairs each kept column with its position in the file, so a column skipped for its blank
  // heading does not shift the ones after it.
  std::vector<std::pair<std::size_t, char>> named;
  std::vector<std::string> names;
  for (std::size_t c = 0; c < rows[0].size() && c < 256; ++c) {
    if (trim(rows[0][c]).empty()) continue;
    std::string name = charSub(xvalatt(rows[0][c]), 0, 10);
    // Only the first data line decides the type; a missing or blank sample makes a text column.
    std::string sample = rows.size() > 1 && c < rows[1].size() ? trim(rows[1][c]) : "";
    if (looksNumber(sample)) {
      xnewatt(name, 'N', 14, 4), named.push_back({c, 'N'});
    } else if (!sample.empty() && readDate(sample) && sample.find('/') != std::string::npos) {
      xnewatt(name, 'D', 8), named.push_back({c, 'D'});
    } else {
      xnewatt(name, 'C', std::max<int>(30, static_cast<int>(charCount(sample)))), named.push_back({c, 'C'});
    }
    names.push_back(name);
  }
  xend();
  if (named.empty()) return true;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    std::vector<Value> values;
    bool blank = true;
    for (auto [c, type] : named) {
      std::string cell = c < rows[r].size() ? rows[r][c] : "";
      if (!trim(cell).empty()) blank = false;
      // Text keeps its outer blanks; numbers and dates are trimmed before the cast.
      values.push_back(xcast(type == 'C' ? Value(cell) : Value(trim(cell)), type));
    }
    // The first empty row ends the data; a row of zeros is data.
    if (blank) break;
    xappe();
    for (std::size_t i = 0; i < named.size(); ++i)
      if (!values[i].isEmpty()) xreplace(names[i], values[i]);
  }
  xgoTop();
  return true;
}

}  // namespace frame
