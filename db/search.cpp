#include "db/search.h"

#include <cstdint>

#include "db/types.h"

namespace db {

std::optional<std::string> prefixEnd(std::string_view prefix) {
  if (!validUtf8(prefix)) return std::nullopt;
  std::string text(prefix);
  while (!text.empty()) {
    std::size_t at = text.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = text.size() - at;
    std::uint32_t cp = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    text.erase(at);
    if (cp == 0x10FFFF) continue;  // nothing follows it: the character before moves on
    std::uint32_t next = cp == 0xD7FF ? 0xE000 : cp + 1;
    // A blank at the end does not count where CHAR and RTRIM texts are compared: it would
    // bound nothing. "!" comes next.
    if (next == ' ') next = '!';
    return text + utf8Of(next);
  }
  return std::nullopt;
}

std::string byCharacterCode(std::string_view expression, Backend backend) {
  std::string out(expression);
  if (backend == Backend::Postgres) out += " COLLATE \"C\"";
  return out;
}

std::string withoutTrailingBlanks(std::string_view expression, Backend backend) {
  return (backend == Backend::Postgres ? "CAST(" : "RTRIM(") + std::string(expression) +
         (backend == Backend::Postgres ? " AS TEXT)" : ")");
}

std::string unrangedMark(Backend backend) { return backend == Backend::Postgres ? "concat(CAST(? AS TEXT))" : "?"; }

std::string trigramQuery(std::string_view pattern) {
  std::string query, run;
  std::size_t characters = 0;
  auto close = [&] {
    if (characters >= 3) {
      std::string phrase = "\"";
      for (char c : run) phrase += c == '"' ? std::string("\"\"") : std::string(1, c);
      query += (query.empty() ? "" : " AND ") + phrase + "\"";
    }
    run.clear();
    characters = 0;
  };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' || pattern[i] == '_') {
      close();
      continue;
    }
    if (pattern[i] == '!' && i + 1 < pattern.size()) ++i;
    run += pattern[i];
    // A UTF-8 character counts once, at its first byte.
    if ((static_cast<unsigned char>(pattern[i]) & 0xC0) != 0x80) ++characters;
  }
  close();
  return query;
}

std::string sortedTerm(std::string_view term, Backend backend) {
  return backend == Backend::Sqlite ? "+" + std::string(term) : std::string(term);
}

std::string sortedTerm(std::string_view term, Backend backend, Type type) {
  if (backend == Backend::Sqlite) return sortedTerm(term, backend);
  std::string_view expression = term, direction;
  if (const auto space = term.find(' '); space != std::string_view::npos) {
    expression = term.substr(0, space);
    direction = term.substr(space);
  }
  std::string out(expression);
  if (type == Type::Integer || type == Type::Decimal)
    out = "(" + out + " + 0)";
  else if (type == Type::Text)
    out = "(" + out + " || '')";
  return out + std::string(direction);
}

}  // namespace db
