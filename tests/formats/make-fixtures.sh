#!/bin/sh
# Makes the picture files the format tests read, with tools nobody here
# wrote: libjpeg's cjpeg/djpeg, ImageMagick, icoutils' icotool and the
# mingw-w64 resource compiler and linker.
#   make-fixtures.sh jpeg|gif|icons OUTDIR
set -eu
what=$1
out=$2
mkdir -p "$out"
cd "$out"
# ImageMagick itself, not a wrapper in the PATH.
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert

need() {
  for t in "$@"; do
    command -v "$t" >/dev/null 2>&1 || { echo "make-fixtures: $t is missing (scripts/install-deps)" >&2; exit 1; }
  done
}

jpeg() {
  need cjpeg djpeg
  # An odd-sized "photograph" so partial blocks and chroma edges are exercised.
  $IM -seed 7 -size 97x61 plasma:fractal -depth 8 photo.ppm
  $IM photo.ppm -colorspace Gray -depth 8 photo.pgm
  cjpeg -outfile default.jpg photo.ppm
  cjpeg -quality 95 -sample 1x1 -outfile s444.jpg photo.ppm
  cjpeg -sample 2x1 -outfile s422.jpg photo.ppm
  cjpeg -progressive -outfile progressive.jpg photo.ppm
  cjpeg -restart 2 -optimize -outfile restart.jpg photo.ppm
  cjpeg -arithmetic -outfile arithmetic.jpg photo.ppm
  cjpeg -rgb -outfile rgb.jpg photo.ppm
  cjpeg -grayscale -outfile grayscale.jpg photo.ppm
  cjpeg -outfile gray1.jpg photo.pgm
  for f in default s444 s422 progressive restart arithmetic rgb; do djpeg -pnm -outfile $f.ref.ppm $f.jpg; done
  for f in grayscale gray1; do djpeg -pnm -outfile $f.ref.pgm $f.jpg; done
  # Reduced decoding, as the viewer's fitted view asks for it.
  for d in 2 4 8; do
    djpeg -scale 1/$d -pnm -outfile default.d$d.ppm default.jpg
    djpeg -scale 1/$d -pnm -outfile progressive.d$d.ppm progressive.jpg
  done
  # CMYK, as Adobe software writes it (inverted, with the Adobe marker).
  $IM photo.ppm -colorspace CMYK -quality 95 cmyk.jpg
  $IM cmyk.jpg -colorspace sRGB -depth 8 cmyk.ref.ppm
}

gif() {
  $IM -seed 3 -size 45x33 plasma:fractal -colors 200 -depth 8 plain.gif
  $IM -seed 4 -size 40x37 plasma:fractal -colors 64 -interlace GIF interlaced.gif
  # Transparency: a red disc on a transparent square.
  $IM -size 24x20 xc:none -fill red -draw 'circle 12,10 12,3' transparent.gif
  # An image smaller than its screen, offset on it.
  $IM -size 10x6 xc:blue -fill yellow -draw 'point 0,0' -repage 30x20+5+3 offset.gif
  # Three frames: only the first one is read.
  $IM -size 16x12 xc:lime xc:red xc:blue animated.gif
  # A 2-colour file.
  $IM -size 20x9 pattern:checkerboard -colors 2 twocolour.gif
  for f in plain interlaced transparent offset animated twocolour; do
    $IM "$f.gif[0]" -background white -flatten -alpha off -depth 8 "$f.ref.ppm"
  done
}

icons() {
  need icotool x86_64-w64-mingw32-windres x86_64-w64-mingw32-gcc
  # Sources: quadrants of four colours with a transparent 3x3 corner; black
  # and yellow for 1 bit; a 32x32 with a half-transparent red half; discs.
  $IM -size 16x16 xc:red -fill lime -draw 'rectangle 8,0 15,7' -fill blue -draw 'rectangle 0,8 7,15' \
      -fill yellow -draw 'rectangle 8,8 15,15' \( -size 3x3 xc:none \) -geometry +0+0 -compose copy -composite quad16.png
  $IM -size 16x16 xc:black -fill yellow -draw 'rectangle 8,0 15,15' \
      \( -size 3x3 xc:none \) -geometry +0+0 -compose copy -composite mono16.png
  $IM -size 32x32 xc:none -fill 'rgba(255,0,0,0.5)' -draw 'rectangle 0,0 15,31' \
      -fill blue -draw 'rectangle 16,0 31,15' half32.png
  for s in 16 32 48 256; do
    $IM -size ${s}x$s xc:none -fill lime -draw "circle $((s/2)),$((s/2)) $((s/2)),$((s/8))" disc$s.png
  done
  $IM -size 24x24 xc:orange orange24.png
  $IM -size 32x32 xc:magenta magenta32.png
  $IM -size 48x48 xc:cyan cyan48.png

  icotool -c -o depth1.ico -b 1 mono16.png
  for b in 4 8 24 32; do icotool -c -o depth$b.ico -b $b quad16.png; done
  icotool -c -o half.ico -b 32 half32.png
  # Sizes and depths to choose from: 16 at 4, 8 and 24 bits, 32 at 32 bits, 48 at 8 bits (cyan).
  icotool -c -o sizes.ico -b 4 quad16.png -b 8 quad16.png -b 24 quad16.png -b 32 half32.png -b 8 cyan48.png
  icotool -c -o png.ico -r disc256.png -b 32 disc16.png
  icotool -c --cursor -X 3 -Y 5 -o arrow.cur quad16.png
  $IM disc16.png disc32.png disc48.png magick.ico
  $IM quad16.png magick.cur

  # Program files: three icon groups, one named and two numbered, in one .rc.
  icotool -c -o orange.ico orange24.png
  icotool -c -o magenta.ico -b 8 magenta32.png -b 32 disc16.png
  icotool -c -o cyan.ico cyan48.png
  cat > icons.rc <<'RC'
7 ICON "cyan.ico"
APPICON ICON "orange.ico"
2 ICON "magenta.ico"
RC
  cat > main.c <<'C'
int main(void) { return 0; }
C
  cat > lib.c <<'C'
int korvelin_fixture(void) { return 42; }
C
  x86_64-w64-mingw32-windres icons.rc -O coff -o icons64.res
  x86_64-w64-mingw32-gcc -o icons64.exe main.c icons64.res
  x86_64-w64-mingw32-gcc -shared -o icons64.dll lib.c icons64.res
  x86_64-w64-mingw32-gcc -o noicons64.exe main.c
  cp icons64.dll icons64.cpl
  cp icons64.exe icons64.scr
  if command -v i686-w64-mingw32-gcc >/dev/null 2>&1; then
    i686-w64-mingw32-windres icons.rc -O coff -o icons32.res
    i686-w64-mingw32-gcc -o icons32.exe main.c icons32.res
  fi
}

"$what"
