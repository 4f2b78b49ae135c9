#pragma once
// Lists in narrow panels: a line too long for the list is cut in its middle
// (the number in front and the end stay), never scrolled sideways, and its
// whole text shows as a tooltip.
class QAbstractItemView;

void ShowLinesWhole(QAbstractItemView* list);
