#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole processes side by side with hyperfine: cruiseconf-cli convert against
# objcopy, srec_cat and bench_floor (the same reads and writes with nothing
# else, bench/floor.c), on a tmpfs and on the disk that holds the build
# folder. Per case it prints ours/floor and objcopy/ours, ratios of median
# times with their spread, and the cost of the two fsyncs on a line of its
# own: the save syncs, the peers do not.
#
# "ours" is the CLI built with CRUISE_STATIC_CLI_RUNTIME=ON (a static PIE),
# in a build folder of its own; the column "shared" is the default build's,
# which loads its shared libraries at every start, and shows what that costs.
#
#   bench/compare.sh                       # builds build/ and build-static/ as needed
#   BUILD_DIR=build-x STATIC_BUILD_DIR=build-y bench/compare.sh
#   ROUNDS=6 RUNS=40 bench/compare.sh      # runs per command = ROUNDS * RUNS
#   FILESYSTEMS=tmpfs bench/compare.sh     # tmpfs, disk, or both (default)
#
# Cases: a 512-byte image; a 1,048,577-byte image made by objcopy (segment
# records, a linear one for the last byte); a 1,048,576-byte image made by
# srec_cat with segment records and 32-byte records (segment addressing
# reaches no further). Read is .hex -> .bin, write is .bin -> .hex.
#
# The commands of a case alternate in ROUNDS hyperfine runs, so that a load
# that comes and goes on the machine weighs on all of them alike. Spread is
# the interquartile range of each command, carried into the ratio. The same
# two ratios of CPU time (user + system) stand beside them: on a machine
# that other work keeps busy they move less than wall time.
# Targets: every tmpfs case within 1.3 times the floor; objcopy/ours at least
# 1.2 for the 512-byte read and write, 5 for the 1 MiB read, 2 for the 1 MiB
# write. The script reports them; it does not fail on them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build = /* ]] || build="$root/$build"
static_build=${STATIC_BUILD_DIR:-build-static}
[[ $static_build = /* ]] || static_build="$root/$static_build"
cli="$static_build/src/cli/cruiseconf-cli"
shared_cli="$build/src/cli/cruiseconf-cli"
floor="$build/bench/bench_floor"
rounds="${ROUNDS:-6}"
runs="${RUNS:-40}"
filesystems="${FILESYSTEMS:-tmpfs disk}"

CRUISE_DEPS=bench source "$root/scripts/deps.sh"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target cruiseconf-cli bench_floor >/dev/null
if [ ! -f "$static_build/build.ninja" ]; then
  cmake -S "$root" -B "$static_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRUISE_STATIC_CLI_RUNTIME=ON \
    -DCRUISE_GUI=OFF -DCRUISE_TESTS=OFF -DCRUISE_BENCH=OFF >/dev/null
fi
cmake --build "$static_build" --target cruiseconf-cli >/dev/null
if ldd "$cli" 2>/dev/null | grep -q "=>"; then
  echo "$cli loads shared libraries: configure $static_build with -DCRUISE_STATIC_CLI_RUNTIME=ON" >&2
  exit 2
fi

work="$(mktemp -d)"
dirs=("$work")
trap 'rm -rf "${dirs[@]}"' EXIT

# Makes the inputs of every case in $1.
make_inputs() {
  cd "$1"
  head -c 512 /dev/urandom >small.bin
  objcopy -I binary -O ihex small.bin small.hex
  head -c 1048577 /dev/urandom >linear.bin
  objcopy -I binary -O ihex linear.bin linear.hex
  head -c 1048576 /dev/urandom >segment.bin
  srec_cat segment.bin -binary -o segment.hex -intel --address-length=3
  grep -q '^:02000002' segment.hex
  cd - >/dev/null
}

# Times one case in folder $1: name $2, input $3, output $4, the srec_cat
# arguments $5 and $6 (input and output format), objcopy's -I and -O in $7
# and $8.
time_case() {
  local dir=$1 name=$2 in=$3 out=$4 srec_in=$5 srec_out=$6 objcopy_in=$7 objcopy_out=$8
  cd "$dir"
  # The floor writes as many bytes as we do.
  "$cli" convert "$in" "ours.$out"
  local size
  size=$(stat -c %s "ours.$out")
  local cmds=(
    "$cli convert $in ours.$out"
    "$shared_cli convert $in shared.$out"
    "objcopy -I $objcopy_in -O $objcopy_out $in objcopy.$out"
    "srec_cat $in $srec_in -o srec.$out $srec_out"
    "$floor $in floor.$out $size"
    "$floor $in floor.$out $size nosync"
  )
  local r order
  for ((r = 0; r < rounds; r++)); do
    # Each round starts with another command.
    order=("${cmds[@]:r%6}" "${cmds[@]:0:r%6}")
    hyperfine -N --style none --warmup 3 --runs "$runs" --export-json "$work/$name.$r.json" "${order[@]}" >/dev/null 2>&1
  done
  # Each converter's output holds the same bytes as ours.
  if [ "$out" = bin ]; then
    cmp "ours.bin" "objcopy.bin"
    cmp "ours.bin" "shared.bin"
    cmp "ours.bin" "srec.bin"
  else
    "$cli" convert "objcopy.hex" check.bin && cmp check.bin "$in"
    "$cli" convert "srec.hex" check.bin && cmp check.bin "$in"
    "$cli" convert "ours.hex" check.bin && cmp check.bin "$in"
    cmp "ours.hex" "shared.hex"
  fi
  cd - >/dev/null
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for fs in $filesystems; do
  case $fs in
    tmpfs) base=/dev/shm ;;
    disk) base=$build ;;
    *) echo "unknown file system $fs (tmpfs or disk)" >&2; exit 2 ;;
  esac
  if [ "$fs" = tmpfs ] && [ "$(stat -f -c %T "$base" 2>/dev/null)" != tmpfs ]; then
    echo "no tmpfs at /dev/shm: skipping tmpfs" >&2
    continue
  fi
  dir="$(mktemp -d -p "$base" cruise-compare-XXXXXX)"
  dirs+=("$dir")
  echo "$fs: $dir ($(stat -f -c %T "$dir"))" >"$work/$fs.where"
  make_inputs "$dir"
  time_case "$dir" "$fs.small.read" small.hex bin -intel -binary ihex binary
  time_case "$dir" "$fs.small.write" small.bin hex -binary -intel binary ihex
  time_case "$dir" "$fs.linear.read" linear.hex bin -intel -binary ihex binary
  time_case "$dir" "$fs.linear.write" linear.bin hex -binary -intel binary ihex
  time_case "$dir" "$fs.segment.read" segment.hex bin -intel -binary ihex binary
  time_case "$dir" "$fs.segment.write" segment.bin hex -binary "-intel --address-length=3" binary ihex
done

echo "load average (1, 5, 15 min): before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work" "$filesystems" "$shared_cli" <<'PY'
import glob, json, math, os, statistics, sys

work, filesystems, shared_cli = sys.argv[1], sys.argv[2].split(), sys.argv[3]
cases = [("small", "512 B"), ("linear", "1 MiB+1 objcopy"), ("segment", "1 MiB srec_cat")]
targets = {("small", "read"): 1.2, ("small", "write"): 1.2, ("linear", "read"): 5.0, ("linear", "write"): 2.0}

def who(command):
    if command.endswith(" nosync"): return "nosync"
    if command.startswith(shared_cli + " "): return "shared"
    return {"cruiseconf-cli": "ours", "objcopy": "objcopy", "srec_cat": "srec_cat",
            "bench_floor": "floor"}[os.path.basename(command.split()[0])]

def load(name):
    times, cpu = {}, {}
    for path in glob.glob(f"{work}/{name}.*.json"):
        for result in json.load(open(path))["results"]:
            times.setdefault(who(result["command"]), []).extend(result["times"])
            cpu.setdefault(who(result["command"]), []).append(result["user"] + result["system"])
    return times, {k: statistics.mean(v) for k, v in cpu.items()}

def stats(t):
    q = statistics.quantiles(t, n=4)
    return statistics.median(t), (q[2] - q[0]) / 2  # median, half the interquartile range

def ratio(a, b):
    (ma, sa), (mb, sb) = a, b
    r = ma / mb
    return r, r * math.hypot(sa / ma, sb / mb)

missed = 0
for fs in filesystems:
    where = f"{work}/{fs}.where"
    if not os.path.exists(where): continue
    print()
    print(open(where).read().strip())
    print(f"{'case':<24}{'ours':>9}{'shared':>9}{'objcopy':>9}{'srec_cat':>10}{'floor':>8}"
          f"{'ours/floor':>16}{'objcopy/ours':>16}{'cpu o/f':>9}{'cpu c/o':>9}  target")
    fsync_lines = []
    for case, label in cases:
        for way in ("read", "write"):
            times, cpu = load(f"{fs}.{case}.{way}")
            s = {k: stats(v) for k, v in times.items()}
            of, ofs = ratio(s["ours"], s["floor"])
            oo, oos = ratio(s["objcopy"], s["ours"])
            notes = []
            if fs == "tmpfs":
                ok = of <= 1.3
                missed += not ok
                notes.append(f"floor<=1.3 {'ok' if ok else 'MISSED'}")
                if (case, way) in targets:
                    ok = oo >= targets[case, way]
                    missed += not ok
                    notes.append(f"objcopy>={targets[case, way]:.1f} {'ok' if ok else 'MISSED'}")
            ms = lambda k: f"{s[k][0] * 1000:.2f}"
            print(f"{label + ' ' + way:<24}{ms('ours'):>9}{ms('shared'):>9}{ms('objcopy'):>9}{ms('srec_cat'):>10}{ms('floor'):>8}"
                  f"{of:>9.2f} ±{ofs:4.2f}{oo:>9.2f} ±{oos:4.2f}"
                  f"{cpu['ours'] / cpu['floor']:>9.2f}{cpu['objcopy'] / cpu['ours']:>9.2f}  {', '.join(notes)}")
            fsync_lines.append(f"{label + ' ' + way:<24}{(s['floor'][0] - s['nosync'][0]) * 1000:>9.2f} ms"
                               f"  (floor {ms('floor')} ms, without fsync {ms('nosync')} ms)")
    print(f"fsync of file and folder, the floor with and without them (times in ms, medians):")
    for line in fsync_lines: print("  " + line)
print()
print("times: medians in ms of wall time; ours: static PIE; shared: the default build;")
print("cpu o/f, cpu c/o: ours/floor and objcopy/ours of mean user + system time, which a loaded")
print("machine disturbs less than wall time (targets are judged on wall time)")
print(f"targets missed: {missed}")
PY
