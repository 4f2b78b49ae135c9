#!/bin/sh
# Metafiles at a large size: a one-ellipse WMF and EMF (400 x 300 at 96 dpi,
# written by bench_metafile) rendered at 4000 x 3000. Ours is korvelin-convert
# as opening does it (played fivefold, 20000 x 15000, and reduced; written as
# BMP); the peers are libwmf's wmf2gd for the WMF and emf2svg-conv followed by
# rsvg-convert for the EMF (both writing PNG). Best of RUNS runs (default 5)
# of each, side by side.
#
# KV_BUILD names the Release tree (default build/rel).
set -eu
RUNS=${RUNS:-5}
. "$(dirname "$0")/common.sh"
kv_build korvelin-convert bench_metafile
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
"$build/bench/bench_metafile" --write "$tmp"

svg_png() { emf2svg-conv -i "$1" -o "$tmp/e.svg" -w 4000 -h 3000 && rsvg-convert -w 4000 -h 3000 -o "$2" "$tmp/e.svg"; }
kv="$build/korvelin-convert"
ours_wmf=$(best_ms "$kv" "$tmp/ellipse.wmf" "$tmp/ours-wmf.bmp" --size 4000x3000)
theirs_wmf=$(best_ms wmf2gd --maxwidth=4000 --maxheight=3000 --maxsize -t png -o "$tmp/wmf2gd.png" "$tmp/ellipse.wmf")
ours_emf=$(best_ms "$kv" "$tmp/ellipse.emf" "$tmp/ours-emf.bmp" --size 4000x3000)
theirs_emf=$(best_ms svg_png "$tmp/ellipse.emf" "$tmp/rsvg.png")
for f in ours-wmf.bmp wmf2gd.png ours-emf.bmp rsvg.png; do
  [ -s "$tmp/$f" ] || { echo "compare-metafile: $f was not written" >&2; exit 1; }
done
echo "best of $runs runs, one-ellipse metafile at 4000 x 3000:"
echo "WMF: korvelin-convert ${ours_wmf} ms, wmf2gd ${theirs_wmf} ms, ratio $(awk "BEGIN { printf \"%.2f\", $ours_wmf / $theirs_wmf }")"
echo "EMF: korvelin-convert ${ours_emf} ms, emf2svg-conv + rsvg-convert ${theirs_emf} ms, ratio $(awk "BEGIN { printf \"%.2f\", $ours_emf / $theirs_emf }")"
printf 'row\tWMF one ellipse at 4000 x 3000 (fivefold)\t%s ms\twmf2gd\t%s ms\n' "$ours_wmf" "$theirs_wmf"
printf 'row\tEMF one ellipse at 4000 x 3000 (fivefold)\t%s ms\temf2svg-conv + rsvg-convert\t%s ms\n' "$ours_emf" "$theirs_emf"
