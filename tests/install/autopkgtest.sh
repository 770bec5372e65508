#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# autopkgtest.sh DEB_DIR: the tests of debian/tests/control against the
# packages in DEB_DIR, with autopkgtest's null runner, which installs them
# on this machine itself (apt; as root, through sudo otherwise). Those of
# them that were not installed before are removed again afterwards.
set -euo pipefail
debs=$(cd "$1" && pwd)
debian=$(cd "$(dirname "$0")/../../debian" && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cruise-autopkgtest.XXXXXX")
sudo=
[ "$(id -u)" = 0 ] || sudo=sudo
packages=(cruiseconf cruiseconf-cli)
installed() { dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null | grep -q '^install ok installed'; }
added=()
for package in "${packages[@]}"; do installed "$package" || added+=("$package"); done
cleanup() {
  [ ${#added[@]} -eq 0 ] ||
    $sudo apt-get -o DPkg::Lock::Timeout=900 purge -y -qq "${added[@]}" >/dev/null 2>&1 || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# The tests and the package names are all autopkgtest needs of the source:
# debian/ alone, not the tree with its build folders.
mkdir -p "$scratch/source"
cp -a "$debian" "$scratch/source/"
status=0
$sudo autopkgtest --summary="$scratch/summary" "$debs"/*.deb "$scratch/source/" -- null >"$scratch/log" 2>&1 || status=$?
# 0: every test passed; anything else (2 is a test skipped) fails.
if [ "$status" -ne 0 ]; then
  tail -n 40 "$scratch/log" >&2
  echo "FAIL: autopkgtest (exit status $status): $(cat "$scratch/summary" 2>/dev/null)" >&2
  exit 1
fi
cat "$scratch/summary"
echo "autopkgtest passed"
