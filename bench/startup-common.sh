# Sourced by the start-up scripts, with "$@" their arguments [BUILD_DIR]
# [RUNS] and $default_runs set: sets $top, $build (BUILD_DIR, $KV_BUILD or
# build/rel) and $runs, runs the script again under xvfb-run when no X
# display is set, and builds the editor in Release.
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KV_BUILD:-$top/build/rel}}
runs=${2:-$default_runs}
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build" "$runs"
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target korvelin -j 4 >/dev/null
