#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Whole processes side by side with hyperfine: cruiseconf-cli convert against
# objcopy, srec_cat, python's intelhex (where python3-intelhex is installed)
# and bench_floor (the same reads and writes with nothing else,
# bench/floor.c), on a tmpfs and on the disk that holds the build folder;
# then 1,000 files of 512 bytes changed by a shell loop of each and by one
# `cruiseconf-cli batch`. Per case it prints ours/floor and objcopy/ours,
# ratios of median times with their spread, the cost of the two fsyncs on a
# line of its own (the save syncs, the peers do not), and at the end the
# table of the targets.
#
# "ours" is the binary users get: the CLI of the .deb, a dynamic PIE with
# BIND_NOW, built here with the package's flags (dpkg-buildflags with
# debian/rules's hardening=+all, CMake's build type None, as dh builds it)
# in a folder of its own, or the one CLI=PATH names (the installed
# /usr/bin/cruiseconf-cli, or build-pkg/cruiseconf-*/obj-*/src/cli/
# cruiseconf-cli after ./package). The column "static" is the CLI built
# with CRUISE_STATIC_CLI_RUNTIME=ON (a static PIE, not what Debian ships),
# which shows what loading the shared C++ runtime costs.
#
#   bench/compare.sh                       # builds what it needs
#   CLI=/usr/bin/cruiseconf-cli bench/compare.sh
#   BUILD_DIR=build-x DEB_BUILD_DIR=build-y STATIC_BUILD_DIR=build-z bench/compare.sh
#   ROUNDS=40 RUNS=5 bench/compare.sh      # runs per command = ROUNDS * RUNS
#   LOOP_ROUNDS=6 LOOP_RUNS=1 bench/compare.sh   # the same for the 1,000 files
#   FILESYSTEMS=tmpfs bench/compare.sh     # tmpfs, disk, or both (default)
#
# Cases: a 512-byte image; a 1,048,577-byte image made by objcopy (segment
# records, a linear one for the last byte); a 1,048,576-byte image made by
# srec_cat with segment records and 32-byte records (segment addressing
# reaches no further). Read is .hex -> .bin, write is .bin -> .hex. The
# 1,000 files are 512-byte default images: the loops run `set F F
# speed_kmh=80` (ours), `objcopy -I ihex -O ihex F F`, the floor and
# /bin/true on each; the batch reads the same set lines.
#
# The commands of a case alternate in many short rounds of hyperfine runs,
# so that a load that comes and goes on the machine (other builds) weighs
# on all of them alike; the load averages before and after are printed. Spread is the interquartile
# range of each command, carried into the ratio. The same two ratios of CPU
# time (user + system) stand beside them: on a machine that other work
# keeps busy they move less than wall time.
# Targets (tmpfs): ours within 1.3 times the floor for the 512-byte read
# and write and 1.5 for the 1 MiB + 1 read; objcopy/ours at least 1.2 for
# the 512-byte read and write, 5 for the 1 MiB read, 2 for the 1 MiB write;
# the batch at least 10 times faster than the shell loop of objcopy. The
# script reports them; it does not fail on them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
absolute() { [[ $1 = /* ]] && echo "$1" || echo "$root/$1"; }
build=$(absolute "${BUILD_DIR:-build}")
deb_build=$(absolute "${DEB_BUILD_DIR:-build-debflags}")
static_build=$(absolute "${STATIC_BUILD_DIR:-build-static}")
floor="$build/bench/bench_floor"
rounds="${ROUNDS:-40}"
runs="${RUNS:-5}"
loop_rounds="${LOOP_ROUNDS:-6}"
loop_runs="${LOOP_RUNS:-1}"
filesystems="${FILESYSTEMS:-tmpfs disk}"

CRUISE_DEPS=bench source "$root/scripts/deps.sh"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target bench_floor >/dev/null
if [ -n "${CLI:-}" ]; then
  cli=$CLI
else
  if [ ! -f "$deb_build/build.ninja" ]; then
    # The flags dh_auto_configure hands CMake for debian/rules.
    (
      export DEB_BUILD_MAINT_OPTIONS=hardening=+all
      eval "$(dpkg-buildflags --export=sh)"
      export CFLAGS="$CFLAGS $CPPFLAGS" CXXFLAGS="$CXXFLAGS $CPPFLAGS" LDFLAGS
      cmake -S "$root" -B "$deb_build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCRUISE_GUI=OFF -DCRUISE_TESTS=OFF \
        -DCRUISE_BENCH=OFF -DCRUISE_FUZZ=OFF -DCRUISE_SANITIZE=OFF >/dev/null
    )
  fi
  cmake --build "$deb_build" --target cruiseconf-cli >/dev/null
  cli="$deb_build/src/cli/cruiseconf-cli"
fi
if ! readelf -d "$cli" | grep -q 'FLAGS_1.*NOW.*PIE'; then
  echo "$cli is not a PIE with BIND_NOW, as the .deb's CLI is" >&2
  exit 2
fi
if [ ! -f "$static_build/build.ninja" ]; then
  cmake -S "$root" -B "$static_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRUISE_STATIC_CLI_RUNTIME=ON \
    -DCRUISE_GUI=OFF -DCRUISE_TESTS=OFF -DCRUISE_BENCH=OFF >/dev/null
fi
cmake --build "$static_build" --target cruiseconf-cli >/dev/null
static_cli="$static_build/src/cli/cruiseconf-cli"
if ldd "$static_cli" 2>/dev/null | grep -q "=>"; then
  echo "$static_cli loads shared libraries: configure $static_build with -DCRUISE_STATIC_CLI_RUNTIME=ON" >&2
  exit 2
fi
# The first python3 that has the module (Debian's, where another comes first on PATH).
intelhex=
for python in python3 /usr/bin/python3; do
  if "$python" -c "import intelhex" 2>/dev/null; then
    intelhex=$python
    break
  fi
done

work="$(mktemp -d)"
dirs=("$work")
trap 'rm -rf "${dirs[@]}"' EXIT

# python's intelhex, as a command: in.hex out.bin or in.bin out.hex.
cat >"$work/ihex_peer.py" <<'PY'
import sys
from intelhex import IntelHex
source, target = sys.argv[1:3]
image = IntelHex()
if source.endswith(".hex"):
    image.loadhex(source)
    image.tobinfile(target)
else:
    image.loadbin(source)
    image.write_hex_file(target)
PY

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
  "$cli" defaults unit.hex >/dev/null
  mkdir many
  local i
  for ((i = 0; i < 1000; i++)); do
    cp unit.hex "many/$i.hex"
    echo "set many/$i.hex many/$i.hex speed_kmh=80"
  done >many.txt
  cd - >/dev/null
}

# Runs hyperfine's commands "$@" in $2 rounds of $3 runs after $4 warm-up
# runs, each round starting with another command; results in
# $work/$1.ROUND.json.
rounds_of() {
  local name=$1 count=$2 each=$3 warmup=$4
  shift 4
  local cmds=("$@") r order n=$#
  for ((r = 0; r < count; r++)); do
    order=("${cmds[@]:r%n}" "${cmds[@]:0:r%n}")
    hyperfine -N --style none --warmup "$warmup" --runs "$each" --export-json "$work/$name.$r.json" "${order[@]}" >/dev/null 2>&1
  done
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
    "$static_cli convert $in static.$out"
    "objcopy -I $objcopy_in -O $objcopy_out $in objcopy.$out"
    "srec_cat $in $srec_in -o srec.$out $srec_out"
    "$floor $in floor.$out $size"
    "$floor $in floor.$out $size nosync"
  )
  [ -n "$intelhex" ] && cmds+=("$intelhex $work/ihex_peer.py $in intelhex.$out")
  rounds_of "$name" "$rounds" "$runs" 1 "${cmds[@]}"
  # Each converter's output holds the same bytes as ours.
  local other
  if [ "$out" = bin ]; then
    for other in objcopy static srec ${intelhex:+intelhex}; do cmp "ours.bin" "$other.bin"; done
  else
    for other in objcopy srec ours ${intelhex:+intelhex}; do
      "$cli" convert "$other.hex" check.bin && cmp check.bin "$in"
    done
    cmp "ours.hex" "static.hex"
  fi
  cd - >/dev/null
}

# The 1,000 files of folder $1: shell loops and the batch.
time_files() {
  local dir=$1 name=$2
  cd "$dir"
  local size
  size=$(stat -c %s unit.hex)
  local cmds=(
    "bash -c 'for f in many/*.hex; do /bin/true \"\$f\"; done'"
    "bash -c 'for f in many/*.hex; do \"\$0\" \"\$f\" \"\$f.out\" $size; done' $floor"
    "bash -c 'for f in many/*.hex; do \"\$0\" set \"\$f\" \"\$f\" speed_kmh=80 >/dev/null; done' $cli"
    "bash -c 'for f in many/*.hex; do \"\$0\" set \"\$f\" \"\$f\" speed_kmh=80 >/dev/null; done' $static_cli"
    "bash -c 'for f in many/*.hex; do objcopy -I ihex -O ihex \"\$f\" \"\$f\"; done'"
  )
  # A CLI=PATH from before the batch verb is timed without it.
  "$cli" batch --help >/dev/null 2>&1 && cmds+=("bash -c '\"\$0\" batch <many.txt >/dev/null' $cli")
  rounds_of "$name" "$loop_rounds" "$loop_runs" 0 "${cmds[@]}"
  # Every file holds the new speed.
  for f in many/*.hex; do "$cli" params "$f"; done | grep -c '^speed_kmh: 80$' | grep -qx 1000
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
  time_files "$dir" "$fs.files"
done

echo "ours: $cli ($(readelf -d "$cli" | grep -o 'Flags: .*'), $(readelf -d "$cli" | grep -c NEEDED) shared libraries)"
echo "static: $static_cli"
echo "load average (1, 5, 15 min): before $load_before, after $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work" "$filesystems" "$cli" "$static_cli" <<'PY'
import glob, json, math, os, statistics, sys

work, filesystems, cli, static_cli = sys.argv[1], sys.argv[2].split(), sys.argv[3], sys.argv[4]
cases = [("small", "512 B"), ("linear", "1 MiB+1 objcopy"), ("segment", "1 MiB srec_cat")]
floor_targets = {("small", "read"): 1.3, ("small", "write"): 1.3, ("linear", "read"): 1.5}
objcopy_targets = {("small", "read"): 1.2, ("small", "write"): 1.2, ("linear", "read"): 5.0, ("linear", "write"): 2.0}
batch_target = 10.0

def who(command):
    if command.endswith(" nosync"): return "nosync"
    words = command.split()
    if words[0] == "bash":
        if '" batch <' in command: return "batch"
        if "/bin/true" in command: return "true"
        if "objcopy" in command: return "objcopy"
        if words[-1] == static_cli: return "static"
        if words[-1] == cli: return "ours"
        return "floor"
    if words[0].endswith("python3"): return "intelhex"
    if command.startswith(static_cli + " "): return "static"
    if command.startswith(cli + " "): return "ours"
    return {"objcopy": "objcopy", "srec_cat": "srec_cat", "bench_floor": "floor"}[os.path.basename(words[0])]

def load(name):
    times, cpu = {}, {}
    for path in glob.glob(f"{work}/{name}.*.json"):
        for result in json.load(open(path))["results"]:
            times.setdefault(who(result["command"]), []).extend(result["times"])
            cpu.setdefault(who(result["command"]), []).append(result["user"] + result["system"])
    return times, {k: statistics.mean(v) for k, v in cpu.items()}

def stats(t):
    if len(t) < 2: return t[0], 0.0
    q = statistics.quantiles(t, n=4)
    return statistics.median(t), (q[2] - q[0]) / 2  # median, half the interquartile range

def ratio(a, b):
    (ma, sa), (mb, sb) = a, b
    r = ma / mb
    return r, r * math.hypot(sa / ma, sb / mb)

def verdict(ok): return "ok" if ok else "MISSED"

missed = 0
summary = []
for fs in filesystems:
    where = f"{work}/{fs}.where"
    if not os.path.exists(where): continue
    print()
    print(open(where).read().strip())
    print(f"{'case':<24}{'ours':>9}{'static':>9}{'objcopy':>9}{'srec_cat':>10}{'intelhex':>10}{'floor':>8}"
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
                if (case, way) in floor_targets:
                    ok = of <= floor_targets[case, way]
                    missed += not ok
                    notes.append(f"floor<={floor_targets[case, way]:.1f} {verdict(ok)}")
                if (case, way) in objcopy_targets:
                    ok = oo >= objcopy_targets[case, way]
                    missed += not ok
                    notes.append(f"objcopy>={objcopy_targets[case, way]:.1f} {verdict(ok)}")
                if (case, way) in floor_targets:
                    summary.append((f"{way} {label}", f"{of:.2f} ±{ofs:.2f}", f"{oo:.2f} ±{oos:.2f}", ", ".join(notes)))
            ms = lambda k: f"{s[k][0] * 1000:.2f}" if k in s else "-"
            print(f"{label + ' ' + way:<24}{ms('ours'):>9}{ms('static'):>9}{ms('objcopy'):>9}{ms('srec_cat'):>10}"
                  f"{ms('intelhex'):>10}{ms('floor'):>8}{of:>9.2f} ±{ofs:4.2f}{oo:>9.2f} ±{oos:4.2f}"
                  f"{cpu['ours'] / cpu['floor']:>9.2f}{cpu['objcopy'] / cpu['ours']:>9.2f}  {', '.join(notes)}")
            fsync_lines.append(f"{label + ' ' + way:<24}{(s['floor'][0] - s['nosync'][0]) * 1000:>9.2f} ms"
                               f"  (floor {ms('floor')} ms, without fsync {ms('nosync')} ms)")
    print(f"fsync of file and folder, the floor with and without them (times in ms, medians):")
    for line in fsync_lines: print("  " + line)

    times, _ = load(f"{fs}.files")
    s = {k: stats(v) for k, v in times.items()}
    # Seconds for the 1,000 files are milliseconds a file.
    per_file = lambda k: s[k][0] - s["true"][0]  # above /bin/true
    print(f"1,000 files of 512 B, ms a file (medians of {len(times['ours'])} runs): "
          + "  ".join(f"{k} {s[k][0]:.3f}" for k in ("true", "floor", "ours", "static", "objcopy", "batch") if k in s))
    print(f"  above /bin/true: ours {per_file('ours'):.3f}, static {per_file('static'):.3f}, "
          f"objcopy {per_file('objcopy'):.3f}, floor {per_file('floor'):.3f}")
    loop, loops = ratio(s["objcopy"], s["ours"])
    print(f"  objcopy loop / ours loop {loop:.2f} ±{loops:.2f}")
    if fs == "tmpfs":
        summary.append(("1,000 files of 512 B in a shell loop", f"{per_file('ours'):.2f} ms a file above /bin/true",
                        f"{loop:.2f} ±{loops:.2f}", ""))
    if "batch" in s:
        bo, bos = ratio(s["objcopy"], s["batch"])
        bl, bls = ratio(s["ours"], s["batch"])
        print(f"  objcopy loop / batch {bo:.1f} ±{bos:.1f}; ours loop / batch {bl:.1f} ±{bls:.1f}")
        if fs == "tmpfs":
            ok = bo >= batch_target
            missed += not ok
            summary.append(("the same as one batch of 1,000 set lines", f"{s['batch'][0]:.3f} ms a file",
                            f"{bo:.1f} ±{bos:.1f} (objcopy loop / batch)", f"batch>={batch_target:.0f} {verdict(ok)}"))
print()
print("times: medians in ms of wall time; ours: the .deb's flags; static: a static PIE;")
print("cpu o/f, cpu c/o: ours/floor and objcopy/ours of mean user + system time, which a loaded")
print("machine disturbs less than wall time (targets are judged on wall time)")
if summary:
    print()
    print("| case (tmpfs, the .deb's cruiseconf-cli) | ours / I/O floor | objcopy / ours | target |")
    print("|---|---|---|---|")
    for row in summary: print("| " + " | ".join(row) + " |")
print(f"targets missed: {missed}")
PY
