// The layout of the main window: the control bar, the tool panel, the work
// area with the picture, the attribute bar and the status bar. Subsystems
// add their panels to these places from their SetUpX.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/FormMain.h"
#include "app/ShellIcons.h"
#include "history/engine/UndoHistory.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "platform/ScrollColumn.h"
#include "platform/WrapLayout.h"

namespace {

// A button of the standard toolbar: disabled until its subsystem connects it.
QToolButton* ToolbarButton(QToolBar* bar, const QIcon& icon, const QString& hint) {
  auto* b = new QToolButton;
  b->setIcon(icon);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  b->setIconSize(QSize(22, 22));
  b->setEnabled(false);
  bar->addWidget(b);
  return b;
}

}  // namespace

void TFormMain::CreateLayout() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolButton1 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::New), QStringLiteral("Создать/Изменить размер"));
  ToolButton2 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Open), QStringLiteral("Открыть файл"));
  ToolButton4 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Save), QStringLiteral("Сохранить как"));
  ToolButton4->setMenu(SaveMenu);
  ToolButton4->setPopupMode(QToolButton::MenuButtonPopup);
  ToolBar1->addSeparator();
  ToolButton6 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Cut), QStringLiteral("Вырезать"));
  ToolButton7 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Copy), QStringLiteral("Копировать"));
  ToolButton8 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Paste), QStringLiteral("Вставить"));
  ToolButton8->setMenu(PopupMenu16);
  ToolButton8->setPopupMode(QToolButton::MenuButtonPopup);
  ToolBar1->addSeparator();
  ToolButton14 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Undo), QStringLiteral("Отменить"));
  ToolButton9 = ToolbarButton(ToolBar1, ShellToolbarIcon(ShellIcon::Redo), QStringLiteral("Повторить"));
  ToolBar1->addSeparator();

  ToolBar3 = addToolBar(QStringLiteral("ToolBar3"));
  ToolBar3->setMovable(false);

  auto* central = new QWidget;
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  workRow = new QHBoxLayout;
  workRow->setContentsMargins(0, 0, 0, 0);
  workRow->setSpacing(0);
  column->addLayout(workRow, 1);

  // The tool panel: its column scrolls in a window too low for it.
  auto* toolPanel = new ClickPanel;
  Panel11 = toolPanel;
  Panel11->setObjectName(QStringLiteral("Panel11"));
  auto* toolColumn = new QWidget;
  toolColumn->setFixedWidth(156);
  auto* panel = new QVBoxLayout(Panel11);
  panel->setContentsMargins(0, 0, 0, 0);
  panel->addWidget(new ScrollColumn(toolColumn));
  auto* tools = new QVBoxLayout(toolColumn);
  tools->setContentsMargins(3, 3, 3, 3);
  tools->setSpacing(4);
  ToolBar2 = new QWidget;
  auto* grid = new QGridLayout(ToolBar2);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  ToolBar2->setMinimumHeight(135);  // the option pages start 142 pixels down the panel
  tools->addWidget(ToolBar2);
  Tab = new QTabWidget;
  Tab->setDocumentMode(true);
  tools->addWidget(Tab, 1);
  auto* hide = new ClickLabel(QStringLiteral("< < < < <"));
  Label12 = hide;
  Label12->setToolTip(QStringLiteral("Скрыть панель\r\nинструментов"));
  Label12->setAlignment(Qt::AlignCenter);
  Label12->setStyleSheet(QStringLiteral("color: navy;"));
  tools->addWidget(Label12);
  connect(toolPanel, &ClickPanel::doubleClicked, this, Safe([this] { Panel11DblClick(); }));
  connect(hide, &ClickLabel::clicked, this, Safe([this] { Panel11DblClick(); }));
  connect(hide, &ClickLabel::entered, this, Safe([this] { Label12->setStyleSheet(QStringLiteral("color: blue;")); }));
  connect(hide, &ClickLabel::left, this, Safe([this] { Label12->setStyleSheet(QStringLiteral("color: navy;")); }));
  workRow->addWidget(Panel11);

  auto* strip = new ClickLabel(QStringLiteral(">"));
  Panel15 = strip;
  Panel15->setToolTip(QStringLiteral("Панель инструментов"));
  Panel15->setFixedWidth(10);
  strip->setAlignment(Qt::AlignCenter);
  strip->setFrameStyle(QFrame::Panel | QFrame::Raised);
  Panel15->hide();
  connect(strip, &ClickLabel::clicked, this, Safe([this] { Panel15Click(); }));
  workRow->addWidget(Panel15);

  // The work area and the picture.
  ScrollBox1 = new QScrollArea;
  ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
  ScrollBox1->setWidgetResizable(false);
  ScrollBox1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  workArea = new WorkArea;
  QPalette back = workArea->palette();
  back.setColor(QPalette::Window, QColor(171, 171, 171));
  workArea->setPalette(back);
  ScrollBox1->setWidget(workArea);
  ScrollBox1->viewport()->installEventFilter(this);
  Image = new ImageControl(workArea);
  Image->setObjectName(QStringLiteral("Image"));
  Image->move(0, 0);
  workRow->addWidget(ScrollBox1, 1);

  connect(Image, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseDown(Image, e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(Image, &ImageControl::mouseMove, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseMove(Image, e->buttons(), e->modifiers(), p.x(), p.y());
  }));
  connect(Image, &ImageControl::mouseUp, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    FormMouseUp(Image, e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(workArea, &WorkArea::mouseDown, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - Image->pos();
    FormMouseDown(ScrollBox1, e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(workArea, &WorkArea::mouseMove, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - Image->pos();
    FormMouseMove(ScrollBox1, e->buttons(), e->modifiers(), p.x(), p.y());
  }));
  connect(workArea, &WorkArea::mouseUp, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint() - Image->pos();
    FormMouseUp(ScrollBox1, e->button(), e->modifiers(), p.x(), p.y());
  }));

  for (ImageControl** hidden : {&Image4, &Image5}) {
    *hidden = new ImageControl(this);
    (*hidden)->hide();
  }

  // The attribute bar: its groups wrap onto a second row in a narrow window,
  // so that every control stays within reach.
  PenBar = new QFrame;
  static_cast<QFrame*>(PenBar)->setFrameStyle(QFrame::Panel | QFrame::Raised);
  PenBar->setObjectName(QStringLiteral("PenBar"));
  auto* attributes = new WrapLayout(PenBar);
  attributes->setContentsMargins(6, 3, 6, 3);
  attributes->setSpacing(6);
  column->addWidget(PenBar);

  setCentralWidget(central);
}

// The status bar measures its face as it is made; made after the rest of
// the window, it finds the fonts read (they are read on a thread while the
// window is built) instead of waiting for them.
void TFormMain::CreateStatusBar() {
  StatusBar1 = new StatusBar({155, 130, 75, 150, 80, 50});
  setStatusBar(StatusBar1);
  StatusBar1->SetText(4, QStringLiteral("Клонирование"));
  StatusBar1->SetText(5, HistoryCounterText(0, 0));
}

void TFormMain::UpdateWorkAreaSize() {
  if (!workArea || !ScrollBox1) return;
  const QSize view = ScrollBox1->viewport()->size();
  // The picture and what lies beside it (the edge handles) stay reachable.
  const QRect picture = Image->geometry().united(workArea->childrenRect());
  workArea->resize(std::max(view.width(), picture.right() + 1), std::max(view.height(), picture.bottom() + 1));
}
