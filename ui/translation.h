#pragma once
// Qt's own texts in Spanish (a line's menu, the file chooser, the print dialog), as the rest
// of the program is, from the translation the system's Qt keeps. Without it they stay in
// English and the program runs all the same.
#include <QString>

namespace ui {

// The file of Qt's Spanish texts that the program loads: qtbase_es.qm in folder.
QString qtTranslationFile(const QString& folder);
// Loads Qt's Spanish texts from folder (the system Qt's translations when empty) and installs
// them in the application, once; true when they are installed. A missing or unreadable file
// says nothing.
bool installQtTranslation(const QString& folder = {});

}  // namespace ui
