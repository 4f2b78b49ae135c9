# Sourced by the JPEG side-by-side scripts, with "$@" their arguments
# [BUILD_DIR] [RUNS] and $default_runs set: sets $top, $build (BUILD_DIR,
# $KV_BUILD or build/rel) and $runs, builds bench_jpeg ($bench) in Release,
# and makes $work/photo.ppm once, the 6000 x 4000 photograph both they and
# cjpeg read ($KV_PHOTO names a picture to use; otherwise ImageMagick's
# plasma stands in for one). Offers now (nanoseconds) and median (of the
# numbers on its input).
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KV_BUILD:-$top/build/rel}}
runs=${2:-$default_runs}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_TESTS=OFF -DKV_BENCH=ON >/dev/null
cmake --build "$build" --target bench_jpeg -j 4 >/dev/null
bench="$build/bench/bench_jpeg"
work="$build/jpeg-compare"
mkdir -p "$work"
IM=/usr/bin/convert  # the ImageMagick one: a plain `convert` may be another program
now() { date +%s%N; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
if [ ! -s "$work/photo.ppm" ]; then
  if [ -n "${KV_PHOTO:-}" ]; then
    $IM "$KV_PHOTO" -resize 6000x4000! -depth 8 "$work/photo.ppm"
  else
    echo "making a 6000 x 4000 photograph (ImageMagick plasma)..." >&2
    $IM -seed 11 -size 6000x4000 plasma:fractal -blur 0x0.6 -depth 8 "$work/photo.ppm"
  fi
fi
