/*
 * Spells an amount by splitting its whole part into five groups of three digits, from billones
 * down to units, and appending the cents as a figure over 100. The three public functions share
 * one routine and differ only in the style they pass. A negative amount, or one of 10^15 or more,
 * gives empty text.
 */
#include "frame/library/words.h"

#include <cstdio>

#include "frame/library/text.h"

namespace frame {
namespace {
enum class Style { Lower, Upper, Plain };

const char* const kHundreds[] = {"", "ciento ", "doscientos ", "trescientos ", "cuatrocientos ",
                                 "quinientos ", "seiscientos ", "setecientos ", "ochocientos ",
                                 "novecientos "};
const char* const kTens[] = {"", "diez ", "veinte ", "treinta ", "cuarenta ", "cincuenta ",
                             "sesenta ", "setenta ", "ochenta ", "noventa "};
const char* const kUnits[] = {"", "uno ", "dos ", "tres ", "cuatro ", "cinco ", "seis ", "siete ",
                              "ocho ", "nueve "};
// Indexed by the units digit; ten itself comes from kTens, so entry 0 stays empty.
const char* const kTeens[] = {"", "once ", "doce ", "trece ", "catorce ", "quince ", "dieciseis ",
                              "diecisiete ", "dieciocho ", "diecinueve "};

std::string words(const db::Decimal& number, Style style) {
  if (number.isNegative()) return {};
  std::int64_t whole = number.truncated();
  std::int64_t cents = ((number - db::Decimal(whole)) * db::Decimal(100)).rescaled(0).units();
  if (cents >= 100) ++whole, cents -= 100;  // 0.995 and above round into the next unit
  // Tested after the carry, since rounding cents can push 999999999999999.995 to sixteen digits,
  // which the five groups cannot hold.
  if (whole >= 1000000000000000LL) return {};
  char digits[32];
  std::snprintf(digits, sizeof digits, "%015lld", static_cast<long long>(whole));
  auto W = [&](std::string w) { return style == Style::Upper ? upper(w) : w; };
  std::string y = "y ";
  std::string out;
  // Group 5 is the leftmost three digits, group 1 the last three.
  auto group = [&](int g) { return std::string(digits + (5 - g) * 3, 3); };
  for (int g = 5; g >= 1; --g) {
    std::string t = group(g);
    int c = t[0] - '0', d = t[1] - '0', u = t[2] - '0';
    // 100 is "cien", but 115 is "ciento quince".
    if (c == 1) out += W(d == 0 && u == 0 ? "cien " : "ciento ");
    else out += W(kHundreds[c]);
    if (d == 1) {
      out += u == 0 ? W(kTens[1]) : W(kTeens[u]);
    } else {
      // "veinti" has no trailing blank, so the unit joins it: 21 gives "veintiuno", while 31 gives
      // "treinta y uno".
      if (d == 2) out += W(u == 0 ? "veinte " : "veinti");
      else if (d >= 3) out += W(kTens[d]) + (u != 0 ? y : "");
      // A whole part of 0 is written "cero", whatever the cents.
      if (u == 0 && g == 1 && whole == 0) out += W("cero ");
      else if (u == 1) out += W(g == 1 ? "uno " : "un ");
      else out += W(kUnits[u]);
    }
    bool accent = style == Style::Lower;
    auto big = [&](const char* accented, const char* plain) {
      std::string w = accent ? accented : plain;
      return style == Style::Upper ? upper(w) : w;
    };
    if (g == 5 && t != "000") out += t == "001" ? big("billón, ", "billon, ") : big("billones, ", "billones, ");
    if (g == 4 && t != "000") out += W("mil ");
    // Thousands of millions need the word even when their own group is zero: 5000000000 has "005"
    // in group 4 and "000" here, giving "cinco mil millones".
    if (g == 3 && (t != "000" || group(4) != "000"))
      out += t == "001" ? big("millón, ", "millon, ") : big("millones, ", "millones, ");
    if (g == 2 && t != "000") out += W("mil ");
  }
  out = rtrimText(out);
  if (out.empty()) return {};
  char c[32];
  // Padded with a blank, not a zero: 5 cents print as " 5/100.".
  std::snprintf(c, sizeof c, "%2lld", static_cast<long long>(cents));
  return out + " con " + c + "/100.";
}
}  // namespace

void xLetter(const db::Decimal& n, std::string& result) { result = words(n, Style::Lower); }
void xUpperLetter(const db::Decimal& n, std::string& result) { result = words(n, Style::Upper); }
std::string xLetra(const db::Decimal& n) { return words(n, Style::Plain); }

}  // namespace frame
