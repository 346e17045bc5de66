#pragma once
// The form of a supplier's tax id (RUC): twelve digits with fixed positions and a
// modulo-11 check digit.
#include <string>
#include <string_view>

namespace suppliers {

// "OK", or the message of the first rule the RUC breaks. Reads and shows nothing: the
// supplier records warn and accept the RUC all the same.
std::string pctrlruc(std::string_view ruc);

}  // namespace suppliers
