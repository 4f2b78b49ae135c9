#!/bin/sh
# Memory while drawing: the packaged photograph (about 20 megapixels) opened
# in the editor and in mtPaint, each on an X server of its own with a window
# manager, 30 short strokes drawn with the mouse (xdotool) with the tool each
# starts with, and the peak resident memory (VmHWM) read from /proc. Printed
# in bytes a pixel of the photograph: in all, and above what the same
# program holds when started without a picture (its libraries, fonts and
# windows), and what the strokes add to the peak the opening left.
#   bench/compare-undo-memory.sh      KV_PHOTO=x.jpg names another photograph
set -eu
. "$(dirname "$0")/common.sh"
kv_build korvelin
kv_photo
tmp=$(mktemp -d)
xpid=""
wmpid=""
app=""
finish() {
  [ -n "$app" ] && kill "$app" 2>/dev/null
  [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
  rm -rf "$tmp"
}
trap finish EXIT INT TERM
export DISPLAY=:$((300 + $$ % 300))
# The window on that server: the bench runs everything else off screen.
export QT_QPA_PLATFORM=xcb
Xvfb "$DISPLAY" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
sleep 1
openbox >/dev/null 2>&1 &
wmpid=$!
sleep 0.5
pixels=$(identify -format '%w %h' "$photo" | awk '{ print $1 * $2 }')

kib() { awk -v k="$2" '$1 == k":" { print $2 }' "/proc/$1/status"; }

# Starts "$@" and waits for its window and for its memory to settle (the
# same resident size 1 s apart); sets $app.
start() {
  "$@" >"$tmp/app.log" 2>&1 &
  app=$!
  i=0
  until xdotool search --onlyvisible --pid "$app" >/dev/null 2>&1; do
    i=$((i + 1))
    [ "$i" -lt 120 ] || { echo "no window of $1" >&2; exit 1; }
    sleep 0.5
  done
  xdotool mousemove 800 500; sleep 0.3; xdotool mousemove 810 510
  last=0
  while :; do
    sleep 1
    now=$(kib "$app" VmRSS)
    [ "$now" = "$last" ] && break
    last=$now
  done
}

stop() {
  kill "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  app=""
}

# 30 strokes of 40 x 30 pixels over the middle of the screen, where both
# show the photograph.
strokes() {
  s=0
  while [ "$s" -lt 30 ]; do
    x=$((600 + (s % 6) * 60)); y=$((350 + (s / 6) * 60))
    xdotool mousemove "$x" "$y" mousedown 1; sleep 0.05
    xdotool mousemove $((x + 20)) $((y + 15)); sleep 0.05
    xdotool mousemove $((x + 40)) $((y + 30)); sleep 0.05
    xdotool mouseup 1; sleep 0.4
    s=$((s + 1))
  done
  sleep 2
}

# Prints "<peak KiB> <empty KiB>" for one program: $1 its name, then its
# command line without the picture.
measure() {
  name=$1
  shift
  start "$@"
  empty=$(kib "$app" VmHWM)
  stop
  start "$@" "$photo"
  opened=$(kib "$app" VmRSS)
  openPeak=$(kib "$app" VmHWM)
  strokes
  peak=$(kib "$app" VmHWM)
  stop
  printf '%s: %s KiB started empty, %s KiB with the photograph open (peak %s KiB while opening), peak %s KiB after 30 strokes\n' \
    "$name" "$empty" "$opened" "$openPeak" "$peak" >&2
  echo "$peak $empty $openPeak"
}

export KORVELIN_APP_FOLDER="$tmp/korvelin"
mkdir -p "$KORVELIN_APP_FOLDER"
# The editor keeps its undo folder until it closes: the steps it holds show
# that the strokes were drawn.
kv=$(measure korvelin "$build/korvelin")
steps=$(ls "$KORVELIN_APP_FOLDER"/temp/*/ 2>/dev/null | grep -c -E '^[0-9]+\.(bmp|patch)$' || true)
mt=$(measure mtPaint mtpaint)

perpixel() { awk -v k="$1" -v p="$pixels" 'BEGIN { printf "%.2f", k * 1024 / p }'; }
set -- $kv
kv_peak=$(perpixel "$1"); kv_above=$(perpixel $(($1 - $2))); kv_drawing=$(perpixel $(($1 - $3)))
set -- $mt
mt_peak=$(perpixel "$1"); mt_above=$(perpixel $(($1 - $2))); mt_drawing=$(perpixel $(($1 - $3)))
printf 'photo %s (%s pixels); undo steps the editor recorded: %s\n' "$photo" "$pixels" "$steps"
printf 'peak after 30 strokes: korvelin %s B/px (%s above its start), mtPaint %s B/px (%s above its start)\n' \
  "$kv_peak" "$kv_above" "$mt_peak" "$mt_above"
printf 'row\tpeak memory, 30 strokes on the photograph\t%s B/px\tmtPaint\t%s B/px\n' "$kv_peak" "$mt_peak"
printf 'row\tpeak memory above start, 30 strokes\t%s B/px\tmtPaint\t%s B/px\n' "$kv_above" "$mt_above"
# What the strokes themselves add to the peak the opening left.
printf 'row\tpeak memory the 30 strokes add\t%s B/px\tmtPaint\t%s B/px\n' "$kv_drawing" "$mt_drawing"
