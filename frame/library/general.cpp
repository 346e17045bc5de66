#include "frame/library/general.h"

#include <langinfo.h>
#include <locale.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>

#include "frame/library/auxiliary.h"
#include "frame/library/dbf.h"
#include "frame/library/desktop.h"
#include "frame/library/direct.h"
#include "frame/library/settings.h"
#include "frame/library/text.h"
#include "platform/printer.h"
#include "runtime/call.h"
#include "runtime/statusbar.h"

namespace frame {

db::Decimal xround(const db::Decimal& n) { return n.rescaled(4); }

db::Decimal xtrunc(const db::Decimal& n) {
  if (n.scale() <= 2) return n.rescaled(2);
  std::int64_t div = 1;
  for (int i = 2; i < n.scale(); ++i) div *= 10;
  return db::Decimal::fromUnits(n.units() / div, 2);
}

std::string strx(const db::Decimal& n, int width, int decimals) {
  int d = std::max(0, decimals);
  std::string t = n.rescaled(d).toString();
  while (static_cast<int>(t.size()) > width && d > 0) t = n.rescaled(--d).toString();
  if (static_cast<int>(t.size()) > width) return std::string(std::max(0, width), '*');
  if (decimals > 0 && t.find('.') != std::string::npos) {
    while (t.back() == '0') t.pop_back();
    if (t.back() == '.' || t.back() == ',') t.pop_back();
  }
  return t;
}

std::string truncx(std::string_view text, int length) {
  std::string t = trim(text);
  if (static_cast<int>(charCount(t)) <= length) return t;
  if (length > 5) return charSub(t, 0, length - 3) + "...";
  return charSub(t, 0, std::max(0, length));
}

int applyWordWrap(std::string_view text, int width, std::vector<std::string>& lines) {
  if (width < 1) return 0;
  std::string rest = trim(text);
  int count = 0;
  const std::size_t w = static_cast<std::size_t>(width);
  while (!rest.empty()) {
    std::string line = charSub(rest, 0, w);
    std::string after;
    if (charCount(rest) > w) {
      std::string next = charSub(rest, w, 1);
      if (next != " ") {
        std::size_t blank = line.rfind(' ');
        if (blank != std::string::npos) {
          after = rest.substr(blank + 1);
          line = line.substr(0, blank);
        } else {
          after = charSub(rest, w);
        }
      } else {
        after = charSub(rest, w + 1);
      }
    }
    rest = trim(after);
    if (static_cast<int>(lines.size()) <= count) lines.resize(count + 1);
    lines[count++] = line;
  }
  return count;
}

std::string dtosx(const db::Date& d) {
  char b[16];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year(), d.month(), d.day());
  return b;
}

std::string ttocx(const DateTime& t) {
  std::string date = dateText(t.date);
  if (locale_t loc = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0))) {
    const char* name = setlocale(LC_TIME, nullptr);
    std::string fmt = nl_langinfo_l(D_FMT, loc);
    bool plain = !name || !std::strcmp(name, "C") || !std::strcmp(name, "POSIX");
    if (!plain && !fmt.empty()) {
      std::tm tm{};
      tm.tm_year = t.date.year() - 1900, tm.tm_mon = t.date.month() - 1, tm.tm_mday = t.date.day();
      char b[64];
      if (strftime_l(b, sizeof b, fmt.c_str(), &tm, loc)) date = b;
    }
    freelocale(loc);
  }
  char hm[16];
  std::snprintf(hm, sizeof hm, "%02d:%02d", t.seconds / 3600, t.seconds / 60 % 60);
  return date + " " + hm;
}

void semanasPeriodo(const db::Date& start, const db::Date& end, int firstDay,
                    std::shared_ptr<array>& weeks, int& count) {
  weeks = std::make_shared<array>(10, 2);
  count = 0;
  for (db::Date d = start; !(end < d);) {
    int pos = (d.weekday() - firstDay + 7) % 7 + 1;
    db::Date last = d.addDays(7 - pos);
    if (end < last) last = end;
    if (last.month() != d.month() || last.year() != d.year())
      last = db::Date(d.year(), d.month(), lastDayOfMonth(d.year(), d.month()));
    ++count;
    weeks->set(count, 1, d);
    weeks->set(count, 2, last);
    d = last.addDays(1);
  }
}

void periodoEnPeriodo(const db::Date& s1, const db::Date& e1, const db::Date& s2,
                      const db::Date& e2, db::Date& start, db::Date& end) {
  db::Date s = s1 < s2 ? s2 : s1;  // the empty date is earlier than any other
  db::Date e = (!e1.isEmpty() && e1 < e2) || e2.isEmpty() ? e1 : e2;
  if (!(e < s)) {
    start = s, end = e;
  } else {
    start = db::Date(), end = db::Date();
  }
}

