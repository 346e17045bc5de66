#include "platform/printer.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <fstream>

#include "platform/launcher.h"

namespace platform {

bool isPdfPrinter(const std::string& p) {
  return p.size() > 4 && (p.compare(p.size() - 4, 4, ".pdf") == 0 || p.compare(p.size() - 4, 4, ".PDF") == 0);
}

bool printListing(const std::string& printerName, const std::vector<std::string>& lines,
                  const ListingOptions& options, std::string& error) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    return error = "no hay una aplicación gráfica para imprimir", false;
  QPrinter printer(QPrinter::HighResolution);
  printer.setDocName(QString::fromStdString(options.title));
  if (isPdfPrinter(printerName)) {
    // A listing holds the firm's data: the file is the owner's alone, as the database is.
    if (!preparePrivateFile(printerName, error)) return error = "no se pudo abrir " + error, false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(printerName));
  } else {
    printer.setPrinterName(QString::fromStdString(printerName));
    if (!printer.isValid()) return error = "impresora no disponible: " + printerName, false;
  }
  QPainter painter;
  if (!painter.begin(&printer)) return error = "no se pudo abrir la impresora " + printerName, false;
  QFont font(QString::fromStdString(options.font), options.pointSize);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  painter.setFont(font);
  QFontMetrics metrics(font, &printer);
  const QRect page = painter.viewport();
  const int step = metrics.lineSpacing();
  int y = metrics.ascent();
  for (const auto& line : lines) {
    if (y > page.height() - metrics.descent()) {
      if (!printer.newPage()) return painter.end(), error = "falló el cambio de página", false;
      y = metrics.ascent();
    }
    painter.drawText(0, y, QString::fromStdString(line));
    y += step;
  }
  if (!painter.end()) return error = "falló la impresión", false;
  return true;
}

bool printRaw(const std::string& printer, const std::string& bytes, std::string& error) {
  if (isPdfPrinter(printer)) {
    std::vector<std::string> lines;
    std::string cur;
    for (char c : bytes) {
      if (c == '\n') lines.push_back(cur), cur.clear();
      else if (c != '\r') cur += c;
    }
    if (!cur.empty()) lines.push_back(cur);
    return printListing(printer, lines, {}, error);
  }
  std::string file = makeTempFile("lpr-", ".txt");
  if (file.empty()) return error = "no se pudo crear el archivo temporal", false;
  {
    std::ofstream f(file, std::ios::binary);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  int rc = runAndWait({"lp", "-d", printer, "-o", "raw"}, 60, file);
  std::remove(file.c_str());
  if (rc != 0) return error = "lp no pudo enviar el trabajo a " + printer, false;
  return true;
}

std::vector<std::string> installedPrinters() {
  std::vector<std::string> out;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) out.push_back(n.toStdString());
  return out;
}

std::string defaultPrinter() { return QPrinterInfo::defaultPrinterName().toStdString(); }

}  // namespace platform
