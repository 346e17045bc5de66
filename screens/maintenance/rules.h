#pragma once
// The field rules that maintenance screens share.
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/field.h"

namespace screens::rules {

// Below zero: "Campo <label> fuera de rango".
runtime::Field::Rule notNegative();
// Below `lowest`: the range message, or `message` when one is given.
runtime::Field::Rule atLeast(std::int64_t lowest, std::string message = {});
// An amount below zero: "Campo <label> fuera de rango".
runtime::Field::Rule notNegativeAmount();
// Outside lowest..highest: the range message.
runtime::Field::Rule range(std::int64_t lowest, std::int64_t highest);
// Below zero: the range message; zero: `message`.
runtime::Field::Rule notZero(std::string message);
// A text among the given ones (blank included when listed): else the range message.
runtime::Field::Rule oneOf(std::vector<std::string> values);

}  // namespace screens::rules
