#pragma once
// Fixed values that the payment-mode and profile screens and lists share.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/field.h"

namespace commercial {

// KMPAG.MPagTipo. Only "T" changes behaviour elsewhere.
inline const std::vector<runtime::Choice>& creditModalities() {
  static const std::vector<runtime::Choice> list = {
      {std::string("A"), "Abierta"},
      {std::string("C"), "Documentada de la Casa"},
      {std::string("T"), "Documentada de Terceros"},
  };
  return list;
}
inline constexpr const char* kThirdParty = "T";

inline const std::vector<runtime::Choice>& yesNo() {
  static const std::vector<runtime::Choice> list = {{std::string("S"), "Si"}, {std::string("N"), "No"}};
  return list;
}

// PERFIL.PlazTip, in the order the profile screen offers them; the pick list knows the
// first four only.
inline const std::vector<runtime::Choice>& profileTypes() {
  static const std::vector<runtime::Choice> list = {
      {std::string("F"), "Fecha de Factura"}, {std::string("C"), "Comercial"},
      {std::string("X"), "Fijo"},             {std::string("T"), "por Cierre"},
      {std::string("V"), "FF y Valores"},     {std::string("P"), "Día Pactado"},
  };
  return list;
}
inline constexpr int kListedProfileTypes = 4;

// The name the profile list and the policy items give a type: the first four only, any
// other letter none.
inline std::string profileTypeName(std::string_view letter) {
  const auto& types = profileTypes();
  for (int i = 0; i < kListedProfileTypes; ++i)
    if (std::get<std::string>(types[i].value) == letter) return types[i].caption;
  return {};
}

}  // namespace commercial
