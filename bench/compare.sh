#!/usr/bin/env bash
# Times whole processes side by side with hyperfine: cruiseconf-cli convert
# against objcopy on the largest image (1,048,577 bytes, about 2.9 MB of
# Intel HEX), both ways, and prints how many times faster cruiseconf-cli is.
#
#   bench/compare.sh                 # builds build/ if needed
#   BUILD_DIR=build-x bench/compare.sh
#   BENCH_TMP=/tmp bench/compare.sh  # files on disk instead of tmpfs
#
# The files live on tmpfs (/dev/shm) unless BENCH_TMP says otherwise: the
# CLI syncs every file it writes and objcopy does not, so on a disk the
# figures would time the disk's flush rather than the programs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build=${BUILD_DIR:-build}
[[ $build = /* ]] || build="$root/$build"
cli="$build/src/cli/cruiseconf-cli"
runs="${RUNS:-40}"

need() {
  command -v "$1" >/dev/null && return 0
  local sudo=
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "installing $2"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "$2"
}
need hyperfine hyperfine
need objcopy binutils

if [ ! -x "$cli" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target cruiseconf-cli >/dev/null

tmp_root="${BENCH_TMP:-/dev/shm}"
[ -d "$tmp_root" ] && [ -w "$tmp_root" ] || tmp_root="${TMPDIR:-/tmp}"
dir="$(mktemp -d -p "$tmp_root" cruise-compare-XXXXXX)"
trap 'rm -rf "$dir"' EXIT
cd "$dir"
head -c 1048577 /dev/urandom >big.bin
objcopy -I binary -O ihex big.bin big.hex
echo "files in $dir ($(stat -f -c %T .)): big.bin $(stat -c %s big.bin) bytes, big.hex $(stat -c %s big.hex) bytes"

# Prints the ratio of the mean times of the two commands timed into $1.
ratio() {
  awk -F, 'NR == 2 { theirs = $2 } NR == 3 { ours = $2 }
           END { printf "%s: cruiseconf-cli %.2f ms, objcopy %.2f ms, %.1f times faster\n",
                 label, ours * 1000, theirs * 1000, theirs / ours }' label="$2" "$1"
}

hyperfine -N --warmup 5 --runs "$runs" --export-csv hex2bin.csv \
  "objcopy -I ihex -O binary big.hex objcopy.bin" \
  "$cli convert big.hex ours.bin"
hyperfine -N --warmup 5 --runs "$runs" --export-csv bin2hex.csv \
  "objcopy -I binary -O ihex big.bin objcopy.hex" \
  "$cli convert big.bin ours.hex"

cmp big.bin objcopy.bin
cmp big.bin ours.bin
"$cli" convert ours.hex check.bin
cmp big.bin check.bin

echo
ratio hex2bin.csv ".hex -> .bin"
ratio bin2hex.csv ".bin -> .hex"
