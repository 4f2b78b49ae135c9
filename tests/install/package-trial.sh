#!/bin/sh
# Inside the throw-away root: installs the package and tries it as a user
# would. Every line it prints starts with "ok" or "FAILED".
set -u
deb=$1 picture=$2 shot=$3
fail() { echo "FAILED: $*"; [ -n "${DISPLAY:-}" ] && import -window root "$shot" 2>/dev/null; finish 1; }
pids=""
finish() { for p in $pids; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; exit "$1"; }

export DEBIAN_FRONTEND=noninteractive
# The manual's index is not rebuilt for a root that is thrown away.
rm -f /var/lib/man-db/auto-update
apt-get install -y -q --no-install-recommends "$deb" >/tmp/apt.log 2>&1 || { tail -n 20 /tmp/apt.log; fail "apt-get install"; }
echo "ok: installed $(dpkg-query -W -f='${Package} ${Version}' korvelin)"

# A user who can write neither the programs nor their collections.
home=/tmp/home-nobody
mkdir -p "$home" && chown nobody:nogroup "$home"
as_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH=/usr/bin:/bin DISPLAY="${DISPLAY:-}" LANG=C.UTF-8 ASAN_OPTIONS=detect_leaks=0 "$@"
}
as_user korvelin-convert --help >/tmp/help.txt 2>&1 || fail "korvelin-convert --help"
grep -q -- '--quality' /tmp/help.txt || fail "korvelin-convert --help lists no options"
echo "ok: korvelin-convert --help"
as_user man -P cat korvelin-convert 2>/dev/null | grep -q 'korvelin-convert' || fail "man korvelin-convert"
echo "ok: man korvelin-convert"

Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>/tmp/display 2>/tmp/xvfb.log & pids="$pids $!"
for _ in $(seq 50); do [ -s /tmp/display ] && break; sleep 0.1; done
[ -s /tmp/display ] || fail "Xvfb did not start"
export DISPLAY=":$(cat /tmp/display)"
openbox >/dev/null 2>&1 & pids="$pids $!"
sleep 0.5

window_named() {  # waits for a window whose name holds $1 (${2:-100} looks), prints its id
  for _ in $(seq "${2:-100}"); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.2
  done
  return 1
}

chmod 644 "$picture"
as_user korvelin "$picture" >/tmp/editor.log 2>&1 & pids="$pids $!"
main=$(window_named "KORVELIN  $picture") || { tail -n 20 /tmp/editor.log; fail "the editor showed no window on $picture"; }
echo "ok: the editor shows $picture"
work="$home/.local/share/Vostrela/Korvelin"
for _ in $(seq 50); do [ -d "$work/temp/VK undo1" ] && break; sleep 0.1; done
[ -f "$work/temp.bmp" ] && [ -d "$work/temp/VK undo1" ] || fail "no working files in $work"
echo "ok: working files in $work"
# The splash goes when the pointer passes over it.
xdotool mousemove 640 450; sleep 0.3; xdotool mousemove 650 460; sleep 3
xdotool windowactivate "$main" 2>/dev/null; sleep 0.3
xdotool key F2
dialog=$(window_named "Открыть файл") || fail "F2 showed no open dialog"
sleep 0.5
xdotool windowactivate "$dialog" 2>/dev/null; sleep 0.2
# Typed letters outside the keyboard's map are now and then lost under
# load: a name the dialog does not find is typed again.
opened=""
for _ in 1 2 3; do
  xdotool key ctrl+a; xdotool type --delay 250 "Закат.bmp"; sleep 0.3; xdotool key Return
  window_named "KORVELIN  /usr/share/korvelin/Ссылки/Закат.bmp" 25 >/dev/null && { opened=1; break; }
  xdotool key Return; sleep 0.5  # the dialog's "not found"
done
[ -n "$opened" ] || fail "F2 did not open the catalog's picture"
echo "ok: F2 opens the installed catalog"

# Run by root, the installed editor still keeps out of the system's folders.
mkdir -p /tmp/home-root
HOME=/tmp/home-root ASAN_OPTIONS=detect_leaks=0 korvelin >/tmp/editor-root.log 2>&1 & pids="$pids $!"
for _ in $(seq 100); do [ -f /tmp/home-root/.local/share/Vostrela/Korvelin/temp.bmp ] && break; sleep 0.2; done
[ -f /tmp/home-root/.local/share/Vostrela/Korvelin/temp.bmp ] || fail "root's editor kept no working files at home"
[ -e /usr/bin/temp.bmp ] || [ -e /usr/bin/temp ] || [ -e /usr/share/korvelin/temp.bmp ] && fail "working files among the installed ones"
echo "ok: root's editor writes into its home only"
import -window root "$shot" 2>/dev/null
finish 0
