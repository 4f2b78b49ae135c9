#!/bin/sh
# GIF palette quality: PSNR of the GIF against its source for our octree
# palette (the default), our refined palette (--palette refined) and
# ImageMagick, all with Floyd–Steinberg, at 16 and 256 colours, on the
# packaged photograph and on a 6000 x 4000 gradient; and the time of the
# refined palette against the default (best of RUNS runs, default 3).
#
#   bench/compare-gif-palette.sh     KV_PHOTO names another photograph
# KV_BUILD names the Release tree (default build/rel).
set -eu
. "$(dirname "$0")/common.sh"
kv_build korvelin-convert
kv_photo
# A sky-like gradient from deep blue to near white, blended with a
# horizontal one from orange to teal.
gradient="$work/gradient-6000x4000.bmp"
[ -s "$gradient" ] || $IM \( -size 6000x4000 gradient:'#1030a0'-'#fff8f0' \) \
  \( -size 4000x6000 gradient:'#ff4000'-'#00c080' -rotate 90 \) -evaluate-sequence mean \
  -type TrueColor BMP3:"$gradient"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
psnr() { /usr/bin/compare -metric PSNR "$1" "$2" null: 2>&1 | awk '{ printf "%.2f", $1 }'; }
printf '%-9s %7s  %12s  %12s  %12s  %10s  %10s  %6s\n' picture colours "octree dB" "refined dB" "IM dB" "octree ms" "refined ms" ratio
for pic in photo gradient; do
  eval src=\$$pic
  for n in 16 256; do
    to="$build/korvelin-convert"
    t_oct=$(best_ms "$to" "$src" "$tmp/octree.gif" --colours $n --dither floyd)
    t_ref=$(best_ms "$to" "$src" "$tmp/refined.gif" --colours $n --dither floyd --palette refined)
    MAGICK_THREAD_LIMIT=1 $IM "$src" -dither FloydSteinberg -colors $n "$tmp/magick.gif"
    p_oct=$(psnr "$src" "$tmp/octree.gif")
    p_ref=$(psnr "$src" "$tmp/refined.gif")
    p_im=$(psnr "$src" "$tmp/magick.gif")
    ratio=$(awk -v a="$t_ref" -v b="$t_oct" 'BEGIN { printf "%.2f", a / b }')
    printf '%-9s %7s  %12s  %12s  %12s  %10s  %10s  %6s\n' "$pic" "$n" "$p_oct" "$p_ref" "$p_im" "$t_oct" "$t_ref" "$ratio"
    printf 'row\tGIF PSNR %s %s colours, octree palette\t%s dB\tImageMagick\t%s dB\n' "$pic" "$n" "$p_oct" "$p_im"
    printf 'row\tGIF PSNR %s %s colours, refined palette\t%s dB\tImageMagick\t%s dB\n' "$pic" "$n" "$p_ref" "$p_im"
    printf 'row\tGIF refined palette, %s %s colours\t%s ms\tours, octree palette\t%s ms\n' "$pic" "$n" "$t_ref" "$t_oct"
  done
done
