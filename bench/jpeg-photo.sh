# Sourced by the JPEG side-by-side scripts: makes $work/photo.ppm once, the
# 6000 x 4000 photograph both they and cjpeg read ($KV_PHOTO names a picture
# to use; otherwise ImageMagick's plasma stands in for one).
IM=/usr/bin/convert  # the ImageMagick one: a plain `convert` may be another program
if [ ! -s "$work/photo.ppm" ]; then
  if [ -n "${KV_PHOTO:-}" ]; then
    $IM "$KV_PHOTO" -resize 6000x4000! -depth 8 "$work/photo.ppm"
  else
    echo "making a 6000 x 4000 photograph (ImageMagick plasma)..." >&2
    $IM -seed 11 -size 6000x4000 plasma:fractal -blur 0x0.6 -depth 8 "$work/photo.ppm"
  fi
fi
