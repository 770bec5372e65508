#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# install_test.sh BUILD_DIR APP_ID: installs BUILD_DIR into a scratch DESTDIR
# with prefix /usr and checks, in order:
#   the list of installed files;
#   the desktop file, the AppStream data, the MIME package and the man pages
#     with their own validators;
#   that an install without DESTDIR refreshes the desktop's caches of its
#     prefix, and that the desktop then calls *.hex, *.ihx, *.ihex and a
#     file that only starts like Intel HEX by the new type, plain text not,
#     and opens the type with the window;
#   the bash completions: what they offer, and what Tab makes of a line in
#     an interactive bash;
#   the installed programs: --version, and defaults.txt of an installed
#     program kept in the user's folder, never beside it, whether its folder
#     is writable or not (run as root, both are writable to it), and
#     cruiseconf.conf in the user's folder, where README.md and the man page
#     say it is.
set -euo pipefail
build=$1
id=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cruise-install.XXXXXX")
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT
dest=$scratch/dest
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
check() { local what=$1; shift; "$@" >"$scratch/out" 2>&1 || { fail "$what"; cat "$scratch/out" >&2; }; }

DESTDIR=$dest cmake --install "$build" --prefix /usr >/dev/null

# ---- The files ------------------------------------------------------------
expected="usr/bin/cruiseconf
usr/bin/cruiseconf-cli
usr/share/applications/$id.desktop
usr/share/bash-completion/completions/cruiseconf
usr/share/bash-completion/completions/cruiseconf-cli
usr/share/icons/hicolor/256x256/apps/$id.png
usr/share/icons/hicolor/48x48/apps/$id.png
usr/share/icons/hicolor/scalable/apps/$id.svg
usr/share/man/man1/cruiseconf-cli.1.gz
usr/share/man/man1/cruiseconf.1.gz
usr/share/metainfo/$id.metainfo.xml
usr/share/mime/packages/$id.xml"
actual=$(cd "$dest" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)
[ "$actual" = "$(LC_ALL=C sort <<<"$expected")" ] || fail "installed files: $(diff <(echo "$expected" | LC_ALL=C sort) <(echo "$actual") || true)"
for size in 48 256; do
  file -b "$dest/usr/share/icons/hicolor/${size}x$size/apps/$id.png" | grep -q "PNG image data, $size x $size" ||
    fail "icon of $size px"
done

# ---- Validators -------------------------------------------------------------
check "desktop-file-validate" desktop-file-validate "$dest/usr/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$dest/usr/share/metainfo/$id.metainfo.xml"
check "xmllint of the MIME package" xmllint --noout "$dest/usr/share/mime/packages/$id.xml"
check "xmllint of the AppStream data" xmllint --noout "$dest/usr/share/metainfo/$id.metainfo.xml"
# The developer as AppStream 1.0 asks for one, with an id and a name (Debian
# 12's appstreamcli predates the element and only notes it).
developer=$(xmllint --xpath 'string(/component/developer[@id != ""]/name)' "$dest/usr/share/metainfo/$id.metainfo.xml")
[ "$developer" = "The cruiseconf developers" ] || fail "AppStream data: developer '$developer'"
for page in cruiseconf cruiseconf-cli; do
  zcat "$dest/usr/share/man/man1/$page.1.gz" >"$scratch/$page.1"
  warnings=$(LC_ALL=C.UTF-8 groff -man -ww -z -K utf8 -Tutf8 "$scratch/$page.1" 2>&1 || true)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
  grep -q '^\.TH [A-Z-]* 1 "20[0-9][0-9]-[01][0-9]-[0-3][0-9]"' "$scratch/$page.1" || fail "man page $page has no date"
done
grep -q 'defaults\.txt' "$scratch/cruiseconf.1" || fail "cruiseconf.1 says nothing of defaults.txt"

# ---- The type and its application ------------------------------------------
# An install without DESTDIR, as into ~/.local, refreshes the prefix's
# caches itself: the type works with no step of the user's.
live=$scratch/live
check "install into a live prefix" env -u DESTDIR cmake --install "$build" --prefix "$live"
data=$live/share
for cache in mime/mime.cache applications/mimeinfo.cache icons/hicolor/icon-theme.cache; do
  [ -s "$data/$cache" ] || fail "install into a live prefix: no $cache"
