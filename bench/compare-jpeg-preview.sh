#!/bin/sh
# The JPEG size preview of the compression settings window on a 6000 x 4000
# photograph, per quality step, against cjpeg writing the same pixels at the
# same quality, side by side:
#   bench/compare-jpeg-preview.sh [BUILD_DIR] [RUNS]
# Ours: `bench_jpeg --preview`, which times the size alone (the encoding the
# size comes from) and the whole step the window makes (encoding, then
# decoding the picture it shows), leaving out its start-up. cjpeg is timed
# as a whole program reading the binary PPM. Medians over RUNS runs.
set -eu
default_runs=5
. "$(dirname "$0")/jpeg-photo.sh"
printf 'quality\tcjpeg ms\tsize ms\tratio\tstep ms\tratio\tbytes (cjpeg)\n'
for q in 40 50 60 70 80 90 100; do
  : >"$work/c.ms"; : >"$work/s.ms"; : >"$work/p.ms"
  i=0
  while [ $i -lt "$runs" ]; do
    t0=$(now)
    cjpeg -quality $q -outfile "$work/preview.jpg" "$work/photo.ppm"
    t1=$(now)
    awk "BEGIN { printf \"%.1f\n\", ($t1 - $t0) / 1000000 }" >>"$work/c.ms"
    "$bench" --preview "$work/photo.ppm" $q >"$work/p.out"
    cut -d' ' -f2 "$work/p.out" >>"$work/s.ms"
    cut -d' ' -f3 "$work/p.out" >>"$work/p.ms"
    i=$((i + 1))
  done
  c=$(median <"$work/c.ms"); s=$(median <"$work/s.ms"); p=$(median <"$work/p.ms")
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s (%s)\n' $q "$c" "$s" "$(awk "BEGIN { printf \"%.3f\", $s / $c }")" "$p" \
    "$(awk "BEGIN { printf \"%.3f\", $p / $c }")" "$(cut -d' ' -f4 "$work/p.out")" "$(wc -c <"$work/preview.jpg")"
done
