#pragma once
#include "picture/Canvas.h"

class QAction;

// The brush style of a fill type item q1 ... q7 (solid when there is none).
BrushStyle FillTypeStyle(const QAction* item);
