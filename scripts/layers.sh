#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/layers.sh [--check] [DIR]: the include graph of src/ by folder, from
# the #include "FOLDER/..." lines: one line "from -> to (N)" an arrow.
# --check prints every include that the layers below do not allow and fails
# when there is one.
#
# The layers, lowest first: a folder may include itself and the folders its
# line names, each of which stands on an earlier line, so the graph has no
# circle. The core (standard library only) is everything above widgets.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

layers='
platform:
hexfile: platform
params: platform hexfile
hexview: platform hexfile
document: platform hexfile params hexview
windowrules:
widgets: windowrules
about: windowrules widgets
mainwindow: platform hexfile params hexview document windowrules widgets about
cli: platform hexfile params hexview document
'

declare -A allowed=()
seen=" "
bad=0
while IFS=: read -r folder below; do
  [ -n "$folder" ] || continue
  for to in $below; do
    if [[ $seen != *" $to "* ]]; then
      echo "scripts/layers.sh: $folder may include $to, which is not on an earlier line" >&2
      bad=1
    fi
    allowed[$folder:$to]=1
  done
  seen+="$folder "
done <<<"$layers"

cd "$root/src"
# file:line:FOLDER for each include of another folder's header
arrows=$(grep -rnoE '^#include "[a-z0-9_]+/' --include='*.h' --include='*.cpp' . |
  sed -E 's#^\./(([^/]+)/[^:]*:[0-9]+):\#include "([a-z0-9_]+)/$#\2 \3 \1#' |
  awk '$1 != $2')

if ((check)); then
  while read -r from to where; do
    [ -n "$from" ] || continue
    if [[ $seen != *" $from "* ]]; then
      echo "src/$where: folder $from is not in the layers of scripts/layers.sh"
      bad=1
    elif [ -z "${allowed[$from:$to]:-}" ]; then
      echo "src/$where: $from includes $to"
      bad=1
    fi
  done <<<"$arrows"
  exit $bad
fi
awk '{ n[$1 " -> " $2]++ } END { for (a in n) printf "%s (%d)\n", a, n[a] }' <<<"$arrows" | sort
exit $bad