done
# Below the prefix, a MIME database of the test's own with freedesktop.org's
# base types alone, so that another program's package on this machine (one
# that gives text/x-ihex a magic of its own, say) cannot change what the
# desktop sees.
base=$scratch/base
mkdir -p "$base/mime/packages"
cp /usr/share/mime/packages/freedesktop.org.xml "$base/mime/packages/"
check "update-mime-database" update-mime-database "$base/mime"
mkdir -p "$scratch/files"
record=':10000000A0A1A2A3A4A5A6A7A8A90232004B00AE56'
for name in unit.hex UNIT.HEX unit.ihx unit.ihex; do printf '%s\n:00000001FF\n' "$record" >"$scratch/files/$name"; done
type_of() {
  XDG_DATA_HOME=$data XDG_DATA_DIRS=$base gio info -a standard::content-type "$1" |
    sed -n 's/^ *standard::content-type: //p'
}
for name in unit.hex UNIT.HEX unit.ihx unit.ihex; do
  got=$(type_of "$scratch/files/$name")
  [ "$got" = text/x-ihex ] || fail "type of $name: '$got', not text/x-ihex"
done
# record COUNT ADDRESS TYPE: a whole record with COUNT data bytes 00, 01, ...,
# its fields written as given (either case).
record() {
  local line=":$1$2$3" sum=$((16#$1 + 16#${2:0:2} + 16#${2:2:2} + 16#$3)) i byte
  for ((i = 0; i < 16#$1; i++)); do
    printf -v byte %02X "$i"
    line+=$byte
    sum=$((sum + i))
  done
  printf '%s%02X' "$line" $(((256 - sum % 256) % 256))
}
# A file without a known extension is known by its first line: a record of
# any type (00 to 05) with hex digits of either case is Intel HEX, text that
# only looks like one at a glance is plain text.
first_lines="text/x-ihex $record
text/x-ihex $(record 08 FFF0 00)
text/x-ihex $(record 9E 0000 00)
text/x-ihex $(record AC 8000 00)
text/x-ihex $(record Bf 0010 00)
text/x-ihex $(record dE 0000 00)
text/x-ihex :0cab10000102030405060708090a0b0ceb
text/x-ihex :00000001FF
text/x-ihex :020000021000EC
text/x-ihex :0400000300001234B3
text/x-ihex :020000040000FA
text/x-ihex :04000005000000CD2A
text/plain :G0000000
text/plain :@@hello
text/plain :gallery of things
text/plain :-) a note, not a record
text/plain :1G000000FF
text/plain :1@000000FF
text/plain :1\`000000FF
text/plain :1g000000FF
text/plain ::0000000FF
text/plain :/0000000FF
text/plain :1/000000FF
text/plain :1:000000FF
text/plain :10000006FF
text/plain :1000000AFF
text/plain :10000010FF
text/plain :1000000/FF
text/plain plain words"
n=0
while read -r expected line; do
  n=$((n + 1))
  printf '%s\n:00000001FF\n' "$line" >"$scratch/files/first-line-$n"
  got=$(type_of "$scratch/files/first-line-$n")
  [ "$got" = "$expected" ] || fail "type of a file starting '$line': '$got', not $expected"
done <<<"$first_lines"
# The desktop lists an application only when its program is on PATH. The
# window must be the default, and recommended for the type itself (not
# only as one more editor of text/plain).
gio_mime() { PATH="$live/bin:$PATH" XDG_DATA_HOME=$data XDG_DATA_DIRS=$base gio mime "$1" 2>&1; }
for type in text/x-ihex text/x-hex; do
  got=$(gio_mime $type | sed -n 1p)
  [[ $got == *"$id.desktop"* ]] || fail "default application of $type: $got"
done
gio_mime text/x-ihex | sed -n '/^Recommended applications:/,$p' | grep -q "$id.desktop" ||
  fail "not recommended for text/x-ihex itself: $(gio_mime text/x-ihex)"

# ---- Completions --------------------------------------------------------------
for program in cruiseconf cruiseconf-cli; do
  bash -c 'shopt -s extglob; source "$1"; complete -p "$2"' _ \
    "$dest/usr/share/bash-completion/completions/$program" "$program" >/dev/null 2>&1 ||
    fail "bash completion of $program"
done
offered=$(cd "$scratch/files" && bash -c 'shopt -s extglob; source "$1"; COMP_WORDS=(cruiseconf ""); COMP_CWORD=1;
  _cruiseconf; printf "%s\n" "${COMPREPLY[@]}"' _ "$dest/usr/share/bash-completion/completions/cruiseconf" |
  LC_ALL=C sort | tr '\n' ' ')
[ "$offered" = "UNIT.HEX unit.hex unit.ihex unit.ihx " ] || fail "completion of cruiseconf: '$offered'"
# cli_offers EXPECTED WORD...: what the completion of cruiseconf-cli offers
# for the words as bash splits them ("table=" is "table" "="), the last one
# being completed.
cli_offers() {
  local expected=$1
  shift
  local got
  got=$(bash -c 'source "$1"; shift; COMP_WORDS=(cruiseconf-cli "$@"); COMP_CWORD=$#;
    _cruiseconf_cli; [ ${#COMPREPLY[@]} -eq 0 ] || printf "%s\n" "${COMPREPLY[@]}"' _ "$dest/usr/share/bash-completion/completions/cruiseconf-cli" "$@" |
    LC_ALL=C sort | tr '\n' ' ')
  [ "$got" = "$expected" ] || fail "completion of cruiseconf-cli $*: '$got', not '$expected'"
}
tables="0 1 2 Динамика Комфорт Норма "
cli_offers "convert crc " c
cli_offers "--from --help --to --wait " convert in.hex out.bin --
cli_offers "table= " set in.hex out.hex ta
cli_offers "$tables" set in.hex out.hex table =
cli_offers "$tables" set in.hex out.hex table = ""
cli_offers "Норма " set in.hex out.hex speed_kmh = 80 table = Н
cli_offers "off on " set in.hex out.hex phase_approximation = o
cli_offers "" set in.hex out.hex speed_kmh = ""
cli_offers "" set in.hex out.hex --byte ""
cli_offers "bin hex " convert in out --to ""
cli_offers "hex " convert in out --from h
cli_offers "bin hex " convert in out --from = ""
cli_offers "" dump in.hex --from ""
# set offers every key the installed program prints for an image, and no other.
env -u XDG_CONFIG_HOME HOME="$scratch/keys-home" XDG_CONFIG_DIRS="$scratch/no-system" \
  "$dest/usr/bin/cruiseconf-cli" defaults "$scratch/keys.hex" >/dev/null || fail "cruiseconf-cli defaults for the keys"
printed=$("$dest/usr/bin/cruiseconf-cli" params "$scratch/keys.hex" | sed -n 's/^\([a-z_]*\): .*/\1=/p' |
  grep -vx 'block=' | LC_ALL=C sort | tr '\n' ' ')
[ -n "$printed" ] || fail "cruiseconf-cli params printed no keys"
cli_offers "$printed" set in.hex out.hex ""
# What a line becomes when Tab is pressed in an interactive bash (in a
# terminal of script's): a file name with a space is quoted, a folder gets
# its slash and no space, as bash completes files. The programs are shell
# functions there that write down the words they are given.
typed=$scratch/typed
mkdir -p "$typed/sub"
: >"$typed/my unit.hex"
cat >"$scratch/bashrc" <<EOF
PS1='$ '
unset HISTFILE
shopt -s extglob
source "$dest/usr/share/bash-completion/completions/cruiseconf"
source "$dest/usr/share/bash-completion/completions/cruiseconf-cli"
words() { printf '[%s]' "\$@" >>"$scratch/words"; echo >>"$scratch/words"; }
cruiseconf() { words "\$@"; }
cruiseconf-cli() { words "\$@"; }
cd "$typed"
EOF
# typed line | the words the program is then given
tab_cases='cruiseconf-cli info my|[info][my unit.hex]
cruiseconf-cli info su|[info][sub/]
cruiseconf-cli set su|[set][sub/]
cruiseconf-cli defaults --defaults-file my|[defaults][--defaults-file][my unit.hex]
cruiseconf my|[my unit.hex]
cruiseconf su|[sub/]'
: >"$scratch/words"
{ cut -d'|' -f1 <<<"$tab_cases" | sed 's/$/\t/'; echo exit; } |
  HOME=$scratch INPUTRC=/dev/null TERM=dumb timeout 20 script -q -e -c "bash --rcfile '$scratch/bashrc' -i" /dev/null >/dev/null ||
  fail "interactive bash for the completions"
n=0
while IFS='|' read -r line expected; do
  n=$((n + 1))
  got=$(sed -n "${n}p" "$scratch/words")
  [ "$got" = "$expected" ] || fail "completion of '$line' + Tab: the program is given '$got', not '$expected'"
done <<<"$tab_cases"

# ---- The installed programs -------------------------------------------------------
bin=$dest/usr/bin
version=$(sed -n 's/^project(cruiseconf VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
[ "$("$bin/cruiseconf" --version)" = "cruiseconf $version" ] || fail "cruiseconf --version"
[ "$("$bin/cruiseconf-cli" --version)" = "cruiseconf-cli $version" ] || fail "cruiseconf-cli --version"

# The window creates the user's defaults.txt at start; it is up once the
# file is there.
start_window() {
  local home=$1
  env -u XDG_CONFIG_HOME HOME="$home" XDG_CONFIG_DIRS="$scratch/no-system" QT_QPA_PLATFORM=offscreen \
    "$bin/cruiseconf" >"$scratch/window.log" 2>&1 &
  local pid=$!
  for _ in $(seq 100); do
    [ -e "$home/.config/cruiseconf/defaults.txt" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}
for mode in writable read-only; do
  [ $mode = writable ] && chmod u+w "$bin" || chmod a-w "$bin"
  home=$scratch/home-$mode
  mkdir -p "$home"
  start_window "$home"
  [ -f "$home/.config/cruiseconf/defaults.txt" ] || { fail "window, $mode folder: no user defaults.txt"; cat "$scratch/window.log" >&2; }
  [ ! -e "$bin/defaults.txt" ] || fail "window, $mode folder: defaults.txt written beside the program"
  printf '2\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6.00\r\n' >"$home/.config/cruiseconf/defaults.txt"
  block=$(env -u XDG_CONFIG_HOME HOME="$home" LC_ALL=C "$bin/cruiseconf-cli" defaults "$scratch/out.hex")
  [ "$block" = "02 32 00 4B 00 82 06 00 00 FF 10 06 00" ] || fail "cli, $mode folder: read '$block'"
  [ ! -e "$bin/defaults.txt" ] || fail "cli, $mode folder: defaults.txt beside the program"
done
chmod u+w "$bin"

# What the window remembers (the recent files among it) goes to
# cruiseconf.conf in the user's configuration folder, wherever defaults.txt
# comes from: here a system-wide one. README.md and the man page name that
# folder in every sentence that names the file.
home=$scratch/home-remembers
system=$scratch/system-config
mkdir -p "$home" "$system/cruiseconf"
printf '2\r\n50\r\n75\r\n60\r\n0\r\n1\r\n10\r\n6.00\r\n' >"$system/cruiseconf/defaults.txt"
printf '%s\n:00000001FF\n' "$record" >"$scratch/files/remembered.hex"
conf=$home/.config/cruiseconf/cruiseconf.conf
env -u XDG_CONFIG_HOME HOME="$home" XDG_CONFIG_DIRS="$system" QT_QPA_PLATFORM=offscreen \
  "$bin/cruiseconf" "$scratch/files/remembered.hex" >"$scratch/window.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  grep -q remembered.hex "$conf" 2>/dev/null && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -q remembered.hex "$conf" 2>/dev/null || { fail "window: no recent file in $conf"; cat "$scratch/window.log" >&2; }
[ -z "$(find "$system" -name cruiseconf.conf)" ] || fail "window: cruiseconf.conf beside the system-wide defaults.txt"
[ ! -e "$home/.config/cruiseconf/defaults.txt" ] || fail "window: a user's defaults.txt beside a system-wide one"
source_dir=$(dirname "$0")/../..
# The sentences of a document (README.md as it stands, a man page as man
# shows it), one a line.
sentences() {
  case $1 in
    *.1) LC_ALL=C.UTF-8 groff -man -Tutf8 -P-cbou "$1" 2>/dev/null ;;
    *) cat "$1" ;;
  esac | tr -s ' \n' '  ' | sed 's/\. /.\n/g'
}
for doc in README.md docs/cruiseconf.1; do
  while IFS= read -r sentence; do
    [[ $sentence == *'$XDG_CONFIG_HOME/cruiseconf/'* ]] ||
      fail "$doc puts cruiseconf.conf elsewhere than the user's configuration folder: $sentence"
  done < <(sentences "$source_dir/$doc" | grep -F 'cruiseconf.conf')
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install checks passed"
