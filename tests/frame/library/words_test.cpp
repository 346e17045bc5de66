/*
 * Checks the Spanish wording of amounts: the whole part in words, then the cents as a figure over
 * 100. Three functions are compared with fixed texts, since they differ in case, in accents and in
 * how they hand back the result.
 */
#include "frame/library/words.h"

#include <gtest/gtest.h>

namespace frame {
namespace {
using db::Decimal;

Decimal d(const char* s) { return *Decimal::parse(s); }

TEST(NumberToWords, ChequeWording) {
  struct Case {
    const char* number;
    // The cents take two places, filled with a blank on the left, so 10.05 ends in 5/100 after two
    // blanks.
    const char* want;
  } cases[] = {
      {"0", "cero con  0/100."},
      {"1", "uno con  0/100."},
      {"21", "veintiuno con  0/100."},
      {"31", "treinta y uno con  0/100."},
      {"100", "cien con  0/100."},
      {"110", "ciento diez con  0/100."},
      {"115", "ciento quince con  0/100."},
      {"100000", "cien mil con  0/100."},
      {"1000", "un mil con  0/100."},
      {"21000", "veintiun mil con  0/100."},
      {"1234.56", "un mil doscientos treinta y cuatro con 56/100."},
      {"1000000", "un millón, con  0/100."},
      {"2500000", "dos millones, quinientos mil con  0/100."},
      {"1000000000", "un mil millones, con  0/100."},
      {"2000000000000", "dos billones, con  0/100."},
      {"10.05", "diez con  5/100."},
      {"999999999999999.99", "novecientos noventa y nueve billones, novecientos noventa y nueve mil novecientos "
                             "noventa y nueve millones, novecientos noventa y nueve mil novecientos noventa y nueve con 99/100."},
      // A whole part of 0 is "cero" whatever the cents; 0.995 rounds into the unit.
      {"0.75", "cero con 75/100."},
      {"0.995", "uno con  0/100."},
      {"-5", ""},
      {"1000000000000000", ""},
  };
  for (const auto& c : cases) {
    // A number that cannot be worded must give an empty text, so out starts with something the
    // call has to clear.
    std::string out = "x";
    xLetter(d(c.number), out);
    EXPECT_EQ(out, c.want) << c.number;
  }
}

TEST(NumberToWords, UpperCaseAndUnaccentedVariants) {
  std::string out;
  xUpperLetter(d("31"), out);
  // The y between tens and units stays in lower case.
  EXPECT_EQ(out, "TREINTA y UNO con  0/100.");
  xUpperLetter(d("1000000"), out);
  EXPECT_EQ(out, "UN MILLON, con  0/100.");
  xUpperLetter(d("216"), out);
  EXPECT_EQ(out, "DOSCIENTOS DIECISEIS con  0/100.");
  // xLetra returns the text instead of filling an argument, and writes billon without an accent.
  EXPECT_EQ(xLetra(d("3000000")), "tres millones, con  0/100.");
  EXPECT_EQ(xLetra(d("1000000000000")), "un billon, con  0/100.");
}

}  // namespace
}  // namespace frame
