#pragma once
// Texts of so many capitals: in a font's ordinary capitals, as a field or a column holds its
// declared width, and in its widest letters, which show only their start there.
#include <QFont>
#include <QFontMetricsF>
#include <QString>

namespace layouttest {

// A text of `places` capitals in `font`'s ordinary capitals: the letters in turn, each taken
// where the text stays no wider than that many of the mean advance of A to Z.
inline QString ordinaryText(const QFont& font, int places) {
  static const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  const QFontMetricsF m(font);
  const qreal mean = m.horizontalAdvance(letters) / 26;
  QString text;
  for (int next = 0; text.size() < places; next = (next + 1) % 26) {
    const QString longer = text + letters[next];
    if (m.horizontalAdvance(longer) <= mean * longer.size()) text = longer;
  }
  return text;
}
// A text of `places` capitals in the font's widest letters.
inline QString wideText(int places) {
  QString text;
  while (text.size() < places) text += QStringLiteral("MW");
  text.truncate(places);
  return text;
}
// The same in words, as a name is written: a line that wraps would break it at its blanks.
inline QString wideWords(int places) {
  QString text = wideText(places);
  for (int at = 5; at < places - 1; at += 6) text[at] = ' ';
  return text;
}

}  // namespace layouttest
