#pragma once
// The colours of the attribute bar: the fill and line colours, the recent
// swatches, the palette strip, the mixer and the picking mode. TFormMain
// inherits it (form->Image2, form->fillColour).
#include <QIcon>
#include <QList>

#include "picture/Colour.h"
#include "platform/LazyDialog.h"

class ClickLabel;
class ImageControl;
class QAction;
class QMenu;
class QToolButton;
class ShapeControl;
class TColorDialog;
class THTMLColor;

struct ColourState {
  // Colours.
  Colour fillColour = 0xFFFFFF;
  Colour lineColour = 0x000000;
  bool fillNone = false;            // the fill brush is clear
  bool lineNone = false;            // penBrush is null
  QList<Colour> recentColours;      // entry n is recentColours[n - 1]
  int swatchCount = 1;              // swatches so far, the "none" swatch 0 included
  int fillSwatch = 1, lineSwatch = 2;   // the swatch each colour button shows
  ImageControl* ImageCol = nullptr; // hidden: the strip of 16 x 16 swatches
  QList<QIcon> ImageList10;         // the strip cut into swatches
  ImageControl* Image2 = nullptr;   // the palette strip, in the picture's pixel format
  ImageControl* ImPal = nullptr;    // hidden: the unconverted palette strip
  ClickLabel* Label9 = nullptr;     // "Заливка"
  ClickLabel* Label10 = nullptr;    // "Линия"
  QToolButton* ToolButton16 = nullptr;  // "Цвет заливки", drops PopupMenu9
  QToolButton* ToolButton17 = nullptr;  // "Цвет линии", drops PopupMenu11
  QMenu* PopupMenu9 = nullptr;
  QMenu* PopupMenu11 = nullptr;
  QAction* NoColor = nullptr;       // "Нет" of the fill menu
  QAction* NoColor2 = nullptr;      // "Нет" of the line menu
  QToolButton* SpeedButton1 = nullptr;  // "Поменять цвета"
  QToolButton* down = nullptr;      // fill colour to the line
  QToolButton* up = nullptr;        // line colour to the fill
  QToolButton* SpeedButton2 = nullptr;  // "Смешать цвета"
  int mixY = 0;                     // the pointer's height at the last press or move on the mixer
  int mixRise = 0;                  // pixels moved upward since the press
  double mixWeight = 0.5;           // 0.5 + 0.01 per pixel upward: 1 the fill colour, 0 the line colour
  Colour mixFill = 0, mixLine = 0;  // the two colours at the press
  QToolButton* drop = nullptr;      // "Выбор цвета из рисунка": the picking mode
  ShapeControl* Shape5 = nullptr;   // the colour under the pointer while choosing
  LazyDialog<THTMLColor> HTMLColor;
  LazyDialog<TColorDialog> ColorDialog1;
};
