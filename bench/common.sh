# Sourced by the side-by-side scripts: installs what is missing, builds the
# Release tree ($KV_BUILD, default build/rel) with the targets named in
# $targets, and makes the packaged photograph ($KV_PHOTO names another) a
# 24-bit BMP once: $photo. $IM is ImageMagick's convert (a plain `convert`
# may be another program).
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps"
build=${KV_BUILD:-$top/build/rel}
IM=/usr/bin/convert
jpg=${KV_PHOTO:-/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKV_BENCH=ON >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" --target $targets -j 4 >/dev/null
work="$build/bench-data"
mkdir -p "$work"
photo="$work/$(basename "$jpg" | sed 's/\.[^.]*$//').bmp"
if [ ! -s "$photo" ]; then
  if [ ! -f "$jpg" ]; then
    echo "$(basename "$0"): $jpg is missing (Debian package lomiri-wallpapers-20.04)" >&2
    exit 1
  fi
  $IM "$jpg" -type TrueColor BMP3:"$photo"
fi
