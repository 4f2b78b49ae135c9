#pragma once
// The picture as a zoom below 100 % shows it: every view pixel the area
// average of the picture pixels under it (the halftone stretch), so that thin
// lines stay lines. The reduction is kept between paints; a paint computes
// only the part it shows that was never computed or has changed since.
#include <QImage>
#include <QRegion>
#include <vector>

#include "picture/Bitmap.h"
#include "view/engine/Overlay.h"

namespace view {

class ReducedView {
 public:
  // The reduction of `picture` to `size` pixels (RGB32) with at least the
  // part `needed` up to date. A picture changed with no Damage told since
  // the last call (its pixels were written) is reduced anew as a whole.
  // What `overlay` inverts is inverted before the averaging, as if the
  // picture held it.
  const QImage& Ready(const Bitmap& picture, QSize size, const QRect& needed, const Overlay* overlay = nullptr);

  // The view pixels over these picture pixels are computed again when next
  // needed, if the picture's pixels were written since the last call (a
  // repaint of the live figure over the picture costs nothing).
  void Damage(const Rect& pictureRect);
  void DamageAll() { valid_ = QRegion(); }
  // The view pixels over these picture pixels are computed again when next
  // needed, whether or not the pixels were written (the overlay changed).
  void Forget(const Rect& pictureRect);
  // Frees the reduction (a zoom of 100 % or more needs none).
  void Release();

  // The part computed and up to date.
  const QRegion& Valid() const { return valid_; }

 private:
  void Compute(const Bitmap& picture, const QRect& part);
  void ComputeWith(const Bitmap& picture, const QRect& part, const Overlay& overlay);
  QRect Covering(const Rect& pictureRect) const;

  QImage image_;
  QRegion valid_;
  QSize sourceSize_;
  PixelFormat sourceFormat_ = PixelFormat::pf24bit;
  std::vector<Colour> sourcePalette_;
  qint64 sourceKey_ = 0;
  bool damageTold_ = false;
  QRegion damage_;  // told since the last call
};

}  // namespace view
