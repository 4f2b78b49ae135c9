#pragma once
#include <QIcon>
#include <QPixmap>

// The pictures of the attribute bar, drawn here.
QIcon LineTypeIcon(int picture);   // 0 dash-dot-dot, 1 dash-dot, 2 dash, 3 dot, 4 alternate, 5 solid
QIcon FillTypeIcon(int picture);   // 0 to 5 the hatches of q1 to q6, 6 solid, 7 and up the pattern fills
QIcon JoinsIcon();                 // the joins and caps button
QIcon SwapIcon();
QIcon MixIcon();
QIcon PickerIcon();
QIcon ArrowIcon(bool pointsDown);
QPixmap WidthHandlePicture();      // the drag handle beside the width
