#!/bin/sh
# The image operations on the packaged photograph (about 20 megapixels),
# korvelin-convert against ImageMagick using all its threads, on the same
# 24-bit BMP, side by side in one run: rotation by 30 degrees (-rotate 30),
# smoothing with the kernel 1 2 1 / 2 5 2 / 1 2 1 over 17 (-morphology
# Convolve), a quarter turn (-rotate 90), a mirror (-flop) and inversion
# (-negate). Each row holds the whole programs: each tool's best time of
# reading the picture, the operation and writing it (the operation alone,
# in process, is bench_imageops's row; the difference of two whole runs is
# printed for reference only, as it is within the noise for the quick
# operations). Ratios are ours over ImageMagick's. Then the in-process
# times of bench_imageops (one colour-correction preview step, a turn, a
# mirror, inversion) and of one step of the colour correction's slider in
# the real window (bench_window_imageops).
#
#   bench/compare-imageops.sh            the wallpaper Kleiber_by_Lukas_Baubkus.jpg
#   KV_PHOTO=x.jpg RUNS=5 bench/compare-imageops.sh
# KV_BUILD names the Release tree (default build/rel).
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps"
build=${KV_BUILD:-$top/build/rel}
IM=/usr/bin/convert  # the ImageMagick one: a plain `convert` may be another program
jpg=${KV_PHOTO:-/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg}
runs=${RUNS:-3}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON >/dev/null
cmake --build "$build" --target korvelin-convert bench_imageops bench_window_imageops -j 4 >/dev/null

work="$build/bench-data"
mkdir -p "$work"
photo="$work/$(basename "$jpg" | sed 's/\.[^.]*$//').bmp"
if [ ! -s "$photo" ]; then
  if [ ! -f "$jpg" ]; then
    echo "compare-imageops: $jpg is missing (Debian package lomiri-wallpapers-20.04)" >&2
    exit 1
  fi
  echo "compare-imageops: converting $jpg to $photo"
  $IM "$jpg" -type TrueColor BMP3:"$photo"
fi
size=$(identify -format '%wx%h' "$photo")
threads=$(nproc)

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
now() { date +%s.%N; }
# best SECONDS of `runs` runs of a command
best() {
  b=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    t0=$(now)
    "$@" >/dev/null
    t1=$(now)
    b=$(awk -v a="$t0" -v c="$t1" -v b="$b" 'BEGIN { t = c - a; print (b == "" || t < b ? t : b) }')
  done
  echo "$b"
}
kv() { "$build/korvelin-convert" "$photo" "$tmp/korvelin.bmp" "$@"; }
im() { $IM "$photo" "$@" -type TrueColor BMP3:"$tmp/magick.bmp"; }

kv_io=$(best kv)
im_io=$(best im)
printf 'photo %s (%s), %s threads; reading and writing alone: korvelin-convert %.3f s, ImageMagick %.3f s\n' \
  "$photo" "$size" "$threads" "$kv_io" "$im_io"

# side_by_side NAME "korvelin options" "ImageMagick options"
side_by_side() {
  # shellcheck disable=SC2086
  kv_t=$(best kv $2)
  # shellcheck disable=SC2086
  im_t=$(best im $3)
  kv_op=$(awk -v a="$kv_t" -v b="$kv_io" 'BEGIN { print (a - b) * 1000 }')
  im_op=$(awk -v a="$im_t" -v b="$im_io" 'BEGIN { print (a - b) * 1000 }')
  printf '%-34s korvelin whole run %.3f s (less reading and writing %.1f ms)  ImageMagick whole run %.3f s (%.1f ms)  korvelin / ImageMagick %.2f\n' \
    "$1" "$kv_t" "$kv_op" "$im_t" "$im_op" "$(awk -v a="$kv_t" -v b="$im_t" 'BEGIN { print a / b }')"
  printf 'row\t%s, photo %s, whole program\t%.1f ms\tImageMagick, %s threads, whole program\t%.1f ms\n' "$1" "$size" \
    "$(awk -v a="$kv_t" 'BEGIN { print a * 1000 }')" "$threads" "$(awk -v a="$im_t" 'BEGIN { print a * 1000 }')"
}

side_by_side "rotation by 30 degrees" "--rotate 30" "-rotate 30"
side_by_side "smoothing 1 2 1 / 2 5 2 / 1 2 1" "--smooth" "-define convolve:scale=! -morphology Convolve 3x3:1,2,1,2,5,2,1,2,1"
side_by_side "quarter turn clockwise" "--turn cw" "-rotate 90"
side_by_side "mirror left to right" "--mirror" "-flop"
side_by_side "inversion" "--invert" "-negate"

# Inside the border (which we keep and ImageMagick smooths as well) the
# smoothed pictures agree but for rounding: ImageMagick rounds, we round down.
kv --smooth
im -define convolve:scale=! -morphology Convolve 3x3:1,2,1,2,5,2,1,2,1
$IM "$tmp/korvelin.bmp" -shave 1x1 "$tmp/korvelin-inside.bmp"
$IM "$tmp/magick.bmp" -shave 1x1 "$tmp/magick-inside.bmp"
printf 'smoothing: largest channel difference to ImageMagick inside the border %s (of 65535; 257 is 1 of 255)\n' \
  "$(compare -metric PAE "$tmp/korvelin-inside.bmp" "$tmp/magick-inside.bmp" null: 2>&1 | cut -d' ' -f1 || true)"

"$build/bench/bench_imageops" 2>/dev/null | grep BM_ || true
QT_QPA_PLATFORM=offscreen "$build/bench/bench_window_imageops" 2>/dev/null | grep BM_ || true
