#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/fuzz.sh SECONDS: builds every libFuzzer target of the tree (with ASan
# and UBSan, in build-san, configured as ./test does) and fuzzes each for
# SECONDS, all at once up to one per core, then prints per target the inputs
# executed and the crashes, timeouts and out-of-memory inputs found.
#
# Each target starts from its seed corpus; what it finds goes to
# <build>/fuzz-bench/<target>/ (corpus/, the crashing inputs, log), which is
# emptied at the start. libFuzzer runs in fork mode, so a crash ends only the
# job that hit it and fuzzing goes on; every crashing input is kept.
# FUZZ_BUILD=<folder> uses another build folder. Exit status 1 when anything
# was found.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 1 ] || ! [[ $1 =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: bench/fuzz.sh SECONDS" >&2
  exit 2
fi
seconds=$1
build=${FUZZ_BUILD:-build-san}
jobs=$(nproc)

CRUISE_DEPS=test source scripts/deps.sh
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++-14 -DCRUISE_SANITIZE=ON -DCRUISE_FUZZ=ON \
  -DCRUISE_GUI=ON -DCRUISE_TESTS=ON -DCRUISE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target fuzz_targets

out="$build/fuzz-bench"
rm -rf "$out"
mkdir -p "$out"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

run() {  # name program corpus dict
  local dir="$out/$1" dict=()
  mkdir -p "$dir/corpus"
  [ -n "$4" ] && dict=(-dict="$4")
  "$2" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
    -max_len=4096 -timeout=30 -artifact_prefix="$dir/" "${dict[@]}" "$dir/corpus" "$3" >"$dir/log" 2>&1 || true
}

names=()
running=0
while IFS=$'\t' read -r name program corpus dict; do
  [ -n "$name" ] || continue
  names+=("$name")
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  echo "fuzzing $name for $seconds s"
  run "$name" "$program" "$corpus" "$dict" &
  running=$((running + 1))
done <"$build/fuzz-targets.txt"
wait

count() { find "$dir" -maxdepth 1 -name "$1-*" | wc -l; }
found=0
printf '\n%-22s %8s %14s %10s %8s %9s %5s %8s\n' target seconds executions exec/s crashes timeouts ooms corpus
for name in "${names[@]}"; do
  dir="$out/$name"
  status=$(grep -E '^#[0-9]+: cov:' "$dir/log" | tail -n 1 || true)
  if [ -z "$status" ]; then
    printf '%-22s did not run, see %s\n' "$name" "$dir/log"
    found=1
    continue
  fi
  execs=${status%%:*}
  execs=${execs#\#}
  took=$(grep -oE 'time: [0-9]+s' <<<"$status" | tail -n 1 | grep -oE '[0-9]+')
  crashes=$(($(count crash) + $(count leak)))
  timeouts=$(count timeout)
  ooms=$(count oom)
  [ $((crashes + timeouts + ooms)) -eq 0 ] || found=1
  printf '%-22s %8s %14s %10s %8s %9s %5s %8s\n' "$name" "$took" "$execs" $((execs / (took > 0 ? took : 1))) \
    "$crashes" "$timeouts" "$ooms" "$(find "$dir/corpus" -type f | wc -l)"
done
if [ "$found" -ne 0 ]; then
  echo
  echo "inputs found are in $out/<target>/ (crash-*, leak-*, timeout-*, oom-*), with the log"
fi
exit "$found"
