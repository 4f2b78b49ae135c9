/*
 * Shows what a picture becomes as a JPEG or GIF file and lets the user tune the settings before
 * saving. Showing the window or changing the file type fetches the picture anew; a change of
 * quality or GIF options compresses it again. Small pictures are compressed at once in the
 * window's thread, large ones by a worker thread that takes the newest request from a single slot.
 * Each request carries a number, and a result is shown only while its number is still the latest.
 * The slot and the stop flag are shared under the mutex; the controls, the kept picture and the
 * latest number belong to the window's thread.
 */
#include "fileio/TFormJPG.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include "formats/Jpeg.h"
#include "platform/OptionControls.h"

namespace fileio_detail {

// The compressed picture at its own size, or fitted proportionally into the
// scroll box; a drag with the left or middle button scrolls it.
class PreviewImage : public QWidget {
 public:
  explicit PreviewImage(QScrollArea* box) : QWidget(box), box_(box) {}

  void SetPicture(const Bitmap& picture) {
    picture_ = picture;
    Place();
    update();
  }
  void SetFitted(bool fitted) {
    fitted_ = fitted;
    // While fitted, the scroll area itself keeps this widget at the size of its viewport, so Place
    // leaves the size alone; on the way back Place has to restore the picture's own size, or there
    // would be nothing to scroll.
    box_->setWidgetResizable(fitted);
    Place();
    update();
  }
  void Place() {
    if (!fitted_) resize(picture_.Width(), picture_.Height());
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    if (picture_.IsEmpty()) return;
    QPainter painter(this);
    const QImage& image = picture_.Image();
    if (!fitted_) {
      painter.drawImage(0, 0, image);
      return;
    }
    // Keeps the proportions and enlarges as well as shrinks: in a 500 x 400 widget a 2000 x 1000
    // picture and a 100 x 50 one are both drawn at 500 x 250.
    const QSize size = image.size().scaled(this->size(), Qt::KeepAspectRatio);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
  }
  void mousePressEvent(QMouseEvent* event) override { start_ = event->position().toPoint(); }  // Image1MouseDown
  void mouseMoveEvent(QMouseEvent* event) override {                                           // Image1MouseMove
    if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return;
    const QPoint p = event->position().toPoint();
    // start_ stays as the press left it, because positions are relative to this widget, which
    // moves with the scrolling. Pressed at x = 100 and moved to 90, the bar advances by 10, the
    // widget shifts left by 10 and the pointer is over 100 again.
    box_->horizontalScrollBar()->setValue(box_->horizontalScrollBar()->value() + start_.x() - p.x());
    box_->verticalScrollBar()->setValue(box_->verticalScrollBar()->value() + start_.y() - p.y());
    repaint();
  }

 private:
  QScrollArea* box_;
  Bitmap picture_;
  bool fitted_ = false;
  QPoint start_;
};

}  // namespace fileio_detail

