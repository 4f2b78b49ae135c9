#pragma once
// A window's size for its screen and its title: within the screen it opens
// on (a small screen, or one that doubles every size), and wide enough that
// the window manager shows its whole title.
class QWidget;
class QSize;

// Shrinks the window to the available part of its screen where it is larger,
// as far as its minimum size allows, and moves it inside that part.
void FitOnScreen(QWidget* window);

// A window's minimum size of design where the screen it opens on holds it;
// otherwise what the screen has room for with the window's frame.
QSize MinimumWithinScreen(const QWidget* window, QSize design);

// Widens the window where its title would not fit in its title bar beside
// the title bar's buttons.
void RoomForTitle(QWidget* window);

// The width the title needs.
int TitleWidth(const QWidget* window);
