// The tool palette: the twelve tool buttons of ToolBar2 and the option page
// of each tool in Tab, and the figure presets of PopupMenu5.
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTabBar>
#include <functional>

#include "app/FormMain.h"
#include "drawing/LabelDragFilter.h"
#include "drawing/OptionNote.h"
#include "drawing/ToolIcons.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "platform/OptionControls.h"
#include "platform/PaintedIcon.h"

namespace {

// Builds the palette in two stages, so that the start pays for little. SetUpToolPalette makes the
// buttons, adds twelve empty pages to Tab and fills the straight line's page. BuildToolPages fills
// pages 0 and 2 to 7 later, a single time, and hands 8 and 9 to BuildFillAndGradientPages;
// ChooseTool calls it before it switches pages. One number ties a tool together: its row in the
// table is also its icon, its place in the grid and its page in Tab. The helpers below create the
// controls, which are kept in the form's members for the handlers to read.
constexpr int kToolButtonSide = 36;
constexpr int kToolColumns = 4;

QToolButton* MakeToolButton(QWidget* parent, const char* name, const QString& hint, int picture) {
  auto* b = new QToolButton(parent);
  b->setObjectName(QString::fromLatin1(name));
  // A checkable button stays down after its click, which is what lets the exclusive group show the
  // current tool.
  b->setCheckable(true);
  b->setAutoRaise(true);
  b->setToolTip(hint);
  b->setIcon(DrawingToolIcon(picture));
  b->setIconSize(QSize(24, 24));
  b->setFixedSize(kToolButtonSide, kToolButtonSide);
  return b;
}

QSpinBox* Spin(QWidget* parent, const char* name, int low, int high, int value, int step = 1) {
  auto* s = new QSpinBox(parent);
  s->setObjectName(QString::fromLatin1(name));
  // The range goes in before the value, because QSpinBox clamps a value to the range in force and
  // starts out with 0 to 99. A later click on an arrow is clamped too, so a step need not divide
  // the range.
  s->setRange(low, high);
  s->setValue(value);
  s->setSingleStep(step);
  s->setFixedWidth(52);
  return s;
}

QCheckBox* Tick(QWidget* parent, const char* name, const QString& caption, bool on = false) {
  auto* c = new QCheckBox(caption, parent);
  c->setObjectName(QString::fromLatin1(name));
  // Setting the state here runs no handler: setChecked does not emit clicked, the signal that the
  // tick boxes of these pages are connected to.
  c->setChecked(on);
  return c;
}

QLabel* Note(QWidget* parent, const QStringList& lines) { return OptionNote(parent, lines); }

QVBoxLayout* PageColumn(QWidget* page) {
  // The layout installs itself on the page. A widget takes one layout, so this may run once for a
  // page.
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(4, 4, 4, 4);
  column->setSpacing(3);
  return column;
}

// A row of a caption (one or two draggable labels) and its spin edit.
QHBoxLayout* LabelledSpin(QLabel* first, QLabel* second, QSpinBox* spin) {
  // The row has no parent yet; it gets one when the caller adds it to a layout. The labels and the
  // spin edit already belong to their page or panel.
  auto* row = new QHBoxLayout;
  row->setSpacing(4);
  auto* captions = new QVBoxLayout;
  captions->setSpacing(0);
  captions->addWidget(first);
  // A one-line caption passes null here, as the number of corners does.
  if (second) captions->addWidget(second);
  // The captions take the spare width, which pushes the spin edit to the right edge.
  row->addLayout(captions, 1);
  row->addWidget(spin, 0, Qt::AlignVCenter);
  return row;
}

// Makes a group of controls that can be shown or hidden as one. The caller must still add the
// returned widget to a layout. The inner layout comes back as a plain QLayout, so callers cast it
// to QBoxLayout when they need addLayout.
QWidget* Panel(QWidget* parent, QLayout*& layoutOut, bool vertical = true) {
  auto* p = new QWidget(parent);
  // The cast gives both branches a common type; pointers to the two box layouts do not convert to
  // each other.
  QBoxLayout* l = vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(p)) : new QHBoxLayout(p);
  l->setContentsMargins(0, 0, 0, 0);
  l->setSpacing(3);
  layoutOut = l;
  return p;
}

