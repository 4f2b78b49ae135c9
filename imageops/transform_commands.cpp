// Mirrors, quarter turns, rotation by an angle and skew, of the floating
// selection when one is shown and of the whole picture otherwise.
#include <QSpinBox>

#include "app/FormMain.h"
#include "imageops/THV.h"
#include "imageops/TFormR.h"
#include "imageops/engine/Limits.h"
#include "imageops/engine/Rotate.h"
#include "imageops/engine/Skew.h"
#include "imageops/engine/Transform.h"
#include "platform/Captions.h"
#include "platform/Dialogs.h"
#include "platform/ImageControl.h"

namespace {

constexpr int64_t kWaitPixels = 60000;  // more than this shows the wait window

void Say(const QString& text) {
  MessageDlg(text, kMessageCaptionLong, MsgDlgType::mtInformation, mbOK);
}

// The message of a result larger than the picture limits allow.
void SayTooLarge(int64_t width, int64_t height) {
  MessageDlg(QStringLiteral("Рисунок получится слишком большим (%1 X %2): преобразование не выполнено.")
                 .arg(width)
                 .arg(height),
             kWarningCaption, MsgDlgType::mtWarning, mbOK);
}

}  // namespace

// The selection holds an icon or a metafile: its message, and true.
static bool RefusedSource(TFormMain& f, const QString& icon, const QString& metafile) {
  const TFormMain::SelectionSource source = f.SelectionObjectSource();
  if (source == TFormMain::SelectionSource::icon) return Say(icon), true;
  if (source == TFormMain::SelectionSource::metafile && !metafile.isEmpty()) return Say(metafile), true;
  return false;
}

// The transformed picture goes through the scratch control Image4 and
// becomes the picture; the view, the size text and the format marks follow.
static void TakePicture(TFormMain& f, const Bitmap& result) {
  f.Image4->SetPicture(result);
  f.Image->SetPicture(f.Image4->Picture());
  f.FitPictureControl();
  f.SyncFormatMarks();
}

static void Mirror(TFormMain& f, QObject* sender, bool leftRight) {
  auto mirror = [leftRight](const Bitmap& b) {
    return leftRight ? imageops::MirroredLeftRight(b) : imageops::MirroredTopBottom(b);
  };
  if (f.FloatingSelectionShown()) {
    if (RefusedSource(f, QStringLiteral("Невозможно отразить иконку"), QStringLiteral("Невозможно отразить wmf"))) return;
    f.Image4->SetPicture(mirror(f.SelectionBitmap()));
    f.SetSelectionBitmap(f.Image4->Picture());
    return;
  }
  f.UNDO(sender, QStringLiteral("Отражение рисунка"));
  TakePicture(f, mirror(f.Picture()));
}

void TFormMain::PVerClick(QObject* sender) { Mirror(*this, sender, true); }
void TFormMain::PHorClick(QObject* sender) { Mirror(*this, sender, false); }

// Runs a pass over the whole picture with the wait window when the source
// has more than 60000 pixels.
template <class Pass>
static Bitmap WithWaitWindow(TFormMain& f, const Bitmap& source, Pass pass) {
  const bool wait = int64_t(source.Width()) * source.Height() > kWaitPixels;
  if (!wait) return pass(imageops::Progress{});
  f.ShowWaitWindow();
  try {
    Bitmap result = pass(imageops::Progress([&f](int p) { f.SetWaitProgress(p); }));
    f.CloseWaitWindow();
    return result;
  } catch (...) {
    f.CloseWaitWindow();
    throw;
  }
}

void TFormMain::MenuItem9Click(QObject* sender) {
  const bool clockwise = sender && (sender == MenuItem3 || sender == PRot);
  const bool selection = FloatingSelectionShown();
  if (selection) {
    if (RefusedSource(*this, QStringLiteral("Невозможно повернуть иконку"), QStringLiteral("Невозможно повернуть wmf")))
      return;
  } else {
    UNDO(sender, QStringLiteral("Поворот рисунка"));
  }
  if (selection) {
    Image4->SetPicture(imageops::QuarterTurned(SelectionBitmap(), clockwise));
    if (Picture().Format() != PixelFormat::pf24bit) {
      Image->SetPicture(Picture().Converted(PixelFormat::pf24bit));
      SyncFormatMarks();
    }
    SetSelectionBitmap(Image4->Picture());
    return;
  }
  TakePicture(*this, WithWaitWindow(*this, Picture(), [&](const imageops::Progress& progress) {
                return imageops::QuarterTurned(Picture(), clockwise, progress);
              }));
  PlaceEdgeHandles();
}

void TFormMain::N24Click(QObject* sender) {
  const bool selection = FloatingSelectionShown();
  if (selection &&
      RefusedSource(*this, QStringLiteral("Невозможно повернуть иконку"), QStringLiteral("Невозможно повернуть wmf")))
    return;
  if (ShowModal(FormR) != mrOk) return;
  const int degrees = FormR->rota->value();
  const Bitmap source = selection ? SelectionBitmap() : Picture();
  const imageops::RotationGeometry g = imageops::RotationFor(source.Width(), source.Height(), degrees);
  if (!imageops::ResultSizeAllowed(g.width, g.height)) return SayTooLarge(g.width, g.height);
  if (selection) {
    Image4->SetPicture(imageops::Rotated(source, degrees));
    if (Picture().Format() != PixelFormat::pf24bit) {
      Image->SetPicture(Picture().Converted(PixelFormat::pf24bit));
      SyncFormatMarks();
    }
    SetSelectionBitmap(Image4->Picture());
    return;
  }
  UNDO(sender, QStringLiteral("Поворот рисунка"));
  TakePicture(*this, WithWaitWindow(*this, source, [&](const imageops::Progress& progress) {
                return imageops::Rotated(source, degrees, progress);
              }));
  PlaceEdgeHandles();
}

void TFormMain::N10Click(QObject* sender) {
  if (ShowModal(HV) != mrOk) return;
  const bool selection = FloatingSelectionShown();
  // A metafile's bitmap is skewed like any other; only an icon is refused.
  if (selection && RefusedSource(*this, QStringLiteral("Невозможно трансформировать иконку"), QString())) return;
  const int h = HV->H->value(), v = HV->V->value();
  const Bitmap source = selection ? SelectionBitmap() : Picture();
  const imageops::SkewGeometry g = imageops::SkewFor(source.Width(), source.Height(), h, v);
  if (!imageops::ResultSizeAllowed(g.width, g.height)) return SayTooLarge(g.width, g.height);
  if (selection) {
    Image4->SetPicture(imageops::Skewed(source, h, v));
    SetSelectionBitmap(Image4->Picture());
    return;
  }
  UNDO(sender, QStringLiteral("Наклон рисунка"));
  TakePicture(*this, imageops::Skewed(source, h, v));
  PlaceEdgeHandles();
}
