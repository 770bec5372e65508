#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up of the configurator against a bare Qt window with one button,
# whole processes side by side under Xvfb (one X server for all runs, as a
# desktop session has) or Qt's offscreen platform: wall time by hyperfine,
# peak resident memory by /usr/bin/time. Targets: start-up at most 1.3 times
# the bare window's, peak memory at most the bare window's + 8 MiB. Exits 1
# when a target is missed.
#
#   bench/startup.sh [BUILD_DIR] [ROUNDS]     (default: build, 8)
#   PLATFORM=offscreen bench/startup.sh       (default: xvfb)
#
# Each program shows its window, lets it paint and exits (bench/mainwindow/).
# The two alternate in rounds of hyperfine runs and the medians over all runs
# are compared, so that a load that comes and goes on the machine weighs on
# both alike.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
rounds=${2:-8}

CRUISE_DEPS=bench source "$root/scripts/deps.sh"

cmake --build "$build" --target bench_startup_window bench_startup_bare >/dev/null
window=$build/bench/mainwindow/bench_startup_window
bare=$build/bench/mainwindow/bench_startup_bare
platform=${PLATFORM:-xvfb}

work=$(mktemp -d)
xvfb_pid=
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid"; rm -rf "$work"' EXIT
case $platform in
  offscreen) export QT_QPA_PLATFORM=offscreen ;;
  xvfb)
    # Xvfb picks a free display and writes its number once it takes clients.
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 2; }
    export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb
    ;;
  *) echo "unknown PLATFORM $platform (xvfb or offscreen)" >&2; exit 2 ;;
esac
# The first start of the window creates defaults.txt; warm both up.
hyperfine -N --warmup 5 --runs 2 "$bare" "$window" >/dev/null 2>&1
for ((r = 0; r < rounds; r++)); do
  if ((r % 2)); then order=("$window" "$bare"); else order=("$bare" "$window"); fi
  hyperfine -N --style none --warmup 1 --runs 10 --export-json "$work/round$r.json" "${order[@]}" >/dev/null 2>&1
done

# Peak resident set size in KiB: the highest of five runs each.
peak() {
  local best=0 kib
  for _ in 1 2 3 4 5; do
    kib=$(/usr/bin/time -f %M "$1" 2>&1 >/dev/null | tail -n1)
    [ "$kib" -gt "$best" ] && best=$kib
  done
  echo "$best"
}
bare_kib=$(peak "$bare")
window_kib=$(peak "$window")

python3 - "$work" "$bare" "$window" "$bare_kib" "$window_kib" "$platform" <<'PY'
import glob, json, statistics, sys
work, bare, window = sys.argv[1:4]
bare_kib, window_kib, platform = int(sys.argv[4]), int(sys.argv[5]), sys.argv[6]
times = {bare: [], window: []}
for path in glob.glob(work + "/round*.json"):
    for result in json.load(open(path))["results"]:
        times[result["command"]] += result["times"]
b, w = statistics.median(times[bare]), statistics.median(times[window])
ratio = w / b
extra_mib = (window_kib - bare_kib) / 1024
ok_time, ok_mem = ratio <= 1.3, extra_mib <= 8
print(f"{platform}: start-up (median of {len(times[bare])} runs each)  bare {b*1000:.1f} ms  window {w*1000:.1f} ms"
      f"  ratio {ratio:.2f} (target <= 1.30) {'ok' if ok_time else 'MISSED'}")
print(f"peak RSS  bare {bare_kib/1024:.1f} MiB  window {window_kib/1024:.1f} MiB"
      f"  extra {extra_mib:.1f} MiB (target <= 8) {'ok' if ok_mem else 'MISSED'}")
sys.exit(0 if ok_time and ok_mem else 1)
PY
