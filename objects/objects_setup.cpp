// The objects lying over the picture: the floating selection Image1 with its
// frame Shape3, the text preview Text and the text toolbar, and the
// commands of the selection, the clipboard and the text.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSpinBox>
#include <utility>

#include "app/FormMain.h"
#include "objects/SelectionFrame.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/FaceBoxes.h"
#include "platform/ImageControl.h"
#include "platform/PaintedIcon.h"

namespace {

// The events that no signal reports: a click or double click on the empty
// work area, the text field's Enter and focus, and the value drags of the
// text toolbar's labels.
class ObjectEvents : public QObject {
 public:
  // The form is passed twice: as the QObject parent, which deletes this filter along with the
  // form, and as the reference Handle works through.
  explicit ObjectEvents(TFormMain& form) : QObject(&form), f_(form) {}

 protected:
  // Once the form's own destructor has finished and a base class destructor is running, the parent
  // is no longer a TFormMain. The cast then gives null, and f_ is not touched.
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window's children still get events while it is being destroyed.
    if (!dynamic_cast<TFormMain*>(parent())) return false;
    // Stays false unless Handle returns true, so an event whose handling breaks off is still
    // passed on to its target.
    bool used = false;
    Guarded([&] { used = Handle(watched, event); });
    return used;
  }

 private:
  bool Handle(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == f_.workArea) {
      if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
        return false;
      auto* m = static_cast<QMouseEvent*>(event);
      const QPoint p = m->position().toPoint();
      if (f_.Image->geometry().contains(p) || m->button() != Qt::LeftButton) return false;
      // The release comes here before the drag's own handler has ended
      // the drag: whether the press began one is decided at the press.
      if (type == QEvent::MouseButtonPress) {
        pressAt_ = p;
        clickPending_ = !f_.drawingActive;
      } else if (type == QEvent::MouseButtonDblClick) {
        clickPending_ = false;
        f_.N19Click();
      } else if (std::exchange(clickPending_, false) && (p - pressAt_).manhattanLength() < 3) {
        f_.ScrollBox1Click();
      }
      return false;
    }
    if (watched == f_.Memo1) {
      if (type == QEvent::FocusIn) f_.RenderTextPreview();
      if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter;  // one line of text
      }
      return false;
    }
    auto* label = qobject_cast<QLabel*>(watched);
    QSpinBox* spin = label == f_.SizeLabel ? f_.SIZE : label == f_.AngleLabel ? f_.an : label == f_.KernLabel ? f_.Kern : nullptr;
    if (!spin) return false;
    if (type == QEvent::MouseButtonPress) {
      lastX_ = int(static_cast<QMouseEvent*>(event)->position().x());
    } else if (type == QEvent::MouseMove) {
      auto* m = static_cast<QMouseEvent*>(event);
      if (!(m->buttons() & Qt::LeftButton)) return false;
      const int x = int(m->position().x());
      spin->setValue(spin->value() + x - lastX_);
      lastX_ = x;
    } else if (type == QEvent::MouseButtonDblClick) {
      spin->setValue(spin == f_.SIZE ? 12 : 0);
    }
    return false;
  }

  TFormMain& f_;
  QPoint pressAt_;
  bool clickPending_ = false;  // a left press on the empty area that no drag was under way at
  // In the coordinates of the pressed label. One field serves the three labels, since the pointer
  // drags one at a time.
  int lastX_ = 0;
};

using PointerHandler = std::function<void(QMouseEvent*, QPoint)>;

// The pointer of a floating object: press, move and release with the point
// inside the object, and the insertion on a double click of the left button.
void ConnectObjectPointer(TFormMain& f, ImageControl* object, PointerHandler down, PointerHandler move,
                          PointerHandler up, std::function<void()> insert) {
  // Wraps a handler so that it gets the point in the object's own coordinates. The handler is
  // copied into the lambda because the connection outlives this call.
  auto at = [](PointerHandler h) { return Safe([h](QMouseEvent* e) { h(e, e->position().toPoint()); }); };
  // The form is the context object, so these connections end with it. The event pointer is valid
  // just while the signal is being delivered, so the connections must stay direct.
  QObject::connect(object, &ImageControl::mouseDown, &f, at(std::move(down)));
  QObject::connect(object, &ImageControl::mouseMove, &f, at(std::move(move)));
  QObject::connect(object, &ImageControl::mouseUp, &f, at(std::move(up)));
  QObject::connect(object, &ImageControl::doubleClicked, &f, Safe([insert](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) insert();
  }));
}

