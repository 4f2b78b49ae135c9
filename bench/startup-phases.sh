#!/bin/sh
# Where the editor's start-up time goes: RUNS warm starts (11 by default) on
# Xvfb, each traced phase by phase (KORVELIN_STARTUP_TRACE, see
# platform/StartupTrace.h), and for each phase the medians of: the time
# since the launch when it ended, its own length, and the main thread's CPU
# time in it. A phase much longer than its CPU time waited: for the X
# server, the fonts read on their thread, the session bus. "mapped" is the
# main window's map as bench/map-timer.py sees it, the figure that
# bench/compare-startup.sh compares with mtPaint. With KV_STARTUP_FILE
# naming a picture, the editor opens it from the command line, and
# "mapped" is the moment its title names the picture ("picture decoded" and
# "picture opened" are the phases of its opening).
#   bench/startup-phases.sh [BUILD_DIR] [RUNS]   (BUILD_DIR defaults to $KV_BUILD, then build/rel)
set -eu
default_runs=11
. "$(dirname "$0")/startup-common.sh"
work="$build/startup-phases"
mkdir -p "$work"
: >"$work/all.txt"
file=${KV_STARTUP_FILE:-}
[ -z "$file" ] || file=$(cd "$(dirname "$file")" && pwd)/$(basename "$file")
start() {
  rm -rf "$work/app" "$work/trace.txt"
  mkdir -p "$work/app"
  env KORVELIN_APP_FOLDER="$work/app" KORVELIN_STARTUP_TRACE="$work/trace.txt" QT_QPA_PLATFORM=xcb \
    python3 "$top/bench/map-timer.py" --clock ${file:+--title "$(basename "$file" | sed 's/\.[^.]*$//')"} \
    -- "$build/korvelin" ${file:+"$file"}
}
start >/dev/null  # one untimed start: the caches are warm for every timed one
i=0
while [ $i -lt "$runs" ]; do
  clock=$(start)
  # One block per run: "launch" and "mapped" from the timer, the phases
  # from the editor, all on the monotonic clock.
  {
    echo "run $i"
    echo "$clock" | awk '{ printf "%s 0 launch\n%s -1 mapped\n", $1, $2 }'
    cat "$work/trace.txt"
  } >>"$work/all.txt"
  i=$((i + 1))
done
python3 - "$work/all.txt" <<'EOF'
import statistics
import sys

runs, current = [], None
for line in open(sys.argv[1]):
    if line.startswith("run "):
        current = []
        runs.append(current)
        continue
    at, cpu, name = line.rstrip("\n").split(" ", 2)
    current.append((float(at), float(cpu), name))

rows = {}  # name -> [(since launch, length, cpu in it)]
order = []
for run in runs:
    launch = next(at for at, _, name in run if name == "launch")
    mapped = next(at for at, _, name in run if name == "mapped")
    phases = sorted((p for p in run if p[2] not in ("launch", "mapped")), key=lambda p: p[0])
    previous_at, previous_cpu = launch, 0.0
    for at, cpu, name in phases:
        rows.setdefault(name, []).append((at - launch, at - previous_at, cpu - previous_cpu))
        if name not in order:
            order.append(name)
        previous_at, previous_cpu = at, cpu
    rows.setdefault("mapped", []).append((mapped - launch, 0.0, 0.0))

print("phase (as it ends)        since launch   length   main-thread CPU   (medians of %d runs, ms)" % len(runs))
for name in order:
    since, length, cpu = (statistics.median(v) for v in zip(*rows[name]))
    print("%-24s %10.1f %10.1f %12.1f" % (name, since, length, cpu))
print("%-24s %10.1f" % ("mapped", statistics.median(v[0] for v in rows["mapped"])))
EOF