namespace {

// "0.##" of the size in kilobytes.
QString Kilobytes(int64_t bytes) {
  // Two fixed decimals guarantee a point, which stops the trimming of zeros before it reaches the
  // whole part: 10240 bytes give "10.00", then "10.", then "10"; 1536 give "1.5".
  QString text = QString::number(double(bytes) / 1024.0, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

}  // namespace

TFormJPG::TFormJPG(std::function<Bitmap()> picture, QWidget* parent)
    : QDialog(parent), pictureSource_(std::move(picture)) {
  setWindowTitle(QStringLiteral("Настройки JPEG/GIF сжатия"));
  setMinimumSize(400, 450);
  resize(720, 520);

  auto* panel = new QWidget(this);
  panel->setFixedWidth(230);
  auto* left = new QVBoxLayout(panel);
  ftype = new RadioGroup(QStringLiteral("Тип файла"), {QStringLiteral("JPEG"), QStringLiteral("GIF")}, panel);
  left->addWidget(ftype);

  auto* quality = new QWidget(panel);  // covered by the GIF options in GIF mode
  auto* q = new QVBoxLayout(quality);
  q->setContentsMargins(0, 0, 0, 0);
  q->addWidget(new QLabel(QStringLiteral("Качество изображения"), quality));
  q->addWidget(new QLabel(QStringLiteral("<- ниже                            выше ->"), quality));
  jpg = new QSlider(Qt::Horizontal, quality);
  jpg->setRange(formats::kJpegMinQuality, formats::kJpegMaxQuality);
  jpg->setValue(formats::kJpegDefaultQuality);
  jpg->setTickInterval(10);
  jpg->setTickPosition(QSlider::TicksBelow);
  jpg->setPageStep(10);
  // The quality as a number beside the track bar, following it.
  auto* qualityRow = new QHBoxLayout;
  qualityRow->addWidget(jpg, 1);
  auto* qualityNumber = new QLabel(QString::number(jpg->value()), quality);
  qualityNumber->setObjectName(QStringLiteral("qualityNumber"));
  // Room for the widest value, so the track bar does not change its length when the number gains
  // or loses a digit.
  qualityNumber->setMinimumWidth(qualityNumber->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);
  qualityNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  connect(jpg, &QSlider::valueChanged, qualityNumber, [qualityNumber](int v) { qualityNumber->setNum(v); });
  qualityRow->addWidget(qualityNumber);
  q->addLayout(qualityRow);
  q->addWidget(new QLabel(QStringLiteral("<- меньше                    больше ->"), quality));
  left->addWidget(quality);

  Box1 = new QGroupBox(QStringLiteral("Опции GIF"), panel);
  auto* g = new QVBoxLayout(Box1);
  g->addWidget(new QLabel(QStringLiteral("Алгоритм"), Box1));
  CB1 = new QComboBox(Box1);
  CB1->addItems({QStringLiteral("Nearest"), QStringLiteral("FloydSteinberg"), QStringLiteral("Stucki"),
                 QStringLiteral("Sierra"), QStringLiteral("Burkes")});
  CB1->setCurrentIndex(1);
  g->addWidget(CB1);
  Colors = new RadioGroup(QStringLiteral("Число цветов"),
                          {QStringLiteral("8"), QStringLiteral("16"), QStringLiteral("32"), QStringLiteral("64"),
                           QStringLiteral("128"), QStringLiteral("256")},
                          Box1);
  // Index 5 is "256". The initial choices are made before the handlers are connected below, so
  // they start no compression.
  Colors->SetItemIndex(5);
  g->addWidget(Colors);
  refinePalette = new QCheckBox(QStringLiteral("Уточнить палитру"), Box1);
  g->addWidget(refinePalette);
  left->addWidget(Box1);
  Box1->hide();

  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(new QLabel(QStringLiteral("Размер файла"), panel));
  Label5 = new QLabel(panel);
  Label5->setObjectName(QStringLiteral("Label5"));
  sizeRow->addWidget(Label5);
  sizeRow->addWidget(new QLabel(QStringLiteral("Kb"), panel));
  sizeRow->addStretch();
  left->addLayout(sizeRow);
  progress = new QProgressBar(panel);
  progress->setRange(0, 0);  // working, for as long as it takes
  progress->setTextVisible(false);
  QSizePolicy keepPlace = progress->sizePolicy();
  keepPlace.setRetainSizeWhenHidden(true);  // the controls below stay where they are
  progress->setSizePolicy(keepPlace);
  progress->hide();
  left->addWidget(progress);

  CheckBox1 = new QCheckBox(QStringLiteral("Просмотр сжатого изображения"), panel);
  CheckBox1->setChecked(true);
  left->addWidget(CheckBox1);
  fit = new QCheckBox(QStringLiteral("Вписать в окно"), panel);
  left->addWidget(fit);
  left->addStretch();
  auto* buttons = new QHBoxLayout;
  Button1 = new QPushButton(QStringLiteral("ОК"), panel);
  Button2 = new QPushButton(QStringLiteral("Отмена"), panel);
  Button1->setDefault(true);
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  left->addLayout(buttons);

  ScrollBox = new QScrollArea(this);
  ScrollBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1 = new fileio_detail::PreviewImage(ScrollBox);
  ScrollBox->setWidget(Image1);

  auto* row = new QHBoxLayout(this);
  row->addWidget(panel);
  row->addWidget(ScrollBox, 1);

  connect(ftype, &RadioGroup::clicked, this, [this, quality] {
    quality->setVisible(ftype->ItemIndex() == kJpeg);
    FormShow();
  });
  // FormShow cannot reach the quality panel, which is local to this constructor; the signal it
  // emits brings the panel in step with the file type also when the window is shown without a
  // click on the type.
  connect(this, &TFormJPG::previewShown, this, [this, quality] { quality->setVisible(ftype->ItemIndex() == kJpeg); });
  connect(jpg, &QSlider::valueChanged, this, [this] { jpgChange(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(CB1, &QComboBox::currentIndexChanged, this, [this] { CB1Change(); });
  connect(Colors, &RadioGroup::clicked, this, [this] { ColorsClick(); });
  connect(refinePalette, &QCheckBox::toggled, this, [this] { CB1Change(); });
  connect(fit, &QCheckBox::toggled, this, [this] { fitClick(); });
  connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
  connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

  // Started last, when the controls and the connections are in place; from here on the destructor
  // has to join it.
  worker_ = std::thread([this] { WorkLoop(); });
}

TFormJPG::~TFormJPG() {
  {
    // Set under the mutex so that the worker cannot miss it between testing its condition and
    // falling asleep. The join then waits for a compression already running, while the members and
    // the window that it uses still exist.
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.reset();
  }
  wake_.notify_all();
  worker_.join();
}

void TFormJPG::SetFileType(FileType type) { ftype->SetItemIndex(type); }

void TFormJPG::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFormJPG::FormShow() {
  picture_ = pictureSource_ ? pictureSource_() : Bitmap();
  Box1->setVisible(ftype->ItemIndex() == kGif);
  emit previewShown();
  if (ftype->ItemIndex() == kGif) {
    CB1Change();
    return;
  }
  Request();
}

void TFormJPG::jpgChange() {
  // The picture is empty before the first showing and after StopPreview, so moving the controls
  // then starts nothing.
  if (ftype->ItemIndex() == kJpeg && !picture_.IsEmpty()) Request();
}

void TFormJPG::CheckBox1Click() { Image1->setVisible(CheckBox1->isChecked()); }

void TFormJPG::CB1Change() {
  // Done in JPEG mode and without a picture too; only the new preview depends on the type and the
  // picture.
  fileio::ApplyGifDefaults(Settings());
  if (ftype->ItemIndex() == kGif && !picture_.IsEmpty()) Request();
}

void TFormJPG::ColorsClick() { CB1Change(); }

void TFormJPG::fitClick() { Image1->SetFitted(fit->isChecked()); }

fileio::SaveSettings TFormJPG::Settings() const {
  // The values are matched by position, so their order must follow that of SaveSettings. They are
  // read from the controls, hence on the window's thread; the worker gets a copy inside its job.
  return {jpg->value(), fileio::GifReductionBitsFor(Colors->ItemIndex()), fileio::GifDitherModeFor(CB1->currentIndex()),
          refinePalette->isChecked()};
}

void TFormJPG::StopPreview() {
  {
    std::lock_guard lock(mutex_);
    pending_.reset();
  }
  // A running compression is not interrupted; its results arrive with an older number and are
  // ignored. That is why the busy state has to be cleared here and not left to ShowPicture.
  ++generation_;  // whatever is still being computed is not shown
  picture_ = Bitmap();
  busy_ = false;
  progress->hide();
}

void TFormJPG::Compress(const Job& job, const std::function<void(int64_t)>& sized,
                        const std::function<bool()>& wanted, const std::function<void(const Bitmap&)>& shown) {
  // Uses nothing but its arguments, so either thread may run it. For a GIF one pass yields both
  // the size and the picture, which leaves nothing to save by asking `wanted`.
  if (job.type == kGif) {
    const fileio::CompressedPicture gif = fileio::CompressAsGif(job.picture, job.settings);
    sized(gif.size);
    shown(gif.shown);
    return;
  }
  // The size is known once the picture is encoded; the picture shown takes
  // a decoding more, which newer settings make needless.
  const std::vector<uint8_t> bytes = formats::EncodeJpeg(job.picture, job.settings.jpegQuality);
  sized(int64_t(bytes.size()));
  if (wanted()) shown(formats::DecodeJpeg(bytes.data(), bytes.size()));
}

void TFormJPG::Request() {
  Job job{picture_, FileType(ftype->ItemIndex()), Settings(), ++generation_};
  // The product is taken in 64 bits, since 50000 x 50000 would overflow an int. A picture of 1000
  // x 999 is compressed right here, one of 1000 x 1000 goes to the worker.
  if (int64_t(picture_.Width()) * picture_.Height() < kBackgroundPixels) {
    const uint64_t g = job.generation;
    Compress(
        job, [this, g](int64_t size) { ShowSize(g, size); }, [] { return true; },
        [this, g](const Bitmap& shown) { ShowPicture(g, shown); });
    return;
  }
  busy_ = true;
  shownSize_ = -1;
  Label5->setText(QStringLiteral("…"));
  progress->show();
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(job);  // an older request not yet started is dropped
  }
  wake_.notify_one();
}

void TFormJPG::WorkLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      // The condition is tested before sleeping, so a request placed while the worker was busy is
      // found although its notification has passed.
      wake_.wait(lock, [this] { return stopping_ || pending_; });
      if (stopping_) return;
      job = std::move(*pending_);
      // Moving the job out leaves the optional engaged; without the reset `wanted` would report a
      // newer request and the loop would take the emptied job again.
      pending_.reset();
    }
    try {
      const uint64_t g = job.generation;
      Compress(
          job,
          [this, g](int64_t size) {
            // Widgets may be touched only in the window's thread, so each result is queued to it;
            // the number is compared there, when the call runs, not when it is sent.
            QMetaObject::invokeMethod(this, [this, g, size] { ShowSize(g, size); }, Qt::QueuedConnection);
          },
          [this] {
            std::lock_guard lock(mutex_);
            return !pending_ && !stopping_;
          },
          [this, g](const Bitmap& shown) {
            QMetaObject::invokeMethod(this, [this, g, shown] { ShowPicture(g, shown); }, Qt::QueuedConnection);
          });
    } catch (const std::exception& e) {
      QMetaObject::invokeMethod(
          this,
          [this, g = job.generation, message = QString::fromStdString(e.what())] {
            if (g != generation_) return;
            busy_ = false;
            progress->hide();
            Label5->setText(message);
          },
          Qt::QueuedConnection);
    }
  }
}

void TFormJPG::ShowSize(uint64_t generation, int64_t size) {
  if (generation != generation_) return;  // newer settings are on their way
  // The busy state stays on, because for a JPEG the picture is still to be decoded.
  shownSize_ = size;
  Label5->setText(Kilobytes(size));
}

void TFormJPG::ShowPicture(uint64_t generation, const Bitmap& shown) {
  // If requests 6 and 7 are made while 5 is running, 7 replaces 6 in the slot and the results of 5
  // stop here; only those of 7 end the busy state.
  if (generation != generation_) return;
  busy_ = false;
  progress->hide();
  Image1->SetPicture(shown);
}
