#!/bin/sh
# GIF encoding of a photograph of about 20 megapixels at 256 colours with
# Floyd–Steinberg: korvelin-convert against ImageMagick's convert limited to
# one thread, on the same 24-bit BMP, side by side in one run. Prints the
# best time of each over RUNS runs (default 3) and the ratio, then the
# encoder's own throughput from bench_gif.
#
#   bench/compare-gif.sh            uses /tmp/photo.bmp, made once from the
#                                   wallpaper Kleiber_by_Lukas_Baubkus.jpg
#   KV_GIF_PHOTO=x.bmp bench/compare-gif.sh
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps"
build="$top/build/gif-rel"
photo=${KV_GIF_PHOTO:-/tmp/photo.bmp}
jpg=/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg
runs=${RUNS:-3}

cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target korvelin-convert bench_gif -j8 >/dev/null

if [ ! -s "$photo" ]; then
  if [ ! -f "$jpg" ]; then
    echo "compare-gif: $jpg is missing (Debian package lomiri-wallpapers-20.04)" >&2
    exit 1
  fi
  echo "compare-gif: converting $jpg to $photo"
  convert "$jpg" -type TrueColor BMP3:"$photo"
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
now() { date +%s.%N; }
best_kv=""
best_im=""
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  t0=$(now)
  "$build/korvelin-convert" "$photo" "$tmp/korvelin.gif" --colours 256 --dither floyd
  t1=$(now)
  MAGICK_THREAD_LIMIT=1 convert "$photo" -dither FloydSteinberg -colors 256 "$tmp/magick.gif"
  t2=$(now)
  kv=$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')
  im=$(awk -v a="$t1" -v b="$t2" 'BEGIN { print b - a }')
  printf 'run %d: korvelin-convert %.3f s, ImageMagick %.3f s\n' "$i" "$kv" "$im"
  best_kv=$(awk -v a="$kv" -v b="${best_kv:-$kv}" 'BEGIN { print (a < b ? a : b) }')
  best_im=$(awk -v a="$im" -v b="${best_im:-$im}" 'BEGIN { print (a < b ? a : b) }')
done

size=$(identify -format '%wx%h' "$photo")
printf 'photo %s (%s)\n' "$photo" "$size"
printf 'GIF sizes: korvelin %s bytes, ImageMagick %s bytes\n' \
  "$(stat -c %s "$tmp/korvelin.gif")" "$(stat -c %s "$tmp/magick.gif")"
printf 'best of %d: korvelin-convert %.3f s, ImageMagick (1 thread) %.3f s\n' "$runs" "$best_kv" "$best_im"
printf 'ratio (ImageMagick / korvelin): %.2f\n' "$(awk -v a="$best_im" -v b="$best_kv" 'BEGIN { print a / b }')"

KV_GIF_PHOTO="$photo" "$build/bench/bench_gif" --benchmark_filter=EncodePhoto 2>/dev/null | grep BM_ || true
