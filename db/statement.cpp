#include "db/statement.h"

#include <charconv>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include "db/connection.h"
#include "db/odbc.h"

namespace db {
namespace {

// The column size a text of no declared width is bound with at least (see bindParams).
constexpr std::size_t kLeastTextWidth = 8;

// Numbers as drivers render them, exponent included (SQLite may print REALs as 1.5e+15).
std::optional<Decimal> parseNumber(std::string_view text) {
  auto e = text.find_first_of("eE");
  if (e == std::string_view::npos) return Decimal::parse(text);
  auto mantissa = Decimal::parse(text.substr(0, e));
  if (!mantissa) return std::nullopt;
  int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
  if (exponent < -18 || exponent > 18) return std::nullopt;
  Decimal power = 1;
  for (int i = 0; i < std::abs(exponent); ++i) power = power * Decimal(10);
  return exponent >= 0 ? *mantissa * power : mantissa->dividedBy(power, Decimal::kMaxScale);
}

std::int64_t toInteger(const Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return *i;
  if (auto* d = std::get_if<Decimal>(&v)) return d->truncated();
  if (auto* s = std::get_if<std::string>(&v)) {
    auto n = parseNumber(*s);
    return n ? n->truncated() : 0;
  }
  return 0;
}

Decimal toDecimal(const Value& v) {
  if (auto* i = std::get_if<std::int64_t>(&v)) return Decimal(*i);
  if (auto* d = std::get_if<Decimal>(&v)) return *d;
  if (auto* s = std::get_if<std::string>(&v)) return parseNumber(*s).value_or(Decimal());
  return Decimal();
}

std::string toText(const Value& v) {
  return std::visit(
      [](const auto& x) -> std::string {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::int64_t>)
          return std::to_string(x);
        else if constexpr (std::is_same_v<T, std::string>)
          return x;
        else if constexpr (std::is_same_v<T, Decimal>)
          return x.toString();
        else
          return x.toIso();
      },
      v);
}

Date toDate(const Value& v) {
  if (auto* d = std::get_if<Date>(&v)) return *d;
  if (auto* t = std::get_if<DateTime>(&v)) return t->date;
  if (auto* s = std::get_if<std::string>(&v)) return Date::parseIso(*s).value_or(Date());
  return Date();
}

DateTime toDateTime(const Value& v) {
  if (auto* t = std::get_if<DateTime>(&v)) return *t;
  if (auto* d = std::get_if<Date>(&v)) return DateTime{*d, 0};
  if (auto* s = std::get_if<std::string>(&v)) return DateTime::parseIso(*s).value_or(DateTime());
  return DateTime();
}

bool isDateOrTime(const Value& v) { return std::holds_alternative<Date>(v) || std::holds_alternative<DateTime>(v); }

// A text in the kind and width of a parameter or column, as drivers send every column.
// A text of width 0 is taken as it is (LIKE patterns must not be padded).
Value fromText(std::string_view text, const Spec& spec) {
  switch (spec.type) {
    case Type::Integer: {
      std::int64_t whole = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
      if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return whole;
      auto n = parseNumber(text);
      return n ? n->truncated() : std::int64_t{0};
    }
    case Type::Decimal:
      return parseNumber(text).value_or(Decimal()).rescaled(spec.scale);
    case Type::Text:
      return spec.width > 0 ? fit(text, static_cast<std::size_t>(spec.width)) : std::string(text);
    case Type::Date: {
      // The other programs write no date as the year 1 (or 100): any year below 100 is none.
      Date d = Date::parseIso(text).value_or(Date());
      return d.year() < 100 ? Date() : d;
    }
    case Type::DateTime:
      return DateTime::parseIso(text).value_or(DateTime());
  }
  return std::string(text);
}

// A value bound to a parameter, or why it cannot be: the layer refuses what a column cannot
// hold before the server sees it, so that both backends answer alike (PostgreSQL would
// fail the statement, SQLite would store it as it is).
struct Bound {
  Bound(Value v) : value(std::move(v)) {}  // NOLINT: a value that fits
  Bound(std::string state, std::string reason) : sqlstate(std::move(state)), why(std::move(reason)) {}
  Value value;
  std::string sqlstate;  // empty when the value fits
  std::string why;
};

Bound refused(std::string sqlstate, std::string why) { return Bound(std::move(sqlstate), std::move(why)); }

// Whether a number of units has at most `width` digits (widths of 19 and more: any).
bool fitsDigits(std::int64_t units, int width) {
  if (width <= 0 || width >= 19) return true;
  std::int64_t limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  return units != INT64_MIN && (units < 0 ? -units : units) < limit;
}

Bound fitInteger(std::int64_t v, const Spec& spec) {
  if (!fitsDigits(v, spec.width))
    return refused("22003", std::to_string(v) + " no cabe en " + std::to_string(spec.width) + " dígitos");
  return Bound(v);
}

// Decimals past the scale are rounded, as the server does; digits past the width are refused.
Bound fitDecimal(const Decimal& d, const Spec& spec) {
  auto tooWide = [&] {
    return refused("22003", d.toString() + " no cabe en " + std::to_string(spec.width) + " dígitos con " +
                                std::to_string(spec.scale) + " decimales");
  };
  Decimal r;
  try {
    r = d.rescaled(spec.scale);
  } catch (const DecimalOverflow&) {
    return tooWide();
  }
  if (!fitsDigits(r.units(), spec.width)) return tooWide();
  return Bound(r);
}

Bound fitDate(const Date& d) {
  if (!Date::valid(d.year(), d.month(), d.day()))
    return refused("22007", d.toIso() + " no es una fecha válida");
  // 1 January of the year 100 is no date too, and goes as the empty one.
  if (d == Date(100, 1, 1)) return Bound(Date());
  return Bound(d);
}

Bound fitDateTime(const DateTime& t) {
  const Date& d = t.date;
  if (!DateTime::valid(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()) || t.seconds < 0)
    return refused("22007", t.toIso() + " no es una fecha y hora válida");
  return Bound(t);
}

Bound fitText(std::string_view text, const Spec& spec) {
  return Bound(spec.width > 0 ? fit(text, static_cast<std::size_t>(spec.width)) : std::string(text));
}

Bound toParam(const Value& v, const Spec& spec) {
  if (auto* s = std::get_if<std::string>(&v)) {
    if (const char* why = unstorableText(*s)) return refused("22021", std::string("el texto ") + why);
    bool blank = rtrim(*s).find_first_not_of(' ') == std::string_view::npos;
    switch (spec.type) {
      case Type::Integer:
      case Type::Decimal: {
        auto n = parseNumber(*s);
        if (!n) return refused("22018", "«" + std::string(rtrim(*s)) + "» no es un número");
        if (spec.type == Type::Decimal) return fitDecimal(*n, spec);
        return fitInteger(n->truncated(), spec);
      }
      case Type::Text:
        return fitText(*s, spec);
      case Type::Date: {
        if (blank) return Bound(Date());
        auto d = Date::parseIso(*s);
        if (!d) return refused("22007", "«" + std::string(rtrim(*s)) + "» no es una fecha válida");
        return fitDate(*d);
      }
      case Type::DateTime: {
        if (blank) return Bound(DateTime());
        auto t = DateTime::parseIso(*s);
        if (!t) return refused("22007", "«" + std::string(rtrim(*s)) + "» no es una fecha y hora válida");
        return Bound(*t);
      }
    }
  }
  switch (spec.type) {
    case Type::Integer:
      if (isDateOrTime(v)) return refused("22018", "una fecha no es un número");
      return fitInteger(toInteger(v), spec);
    case Type::Decimal:
      if (isDateOrTime(v)) return refused("22018", "una fecha no es un número");
      return fitDecimal(toDecimal(v), spec);
    case Type::Text:
      if (auto* d = std::get_if<Date>(&v); d && !Date::valid(d->year(), d->month(), d->day()))
        return fitDate(*d);
      if (auto* t = std::get_if<DateTime>(&v)) {
        Bound when = fitDateTime(*t);
        if (!when.sqlstate.empty()) return when;
      }
      return fitText(toText(v), spec);
    case Type::Date:
      if (auto* d = std::get_if<Date>(&v)) return fitDate(*d);
      // Cutting the time off would lose what the caller meant: said, not done.
      if (std::holds_alternative<DateTime>(v)) return refused("22007", "una fecha y hora no es una fecha");
      return refused("22007", "un número no es una fecha");
    case Type::DateTime:
      if (auto* t = std::get_if<DateTime>(&v)) return fitDateTime(*t);
      // A day alone is its midnight.
      if (auto* d = std::get_if<Date>(&v)) {
        Bound day = fitDate(*d);
        return day.sqlstate.empty() ? fitDateTime(DateTime{*d, 0}) : day;
      }
      return refused("22007", "un número no es una fecha y hora");
  }
  return Bound(v);
}

// Room for a column fetched as text: four bytes a character covers any UTF-8 text.
std::size_t columnBuffer(const Spec& spec) {
  switch (spec.type) {
    case Type::Text:
      return spec.width > 0 ? static_cast<std::size_t>(spec.width) * 4 + 1 : 4096;
    case Type::Integer:
      return 32;
    case Type::Decimal:
      return 64;
    case Type::Date:
    case Type::DateTime:
      return 40;
  }
  return 64;
}

// The dialect: a locking read and a row bound, appended to the portable text.
std::string render(Backend backend, const std::string& sql, Write write, const Shape& shape) {
  std::string text = sql;
  while (!text.empty() && (text.back() == ';' || std::isspace(static_cast<unsigned char>(text.back()))))
    text.pop_back();
  if (shape.limitParameter)
    text += " LIMIT ?";
  else if (shape.limit > 0)
    text += " LIMIT " + std::to_string(shape.limit);
  // SQLite has no row locks: the write transaction that beginWrite opens stands for them.
  if (write == Write::Lock && backend == Backend::Postgres) text += " FOR UPDATE NOWAIT";
  return text;
}

}  // namespace

