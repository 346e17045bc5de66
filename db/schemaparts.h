#pragma once
// What the files of the schema's completion share (db/schema.cpp, db/catalogue.cpp,
// db/upgrade.cpp, db/trigrams.cpp); not for other code.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/progress.h"
#include "db/schema.h"

namespace db::detail {

// Names are ASCII: compared without the locale, as asciiCapitals makes them.
bool sameName(std::string_view a, std::string_view b);
std::string upper(std::string_view s);
std::string joined(const std::vector<std::string>& names);
// A text column of a catalogue's row, without its trailing blanks.
std::string cell(Statement& s, int column);

// A column's type, its empty value and its whole definition on a backend.
std::string columnType(const Spec& spec, Backend backend);
std::string columnDefault(const Spec& spec);
std::string columnDefinition(const ColumnDef& c, Backend backend);
// Whether an index in character-code order needs a collation of its own for a column.
bool collated(const TableDef& table, const IndexDef& index, Backend backend);
// CREATE INDEX IF NOT EXISTS <TABLE>_<place> for the table's index at that place (from 1).
std::string createIndex(const TableDef& table, std::size_t place, Backend backend);

// The rows of a statement without parameters, each its text columns.
Status readRows(Connection& connection, const char* name, const char* sql, std::size_t columns,
                std::vector<std::vector<std::string>>& out);

// Not ok once `stop` says the work is to stop.
Status stopped(const StopAsked& stop);

// A completion as it runs: its connection, the statements it has run (for the statement
// hook), whom it tells how far it is and who may stop it.
struct Run {
  Connection& connection;
  const ProgressReport& progress;
  const StopAsked& stop;
  std::size_t executed = 0;
  void report(const Progress& p) const {
    if (progress) progress(p);
  }
  // After each statement that changes the database: counted, and the hook told. Not ok once
  // the completion is to stop: the caller returns it, and the transaction is rolled back.
  Status ran();
};
// Runs an upgrade's statements in order, the first that fails ending them; each is a step
// of `step` (none told when empty).
Status runAll(Run& run, const std::vector<std::string>& statements, const std::string& step = {});
// Runs a statement whose two parameters are the first and the last rowid of a chunk of a
// table's rows over all of them, chunk after chunk in rowid order, telling the rows done
// as `step`: so that a table of a million rows says how far it is.
Status overRows(Run& run, const std::string& table, const std::string& sql, const std::string& step);

// What a table needs (db/upgrade.cpp).
Status upgrade(Run& run, const TableDef& table, const std::map<std::string, ColumnInfo>& existing,
               const std::map<std::string, KeysInfo>& keys, std::vector<std::string>& kept,
               std::vector<std::string>& notes);
// The trigram indexes the definitions declare (db/trigrams.cpp).
Status completeTrigrams(Run& run, const Schema& tables, std::vector<std::string>& notes);

}  // namespace db::detail
