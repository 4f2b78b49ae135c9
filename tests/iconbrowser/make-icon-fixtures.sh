#!/bin/sh
# Program files with icons for the icon chooser's tests, made with tools
# nobody here wrote: ImageMagick, icoutils' icotool, the mingw-w64 resource
# compiler and linker.
#   make-icon-fixtures.sh OUTDIR
set -eu
out=$1
mkdir -p "$out"
cd "$out"
IM=convert
[ -x /usr/bin/convert ] && IM=/usr/bin/convert
for c in red blue lime yellow orange; do
  $IM -size 32x32 xc:$c $c.png
  icotool -c -o $c.ico $c.png
done
echo 'int main(void) { return 0; }' > main.c
# A library of 120 icons, all orange but the last, which is blue.
: > lib120.rc
i=1
while [ $i -le 119 ]; do echo "$i ICON \"orange.ico\"" >> lib120.rc; i=$((i + 1)); done
echo '120 ICON "blue.ico"' >> lib120.rc
x86_64-w64-mingw32-windres lib120.rc -O coff -o lib120.res
x86_64-w64-mingw32-gcc -shared -o lib120.dll main.c lib120.res
# Two programs of two icons each: red and blue; lime and yellow.
printf '1 ICON "red.ico"\n2 ICON "blue.ico"\n' > redblue.rc
printf '1 ICON "lime.ico"\n2 ICON "yellow.ico"\n' > limeyellow.rc
x86_64-w64-mingw32-windres redblue.rc -O coff -o redblue.res
x86_64-w64-mingw32-windres limeyellow.rc -O coff -o limeyellow.res
x86_64-w64-mingw32-gcc -o redblue.exe main.c redblue.res
x86_64-w64-mingw32-gcc -o limeyellow.exe main.c limeyellow.res
x86_64-w64-mingw32-gcc -o noicons.exe main.c
rm -f ./*.png ./*.rc ./*.res main.c red.ico lime.ico yellow.ico blue.ico
