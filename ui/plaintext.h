#pragma once
// A text the data holds is shown as written: a stored description that looks like markup
// ("<b>ACEITE & VINAGRE") is no formatting of ours. Labels and boxes are told their text is
// plain; a tooltip, which has no such setting, goes as the markup of its text when Qt would
// take it for markup.
#include <QString>
#include <QTextDocument>

namespace ui {

inline QString plainTip(const QString& text) {
  return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text, Qt::WhiteSpacePre) : text;
}

}  // namespace ui
