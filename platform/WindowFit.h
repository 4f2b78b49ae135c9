#pragma once
// A window's size for its screen and its title: within the screen it opens
// on (a small screen, or one that doubles every size), and wide enough that
// the window manager shows its whole title.
class QWidget;

// Shrinks the window to the available part of its screen where it is larger,
// as far as its minimum size allows, and moves it inside that part.
void FitOnScreen(QWidget* window);

// Widens the window where its title would not fit in its title bar beside
// the title bar's buttons.
void RoomForTitle(QWidget* window);

// The width the title needs.
int TitleWidth(const QWidget* window);
