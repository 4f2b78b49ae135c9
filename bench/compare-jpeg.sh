#!/bin/sh
# Times our JPEG encoder and decoder against libjpeg's own cjpeg and djpeg on
# the same 24-megapixel photograph, side by side:
#   bench/compare-jpeg.sh [BUILD_DIR] [RUNS]    (BUILD_DIR defaults to $KV_BUILD, then build/rel)
# Decoding: djpeg writing the decoded picture to a file, against
#   `bench_jpeg --decode photo.jpg`, which decodes into a bitmap.
# Encoding: cjpeg reading the binary PPM (and the same picture as a BMP) and
#   writing the JPEG file, against
#   `bench_jpeg --encode photo.ppm out.jpg 70`, which reads the PPM into a
#   bitmap and then encodes that bitmap into the file; the encoding (what the
#   editor does with the picture it holds) and reading plus encoding are
#   both reported.
# cjpeg and djpeg are timed as whole programs (they start in about a
# millisecond); bench_jpeg reports its own time from opening its input to the
# finished result, leaving out its start-up (loading Qt), which the editor
# does not pay per picture. The pairs run RUNS times in turn; medians compared.
set -eu
default_runs=9
. "$(dirname "$0")/jpeg-photo.sh"
cjpeg -quality 70 -outfile "$work/photo.jpg" "$work/photo.ppm"
[ -s "$work/photo.bmp" ] || $IM "$work/photo.ppm" -type TrueColor "BMP3:$work/photo.bmp"

# Runs "$@" and prints its wall time in milliseconds.
timed() {
  t0=$(now)
  "$@" >/dev/null
  t1=$(now)
  awk "BEGIN { printf \"%.1f\n\", ($t1 - $t0) / 1000000 }"
}

for f in djpeg djpeg-null ours-decode cjpeg ours-encode ours-read-encode cjpeg-bmp ours-bmp-encode; do : >"$work/$f.ms"; done
# One untimed round warms the page cache.
djpeg -outfile "$work/djpeg.ppm" "$work/photo.jpg"; "$bench" --decode "$work/photo.jpg" >/dev/null
i=0
while [ $i -lt "$runs" ]; do
  rm -f "$work/djpeg.ppm" "$work/theirs.jpg" "$work/ours.jpg"
  timed djpeg -outfile "$work/djpeg.ppm" "$work/photo.jpg" >>"$work/djpeg.ms"
  timed djpeg -outfile /dev/null "$work/photo.jpg" >>"$work/djpeg-null.ms"
  "$bench" --decode "$work/photo.jpg" >>"$work/ours-decode.ms"
  timed cjpeg -quality 70 -outfile "$work/theirs.jpg" "$work/photo.ppm" >>"$work/cjpeg.ms"
  "$bench" --encode "$work/photo.ppm" "$work/ours.jpg" 70 >"$work/encode.out"
  cut -d' ' -f1 "$work/encode.out" >>"$work/ours-read-encode.ms"
  cut -d' ' -f2 "$work/encode.out" >>"$work/ours-encode.ms"
  timed cjpeg -quality 70 -outfile "$work/theirs-bmp.jpg" "$work/photo.bmp" >>"$work/cjpeg-bmp.ms"
  "$bench" --encode "$work/photo.bmp" "$work/ours-bmp.jpg" 70 | cut -d' ' -f1 >>"$work/ours-bmp-encode.ms"
  i=$((i + 1))
done
dj=$(median <"$work/djpeg.ms"); dn=$(median <"$work/djpeg-null.ms"); od=$(median <"$work/ours-decode.ms")
cb=$(median <"$work/cjpeg-bmp.ms"); ob=$(median <"$work/ours-bmp-encode.ms")
cj=$(median <"$work/cjpeg.ms"); oe=$(median <"$work/ours-encode.ms"); ore=$(median <"$work/ours-read-encode.ms")
same=no
cmp -s "$work/ours.jpg" "$work/theirs.jpg" && same=yes
echo "photo: $work/photo.jpg ($(wc -c <"$work/photo.jpg") bytes), 6000 x 4000, quality 70; $runs runs, medians"
echo "decode: djpeg ${dj} ms (to /dev/null: ${dn} ms), ours ${od} ms, ratio $(awk "BEGIN { printf \"%.3f\", $od / $dj }")"
echo "encode: cjpeg ${cj} ms, ours ${oe} ms, ratio $(awk "BEGIN { printf \"%.3f\", $oe / $cj }") (same file: $same)"
echo "        ours with reading the PPM into a bitmap first: ${ore} ms, ratio $(awk "BEGIN { printf \"%.3f\", $ore / $cj }")"
echo "encode from the same BMP file: cjpeg ${cb} ms, ours (reading the BMP, then encoding) ${ob} ms, ratio $(awk "BEGIN { printf \"%.3f\", $ob / $cb }")"
printf 'row\tJPEG decode 6000 x 4000\t%s ms\tdjpeg\t%s ms\n' "$od" "$dj"
printf 'row\tJPEG encode 6000 x 4000, quality 70\t%s ms\tcjpeg\t%s ms\n' "$oe" "$cj"
printf 'row\tJPEG encode from BMP, quality 70\t%s ms\tcjpeg\t%s ms\n' "$ob" "$cb"
