#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/format.sh [--check] [DIR]: formats every C and C++ file under
# src/, tests/, bench/ and fuzz/ of DIR (default: the project) in place to
# its .clang-format, with clang-format-14 -i.
# --check changes nothing: it lists the files that clang-format-14 would
# change and fails when there is one (the CTest test format_check).
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
if ! command -v clang-format-14 >/dev/null; then
  echo "clang-format-14 not found (scripts/deps.sh installs it with CRUISE_DEPS=test)" >&2
  exit 2
fi

files=()
while IFS= read -r -d '' path; do
  files+=("$path")
done < <(find src tests bench fuzz -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' \
  -o -name '*.hpp' \) -print0 | sort -z)

if [ "$check" = 0 ]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi

# One run over all files; each difference is reported as "FILE:LINE:COL: error: ...".
status=0
report=$(clang-format-14 --dry-run --Werror "${files[@]}" 2>&1) || status=$?
[ "$status" = 0 ] && exit 0
differing=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*-Wclang-format-violations.*/\1/p' | sort -u)
if [ -z "$differing" ]; then
  printf '%s\n' "$report" >&2
  exit "$status"
fi
echo "not formatted as .clang-format asks (scripts/format.sh formats them):" >&2
printf '  %s\n' $differing >&2
exit 1
