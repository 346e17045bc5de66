#pragma once
// The word processor's conversion to PDF: LibreOffice headless, when installed.
#include <string>

namespace platform {

// Converts a document into PDF in the folder `outDir`; the PDF's path, or empty when
// LibreOffice is not installed or made nothing.
std::string convertToPdf(const std::string& document, const std::string& outDir);

}  // namespace platform
