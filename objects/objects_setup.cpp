// The objects lying over the picture: the floating selection Image1 with its
// frame Shape3, the text preview Text and the text toolbar, and the
// commands of the selection, the clipboard and the text.
#include <QApplication>
#include <QClipboard>
#include <QFontComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSpinBox>

#include "app/FormMain.h"
#include "objects/SelectionFrame.h"
#include "platform/Controls.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

// The events of the work area that no signal of its own reports: a click
// or double click on the empty area.
class ObjectEvents : public QObject {
 public:
  explicit ObjectEvents(TFormMain& form) : QObject(&form), f_(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window's children still get events while it is being destroyed.
    if (!dynamic_cast<TFormMain*>(parent())) return false;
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
      if (type == QEvent::MouseButtonPress) pressAt_ = p;
      else if (type == QEvent::MouseButtonDblClick) f_.N19Click();
      else if ((p - pressAt_).manhattanLength() < 3 && !f_.drawingActive) f_.ScrollBox1Click();
      return false;
    }
    return false;
  }

  TFormMain& f_;
  QPoint pressAt_;
};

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
  connect(Image1, &ImageControl::mouseDown, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Image1MouseDown(e->button(), e->modifiers(), p.x(), p.y());
  }));
  connect(Image1, &ImageControl::mouseMove, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Image1MouseMove(e->buttons(), p.x(), p.y());
  }));
  connect(Image1, &ImageControl::mouseUp, this, Safe([this](QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    Image1MouseUp(e->button(), p.x(), p.y());
  }));
  connect(Image1, &ImageControl::doubleClicked, this, Safe([this](QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) Image1DblClick(Image1);
  }));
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
  for (QAction* option : {N14, N12, N13, N16}) option->setEnabled(true);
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
  ToolButton8MouseMove();
  connect(QApplication::clipboard(), &QClipboard::dataChanged, this, Safe([this] { ToolButton8MouseMove(); }));
  connect(qApp, &QGuiApplication::applicationStateChanged, this, Safe([this](Qt::ApplicationState s) {
    if (s == Qt::ApplicationActive) ToolButton8MouseMove();
  }));
}
