#pragma once
// Printer output through Qt Print Support: a CUPS printer by name, or, for a printer name
// ending in ".pdf", that PDF file. A QGuiApplication must exist (the program has one;
// tests make one on the offscreen platform).
#include <string>
#include <vector>

namespace platform {

struct ListingOptions {
  std::string title;  // the job's document name
  std::string font = "Courier New";
  int pointSize = 9;
};

// Prints text lines on pages, in a fixed-pitch font; false with the reason in error.
bool printListing(const std::string& printer, const std::vector<std::string>& lines,
                  const ListingOptions& options, std::string& error);
// Sends bytes to the printer as they stand (CUPS raw queue); a ".pdf" name gets them as
// a listing.
bool printRaw(const std::string& printer, const std::string& bytes, std::string& error);
std::vector<std::string> installedPrinters();
std::string defaultPrinter();
bool isPdfPrinter(const std::string& printer);

}  // namespace platform
