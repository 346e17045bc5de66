#pragma once
// Rows loaded from CSV files, one file per table: named after the table ("LISTA.csv"), a
// header row of column names, then one record per row (UTF-8, RFC 4180 quoting). Every
// value is checked against its column before anything is written; the rows are then
// inserted, or updated by the table's key, in one transaction, so that a load stores every
// row or none. Values are bound, never spliced into the statements.
#include <functional>
#include <string>
#include <vector>

#include "db/connection.h"
#include "db/progress.h"
#include "db/schema.h"
#include "db/types.h"

namespace db {

struct CsvFile {
  std::string name;  // "LISTA.csv": the table is the name without its extension
  std::string text;
};

// What a load did to one table.
struct TableLoad {
  std::string table;
  int read = 0;     // records read from its file
  int written = 0;  // rows inserted or updated
};
// As the init tool tells it: "PRODUC: 500,000 filas leídas, 499,998 escritas".
std::string loadedLine(const TableLoad& load);

enum class LoadMode {
  Upsert,  // a row whose key is stored already is updated in the columns the file gives
  // A row whose key is stored already is left as it is. When every row is stored the load
  // writes nothing and takes no write lock.
  MissingOnly,
};

struct LoadOutcome {
  // Empty when everything was stored; else the faults, a line each, or the database's
  // error, and nothing was stored.
  std::string error;
  // The first fault of each bad file, "FILE:LINE: column: reason", in the files' order.
  std::vector<std::string> faults;
  std::vector<TableLoad> tables;  // in load order (the files' names)
  Status status;                  // the database's, when it refused
  bool ok() const { return error.empty(); }
};

// The *.csv files of a folder (the ending in any case), in name order; false and the
// reason when the folder or a file cannot be read.
bool readCsvFolder(const std::string& folder, std::vector<CsvFile>& files, std::string& error);

// Checks every file (a bad one stops nothing but the writing, so that each bad file's first
// fault is named) and then writes their rows in one transaction, committed at the end and
// rolled back on any failure. A date may be given as YYYY-MM-DD or relative to the load
// day: HOY, HOY+7, HOY-3. An empty value is the column's empty value (blank, 0, the empty
// date). progress hears of each table once its rows are written; `rows`, as it goes, how far
// each file's check is and how many of its rows are read and written, at every thousandth
// row and at its last, then the commit.
LoadOutcome loadCsv(Connection& connection, const std::vector<CsvFile>& files, LoadMode mode,
                    Date loadDay = Date::today(), const Schema& tables = schema(),
                    const std::function<void(const TableLoad&)>& progress = {}, const ProgressReport& rows = {});

// Rows a program gives: a table, the columns named (its key among them) and each row's
// values in that order.
struct TableRows {
  std::string table;
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};
// Writes them as loadCsv writes a file's rows, in one transaction.
LoadOutcome loadRows(Connection& connection, const std::vector<TableRows>& rows, LoadMode mode,
                     const Schema& tables = schema());

// The reference rows of the embedded database (db/reference, built into the program): the
// rows the screens take as given that another program of the family keeps on a shared
// database, each with its empty values.
const std::vector<CsvFile>& referenceFiles();

}  // namespace db
