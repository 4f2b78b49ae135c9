#!/bin/sh
# Opening pictures into the window, side by side with libjpeg's djpeg:
#  - a 6000 x 4000 JPEG opened into the real window (decoded, drawn into the
#    picture, shown at 100 %) against djpeg writing a BMP of the same file;
#    the ratio is ours over djpeg's (medians of RUNS);
#  - a metafile opened at 2000 x 2000 (played at 10000 x 10000 and reduced
#    by halftone averaging).
#   bench/compare-opening.sh            (RUNS=5, KV_BUILD=build/rel)
set -eu
targets="bench_window_open"
. "$(dirname "$0")/common.sh"
runs=${RUNS:-5}
bench="$build/bench/bench_window_open"
cmp="$build/opening-compare"
mkdir -p "$cmp"
if [ ! -s "$cmp/photo.jpg" ]; then
  echo "making a 6000 x 4000 photograph from $photo"
  $IM "$photo" -resize 6000x4000! -depth 8 "$cmp/photo.ppm"
  cjpeg -quality 85 -outfile "$cmp/photo.jpg" "$cmp/photo.ppm"
  rm -f "$cmp/photo.ppm"
fi
now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
: >"$cmp/djpeg.ms"
djpeg -bmp -outfile "$cmp/djpeg.bmp" "$cmp/photo.jpg"
i=0
while [ "$i" -lt "$runs" ]; do
  i=$((i + 1))
  t0=$(now)
  djpeg -bmp -outfile "$cmp/djpeg.bmp" "$cmp/photo.jpg"
  t1=$(now)
  awk "BEGIN { printf \"%.1f\n\", ($t1 - $t0) / 1000000 }" >>"$cmp/djpeg.ms"
done
dj=$(median <"$cmp/djpeg.ms")
line=$("$bench" --open "$cmp/photo.jpg" "$runs" | tail -1)
ours=$(echo "$line" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')
first=$(echo "$line" | sed -n 's/first \([0-9.]*\) ms.*/\1/p')
echo "JPEG 6000 x 4000: djpeg to BMP ${dj} ms; opened into the window: ${line}"
echo "ratio (median) $(awk "BEGIN { printf \"%.3f\", $ours / $dj }"), ratio (first opening) $(awk "BEGIN { printf \"%.3f\", $first / $dj }")"
wmf="$top/tests/data/metafiles/drawing.wmf"
echo "metafile at 2000 x 2000 (5x supersampled): $("$bench" --metafile "$wmf" 2000 2000 "$runs" | tail -1)"
