// The image operations in the main window: their dialogs, their menu
// actions and the press that a pending colour replacement waits for.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "app/FormMain.h"
#include "imageops/TForm11.h"
#include "imageops/THV.h"
#include "imageops/TFormR.h"
#include "platform/ErrorBox.h"
#include "platform/ImageControl.h"

namespace {

// While a colour replacement is pending, the next left press on the picture
// replaces the colour under it instead of starting a figure, and ESC gives
// the replacement up (the key then goes on as usual).
class ColourReplaceFilter : public QObject {
 public:
  explicit ColourReplaceFilter(TFormMain* form) : QObject(form) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // While the window is being destroyed its children, this one among them,
    // outlive the TFormMain part of it: the cast then gives nothing.
    TFormMain* form_ = dynamic_cast<TFormMain*>(parent());
    if (!form_ || !form_->colourReplacePending) return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
      form_->CancelColourReplace();
      return false;
    }
    if (watched == form_->Image && event->type() == QEvent::MouseButtonPress) {
      auto* press = static_cast<QMouseEvent*>(event);
      if (press->button() != Qt::LeftButton) return false;
      const QPoint at = press->position().toPoint();
      Guarded([&] { form_->ReplaceColourAt(form_->Image, at.x(), at.y()); });
      return true;
    }
    return false;
  }
};

}  // namespace

void TFormMain::SetUpImageOps() {
  FormR = new TFormR(this);
  HV = new THV(this);
  Form11 = new TForm11(this);
  Form11->setParent(this, Form11->windowFlags());

  // The items of the menu table. The main menu's mirror items carry
  // Ctrl+X and Ctrl+Y; PopupMenu2's, which show the same keys, take them only
  // while that menu is open.
  for (QAction* a : {MenuItem7, MenuItem8}) a->setShortcutContext(Qt::WidgetShortcut);
  for (QAction* a : {MenuItem1, PHor, MenuItem7}) EnableCommand(a, [this, a] { PVerClick(a); });
  for (QAction* a : {MenuItem2, PVer, MenuItem8}) EnableCommand(a, [this, a] { PHorClick(a); });
  for (QAction* a : {MenuItem3, PRot, N901, N902, MenuItem9}) EnableCommand(a, [this, a] { MenuItem9Click(a); });
  EnableCommand(N24, [this] { N24Click(N24); });
  EnableCommand(N10, [this] { N10Click(N10); });
  EnableCommand(N51, [this] { N51Click(N51); });
  EnableCommand(N50, [this] { N50Click(N50); });
  EnableCommand(N55, [this] { N55Click(N55); });
  EnableCommand(N64, [this] { N64Click(N64); });
  EnableCommand(N41, [this] { N41Click(N41); });
  EnableCommand(N111, [this] { N111Click(N111); });
  EnableCommand(N67, [this] { N67Click(N67); });
  EnableCommand(N4bit1, [this] { N4bit1Click(N4bit1); });
  EnableCommand(N8bit1, [this] { N8bit1Click(N8bit1); });
  EnableCommand(N24bit1, [this] { N24bit1Click(N24bit1); });

  auto* replace = new ColourReplaceFilter(this);
  Image->installEventFilter(replace);
  qApp->installEventFilter(replace);
}
