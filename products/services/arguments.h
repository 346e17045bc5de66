#pragma once
// The folder's own: its arguments as callers hold them, and its registrations.
#include <cstddef>
#include <cstdint>
#include <string>

#include "db/types.h"
#include "runtime/call.h"

namespace products {

// Boxes of the replication filter, one character each in the filter text.
inline constexpr std::size_t kFilterBoxes = 7;

// A number argument, integer or decimal: its whole part, or its exact value.
std::int64_t wholeNumber(const db::Value& value);
db::Decimal exactNumber(const db::Value& value);
// A text argument, or "" when the caller passed none there.
std::string textOf(const runtime::Args& args, std::size_t i);
// Writes a number into the caller's integer or decimal variable.
void putNumber(const runtime::Args& args, std::size_t i, std::int64_t value);

void registerWfiltro();

}  // namespace products
