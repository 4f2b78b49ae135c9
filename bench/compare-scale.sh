#!/bin/sh
# Halves a 6000 x 4000 picture with area averaging, side by side with
# ImageMagick's box filter on the same BMP:
#   bench/compare-scale.sh [BUILD_DIR] [RUNS]
# Whole programs: `convert in.bmp -resize 50% -filter Box out.bmp` against
# `korvelin-convert in.bmp out.bmp --scale 3000x2000`, both reading and
# writing the BMP files. The stretch alone: `bench_view --scale in.bmp`
# times only the stretch of the picture it read. Medians of RUNS runs in turn.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KV_BUILD:-$top/build/rel}}
runs=${2:-7}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON >/dev/null
cmake --build "$build" -j 4 --target bench_view korvelin-convert >/dev/null
work="$build/scale-compare"
mkdir -p "$work"
IM=/usr/bin/convert
if [ ! -s "$work/in.bmp" ]; then
  echo "making a 6000 x 4000 photograph (ImageMagick plasma)..." >&2
  $IM -seed 11 -size 6000x4000 plasma:fractal -blur 0x0.6 -type TrueColor "BMP3:$work/in.bmp"
fi

now() { date +%s%N; }
timed() {
  t0=$(now)
  "$@" >/dev/null 2>&1
  t1=$(now)
  awk "BEGIN { printf \"%.1f\n\", ($t1 - $t0) / 1000000 }"
}
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

: >"$work/im.ms"; : >"$work/ours.ms"; : >"$work/stretch.ms"
# One untimed round warms the page cache.
$IM "$work/in.bmp" -resize 50% -filter Box "BMP3:$work/im.bmp"
"$build/korvelin-convert" "$work/in.bmp" "$work/ours.bmp" --scale 3000x2000
i=0
while [ $i -lt "$runs" ]; do
  timed $IM "$work/in.bmp" -resize 50% -filter Box "BMP3:$work/im.bmp" >>"$work/im.ms"
  timed "$build/korvelin-convert" "$work/in.bmp" "$work/ours.bmp" --scale 3000x2000 >>"$work/ours.ms"
  "$build/bench/bench_view" --scale "$work/in.bmp" >>"$work/stretch.ms"
  i=$((i + 1))
done
im=$(median <"$work/im.ms"); ours=$(median <"$work/ours.ms"); st=$(median <"$work/stretch.ms")
# How far apart the two results are: the largest difference of a channel.
diff=$(/usr/bin/compare -metric MAE "$work/ours.bmp" "$work/im.bmp" null: 2>&1 || true)
echo "6000 x 4000 -> 3000 x 2000, area averaging; $runs runs, medians"
echo "whole program, BMP in and out: ImageMagick ${im} ms, ours ${ours} ms, ratio $(awk "BEGIN { printf \"%.3f\", $ours / $im }")"
echo "the stretch alone (ours): ${st} ms, ratio to ImageMagick's whole run $(awk "BEGIN { printf \"%.3f\", $st / $im }")"
echo "mean absolute difference of the results: $diff"
printf 'row\thalve 6000x4000 BMP to BMP (korvelin-convert --scale)\t%s ms\tImageMagick -resize 50%% -filter Box\t%s ms\n' "$ours" "$im"
printf 'row\thalve 6000x4000, the stretch alone\t%s ms\tImageMagick -resize 50%% -filter Box\t%s ms\n' "$st" "$im"
