# Sourced by the side-by-side scripts. Sets $top, $build (the Release tree,
# $KV_BUILD or build/rel), $runs (RUNS, default 3) and $IM (ImageMagick's
# convert: a plain `convert` may be another program), installs what is
# missing, and offers:
#   kv_build TARGET...   builds those targets of the Release tree
#   kv_photo             makes the packaged photograph ($KV_PHOTO names
#                        another) a 24-bit BMP once and sets $photo, $work
#   best_ms CMD ARG...   the best wall time in ms of $runs runs of CMD
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps"
build=${KV_BUILD:-$top/build/rel}
runs=${RUNS:-3}
IM=/usr/bin/convert

kv_build() {
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON >/dev/null
  cmake --build "$build" --target "$@" -j 4 >/dev/null
}

kv_photo() {
  jpg=${KV_PHOTO:-/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg}
  work="$build/bench-data"
  mkdir -p "$work"
  photo="$work/$(basename "$jpg" | sed 's/\.[^.]*$//').bmp"
  [ -s "$photo" ] && return 0
  if [ ! -f "$jpg" ]; then
    echo "$(basename "$0"): $jpg is missing (Debian package lomiri-wallpapers-20.04)" >&2
    exit 1
  fi
  $IM "$jpg" -type TrueColor BMP3:"$photo"
}

best_ms() {
  best=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    t0=$(date +%s%N)
    "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    t=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}
