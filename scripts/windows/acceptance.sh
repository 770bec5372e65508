#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows/acceptance.sh DIR: what a person does with the Windows
# build that ./package windows left in DIR, under wine64 in Xvfb, in a fresh
# prefix; screenshots and files go to DIR/acceptance/.
#   1. the installer installs silently (/S): program, Start-menu entry, the
#      .hex association;
#   2. the installed window opens a file with a Cyrillic name given on its
#      command line; a setting is changed; "Записать в файл" writes a new
#      file; another change; "Перезаписать файл" writes it again;
#   3. the installed cruiseconf-cli.exe converts every Intel HEX sample file
#      of the tests to the same bytes (and the same errors) as the Linux
#      build in build/ (./test or ./run makes it).
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(cd "$1" && pwd)
setup=$(ls "$dir"/cruiseconf-*-setup.exe | head -n1)
linux_cli=$PWD/build/src/cli/cruiseconf-cli
[ -x "$linux_cli" ] || { echo "acceptance: build/ has no Linux cruiseconf-cli (run ./test --quick)" >&2; exit 2; }
work=$dir/acceptance
rm -rf "$work"
mkdir -p "$work/files"
source scripts/windows/wine.sh "$work/wineprefix"
failed=0
check() {  # check WHAT COMMAND...: runs COMMAND, says ok or FAILED
  local what=$1; shift
  if "$@" >/dev/null 2>&1; then echo "ok      $what"; else echo "FAILED  $what"; failed=1; fi
}

display=:$((100 + $$ % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; /usr/lib/wine/wineserver64 -k 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 2
shot() { import -window root "$work/$1.png"; echo "shot    $work/$1.png"; }

# 1. The silent install.
"$CRUISE_WINE64" "$setup" /S
/usr/lib/wine/wineserver64 -w
program="$WINEPREFIX/drive_c/Program Files/cruiseconf"
check "installed cruiseconf.exe and cruiseconf-cli.exe" test -f "$program/cruiseconf.exe" -a -f "$program/cruiseconf-cli.exe"
check "Start-menu entry" test -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cruise-control configurator.lnk"
check "uninstaller" test -f "$program/uninstall.exe"
for ext in .hex .ihx .ihex; do
  check "$ext opens with cruiseconf" grep -qi "cruiseconf.ihex" <("$CRUISE_WINE64" reg query "HKCR\\$ext" /ve 2>&1)
done
check "the file type's command" grep -qi 'cruiseconf.exe' <("$CRUISE_WINE64" reg query 'HKCR\cruiseconf.ihex\shell\open\command' /ve 2>&1)
win_cli='C:\Program Files\cruiseconf\cruiseconf-cli.exe'
win_window='C:\Program Files\cruiseconf\cruiseconf.exe'
files_win="Z:$(echo "$work/files" | tr / '\\')"

# 2. The window: a Cyrillic name on its command line, a change, Write, Rewrite.
source_name='Блок управления.hex'
"$linux_cli" defaults "$work/files/$source_name" >/dev/null
"$CRUISE_WINE64" "$win_window" "$files_win\\$source_name" &
window_pid=$!
wid=$(xdotool search --sync --onlyvisible --name 'Cruisecontrol configurator' | head -n1)
sleep 3
shot 1-opened
# The speed field (client 382,164): 80 km/h.
xdotool mousemove --window "$wid" 382 164 click --repeat 3 1
xdotool key --window "$wid" ctrl+a
xdotool type --window "$wid" 80
xdotool key --window "$wid" Tab
sleep 1
shot 2-changed
xdotool key --window "$wid" ctrl+alt+s
sleep 3
shot 3-save-dialog
xdotool type "$files_win\\written.hex"
xdotool key Return
sleep 3
shot 4-written
check "Записать в файл wrote written.hex with speed 80" grep -q '^speed_kmh: 80$' <("$linux_cli" params "$work/files/written.hex")
xdotool mousemove --window "$wid" 382 164 click --repeat 3 1
xdotool key --window "$wid" ctrl+a
xdotool type --window "$wid" 120
xdotool key --window "$wid" Tab ctrl+s
sleep 3
shot 5-rewritten
check "Перезаписать файл wrote speed 120 to written.hex" grep -q '^speed_kmh: 120$' <("$linux_cli" params "$work/files/written.hex")
check "the opened file is left as it was" grep -q '^speed_kmh: 60$' <("$linux_cli" params "$work/files/$source_name")
kill "$window_pid" 2>/dev/null || true
/usr/lib/wine/wineserver64 -k 2>/dev/null || true

# 3. The CLI against the Linux build, sample by sample.
mkdir -p "$work/convert"
for sample in fuzz/*/*/corpus/*.hex; do
  base=$(basename "$sample" .hex)
  for to in hex bin; do
    linux_code=0
    "$linux_cli" convert --to $to "$sample" "$work/convert/$base.linux.$to" 2>"$work/convert/$base.linux.err" || linux_code=$?
    win_code=0
    "$CRUISE_WINE64" "$win_cli" convert --to $to "Z:$PWD/$sample" "$files_win\\..\\convert\\$base.win.$to" \
      2>"$work/convert/$base.win.err" || win_code=$?
    same=1
    [ "$linux_code" = "$win_code" ] || same=0
    if [ -f "$work/convert/$base.linux.$to" ] || [ -f "$work/convert/$base.win.$to" ]; then
      cmp -s "$work/convert/$base.linux.$to" "$work/convert/$base.win.$to" || same=0
    fi
    if [ $same = 1 ]; then
      echo "ok      convert --to $to $base (exit $linux_code)"
    else
      echo "FAILED  convert --to $to $base: exit $linux_code / $win_code"
      failed=1
    fi
  done
done
exit $failed
