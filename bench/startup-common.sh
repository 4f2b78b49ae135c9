# Sourced by the start-up scripts, with "$@" their arguments [BUILD_DIR]
# [RUNS] and $default_runs set: sets $top, $build (BUILD_DIR, $KV_BUILD or
# build/rel) and $runs, builds the editor in Release, then runs the script
# again on the CPUs kept quiet for timings (KV_TIMING_CPUS, 12-13 by
# default, where the machine has them; "all" for no pinning) and under
# xvfb-run when no X display is set: the X server, the editor and its peer
# share those CPUs and nothing else.
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-${KV_BUILD:-$top/build/rel}}
runs=${2:-$default_runs}
if [ -z "${KV_STARTUP_STAGE:-}" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build" --target korvelin -j 4 >/dev/null
  export KV_STARTUP_STAGE=built
  cpus=${KV_TIMING_CPUS:-12-13}
  if [ "$cpus" != all ] && taskset -c "$cpus" true 2>/dev/null; then
    exec taskset -c "$cpus" "$0" "$build" "$runs"
  fi
fi
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1600x1000x24" "$0" "$build" "$runs"
fi
