#pragma once
// The stencil and brush symbols: the themes of the basic symbol faces, the
// additional stencil faces and where their font files are.
#include <QString>
#include <QStringList>
#include <vector>

namespace objects {

struct StencilTheme {
  QString name;               // as the theme list shows it
  QString face;               // the symbol face its symbols are drawn in
  std::vector<char16_t> symbols;
  char16_t current;           // the symbol chosen when the theme is chosen
};

// The eleven themes of the stencil page, in list order.
const std::vector<StencilTheme>& StencilThemes();
// The symbol list of the stencil page at start (Webdings, current 0x59).
const StencilTheme& StartStencilSymbols();

struct AdditionalStencilFont {
  QString name;      // the item of the list
  QString face;
  int gridSize;      // the font size of the letter grid
  bool caseShown;    // whether small and capital letters can be chosen
};
const std::vector<AdditionalStencilFont>& AdditionalStencilFonts();

// The letter grid of the additional faces: the first twelve letters of
// each half of the alphabet (a-l, n-y), six to a row so that the grid fits
// the tool page, capitals when `capitals`.
inline constexpr int kStencilGridRows = 4, kStencilGridColumns = 6, kStencilGridCell = 23, kStencilGridCellWidth = 20;
QString StencilGridLetter(int row, int column, bool capitals);

// The brush shapes of the brush page (Wingdings): a round dot, a diamond, a square.
const std::vector<char16_t>& BrushShapes();
inline constexpr char16_t kStartBrushShape = 0x6C;
// The top-left corner of a brush mark of `size` so that it sits roughly
// centred on the point.
inline int BrushMarkLeft(int x, int size) { return x - size * 5 / 9; }
inline int BrushMarkTop(int y, int size) { return y - size * 2 / 3; }

// The font files, in the "fonts" folder: the four platform symbol faces and
// the seven stencil faces.
QStringList PlatformSymbolFontFiles();
QStringList StencilFontFiles();
// The folder of the font files: the working folder's "fonts", else the one
// beside the executable, the installed one (share/korvelin/fonts beside its
// bin folder), or the one beside its folder (programs built in a subfolder
// of the build).
QString SymbolFontFolder(const QString& appFolder);

// The cell height for a font size in points, on the 96 dots per inch screen.
inline int FontHeightForSize(int size) { return -(size * 96 + 36) / 72; }

}  // namespace objects
