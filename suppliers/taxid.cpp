#include "suppliers/taxid.h"

#include <array>
#include <cctype>
#include <vector>

#include "runtime/call.h"
#include "suppliers/register.h"

namespace suppliers {
namespace {

// The characters of a UTF-8 text, each as its bytes: positions count characters.
std::vector<std::string_view> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Position p (from 1); a position past the end reads as a blank.
std::string_view at(const std::vector<std::string_view>& c, std::size_t p) {
  return p <= c.size() ? c[p - 1] : std::string_view(" ");
}

bool digit(std::string_view c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// The two characters read as a leading number: blanks skipped, a sign, the digits up to
// the first other character; 0 when nothing is a number.
int leadingNumber(std::string_view a, std::string_view b) {
  std::string s = std::string(a) + std::string(b);
  std::size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  int sign = 1;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) sign = s[i++] == '-' ? -1 : 1;
  int value = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') value = value * 10 + (s[i++] - '0');
  return sign * value;
}

}  // namespace

std::string pctrlruc(std::string_view ruc) {
  const auto c = characters(ruc);
  // Only the field's 14 positions count: anything typed after them is never looked at.
  bool blank = true;
  for (std::size_t p = 1; p <= 14; ++p) blank &= at(c, p) == " ";
  if (blank) return "El RUC no puede ser nulo";
  if (at(c, 13) != " " || at(c, 14) != " ") return "En el RUC no puede tener mas de 12 digitos";
  if (at(c, 9) != "0" || at(c, 10) != "0") return "En el RUC las posiciones 9a. y 10a. deben ser 00";
  const int head = leadingNumber(at(c, 1), at(c, 2));
  if (head < 1 || head > 22)
    return "En el RUC las dos primeras posiciones deben estar en el rango de 1 a 22";
  bool zeros = true;
  for (std::size_t p = 3; p <= 8; ++p) zeros &= at(c, p) == "0";
  if (zeros) return "En el Ruc de la 3a. a la 8va. posición debe ser distinto de 000000";
  for (std::size_t p = 1; p <= 12; ++p)
    if (!digit(at(c, p))) return "En el Ruc todos los digitos tienen que ser numéricos";
  static constexpr std::array<int, 11> kWeights = {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
  int sum = 0;
  for (std::size_t p = 1; p <= 11; ++p) sum += kWeights[p - 1] * (at(c, p)[0] - '0');
  const int result = 11 - sum % 11;
  // A remainder of 1 leaves no digit that could check these eleven.
  if (result == 10) return "En el Ruc los primeros 11 digitos no admiten ningún digito verificador";
  const int expected = result == 11 ? 0 : result;
  if (at(c, 12)[0] - '0' != expected)
    return "En el Ruc el digito verificador tiene que ser " + std::string(1, static_cast<char>('0' + expected));
  return "OK";
}

void registerTaxId() {
  runtime::registerProcedure("pctrlruc", [](const runtime::Args& a) { a.text(1) = pctrlruc(a.text(0)); });
}

}  // namespace suppliers
