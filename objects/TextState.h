#pragma once
// The text object of the main window: the text field, the preview and the
// text toolbar's controls and menus. TFormMain inherits it (form->Memo1,
// form->SIZE).
#include <QPoint>
#include <QString>
#include <QStringList>

#include "objects/engine/TextLayout.h"

class FaceComboBox;
class ImageControl;
class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
class UpDownControl;

struct TextState {
  QPlainTextEdit* Memo1 = nullptr;       // the text tool's text field, first on ToolBar3
  // The text object.
  ImageControl* Text = nullptr;          // the preview (context menu TextMenu)
  QSpinBox* SIZE = nullptr;              // 0 to 99, 12
  UpDownControl* UpDown1 = nullptr;      // the size by tens
  int upDown1Position = 12;
  FaceComboBox* ComboBox1 = nullptr;     // the face, "Arial"
  QSpinBox* an = nullptr;                // the angle, -90 to 90 step 15
  QSpinBox* Kern = nullptr;              // the spacing, -5 to 19
  QToolButton* Bold = nullptr;
  QToolButton* Ital = nullptr;
  QToolButton* Under = nullptr;
  QToolButton* stretch = nullptr;
  UpDownControl* UpD = nullptr;          // the stretch factor, shown while stretch is down
  QAction* UpDAction = nullptr;          // UpD's place on ToolBar3
  int upDPosition = 10;                  // 1 to 19
  QToolButton* Memo1List = nullptr;      // drops the list of the texts inserted before
  QStringList memo1Items;                // that list, sorted
  QLabel *SizeLabel = nullptr, *AngleLabel = nullptr, *KernLabel = nullptr;  // "Размер", "Наклон", "Кернинг"
  QMenu* PopupMenu7 = nullptr;           // the boldness
  QAction *N46 = nullptr, *N47 = nullptr;
  QMenu* TextMenu = nullptr;
  QAction *N15 = nullptr, *N17 = nullptr, *N65 = nullptr, *N66 = nullptr, *N80 = nullptr;
  QAction *N61 = nullptr, *N54 = nullptr, *N122 = nullptr;
  objects::LogFont textLogFont;
  float stretchFactor = objects::kDefaultStretchFactor;
  QPoint textPosition;                   // the preview's left and top, picture pixels
};
