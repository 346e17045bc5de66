#pragma once
// The shared schema: one declaration per table, rendered for either backend.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <unordered_map>
#include <string_view>
#include <vector>

#include "db/connection.h"
#include "db/progress.h"
#include "db/types.h"

namespace db {

struct ColumnDef {
  std::string name;
  Spec spec;
  // A text ordered and compared by character code on every backend (a text key such as a
  // zone code): COLLATE "C" on PostgreSQL, whose database collation may be another; SQLite's
  // RTRIM collation compares bytes already.
  bool byteOrder = false;
};

// A further non-unique index. One in character-code order serves a search by a text's
// beginning, a range of codes, whatever the database's collation: its text columns are
// COLLATE "C" on PostgreSQL (SQLite's RTRIM collation compares codes already).
struct IndexDef {
  std::vector<std::string> columns;
  bool byteOrder = false;
  IndexDef(std::initializer_list<std::string> names) : columns(names) {}
  IndexDef(std::vector<std::string> names, bool bytes) : columns(std::move(names)), byteOrder(bytes) {}
  friend bool operator==(const IndexDef&, const IndexDef&) = default;
};
// The index of a text that a pick list finds by its beginning.
inline IndexDef searched(std::string column) { return IndexDef({std::move(column)}, true); }

struct TableDef {
  std::string name;
  std::vector<ColumnDef> columns;
  std::vector<std::string> key = {};  // primary key columns (may be empty)
  std::vector<IndexDef> indexes = {};
  // Texts found by what they contain ("%QXJ"), each through an index of its trigrams
  // (trigramName): on PostgreSQL a pg_trgm GIN index over the text without its trailing
  // blanks; on SQLite an FTS5 table with the trigram tokenizer over the table's rows,
  // which triggers keep in step whoever writes the table.
  std::vector<std::string> trigrams = {};

  const ColumnDef* column(std::string_view name) const;
};

class Schema {
 public:
  // A second declaration of the same table adds its new columns and indexes to the first;
  // a column declared again with another type throws std::logic_error.
  void add(TableDef table);
  const std::vector<TableDef>& tables() const { return tables_; }
  const TableDef* table(std::string_view name) const;

