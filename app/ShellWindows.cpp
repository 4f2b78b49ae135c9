/*
 * Builds and drives three top-level windows: a start picture that fades away, a small progress
 * window and a tabbed about box. For the start picture, ShowSplash resets the opacity and puts an
 * event filter on the whole application; a pointer move over the picture or the showing of a modal
 * window then leads to StartFade, and the timer callback lowers the opacity until it removes the
 * filter and closes the window. In the about box the constructor fills the pages, while the wheel
 * and the middle button change two fields that ApplyOpacity turns into the window's opacity.
 */
#include "app/ShellWindows.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "platform/Captions.h"
#include "platform/Cursors.h"

TForm3::TForm3() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setWindowTitle(kSplashCaption);
  setAttribute(Qt::WA_TranslucentBackground, true);
  setAttribute(Qt::WA_ShowWithoutActivating, true);
  // Without tracking, Qt reports moves only while a button is held, and merely passing the pointer
  // over the picture would not start the fade.
  setMouseTracking(true);
  Image1 = new QLabel(this);
  Image1->setMouseTracking(true);
  // The label covers the whole window, so it has to let mouse events through to the form's own
  // mouseMoveEvent.
  Image1->setAttribute(Qt::WA_TransparentForMouseEvents, true);
  const QPixmap picture = ResourcePicture(QStringLiteral("SPLASH"));
  Image1->setPixmap(picture);
  Image1->resize(picture.size());
  setFixedSize(picture.size());
  // The rounded corners stay see-through also without a compositor.
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) setMask(picture.mask());
  fadeTimer_ = new QTimer(this);
  fadeTimer_->setInterval(15);
  connect(fadeTimer_, &QTimer::timeout, this, [this] {
    // The step is raised before it is used: the first tick shows 245/255, the 25th 5/255, and the
    // 26th reaches 260 and closes the window. At 15 ms a tick the fade takes about 0.4 seconds.
    fadeStep += 10;
    if (fadeStep > 250) {
      fadeTimer_->stop();
      fading_ = false;
      qApp->removeEventFilter(this);
      close();
      return;
    }
    setWindowOpacity((255 - fadeStep) / 255.0);
  });
}

void TForm3::ShowSplash() {
  if (QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->geometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
  fadeStep = 0;
  setWindowOpacity(1.0);
  qApp->installEventFilter(this);
  show();
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
  // show() alone leaves the painting to the event loop, so the picture would stay blank while the
  // caller goes on working.
  repaint();
}

// Only watches: the result is false on every path, so the event still reaches its receiver. Child
// widgets, non-modal windows and the splash's own show event do not start the fade.
bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show && watched != this && isVisible()) {
    auto* window = qobject_cast<QWidget*>(watched);
    if (window && window->isWindow() && window->isModal()) StartFade();
  }
  return false;
}

void TForm3::StartFade() {
  // Pointer moves keep arriving during a fade; without this check each one would put the step back
  // to 0 and delay the closing.
  if (fading_ || !isVisible()) return;
  fading_ = true;
  fadeStep = 0;
  setWindowOpacity(1.0);
  fadeTimer_->start();
}

void TForm3::mouseMoveEvent(QMouseEvent*) { StartFade(); }

TWait::TWait() : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
  setWindowTitle(QStringLiteral("Подождите пожалуйста"));
  auto* layout = new QVBoxLayout(this);
  ProgressBar1 = new QProgressBar;
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  layout->addWidget(ProgressBar1);
  setFixedSize(320, 70);
}

namespace {
// Each row is a key and its description in UTF-8, split at the first equals sign, so the key part
// must not contain one. The table takes its row count from this array.
const char* const kKeyRows[] = {
    "Ctrl+C=Скопировать выделенный фрагмент или весь рисунок в буфер обмена",
    "Ctrl+Del=Вырезать выделенный фрагмент или весь рисунок в буфер обмена",
    "Shift+Del=Удалить выделенный фрагмент или весь рисунок",
    "Ctrl+V=Вставить фрагмент из буфера обмена",
    "Ctrl+X=Отразить рисунок по горизонтали",
    "Ctrl+Y=Отразить рисунок по вертикали",
    "Ctrl+R=Повернуть рисунок по часовой стрелке на 90 градусов",
    "Ctrl+L=Повернуть рисунок против часовой стрелке на 90 градусов",
    "Ctrl+S=Сохранить",
    "Ctrl+N=Создать новый рисунок/изменить размеры",
    "Ctrl+O=Открыть файл",
    "Ins=Открыть следующий файл в каталоге (листать вперёд)",
    "Enter=Включить режим выбора цвета из рисунка",
};

// The label is made without a parent; addTab gives it to the tab widget, which then owns it.
QLabel* TextPage(const QString& html) {
  auto* label = new QLabel(html);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  label->setMargin(10);
  label->setTextFormat(Qt::RichText);
  return label;
}
}  // namespace