QToolButton* TextButton(QToolBar* bar, const QString& text, const QString& hint, bool checkable = true) {
  auto* b = new QToolButton;
  b->setText(text);
  b->setToolTip(hint);
  b->setCheckable(checkable);
  // The button is created without a parent; addWidget hands it to the bar, which deletes it.
  // TextSpin and BarLabel rely on the same rule.
  bar->addWidget(b);
  return b;
}

// The stretch button's double arrow, drawn: few interface faces hold the
// arrow character, and looking for one that does costs a font search.
QIcon StretchIcon() {
  return PaintedIcon(QSize(16, 16), [&](QPainter& paint) {
    paint.setRenderHint(QPainter::Antialiasing);
    paint.setPen(QPen(Qt::black, 1.5));
    paint.drawLine(QPointF(2, 8), QPointF(14, 8));
    paint.setBrush(Qt::black);
    paint.drawPolygon(QPolygonF({QPointF(1, 8), QPointF(5, 4.5), QPointF(5, 11.5)}));
    paint.drawPolygon(QPolygonF({QPointF(15, 8), QPointF(11, 4.5), QPointF(11, 11.5)}));
  });
}

QSpinBox* TextSpin(QToolBar* bar, int low, int high, int step, int value, const QString& hint) {
  auto* s = new QSpinBox;
  // The range comes first because setValue clamps to the range in force, which is 0 to 99 in a new
  // QSpinBox.
  s->setRange(low, high);
  s->setSingleStep(step);
  s->setValue(value);
  s->setToolTip(hint);
  bar->addWidget(s);
  return s;
}

QLabel* BarLabel(QToolBar* bar, const QString& text) {
  auto* l = new CaptionLabel(text);
  // The cursor alone makes no label draggable; the ObjectEvents filter must be installed on it
  // too, as is done for three of them below.
  l->setCursor(Qt::SizeHorCursor);
  bar->addWidget(l);
  return l;
}

}  // namespace

