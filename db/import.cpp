#include "db/import.h"

#include "db/capitals.h"
#include "db/folders.h"

#include <csv.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace db {
namespace {

bool endsWithCsv(const std::string& name) {
  return name.size() > 4 && asciiCapitals(name.substr(name.size() - 4)) == ".CSV";
}

// A value as the message shows it: short, and only when it is text one can print.
std::string shown(std::string_view value) {
  if (!validUtf8(value) || value.find('\0') != std::string_view::npos) return "";
  std::string v(value.substr(0, 40));
  if (!validUtf8(v)) v = value.substr(0, 36);  // cut inside a character
  if (!validUtf8(v)) return "";
  return " «" + v + (value.size() > v.size() ? "…" : "") + "»";
}

struct Record {
  int line = 0;  // where it starts in its file
  std::vector<std::string> fields;
};

// A file's records, through libcsv in strict mode; blanks around a value are kept.
class Reader {
 public:
  // False with the line where the text stops being CSV and the position of the field
  // there in its record (from 0).
  bool read(const std::string& text, std::vector<Record>& out, std::string& error, int& errorLine,
            std::size_t& errorField) {
    csv_parser p;
    if (csv_init(&p, CSV_STRICT | CSV_STRICT_FINI) != 0) return error = "sin memoria", false;
    csv_set_space_func(&p, [](unsigned char) { return 0; });
    records_ = &out;
    std::size_t at = 0;
    // Not part of the first value: a UTF-8 byte-order mark.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) at = 3;
    int line = 0;
    bool ok = true;
    // Fed a line at a time, so that each record knows the line it starts on.
    while (ok && at < text.size()) {
      std::size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end + 1;
      std::string_view piece(text.data() + at, end - at);
      ++line;
      if (awaiting_ && piece.find_first_not_of("\r\n") != std::string_view::npos) {
        start_ = line;
        awaiting_ = false;
      }
      ok = csv_parse(&p, piece.data(), piece.size(), field, endRecord, this) == piece.size();
      if (!ok) error = "CSV mal formado: comillas en medio de un valor sin comillas, o texto tras las comillas de cierre";
      errorLine = line;
      errorField = current_.size();
      at = end;
    }
    if (ok && csv_fini(&p, field, endRecord, this) != 0) {
      ok = false;
      error = "CSV mal formado: comillas sin cerrar hasta el final del archivo";
      errorLine = start_;
      errorField = current_.size();
    }
    csv_free(&p);
    return ok;
  }

 private:
  static void field(void* s, std::size_t len, void* self) {
    auto* r = static_cast<Reader*>(self);
    r->current_.emplace_back(static_cast<const char*>(s), len);
  }
  static void endRecord(int, void* self) {
    auto* r = static_cast<Reader*>(self);
    r->records_->push_back({r->start_, std::move(r->current_)});
    r->current_.clear();
    r->awaiting_ = true;
  }

