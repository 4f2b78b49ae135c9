/*
 * Holds the fixed tables behind the stencil and brush symbols and finds the folder their font
 * files are in. A theme pairs a symbol face with character codes, while the additional faces carry
 * no codes and are addressed by plain letters computed from a grid position. Each table is built
 * on its first call and returned by const reference, so callers share one copy that stays valid
 * while the program runs. The file name lists are built anew on each call, and the folder search
 * relies on their order.
 */
#include "objects/engine/StencilThemes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace objects {

namespace {
const QString kWebdings = QStringLiteral("Webdings");
const QString kWingdings = QStringLiteral("Wingdings");
const QString kWingdings2 = QStringLiteral("Wingdings 2");
const QString kWingdings3 = QStringLiteral("Wingdings 3");
}  // namespace

const std::vector<StencilTheme>& StencilThemes() {
  static const std::vector<StencilTheme> themes = {
      {QStringLiteral("Рисунки"), kWebdings,
       {0x2A, 0x2B, 0x4E, 0x40, 0x59, 0x7D, 0xE4, 0xFC, 0xFF, 0xAE, 0xD6, 0xD9, 0xD5, 0xDC, 0xDB}, 0xDB},
      {QStringLiteral("Значки и символы"), kWingdings,
       {0x28, 0x29, 0x5D, 0x51, 0x2A, 0x53, 0x4E, 0x4D, 0x4A, 0x4B, 0x4C, 0x5B, 0xFF}, 0xFF},
      {QStringLiteral("Украшения"), kWingdings,
       {0x52, 0x54, 0x59, 0x7C, 0x7B, 0xB5, 0xB6, 0xAE, 0x58, 0xCB, 0xCC}, 0x49},
      {QStringLiteral("Звёзды"), kWingdings2,
       {0xF7, 0xF1, 0xEC, 0xE8, 0xF2, 0xE9, 0xF6, 0xF3, 0xEA, 0xE5, 0xED, 0xE7, 0xF5, 0xF4, 0xEF, 0xF0, 0xEE, 0xEB, 0xE6},
       0xE6},
      {QStringLiteral("Звёзды2"), kWingdings2, {0xF8, 0xF9, 0xC9, 0xD6, 0xD8, 0xDC, 0xDF, 0xE2, 0xE4}, 0xE4},
      {QStringLiteral("Знаки"), kWingdings2, {0x4F, 0x50, 0x51, 0x52, 0x54, 0x55, 0x56, 0x57, 0x58}, 0x58},
      {QStringLiteral("Стрелки"), kWingdings3,
       {0x31, 0x32, 0x37, 0x45, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4F, 0x50, 0x51}, 0x51},
      {QStringLiteral("Стрелки2"), kWingdings3, {0xC9, 0xCA, 0xCD, 0xCF, 0xD0, 0xCE, 0xCB, 0xCC}, 0xCC},
      {QStringLiteral("Стрелки3"), kWingdings3,
       {0x5D, 0x5B, 0x5D, 0x5A, 0xB9, 0xC5, 0xC6, 0xC7, 0xC8, 0xB0, 0xB1, 0xBB}, 0xC8},
      {QStringLiteral("Стрелки4"), kWingdings,
       {0xC3, 0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xCA, 0xDC, 0xDB, 0xDD, 0xDE, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8}, 0xF8},
      {QStringLiteral("Фигуры"), kWingdings2, {0xC5, 0xC3, 0xC2, 0xC4, 0xC1, 0xA9, 0xB1, 0xB9}, 0xB9},
  };
  return themes;
}

// Holds the same fifteen codes as the first theme, in another order and with 0x59 current instead
// of 0xDB. The name is empty because this set is not an entry of the theme list.
const StencilTheme& StartStencilSymbols() {
  static const StencilTheme start = {
      QString(), kWebdings,
      {0x7D, 0x2A, 0x2B, 0x4E, 0x40, 0xE4, 0xFC, 0xFF, 0xAE, 0xD6, 0xD9, 0xD5, 0xDC, 0xDB, 0x59}, 0x59};
  return start;
}

const std::vector<AdditionalStencilFont>& AdditionalStencilFonts() {
  static const std::vector<AdditionalStencilFont> fonts = {
      {QStringLiteral("Рожицы"), QStringLiteral("Smilly Normal"), 15, true},
      {QStringLiteral("Зодиак"), QStringLiteral("Almanac MT"), 15, true},
      {QStringLiteral("Конфетти"), QStringLiteral("Confetti"), 17, false},
      {QStringLiteral("Орнамент"), QStringLiteral("RunningNCircles"), 17, false},
      {QStringLiteral("Звезды"), QStringLiteral("stars splats & arrows"), 14, true},
      {QStringLiteral("Лица"), QStringLiteral("caricature normal"), 15, true},
      {QStringLiteral("Настроение"), QStringLiteral("smileyface Font 3"), 17, true},
  };
  return fonts;
}

QString StencilGridLetter(int row, int column, bool capitals) {
  // Two rows make one half of the alphabet, and the second half starts 13 letters on. Row 3,
  // column 2 gives half 1 and place 8, so 'A' + 13 + 8 is 'V'. Places stop at 11, so 'm' and 'z'
  // are never reached while row and column stay inside the grid.
  const int half = row / 2, place = row % 2 * kStencilGridColumns + column;
  return QString(QChar(char16_t((capitals ? u'A' : u'a') + 13 * half + place)));
}

const std::vector<char16_t>& BrushShapes() {
  static const std::vector<char16_t> shapes = {0x6C, 0x75, 0x6E};
  return shapes;
}

// Keep webdings.ttf first: SymbolFontFolder takes the first name as its marker.
QStringList PlatformSymbolFontFiles() {
  return {QStringLiteral("webdings.ttf"), QStringLiteral("wingding.ttf"), QStringLiteral("wingdng2.ttf"),
          QStringLiteral("wingdng3.ttf")};
}

// The order differs from AdditionalStencilFonts (almanac.ttf is fourth, its face second), so the
// two lists must not be matched by index.
QStringList StencilFontFiles() {
  return {QStringLiteral("smilly.ttf"),   QStringLiteral("Runnn___.ttf"), QStringLiteral("confetti.ttf"),
          QStringLiteral("almanac.ttf"),  QStringLiteral("starsplt.ttf"), QStringLiteral("cw_caria.ttf"),
          QStringLiteral("smilf___.ttf")};
}

QString SymbolFontFolder(const QString& appFolder) {
  const QString marker = PlatformSymbolFontFiles().first();
  QStringList places;
  if (!appFolder.isEmpty()) places << QDir(appFolder).filePath(QStringLiteral("fonts"));
  // The executable's folder is known only once the application object exists.
  if (QCoreApplication::instance()) {
    const QDir exe(QCoreApplication::applicationDirPath());
    places << exe.filePath(QStringLiteral("fonts")) << exe.filePath(QStringLiteral("../share/korvelin/fonts"))
           << exe.filePath(QStringLiteral("../fonts"));
  }
  // The first place holding the marker file wins; the other font files are not checked.
  for (const QString& p : places)
    if (QFileInfo::exists(QDir(p).filePath(marker))) return QDir::cleanPath(p);
  // With no marker found the first candidate is returned though it may not exist; the result is
  // empty only without both a working folder and an application object.
  return places.isEmpty() ? QString() : places.first();
}

}  // namespace objects
