#include "imageops/THV.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QSpinBox>

#include "imageops/OkCancel.h"
#include "platform/Controls.h"

namespace {

// A maroon, underlined link with the hand cursor, bold while the pointer is
// over it (Label5MouseEnter ... Label8MouseLeave).
ClickLabel* Link(const QString& text) {
  auto* label = new ClickLabel(text);
  label->setCursor(Qt::PointingHandCursor);
  label->setStyleSheet(QStringLiteral("color: maroon; text-decoration: underline;"));
  // Room for the bold text, so that the dialog keeps its size under the pointer.
  QFont bold = label->font();
  bold.setBold(true);
  label->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(text) + 2);
  QObject::connect(label, &ClickLabel::entered, label, [label] {
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
  });
  QObject::connect(label, &ClickLabel::left, label, [label] {
    QFont f = label->font();
    f.setBold(false);
    label->setFont(f);
  });
  return label;
}

QSpinBox* AngleBox() {
  auto* box = new QSpinBox;
  box->setRange(-45, 45);
  box->setValue(0);
  return box;
}

}  // namespace

THV::THV(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setWindowTitle(QStringLiteral("Наклонить"));
  auto* layout = new QGridLayout(this);
  H = AngleBox();
  V = AngleBox();
  Label5 = Link(QStringLiteral("Обнулить"));
  Label6 = Link(QStringLiteral("Обнулить"));
  Label7 = Link(QStringLiteral("Обратить"));
  Label8 = Link(QStringLiteral("Обратить"));
  layout->addWidget(new QLabel(QStringLiteral("По горизонтали")), 0, 0);
  layout->addWidget(H, 0, 1);
  layout->addWidget(new QLabel(QStringLiteral("градусов")), 0, 2);
  layout->addWidget(Label5, 0, 3);
  layout->addWidget(Label7, 0, 4);
  layout->addWidget(new QLabel(QStringLiteral("По вертикали")), 1, 0);
  layout->addWidget(V, 1, 1);
  layout->addWidget(new QLabel(QStringLiteral("градусов")), 1, 2);
  layout->addWidget(Label6, 1, 3);
  layout->addWidget(Label8, 1, 4);
  connect(Label5, &ClickLabel::clicked, this, [this] { Label5Click(); });
  connect(Label6, &ClickLabel::clicked, this, [this] { Label6Click(); });
  connect(Label7, &ClickLabel::clicked, this, [this] { Label7Click(); });
  connect(Label8, &ClickLabel::clicked, this, [this] { Label8Click(); });
  layout->addWidget(OkCancelButtons(this), 2, 0, 1, 5);
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

void THV::Label5Click() { H->setValue(0); }
void THV::Label6Click() { V->setValue(0); }
void THV::Label7Click() { H->setValue(-H->value()); }
void THV::Label8Click() { V->setValue(-V->value()); }

void THV::done(int result) {
  // A borderless picture of the dialog takes its place and fades out while
  // the dialog itself closes at once.
  if (isVisible() && QGuiApplication::platformName() != QLatin1String("offscreen")) {
    auto* ghost = new QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                          Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    ghost->setAttribute(Qt::WA_DeleteOnClose);
    ghost->setAttribute(Qt::WA_ShowWithoutActivating);
    const QRect frame = frameGeometry();
    QScreen* screen = this->screen();
    // The screen's picture holds the title bar too; where the screen cannot
    // be read (Wayland) the dialog paints its own.
    QPixmap picture = screen ? screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height()) : QPixmap();
    QRect place = frame;
    if (picture.isNull()) {
      picture = grab();
      place = geometry();
    }
    ghost->setPixmap(picture);
    ghost->setGeometry(place);
    ghost->show();
    auto* fade = new QPropertyAnimation(ghost, "windowOpacity", ghost);
    fade->setDuration(kFadeMilliseconds);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, ghost, &QWidget::close);
    fade->start();
  }
  QDialog::done(result);
}
