// The report printer over Qt Print Support: a job on a CUPS printer by name is a print job
// of its own; the jobs of a request that go to a ".pdf" name are the pages of that file.
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include <map>
#include <memory>
#include <utility>

#include "labels/print/job.h"
#include "labels/print/render.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "runtime/errors.h"

namespace labels::print {
namespace {

// Resolution of the PDF pages: fine enough for the narrowest bars of a label.
constexpr int kPdfDpi = 600;

// Sizes come in tenths of a millimetre, so 278 by 91 becomes 27.8 by 9.1 mm. ExactMatch keeps Qt
// from taking a nearby standard paper instead, and Portrait keeps width and length as given even
// when the label is wider than long.
QPageLayout layoutOf(const PageSetup& page) {
  QPageSize size(QSizeF(page.widthTenthMm / 10.0, page.lengthTenthMm / 10.0), QPageSize::Millimeter,
                 QString(), QPageSize::ExactMatch);
  return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter,
                     QMarginsF(0, 0, 0, 0));
}

// A printer job is complete when print returns, but a PDF stays open in pdfs_ from its first job
// until finish, so later jobs for the same name add pages instead of starting the file over.
class QtSession : public Session {
 public:
  // A finish after an explicit one does nothing, because the first leaves both containers empty.
  ~QtSession() override { finish(); }

  bool print(const Job& job, std::string& error) override {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
      return error = "no hay una aplicación gráfica para imprimir", false;
    PreparedJob prepared;
    if (!prepareJob(job, prepared, error)) return false;
    std::string target = job.printer;
    // Only a job without a printer falls back to the preview, whose file is an ordinary PDF target
    // from here on.
    if (target.empty() && job.preview) target = previewFile(error);
    if (target.empty()) {
      if (error.empty()) error = "no hay impresora para el formulario " + job.form;
      return false;
    }
    if (platform::isPdfPrinter(target)) return printToPdf(target, prepared, error);
    return printToPrinter(target, prepared, error);
  }

  void finish() override {
    // Ending the painter writes out the rest of the document, so it has to come before the viewer
    // opens a preview file.
    for (auto& [name, pdf] : pdfs_) pdf.painter->end();
    pdfs_.clear();
    for (const auto& file : previews_) {
      std::string ignored;
      platform::openWithDesktop(file, ignored);
    }
    previews_.clear();
  }

 private:
  // Members are destroyed in reverse order, so the painter goes before the writer it paints on.
  // The pointers keep both objects at a fixed address while the struct is moved into the map.
  struct Pdf {
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
  };

  // The screen preview: a PDF of its own, opened with the desktop's viewer at the end.
  std::string previewFile(std::string& error) {
    if (previews_.empty()) {
      std::string file = platform::makeTempFile("etiqueta-", ".pdf");
      if (file.empty()) return error = "no se pudo crear el archivo de la vista previa", "";
      previews_.push_back(file);
    }
    return previews_.back();
  }

  bool printToPdf(const std::string& file, const PreparedJob& job, std::string& error) {
    auto it = pdfs_.find(file);
    if (it == pdfs_.end()) {
      // The labels carry the firm's prices: the file is the owner's alone, as the database is.
      if (!platform::preparePrivateFile(file, error)) return error = "no se pudo abrir " + error, false;
      Pdf pdf;
      pdf.writer = std::make_unique<QPdfWriter>(QString::fromStdString(file));
      pdf.writer->setResolution(kPdfDpi);
      pdf.writer->setTitle(QString::fromStdString(job.job->document));
      pdf.writer->setCreator(QStringLiteral("Quorvel"));
      pdf.writer->setPageLayout(layoutOf(job.job->page));
      pdf.painter = std::make_unique<QPainter>();
      if (!pdf.painter->begin(pdf.writer.get()))
        return error = "no se pudo abrir " + file, false;
      // Entered only once begin has succeeded, so after a failure the next job for this name
      // starts the file again.
      it = pdfs_.emplace(file, std::move(pdf)).first;
    } else {
      // The writer applies a new layout from the next page on, so it is set before newPage; labels
      // of different sizes can share one file this way.
      it->second.writer->setPageLayout(layoutOf(job.job->page));
      if (!it->second.writer->newPage()) return error = "no se pudo agregar la página a " + file, false;
    }
    renderJob(*it->second.painter, job);
    return true;
  }

  bool printToPrinter(const std::string& name, const PreparedJob& job, std::string& error) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(QString::fromStdString(name));
    if (!printer.isValid()) return error = "impresora no disponible: " + name, false;
    // Thrown rather than returned, so that runGuarded in PrintRequest::print can offer a retry;
    // each retry comes back here with a new QPrinter.
    if (QPrinterInfo::printerInfo(printer.printerName()).state() == QPrinter::Error)
      throw runtime::PrinterNotReady("impresora no lista: " + name);
    printer.setDocName(QString::fromStdString(job.job->document));
    printer.setFullPage(true);
    printer.setPageLayout(layoutOf(job.job->page));
    printer.setCopyCount(1);
    QPainter painter;
    if (!painter.begin(&printer)) throw runtime::PrinterNotReady("no se pudo abrir la impresora " + name);
    renderJob(painter, job);
    if (!painter.end()) return error = "falló la impresión en " + name, false;
    return true;
  }

  std::map<std::string, Pdf> pdfs_;
  std::vector<std::string> previews_;
};

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialisation.
SessionFactory& installedFactory() {
  static SessionFactory factory;
  return factory;
}

}  // namespace

std::unique_ptr<Session> openSession() {
  if (const auto& f = installedFactory()) return f();
  return std::make_unique<QtSession>();
}

void setSessionFactory(SessionFactory factory) { installedFactory() = std::move(factory); }

}  // namespace labels::print