struct StatementImpl {
  struct Param {
    Spec spec;
    std::int64_t integer = 0;
    std::string text;
    SQLLEN ind = 0;
    Status refusal;  // why the value last set cannot be bound; ok when it can
  };
  struct Column {
    Spec spec;
    std::vector<char> buffer;
    SQLLEN ind = SQL_NULL_DATA;
    Value value;
    mutable std::optional<std::string> rendered;  // text() of a column that is not a text, when asked
  };

  SQLHSTMT stmt = SQL_NULL_HSTMT;
  std::string sql;  // as the dialect renders it
  bool prepared = false;
  bool open = false;
  std::int64_t rows = 0;
  std::vector<Param> params;
  std::vector<Column> columns;

  StatementName id;
  bool rowsOnly = false;
  bool perRun = false;  // planned for each run's values: prepared again before a server keeps one plan
  int runs = 0;         // since it was last prepared

  // A wrong index is a mistake in the program, not in the data: it must not pass unseen.
  [[noreturn]] void outOfRange(const char* what, int index, std::size_t count) const {
    throw std::out_of_range(id.module + " " + id.name + ": no hay " + what + " " + std::to_string(index) +
                            " (hay " + std::to_string(count) + ")");
  }

  void store(int index, const Value& v) {
    if (index < 1 || index > static_cast<int>(params.size())) outOfRange("parámetro", index, params.size());
    Param& p = params[index - 1];
    Bound b = toParam(v, p.spec);
    p.refusal = Status{};
    if (!b.sqlstate.empty()) {
      p.refusal.code = kReferential;
      p.refusal.sqlstate = b.sqlstate;
      p.refusal.text = id.module + " " + id.name + ", parámetro " + std::to_string(index) + ": " + b.why;
      return;
    }
    if (p.spec.type == Type::Integer)
      p.integer = std::get<std::int64_t>(b.value);
    else
      p.text = toText(b.value);
  }

