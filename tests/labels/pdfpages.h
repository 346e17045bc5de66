#pragma once
// What a label PDF holds, read back with poppler-utils and zbar-tools: each page's text
// (pdftotext), each page's bar codes (pages rendered with pdftoppm, read with zbarimg) and
// the number of pages (pdfinfo).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/launcher.h"

namespace labelstest {

inline std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    while (std::size_t k = fread(buf, 1, sizeof buf, p)) out.append(buf, k);
    pclose(p);
  }
  return out;
}

inline bool haveTools() {
  return !platform::findProgram("pdftoppm").empty() && !platform::findProgram("zbarimg").empty() &&
         !platform::findProgram("pdftotext").empty();
}

// The text of each page.
inline std::vector<std::string> pageTexts(const std::string& pdf) {
  std::string all = run("pdftotext -layout '" + pdf + "' -");
  std::vector<std::string> pages;
  std::stringstream in(all);
  std::string page;
  while (std::getline(in, page, '\f')) pages.push_back(page);
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

// The symbols read on each page, "EAN-13:2000123000008".
inline std::vector<std::string> pageCodes(const std::string& pdf, const std::string& dir) {
  run("pdftoppm -r 200 -png '" + pdf + "' '" + dir + "/page'");
  std::vector<std::string> pngs;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    if (e.path().extension() == ".png") pngs.push_back(e.path().string());
  std::sort(pngs.begin(), pngs.end());
  std::vector<std::string> codes;
  for (const auto& png : pngs) {
    std::string out = run("zbarimg -q '" + png + "' 2>/dev/null");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    codes.push_back(out);
    std::filesystem::remove(png);
  }
  return codes;
}

inline int pageCount(const std::string& pdf) {
  std::string info = run("pdfinfo '" + pdf + "'");
  auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

}  // namespace labelstest
