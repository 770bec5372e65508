#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows/installer_check.sh SETUP.exe PREFIX: installs SETUP
# silently in a fresh wine prefix, checks what it registered (the .hex
# types, App Paths for both programs, Apps & features), uninstalls it
# silently and fails unless the registry is as it was before the install
# and nothing of the program is left. ./package windows runs it; the
# acceptance run (acceptance.sh) works the installer's pages and languages.
set -euo pipefail
setup=$(realpath "$1")
rm -rf "$2"
source "$(dirname "$0")/wine.sh" "$2"
failed=0
check() {  # check WHAT COMMAND...: runs COMMAND, says ok or FAILED
  local what=$1; shift
  if "$@" >/dev/null 2>&1; then echo "ok      installer: $what"; else echo "FAILED  installer: $what"; failed=1; fi
}
value() { cruise_wine reg query "$@" 2>/dev/null | tr -d '\r'; }
# The keys of HKLM\Software (HKCR is HKLM\Software\Classes here) as text.
snapshot() {
  cruise_wine reg export 'HKLM\Software' "Z:$1" /y >/dev/null 2>&1
  iconv -f UTF-16 -t UTF-8 "$1" | tr -d '\r' | grep '^\[' | LC_ALL=C sort >"$1.keys"
}
trap '"$CRUISE_WINESERVER" -k 2>/dev/null || true' EXIT

snapshot "$WINEPREFIX/before.reg"
cruise_wine "$setup" /S
"$CRUISE_WINESERVER" -w
app_paths='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths'
for exe in cruiseconf.exe cruiseconf-cli.exe; do
  check "App Paths names $exe" grep -qi "cruiseconf\\\\$exe\$" <(value "$app_paths\\$exe" /ve)
done
for ext in .hex .ihx .ihex; do
  check "$ext offers cruiseconf" grep -q 'cruiseconf.ihex' <(value "HKCR\\$ext\\OpenWithProgids")
done
check "Apps & features lists it" grep -q 'DisplayVersion' \
  <(value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\cruiseconf')

cruise_wine 'C:\Program Files\cruiseconf\uninstall.exe' /S
"$CRUISE_WINESERVER" -w
snapshot "$WINEPREFIX/after.reg"
LC_ALL=C comm -13 "$WINEPREFIX/before.reg.keys" "$WINEPREFIX/after.reg.keys" >"$WINEPREFIX/left.keys"
ours='cruiseconf|\\\.(hex|ihx|ihex)[]\\]'
check "the uninstall leaves no key it made" test -z "$(grep -i -E "$ours" "$WINEPREFIX/left.keys")"
grep -i -E "$ours" "$WINEPREFIX/left.keys" | sed 's/^/        left: /' || true
check "the uninstall leaves no file" test ! -e "$WINEPREFIX/drive_c/Program Files/cruiseconf"
exit $failed
