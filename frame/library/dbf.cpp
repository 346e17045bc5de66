/*
 * Turns a LocalTable into the bytes of a dBASE file and back. The writer first maps the columns
 * through dbfColumn, then builds header, field descriptors and fixed-width records in memory
 * before it opens the file. The reader checks the header, derives each field's offset from the
 * descriptors and decodes the records, including binary field types the writer does not produce. A
 * round trip is therefore not exact: datetimes and memos come back as texts, and nulls in number
 * columns as zero.
 */
#include "frame/library/dbf.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <set>

#include "frame/library/dates.h"
#include "frame/library/text.h"

namespace frame {
namespace {
// Header numbers are stored lowest byte first; the string must already reach past the written
// bytes.
void put16(std::string& s, std::size_t at, unsigned v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
std::uint32_t get32(const std::string& s, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
  return v;
}
unsigned get16(const std::string& s, std::size_t at) {
  return static_cast<unsigned char>(s[at]) | (static_cast<unsigned char>(s[at + 1]) << 8);
}

// Aligned right, exactly `length` characters: 12.5 with length 8 and 2 decimals gives "   12.50".
// A number too wide becomes asterisks instead of losing digits.
std::string numberField(const db::Decimal& d, int length, int decimals) {
  std::string t = d.rescaled(decimals).toString();
  if (static_cast<int>(t.size()) > length) return std::string(length, '*');
  return std::string(length - t.size(), ' ') + t;
}

std::string digits(const db::Date& d) { return d.isEmpty() ? std::string(8, ' ') : xdtoc(d, 1); }
}  // namespace

Column dbfColumn(const Column& c) {
  Column d = c;
  switch (c.type) {
    case 'C': d.length = std::clamp(c.length, 1, 254); break;
    case 'M': d.type = 'C', d.length = 254; break;
    case 'D': d.length = 8; break;
    case 'L': d.length = 1; break;
    case 'T': d.type = 'C', d.length = 14; break;
    // Eleven characters hold any 32-bit integer, sign included.
    case 'I': d.type = 'N', d.length = 11, d.decimals = 0; break;
    case 'Y': d.type = 'N', d.length = 20, d.decimals = 4; break;
    case 'B': d.type = 'N', d.length = 20; break;
    case 'N':
    case 'F': d.length = std::clamp(c.length, 1, 20); break;
    default: d.type = 'C', d.length = std::clamp(c.length, 1, 254);
  }
  // Keeps two places for a digit and the point, so a length of 5 allows at most 3 decimals.
  d.decimals = d.type == 'N' ? std::clamp(d.decimals, 0, std::max(0, d.length - 2)) : 0;
  return d;
}

bool writeDbf(const LocalTable& t, const std::string& path) {
  std::vector<Column> cols;
  std::set<std::string> names;
  for (const auto& c : t.columns()) {
    Column d = dbfColumn(c);
    std::string base = upper(charSub(toCp1252(c.name), 0, 10));
    std::string name = base;
    // The suffix replaces the tail so that the name stays within 10: after DESCRIPCIO, a second
    // such column becomes DESCRIPCI2.
    for (int k = 2; names.count(name); ++k) {
      std::string suffix = std::to_string(k);
      name = base.substr(0, 10 - suffix.size()) + suffix;
    }
    names.insert(name);
    d.name = name;
    cols.push_back(d);
  }
  auto order = t.ordered();
  // The first byte of a record is its deletion mark, ahead of the fields; the reader's offsets
  // start at 1 for the same reason.
  std::size_t recordSize = 1;
  for (const auto& c : cols) recordSize += c.length;
  // The fixed part, 32 bytes per column and the terminator: three columns give 129.
  std::size_t headerSize = 32 + 32 * cols.size() + 1;
  std::string out(32, '\0');
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  // Marks a dBASE III table without a memo file, which holds because memos are written as plain
  // texts.
  out[0] = 0x03;
  out[1] = static_cast<char>(tm.tm_year % 256), out[2] = static_cast<char>(tm.tm_mon + 1),
  out[3] = static_cast<char>(tm.tm_mday);
  put32(out, 4, static_cast<std::uint32_t>(order.size()));
  put16(out, 8, static_cast<unsigned>(headerSize));
  put16(out, 10, static_cast<unsigned>(recordSize));
  out[29] = 0x03;  // code page mark: Windows ANSI (1252)
  for (const auto& c : cols) {
    std::string f(32, '\0');
    // The name area has 11 bytes; a name of at most 10 leaves a zero to end it, which the reader
    // relies on.
    std::memcpy(&f[0], c.name.data(), c.name.size());
    f[11] = c.type;
    f[16] = static_cast<char>(c.length);
    f[17] = static_cast<char>(c.decimals);
    out += f;
  }
  out += '\x0D';
  for (std::size_t r : order) {
    out += ' ';
    const auto& row = t.row(r);
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const Column& c = cols[i];
      const Value& v = row[i];
      std::string cell;
      if (c.type == 'N') {
        // A null or a value of another type is written as zero, since the number cell has no mark
        // for it.
        cell = numberField(v.isNumber() ? v.number() : db::Decimal(), c.length, c.decimals);
      } else if (c.type == 'D') {
        cell = digits(v.isDate() ? v.date() : db::Date());
      } else if (c.type == 'L') {
        cell.assign(1, v.isLogical() && v.logical() ? 'T' : 'F');
      } else if (v.isDateTime()) {
        // Decided by the value, since dbfColumn has already turned the datetime column into a text
        // one.
        const auto& dt = v.dateTime();
        char b[16];
        std::snprintf(b, sizeof b, "%02d%02d%02d", dt.seconds / 3600, dt.seconds / 60 % 60, dt.seconds % 60);
        cell = dt.isEmpty() ? std::string(14, ' ') : digits(dt.date) + b;
      } else {
        cell = toCp1252(v.isText() ? v.text() : v.display());
      }
      // Every cell must have its exact width, or all later fields would shift; longer texts are
      // cut here.
      cell.resize(c.length, ' ');
      out += cell;
    }
  }
  out += '\x1A';
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(out.data(), static_cast<std::streamsize>(out.size()));
  return static_cast<bool>(f);
}

std::optional<LocalTable> readDbf(const std::string& path, bool hideDeleted) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return std::nullopt;
  std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  // The smallest table is the 32-byte fixed part and a terminator.
  if (s.size() < 33) return std::nullopt;
  std::uint32_t records = get32(s, 4);
  unsigned headerSize = get16(s, 8), recordSize = get16(s, 10);
  if (headerSize > s.size() || recordSize == 0) return std::nullopt;
  std::vector<Column> cols;
  std::vector<std::size_t> offsets;
  std::size_t offset = 1;
  // Stops at the terminator, or where a descriptor would run past the header, whose size was
  // checked against the file above.
  for (std::size_t at = 32; at + 32 <= headerSize && s[at] != '\x0D'; at += 32) {
    Column c;
    c.name = std::string(s.c_str() + at, strnlen(s.c_str() + at, 11));
    c.type = s[at + 11];
    // Read as unsigned, since a length such as 254 would otherwise turn negative.
    c.length = static_cast<unsigned char>(s[at + 16]);
    c.decimals = static_cast<unsigned char>(s[at + 17]);
    if (c.type == 'M' || c.type == 'G') c.type = 'M';
    offsets.push_back(offset);
    offset += c.length;
    cols.push_back(c);
  }
  // Fields must fit in the record; a record longer than its fields is accepted.
  if (offset > recordSize) return std::nullopt;
  LocalTable t(cols);
  for (std::uint32_t r = 0; r < records; ++r) {
    std::size_t base = headerSize + static_cast<std::size_t>(r) * recordSize;
    // A file shorter than its record count promises yields the complete records before the cut.
    if (base + recordSize > s.size()) break;
    if (hideDeleted && s[base] == '*') continue;
    LocalTable::Row row;
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const Column& c = cols[i];
      std::string raw = s.substr(base + offsets[i], c.length);
      switch (c.type) {
        case 'N':
        case 'F': {
          // Padding is trimmed first; a field that does not parse counts as zero.
          auto d = db::Decimal::parse(trim(raw));
          row.push_back(d ? *d : db::Decimal());
          break;
        }
        case 'D': {
          int y = 0, m = 0, d = 0;
          // The blanks of an empty date, like an impossible date, give the empty date.
          bool ok = std::sscanf(raw.c_str(), "%4d%2d%2d", &y, &m, &d) == 3 && db::Date::valid(y, m, d);
          row.push_back(ok ? db::Date(y, m, d) : db::Date());
          break;
        }
        case 'L': {
          bool on = !raw.empty() && (raw[0] == 'T' || raw[0] == 't' || raw[0] == 'Y' || raw[0] == 'y');
          row.emplace_back(on);
          break;
        }
        case 'I': row.push_back(static_cast<std::int32_t>(get32(raw, 0))); break;
        case 'Y': {
          // A 64-bit count of ten-thousandths, low half first: 12345 means 1.2345.
          std::int64_t v = static_cast<std::int64_t>(get32(raw, 0)) |
                           (static_cast<std::int64_t>(get32(raw, 4)) << 32);
          row.push_back(db::Decimal::fromUnits(v, 4));
          break;
        }
        case 'T': {
          // Two 32-bit halves, the day and the milliseconds since midnight; day 0 means no date,
          // and fractions of a second are dropped.
          std::int64_t julian = get32(raw, 0), ms = get32(raw, 4);
          // Julian day 1721426 is 0001-01-01.
          DateTime dt{julian ? db::Date::fromDays(julian - 1721426) : db::Date(), static_cast<int>(ms / 1000)};
          row.push_back(dt);
          break;
        }
        case 'B': {
          double v = 0;
          // Copied because the bytes in the text need not be aligned for a double; the printed
          // form then goes through the decimal parser.
          std::memcpy(&v, raw.data(), std::min<std::size_t>(8, raw.size()));
          char b[64];
          std::snprintf(b, sizeof b, "%.*f", std::min(c.decimals, 9), v);
          auto d = db::Decimal::parse(b);
          row.push_back(d ? *d : db::Decimal());
          break;
        }
        // The field only refers to a separate memo file, which is not opened here, so the text
        // comes back empty.
        case 'M': row.push_back(std::string()); break;
        default: row.push_back(fromCp1252(raw));
      }
    }
    t.appendRow(row);
  }
  t.goTop();
  return t;
}

}  // namespace frame
