// Drawing lives apart from the encoder so that programs which only write
// GIF files need nothing of the canvas.
#include "gif/GifPicture.h"
#include "picture/Canvas.h"

void TGifPicture::Draw(Canvas& canvas, int x, int y) const {
  for (const TGifFrame& f : frames_)
    if (!f.IsEmpty()) canvas.Draw(x + f.descriptor.left, y + f.descriptor.top, f.bitmap);
}
