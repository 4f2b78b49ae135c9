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
  FormR.BuildWith([this] { return new TFormR(this); });
  HV.BuildWith([this] { return new THV(this); });
  Form11.BuildWith([this] {
    auto* dialog = new TForm11(this);
    dialog->setParent(this, dialog->windowFlags());
    return dialog;
  });

  // The actions come from the menu table; every command waits for the end
  // of a drag (EnableCommand), since the live figure lies inverted over the
  // picture and would be turned or recoloured with it.
  auto on = [this](QAction* action, void (TFormMain::*handler)(QObject*)) {
    EnableCommand(action, [this, action, handler] { (this->*handler)(action); });
  };
  // The main menu's mirror items carry Ctrl+X and Ctrl+Y; PopupMenu2's,
  // which show the same keys, take them only while that menu is open.
  for (QAction* a : {MenuItem7, MenuItem8}) a->setShortcutContext(Qt::WidgetShortcut);
  for (QAction* a : {MenuItem1, PHor, MenuItem7}) on(a, &TFormMain::PVerClick);
  for (QAction* a : {MenuItem2, PVer, MenuItem8}) on(a, &TFormMain::PHorClick);
  for (QAction* a : {MenuItem3, PRot, N901, N902, MenuItem9}) on(a, &TFormMain::MenuItem9Click);
  on(N24, &TFormMain::N24Click);
  on(N10, &TFormMain::N10Click);
  on(N51, &TFormMain::N51Click);
  on(N50, &TFormMain::N50Click);
  on(N55, &TFormMain::N55Click);
  on(N64, &TFormMain::N64Click);
  on(N41, &TFormMain::N41Click);
  on(N111, &TFormMain::N111Click);
  on(N67, &TFormMain::N67Click);
  on(N4bit1, &TFormMain::N4bit1Click);
  on(N8bit1, &TFormMain::N8bit1Click);
  on(N24bit1, &TFormMain::N24bit1Click);

  auto* replace = new ColourReplaceFilter(this);
  Image->installEventFilter(replace);
  qApp->installEventFilter(replace);
}
