/*
 * Runs LibreOffice's headless converter for at most 180 seconds and judges success by whether the
 * PDF exists afterwards, not by the exit status.
 */
#include "platform/office.h"

#include <sys/stat.h>

#include <cstdio>

#include "platform/launcher.h"

namespace platform {

std::string convertToPdf(const std::string& document, const std::string& outDir) {
  std::string office = findProgram("soffice");
  if (office.empty()) office = findProgram("libreoffice");
  if (office.empty()) return {};
  std::string base = document.substr(document.rfind('/') + 1);
  std::string pdf = outDir + (outDir.empty() || outDir.back() == '/' ? "" : "/") +
                    base.substr(0, base.rfind('.')) + ".pdf";
  // A PDF left from an earlier run would otherwise pass the check below as a new result.
  std::remove(pdf.c_str());
  runAndWait({office, "--headless", "--convert-to", "pdf", "--outdir", outDir, document}, 180);
  struct stat st{};
  return stat(pdf.c_str(), &st) == 0 ? pdf : std::string();
}

}  // namespace platform
