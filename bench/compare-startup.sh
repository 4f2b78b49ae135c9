#!/bin/sh
# Start-up time of the editor against mtPaint's, side by side on Xvfb: from
# the launch to the mapped main window, warm (one untimed round first), RUNS
# interleaved runs (7 by default), with no file and with a 20-megapixel BMP
# on the command line; medians and their ratio (ours / mtPaint). With the
# file, until the mapped window's title names it: mtPaint shows its window
# before it reads the picture, the editor after, and both name the picture
# in their title once it is in.
#   bench/compare-startup.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to $KV_BUILD, then build/rel)
# Runs itself under xvfb-run when no X display is set. No window manager:
# the main window's own map is timed (bench/map-timer.py), and a window
# smaller than 400 x 300 (the splash) does not count.
set -eu
default_runs=7
. "$(dirname "$0")/startup-common.sh"
editor="$build/korvelin"
work="$build/startup-compare"
mkdir -p "$work/mtpaint-home"
IM=/usr/bin/convert  # the ImageMagick one: a plain `convert` may be another program
picture="$work/picture-20mp.bmp"
[ -s "$picture" ] || $IM -size 5472x3648 gradient:navy-orange -type TrueColor "BMP3:$picture"

timer="$top/bench/map-timer.py"
# Each run of the editor gets a fresh working folder, as on a first start.
ours() {
  rm -rf "$work/app"
  mkdir -p "$work/app"
  env KORVELIN_APP_FOLDER="$work/app" QT_QPA_PLATFORM=xcb python3 "$timer" ${1:+--title "$(basename "$1")"} -- "$editor" "$@"
}
theirs() { env HOME="$work/mtpaint-home" python3 "$timer" ${1:+--title "$(basename "$1")"} -- mtpaint "$@"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for f in ours theirs ours-file theirs-file; do : >"$work/$f.ms"; done
ours >/dev/null; theirs >/dev/null; ours "$picture" >/dev/null; theirs "$picture" >/dev/null
i=0
while [ $i -lt "$runs" ]; do
  ours >>"$work/ours.ms"
  theirs >>"$work/theirs.ms"
  ours "$picture" >>"$work/ours-file.ms"
  theirs "$picture" >>"$work/theirs-file.ms"
  i=$((i + 1))
done
# One line for people, one "row" line for scripts/bench's table.
# The machine's speed can drift during a run: besides the ratio of the
# medians, the median of each round's own ratio (the two ran a moment apart).
report() {
  a=$(median <"$work/$2.ms")
  b=$(median <"$work/$3.ms")
  p=$(paste "$work/$2.ms" "$work/$3.ms" | awk '{ print $1 / $2 }' | median)
  awk -v n="$1" -v a="$a" -v b="$b" -v p="$p" 'BEGIN {
    printf "%-26s korvelin %7.1f ms   mtpaint %7.1f ms   ratio %.2fx (per round %.2fx)\n", n, a, b, a / b, p
    printf "row\tstart-up to the mapped window, %s\t%.1f ms\tmtPaint\t%.1f ms\n", n, a, b
  }'
}
echo "start-up to the mapped main window, median of $runs warm runs:"
report "no file" ours theirs
report "20-megapixel BMP" ours-file theirs-file