// The pictures of the rhombus set buttons: the quarter of the rhombus each adds.
QIcon QuarterIcon(int quarter) {
  return PaintedIcon(QSize(22, 22), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(Qt::gray, 1, Qt::DotLine));
    // The dotted outline of the whole rhombus goes first, so the filled quarter lies over it and
    // shows its place in the figure.
    g.drawPolygon(QPolygon({QPoint(11, 1), QPoint(21, 11), QPoint(11, 21), QPoint(1, 11)}));
    g.setPen(QPen(Qt::black, 1));
    g.setBrush(QColor(90, 130, 220));
    const QPoint c(11, 11);
    const QPoint top(11, 1), right(21, 11), bottom(11, 21), left(1, 11);
    // The number is that of the button, 1 to 4, read row by row: top left, top right, bottom left,
    // bottom right.
    switch (quarter) {
      case 1: g.drawPolygon(QPolygon({top, left, c})); break;      // mirrored across the vertical
      case 2: g.drawPolygon(QPolygon({top, right, c})); break;     // the triangle S, E, C
      case 3: g.drawPolygon(QPolygon({bottom, left, c})); break;   // opposite
      default: g.drawPolygon(QPolygon({bottom, right, c})); break; // mirrored across the horizontal
    }
  });
}

QIcon ArrowKindIcon(int kind) {
  return PaintedIcon(QSize(40, 16), [&](QPainter& g) {
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(QPen(Qt::black, 1.4));
    g.drawLine(3, 8, 36, 8);
    g.setBrush(Qt::black);
    // Kind 0 is an open head of two strokes. Kind 1 is a filled head whose back is notched in to x
    // = 31, and other kinds give a plain filled triangle.
    if (kind == 0) {
      g.drawLine(36, 8, 28, 3);
      g.drawLine(36, 8, 28, 13);
    } else if (kind == 1) {
      g.drawPolygon(QPolygon({QPoint(37, 8), QPoint(27, 2), QPoint(31, 8), QPoint(27, 14)}));
    } else {
      g.drawPolygon(QPolygon({QPoint(37, 8), QPoint(27, 2), QPoint(27, 14)}));
    }
  });
}


}  // namespace