  const Column& column(int index) const {
    if (index < 1 || index > static_cast<int>(columns.size())) outOfRange("columna", index, columns.size());
    return columns[index - 1];
  }
};

Statement::Statement(Connection& connection, StatementName id, Sql sql, Write write, Shape shape)
    : connection_(connection),
      id_(std::move(id)),
      sql_(std::move(sql)),
      write_(write),
      shape_(std::move(shape)),
      impl_(std::make_unique<StatementImpl>()) {
  impl_->id = id_;
  impl_->rowsOnly = shape_.rowsOnly;
  // Only the server may settle on one plan for any values after a few runs.
  impl_->perRun = shape_.unprepared && connection_.backend() == Backend::Postgres;
  impl_->sql = render(connection_.backend(), sql_.text(), write_, shape_);
  for (const Spec& spec : shape_.params) {
    impl_->params.emplace_back().spec = spec;
    impl_->store(static_cast<int>(impl_->params.size()), emptyValue(spec));
  }
  for (const Spec& spec : shape_.columns) {
    StatementImpl::Column& c = impl_->columns.emplace_back();
    c.spec = spec;
    c.buffer.resize(columnBuffer(spec));
    c.value = emptyValue(spec);
  }
}

Statement::~Statement() {
  if (impl_->stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, impl_->stmt);
}

