#pragma once
// The geometry of the text object: the logical font made from the text
// toolbar, the spacing, and the box a turned line of text needs with the
// point the text starts from.
#include <QPoint>
#include <QSize>
#include <QString>

#include "picture/Canvas.h"

namespace objects {

// The logical-font record both text canvases take their font from.
struct LogFont {
  int height = 0;       // cell height in pixels
  int width = 0;        // average character width; 0: the face's own
  int escapement = 0;   // tenths of a degree, counter-clockwise
  int orientation = 0;
  int weight = 0;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;
  int outPrecision = 0;
  int clipPrecision = 0;
  int quality = 0;
  int pitchAndFamily = 0;
  QString faceName = QStringLiteral("Arial");  // at most 31 characters are kept
};

// The stretch factor starts at 0.7 and is held in single precision.
constexpr float kDefaultStretchFactor = 0.7f;

// The cell height of a text of the given size: size x 1.5, truncated.
int TextCellHeight(int size);
// The character width while stretching: height x factor, truncated.
int StretchedWidth(int height, float factor);
// Extra pixels after each character: size x 0.05 x spacing, truncated toward zero.
int CharacterSpacing(int size, int spacing);
// The record for the toolbar's values (weight, italic and underline as the buttons set them).
LogFont MakeLogFont(const QString& face, int size, bool stretch, float stretchFactor, int angle, int weight,
                    bool italic, bool underline);
// The canvas font of a record, in a colour.
Font CanvasFont(const LogFont& f, Colour colour);

// A line of text W wide and H high turned by `angle` degrees (with the
// constant 3.1416): the box that holds it and where its cell starts.
struct TextBox {
  int f = 0, h = 0, m = 0, t = 0;  // -H sin a, -W cos a, H cos a, W sin a, each truncated
  QSize size;                      // |f| + |h| by |m| + |t|
  QPoint start;                    // (f, 0) for a negative angle, else (0, t)
};
TextBox LayOutText(int W, int H, int angle);

}  // namespace objects
