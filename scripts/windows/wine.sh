# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced with a prefix folder: sets up wine64 for running our Windows
# programs in that private prefix, made on first use, without dialogs (no
# Mono or Gecko installer) and without wine's own messages.
#   source scripts/windows/wine.sh PREFIX; cruise_wine program.exe
#   cruise_wine_up; ctest ...     one wineserver for a whole test run
export WINEPREFIX=$1
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
CRUISE_WINE64=/usr/lib/wine/wine64
CRUISE_WINESERVER=/usr/lib/wine/wineserver64
# A program under wine64 with address space randomisation off, as the test
# programs run (windows.cmake says why).
cruise_wine() { setarch "$(uname -m)" -R "$CRUISE_WINE64" "$@"; }
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  cruise_wine wineboot --init >/dev/null 2>&1 || true
  "$CRUISE_WINESERVER" -w || true
fi

# Starts the prefix's wineserver, kept until the shell exits, and the
# prefix's services, all on /dev/null. Left to the tests, the first test
# programs start them: those services then hold the first tests' output
# pipes open until the last test ends (CTest sees them run as long as the
# whole suite, towards their timeout), and the server stops whenever no test
# runs for a moment and is started again by the next, while other tests
# start processes of their own.
cruise_wine_up() {
  "$CRUISE_WINESERVER" -p </dev/null >/dev/null 2>&1
  cruise_wine wineboot </dev/null >/dev/null 2>&1 || true
  trap '"$CRUISE_WINESERVER" -k 2>/dev/null || true' EXIT
}
