#pragma once
// The stencils and the symbol brush in the main window: the option pages A
// (brush) and B (stencil) and the stencil object. TFormMain inherits it
// (form->Image3, form->Size1); the handlers are declared in
// objects/StencilMembers.inc.
#include <QList>
#include <QPoint>

class ImageControl;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QSpinBox;
class QTableWidget;
class QWidget;
class RadioGroup;
class SymbolComboBox;
class UpDownControl;

struct StencilState {
  bool stencilPagesBuilt = false;
  RadioGroup* RadioGroup1 = nullptr;     // "Основные", "Дополнит."
  QComboBox* Theme = nullptr;            // the eleven basic themes
  SymbolComboBox* Box2 = nullptr;        // the symbols of the theme, in its face
  QListWidget* ListBox1 = nullptr;       // the seven additional faces
  QWidget* Panel10 = nullptr;            // the letter grid and the case choice
  QTableWidget* SGrid = nullptr;         // the letters a-l, n-y of the additional face, 6 to a row
  RadioGroup* Case = nullptr;            // "1" small, "2" capital letters
  QSpinBox* Size2 = nullptr;             // the symbol's size, 0 to 99, 22
  QLabel* Label25 = nullptr;             // "Размер" of the stencil page: dragging it changes Size2
  UpDownControl* UpDown2 = nullptr;      // the size by tens
  QCheckBox* Bold1 = nullptr;            // "Жирный"
  ImageControl* Image3 = nullptr;        // the stencil object (transparent key 0xFFFFF2)
  QMenu* PopupMenu14 = nullptr;          // the stencil's menu
  QAction* N52 = nullptr;                // "Непрозрачный фон"
  QAction* N49 = nullptr;                // "Создать шаблон заливки"
  SymbolComboBox* Box = nullptr;         // the brush shape ("Форма кисти"), Wingdings
  QSpinBox* Size1 = nullptr;             // the brush size, 22
  QLabel* Label14 = nullptr;             // "Размер" of the brush page: dragging it changes Size1 by ½ a pixel
  QList<int> stencilFontIds;             // the stencil files now in the font table
  QPoint stencilOrigin;                  // Image3's top-left corner, picture pixels from Image's
};
