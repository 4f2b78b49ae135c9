#pragma once
// Whether a message meant for the window has words of English in it.
#include <QRegularExpression>
#include <QSet>
#include <QString>

// The first word of English in `message` (two Latin letters or more in a
// row), once `path`, hex numbers, bytes written as \xFF and the names of
// formats, their signatures and file parts are taken out; empty when there
// is none.
inline QString EnglishIn(QString message, const QString& path = QString()) {
  if (!path.isEmpty()) message.remove(path);
  message.remove(QRegularExpression(QStringLiteral("0x[0-9A-Fa-f]+|\\\\x[0-9A-Fa-f]{2}")));
  static const QSet<QString> names{"JPEG", "GIF",  "BMP",  "WMF", "EMF", "PNG", "ICO", "ANI", "RLE", "LZW",
                                   "OS",   "RIFF", "ACON", "PE",  "NE",  "DIB", "EXE", "DLL", "BM"};
  QRegularExpressionMatchIterator words = QRegularExpression(QStringLiteral("[A-Za-z]{2,}")).globalMatch(message);
  while (words.hasNext()) {
    const QString word = words.next().captured();
    if (!names.contains(word)) return word;
  }
  return {};
}
