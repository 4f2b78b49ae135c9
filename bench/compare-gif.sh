#!/bin/sh
# GIF encoding of the packaged photograph (about 20 megapixels) at 256 colours
# with Floyd–Steinberg: korvelin-convert against ImageMagick limited to one
# thread, on the same 24-bit BMP, side by side in one run. Prints the best
# time of each over RUNS runs (default 3) and the ratio, then the encoder's
# own throughput from bench_gif.
#
#   bench/compare-gif.sh             the wallpaper Kleiber_by_Lukas_Baubkus.jpg
#   KV_PHOTO=x.jpg bench/compare-gif.sh
# KV_BUILD names the Release tree (default build/rel).
set -eu
. "$(dirname "$0")/common.sh"
kv_build korvelin-convert bench_gif
kv_photo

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
  MAGICK_THREAD_LIMIT=1 $IM "$photo" -dither FloydSteinberg -colors 256 "$tmp/magick.gif"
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
printf 'row\tGIF 256 colours, Floyd-Steinberg, photo %s\t%.1f ms\tImageMagick, 1 thread\t%.1f ms\n' \
  "$size" "$(awk -v a="$best_kv" 'BEGIN { print a * 1000 }')" "$(awk -v a="$best_im" 'BEGIN { print a * 1000 }')"

"$build/bench/bench_gif" --benchmark_filter=EncodePhoto 2>/dev/null | grep BM_ || true