void Statement::set(int index, std::int64_t value) { impl_->store(index, value); }
void Statement::set(int index, const Decimal& value) { impl_->store(index, value); }
void Statement::set(int index, std::string_view value) { impl_->store(index, std::string(value)); }
void Statement::set(int index, const Date& value) { impl_->store(index, value); }
void Statement::set(int index, const DateTime& value) { impl_->store(index, value); }
void Statement::set(int index, const Value& value) { impl_->store(index, value); }

namespace {

// A server plans each of a prepared statement's first five runs for its values, and at the
// sixth may keep one plan for any values from then on: a statement planned per run is
// prepared again after five.
constexpr int kRunsPerPrepare = 5;

Status bindColumns(Backend backend, StatementImpl& impl) {
  SQLUSMALLINT n = 1;
  for (StatementImpl::Column& c : impl.columns) {
    if (!SQL_SUCCEEDED(SQLBindCol(impl.stmt, n++, SQL_C_CHAR, c.buffer.data(),
                                  static_cast<SQLLEN>(c.buffer.size()), &c.ind)))
      return odbc::diagnose(backend, SQL_HANDLE_STMT, impl.stmt);
  }
  impl.prepared = true;
  return {};
}

// Prepares and binds the result columns once; a failed prepare is tried again on the next
// execute (the table may exist by then).
Status prepare(Connection& connection, StatementImpl& impl) {
  Backend backend = connection.backend();
  SQLHDBC dbc = static_cast<SQLHDBC>(connection.handle());
  if (impl.stmt == SQL_NULL_HSTMT && !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &impl.stmt))) {
    impl.stmt = SQL_NULL_HSTMT;
    return odbc::diagnose(backend, SQL_HANDLE_DBC, dbc);
  }
  connection.notePrepared();
  if (!SQL_SUCCEEDED(SQLPrepare(impl.stmt, (SQLCHAR*)impl.sql.c_str(), SQL_NTS)))
    return odbc::diagnose(backend, SQL_HANDLE_STMT, impl.stmt, dbc);
  // A declaration that does not match its text would bind or read the wrong values.
  SQLSMALLINT params = 0, columns = 0;
  if (!SQL_SUCCEEDED(SQLNumParams(impl.stmt, &params)) || !SQL_SUCCEEDED(SQLNumResultCols(impl.stmt, &columns)))
    return odbc::diagnose(backend, SQL_HANDLE_STMT, impl.stmt, dbc);
  auto mismatch = [&](const char* what, SQLSMALLINT has, std::size_t declared) {
    Status s;
    s.code = kFatal;
    s.sqlstate = "07002";
    s.text = impl.id.module + " " + impl.id.name + ": la sentencia tiene " + std::to_string(has) + " " + what +
             " y se declararon " + std::to_string(declared);
    return s;
  };
  if (static_cast<std::size_t>(params) != impl.params.size()) return mismatch("parámetros", params, impl.params.size());
  if (impl.rowsOnly ? columns == 0 || !impl.columns.empty()
                    : static_cast<std::size_t>(columns) != impl.columns.size())
    return mismatch("columnas", columns, impl.columns.size());
  return bindColumns(backend, impl);
}

// The text prepared anew on its handle, as checked and bound before: the server's plans for it
// start again, each for its run's values.
Status prepareAgain(Connection& connection, StatementImpl& impl) {
  connection.notePrepared();
  impl.runs = 0;
  if (!SQL_SUCCEEDED(SQLPrepare(impl.stmt, (SQLCHAR*)impl.sql.c_str(), SQL_NTS)))
    return odbc::diagnose(connection.backend(), SQL_HANDLE_STMT, impl.stmt, static_cast<SQLHDBC>(connection.handle()));
  return {};
}

