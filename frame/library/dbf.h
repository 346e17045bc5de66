#pragma once
// dBASE table files (dBASE III layout, Windows-1252 texts): our own writer and reader.
#include <optional>
#include <string>

#include "frame/library/table.h"

namespace frame {

// Writes the table's columns and its rows in the current order. Names are cut to 10
// characters (made unique), datetimes stored as 14-digit texts, memos as texts of 254.
bool writeDbf(const LocalTable& table, const std::string& path);
// Reads a table file; deleted rows are left out when asked. Nothing when unreadable.
std::optional<LocalTable> readDbf(const std::string& path, bool hideDeleted = true);
// The column layout a table gets in a dBASE file.
Column dbfColumn(const Column& column);

}  // namespace frame
