// The image operations in the main window: their dialogs, their menu
// actions and the press that a pending colour replacement waits for.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>

#include "app/FormMain.h"
#include "imageops/TForm11.h"
#include "imageops/THV.h"
#include "imageops/TFormR.h"
#include "platform/Dialogs.h"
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

  // The menus, before "Справка".
  QAction* help = HelpMenu ? HelpMenu->menuAction() : nullptr;
  TransformMenu = new QMenu(QStringLiteral("&Трансформация"), this);
  ColourMenu = new QMenu(QStringLiteral("Работа с &цветом"), this);
  menuBar()->insertMenu(help, TransformMenu);
  menuBar()->insertMenu(help, ColourMenu);
  auto add = [this](QMenu* menu, const QString& text, QKeySequence keys = {}) {
    QAction* a = menu->addAction(text);
    a->setShortcut(keys);
    return a;
  };
  MenuItem1 = add(TransformMenu, QStringLiteral("Отразить по горизонтали"), QKeySequence(Qt::CTRL | Qt::Key_X));
  MenuItem2 = add(TransformMenu, QStringLiteral("Отразить по вертикали"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  TransformMenu->addSeparator();
  MenuItem3 = add(TransformMenu, QStringLiteral("Повернуть по часовой стрелке на 90 градусов"),
                  QKeySequence(Qt::CTRL | Qt::Key_R));
  N901 = add(TransformMenu, QStringLiteral("Повернуть против часовой стрелки на 90 градусов"),
             QKeySequence(Qt::CTRL | Qt::Key_L));
  N24 = add(TransformMenu, QStringLiteral("Повернуть..."));
  TransformMenu->addSeparator();
  N10 = add(TransformMenu, QStringLiteral("Наклонить..."));

  N51 = add(ColourMenu, QStringLiteral("Яркость и баланс..."));
  N50 = add(ColourMenu, QStringLiteral("Цветность..."));
  N55 = add(ColourMenu, QStringLiteral("Контраст..."));
  N64 = add(ColourMenu, QStringLiteral("Колоризация..."));
  ColourMenu->addSeparator();
  N41 = add(ColourMenu, QStringLiteral("Инвертировать"));
  N111 = add(ColourMenu, QStringLiteral("Замена цвета"));
  N67 = add(ColourMenu, QStringLiteral("Сглаживание"));

  // The selection's "Отразить/Повернуть" and the context menu PopupMenu2,
  // popped up by the selection and the picture when they come.
  SelectionTransformMenu = new QMenu(QStringLiteral("Отразить/Повернуть"), this);
  PHor = add(SelectionTransformMenu, QStringLiteral("По горизонтали"));
  PVer = add(SelectionTransformMenu, QStringLiteral("По вертикали"));
  PRot = add(SelectionTransformMenu, QStringLiteral("Повернуть по часовой стрелке на 90 градусов"));
  N902 = add(SelectionTransformMenu, QStringLiteral("Повернуть против часовой стрелки на 90 градусов"));
  PopupMenu2 = new QMenu(this);
  MenuItem7 = add(PopupMenu2, QStringLiteral("Отразить по горизонтали"), QKeySequence(Qt::CTRL | Qt::Key_X));
  MenuItem8 = add(PopupMenu2, QStringLiteral("Отразить по вертикали"), QKeySequence(Qt::CTRL | Qt::Key_Y));
  MenuItem9 = add(PopupMenu2, QStringLiteral("Повернуть на 90 градусов"));
  // The main menu's items carry the keys.
  for (QAction* a : {MenuItem7, MenuItem8}) a->setShortcutContext(Qt::WidgetShortcut);

  // Every command waits for the end of a drag: the live figure lies inverted
  // over the picture and would be turned or recoloured with it.
  auto on = [this](QAction* action, auto handler) {
    connect(action, &QAction::triggered, this, Safe([this, action, handler] {
      if (drawingActive) return Beep();
      (this->*handler)(action);
    }));
  };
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
  for (QAction* a : {N4bit1, N8bit1, N24bit1}) a->setEnabled(true);

  auto* replace = new ColourReplaceFilter(this);
  Image->installEventFilter(replace);
  qApp->installEventFilter(replace);
}
