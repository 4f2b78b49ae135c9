// The history panel and the connections of the history commands, and the
// history's part in start-up and closing.
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/FormMain.h"
#include "history/engine/UndoHistory.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/WholeLines.h"

namespace {
constexpr int kShownPictureMs = 400;
}  // namespace

void TFormMain::SetUpHistory() {
  auto* panel = new ClickPanel;
  Panel13 = panel;
  Panel13->setObjectName(QStringLiteral("Panel13"));
  Panel13->setFixedWidth(148);
  auto* outer = new QHBoxLayout(Panel13);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  auto* label = new ClickLabel(QString());
  Label20 = label;
  QString column;
  for (int i = 0; i < 40; ++i) column += QStringLiteral("<\n");
  Label20->setText(column);
  Label20->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Label20->setToolTip(QStringLiteral("Открыть панель\r\n\"История\""));
  Label20->setFixedWidth(8);
  Label20->setAutoFillBackground(true);
  Label20MouseLeave();  // the resting colours
  Label20->hide();
  outer->addWidget(Label20);

  Panel13Body = new QWidget;
  auto* body = new QVBoxLayout(Panel13Body);
  body->setContentsMargins(3, 3, 3, 3);
  body->setSpacing(3);
  auto* head = new QHBoxLayout;
  // In the interface face: a bold face would be one more font loaded
  // before the window shows.
  auto* title = new CaptionLabel(QStringLiteral("История"));
  head->addWidget(title, 1);
  UpDown12 = new UpDownControl(Qt::Vertical);
  UpDown12->UpButton()->setToolTip(QStringLiteral("Отменить"));
  UpDown12->DownButton()->setToolTip(QStringLiteral("Повторить"));
  head->addWidget(UpDown12);
  body->addLayout(head);
  undobox = new QListWidget;
  undobox->setObjectName(QStringLiteral("undobox"));
  // Lines of one height: a new line costs the same with thousands listed.
  undobox->setUniformItemSizes(true);
  ShowLinesWhole(undobox);
  undobox->addItem(QString());
  body->addWidget(undobox, 1);
  outer->addWidget(Panel13Body);

  connect(panel, &ClickPanel::clicked, this, Safe([this] { Panel13Click(); }));
  connect(label, &ClickLabel::clicked, this, Safe([this] { Label20Click(); }));
  connect(label, &ClickLabel::entered, this, Safe([this] { Label20MouseEnter(); }));
  connect(label, &ClickLabel::left, this, Safe([this] { Label20MouseLeave(); }));
  connect(undobox, &QListWidget::itemClicked, this, Safe([this] { undoboxClick(); }));
  connect(undobox, &QListWidget::itemDoubleClicked, this, Safe([this] { undoboxDblClick(); }));
  connect(UpDown12, &UpDownControl::changingEx, this,
          Safe([this](UpDownDirection d) { UpDown12ChangingEx(d == UpDownDirection::Up); }));
  workRow->addWidget(Panel13);

  // Undo and redo wait for the end of a drag: the live figure lies inverted
  // over the picture and would be left behind in it. They stay disabled
  // until there is a step to take back or forward.
  ConnectCommand(Undo1, [this] { Undo1Click(Undo1); });
  ConnectCommand(ToolButton14, [this] { Undo1Click(ToolButton14); });
  ConnectCommand(Redo, [this] { RedoClick(Redo); });
  ConnectCommand(ToolButton9, [this] { RedoClick(ToolButton9); });
  connect(Undo2, &QAction::triggered, this, Safe([this] { Undo2Click(); }));
  Undo2->setEnabled(true);

  // The picture as the user sees it reaches the undo folder within half a
  // second of each command: asking whether it changed costs nothing.
  auto* watch = new QTimer(this);
  connect(watch, &QTimer::timeout, this, [this] { SaveShownPicture(); });
  watch->start(kShownPictureMs);
}

void TFormMain::StartHistory() {
  historySteps = HistorySteps();
  currentStep = 0;
  topStep = 0;
  undoFolderNumber = QStringLiteral("0");
  ChooseUndoFolder();
  RecoverStaleUndoFolders();
}

void TFormMain::CloseHistory(bool pictureWasUnchanged) {
  // Another instance may still need the older folders.
  RemoveUndoFolders(pictureWasUnchanged || AnotherInstanceRunning());
}
