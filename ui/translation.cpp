#include "ui/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace ui {

QString qtTranslationFile(const QString& folder) {
  return QDir(folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder)
      .filePath(QStringLiteral("qtbase_es.qm"));
}

bool installQtTranslation(const QString& folder) {
  // The application's own, gone with it: the texts are read from it as they are shown.
  static QPointer<QTranslator> installed;
  if (installed) return true;
  auto* translator = new QTranslator(QCoreApplication::instance());
  if (!translator->load(qtTranslationFile(folder)) || !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return false;
  }
  installed = translator;
  return true;
}

}  // namespace ui
