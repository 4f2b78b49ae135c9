#!/bin/sh
# Opening pictures into the window, side by side with libjpeg's djpeg:
#  - a 6000 x 4000 JPEG opened into the real window (decoded, drawn into the
#    picture, shown at 100 %) against djpeg writing a BMP of the same file;
#    the ratio is ours over djpeg's (medians of RUNS);
#  - a metafile opened at 2000 x 2000 (played at 10000 x 10000 and reduced
#    by halftone averaging).
# Both rows are whole operations: the window's opening (read, decode, the
# picture shown) against djpeg's whole program run.
#   bench/compare-opening.sh            (RUNS=5, KV_BUILD=build/rel)
set -eu
. "$(dirname "$0")/common.sh"
runs=${RUNS:-5}
kv_build bench_window_open
kv_photo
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
printf 'row\tJPEG 6000 x 4000 opened into the window, median of %s\t%s ms\tdjpeg to BMP, whole program\t%s ms\n' "$runs" "$ours" "$dj"
printf 'row\tJPEG 6000 x 4000 opened into the window, first opening\t%s ms\tdjpeg to BMP, whole program\t%s ms\n' "$first" "$dj"
wmf="$top/tests/data/metafiles/drawing.wmf"
line=$("$bench" --metafile "$wmf" 2000 2000 "$runs" | tail -1)
echo "metafile at 2000 x 2000 (5x supersampled): $line"
wmf_ms=$(echo "$line" | sed -n 's/.*median \([0-9.]*\) ms.*/\1/p')
if [ -n "$wmf_ms" ]; then
  printf 'row\tWMF opened into the window at 2000 x 2000, median of %s\t%s ms\t-\t-\n' "$runs" "$wmf_ms"
fi
