#pragma once
// Amounts in Spanish words, as on cheques and receipts: "ciento quince con 50/100.".
#include <string>

#include "db/types.h"

namespace frame {

void xLetter(const db::Decimal& number, std::string& result);       // lower case
void xUpperLetter(const db::Decimal& number, std::string& result);  // upper case
std::string xLetra(const db::Decimal& number);  // lower case, "millon" and "billon" unaccented

}  // namespace frame
