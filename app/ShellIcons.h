#pragma once
// The pictures of the standard toolbar, drawn by the program itself: looking
// them up in the desktop's icon theme costs about ten milliseconds of every
// start, before the window can show.
#include <QIcon>

enum class ShellIcon { New, Open, Save, Cut, Copy, Paste, Undo, Redo };

QIcon ShellToolbarIcon(ShellIcon which);
