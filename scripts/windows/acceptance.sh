#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows/acceptance.sh DIR: what a person does with the Windows
# build that ./package windows left in DIR, under wine64 in Xvfb, as a
# Windows user has it: fresh prefixes whose fontconfig offers no Linux font
# (wine's own Tahoma and Courier are all there is, as on Windows nothing
# but what the program brings is Liberation), a Russian user locale (an
# English one for the installer's English), and no LANG, LC_ALL or
# LC_NUMERIC in the programs' environment. wine takes the Windows user
# locale from LC_MESSAGES and the system's from LC_CTYPE, so those two are
# set (and reach the programs, which read neither); their locales are
# generated when missing (localedef, as root). Screenshots and files go to
# DIR/acceptance/.
#   1. the prefix has no Liberation font and a decimal comma, the programs
#      no LANG, LC_ALL or LC_NUMERIC;
#   2. the installer speaks Russian there and English in an English prefix
#      (screenshots), then installs silently (/S): programs, fonts with
#      their licence, Start-menu entry, the .hex association, App Paths,
#      and the programs' icon, version and manifest;
#   3. the installed window opens a file with a Cyrillic name given on its
#      command line, the pulses field and defaults.txt with "6,00"; a
#      setting is changed; "Записать в файл" writes a new file; another
#      change; "Перезаписать файл" writes it again;
#   4. the file written turns read-only: a rewrite fails in Russian, naming
#      the file with backslashes, in the window (screenshot) and in the CLI,
#      and leaves the file as it was;
#   5. the console's code page (866) is the same after cruiseconf-cli ran;
#   6. `start` finds cruiseconf-cli through App Paths;
#   7. the installed cruiseconf-cli.exe converts every Intel HEX sample file
#      of the tests to the same bytes (and the same errors) as the Linux
#      build in build/ (./test or ./run makes it);
#   8. the uninstaller leaves the registry as it was before the install,
#      and nothing of the program but its defaults.txt.
#   CRUISE_DISPLAY=:N  the Xvfb display to take (default: a free one)
set -euo pipefail
cd "$(dirname "$0")/../.."
dir=$(cd "$1" && pwd)
setup=$(ls "$dir"/cruiseconf-*-setup.exe | head -n1)
linux_cli=$PWD/build/src/cli/cruiseconf-cli
[ -x "$linux_cli" ] || { echo "acceptance: build/ has no Linux cruiseconf-cli (run ./test --quick)" >&2; exit 2; }
work=$dir/acceptance
rm -rf "$work"
mkdir -p "$work/files"
# With address space randomisation off, as the test programs run (windows.cmake says why).
wine=(setarch "$(uname -m)" -R /usr/lib/wine/wine64)
server=/usr/lib/wine/wineserver64
failed=0
check() {  # check WHAT COMMAND...: runs COMMAND, says ok or FAILED
  local what=$1; shift
  if "$@" >/dev/null 2>&1; then echo "ok      $what"; else echo "FAILED  $what"; failed=1; fi
}

# A prefix as a Windows user has it: PREFIX ru|en, made on first use.
fonts=$work/fontconfig
mkdir -p "$fonts/fonts" "$fonts/cache"
for f in tahoma.ttf tahomabd.ttf courier.ttf; do
  [ -e /usr/share/wine/fonts/$f ] && ln -sf /usr/share/wine/fonts/$f "$fonts/fonts/$f"
done
cat >"$fonts/fonts.conf" <<XML
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$fonts/fonts</dir><cachedir>$fonts/cache</cachedir></fontconfig>
XML
export FONTCONFIG_FILE=$fonts/fonts.conf WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
for locale in ru_RU en_US; do
  locale -a | grep -qx "$locale.utf8" || localedef -i $locale -c -f UTF-8 $locale.UTF-8
done
# as_user COMMAND...: COMMAND as the user of $WINEPREFIX, whose locale is
# $user_locale.
user_locale=ru_RU.UTF-8
as_user() {
  env -u LANG -u LANGUAGE -u LC_ALL -u LC_NUMERIC -u LC_COLLATE -u LC_TIME -u LC_MONETARY \
    LC_CTYPE=$user_locale LC_MESSAGES=$user_locale "$@"
}
make_prefix() {  # make_prefix PREFIX
  WINEPREFIX=$1 as_user "${wine[@]}" wineboot --init >/dev/null 2>&1 || true
  WINEPREFIX=$1 "$server" -w
}
export WINEPREFIX=$work/wineprefix
make_prefix "$WINEPREFIX"
english=$work/wineprefix-en
user_locale=en_US.UTF-8 make_prefix "$english"

if [ -n "${CRUISE_DISPLAY:-}" ]; then
  Xvfb "$CRUISE_DISPLAY" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  display=$CRUISE_DISPLAY
else
  # Xvfb takes a free display and writes its number.
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.2; done
  display=:$(cat "$work/display")
fi
trap 'kill $xvfb 2>/dev/null || true; "$server" -k 2>/dev/null || true; WINEPREFIX=$english "$server" -k 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 2
shot() { import -window root "$work/$1.png"; echo "shot    $work/$1.png"; }
# xdotool without a window manager warns at every key; the warnings say nothing here.
xdotool() { command xdotool "$@" 2>/dev/null; }
reg_value() { as_user "${wine[@]}" reg query "$@" 2>/dev/null | tr -d '\r'; }

