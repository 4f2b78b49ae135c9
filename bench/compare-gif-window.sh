#!/bin/sh
# Saving the packaged photograph (about 20 megapixels) as GIF through the
# main window ("Сжать в GIF", 256 colours, Floyd–Steinberg, the settings the
# window starts with) against ImageMagick limited to one thread writing the
# same GIF from the same 24-bit BMP, side by side. Best of RUNS runs (default 3).
#   bench/compare-gif-window.sh      KV_PHOTO=x.jpg names another photograph
set -eu
. "$(dirname "$0")/common.sh"
kv_build bench_window_saving
kv_photo
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
best_kv=""
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  kv=$("$build/bench/bench_window_saving" --gif "$photo" "$tmp/korvelin.gif" 2>/dev/null | tail -1)
  best_kv=$(awk -v a="$kv" -v b="${best_kv:-$kv}" 'BEGIN { print (a < b ? a : b) }')
done
best_im=$(best_ms env MAGICK_THREAD_LIMIT=1 $IM "$photo" -dither FloydSteinberg -colors 256 "$tmp/magick.gif")
printf 'photo %s (%s)\n' "$photo" "$(identify -format '%wx%h' "$photo")"
printf 'GIF sizes: korvelin %s bytes, ImageMagick %s bytes\n' "$(stat -c %s "$tmp/korvelin.gif")" "$(stat -c %s "$tmp/magick.gif")"
printf 'best: window GIF save %s ms, ImageMagick (1 thread) %s ms, ratio %.2f\n' "$best_kv" "$best_im" \
  "$(awk -v a="$best_im" -v b="$best_kv" 'BEGIN { print a / b }')"
