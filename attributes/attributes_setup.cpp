// The attribute bar: the swatch, the line type, width, joins and caps, the
// fill type, the transparency, the two colours with their menus, the mixer,
// the picker and the palette strip; the picture's context menu.
#include <QActionGroup>
#include <QBoxLayout>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <functional>

#include "app/FormMain.h"
#include "attributes/AttributeIcons.h"
#include "attributes/THTMLColor.h"
#include "attributes/engine/ColourChoice.h"
#include "platform/ColorDialog.h"
#include "platform/Controls.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

// Hands the events of a widget to a function; the function returns true to
// stop an event there.
class EventHook : public QObject {
 public:
  // The hook becomes a child of the widget it watches and is deleted with it, which is why callers
  // can drop the pointer that new returns.
  EventHook(QObject* watched, std::function<bool(QEvent*)> onEvent) : QObject(watched), onEvent_(std::move(onEvent)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    // Starts as false, so the event goes on to the widget unless the function ran to its end and
    // asked to stop it.
    bool stop = false;
    Guarded([&] { stop = onEvent_(event); });
    return stop;
  }

 private:
  std::function<bool(QEvent*)> onEvent_;
};

// The line type menu shows its pictures at their own width.
class WidePictureStyle : public QProxyStyle {
 public:
  // QMenu sizes its icon column by this metric; at the usual small icon size the 40 by 12 line
  // pictures would be shrunk. Other metrics come from the base style.
  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    if (metric == PM_SmallIconSize) return 40;
    return QProxyStyle::pixelMetric(metric, option, widget);
  }
};

QToolButton* BarButton(QWidget* parent, const QIcon& icon, const QString& hint) {
  auto* b = new QToolButton(parent);
  b->setIcon(icon);
  b->setToolTip(hint);
  b->setAutoRaise(true);
  return b;
}

// With instant set, a press anywhere on the button opens the menu. Otherwise only the arrow part
// does, and the rest of the button still emits clicked, which the two colour buttons need. The
// menu belongs to parent, since setMenu takes no ownership.
QMenu* DropMenu(QWidget* parent, QToolButton* button, bool instant) {
  auto* menu = new QMenu(parent);
  button->setMenu(menu);
  button->setPopupMode(instant ? QToolButton::InstantPopup : QToolButton::MenuButtonPopup);
  return menu;
}

QLabel* SmallLabel(const QString& text, QWidget* parent) {
  auto* l = new CaptionLabel(text, parent);
  UseSmallFace(l);
  return l;
}

}  // namespace

