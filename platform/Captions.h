#pragma once
// Every caption of the application, in one place: the title, the main
// window's caption, the captions of the message boxes and of the splash.
#include <QString>

// The application's title, also the caption of the error box.
inline const QString kApplicationTitle = QStringLiteral("Vostrela's KORVELIN 3");
// The main window without a picture file, and while it closes.
inline const QString kWindowCaption = QStringLiteral("Vostrela's KORVELIN");
inline const QString kClosingCaption = QStringLiteral("Vostrela's KORVELIN. Закрытие приложения...");
// The main window showing a picture file: the caption, two blanks, the path.
inline QString WindowCaptionFor(const QString& pictureFileName) {
  return kWindowCaption + QStringLiteral("  ") + pictureFileName;
}
// The captions of the commands' message boxes.
inline const QString kMessageCaption = QStringLiteral("VK Korvelin");
inline const QString kMessageCaptionLong = QStringLiteral("Vostrela KORVELIN");
inline const QString kWarningCaption = QStringLiteral("Предупреждение");
// The splash window.
inline const QString kSplashCaption = QStringLiteral("VOSTRELA KORVELIN 1.0");
