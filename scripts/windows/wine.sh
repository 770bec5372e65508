# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced with a prefix folder: sets up wine64 for running our Windows
# programs in that private prefix, made on first use, without dialogs (no
# Mono or Gecko installer) and without wine's own messages.
#   source scripts/windows/wine.sh PREFIX; "$CRUISE_WINE64" program.exe
export WINEPREFIX=$1
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
CRUISE_WINE64=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  "$CRUISE_WINE64" wineboot --init >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver64 -w || true
fi
