#include "frame/library/auxiliary.h"

#include <sys/stat.h>

#include <fstream>

#include "frame/library/dbf.h"
#include "frame/library/desktop.h"
#include "frame/library/direct.h"
#include "frame/library/files.h"
#include "frame/library/settings.h"
#include "frame/library/text.h"
#include "platform/printer.h"
#include "runtime/call.h"

namespace frame {
namespace {
std::function<void(barra_de_progreso&)>& progressHook() {
  static std::function<void(barra_de_progreso&)> hook;
  return hook;
}

// VAL() of a slice of a fixed-position record (positions from 1).
db::Decimal field(const std::string& line, std::size_t from, std::size_t to) {
  if (line.size() < from) return {};
  auto d = db::Decimal::parse(trim(line.substr(from - 1, to - from + 1)));
  return d ? *d : db::Decimal();
}

std::string rebuildProgram(std::string_view table) {
  auto xtabind = readDbf(localTablePath("xtabind"));
  if (!xtabind) return {};
  int name = xtabind->columnIndex("zuntname"), program = xtabind->columnIndex("qwname");
  if (name < 0 || program < 0) return {};
  std::string wanted = upper(trim(table));
  for (std::size_t r : xtabind->ordered()) {
    const auto& row = xtabind->row(r);
    if (upper(row[name].text()).compare(0, wanted.size(), wanted) == 0) return trim(row[program].text());
  }
  return {};
}

void runRebuild(std::string_view table) {
  std::string program = rebuildProgram(table);
  if (program.empty()) return;
  std::int64_t no = 0;
  runtime::call(program, runtime::Args{&no});
}

std::vector<std::string> lines(const std::string& path, std::size_t width, std::size_t most) {
  std::vector<std::string> out;
  std::ifstream f(path, std::ios::binary);
  for (std::string l; out.size() < most && std::getline(f, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    if (l.empty()) break;
    out.push_back(l.substr(0, width));
  }
  return out;
}

// A literal of a structure line: a quoted text, or a number.
Value literal(const std::string& raw) {
  std::string t = trim(raw);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  auto d = db::Decimal::parse(t);
  return d ? Value(*d) : Value(db::Decimal());
}

std::string unquoted(std::string t) {
  t = trim(t);
  if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return t.substr(1, t.size() - 2);
  return t;
}

// The four leading fields (quotes keep commas inside) and the rest after them.
std::vector<std::string> structureFields(const std::string& line) {
  std::vector<std::string> f;
  std::size_t i = 0;
  while (f.size() < 4 && i <= line.size()) {
    std::size_t start = i;
    bool quoted = false;
    while (i < line.size() && (quoted || line[i] != ',')) {
      if (line[i] == '"') quoted = !quoted;
      ++i;
    }
    f.push_back(line.substr(start, i - start));
    ++i;
  }
  f.push_back(i <= line.size() ? line.substr(i) : std::string());
  return f;
}

std::string& destination() {
  static std::string d;
  return d;
}
}  // namespace

std::string localTablePath(std::string_view table) {
  std::string name = lower(trim(table));
  if (name.size() < 4 || name.substr(name.size() - 4) != ".dbf") name += ".dbf";
  return librarySettings().localTables + "/" + name;
}

std::shared_ptr<barra_de_progreso>& barra() {
  static std::shared_ptr<barra_de_progreso> b;
  return b;
}
void setProgressWindowHook(std::function<void(barra_de_progreso&)> hook) { progressHook() = std::move(hook); }

void newBar() {
  barra() = std::make_shared<barra_de_progreso>();
  if (progressHook()) progressHook()(*barra());
}
void setTitle(std::string_view text) {
  if (barra()) barra()->set_title(text);
}
void setMax(int maximum) {
  if (barra()) barra()->set_max(maximum == 0 ? 1 : maximum);
}
void setVal(int value) {
  if (!barra()) return;
  barra()->set_progress(value);
  if (value == 0) barra()->Show();
}
void hideBar() {
  if (barra()) barra()->Hide();
}

void xIndex(std::string_view table) {
  // Local tables are not held open between calls, so the table is never open here.
  if (isdbf()) runRebuild(table);
}

void xPaIndex(std::string_view table) {
  if (isdbf()) runRebuild(table);
}

void xRImport(const db::Date& from, const db::Date& to, char drive) {
  std::string clock = driveFolder(drive) + "synel/comm/sintdata.trn";
  if (!fileExists(clock)) return;
  std::vector<std::string> xstr24;
  {
    std::ifstream f(clock, std::ios::binary);
    for (std::string l; std::getline(f, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      xstr24.push_back(l.substr(0, 24));
    }
  }
  std::string path = localTablePath("reloj");
  auto old = readDbf(path);
  LocalTable reloj(old ? old->columns()
                       : std::vector<Column>{{"XRELDIA", 'D', 8, 0},
                                             {"XRELTECLA", 'C', 1, 0},
                                             {"XRELHORA", 'N', 6, 2},
                                             {"XRELPERS", 'N', 4, 0},
                                             {"XRELAUTO", 'N', 4, 0}});
  for (const std::string& rec : xstr24) {
    int day = static_cast<int>(field(rec, 6, 7).truncated());
    int month = static_cast<int>(field(rec, 8, 9).truncated());
    int year = static_cast<int>(field(rec, 10, 11).truncated());
    year += year >= 40 ? 1900 : 2000;
    if (!db::Date::valid(year, month, day)) continue;  // a damaged record is passed over
    db::Date d(year, month, day);
    if (d < from || to < d) continue;
    reloj.append();
    reloj.replace("xreldia", d);
    reloj.replace("xreltecla", rec.size() >= 12 ? rec.substr(11, 1) : std::string(" "));
    reloj.replace("xrelhora", field(rec, 13, 14) + field(rec, 15, 16).dividedBy(db::Decimal(100), 2));
    reloj.replace("xrelpers", field(rec, 17, 20));
    reloj.replace("xrelauto", field(rec, 21, 24));
  }
  writeDbf(reloj, path);
}

void xzapvmes() {
  if (!isdbf()) {
    execSQL("delete from vmes");
    return;
  }
  std::string path = localTablePath("vmes");
  if (auto vmes = readDbf(path, false)) {
    vmes->clearRows();
    writeDbf(*vmes, path);
  }
}

void xintrlj(const db::Date& date, std::int64_t from, std::int64_t to, char drive,
             std::shared_ptr<array>& hours, int& count, int& error) {
  error = 0;
  std::string path = driveFolder(drive) + "hliq.txt";
  if (!fileExists(path)) {
    desktop().notify("No existe el archivo " + path, "NORV");
    error = 1;
    return;
  }
  hours = std::make_shared<array>(500, 4);
  count = 0;
  std::ifstream f(path, std::ios::binary);
  for (std::string l; std::getline(f, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    db::Decimal employee = field(l, 1, 6);
    if (employee < db::Decimal(from) || db::Decimal(to) < employee) continue;
    ++count;
    hours->assign(count, {date, employee, field(l, 7, 9), field(l, 10, 18)});
  }
}

void xIntHRl(const db::Date& from, const db::Date& to, std::int64_t fromEmployee,
             std::int64_t toEmployee, char drive, std::shared_ptr<array>& hours, int& count, int& error) {
  error = 0;
  std::string path = driveFolder(drive) + lower(librarySettings().hoursTable) + ".dbf";
  auto table = fileExists(path) ? readDbf(path) : std::nullopt;
  if (!table) {
    error = 1;
    return;
  }
  hours = std::make_shared<array>(500, 4);
  count = 0;
  int cDate = table->columnIndex("fchdesde"), cEmp = table->columnIndex("numero");
  int c4 = table->columnIndex("h_4"), c5 = table->columnIndex("h_5");
  if (cDate < 0 || cEmp < 0 || c4 < 0 || c5 < 0) return;
  for (std::size_t r : table->ordered()) {
    const auto& row = table->row(r);
    db::Date d = row[cDate].isDate() ? row[cDate].date() : db::Date();
    std::string numero = row[cEmp].isText() ? row[cEmp].text() : row[cEmp].display();
    std::int64_t employee = field(numero, 1, numero.size()).truncated();
    if (d < from || to < d || employee < fromEmployee || employee > toEmployee) continue;
    for (auto [column, kind] : {std::pair{c4, 4}, std::pair{c5, 5}}) {
      const Value& h = row[column];
      if (h.isNumber() && db::Decimal() < h.number())
        hours->assign(++count, {d, employee, kind, h.number()});
    }
  }
}

int xestruct(const std::string& name, array& csv, array& txt) {
  std::string txtPath = name + ".TXT", csvPath = name + ".CSV";
  if (!fileExists(txtPath)) return desktop().notify("No se encontró TXT", "NORV"), 0;
  if (!fileExists(csvPath)) return desktop().notify("No se encontró CSV", "NORV"), 0;
  for (const std::string* p : {&csvPath, &txtPath}) {
    std::ifstream f(*p, std::ios::binary);
    if (!f) return desktop().waitWindow("No se encontró archivo de formato", false), 0;
    if (f.peek() == std::ifstream::traits_type::eof())
      return desktop().waitWindow("El archivo está\u00A0vacío", false), 0;
  }
  auto csvLines = lines(csvPath, 1000, 99);
  int n = 0;
  for (const auto& l : csvLines) {
    ++n;
    std::size_t semi = l.find(';');
    csv.set(n, 1, l.substr(0, semi));
    csv.set(n, 2, semi == std::string::npos ? std::string() : l.substr(semi + 1));
  }
  int entries = 0;
  for (const auto& l : lines(txtPath, 1000, 999)) {
    auto f = structureFields(l);
    if (trim(f[0]) == "\"**\"") {
      if (entries > 0) txt.set(entries, 7, unquoted(l.substr(l.find(',') + 1)));
      continue;
    }
    ++entries;
    for (int k = 0; k < 4; ++k) {
      std::string t = trim(f[k]);
      if (k > 0 && (t == "**" || t == "\"**\"")) continue;
      txt.set(entries, k + 1, literal(t));
    }
    txt.set(entries, 5, unquoted(f[4]));
  }
  auto text = [](const Value& v) { return v.isText() ? v.text() : v.isNumber() ? plainNumber(v.number()) : v.display(); };
  for (int r = 1; r <= n; ++r) {
    std::string key = text(csv.get(r, 1));
    for (int e = 1; e <= entries; ++e)
      if (text(txt.get(e, 1)).compare(0, key.size(), key) == 0) txt.set(e, 6, csv.get(r, 2));
  }
  csv.set(n + 1, 1, 0);
  txt.set(entries + 1, 1, 0);
  return 1;
}

void xPrint(std::string_view printer) {
  std::string name = trim(printer);
  destination().clear();
  if (name.empty()) return;
  for (const auto& p : platform::installedPrinters())
    if (upper(p) == upper(name)) {
      destination() = p;
      return;
    }
}

const std::string& printDestination() { return destination(); }

}  // namespace frame