 private:
  std::vector<TableDef> tables_;
  std::unordered_map<std::string, std::size_t> byName_;  // name in capitals -> index in tables_
};

// Every table of the system.
const Schema& schema();

// The trigram index of a table's text: <TABLE>_<COLUMN>_TRGM (on SQLite the FTS5 table).
std::string trigramName(std::string_view table, std::string_view column);

// CREATE TABLE IF NOT EXISTS for every table, with its key and indexes, text columns
// NOT NULL DEFAULT '' (COLLATE RTRIM on SQLite), numbers DEFAULT 0, dates 0001-01-01.
// A database made by an earlier version gets its missing tables, columns (with their
// empty values), primary keys and indexes, and every column whose type has changed is
// brought to its current type when its stored values fit; a column with values that do
// not fit (or that no conversion takes) keeps its type, and a key that stored rows repeat
// is not made: `kept` gets a text naming the column or key and its rows. Indexes are
// compared by their columns: this program's own (<TABLE>_<n>) are made, dropped or
// renamed to the definition; another program's stay and `notes` names them. SQLite, which
// changes no type and adds no key, gets such a table made again with its rows.
// Each declared trigram index is made where it is missing, and this program's own that the
// definition no longer has are dropped. On SQLite one whose objects are not as this version
// makes them (an SQLite table made again loses its triggers), or whose entries FTS5's own
// check finds out of step with the rows, is made again and filled from the rows.
// PostgreSQL's need the pg_trgm extension, made here when missing where the user may (a
// database owner may); without it `notes` says so and the texts stay without.
// All in one transaction: on failure, or cut short, nothing stays. On SQLite a completion
// that left nothing as it was stamps the file with the fingerprint of the declarations and
// of the file's schema version; a start that finds that stamp only reads, and writes
// nothing. `progress` hears each step as it begins, and the rows done of a step that goes
// through a table's rows (a table made again, a trigram index filled). Once `stop` says so,
// after a statement, the completion goes no further: everything is rolled back and the
// status is not ok.
Status createSchema(Connection& connection, std::vector<std::string>* kept = nullptr,
                    std::vector<std::string>* notes = nullptr, const ProgressReport& progress = {},
                    const StopAsked& stop = {});
// The same for the tables of another schema (tests declare tables of their own).
Status createSchema(Connection& connection, const Schema& tables, std::vector<std::string>* kept = nullptr,
                    std::vector<std::string>* notes = nullptr, const ProgressReport& progress = {},
                    const StopAsked& stop = {});
// Tests stop an upgrade here, as a kill would: called after each of its statements with
// their count so far (a chunk of rows counts as one). Empty: nothing called.
void setUpgradeStatementHook(std::function<void(std::size_t)> hook);

// A column as the database's catalogue describes it: its type in capitals as the catalogue
// writes it ("SMALLINT", "CHARACTER(4) COLLATE C", "NUMERIC(8,3)"; on SQLite the declared
// type), whether it is NOT NULL, and its default as the catalogue gives it.
struct ColumnInfo {
  std::string type;
  bool notNull = false;
  std::string defaultValue;
  friend bool operator==(const ColumnInfo&, const ColumnInfo&) = default;
};
// Every column of the current schema, by "TABLE.COLUMN" in capitals.
Status describeColumns(Connection& connection, std::map<std::string, ColumnInfo>& out);
// A table's primary key and indexes as the catalogue has them, names and columns in capitals.
struct IndexInfo {
  std::string name;
  std::vector<std::string> columns;
  bool unique = false;
  // PostgreSQL: a column of it in the "C" collation where its own is another.
  bool byteOrder = false;
  friend bool operator==(const IndexInfo&, const IndexInfo&) = default;
};
struct KeysInfo {
  std::vector<std::string> primaryKey;
  std::string primaryName;         // the key's constraint on PostgreSQL; SQLite names none
  std::vector<IndexInfo> indexes;  // the primary key's own index not among them
};
// Every table's keys and indexes, by table name in capitals.
Status describeKeys(Connection& connection, std::map<std::string, KeysInfo>& out);
// The type describeColumns gives for a column as it is declared now.
std::string catalogueType(const ColumnDef& column, Backend backend);
// CREATE TABLE IF NOT EXISTS and CREATE INDEX IF NOT EXISTS (<TABLE>_<n>) for one table.
std::vector<std::string> tableStatements(const TableDef& table, Backend backend);
// What makes a table's trigram index of one text: on PostgreSQL the GIN index, its operator
// class in the schema `opclassSchema` names (pg_trgm's); on SQLite the FTS5 table over the
// table's rows, the table of the texts that a write is about to replace and the five
// triggers that keep the entries in step with the rows, whatever a program writes (a
// REPLACE, an upsert, a key changed), with recursive triggers on or off. The completion
// fills it from the rows there are.
std::vector<std::string> trigramStatements(const TableDef& table, std::string_view column, Backend backend,
                                           std::string_view opclassSchema = {});
// Registers a workstation so that the program can work on a fresh database:
// LOGIN row for it (user 1, branch 1), USUARI 1, SUCU 1, EMPRES row 0. Existing rows stay;
// when all are there nothing is written.
Status registerWorkstation(Connection& connection, std::string_view workstation);
// The single rows that the screens read and that another program of the family keeps on a
// shared database (SPRF row 0, the preferences the colour proposal starts from), with their
// empty values. Only missing rows are inserted; existing ones are never overwritten. The
// embedded default and the init tool create them with the schema.
Status createPreferenceRows(Connection& connection);
// Everything a database needs before the program works on it: the schema, the workstation
// (when one is named), the preference rows and, on SQLite only, the reference rows
// (referenceFiles(), db/import.h). Only missing rows are inserted. On PostgreSQL the firm's
// other programs keep the reference rows; `quorvel-dbinit --import` can load them.
// `kept` and `notes` hear what createSchema left as it was, `progress` its steps and then
// the reference rows'; `stop` stops createSchema, and nothing more is done then.
Status prepareDatabase(Connection& connection, std::string_view workstation,
                       std::vector<std::string>* kept = nullptr, std::vector<std::string>* notes = nullptr,
                       const ProgressReport& progress = {}, const StopAsked& stop = {});

}  // namespace db