std::shared_ptr<DiasEnPeriodo> diasEnPeriodo(const db::Date& ws, const db::Date& we, bool add) {
  return std::make_shared<DiasEnPeriodo>(ws, we, add);
}
void agregarPeriodo(DiasEnPeriodo& c, const db::Date& s, const db::Date& e) { c.addPeriodo(s, e); }
std::int64_t diasPeriodo(const DiasEnPeriodo& c) { return c.getDias(); }

namespace {
std::map<std::string, Value>& locals() {
  static std::map<std::string, Value> m;
  return m;
}

BrowseData browseData(const LocalTable& t, std::string title) {
  BrowseData data;
  data.title = std::move(title);
  for (const auto& c : t.columns()) data.columns.push_back(c.name);
  for (std::size_t r : t.ordered()) data.rows.push_back(t.row(r));
  return data;
}

// The table for the development tools: local file, or with the direct connection a query.
std::optional<LocalTable> toolTable(std::string_view table, std::string_view orderBy) {
  if (isdbf()) return readDbf(localTablePath(table));
  if (!isPlainName(trim(table))) return std::nullopt;
  std::string sql = "select * from " + trim(table);
  if (!orderBy.empty()) sql += " order by " + std::string(orderBy);
  if (execSQL(sql) <= 0 || !micursor()) return std::nullopt;
  return *micursor();
}
}  // namespace

void setLocals(std::string_view name, const Value& value) {
  locals()[upper(trim(name))] = value.isText() ? Value(upper(value.text())) : value;
}

void loadLocals(const std::string& path) {
  std::ifstream f(path);
  if (!f) return;
  for (std::string line; std::getline(f, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = line.substr(0, 254);
    std::size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;
    std::string name = trim(line.substr(0, eq));
    if (name.empty()) continue;
    setLocals(name, trim(line.substr(eq + 1)));
  }
}

Value getLocals(std::string_view name) {
  auto it = locals().find(upper(trim(name)));
  return it == locals().end() ? Value(std::string()) : it->second;
}

int msgnw(std::string_view text) {
  runtime::statusBar().setMessage(text);
  return 0;
}

bool lpr(std::string_view text) {
  std::string printer = librarySettings().printer;
  if (printer.empty()) printer = platform::defaultPrinter();
  std::string error;
  return !printer.empty() && platform::printRaw(printer, std::string(text), error);
}

void xPopUp(std::string_view menuName) { runtime::call(trim(menuName)); }

void xbrowse(std::string_view table) {
  auto t = toolTable(table, "");
  if (!t) return;
  BrowseData data = browseData(*t, trim(table));
  bool changed = desktop().browse(data, true);
  if (changed && isdbf()) {
    LocalTable edited(t->columns());
    for (const auto& row : data.rows) edited.appendRow(row);
    writeDbf(edited, localTablePath(table));
  }
}

std::string selitemMark(const Value& code, int length, std::string_view answer) {
  bool always = upper(trim(answer)) == "S";
  std::string open = always ? "[" : "(", close = always ? "]" : ")";
  if (length >= 4) {
    std::string text = code.isText() ? code.text() : code.isNumber() ? plainNumber(code.number()) : code.display();
    return open + fitChars(text, length - 2) + close;
  }
  std::string number = code.isNumber() ? plainNumber(code.number()) : trim(code.isText() ? code.text() : code.display());
  return open + number + close;
}

namespace {
// The table of the format editor while it is open.
std::optional<BrowseData>& editorTable() {
  static std::optional<BrowseData> t;
  return t;
}
}  // namespace

std::string selitem() {
  const auto& data = editorTable();
  if (!data) return {};
  int row = desktop().pick(*data);
  if (row < 1 || row > static_cast<int>(data->rows.size())) return {};
  std::string answer = desktop().waitWindow("Siempre o sólo papel Blanco (S|B) -> ", true);
  const auto& r = data->rows[row - 1];
  Value code = r.empty() ? Value() : r[0];
  int length = r.size() > 3 && r[3].isNumber() ? static_cast<int>(r[3].number().truncated()) : 0;
  return selitemMark(code, length, answer);
}

void xEditFmt(std::string_view format, std::string_view table) {
  auto t = toolTable(table, "codigo");
  if (!t) {
    desktop().notify("No se pudo traer la información", "xEditFmt");
    return;
  }
  editorTable() = browseData(*t, trim(table));
  desktop().editFile(trim(format) + ".fmt", selitem);
  editorTable().reset();
}

namespace {
// A fixed permutation of the printable characters; everything else stays.
char scramble(char c) {
  auto u = static_cast<unsigned char>(c);
  if (u < 32 || u > 126) return c;
  return static_cast<char>(32 + ((u - 32) * 37 + 11) % 95);
}
}  // namespace

std::string xencripta(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = scramble(c);
  return out;
}

std::string encripta(std::string_view text) { return xencripta(fitChars(text, 10)); }

}  // namespace frame