TAbout::TAbout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("О программе"));
  auto* layout = new QVBoxLayout(this);
  auto* tabs = new QTabWidget;
  layout->addWidget(tabs);

  Picture_ = new QLabel;
  Picture_->setAlignment(Qt::AlignCenter);
  tabs->addTab(Picture_, QStringLiteral("Korvelin"));
  tabs->addTab(TextPage(QStringLiteral(
                   "<b>Vostrela's KORVELIN</b><br><br>Растровый графический редактор для повседневной работы с "
                   "рисунками: создание и открытие рисунков BMP, JPEG, GIF, значков и метафайлов, рисование "
                   "фигурами и текстом, работа с фрагментами и буфером обмена, преобразования всего рисунка и "
                   "сохранение в BMP, JPEG и GIF.<br><br>Каждое изменение можно отменить: история хранит все "
                   "шаги работы.")),
               QStringLiteral("Описание"));
  tabs->addTab(TextPage(QStringLiteral(
                   "<ul><li>Кривая, прямая, стрелка, дуга, сектор, сегмент, круг</li>"
                   "<li>Прямоугольник, скруглённый прямоугольник, эллипс, многоугольники и звёзды</li>"
                   "<li>Градиент, заливка, кисть, трафареты</li><li>Текст любым шрифтом</li>"
                   "<li>Выделение, перемещение и клонирование фрагментов</li>"
                   "<li>Отражения, повороты, наклон, яркость, контраст, насыщенность</li>"
                   "<li>Прозрачность и сглаживание фигур</li>"
                   "<li>Неограниченная история отмены и повтора</li>"
                   "<li>Просмотр рисунков папки и слайд-шоу</li></ul>")),
               QStringLiteral("Возможности"));

  Keys = new QTableWidget(int(std::size(kKeyRows)), 2);
  Keys->setHorizontalHeaderLabels({QStringLiteral("Key"), QStringLiteral("Назначение")});
  Keys->verticalHeader()->hide();
  Keys->setEditTriggers(QAbstractItemView::NoEditTriggers);
  Keys->horizontalHeader()->setStretchLastSection(true);
  for (int i = 0; i < int(std::size(kKeyRows)); ++i) {
    const QString row = QString::fromUtf8(kKeyRows[i]);
    // In "Ctrl+S=Сохранить" the sign is at index 6, so left(6) is the key and mid(7) the
    // description. A row without the sign would give -1 and show its whole text in both cells.
    const int eq = int(row.indexOf(QLatin1Char('=')));
    Keys->setItem(i, 0, new QTableWidgetItem(row.left(eq)));
    Keys->setItem(i, 1, new QTableWidgetItem(row.mid(eq + 1)));
  }
  Keys->resizeColumnToContents(0);
  tabs->addTab(Keys, QStringLiteral("Клавиши"));
  tabs->addTab(TextPage(QStringLiteral(
                   "<b>Мышь</b><ul><li>Левая кнопка: рисование фигуры</li><li>Правая кнопка: выделение фрагмента</li>"
                   "<li>Средняя кнопка: перемещение рисунка в окне</li><li>CTRL при рисовании: перемещение фигуры</li>"
                   "<li>SHIFT: привязка к диагонали, ALT: привязка к границам</li></ul>")),
               QStringLiteral("Мышь"));
  tabs->addTab(TextPage(QStringLiteral("<b>Vostrela</b><br><br>Korvelin для Linux: C++20 и Qt 6.")),
               QStringLiteral("Автор"));
  // A button to close the box also where the window has no frame of its own.
  auto* buttons = new QDialogButtonBox;
  buttons->addButton(QStringLiteral("ОК"), QDialogButtonBox::AcceptRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  layout->addWidget(buttons);
  resize(680, 460);
  ApplyOpacity();
}

void TAbout::SetPicture(const QPixmap& picture) { Picture_->setPixmap(picture); }

// Must run after each change of either field. Switching translucency off leaves the opacity value
// alone, so switching it on again brings back the last setting, at first 240/255.
void TAbout::ApplyOpacity() { setWindowOpacity(translucent ? opacity / 255.0 : 1.0); }

// One event moves the opacity by 5 whatever the size of its delta, within 50 to 255, so the box
// cannot become invisible. A purely horizontal scroll has y equal to 0 and changes nothing. While
// translucency is off the value still moves, but shows only later.
void TAbout::wheelEvent(QWheelEvent* event) {
  if (event->angleDelta().y() > 0) {
    if (opacity < 255) opacity = std::min(255, opacity + 5);
  } else if (event->angleDelta().y() < 0) {
    if (opacity > 50) opacity -= 5;
  }
  ApplyOpacity();
}

void TAbout::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    translucent = !translucent;
    ApplyOpacity();
  }
  QDialog::mousePressEvent(event);
}