# 1. The prefix: no Liberation font anywhere wine looks, a decimal comma.
check "no Liberation font in the prefix's fontconfig" test -z "$(fc-list | grep -i liberation)"
check "no Liberation font among wine's own" test -z "$(find /usr/share/wine/fonts "$WINEPREFIX/drive_c/windows/Fonts" -iname '*liberation*')"
check "the user locale's decimal separator is a comma" grep -q 'REG_SZ *,$' <(reg_value 'HKCU\Control Panel\International' /v sDecimal)
check "no LANG, LC_ALL or LC_NUMERIC in a program's environment" \
  test -z "$(as_user "${wine[@]}" cmd /c set | tr -d '\r' | grep -E '^(LANG|LC_ALL|LC_NUMERIC)=')"

# 2. The installer's language, then the silent install.
for prefix in "$WINEPREFIX" "$english"; do
  case $prefix in *-en) title='Setup'; lang=en;; *) title='^Установка'; lang=ru;; esac
  case $prefix in *-en) export user_locale=en_US.UTF-8;; *) export user_locale=ru_RU.UTF-8;; esac
  WINEPREFIX=$prefix as_user "${wine[@]}" "$setup" &
  installer=$!
  check "the installer speaks $lang: its window's title matches /$title/" \
    timeout 60 xdotool search --sync --onlyvisible --name "$title"
  sleep 2
  shot "0-installer-$lang"
  kill $installer 2>/dev/null || true
  WINEPREFIX=$prefix "$server" -k 2>/dev/null || true
done
user_locale=ru_RU.UTF-8
reg_before=$work/registry-before
as_user "${wine[@]}" reg export 'HKLM\Software' "Z:$reg_before-hklm.reg" /y >/dev/null
as_user "${wine[@]}" reg export 'HKCR' "Z:$reg_before-hkcr.reg" /y >/dev/null

as_user "${wine[@]}" "$setup" /S
"$server" -w
program="$WINEPREFIX/drive_c/Program Files/cruiseconf"
check "installed cruiseconf.exe and cruiseconf-cli.exe" test -f "$program/cruiseconf.exe" -a -f "$program/cruiseconf-cli.exe"
check "installed Liberation Sans and Mono with the SIL Open Font License" \
  test -f "$program/fonts/LiberationSans-Regular.ttf" -a -f "$program/fonts/LiberationMono-Regular.ttf" \
  -a -n "$(grep -l 'SIL OPEN FONT LICENSE' "$program/fonts/OFL.txt" 2>/dev/null)"
check "Start-menu entry" test -f "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cruise-control configurator.lnk"
check "uninstaller" test -f "$program/uninstall.exe"
for ext in .hex .ihx .ihex; do
  check "$ext opens with cruiseconf" grep -qi "cruiseconf.ihex" <(reg_value "HKCR\\$ext" /ve)
done
check "the file type's command" grep -qi 'cruiseconf.exe' <(reg_value 'HKCR\cruiseconf.ihex\shell\open\command' /ve)
for exe in cruiseconf.exe cruiseconf-cli.exe; do
  check "App Paths: $exe" grep -qi "Program Files\\\\cruiseconf\\\\$exe" \
    <(reg_value "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\$exe" /ve)
  check "$exe has a resource section" grep -q ' \.rsrc ' <(x86_64-w64-mingw32-objdump -h "$program/$exe")
  check "$exe carries its version and manifest" \
    test "$(wrestool -l "$program/$exe" 2>/dev/null | grep -c -e '--type=16 ' -e '--type=24 ')" = 2