  std::vector<Record>* records_ = nullptr;
  std::vector<std::string> current_;
  int start_ = 0;
  bool awaiting_ = true;
};

// A date as the files write it: YYYY-MM-DD, or the load day with an optional number of
// days added or taken away.
std::optional<Date> parseDate(std::string_view v, const Date& loadDay) {
  if (v.size() >= 3 && asciiCapitals(v.substr(0, 3)) == "HOY") {
    std::string_view rest = v.substr(3);
    if (rest.empty()) return loadDay;
    if (rest.size() < 2 || (rest[0] != '+' && rest[0] != '-') || rest.size() > 6) return std::nullopt;
    std::int64_t days = 0;
    for (char c : rest.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      days = days * 10 + (c - '0');
    }
    return loadDay.addDays(rest[0] == '+' ? days : -days);
  }
  if (v.size() != 10) return std::nullopt;
  return Date::parseIso(v);
}

// Digits with an optional sign and, for a decimal, one decimal point: the whole and the
// decimal digits without their leading and trailing zeros.
bool numberParts(std::string_view v, bool decimals, std::string_view& whole, std::string_view& fraction) {
  std::size_t i = v.empty() || v[0] != '-' ? 0 : 1;
  std::size_t point = v.find('.');
  if (!decimals && point != std::string_view::npos) return false;
  whole = v.substr(i, point == std::string_view::npos ? std::string_view::npos : point - i);
  fraction = point == std::string_view::npos ? std::string_view() : v.substr(point + 1);
  auto digits = [](std::string_view d) {
    return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(whole) || !digits(fraction) || (whole.empty() && fraction.empty())) return false;
  if (point != std::string_view::npos && fraction.empty()) return false;
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
  return true;
}

// The value of a field for its column, or why it cannot be one.
std::optional<Value> convert(const std::string& v, const Spec& spec, const Date& loadDay, std::string& why) {
  if (spec.type == Type::Text) {
    if (const char* unstorable = unstorableText(v)) return why = unstorable, std::nullopt;
    std::size_t n = characters(rtrim(v));
    if (spec.width > 0 && n > static_cast<std::size_t>(spec.width))
      return why = "demasiado largo (" + std::to_string(n) + " caracteres, caben " + std::to_string(spec.width) +
                   ")" + shown(v),
             std::nullopt;
    return Value(fit(v, static_cast<std::size_t>(spec.width)));
  }
  if (v.empty()) return emptyValue(spec);
  if (spec.type == Type::Date) {
    auto d = parseDate(v, loadDay);
    if (!d) return why = "fecha incorrecta (AAAA-MM-DD, HOY, HOY+N o HOY-N)" + shown(v), std::nullopt;
    return Value(*d);
  }
  if (spec.type == Type::DateTime) {
    auto d = DateTime::parseIso(v);
    if (!d || v.size() < 16) return why = "fecha y hora incorrecta (AAAA-MM-DD HH:MM:SS)" + shown(v), std::nullopt;
    return Value(*d);
  }
  const bool isDecimal = spec.type == Type::Decimal;
  std::string_view whole, fraction;
  if (!numberParts(v, isDecimal, whole, fraction))
    return why = std::string(isDecimal ? "no es un número" : "no es un número entero") + shown(v), std::nullopt;
  const int wholeDigits = spec.width - spec.scale;
  if (static_cast<int>(whole.size()) > wholeDigits || whole.size() > 18) {
    why = "fuera de rango (" + std::to_string(wholeDigits) + (wholeDigits == 1 ? " dígito" : " dígitos");
    if (isDecimal) why += " enteros";
    return why += ")" + shown(v), std::nullopt;
  }
  if (static_cast<int>(fraction.size()) > spec.scale)
    return why = "más de " + std::to_string(spec.scale) + " decimales" + shown(v), std::nullopt;
  if (!isDecimal) return Value(static_cast<std::int64_t>(std::stoll(v)));
  return Value(Decimal::parse(v)->rescaled(spec.scale));
}

// The key's values as one text, to find a key given twice in a file.
std::string keyText(const std::vector<Value>& row, const std::vector<std::size_t>& keyAt) {
  std::string out;
  for (std::size_t i : keyAt) {
    std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, std::string>) out += std::string(rtrim(x));
          else if constexpr (std::is_same_v<T, Date> || std::is_same_v<T, DateTime>) out += x.toIso();
          else if constexpr (std::is_same_v<T, Decimal>) out += x.toString();
          else out += std::to_string(x);
        },
        row[i]);
    out += '\x1f';
  }
  return out;
}

// One file checked: its table, its columns in file order, and its rows as values.
struct Checked {
  const TableDef* table = nullptr;
  std::vector<const ColumnDef*> columns;
  std::vector<std::size_t> keyAt;  // positions of the key's columns in `columns`
  std::vector<std::vector<Value>> rows;
};

// How far a file is told, row after row: at every this many rows and at its last.
constexpr std::size_t kToldEvery = 1000;
bool toldAt(std::size_t done, std::size_t total) { return done % kToldEvery == 0 || done == total; }

std::string where(const std::string& file, int line, const std::string& column) {
  return file + ":" + std::to_string(line) + ": " + column + ": ";
}