// Parameters are bound before every execute: a text's buffer may have moved since.
Status bindParams(Backend backend, StatementImpl& impl) {
  SQLUSMALLINT n = 1;
  for (StatementImpl::Param& p : impl.params) {
    SQLRETURN r;
    const Spec& spec = p.spec;
    if (spec.type == Type::Integer) {
      p.ind = 0;
      r = SQLBindParameter(impl.stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                           &p.integer, 0, &p.ind);
    } else {
      SQLSMALLINT sqlType = SQL_CHAR;
      SQLULEN size = spec.width;
      SQLSMALLINT digits = 0;
      if (spec.type == Type::Decimal) {
        // Typed as a decimal, so that the server compares numbers, not texts.
        sqlType = SQL_DECIMAL;
        size = spec.width > 0 ? spec.width : 18;
        digits = static_cast<SQLSMALLINT>(spec.scale);
      } else if (spec.type == Type::Date) {
        sqlType = SQL_TYPE_DATE;
        size = 10;
      } else if (spec.type == Type::DateTime) {
        sqlType = SQL_TYPE_TIMESTAMP;
        size = 19;
      } else if (spec.width == 0) {
        // psqlODBC (13.02) asks the server for the types of a statement's parameters first, a
        // round trip more, when one of them is a text bound five wide: a pattern's "%QXJ%".
        sqlType = SQL_VARCHAR;
        size = std::max<std::size_t>(kLeastTextWidth, p.text.size());
      }
      p.ind = static_cast<SQLLEN>(p.text.size());
      r = SQLBindParameter(impl.stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, sqlType, size, digits,
                           p.text.data(), static_cast<SQLLEN>(p.text.size() + 1), &p.ind);
    }
    if (!SQL_SUCCEEDED(r)) return odbc::diagnose(backend, SQL_HANDLE_STMT, impl.stmt);
    ++n;
  }
  return {};
}

}  // namespace

std::string lockedTable(std::string_view sql) {
  // The table after the first FROM, INTO or UPDATE: the one a locking read or write holds.
  auto word = [&](std::size_t& at) {
    while (at < sql.size() && !(std::isalnum(static_cast<unsigned char>(sql[at])) || sql[at] == '_')) ++at;
    std::size_t start = at;
    while (at < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[at])) || sql[at] == '_' || sql[at] == '.'))
      ++at;
    std::string w(sql.substr(start, at - start));
    for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return w;
  };
  for (std::size_t at = 0; at < sql.size();) {
    const std::string w = word(at);
    if (w != "FROM" && w != "INTO" && w != "UPDATE") continue;
    std::string table = word(at);
    if (table == "SELECT") continue;  // FROM (SELECT ...): the table is the inner one's
    if (auto dot = table.rfind('.'); dot != std::string::npos) table = table.substr(dot + 1);
    return table;
  }
  return {};
}

const Status& Statement::execute(Lock action) {
  auto attempt = [this]() -> Status {
    for (const StatementImpl::Param& p : impl_->params)
      if (!p.refusal.ok()) return p.refusal;
    release();
    if (write_ != Write::No) {
      Status s = connection_.beginWrite();
      if (!s.ok()) return s;
    }
    if (!impl_->prepared || (impl_->perRun && impl_->runs >= kRunsPerPrepare)) {
      Status s = impl_->prepared ? prepareAgain(connection_, *impl_) : prepare(connection_, *impl_);
      if (!s.ok()) return s;
    }
    Status s = bindParams(connection_.backend(), *impl_);
    if (!s.ok()) return s;
    ++impl_->runs;
    connection_.noteRun();
    SQLRETURN r = SQLExecute(impl_->stmt);
    impl_->rows = 0;
    if (r == SQL_NO_DATA) return {};  // a searched UPDATE or DELETE that matched nothing
    if (!SQL_SUCCEEDED(r))
      return odbc::diagnose(connection_.backend(), SQL_HANDLE_STMT, impl_->stmt,
                            static_cast<SQLHDBC>(connection_.handle()));
    SQLLEN rows = 0;
    if (SQL_SUCCEEDED(SQLRowCount(impl_->stmt, &rows))) impl_->rows = rows;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(impl_->stmt, &columns);
    impl_->open = columns > 0;
    return {};
  };
  // What a read left of the session's settings is put back before any statement outside
  // such reads is planned; a put back that failed has shown why, and this one does not run.
  if (connection_.leftSettings() && connection_.readingKind() == 0) {
    status_ = connection_.settle();
    if (!status_.ok()) return status_;
  }
  // A lock is waited for silently a while, then only as long as the user wants.
  const LockClock& clock = lockClock();
  auto until = clock.now() + lockPatience();
  for (;;) {
    status_ = attempt();
    if (status_.code != kLocked || action != Lock::Retry) break;
    if (clock.now() >= until) {
      if (!reporter().retryLocked(lockedTable(sql_.text()))) break;
      until = clock.now() + lockPatience();
    }
    reporter().lockWait();
    clock.pause(std::chrono::milliseconds(20));
  }
  status_.module = id_.module;
  status_.name = id_.name;
  odbc::show(status_);
  return status_;
}

