#pragma once
// The grid and snapping (drawing/grid_commands.cpp): the dialog, the dots
// and the menu of the check boxes. TFormMain inherits it (form->N92).
#include "platform/LazyDialog.h"

class QAction;
class QCheckBox;
class QMenu;
class TG;

struct GridState {
  QCheckBox* Grid = nullptr;        // "Сетка", under the option pages of the tool panel
  QCheckBox* Snap = nullptr;        // "Привязка"
  LazyDialog<TG> G;                 // "Сетка и привязка": the step S and the axes XY
  bool gridMarksShown = false;      // the picture control shows the dots
  QMenu* PopupMenu4 = nullptr;      // the menu of Grid and Snap
  QAction* N92 = nullptr;           // "Отображать сетку", checked; enabled while Grid is ticked
  QAction* Grid1 = nullptr;         // "Настроить..."
  QAction* Y1 = nullptr;            // "Х и Y"
  QAction* N63 = nullptr;           // "Только Х"
  QAction* Y2 = nullptr;            // "Только Y"
  QAction* NGDef = nullptr;         // "По умолчанию"
};