void TFormMain::SetUpObjects() {
  auto* events = new ObjectEvents(*this);

  // The frame lies under the selection; both start hidden.
  Shape3 = new SelectionFrame(workArea);
  Shape3->setObjectName(QStringLiteral("Shape3"));
  Shape3->hide();
  Image1 = new ImageControl(workArea);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setCursor(Qt::SizeAllCursor);
  Image1->hide();
  ConnectObjectPointer(
      *this, Image1,
      [this](QMouseEvent* e, QPoint p) { Image1MouseDown(e->button(), e->modifiers(), p.x(), p.y()); },
      [this](QMouseEvent* e, QPoint p) { Image1MouseMove(e->buttons(), p.x(), p.y()); },
      [this](QMouseEvent* e, QPoint p) { Image1MouseUp(e->button(), p.x(), p.y()); },
      [this] { Image1DblClick(Image1); });
  connect(Shape3, &SelectionFrame::mouseMove, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Shape3MouseMove(e->buttons(), e->modifiers(), p.x(), p.y());
  }));
  // A double click on the picture cancels the floating objects.
  connect(Image, &ImageControl::doubleClicked, this, Safe([this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) ScrollBox1Click();
  }));
  workArea->installEventFilter(events);

  SelectionSaveDialog = new TSaveDialog;
  SelectionSaveDialog->Filter = QStringLiteral("BMP|*.bmp|JPEG|*.jpg|GIF|*.gif");
  SelectionSaveDialog->DefaultExt = QStringLiteral("bmp");
  connect(this, &QObject::destroyed, [dialog = SelectionSaveDialog] { delete dialog; });

  EnableCommand(N70, [this] { N70Click(); });
  EnableCommand(N2, [this] { N2Click(); });
  EnableCommand(Del, [this] { DelClick(); });
  EnableCommand(PDel, [this] { DelClick(); });
  EnableCommand(PSaveS, [this] { PSaveSClick(); });
  EnableCommand(N19, [this] { N19Click(); });
  EnableCommand(N84, [this] { N84Click(); });
  for (QAction* option : {N14, N12, N13}) option->setEnabled(true);  // N16 follows the grid
  // The selection menu's keys work from the window too.
  addAction(PDel);

  // The clipboard.
  EnableCommand(Copy1, [this] { Copy1Click(); });
  EnableCommand(PCopy, [this] { Copy1Click(); });
  EnableCommand(ToolButton7, [this] { Copy1Click(); });
  EnableCommand(Cut1, [this] { Cut1Click(); });
  EnableCommand(PCut, [this] { Cut1Click(); });
  EnableCommand(ToolButton6, [this] { Cut1Click(); });
  EnableCommand(Paste1, [this] { Paste1Click(); });
  ConnectCommand(ToolButton8, [this] { Paste1Click(); });
  EnableCommand(N95, [this] { N95Click(); });
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, Safe([this] { ToolButton8MouseMove(); }));
  connect(qApp, &QGuiApplication::applicationStateChanged, this, Safe([this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) ToolButton8MouseMove();
  }));

  // The text toolbar, on a row of its own so that every control shows.
  insertToolBarBreak(ToolBar3);
  ToolBar3->addWidget(new CaptionLabel(QStringLiteral(" Текст: ")));
  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFixedSize(240, 26);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setToolTip(QStringLiteral("Поле ввода текста"));
  ToolBar3->addWidget(Memo1);
  Memo1List = new QToolButton;
  Memo1List->setArrowType(Qt::DownArrow);
  Memo1List->setPopupMode(QToolButton::InstantPopup);
  auto* earlier = new QMenu(Memo1List);
  Memo1List->setMenu(earlier);
  ToolBar3->addWidget(Memo1List);
  connect(earlier, &QMenu::aboutToShow, this, [this, earlier] {
    earlier->clear();
    for (const QString& item : memo1Items)
      earlier->addAction(item, this, Safe([this, item] {
        Memo1->setPlainText(item);
        Memo1->moveCursor(QTextCursor::End);
      }));
  });
  SizeLabel = BarLabel(ToolBar3, QStringLiteral(" Размер "));
  SIZE = TextSpin(ToolBar3, 0, 99, 1, 12, QStringLiteral("Размер шрифта"));
  UpDown1 = new UpDownControl(Qt::Vertical);
  UpDown1->setToolTip(QStringLiteral("Изменение размера на 10 пунктов"));
  ToolBar3->addWidget(UpDown1);
  BarLabel(ToolBar3, QStringLiteral(" Шрифт "));
  ComboBox1 = new FaceComboBox;
  ComboBox1->setToolTip(QStringLiteral("Шрифт"));
  ComboBox1->setEditText(QStringLiteral("Arial"));
  // Room for the common names in full ("DejaVu Sans Condensed").
  ComboBox1->setFixedWidth(ComboBox1->fontMetrics().horizontalAdvance(QStringLiteral("DejaVu Sans Condensed")) + 40);
  ToolBar3->addWidget(ComboBox1);
  AngleLabel = BarLabel(ToolBar3, QStringLiteral(" Наклон "));
  an = TextSpin(ToolBar3, -90, 90, 15, 0, QStringLiteral("Угол наклона текста"));
  KernLabel = BarLabel(ToolBar3, QStringLiteral(" Кернинг "));
  Kern = TextSpin(ToolBar3, -5, 19, 1, 0, QStringLiteral("Межсимвольный интервал"));
  Bold = TextButton(ToolBar3, QStringLiteral("Ж"), QStringLiteral("Жирный"));
  Ital = TextButton(ToolBar3, QStringLiteral("К"), QStringLiteral("Курсив"));
  Under = TextButton(ToolBar3, QStringLiteral("Ч"), QStringLiteral("Подчёркивание"));
  stretch = TextButton(ToolBar3, QStringLiteral("↔"), QStringLiteral("Сжать/Растянуть"));
  stretch->setIcon(StretchIcon());
  UpD = new UpDownControl(Qt::Horizontal);
  UpD->setToolTip(QStringLiteral("Коэффициент растяжения текста"));
  UpDAction = ToolBar3->addWidget(UpD);
  UpDAction->setVisible(false);
  for (QLabel* l : {SizeLabel, AngleLabel, KernLabel}) l->installEventFilter(events);
  Memo1->installEventFilter(events);

  PopupMenu7 = new QMenu(this);
  N46 = PopupMenu7->addAction(QStringLiteral("Полужирный"));
  N47 = PopupMenu7->addAction(QStringLiteral("Жирный"));
  for (QAction* a : {N46, N47}) a->setCheckable(true);
  N47->setChecked(true);
  Bold->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(Bold, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { PopupMenu7->popup(Bold->mapToGlobal(p)); });
  connect(N46, &QAction::triggered, this, Safe([this] { N46Click(N46); }));
  connect(N47, &QAction::triggered, this, Safe([this] { N46Click(N47); }));

  TextMenu = new QMenu(this);
  N15 = TextMenu->addAction(QStringLiteral("ВСЕ ЗАГЛАВНЫЕ"));
  N17 = TextMenu->addAction(QStringLiteral("все прописные"));
  TextMenu->addSeparator();
  N65 = TextMenu->addAction(QStringLiteral("Горизонтальный текст (вправо)"));
  N66 = TextMenu->addAction(QStringLiteral("Вертикальный текст (вниз)"));
  N80 = TextMenu->addAction(QStringLiteral("Вертикальный текст (вверх)"));
  TextMenu->addSeparator();
  N61 = TextMenu->addAction(QStringLiteral("Автодополнение текста"));
  N61->setCheckable(true);
  TextMenu->addSeparator();
  N54 = TextMenu->addAction(QStringLiteral("Непрозрачный фон"));
  N54->setCheckable(true);
  TextMenu->addSeparator();
  N122 = TextMenu->addAction(QStringLiteral("Создать шаблон заливки"));
  N122->setEnabled(false);  // the pattern fills connect it
  connect(N15, &QAction::triggered, this, Safe([this] { NClick(); }));
  connect(N17, &QAction::triggered, this, Safe([this] { N58Click(); }));
  connect(N65, &QAction::triggered, this, Safe([this] { Slip(); }));
  connect(N66, &QAction::triggered, this, Safe([this] { N45Click(); }));
  connect(N80, &QAction::triggered, this, Safe([this] { N133(); }));
  connect(N61, &QAction::triggered, this, Safe([this] { N61Click(); }));
  connect(N54, &QAction::triggered, this, Safe([this] { N54Click(); }));

  // The preview, above the selection.
  Text = new ImageControl(workArea);
  Text->setObjectName(QStringLiteral("Text"));
  Text->setCursor(Qt::SizeAllCursor);
  Text->SetTransparentKey(Colour(0xFFFFF9));
  Text->hide();
  ConnectObjectPointer(
      *this, Text, [this](QMouseEvent* e, QPoint p) { TextMouseDown(e->button(), p.x(), p.y()); },
      [this](QMouseEvent* e, QPoint p) { TextMouseMove(e->buttons(), p.x(), p.y()); },
      [this](QMouseEvent* e, QPoint p) { TextMouseUp(e->button(), p.x(), p.y()); }, [this] { TextDblClick(Text); });

  auto render = Safe([this] { RenderTextPreview(); });
  connect(Memo1, &QPlainTextEdit::textChanged, this, Safe([this] {
    if (N61->isChecked()) Memo1Complete();
    else RenderTextPreview();
  }));
  connect(SIZE, &QSpinBox::valueChanged, this, Safe([this] { SIZEChange(SIZE); }));
  connect(an, &QSpinBox::valueChanged, this, render);
  connect(Kern, &QSpinBox::valueChanged, this, render);
  connect(ComboBox1, &QComboBox::currentTextChanged, this, render);
  connect(UpDown1, &UpDownControl::changingEx, this,
          Safe([this](UpDownDirection d) { UpDown1Click(d == UpDownDirection::Up); }));
  connect(UpD, &UpDownControl::changingEx, this, Safe([this](UpDownDirection d) { UpDClick(d == UpDownDirection::Up); }));
  connect(Bold, &QToolButton::clicked, this, Safe([this] { BoldClick(); }));
  connect(Ital, &QToolButton::clicked, this, Safe([this] { ItalClick(); }));
  connect(Under, &QToolButton::clicked, this, Safe([this] { UnderClick(); }));
  connect(stretch, &QToolButton::clicked, this, Safe([this] { stretchClick(); }));
}

// Asking the clipboard goes through the X server and reads the image
// formats, so the paste button gets its first state once the window shows.
void TFormMain::StartObjects() {
  Memo1->setPlainText(QString());  // the preview follows the field
  ToolButton8MouseMove();
}
