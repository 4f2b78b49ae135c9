// The view's controls: the zoom box with its spin arrows and Edit2 on the
// standard tool bar, the edge handles and their anchor menu, the size
// dialog, and the wheel over the whole window.
#include <QApplication>
#include <cstdlib>
#include <QComboBox>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QToolBar>
#include <QWheelEvent>

#include "app/FormMain.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"
#include "view/EdgeHandleControl.h"
#include "view/TNewBMPForm.h"
#include "view/engine/EdgeHandles.h"

namespace {

// Every wheel turn over the main window zooms (and never scrolls the work
// area): one step per notch, small turns of a fine wheel added up.
class WheelZoom : public QObject {
 public:
  explicit WheelZoom(TFormMain* form) : QObject(form), form_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != form_ || !form_->isEnabled()) return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    rest_ += wheel->angleDelta().y();
    Guarded([&] {
      // While a drag is under way the zoom stays: the drag's points and the
      // handles' positions are view pixels of the zoom it began at.
      if (form_->drawingActive || form_->edgeDragActive) {
        if (std::abs(rest_) >= 120) Beep();
        rest_ = 0;
        return;
      }
      for (; rest_ >= 120; rest_ -= 120) {
        bool handled = false;
        form_->FormMouseWheelUp(form_, wheel->modifiers(), wheel->buttons(), handled);
      }
      for (; rest_ <= -120; rest_ += 120) {
        bool handled = false;
        form_->FormMouseWheelDown(form_, wheel->modifiers(), wheel->buttons(), handled);
      }
    });
    wheel->accept();
    return true;
  }

 private:
  TFormMain* form_;
  int rest_ = 0;
};

}  // namespace

void TFormMain::SetUpView() {
  // The zoom box, its arrows, and the zero-width Edit2 that takes the focus
  // after a choice, so that the keys do not go on changing the zoom.
  ZBox = new QComboBox;
  ZBox->setObjectName(QStringLiteral("ZBox"));
  ZBox->setEditable(false);
  ZBox->setMaxVisibleItems(11);
  ZBox->setToolTip(QStringLiteral("Масштаб"));
  // As wide as four capitals, about the widest factor: the toolkit would
  // otherwise measure every factor for the box's size as the window opens.
  ZBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  ZBox->setMinimumContentsLength(4);
  ZBox->addItem(QStringLiteral("50%"));
  for (int i = 1; i <= 9; ++i) ZBox->addItem(QStringLiteral("%1%").arg(i * 100));
  ZBox->addItem(QStringLiteral("FIT"));
  ZBox->setCurrentIndex(1);
  ToolBar1->addWidget(ZBox);
  UpDown13 = new UpDownControl(Qt::Vertical);
  ToolBar1->addWidget(UpDown13);
  Edit2 = new QWidget;
  Edit2->setObjectName(QStringLiteral("Edit2"));
  Edit2->setFocusPolicy(Qt::StrongFocus);
  Edit2->setFixedSize(0, 0);
  ToolBar1->addWidget(Edit2);
  connect(ZBox, &QComboBox::activated, this, Safe([this] { ZBoxChange(); }));
  connect(UpDown13, &UpDownControl::changingEx, this,
          Safe([this](UpDownDirection d) { UpDown13ChangingEx(d == UpDownDirection::Up); }));
  qApp->installEventFilter(new WheelZoom(this));
  // Below 100 % every view pixel shows the average of the picture pixels
  // under it: thin lines stay lines instead of falling apart into dots.
  Image->SetAveragedBelowFullSize(true);

  // The edge handles beside the picture, and the anchor menu of the corner.
  RIGHT = new EdgeHandleControl(EdgeHandleKind::Right, workArea);
  BOT = new EdgeHandleControl(EdgeHandleKind::Bottom, workArea);
  CORNER = new EdgeHandleControl(EdgeHandleKind::Corner, workArea);
  RIGHT->setObjectName(QStringLiteral("RIGHT"));
  BOT->setObjectName(QStringLiteral("BOT"));
  CORNER->setObjectName(QStringLiteral("CORNER"));
  CORNER->setToolTip(QStringLiteral("Изменить размеры"));
  PopupMenu3 = new QMenu(this);
  N44 = PopupMenu3->addAction(QStringLiteral("Привязка вниз"));
  N45 = PopupMenu3->addAction(QStringLiteral("Привязка вправо"));
  for (QAction* a : {N44, N45}) {
    a->setCheckable(true);
    connect(a, &QAction::triggered, this, Safe([this] { N44Click(); }));
  }
  auto press = [this](EdgeHandleControl* h, void (TFormMain::*handler)(QObject*, Qt::MouseButton,
                                                                       Qt::KeyboardModifiers, int, int)) {
    connect(h, &EdgeHandleControl::mouseDown, this, Safe([=, this](QMouseEvent* e) {
      const QPoint p = e->position().toPoint();
      (this->*handler)(h, e->button(), e->modifiers(), p.x(), p.y());
    }));
  };
  auto move = [this](EdgeHandleControl* h, void (TFormMain::*handler)(QObject*, Qt::MouseButtons,
                                                                      Qt::KeyboardModifiers, int, int)) {
    connect(h, &EdgeHandleControl::mouseMove, this, Safe([=, this](QMouseEvent* e) {
      const QPoint p = e->position().toPoint();
      (this->*handler)(h, e->buttons(), e->modifiers(), p.x(), p.y());
    }));
  };
  press(RIGHT, &TFormMain::RIGHTMouseDown);
  press(BOT, &TFormMain::BOTMouseDown);
  press(CORNER, &TFormMain::CORNERMouseDown);
  move(RIGHT, &TFormMain::RIGHTMouseMove);
  move(BOT, &TFormMain::BOTMouseMove);
  move(CORNER, &TFormMain::CORNERMouseMove);
  for (EdgeHandleControl* h : {RIGHT, BOT, CORNER})
    connect(h, &EdgeHandleControl::mouseUp, this, Safe([=, this](QMouseEvent* e) {
      const QPoint p = e->position().toPoint();
      CORNERMouseUp(h, e->button(), e->modifiers(), p.x(), p.y());
    }));
  connect(RIGHT, &EdgeHandleControl::doubleClicked, this, Safe([this] { RIGHTDblClick(); }));
  connect(BOT, &EdgeHandleControl::doubleClicked, this, Safe([this] { BOTDblClick(); }));
  connect(CORNER, &EdgeHandleControl::doubleClicked, this, Safe([this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) New1Click(CORNER);
  }));
  N44Click();

  // The size command; the dialog's width and height show on the handles
  // while it is open.
  EnableCommand(New1, [this] { New1Click(New1); });
  EnableCommand(ToolButton1, [this] { New1Click(ToolButton1); });
  NewBMPForm.BuildWith([this] {
    auto* dialog = new TNewBMPForm(this);
    dialog->previewSize = [this](int width, int height) {
      ShowEdgeHandles(HandlesForSize(width, height, zoomFactor, Image->x(), Image->y()));
    };
    return dialog;
  });
  PlaceEdgeHandles();
}
