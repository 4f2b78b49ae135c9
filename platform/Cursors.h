#pragma once
#include <QCursor>
#include <QPixmap>
#include <QString>

// The application's cursor slots. Slots 0 and up are ours (the editor puts
// "FILL" into 5, "CROSS" into 6 and "DROP" into 7); the negative ones are the
// platform's own shapes.
constexpr int crDefault = 0;
constexpr int crCross = -3;
constexpr int crDrag = -12;
constexpr int crSizeAll = -22;
constexpr int crFill = 5;
constexpr int crFigure = 6;
constexpr int crPipette = 7;

QCursor CursorSlot(int slot);
void SetCursorSlot(int slot, const QCursor& cursor);

// The editor's own pictures: cursors "FILL" (a fill bucket), "DROP" (a
// pipette), "CROSS" (a cross), and "SPLASH" (the 263 x 283 start picture).
QCursor LoadCursorResource(const QString& name);
QPixmap ResourcePicture(const QString& name);