// The columns named, in their order, and where the table's key is among them; false with
// the column and the reason of the first fault.
bool mapColumns(const std::vector<std::string>& names, Checked& out, std::string& column, std::string& why) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // A header ended by a comma, or with one doubled, names a column without a name.
    if (name.empty()) return column = "columna " + std::to_string(i + 1), why = "sin nombre en el encabezado", false;
    const ColumnDef* c = out.table->column(name);
    column = name;
    if (!c) return why = "no es una columna de " + out.table->name, false;
    if (!seen.insert(asciiCapitals(c->name)).second) return why = "columna repetida", false;
    out.columns.push_back(c);
  }
  for (const std::string& k : out.table->key) {
    auto it = std::find_if(out.columns.begin(), out.columns.end(),
                           [&](const ColumnDef* c) { return asciiCapitals(c->name) == asciiCapitals(k); });
    if (it == out.columns.end()) return column = k, why = "falta esta columna de la clave", false;
    out.keyAt.push_back(static_cast<std::size_t>(it - out.columns.begin()));
  }
  return true;
}

bool check(const CsvFile& file, const Schema& tables, const Date& loadDay, Checked& out, std::string& error,
           const ProgressReport& told) {
  const std::string stem = file.name.substr(0, file.name.size() - 4);
  out.table = tables.table(stem);
  if (!out.table) return error = where(file.name, 1, stem) + "no es una tabla de la base de datos", false;
  if (out.table->key.empty()) return error = where(file.name, 1, out.table->name) + "la tabla no tiene clave", false;

  // Its records are read first, a step of no count, then checked one by one.
  const std::string step = "Comprobando el archivo " + file.name;
  if (told) told({step});
  std::vector<Record> records;
  int badLine = 0;
  std::size_t badField = 0;
  std::string why;
  if (!Reader().read(file.text, records, why, badLine, badField)) {
    // The header, when it was read whole, names the field; else its position does.
    const std::vector<std::string>* names = records.empty() ? nullptr : &records.front().fields;
    const std::string column = names && badField < names->size() && !(*names)[badField].empty()
                                   ? (*names)[badField]
                                   : "columna " + std::to_string(badField + 1);
    return error = where(file.name, badLine, column) + why, false;
  }
  if (records.empty()) return error = where(file.name, 1, "-") + "falta la fila de encabezado", false;

  const Record& header = records.front();
  std::string named;
  if (!mapColumns(header.fields, out, named, why)) return error = where(file.name, header.line, named) + why, false;

  std::map<std::string, int> keys;  // key -> the line that gave it first
  const auto total = records.size() - 1;
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (told && toldAt(r - 1, total))
      told({step, static_cast<std::int64_t>(r - 1), static_cast<std::int64_t>(total)});
    const Record& rec = records[r];
    if (rec.fields.size() != out.columns.size()) {
      const std::size_t n = rec.fields.size();
      // A value beyond the header has no name: its position names it.
      const std::string column = n < out.columns.size() ? out.columns[n]->name
                                                        : "columna " + std::to_string(out.columns.size() + 1);
      return error = where(file.name, rec.line, column) +
                     (n < out.columns.size() ? "falta el valor" : "sobran valores") + " (" + std::to_string(n) +
                     " de " + std::to_string(out.columns.size()) + " columnas)",
             false;
    }
    std::vector<Value> row;
    for (std::size_t i = 0; i < out.columns.size(); ++i) {
      auto v = convert(rec.fields[i], out.columns[i]->spec, loadDay, why);
      if (!v) return error = where(file.name, rec.line, out.columns[i]->name) + why, false;
      row.push_back(std::move(*v));
    }
    auto [it, fresh] = keys.emplace(keyText(row, out.keyAt), rec.line);
    if (!fresh)
      return error = where(file.name, rec.line, out.columns[out.keyAt.front()]->name) +
                     "clave repetida (ya en la línea " + std::to_string(it->second) + ")",
             false;
    out.rows.push_back(std::move(row));
  }
  if (told) told({step, static_cast<std::int64_t>(total), static_cast<std::int64_t>(total)});
  return true;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string out;
  for (const auto& p : parts) out += (out.empty() ? "" : separator) + p;
  return out;
}

// The statements of a file's shape, named after the table and the file's columns: a second
// load of the same shape reuses them.
struct Statements {
  Statement* exists = nullptr;
  Statement* insert = nullptr;
  Statement* update = nullptr;  // none when every column is in the key
};

