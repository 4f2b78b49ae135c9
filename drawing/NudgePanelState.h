#pragma once
// The help panel and the nudge/copy panel of the main window. TFormMain
// inherits them (form->UpDown5).

class QPlainTextEdit;
class QToolButton;
class UpDownControl;

struct NudgePanelState {
  // The help panel and the nudge/copy panel.
  QPlainTextEdit* Memo10 = nullptr;
  UpDownControl* UpDown5 = nullptr;        // vertical: "Перидвинуть последнюю фигуру"
  UpDownControl* UpDown9 = nullptr;        // horizontal: "Передвинуть последнюю фигуру"
  QToolButton* ToolButton15 = nullptr;     // re-render; its picture shows the kind
  QToolButton* SpeedButton12 = nullptr;    // "Скопировать фигуру"
  int toolButton15ImageIndex = 6;          // 6 "fig", 8 "sel", 10 "txt", 9 "pic"
};
