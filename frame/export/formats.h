#pragma once
// Writers of the export formats. Each takes the columns and rows to write and answers an
// empty text when the file was written, else the reason.
#include <string>
#include <vector>

#include "frame/library/table.h"

namespace frame {

struct ExportTable {
  std::vector<Column> columns;
  std::vector<std::vector<Value>> rows;
};

// Tab- (TXT) or blank-separated (TXB) text: quoted texts (inner quotes doubled), plain
// numbers, dates yyyymmdd, logicals T/F, CR LF line ends, no line of names.
std::string writeDelimited(const ExportTable& t, const std::string& path, char separator);
// Fixed-width text without delimiters (DAT): every value padded to its column's width.
std::string writeFixedWidth(const ExportTable& t, const std::string& path);
// A table document (RTF): one heading row with the column names, then one row per row.
std::string writeRtf(const ExportTable& t, const std::string& path);
std::string writeDbfFile(const ExportTable& t, const std::string& path);
// Worksheets: XLS (BIFF2), XL5 (BIFF5 in a compound file), WK1 and WKS (Lotus 1-2-3);
// the first row holds the column names.
std::string writeBiff2(const ExportTable& t, const std::string& path);
std::string writeBiff5(const ExportTable& t, const std::string& path);
std::string writeLotus(const ExportTable& t, const std::string& path, bool wk1);
// The printer listing's lines: a heading with the column names, then one line per row.
std::vector<std::string> listingLines(const ExportTable& t);

// One stream in a compound document file (the container of BIFF5 workbooks).
std::string compoundFile(const std::string& streamName, const std::string& stream);
// Days since 1899-12-30, the serial day number of spreadsheets.
double serialDay(const db::Date& d);

}  // namespace frame