void TFormMain::SetUpToolPalette() {
  // The buttons, pictures 0 to 11 in palette order, four to a row; one
  // exclusive group.
  auto* tools = new QButtonGroup(this);
  tools->setExclusive(true);
  // ToolBar2 must already have a grid layout, as qobject_cast gives null for a layout of another
  // type.
  auto* grid = qobject_cast<QGridLayout*>(ToolBar2->layout());
  // Holds the address of the form's member rather than its value, so that the loop below can store
  // the new button in it.
  struct ToolRow {
    QToolButton** button;
    const char* name;
    const char* hint;
  };
  // The order is fixed by the page numbers in the click handlers: CurveClick shows page 0,
  // FillClick page 9. Moving a row means changing those numbers and the icon order as well.
  const ToolRow rows[] = {
      {&Curve, "Curve", "Кривая"},
      {&LineButton, "LineButton", "Прямая"},
      {&Arrow, "Arrow", "Стрелка"},
      {&Arc, "Arc", "Дуга/Сектор/Сегмент/Круг"},
      {&RoundRectButton, "RoundRectButton", "Скруглённый прямоугольник"},
      {&RectangleButton, "RectangleButton", "Прямоугольник"},
      {&EllipseButton, "EllipseButton", "Эллипс"},
      {&poly, "poly", "Другие фигуры\r\n(многоугольники и звёзды)"},
      {&Grad, "Grad", "Градиент"},
      {&Fill, "Fill", "Заливка"},
      {&Txt, "Txt", "Кисть"},
      {&Pic, "Pic", "Трафарет"},
  };
  for (int i = 0; i < 12; ++i) {
    QToolButton* b = MakeToolButton(ToolBar2, rows[i].name, QString::fromUtf8(rows[i].hint), i);
    *rows[i].button = b;
    tools->addButton(b);
    // Whole division gives the row and the remainder the column: the ellipse, i = 6, lands in row
    // 1, column 2, and the gradient, i = 8, opens row 2.
    grid->addWidget(b, i / kToolColumns, i % kToolColumns);
  }
  // This presses the button without choosing the tool: LineButton1Click is not run, and so the
  // other option pages are not built here.
  LineButton->setChecked(true);
  // This table copies the button pointers, so it has to come after the loop that fills them. Txt
  // and Pic get no handler here.
  const std::pair<QToolButton*, void (TFormMain::*)()> handlers[] = {
      {Curve, &TFormMain::CurveClick},
      {LineButton, &TFormMain::LineButton1Click},
      {Arrow, &TFormMain::ArrowClick},
      {Arc, &TFormMain::ArcClick},
      {RoundRectButton, &TFormMain::RoundRectButton1Click},
      {RectangleButton, &TFormMain::RectangleButton1Click},
      {EllipseButton, &TFormMain::EllipseButton1Click},
      {poly, &TFormMain::polyClick},
      {Grad, &TFormMain::GradClick},
      {Fill, &TFormMain::FillClick},
  };
  // The lambda takes its own copy of the member pointer, since it is called long after this table
  // has gone.
  for (const auto& [button, handler] : handlers)
    connect(button, &QToolButton::clicked, this, Safe([this, handler = handler] { (this->*handler)(); }));
  // The brush and the stencil are enabled by the set-up of their pages.
  for (QToolButton* b : {Txt, Pic}) b->setEnabled(false);

  // The option pages, one per palette position; switched by the tool
  // buttons only.
  // No captions: the tab bar is hidden, and each tab added measures every
  // caption again.
  QWidget* pages[12];
  // BuildToolPages finds the pages again by these positions, so a tab must not be inserted among
  // them or taken out in between.
  for (int i = 0; i < 12; ++i) {
    pages[i] = new QWidget;
    Tab->addTab(pages[i], QString());
  }
  Tab->tabBar()->hide();
  Tab->setDocumentMode(false);  // the page in a frame of its own under the buttons

  // The page of the straight line, the tool down at start. Made current
  // while it is empty: showing a page lays it out, and with its controls in
  // it that measures their texts long before the window shows.
  Tab->setCurrentIndex(1);
  // 1 line.
  {
    QVBoxLayout* c = PageColumn(pages[1]);
    Pnt = Tick(pages[1], "Pnt", QStringLiteral("С точкой"));
    c->addWidget(Pnt);
    c->addStretch(1);
  }

  // The figure presets: the palette's context menu, also on the thin strip
  // of the hidden palette.
  for (QAction* a : PopupMenu5->actions()) EnableCommand(a, [this, a] { PresetClick(a); });
  // The signal gives the point in the widget's own coordinates, while a menu opens at a screen
  // position; hence the mapping.
  for (QWidget* w : {Panel11, Panel15}) {
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this,
            Safe([this, w](QPoint at) { PopupMenu5->popup(w->mapToGlobal(at)); }));
  }
}

