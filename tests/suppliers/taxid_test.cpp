// The RUC's form: the rules in their order, the first failure alone answering.
#include <gtest/gtest.h>

#include <string>

#include "runtime/call.h"
#include "suppliers/register.h"
#include "suppliers/taxid.h"

namespace {

using suppliers::pctrlruc;

constexpr const char* kNull = "El RUC no puede ser nulo";
constexpr const char* kLong = "En el RUC no puede tener mas de 12 digitos";
constexpr const char* kNineTen = "En el RUC las posiciones 9a. y 10a. deben ser 00";
constexpr const char* kHead = "En el RUC las dos primeras posiciones deben estar en el rango de 1 a 22";
constexpr const char* kZeros = "En el Ruc de la 3a. a la 8va. posición debe ser distinto de 000000";
constexpr const char* kDigits = "En el Ruc todos los digitos tienen que ser numéricos";
constexpr const char* kNoDigit = "En el Ruc los primeros 11 digitos no admiten ningún digito verificador";
std::string checkDigit(char d) { return std::string("En el Ruc el digito verificador tiene que ser ") + d; }

struct Case {
  const char* ruc;
  std::string answer;
};

TEST(TaxId, EachRuleInItsOrderTheFirstFailureAnswering) {
  const Case cases[] = {
      {"211234560019  ", "OK"},          // S mod 11 = 2: check digit 9
      {"211234560019", "OK"},            // shorter than the field: the rest reads as blanks
      {"210000040010  ", "OK"},          // S a multiple of 11: check digit 0
      {"010000010011  ", "OK"},          // "01" passes rule 4
      {"220000010011  ", "OK"},          // "22" too
      {"", kNull},
      {"              ", kNull},
      {"2112345600191 ", kLong},         // thirteen, the first twelve valid
      {"21123456001919", kLong},
      {"211234560019  X", "OK"},         // past position 14 nothing is looked at
      {"              X", kNull},        // not even for the blank rule
      {"21123456A019  ", kNineTen},      // rules 3 and 6 broken: rule 3 alone
      {"21123456 019  ", kNineTen},
      {"00123456X01   ", kNineTen},      // 9 and 10 come before 1 and 2
      {"001234560019  ", kHead},
      {"231234560019  ", kHead},
      {"X51234560019  ", kHead},
      {"-11234560019  ", kHead},
      {" 51234560019  ", kDigits},       // " 5" reads 5: rule 6 refuses the blank
      {"5X1234560019  ", kDigits},
      {"210000000019  ", kZeros},        // "000000" even where the check digit fits
      {"21123456001   ", kDigits},       // a blank at 12 is rule 6's, not rule 7's
      {"21123456001A  ", kDigits},
      {"211234560011  ", checkDigit('9')},
      {"210000060011  ", "OK"},          // S mod 11 = 10: check digit 1
      {"210000060015  ", checkDigit('1')},
      {"21ñ234560019  ", kDigits},       // a letter of two bytes is one position
  };
  for (const auto& c : cases) EXPECT_EQ(pctrlruc(c.ruc), c.answer) << '"' << c.ruc << '"';
}

TEST(TaxId, RemainderOneRefusesEveryTwelfthDigit) {
  // 2,1,0,0,0,0,0,2,0,0,1: S = 23, 23 mod 11 = 1.
  for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(pctrlruc(std::string("21000002001") + d + "  "), kNoDigit) << d;
}

TEST(TaxId, ByNameTheAnswerComesBackAndTheRucStays) {
  suppliers::registerSuppliersModules();
  std::string ruc = "211234560011  ", answer(80, ' ');
  ASSERT_TRUE(runtime::call("pctrlruc", {&ruc, &answer}));
  EXPECT_EQ(answer, checkDigit('9'));
  EXPECT_EQ(ruc, "211234560011  ");
  ruc = "211234560019  ";
  ASSERT_TRUE(runtime::call("pctrlruc", {&ruc, &answer}));
  EXPECT_EQ(answer.substr(0, 2), "OK");
}

}  // namespace