Statements statementsFor(Connection& connection, const Checked& file) {
  const TableDef& t = *file.table;
  std::vector<std::string> names, keyConditions, sets;
  std::vector<Spec> specs, keySpecs, setSpecs;
  for (std::size_t i = 0; i < file.columns.size(); ++i) {
    const ColumnDef& c = *file.columns[i];
    names.push_back(c.name);
    specs.push_back(c.spec);
    if (std::find(file.keyAt.begin(), file.keyAt.end(), i) != file.keyAt.end()) continue;
    sets.push_back(c.name + " = ?");
    setSpecs.push_back(c.spec);
  }
  for (std::size_t k : file.keyAt) {
    keyConditions.push_back(file.columns[k]->name + " = ?");
    keySpecs.push_back(file.columns[k]->spec);
  }
  const std::string shape = t.name + "(" + joined(names, ",") + ")";
  const std::string condition = " WHERE " + joined(keyConditions, " AND ");
  Statements out;
  out.exists = &connection.declare({"DBIMPORT", "S " + shape}, Sql("SELECT 1 FROM " + t.name + condition), Write::No,
                                   {keySpecs, {}, 0, true});
  const std::string marks = joined(std::vector<std::string>(names.size(), "?"), ", ");
  out.insert = &connection.declare(
      {"DBIMPORT", "I " + shape}, Sql("INSERT INTO " + t.name + " (" + joined(names, ", ") + ") VALUES (" + marks + ")"),
      Write::Yes, {specs, {}});
  if (!sets.empty()) {
    std::vector<Spec> params = setSpecs;
    params.insert(params.end(), keySpecs.begin(), keySpecs.end());
    out.update = &connection.declare({"DBIMPORT", "U " + shape},
                                     Sql("UPDATE " + t.name + " SET " + joined(sets, ", ") + condition), Write::Yes,
                                     {params, {}});
  }
  return out;
}

// Whether a row's key is stored.
Status stored(Statement& exists, const Checked& file, const std::vector<Value>& row, bool& found) {
  for (std::size_t k = 0; k < file.keyAt.size(); ++k) exists.set(static_cast<int>(k + 1), row[file.keyAt[k]]);
  Status status = exists.first(Lock::Report);
  exists.release();
  found = status.ok();
  return status.ok() || status.notFound() ? Status{} : status;
}

// Whether every row of the files is stored: then a load of the missing ones has nothing
// to write.
Status allStored(Connection& connection, const std::vector<Checked>& files, bool& all) {
  all = true;
  for (const Checked& file : files) {
    Statement& exists = *statementsFor(connection, file).exists;
    for (const auto& row : file.rows) {
      if (Status st = stored(exists, file, row, all); !st.ok() || !all) return st;
    }
  }
  return {};
}

// Writes one file's rows, telling how many are read and written; false with the database's
// status.
bool write(Connection& connection, const Checked& file, LoadMode mode, TableLoad& load, Status& failure,
           const ProgressReport& told) {
  const Statements statements = statementsFor(connection, file);
  const std::string step = "Cargando la tabla " + file.table->name;
  const auto total = static_cast<std::int64_t>(file.rows.size());
  auto tell = [&] {
    if (told && toldAt(static_cast<std::size_t>(load.read), file.rows.size()))
      told({step, load.read, total, Progress::Unit::Rows, load.written});
  };
  for (const auto& row : file.rows) {
    tell();
    ++load.read;
    bool found = false;
    if (Status st = stored(*statements.exists, file, row, found); !st.ok()) return failure = st, false;
    if (found && (mode == LoadMode::MissingOnly || !statements.update)) continue;
    Statement& s = found ? *statements.update : *statements.insert;
    int at = 1;
    if (found) {
      for (std::size_t i = 0; i < row.size(); ++i)
        if (std::find(file.keyAt.begin(), file.keyAt.end(), i) == file.keyAt.end()) s.set(at++, row[i]);
      for (std::size_t k : file.keyAt) s.set(at++, row[k]);
    } else {
      for (const Value& v : row) s.set(at++, v);
    }
    Status st = s.execute(Lock::Report);
    // Another workstation stored the missing row meanwhile: it is there, as wanted.
    if (st.code == kDuplicate && mode == LoadMode::MissingOnly) continue;
    if (!st.ok()) return failure = st, false;
    ++load.written;
  }
  tell();
  return true;
}