// The option pages of the tools that are not down at start: built once the
// window is on the screen, or when a tool needs its page before that.
void TFormMain::BuildToolPages() {
  // ChooseTool calls this at each choice of a tool. A second pass would create the controls again
  // and point the members at the new set.
  if (toolPagesBuilt) return;
  // Set before the work begins, so that a call arriving during the building returns at once.
  toolPagesBuilt = true;
  QWidget* page[12];
  // Needs the twelve tabs from SetUpToolPalette. Pages 10 and 11 are fetched here but not filled.
  for (int i = 0; i < 12; ++i) page[i] = Tab->widget(i);
  // 0 curve.
  {
    QVBoxLayout* c = PageColumn(page[0]);
    closeCurve = Tick(page[0], "close", QStringLiteral("Замкнуть"));
    c->addWidget(closeCurve);
    c->addStretch(1);
  }
  // 2 arrow.
  {
    QWidget* p = page[2];
    QVBoxLayout* c = PageColumn(p);
    Label4 = new QLabel(QStringLiteral("Величина"), p);
    Label5 = new QLabel(QStringLiteral("стрелки"), p);
    // Steps of 10 meet the limits unevenly: one step down from 10 stops at 6, and the next step up
    // gives 16.
    arr = Spin(p, "arr", 6, 50, 10, 10);
    c->addLayout(LabelledSpin(Label4, Label5, arr));
    Label6 = new QLabel(QStringLiteral("Угол"), p);
    Label7 = new QLabel(QStringLiteral("раствора"), p);
    ang = Spin(p, "ang", 15, 45, 30, 10);
    c->addLayout(LabelledSpin(Label6, Label7, ang));
    atype = new QComboBox(p);
    atype->setObjectName(QStringLiteral("atype"));
    atype->setToolTip(QStringLiteral("Вид стрелки"));
    atype->setIconSize(QSize(40, 16));
    // The item's index is the arrow kind, from 0, while its text counts from 1.
    for (int k = 0; k < 3; ++k) atype->addItem(ArrowKindIcon(k), QString::number(k + 1));
    atype->setCurrentIndex(0);
    c->addWidget(atype);
    Acol = Tick(p, "Acol", QStringLiteral("Цветная"));
    c->addWidget(Acol);
    c->addStretch(1);
  }
  // 3 arc, sector, segment, circle.
  {
    QWidget* p = page[3];
    QVBoxLayout* c = PageColumn(p);
    Radio = new RadioGroup(QStringLiteral("Фигура"),
                           {QStringLiteral("Дуга"), QStringLiteral("Сектор"), QStringLiteral("Сегмент"),
                            QStringLiteral("Круг")},
                           p);
    c->addWidget(Radio);
    Label3 = new QLabel(QStringLiteral("Угол раствора"), p);
    c->addWidget(Label3);
    auto* angle = new QHBoxLayout;
    R1 = Spin(p, "R1", 0, 360, 90, 10);
    Pie1 = new PieControl(p);
    Pie1->setFixedSize(28, 28);
    angle->addWidget(R1);
    angle->addWidget(Pie1);
    angle->addStretch(1);
    c->addLayout(angle);
    Cen2 = Tick(p, "Cen2", QStringLiteral("Центр"));
    Cen2->setToolTip(QStringLiteral("Отметить точкой центр"));
    c->addWidget(Cen2);
    QLayout* dl = nullptr;
    divPanel = Panel(p, dl);
    Div = Tick(divPanel, "Div", QStringLiteral("Разбить"));
    dl->addWidget(Div);
    QLayout* sl = nullptr;
    // sexPanel lies inside divPanel, so hiding the outer one takes the count with it.
    sexPanel = Panel(divPanel, sl);
    auto* count = new QHBoxLayout;
    count->addWidget(new QLabel(QStringLiteral("на"), sexPanel));
    sex = Spin(sexPanel, "sex", 2, 20, 8);
    count->addWidget(sex);
    count->addStretch(1);
    static_cast<QBoxLayout*>(sl)->addLayout(count);
    sexLabel = new QLabel(QStringLiteral("равных секторов"), sexPanel);
    sl->addWidget(sexLabel);
    dl->addWidget(sexPanel);
    c->addWidget(divPanel);
    c->addStretch(1);
    divPanel->hide();
    // Hidden in its own right, sexPanel stays out of sight when divPanel is shown, until it is
    // shown itself.
    sexPanel->hide();
    connect(Radio, &RadioGroup::clicked, this, Safe([this] { RadioClick(); }));
    connect(Div, &QCheckBox::clicked, this, Safe([this] { DivClick(); }));
    // Unlike clicked, valueChanged also fires when code sets the value. Connecting after Spin has
    // set the starting 8 keeps sexChange from running while the page is half built.
    connect(sex, &QSpinBox::valueChanged, this, Safe([this] { sexChange(); }));
    connect(R1, &QSpinBox::valueChanged, this, Safe([this] { R1Change(); }));
  }
  // 4 rounded rectangle.
  {
    QWidget* p = page[4];
    QVBoxLayout* c = PageColumn(p);
    Label1 = new QLabel(QStringLiteral("Процент"), p);
    Label2 = new QLabel(QStringLiteral("Скругления"), p);
    // The top is 99, not 100: from 50, four steps up reach 90 and the fifth stops at 99.
    ROUND = Spin(p, "ROUND", 0, 99, 50, 10);
    c->addLayout(LabelledSpin(Label1, Label2, ROUND));
    auto* row = new QHBoxLayout;
    // The box has no caption because its text is the note of several lines beside it; AlignTop
    // keeps the box level with the first line.
    eq = Tick(p, "eq", QString());
    row->addWidget(eq, 0, Qt::AlignTop);
    row->addWidget(Note(p, {QStringLiteral("Поставьте "), QStringLiteral("галочку "), QStringLiteral("для "),
                            QStringLiteral("скругления "), QStringLiteral("по дуге "), QStringLiteral("окружнос-"),
                            QStringLiteral("ти, а не "), QStringLiteral("эллипса")}),
                   1);
    c->addLayout(row);
    c->addStretch(1);
  }
  // 5 rectangle.
  {
    QWidget* p = page[5];
    QVBoxLayout* c = PageColumn(p);
    stri = Tick(p, "stri", QStringLiteral("Полоса"));
    Check = Tick(p, "Check", QStringLiteral("Клетка"));
    c->addWidget(stri);
    c->addWidget(Check);
    QLayout* cl = nullptr;
    cellPanel = Panel(p, cl);
    // One pass builds a whole row, first for X and then for Y. The tuples carry the addresses of
    // the members, and both must have the same types to share one list.
    for (auto [tick, spin, tickName, spinName] :
         {std::tuple{&X, &DX, "X", "DX"}, std::tuple{&Y, &DY, "Y", "DY"}}) {
      auto* row = new QHBoxLayout;
      *tick = Tick(cellPanel, tickName, QString::fromLatin1(tickName), true);
      *spin = Spin(cellPanel, spinName, 2, 25, 10, 5);
      row->addWidget(*tick);
      row->addWidget(*spin);
      row->addStretch(1);
      static_cast<QBoxLayout*>(cl)->addLayout(row);
    }
    c->addWidget(cellPanel);
    // The cell settings start hidden, in step with Check, which starts unticked; d3Panel and D3
    // below are paired the same way.
    cellPanel->hide();
    D3 = Tick(p, "D3", QStringLiteral("3D"));
    c->addWidget(D3);
    QLayout* l3 = nullptr;
    d3Panel = Panel(p, l3);
    auto* depth = new QHBoxLayout;
    D3h = Spin(d3Panel, "D3h", 1, 6, 2);
    depth->addWidget(D3h);
    depth->addStretch(1);
    static_cast<QBoxLayout*>(l3)->addLayout(depth);
    D3r = Tick(d3Panel, "D3r", QStringLiteral("Скруглить"));
    l3->addWidget(D3r);
    IO = new RadioGroup(QStringLiteral("Освещение"), {QStringLiteral("Сверху-слева"), QStringLiteral("Снизу-справа")},
                        d3Panel);
    l3->addWidget(IO);
    c->addWidget(d3Panel);
    d3Panel->hide();
    c->addStretch(1);
    connect(Check, &QCheckBox::clicked, this, Safe([this] { CheckClick(); }));
    connect(D3, &QCheckBox::clicked, this, Safe([this] { D3Click(); }));
  }
  // 6 ellipse.
  {
    QWidget* p = page[6];
    QVBoxLayout* c = PageColumn(p);
    Begin = new RadioGroup(QStringLiteral("Начинать"), {QStringLiteral("Из угла"), QStringLiteral("Из центра")}, p);
    c->addWidget(Begin);
    Cen = Tick(p, "Cen", QStringLiteral("Центр"));
    Cen->setToolTip(QStringLiteral("Отметить точкой центр эллипса"));
    c->addWidget(Cen);
    c->addWidget(Note(p, {QStringLiteral("Нажмите"), QStringLiteral("клавишу "), QStringLiteral("SHIFT"),
                          QStringLiteral("чтобы "), QStringLiteral("нарисовать "), QStringLiteral("КРУГ")}),
                 0, Qt::AlignLeft);
    c->addStretch(1);
  }
  // 7 polygons, stars and the rhombus set.
  {
    QWidget* p = page[7];
    QVBoxLayout* c = PageColumn(p);
    type = new RadioGroup(QStringLiteral("Полигон"), {QStringLiteral("Правильные"), QStringLiteral("Набор")}, p);
    c->addWidget(type);
    QLayout* kl = nullptr;
    cornerPanel = Panel(p, kl);
    Label13 = new QLabel(QStringLiteral("Число углов"), cornerPanel);
    num = Spin(cornerPanel, "num", 3, 15, 5);
    static_cast<QBoxLayout*>(kl)->addLayout(LabelledSpin(Label13, nullptr, num));
    Star = Tick(cornerPanel, "Star", QStringLiteral("Звезда"));
    kl->addWidget(Star);
    QLayout* sl = nullptr;
    starPanel = Panel(cornerPanel, sl);
    // The caption and StarR get a widget of their own, so that the cover can be laid over them as
    // a child of the same parent.
    auto* shape = new QWidget(starPanel);
    auto* shapeRow = new QHBoxLayout(shape);
    shapeRow->setContentsMargins(0, 0, 0, 0);
    shapeRow->addWidget(new QLabel(QStringLiteral("Форма"), shape), 1);
    StarR = Spin(shape, "StarR", 1, 75, 50, 10);
    shapeRow->addWidget(StarR);
    sl->addWidget(shape);
    // The blank panel over StarR while the star is "Правильная".
    starCover = new QWidget(shape);
    // Without its own background StarR would show through. The cover was created after StarR and
    // so lies above it; it is in no layout, which leaves its place and size to be set by code.
    starCover->setAutoFillBackground(true);
    starCover->hide();
    CheckBox4 = Tick(starPanel, "CheckBox4", QStringLiteral("Правильная"));
    sl->addWidget(CheckBox4);
    kl->addWidget(starPanel);
    starPanel->hide();
    c->addWidget(cornerPanel);
    // Under the corner panel: the rhombus set's buttons, shown for "Набор".
    QLayout* bl = nullptr;
    // The last argument makes this panel horizontal: the buttons stand on the left and the note on
    // the right.
    auto* setPanel = Panel(p, bl, false);
    auto* quarters = new QGridLayout;
    quarters->setSpacing(1);
    QToolButton** buttons[] = {&b1, &b2, &b3, &b4};
    for (int i = 0; i < 4; ++i) {
      auto* b = new QToolButton(setPanel);
      b->setObjectName(QStringLiteral("b%1").arg(i + 1));
      b->setCheckable(true);
      b->setIcon(QuarterIcon(i + 1));
      b->setIconSize(QSize(22, 22));
      *buttons[i] = b;
      // The buttons lie as the quarters do in the rhombus: b3, i = 2, goes to row 1, column 0, and
      // its icon fills the bottom left quarter.
      quarters->addWidget(b, i / 2, i % 2);
    }
    // Pressed first and then disabled, so no click can release it.
    b2->setChecked(true);
    b2->setEnabled(false);  // the triangle S, E, C is always part of the figure
    static_cast<QBoxLayout*>(bl)->addLayout(quarters);
    bl->addWidget(Note(setPanel, {QStringLiteral("Наберите "), QStringLiteral("нужную "), QStringLiteral("фигуру "),
                                  QStringLiteral("с помощью"), QStringLiteral("этих кнопок")}));
    c->addWidget(setPanel);
    setPanel->hide();
    // The member keeps the panel within reach after this method ends; setPanel is just a local
    // name for it.
    rhombusPanel = setPanel;
    Cen1 = Tick(p, "Cen1", QStringLiteral("Центр"));
    Cen1->setToolTip(QStringLiteral("Отметить точкой центр многоугольника"));
    c->addWidget(Cen1);
    c->addStretch(1);
    // "Набор" hides the corner panel and reveals the buttons beneath it.
    connect(type, &RadioGroup::clicked, this, Safe([this] { typeClick(); }));
    // Connected once the page is complete, so the 5 that Spin puts in does not reach numChange.
    connect(num, &QSpinBox::valueChanged, this, Safe([this] { numChange(); }));
    connect(Star, &QCheckBox::clicked, this, Safe([this] { StarClick(); }));
    connect(CheckBox4, &QCheckBox::clicked, this, Safe([this] { CheckBox4Click(); }));
    // b1, b3 and b4 keep the state their click gives them (the toolkit's own toggling).
  }
  // Dragging values on the labels.
  for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label13}) new LabelDragFilter(this, l);
  // Pages 8 and 9 are built under the same guard, so their controls too come into being once.
  BuildFillAndGradientPages();
}
