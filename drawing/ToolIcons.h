#pragma once
#include <QIcon>

// The pictures of the drawing tools (0 to 11 in palette order).
QIcon DrawingToolIcon(int index);
// The pictures of the re-render button, one per kind of active object
// (6 figure, 8 selection, 9 stencil picture, 10 text), and of the copy button.
QIcon ReRenderButtonIcon(int index);
QIcon CopyButtonIcon();
