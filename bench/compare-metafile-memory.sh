#!/bin/sh
# Peak memory and time of a metafile rendered at 4000 x 3000: a drawing of
# Tango's icons (tango-icon-theme) that LibreOffice turns into a WMF, drawn
# by korvelin-convert as opening does (fivefold, 20000 x 15000, in bands,
# reduced; written as BMP) and by libwmf's wmf2gd (PNG). Peak resident
# memory as GNU time reports it, wall time and CPU time (user and system:
# on a busy machine the wall time says more about the others' load than
# about the work); best of RUNS runs (default 3) each, then the ratios,
# ours to theirs.
#
# KV_BUILD names the Release tree (default build/rel).
set -eu
. "$(dirname "$0")/common.sh"
kv_build korvelin-convert
export QT_QPA_PLATFORM=offscreen
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT INT TERM
svg=/usr/share/icons/Tango/scalable/status/weather-storm.svg
[ -f "$svg" ] || { echo "compare-metafile-memory: $svg is missing (tango-icon-theme)" >&2; exit 1; }
cp "$svg" "$tmp/drawing.svg"
HOME="$tmp" soffice --headless --convert-to wmf --outdir "$tmp" "$tmp/drawing.svg" >/dev/null 2>&1
[ -s "$tmp/drawing.wmf" ] || { echo "compare-metafile-memory: LibreOffice wrote no WMF" >&2; exit 1; }

# best_run CMD ARG...: "<peak KB> <ms> <CPU ms>", the least of each over $runs runs.
best_run() {
  best_kb="" best_ms="" best_cpu=""
  i=0
  while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    t0=$(date +%s%N)
    /usr/bin/time -f '%M %U %S' -o "$tmp/peak" "$@" >/dev/null 2>&1
    t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 ))
    kb=$(tail -n 1 "$tmp/peak" | cut -d' ' -f1)
    cpu=$(tail -n 1 "$tmp/peak" | awk '{ printf "%d", ($2 + $3) * 1000 }')
    if [ -z "$best_cpu" ] || [ "$cpu" -lt "$best_cpu" ]; then best_cpu=$cpu; fi
    if [ -z "$best_ms" ] || [ "$ms" -lt "$best_ms" ]; then best_ms=$ms; fi
    if [ -z "$best_kb" ] || [ "$kb" -lt "$best_kb" ]; then best_kb=$kb; fi
  done
  echo "$best_kb $best_ms $best_cpu"
}

set -- $(best_run "$build/korvelin-convert" "$tmp/drawing.wmf" "$tmp/ours.bmp" --size 4000x3000)
ours_kb=$1 ours_ms=$2 ours_cpu=$3
set -- $(best_run wmf2gd --maxwidth=4000 --maxheight=3000 --maxsize -t png -o "$tmp/wmf2gd.png" "$tmp/drawing.wmf")
theirs_kb=$1 theirs_ms=$2 theirs_cpu=$3
for f in ours.bmp wmf2gd.png; do
  [ -s "$tmp/$f" ] || { echo "compare-metafile-memory: $f was not written" >&2; exit 1; }
done
ours_mb=$(awk "BEGIN { printf \"%.1f\", $ours_kb / 1024 }")
theirs_mb=$(awk "BEGIN { printf \"%.1f\", $theirs_kb / 1024 }")
echo "best of $runs runs, a LibreOffice WMF at 4000 x 3000 (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
echo "korvelin-convert ${ours_mb} MB, ${ours_ms} ms, ${ours_cpu} ms CPU;" \
  "wmf2gd ${theirs_mb} MB, ${theirs_ms} ms, ${theirs_cpu} ms CPU;" \
  "memory ratio $(awk "BEGIN { printf \"%.2f\", $ours_kb / $theirs_kb }")," \
  "time ratio $(awk "BEGIN { printf \"%.2f\", $ours_ms / $theirs_ms }")," \
  "CPU time ratio $(awk "BEGIN { printf \"%.2f\", $ours_cpu / ($theirs_cpu > 0 ? $theirs_cpu : 1) }")"
printf 'row\tLibreOffice WMF at 4000 x 3000, peak memory\t%s MB\twmf2gd\t%s MB\n' "$ours_mb" "$theirs_mb"
printf 'row\tLibreOffice WMF at 4000 x 3000, time\t%s ms\twmf2gd\t%s ms\n' "$ours_ms" "$theirs_ms"
printf 'row\tLibreOffice WMF at 4000 x 3000, CPU time\t%s ms\twmf2gd\t%s ms\n' "$ours_cpu" "$theirs_cpu"