// The checked files' rows in one transaction. Only missing rows wanted and none missing:
// nothing is written and no write lock taken, so that a start on a database that has them
// all writes nothing.
LoadOutcome writeAll(Connection& connection, const std::vector<Checked>& files, LoadMode mode,
                     const std::function<void(const TableLoad&)>& progress, const ProgressReport& told = {}) {
  LoadOutcome out;
  auto failed = [&](const Status& status, const std::string& table) {
    out.status = status;
    out.error = (table.empty() ? "" : table + ": ") + errorText(status);
    out.tables.clear();
    return out;
  };
  if (mode == LoadMode::MissingOnly) {
    bool all = false;
    if (Status st = allStored(connection, files, all); !st.ok()) return failed(st, "");
    if (all) {
      for (const Checked& file : files) {
        out.tables.push_back({file.table->name, static_cast<int>(file.rows.size()), 0});
        if (progress) progress(out.tables.back());
      }
      return out;
    }
  }
  if (Status st = connection.beginWrite(); !st.ok()) return failed(st, "");
  for (const Checked& file : files) {
    TableLoad load{file.table->name};
    Status failure;
    if (!write(connection, file, mode, load, failure, told)) {
      (void)connection.rollback();
      return failed(failure, file.table->name);
    }
    out.tables.push_back(load);
    if (progress) progress(load);
  }
  if (told) told({"Confirmando la carga"});
  if (Status st = connection.commit(); !st.ok()) {
    (void)connection.rollback();
    return failed(st, "");
  }
  return out;
}

}  // namespace

std::string loadedLine(const TableLoad& t) {
  return t.table + ": " + formatCount(t.read) + (t.read == 1 ? " fila leída, " : " filas leídas, ") +
         formatCount(t.written) + (t.written == 1 ? " escrita" : " escritas");
}

bool readCsvFolder(const std::string& folder, std::vector<CsvFile>& files, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return error = folder + ": no es una carpeta", false;
  std::vector<fs::path> paths;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file(ec) && endsWithCsv(e.path().filename().string())) paths.push_back(e.path());
  if (ec) return error = folder + ": " + fileErrorText(ec.value()), false;
  std::sort(paths.begin(), paths.end());
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return error = p.string() + ": no se puede leer", false;
    files.push_back({p.filename().string(), text.str()});
  }
  return true;
}

LoadOutcome loadCsv(Connection& connection, const std::vector<CsvFile>& files, LoadMode mode, Date loadDay,
                    const Schema& tables, const std::function<void(const TableLoad&)>& progress,
                    const ProgressReport& rows) {
  LoadOutcome out;
  std::vector<Checked> checked(files.size());
  std::map<std::string, std::string> fileOfTable;
  // Every file is checked, so that one run names the first fault of each bad file.
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string fault;
    if (check(files[i], tables, loadDay, checked[i], fault, rows) || checked[i].table) {
      auto [it, fresh] = fileOfTable.emplace(checked[i].table->name, files[i].name);
      if (!fresh && fault.empty())
        fault = where(files[i].name, 1, checked[i].table->name) + "la tabla ya viene en " + it->second;
    }
    if (!fault.empty()) out.faults.push_back(std::move(fault));
  }
  if (!out.faults.empty()) {
    out.error = joined(out.faults, "\n");
    return out;
  }
  return writeAll(connection, checked, mode, progress, rows);
}

LoadOutcome loadRows(Connection& connection, const std::vector<TableRows>& given, LoadMode mode, const Schema& tables) {
  std::vector<Checked> checked(given.size());
  for (std::size_t i = 0; i < given.size(); ++i) {
    Checked& c = checked[i];
    c.table = tables.table(given[i].table);
    std::string column, why = c.table ? "la tabla no tiene clave" : "no es una tabla de la base de datos";
    if (!c.table || c.table->key.empty() || !mapColumns(given[i].columns, c, column, why)) {
      LoadOutcome out;
      out.error = given[i].table + ": " + (column.empty() ? "" : column + ": ") + why;
      out.status.code = kFatal;
      out.status.text = out.error;
      return out;
    }
    c.rows = given[i].rows;
  }
  return writeAll(connection, checked, mode, {});
}

}  // namespace db
