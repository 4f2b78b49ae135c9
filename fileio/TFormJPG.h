#pragma once
// "Настройки JPEG/GIF сжатия": the JPEG quality or the GIF colours and
// dithering, with the compressed picture and the size of its file shown
// before anything is written. A large picture is compressed on a thread of
// the window's own, so the window never waits for it: the newest settings
// are computed next and results of older ones are dropped.
#include <QDialog>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "fileio/engine/Compression.h"
#include "picture/Bitmap.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QScrollArea;
class QSlider;
class QPushButton;
class RadioGroup;

namespace fileio_detail {
class PreviewImage;
}

class TFormJPG : public QDialog {
  Q_OBJECT
 public:
  enum FileType { kJpeg = 0, kGif = 1 };
  // `picture` gives the picture as it will be written (without the grid dots).
  explicit TFormJPG(std::function<Bitmap()> picture, QWidget* parent = nullptr);
  ~TFormJPG() override;

  RadioGroup* ftype = nullptr;   // "Тип файла"
  QSlider* jpg = nullptr;        // quality 40 ... 100
  QLabel* Label5 = nullptr;      // the size in kilobytes
  QCheckBox* CheckBox1 = nullptr;  // "Просмотр сжатого изображения"
  QCheckBox* fit = nullptr;        // "Вписать в окно"
  QGroupBox* Box1 = nullptr;       // "Опции GIF"
  QComboBox* CB1 = nullptr;        // "Алгоритм"
  RadioGroup* Colors = nullptr;    // "Число цветов"
  QCheckBox* refinePalette = nullptr;  // "Уточнить палитру"
  QPushButton* Button1 = nullptr;  // "ОК"
  QPushButton* Button2 = nullptr;  // "Отмена"
  QScrollArea* ScrollBox = nullptr;
  fileio_detail::PreviewImage* Image1 = nullptr;
  QProgressBar* progress = nullptr;  // shown while a large picture is compressed

  void SetFileType(FileType type);
  void FormShow();
  void jpgChange();
  void CheckBox1Click();
  void CB1Change();
  void ColorsClick();
  void fitClick();

  // The JPEG quality and the GIF options the controls show.
  fileio::SaveSettings Settings() const;
  // The size shown, in bytes; -1 while it is being computed.
  int64_t ShownSize() const { return shownSize_; }
  bool Busy() const { return busy_; }
  // Forgets the picture and any compression not yet finished.
  void StopPreview();

  // Pictures of at least this many pixels are compressed off the window's thread.
  static constexpr int64_t kBackgroundPixels = 1'000'000;

 signals:
  void previewShown();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  struct Job {
    Bitmap picture;
    FileType type;
    fileio::SaveSettings settings;
    uint64_t generation;
  };
  void Request();
  void ShowSize(uint64_t generation, int64_t size);
  void ShowPicture(uint64_t generation, const Bitmap& shown);
  void WorkLoop();
  // Reports the size, then (while `wanted`) the picture as the file holds it.
  static void Compress(const Job& job, const std::function<void(int64_t)>& sized, const std::function<bool()>& wanted,
                       const std::function<void(const Bitmap&)>& shown);

  std::function<Bitmap()> pictureSource_;
  Bitmap picture_;
  int64_t shownSize_ = -1;
  bool busy_ = false;
  uint64_t generation_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Job> pending_;
  bool stopping_ = false;
  std::thread worker_;
};