const Status& Statement::fetch(Lock /*action*/) {
  // The driver holds the whole result by now, so a fetch has no lock to wait for.
  if (status_.code != kOk || !status_.sqlstate.empty()) {
    status_ = Status{};
    status_.module = id_.module;
    status_.name = id_.name;
  }
  if (!impl_->open) {
    status_.code = kNotFound;
    return status_;
  }
  SQLRETURN r = SQLFetch(impl_->stmt);
  if (r == SQL_NO_DATA) {
    // Closed at the end, so that SQLite drops its read snapshot.
    release();
    status_.code = kNotFound;
    return status_;
  }
  if (!SQL_SUCCEEDED(r)) {
    Status s = odbc::diagnose(connection_.backend(), SQL_HANDLE_STMT, impl_->stmt,
                              static_cast<SQLHDBC>(connection_.handle()));
    s.module = id_.module;
    s.name = id_.name;
    status_ = std::move(s);
    odbc::show(status_);
    return status_;
  }
  int n = 0;
  for (StatementImpl::Column& c : impl_->columns) {
    ++n;
    c.rendered.reset();
    if (c.ind == SQL_NULL_DATA) {
      // The missing side of an outer join reads as blanks, 0 or the empty date.
      c.value = emptyValue(c.spec);
      continue;
    }
    std::size_t length = c.ind >= 0 ? std::min<std::size_t>(c.ind, c.buffer.size() - 1)
                                    : std::string_view(c.buffer.data()).size();
    std::string_view text(c.buffer.data(), length);
    if (auto* s = std::get_if<std::string>(&c.value); s && c.spec.type == Type::Text && c.spec.width > 0) {
      fitInto(*s, text, static_cast<std::size_t>(c.spec.width));  // no allocation per row
      continue;
    }
    try {
      c.value = fromText(text, c.spec);
    } catch (const DecimalOverflow&) {
      release();
      status_.code = kReferential;
      status_.sqlstate = "22003";
      status_.text = id_.module + " " + id_.name + ", columna " + std::to_string(n) + ": " +
                     std::string(text) + " no cabe en un decimal";
      odbc::show(status_);
      return status_;
    }
  }
  return status_;
}

const Status& Statement::first(Lock action) {
  if (!execute(action).ok()) return status_;
  return fetch(action);
}

const Status& Statement::firstOnly(Lock action) {
  (void)first(action);
  release();
  return status_;
}

void Statement::release() {
  if (!impl_->open) return;
  SQLFreeStmt(impl_->stmt, SQL_CLOSE);
  impl_->open = false;
}

std::int64_t Statement::rowCount() const { return impl_->rows; }

std::int64_t Statement::integer(int column) const { return toInteger(impl_->column(column).value); }

Decimal Statement::decimal(int column) const { return toDecimal(impl_->column(column).value); }

const std::string& Statement::text(int column) const {
  const auto& c = impl_->column(column);
  if (auto* s = std::get_if<std::string>(&c.value)) return *s;
  if (!c.rendered) c.rendered = toText(c.value);
  return *c.rendered;
}

Date Statement::date(int column) const { return toDate(impl_->column(column).value); }

DateTime Statement::dateTime(int column) const { return toDateTime(impl_->column(column).value); }

Value Statement::value(int column) const { return impl_->column(column).value; }

}  // namespace db
