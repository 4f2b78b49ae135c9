#!/bin/sh
# The package in a throw-away root: this system under an overlay whose
# changes stay in memory, in a mount namespace of its own (run it through
# `unshare --mount --propagation private`). The package is installed there
# with apt-get, and the installed programs are tried as a user who cannot
# write them: korvelin-convert --help, the editor under Xvfb on a BMP, and
# its picture catalog through F2.
# usage: package-root.sh DEB PICTURE.bmp SHOT.png   (exit 77: no overlay here)
set -eu
deb=$1 picture=$2 shot=$3
here=$(cd "$(dirname "$0")" && pwd)
top=$(mktemp -d /tmp/kv-root.XXXXXX)
mount -t tmpfs tmpfs "$top" || exit 77
mkdir "$top/upper" "$top/work" "$top/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$top/upper,workdir=$top/work" "$top/root" || exit 77
root=$top/root
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
chmod 1777 "$root/tmp"
cp "$deb" "$root/tmp/"
cp "$picture" "$root/tmp/picture.bmp"
cp "$here/package-trial.sh" "$root/tmp/"
status=0
chroot "$root" /bin/sh /tmp/package-trial.sh "/tmp/$(basename "$deb")" /tmp/picture.bmp /tmp/shot.png || status=$?
[ -f "$root/tmp/shot.png" ] && cp "$root/tmp/shot.png" "$shot"
exit $status
