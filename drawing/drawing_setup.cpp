// The drawing controls of the main window: the tool palette (its own file),
// the axis and diagonal lock buttons, the help panel and the nudge/copy panel.
#include <QBoxLayout>
#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTabBar>

#include "app/FormMain.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/DoubleClickFilter.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "drawing/ToolIcons.h"


void TFormMain::SetUpDrawing() {
  // The tool buttons and the option page of the line; the other pages
  // follow in StartDrawing.
  SetUpToolPalette();
  SetUpGrid();

  // The angle locks on the attribute bar, under the heading "Угловая привязка".
  auto* locks = new QWidget(PenBar ? PenBar : this);
  auto* locksLayout = new QHBoxLayout(locks);
  locksLayout->setContentsMargins(2, 0, 2, 0);
  locksLayout->setSpacing(1);
  auto* locksLabel = new CaptionLabel(QStringLiteral("Угловая \nпривязка"), locks);
  QFont small = locksLabel->font();
  small.setPointSizeF(small.pointSizeF() * 0.8);
  locksLabel->setFont(small);
  locksLayout->addWidget(locksLabel);
  ButtonXY = new QToolButton(locks);
  ButtonXY->setCheckable(true);
  ButtonXY->setToolTip(QStringLiteral("Привязка к осям XY"));
  ButtonXY->setText(QStringLiteral("+"));
  ButtonD = new QToolButton(locks);
  ButtonD->setCheckable(true);
  ButtonD->setToolTip(QStringLiteral("Привязка к диагоналям"));
  ButtonD->setText(QStringLiteral("×"));
  locksLayout->addWidget(ButtonXY);
  locksLayout->addWidget(ButtonD);
  connect(ButtonXY, &QToolButton::clicked, this, Safe([this] { ButtonXYClick(); }));
  connect(ButtonD, &QToolButton::clicked, this, Safe([this] { ButtonDClick(); }));
  if (PenBar && PenBar->layout()) PenBar->layout()->addWidget(locks);

  // The nudge/copy panel beside the swatch.
  Panel9 = new QWidget(PenBar ? PenBar : this);
  Panel9->setObjectName(QStringLiteral("Panel9"));
  auto* nudge = new QHBoxLayout(Panel9);
  nudge->setContentsMargins(2, 0, 2, 0);
  nudge->setSpacing(1);
  UpDown5 = new UpDownControl(Qt::Vertical, Panel9);
  UpDown5->setToolTip(QStringLiteral("Перидвинуть последнюю фигуру"));
  UpDown9 = new UpDownControl(Qt::Horizontal, Panel9);
  UpDown9->setToolTip(QStringLiteral("Передвинуть последнюю фигуру"));
  ToolButton15 = new QToolButton(Panel9);
  ToolButton15->setIcon(ReRenderButtonIcon(6));
  ToolButton15->setIconSize(QSize(20, 20));
  ToolButton15->setToolTip(QStringLiteral("Перерисовать последнюю фигуру"));
  SpeedButton12 = new QToolButton(Panel9);
  SpeedButton12->setToolTip(QStringLiteral("Скопировать фигуру"));
  SpeedButton12->setIcon(CopyButtonIcon());
  SpeedButton12->setIconSize(QSize(20, 20));
  nudge->addWidget(UpDown5);
  nudge->addWidget(UpDown9);
  nudge->addWidget(ToolButton15);
  nudge->addWidget(SpeedButton12);
  QSizePolicy keep = Panel9->sizePolicy();
  keep.setRetainSizeWhenHidden(true);
  Panel9->setSizePolicy(keep);
  if (PenBar && PenBar->layout()) PenBar->layout()->addWidget(Panel9);
  Panel9->hide();
  connect(UpDown5, &UpDownControl::changingEx, this,
          Safe([this](UpDownDirection d) { UpDown5Click(d == UpDownDirection::Up); }));
  connect(UpDown9, &UpDownControl::changingEx, this,
          Safe([this](UpDownDirection d) { UpDown9Click(d == UpDownDirection::Up); }));
  connect(ToolButton15, &QToolButton::pressed, this, Safe([this] { SpeedButton7MouseDown(); }));
  connect(SpeedButton12, &QToolButton::clicked, this, Safe([this] { SpeedButton12Click(); }));

  if (Shape6) {
    // The swatch re-renders the last figure only while that figure is the
    // last step: after any other command a re-render would take that
    // command back for good.
    connect(Shape6, &ShapeControl::mouseDown, this, Safe([this](QMouseEvent* e) {
      if (!Panel9->isVisible() || activeObjectKind != QLatin1String("fig")) return;
      Shape6MouseDown(Shape6, e->button(), e->modifiers(), int(e->position().x()), int(e->position().y()));
    }));
  }
  if (Image) {
    Image->SetCursorIndex(crFigure);
    // The checkered rectangle's cell count, over the picture.
    Label18 = new QLabel(Image->parentWidget());
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->setStyleSheet(QStringLiteral("background: #FFFFE1; color: black; border: 1px solid #808080;"));
    Label18->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label18->hide();
  }
}

// The help panel, over the bottom-left corner of the work area: built once
// the window is on the screen, or when it is first shown before that (a
// text field measures its face as it is made).
void TFormMain::BuildHelpPanel() {
  if (Panel12) return;
  Panel12 = new QWidget(ScrollBox1 ? static_cast<QWidget*>(ScrollBox1) : this);
  Panel12->setObjectName(QStringLiteral("Panel12"));
  Panel12->setAutoFillBackground(true);
  auto* helpLayout = new QVBoxLayout(Panel12);
  helpLayout->setContentsMargins(1, 1, 1, 1);
  Memo10 = new QPlainTextEdit(Panel12);
  Memo10->setReadOnly(true);
  Memo10->setFocusPolicy(Qt::NoFocus);
  Memo10->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo10->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo10->setPlainText(QStringLiteral("CTRL - перемещение активной фигуры\n"
                                      "SHIFT - проивязка к диагонали            \n"
                                      "ALT - привязка к границам\n"
                                      "ESC - отмена, ENTER - вставка активной фигуры"));
  UseSmallFace(Memo10);
  helpLayout->addWidget(Memo10);
  // Sized when it first shows (ShowHelpPanel).
  Memo10->viewport()->installEventFilter(new DoubleClickFilter(this, [this] { Memo10DblClick(); }));
  Panel12->hide();
}

// Once the window is on the screen: the option pages of the other tools
// and the help panel.
void TFormMain::StartDrawing() {
  BuildToolPages();
  BuildHelpPanel();
}

// Closing during a drag gives the drag up as ESC does.
void TFormMain::CloseDrawing() {
  if (!drawingActive) return;
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  DrawingKeyDown(&escape);
}
