/*
 * Sets the default locale, then loads and installs Qt's translation.
 */
#include "platform/ToolkitLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void UseRussianToolkitTexts() {
  const QLocale russian(QLocale::Russian, QLocale::Russia);
  QLocale::setDefault(russian);
  // Static because the application keeps only a pointer to it; once filled, it is not loaded
  // again.
  static QTranslator toolkitTexts;
  if (toolkitTexts.isEmpty() &&
      toolkitTexts.load(russian, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(&toolkitTexts);
}