// Fills the existing layout of PenBar group by group, so the main layout must have been created
// first. PopupMenu15, PopupMenu6 and the actions N36, N74 to N76, N78, N87 to N89 and N91 are used
// here but not made here, so they must exist as well. Widgets are created before the closing lines
// that set up the pen and the starting colours.
void TFormMain::SetUpAttributes() {
  QLayout* bar = PenBar->layout();

  // The swatch under its label.
  auto* sample = new QWidget(PenBar);
  auto* sampleColumn = new QVBoxLayout(sample);
  sampleColumn->setContentsMargins(0, 0, 0, 0);
  sampleColumn->setSpacing(1);
  sampleColumn->addWidget(SmallLabel(QStringLiteral("Образец"), sample), 0, Qt::AlignHCenter);
  Shape6 = new ShapeControl(sample);
  Shape6->setObjectName(QStringLiteral("Shape6"));
  Shape6->setToolTip(QStringLiteral("Образец"));
  Shape6->setFixedSize(56, 40);
  Shape6->SetBrush(Brush::Solid(fillColour));
  sampleColumn->addWidget(Shape6);
  bar->addWidget(sample);

  // Line type, joins and caps, fill type over the width.
  auto* pen = new QWidget(PenBar);
  auto* penGrid = new QGridLayout(pen);
  penGrid->setContentsMargins(0, 0, 0, 0);
  penGrid->setHorizontalSpacing(1);
  penGrid->setVerticalSpacing(2);
  ToolButton12 = BarButton(pen, LineTypeIcon(5), QStringLiteral("Тип линии"));
  // Matches the size LineTypeIcon paints; with the default icon size the button would show the
  // line scaled down.
  ToolButton12->setIconSize(QSize(40, 12));
  PopupMenu13 = DropMenu(this, ToolButton12, true);
  // QWidget::setStyle does not take ownership, so the style needs a parent of its own to be
  // deleted.
  auto* wide = new WidePictureStyle;
  wide->setParent(this);  // deleted after the menu, which was made first
  PopupMenu13->setStyle(wide);
  const int linePictures[] = {0, 1, 2, 3, 4, 5};
  // Pairs each item with the picture of the same position, so w6 comes before w5: w6 gets picture
  // 4, the alternate dots, and w5 gets picture 5, the solid line. Changing one array means
  // changing the other.
  QAction** lineItems[] = {&w1, &w2, &w3, &w4, &w6, &w5};
  for (int i = 0; i < 6; ++i) {
    QAction* a = PopupMenu13->addAction(LineTypeIcon(linePictures[i]), QString());
    // The item has no text, so its picture index is kept as data for code that is handed only the
    // action.
    a->setData(linePictures[i]);
    *lineItems[i] = a;
    connect(a, &QAction::triggered, this, Safe([this, a] { SetPenStyle(a); }));
  }
  // Set directly, without triggering the item: the button was already made with picture 5, and
  // penStyle starts at 0, solid.
  chosenLineType = w5;
  ToolButton13 = BarButton(pen, JoinsIcon(), QStringLiteral("Параметры"));
  ToolButton13->setMenu(PopupMenu15);
  ToolButton13->setPopupMode(QToolButton::InstantPopup);
  EnableCommand(N87, [this] { N87Click(); });
  EnableCommand(N88, [this] { N88Click(); });
  EnableCommand(N89, [this] { N89Click(); });
  EnableCommand(N36, [this] { N36Click(); });

  ToolButton11 = BarButton(pen, FillTypeIcon(6), QStringLiteral("Тип заливки"));
  PopupMenu12 = DropMenu(this, ToolButton11, true);
  // The pattern fills come first; SetUpPatternFills connects them.
  PopupMenu12->addAction(N91);
  // FillTypeIcon paints the same small tile for any index above 6, so this item and the five
  // pattern items below look alike despite their different numbers.
  N91->setIcon(FillTypeIcon(13));
  struct PatternItem {
    QAction** item;
    const char* caption;
    int picture;
  };
  // The order of the rows is the order in the menu. The captions are narrow strings, hence the
  // conversion from UTF-8 below.
  const PatternItem patterns[] = {{&q8, "Из выделения", 8}, {&N99, "Из буфера", 7}, {&q9, "Из трафарета", 9},
                                  {&q10, "Из текста", 10},   {&N90, "Текстура", 12}};
  for (const PatternItem& p : patterns) {
    *p.item = PopupMenu12->addAction(FillTypeIcon(p.picture), QString::fromUtf8(p.caption));
    (*p.item)->setEnabled(false);
  }
  PopupMenu12->addSeparator();
  // An action group is exclusive by default, so ticking one of q1 to q7 clears the others. The
  // pattern items are not in the group, and choosing one does not by itself move the tick.
  auto* fills = new QActionGroup(this);
  QAction** fillItems[] = {&q1, &q2, &q3, &q4, &q5, &q6, &q7};
  for (int i = 0; i < 7; ++i) {
    // Puts a line between the six hatches and the solid fill, which is item 6, q7.
    if (i == 6) PopupMenu12->addSeparator();
    QAction* a = PopupMenu12->addAction(FillTypeIcon(i), QString());
    // The same number selects the icon and is stored as data, 0 for q1 up to 6 for q7, so
    // fillItems must keep the order of the style table in FillTypeIcon.
    a->setData(i);
    a->setCheckable(true);
    fills->addAction(a);
    *fillItems[i] = a;
    connect(a, &QAction::triggered, this, Safe([this, a] { SetBrushStyle(a); }));
  }
  // setChecked does not emit triggered, so SetBrushStyle does not run here and chosenFillType has
  // to be set by hand. The button already shows picture 6.
  q7->setChecked(true);
  chosenFillType = q7;
  connect(PopupMenu12, &QMenu::aboutToShow, this, Safe([this] { PopupMenu12Popup(); }));

  PenWidth = new QSpinBox(pen);
  PenWidth->setObjectName(QStringLiteral("PenWidth"));
  PenWidth->setRange(1, 25);
  PenWidth->setValue(1);
  PenWidth->setToolTip(QStringLiteral("Толщина линии"));
  PenWidth->setFixedWidth(46);
  // The spin box makes and owns this line edit; PenSize only points into it and must not be
  // deleted or used after PenWidth is gone.
  PenSize = PenWidth->findChild<QLineEdit*>();
  // The width changes by typing, the arrows and the handle, not by the arrow keys.
  new EventHook(PenWidth, [](QEvent* e) {
    // Both kinds of event are stopped: the key press would step the value, and the override would
    // let the box claim the key ahead of a shortcut.
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) return false;
    const int key = static_cast<QKeyEvent*>(e)->key();
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
  });
  // Connected after the range and the value are set, so building the box does not run
  // PenSizeChange.
  connect(PenWidth, &QSpinBox::valueChanged, this, Safe([this] { PenSizeChange(); }));
  Image6 = new ImageControl(pen);
  Image6->setObjectName(QStringLiteral("Image6"));
  Image6->SetPicture(Bitmap::FromQImage(WidthHandlePicture().toImage()));
  Image6->FitToPicture();
  // Fixes the size just taken from the picture, so the layout cannot stretch the handle and move
  // its arrows away from the heights the mouse handlers receive.
  Image6->setFixedSize(Image6->size());
  Image6->setToolTip(QStringLiteral("Толщина линии"));
  Image6->setCursor(Qt::SizeVerCursor);
  // A click on either arrow steps the width; a drag changes it continuously.
  connect(Image6, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    // A double click has its own signal below; dropping it here keeps it from also counting as a
    // press.
    if (e->type() != QEvent::MouseButtonDblClick) Image6MouseDown(e->button(), int(e->position().y()));
  }));
  connect(Image6, &ImageControl::mouseMove, this, Safe([this](QMouseEvent* e) {
    Image6MouseMove(e->buttons(), int(e->position().y()));
  }));
  connect(Image6, &ImageControl::mouseUp, this, Safe([this](QMouseEvent* e) {
    Image6MouseUp(e->button(), int(e->position().y()));
  }));
  connect(Image6, &ImageControl::doubleClicked, this, Safe([this] { Image6DblClick(); }));
  // The line type button spans two columns, so that the second row can hold the caption in column
  // 0 and the width box with its handle in columns 1 to 3.
  penGrid->addWidget(ToolButton12, 0, 0, 1, 2);
  penGrid->addWidget(ToolButton13, 0, 2);
  penGrid->addWidget(ToolButton11, 0, 3);
  penGrid->addWidget(SmallLabel(QStringLiteral("Толщина"), pen), 1, 0);
  auto* widthRow = new QHBoxLayout;
  widthRow->setSpacing(1);
  widthRow->addWidget(PenWidth);
  widthRow->addWidget(Image6);
  penGrid->addLayout(widthRow, 1, 1, 1, 3);
  bar->addWidget(pen);

  // The two colours: labels, buttons with the recent colours, the copy
  // arrows, swap, mix and the picker with its preview.
  ImageCol = new ImageControl(this);
  ImageCol->hide();
  ImageCol->SetPicture(attributes::MakeSwatchStrip());
  auto* colours = new QWidget(PenBar);
  auto* colourGrid = new QGridLayout(colours);
  colourGrid->setContentsMargins(0, 0, 0, 0);
  colourGrid->setHorizontalSpacing(2);
  colourGrid->setVerticalSpacing(0);
  Label9 = new ClickLabel(QStringLiteral("Заливка"), colours);
  Label10 = new ClickLabel(QStringLiteral("Линия"), colours);
  ToolButton16 = BarButton(colours, QIcon(), QStringLiteral("Цвет заливки"));
  ToolButton17 = BarButton(colours, QIcon(), QStringLiteral("Цвет линии"));
  PopupMenu9 = DropMenu(this, ToolButton16, false);
  PopupMenu11 = DropMenu(this, ToolButton17, false);
  // The swatches are 16 by 16, so they are shown unscaled.
  for (QToolButton* b : {ToolButton16, ToolButton17}) b->setIconSize(QSize(16, 16));
  NoColor = PopupMenu9->addAction(QStringLiteral("Нет"));
  NoColor2 = PopupMenu11->addAction(QStringLiteral("Нет"));
  connect(NoColor, &QAction::triggered, this, Safe([this] { NoColorClick(); }));
  connect(NoColor2, &QAction::triggered, this, Safe([this] { NoColor2Click(); }));
  for (ClickLabel* l : {Label9, Label10}) l->setContextMenuPolicy(Qt::CustomContextMenu);
  // The requested point is in the label's own coordinates, while popup expects screen coordinates.
  // The label opens the same menu as the arrow of its button.
  connect(Label9, &QWidget::customContextMenuRequested, this,
          Safe([this](QPoint p) { PopupMenu9->popup(Label9->mapToGlobal(p)); }));
  connect(Label10, &QWidget::customContextMenuRequested, this,
          Safe([this](QPoint p) { PopupMenu11->popup(Label10->mapToGlobal(p)); }));
  // The button and its label share one handler and pass themselves as the sender, so the handler
  // can tell which was clicked.
  connect(ToolButton16, &QToolButton::clicked, this, Safe([this] { ToolButton16Click(ToolButton16); }));
  connect(ToolButton17, &QToolButton::clicked, this, Safe([this] { ToolButton17Click(ToolButton17); }));
  connect(Label9, &ClickLabel::clicked, this, Safe([this] { ToolButton16Click(Label9); }));
  connect(Label10, &ClickLabel::clicked, this, Safe([this] { ToolButton17Click(Label10); }));
  connect(Label9, &ClickLabel::entered, this, Safe([this] { Label9MouseEnter(); }));
  connect(Label10, &ClickLabel::entered, this, Safe([this] { Label10MouseEnter(); }));
  connect(Label9, &ClickLabel::left, this, Safe([this] { Label9MouseLeave(); }));
  connect(Label10, &ClickLabel::left, this, Safe([this] { Label10MouseLeave(); }));
  down = BarButton(colours, ArrowIcon(true), QStringLiteral("Цвет заливки - в цвет линии"));
  up = BarButton(colours, ArrowIcon(false), QStringLiteral("Цвет линии - в цвет заливки"));
  for (QToolButton* b : {down, up}) {
    b->setIconSize(QSize(12, 10));
    b->setFixedSize(16, 13);
  }
  connect(down, &QToolButton::clicked, this, Safe([this] { downClick(); }));
  connect(up, &QToolButton::clicked, this, Safe([this] { upClick(); }));
  SpeedButton1 = BarButton(colours, SwapIcon(), QStringLiteral("Поменять цвета"));
  SpeedButton2 = BarButton(colours, MixIcon(), QStringLiteral("Смешать цвета"));
  SpeedButton2->setCursor(Qt::SizeVerCursor);
  connect(SpeedButton1, &QToolButton::clicked, this, Safe([this] { SpeedButton1Click(); }));
  connect(SpeedButton2, &QToolButton::clicked, this, Safe([this] { SpeedButton2Click(); }));
  new EventHook(SpeedButton2, [this](QEvent* e) {
    const QEvent::Type t = e->type();
    // A filter sees the event before the button does, so on a release SpeedButton2MouseUp runs
    // ahead of SpeedButton2Click. This test also makes the cast to QMouseEvent below valid.
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease) return false;
    const auto* m = static_cast<QMouseEvent*>(e);
    if (t == QEvent::MouseButtonPress) SpeedButton2MouseDown(m->button(), int(m->position().y()));
    if (t == QEvent::MouseMove) SpeedButton2MouseMove(m->buttons(), int(m->position().y()));
    if (t == QEvent::MouseButtonRelease) SpeedButton2MouseUp();
    // Passing the event on lets the button draw itself pressed and emit clicked.
    return false;
  });
  drop = BarButton(colours, PickerIcon(), QStringLiteral("Выбор цвета из рисунка"));
  // A checkable button changes its state before it emits clicked, so dropClick finds the new state
  // already set.
  drop->setCheckable(true);
  connect(drop, &QToolButton::clicked, this, Safe([this] { dropClick(); }));
  Shape5 = new ShapeControl(colours);
  Shape5->setFixedSize(17, 17);
  Pen frame;
  frame.width = 2;
  Shape5->SetPen(frame);
  QSizePolicy keep = Shape5->sizePolicy();
  // The hidden preview keeps its 17 by 17 place, so the bar does not shift when it appears or
  // disappears.
  keep.setRetainSizeWhenHidden(true);
  Shape5->setSizePolicy(keep);
  Shape5->hide();
  colourGrid->addWidget(Label9, 0, 0);
  colourGrid->addWidget(ToolButton16, 0, 1);
  // The arrows stand in the row between the fill colour above and the line colour below, so each
  // points at the colour it changes.
  colourGrid->addWidget(down, 1, 0, Qt::AlignRight);
  colourGrid->addWidget(up, 1, 1, Qt::AlignLeft);
  colourGrid->addWidget(Label10, 2, 0);
  colourGrid->addWidget(ToolButton17, 2, 1);
  colourGrid->addWidget(SpeedButton1, 0, 2);
  colourGrid->addWidget(SpeedButton2, 2, 2);
  colourGrid->addWidget(drop, 0, 3);
  colourGrid->addWidget(Shape5, 2, 3, Qt::AlignCenter);
  bar->addWidget(colours);

  // The palette strip and its unconverted copy.
  Image2 = new ImageControl(PenBar);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->SetPicture(attributes::MakePaletteStrip());
  Image2->FitToPicture();
  Image2->setFixedSize(Image2->size());
  // Without tracking, moves would arrive only while a mouse button is held, and Image2MouseMove
  // would miss a pointer merely passing over the strip.
  Image2->setMouseTracking(true);
  // Left without a picture here; StartAttributes fills it from Image2.
  ImPal = new ImageControl(this);
  ImPal->hide();
  connect(Image2, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    Image2MouseDown(e->button(), int(e->position().x()), int(e->position().y()));
  }));
  connect(Image2, &ImageControl::mouseMove, this, Safe([this](QMouseEvent* e) {
    Image2MouseMove(int(e->position().x()), int(e->position().y()));
  }));
  connect(Image2, &ImageControl::mouseUp, this, Safe([this](QMouseEvent* e) {
    Image2MouseUp(e->button(), int(e->position().x()), int(e->position().y()));
  }));
  bar->addWidget(Image2);
  // The pointer can leave the strip without a move over the bar itself, so leaving calls the same
  // handler as such a move does.
  new EventHook(Image2, [this](QEvent* e) {
    if (e->type() == QEvent::Leave) PenBarMouseMove();
    return false;
  });
  // Needed for the hook below: without tracking the bar would get moves only while a button is
  // held.
  PenBar->setMouseTracking(true);
  new EventHook(PenBar, [this](QEvent* e) {
    if (e->type() == QEvent::MouseMove) PenBarMouseMove();
    return false;
  });

  // The transparency and its switches.
  auto* transparency = new QWidget(PenBar);
  auto* transparencyGrid = new QGridLayout(transparency);
  transparencyGrid->setContentsMargins(0, 0, 0, 0);
  transparencyGrid->setVerticalSpacing(0);
  Label21 = SmallLabel(QStringLiteral("Прозрачность, %"), transparency);
  TrackBar1 = new QSlider(Qt::Horizontal, transparency);
  TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
  TrackBar1->setRange(0, 100);
  TrackBar1->setPageStep(5);
  TrackBar1->setTickInterval(10);
  TrackBar1->setTickPosition(QSlider::TicksBelow);
  TrackBar1->setFixedWidth(120);
  // The slider starts at 0, its minimum, and is connected after its range is set, so
  // TrackBar1Change first runs when the value really changes.
  connect(TrackBar1, &QSlider::valueChanged, this, Safe([this] { TrackBar1Change(); }));
  CheckBox1 = new QCheckBox(QStringLiteral("При рисовании"), transparency);
  CheckBox2 = new QCheckBox(QStringLiteral("При вставке"), transparency);
  CheckBox2->setToolTip(QStringLiteral("Применять прозрачность\r\nпри вставке текста и рисунков"));
  CheckBox3 = new QCheckBox(QStringLiteral("Рендеринг"), transparency);
  for (QCheckBox* c : {CheckBox1, CheckBox2, CheckBox3}) UseSmallFace(c);
  CheckBox1->setChecked(true);
  CheckBox2->setChecked(true);
  transparencyGrid->addWidget(Label21, 0, 0);
  transparencyGrid->addWidget(TrackBar1, 1, 0, 2, 1);
  transparencyGrid->addWidget(CheckBox1, 0, 1);
  transparencyGrid->addWidget(CheckBox2, 1, 1);
  transparencyGrid->addWidget(CheckBox3, 2, 1);
  bar->addWidget(transparency);
  bar->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));  // the drawing groups stand at the right end

  // The dialogs of the colours.
  HTMLColor.BuildWith([this] { return new THTMLColor(this); });
  ColorDialog1.BuildWith([this] { return new TColorDialog(this); });

  // The picture's context menu.
  for (QAction* a : {N74, N75, N76}) EnableCommand(a, [this, a] { N74Click(a); });
  EnableCommand(N78, [this] { N78Click(); });
  // When the context menu closes, the preview is shown or hidden according to the picking mode,
  // whatever was done to it while the menu was open.
  connect(PopupMenu6, &QMenu::aboutToHide, this, [this] { Shape5->setVisible(ColourPicking()); });

  // Start: white fill, black line, both the first entries of the recent colours.
  RebuildPen();
  // White goes in before black to fit the starting values in ColourState: fillSwatch 1 and
  // lineSwatch 2, with swatch 0 standing for no colour.
  AddRecentColour(0xFFFFFF);
  AddRecentColour(0x000000);
  // Comes after both colours are added, so each button is given a colour that is already among the
  // recent ones.
  ShowRecentColour(ToolButton16, fillColour);
  ShowRecentColour(ToolButton17, lineColour);
}

// Must run after SetUpAttributes, which creates both controls, and while Image2 still holds the
// strip as it was made: Image2 later follows the picture's pixel format, and ImPal has to keep the
// unconverted colours.
void TFormMain::StartAttributes() { ImPal->SetPicture(Image2->Picture()); }
