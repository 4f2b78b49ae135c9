#pragma once
#include <QIcon>

// The pictures of the drawing tools (0 to 11 in palette order) and of the
// re-render button (6 figure, 8 selection, 9 stencil picture, 10 text).
QIcon DrawingToolIcon(int index);
