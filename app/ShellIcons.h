#pragma once
// The pictures of the standard toolbar, drawn by the program itself: looking
// them up in the desktop's icon theme costs about ten milliseconds of every
// start, before the window can show.
#include <QIcon>
#include <QProxyStyle>

enum class ShellIcon { New, Open, Save, Cut, Copy, Paste, Undo, Redo };

QIcon ShellToolbarIcon(ShellIcon which);

// The application's style: the toolkit's own, with the extension arrows of
// the menu bar and the toolbars drawn by the program. Their stock pictures
// would load every picture format plug-in and the icon theme while the
// window is being built.
class ShellStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
