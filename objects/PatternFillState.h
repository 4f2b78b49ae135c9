#pragma once
// The pattern fills of the fill type menu (objects/pattern_commands.cpp).
// TFormMain inherits it (form->fillTypeIndex).
#include "picture/Canvas.h"


struct PatternFillState {
  int fillTypeIndex = 6;                 // the picture of ToolButton11: 7 clipboard ... 13 subtraction
  Brush scaledPatternBrush;              // the tile 2.4 times enlarged, for the supersampled rendering
};
