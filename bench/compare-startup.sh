#!/bin/sh
# Start-up time of the editor against mtPaint's, side by side on Xvfb: from
# the launch to the mapped main window, warm (one untimed round first), RUNS
# interleaved runs (9 by default), with no file, with a 20-megapixel BMP and
# with a 20-megapixel JPEG (a photograph) on the command line; medians and
# their ratio (ours / mtPaint). With a file, until the mapped window's title
# names it: both programs show their window before they read the picture,
# and both name the picture in their title once it is in (the editor names
# a JPEG's .bmp counterpart, so the name is matched without its extension).
#   bench/compare-startup.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to $KV_BUILD, then build/rel)
# Runs itself under xvfb-run when no X display is set. No window manager:
# the main window's own map is timed (bench/map-timer.py), and a window
# smaller than 400 x 300 (the splash) does not count.
set -eu
default_runs=9
. "$(dirname "$0")/startup-common.sh"
editor="$build/korvelin"
work="$build/startup-compare"
mkdir -p "$work/mtpaint-home"
IM=/usr/bin/convert  # the ImageMagick one: a plain `convert` may be another program
picture="$work/picture-20mp.bmp"
[ -s "$picture" ] || $IM -size 5472x3648 gradient:navy-orange -type TrueColor "BMP3:$picture"
photo="$work/photo-20mp.jpg"
if [ ! -s "$photo" ]; then
  source=/usr/share/backgrounds/Kleiber_by_Lukas_Baubkus.jpg  # Debian package lomiri-wallpapers-20.04
  if [ -f "$source" ]; then
    $IM "$source" -resize 5472x3648! -quality 90 "$photo"
  else
    $IM -seed 11 -size 5472x3648 plasma:fractal -blur 0x0.6 -quality 90 "$photo"
  fi
fi

timer="$top/bench/map-timer.py"
stem() { basename "$1" | sed 's/\.[^.]*$//'; }
# Each run of the editor gets a fresh working folder, as on a first start.
ours() {
  rm -rf "$work/app"
  mkdir -p "$work/app"
  env KORVELIN_APP_FOLDER="$work/app" QT_QPA_PLATFORM=xcb python3 "$timer" ${1:+--title "$(stem "$1")"} -- "$editor" "$@"
}
theirs() { env HOME="$work/mtpaint-home" python3 "$timer" ${1:+--title "$(stem "$1")"} -- mtpaint "$@"; }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

for f in ours theirs ours-file theirs-file ours-jpeg theirs-jpeg; do : >"$work/$f.ms"; done
ours >/dev/null; theirs >/dev/null; ours "$picture" >/dev/null; theirs "$picture" >/dev/null
ours "$photo" >/dev/null; theirs "$photo" >/dev/null
i=0
while [ $i -lt "$runs" ]; do
  ours >>"$work/ours.ms"
  theirs >>"$work/theirs.ms"
  ours "$picture" >>"$work/ours-file.ms"
  theirs "$picture" >>"$work/theirs-file.ms"
  ours "$photo" >>"$work/ours-jpeg.ms"
  theirs "$photo" >>"$work/theirs-jpeg.ms"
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
echo "start-up to the mapped main window, median of $runs warm runs (CPUs $(taskset -pc $$ | sed 's/.*: //')):"
report "no file" ours theirs
report "20-megapixel BMP" ours-file theirs-file
report "20-megapixel JPEG" ours-jpeg theirs-jpeg
