#pragma once
// Icons and pictures of the controls, sharp on a screen of any density:
// painted once for each density (1 and 2 device pixels a pixel, and the
// screen's own), so that the toolkit never enlarges a small picture.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <functional>

// An icon of `size` pixels, painted by `paint` in those pixels onto a
// transparent picture of each density.
QIcon PaintedIcon(QSize size, const std::function<void(QPainter&)>& paint);

// The same as a picture for the screen the application shows on.
QPixmap PaintedPicture(QSize size, const std::function<void(QPainter&)>& paint, const QColor& background = Qt::transparent);
