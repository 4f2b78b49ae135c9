#!/bin/sh
# Makes the files the opening tests read, with tools nobody here wrote:
# ImageMagick, libjpeg's cjpeg, icoutils' icotool, the mingw-w64 resource
# compiler and linker.
#   make-opening-fixtures.sh OUTDIR
set -eu
out=$1
mkdir -p "$out"
cd "$out"
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert

# A photograph-like JPEG with an upper-case extension, and the same as .jpeg.
$IM -seed 5 -size 61x43 plasma:fractal -depth 8 photo.ppm
cjpeg -quality 90 -outfile A.JPG photo.ppm
cp A.JPG photo.jpeg
# Three frames: lime, red, blue.
$IM -size 16x12 xc:lime xc:red xc:blue frames.gif
# An icon of 16 and 32 pixels, no 48: a blue square whose left half is
# transparent at 32, all red at 16.
$IM -size 32x32 xc:none -fill blue -draw 'rectangle 16,0 31,31' half32.png
$IM -size 16x16 xc:red red16.png
icotool -c -o nofortyeight.ico -b 32 red16.png -b 32 half32.png
# Program files: one icon (an orange square), and none.
$IM -size 32x32 xc:orange orange32.png
icotool -c -o orange.ico orange32.png
echo '1 ICON "orange.ico"' > one.rc
echo 'int main(void) { return 0; }' > main.c
x86_64-w64-mingw32-windres one.rc -O coff -o one.res
x86_64-w64-mingw32-gcc -o oneicon.exe main.c one.res
x86_64-w64-mingw32-gcc -o noicons.exe main.c
# What the picture dialog brings in: PNG with alpha, a 16-bit TIFF, WebP.
$IM -size 20x10 xc:none -fill 'rgba(0,0,255,1)' -draw 'rectangle 10,0 19,9' alpha.png
$IM -size 24x16 gradient:red-blue -depth 16 deep.tif
$IM -size 18x14 xc:lime -define webp:lossless=true lime.webp
rm -f photo.ppm main.c one.rc one.res orange.ico orange32.png half32.png red16.png
