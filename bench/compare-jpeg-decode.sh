#!/bin/sh
# Decoding the packaged photograph (the wallpaper the README names, or
# $KV_PHOTO) in-process against libjpeg's own djpeg writing it to /dev/null,
# side by side:
#   bench/compare-jpeg-decode.sh [BUILD_DIR] [RUNS]
# Ours: `bench_jpeg --decode`, the time from opening the file to having the
# bitmap (its start-up, loading Qt, left out). djpeg is timed as a whole
# program (it starts in about a millisecond). Medians of RUNS runs in turn.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KV_BUILD:-$top/build/rel}}
runs=${2:-9}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=ON >/dev/null
cmake --build "$build" --target bench_jpeg -j 4 >/dev/null
bench="$build/bench/bench_jpeg"
work="$build/jpeg-compare"
mkdir -p "$work"
now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
jpg=${KV_PHOTO:-/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg}
if [ ! -f "$jpg" ]; then
  echo "$(basename "$0"): $jpg is missing (Debian package lomiri-wallpapers-20.04)" >&2
  exit 1
fi
: >"$work/wall-djpeg.ms"; : >"$work/wall-ours.ms"
djpeg -outfile /dev/null "$jpg"; "$bench" --decode "$jpg" >/dev/null  # warms the page cache
i=0
while [ $i -lt "$runs" ]; do
  t0=$(now)
  djpeg -outfile /dev/null "$jpg"
  t1=$(now)
  awk "BEGIN { printf \"%.1f\n\", ($t1 - $t0) / 1000000 }" >>"$work/wall-djpeg.ms"
  "$bench" --decode "$jpg" >>"$work/wall-ours.ms"
  i=$((i + 1))
done
dj=$(median <"$work/wall-djpeg.ms"); od=$(median <"$work/wall-ours.ms")
djmin=$(sort -n "$work/wall-djpeg.ms" | head -1); odmin=$(sort -n "$work/wall-ours.ms" | head -1)
size=$(identify -format '%w x %h' "$jpg" 2>/dev/null || echo "?")
echo "photo: $jpg ($size); $runs runs, medians"
echo "decode: djpeg to /dev/null ${dj} ms, ours ${od} ms, ratio $(awk "BEGIN { printf \"%.3f\", $od / $dj }")"
# On a busy machine the best runs say more than the medians.
echo "best runs: djpeg ${djmin} ms, ours ${odmin} ms, ratio $(awk "BEGIN { printf \"%.3f\", $odmin / $djmin }")"
printf 'row\tJPEG decode of the wallpaper (%s)\t%s ms\tdjpeg to /dev/null\t%s ms\n' "$size" "$od" "$dj"