done
check "cruiseconf.exe carries its icon" grep -q -e '--type=14 ' <(wrestool -l "$program/cruiseconf.exe")
check "Apps & features shows the version" grep -q "REG_SZ *$(basename "$setup" | sed 's/cruiseconf-\(.*\)-setup.exe/\1/')$" \
  <(reg_value 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\cruiseconf' /v DisplayVersion)
win_cli='C:\Program Files\cruiseconf\cruiseconf-cli.exe'
win_window='C:\Program Files\cruiseconf\cruiseconf.exe'
files_win="Z:$(echo "$work/files" | tr / '\\')"

# 3. The window: a Cyrillic name on its command line, the user locale's
# separator, a change, Write, Rewrite.
source_name='Блок управления.hex'
"$linux_cli" defaults "$work/files/$source_name" >/dev/null
as_user "${wine[@]}" "$win_window" "$files_win\\$source_name" &
window_pid=$!
wid=$(xdotool search --sync --onlyvisible --name 'Cruisecontrol configurator' | head -n1)
sleep 3
shot 1-opened
defaults=$(find "$WINEPREFIX/drive_c" -name defaults.txt | head -n1)
check "defaults.txt holds the pulses with the user locale's comma (6,00)" grep -qx '6,00.\{0,1\}' "${defaults:-/nonexistent}"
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

# 4. The file just written turns read-only: the next rewrite fails in the
# user's language, naming the file as Windows writes paths, and the file
# stays as it was; so does the CLI's save over it.
as_user "${wine[@]}" attrib +r "$files_win\\written.hex" >/dev/null
cp "$work/files/written.hex" "$work/written.before"
xdotool mousemove --window "$wid" 382 164 click --repeat 3 1
xdotool key --window "$wid" ctrl+a
xdotool type --window "$wid" 90
xdotool key --window "$wid" Tab ctrl+s
sleep 3
shot 6-read-only-window
check "the window's rewrite left the read-only file as it was" cmp "$work/files/written.hex" "$work/written.before"
kill "$window_pid" 2>/dev/null || true
"$server" -k 2>/dev/null || true
as_user "${wine[@]}" "$win_cli" set "$files_win\\written.hex" "$files_win\\written.hex" speed_kmh=90 >/dev/null \
  2>"$work/ro.err" || true
tr -d '\r' <"$work/ro.err" >"$work/ro.err.txt"
echo "        the CLI said: $(head -n1 "$work/ro.err.txt")"
check "the CLI's save error names the file with backslashes" grep -qF "$files_win\\written.hex" "$work/ro.err.txt"
# Cyrillic letters are the UTF-8 sequences that lead with D0 or D1.
check "the CLI's save error is in Russian" env LC_ALL=C grep -q $'[\xD0\xD1]' "$work/ro.err.txt"
check "the CLI left the read-only file as it was" cmp "$work/files/written.hex" "$work/written.before"

# 5. The console's code page after the CLI, read by a probe in a console of
# its own (script gives wine a terminal).
printf '#include <windows.h>\n#include <stdio.h>\nint main(void) { printf("cp=%%u\\n", GetConsoleOutputCP()); return 0; }\n' >"$work/files/codepage.c"
x86_64-w64-mingw32-gcc -O2 -o "$work/files/codepage.exe" "$work/files/codepage.c"
sed 's/$/\r/' >"$work/files/codepage.bat" <<BAT
@echo off
chcp 866 >nul
$files_win\\codepage.exe
"$win_cli" --help >nul
$files_win\\codepage.exe
BAT
as_user script -qec "${wine[*]} cmd /c '$files_win\\codepage.bat'" /dev/null |
  sed 's/\x1b\[[?0-9;]*[a-zA-Z]//g' | tr -d '\r' | grep -o 'cp=[0-9]*' >"$work/codepage.txt" || true
echo "        code pages before and after: $(tr '\n' ' ' <"$work/codepage.txt")"
check "the console's code page is 866 again after the CLI" test "$(tr '\n' ' ' <"$work/codepage.txt")" = "cp=866 cp=866 "
"$server" -k 2>/dev/null || true

# 6. The CLI by name, as the Run dialog and `start` find it.
as_user "${wine[@]}" start /wait cruiseconf-cli.exe defaults "$files_win\\by-name.hex" >/dev/null 2>&1 || true
"$server" -w
check "start finds cruiseconf-cli by name (App Paths)" test -f "$work/files/by-name.hex"

# 7. The CLI against the Linux build, sample by sample.
mkdir -p "$work/convert"
for sample in fuzz/*/*/corpus/*.hex; do
  base=$(basename "$sample" .hex)
  for to in hex bin; do
    linux_code=0
    "$linux_cli" convert --to $to "$sample" "$work/convert/$base.linux.$to" 2>"$work/convert/$base.linux.err" || linux_code=$?
    win_code=0
    as_user "${wine[@]}" "$win_cli" convert --to $to "Z:$PWD/$sample" "$files_win\\..\\convert\\$base.win.$to" \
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
"$server" -k 2>/dev/null || true

# 8. The uninstall: the registry as it was, only defaults.txt left behind.
as_user "${wine[@]}" "C:\\Program Files\\cruiseconf\\uninstall.exe" /S
"$server" -w
reg_after=$work/registry-after
as_user "${wine[@]}" reg export 'HKLM\Software' "Z:$reg_after-hklm.reg" /y >/dev/null
as_user "${wine[@]}" reg export 'HKCR' "Z:$reg_after-hkcr.reg" /y >/dev/null
for hive in hklm hkcr; do
  # UTF-16 files; what the uninstaller left, as added lines.
  diff <(iconv -f UTF-16 -t UTF-8 "$reg_before-$hive.reg" | tr -d '\r') \
    <(iconv -f UTF-16 -t UTF-8 "$reg_after-$hive.reg" | tr -d '\r') | grep '^>' | grep -i 'cruiseconf\|\.hex\|\.ihx\|\.ihex\|App Paths' \
    >"$work/registry-left-$hive.txt" || true
  check "the uninstaller took back every $hive key it made" test ! -s "$work/registry-left-$hive.txt"
done
left=$(cd "$WINEPREFIX/drive_c/Program Files" && find cruiseconf -type f 2>/dev/null | grep -v '/defaults\.txt$' || true)
check "the uninstaller removed every file but defaults.txt" test -z "$left"
check "the uninstaller removed the Start-menu entry" test ! -e "$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Cruise-control configurator.lnk"
exit $failed
