#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/spdx.sh [--check] [DIR]: gives every source, build and script file
# under DIR (default: the project) that lacks one an SPDX line at its top,
#   SPDX-License-Identifier: GPL-3.0-or-later
# in the file type's comment syntax: after a "#!" line or an XML
# declaration, before anything else otherwise. The AppStream metadata is
# CC0-1.0, as AppStream asks of it. Files that already name a licence in
# their first lines are left alone, so a second run changes nothing.
# --check changes nothing: it lists the files that lack the line and fails
# when there is one. Build folders (those of debian/ included), .git and
# data files (test fixtures, images, fuzz corpora) are not touched.
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
licence=GPL-3.0-or-later
tag=SPDX-License-Identifier

# The comment style of a file: cpp, hash, roff, xml, or nothing to do.
style_of() {
  local path=$1 name=${1##*/}
  case $name in
    *.cpp | *.cc | *.c | *.h | *.hpp) echo cpp ;;
    CMakeLists.txt | *.cmake | *.sh | *.bash | *.bash-completion | *.py | *.desktop) echo hash ;;
    .clang-format | .clang-tidy | .editorconfig | .gitignore) echo hash ;;
    *.[1-8]) echo roff ;;
    *.xml | *.svg | *.qrc) echo xml ;;
    *) [ "$(head -c 2 "$path" 2>/dev/null | tr -d '\000')" = "#!" ] && echo hash || true ;;
  esac
}

line_for() {
  local style=$1 name=$2 id=$licence
  [[ $name == *.metainfo.xml ]] && id=CC0-1.0
  case $style in
    cpp) echo "// $tag: $id" ;;
    hash) echo "# $tag: $id" ;;
    roff) echo ".\\\" $tag: $id" ;;
    xml) echo "<!-- $tag: $id -->" ;;
  esac
}

# Insert `line` as line `after`+1 of the file, keeping its mode.
insert() {
  local path=$1 after=$2 line=$3 temp
  temp=$(mktemp "$path.spdx.XXXXXX")
  { head -n "$after" "$path"; printf '%s\n' "$line"; tail -n "+$((after + 1))" "$path"; } >"$temp"
  chmod --reference="$path" "$temp"
  mv "$temp" "$path"
}

missing=0
while IFS= read -r -d '' path; do
  style=$(style_of "$path")
  [ -n "$style" ] || continue
  head -n 3 "$path" | grep -q "$tag:" && continue
  missing=$((missing + 1))
  if [ $check = 1 ]; then
    echo "${path#"$root"/}"
    continue
  fi
  first=$(head -n 1 "$path")
  after=0
  [[ $first == '#!'* || $first == '<?xml'* ]] && after=1
  insert "$path" $after "$(line_for "$style" "${path##*/}")"
done < <(find "$root" \( -name .git -o -name 'build*' -o -name .cache -o -name 'obj-*' \
  -o -path "$root/debian/*" -type d ! -path "$root/debian/source" \) -prune -o -type f -print0 | LC_ALL=C sort -z)

if [ $check = 1 ] && [ $missing -gt 0 ]; then
  echo "spdx.sh: $missing file(s) without an SPDX line" >&2
  exit 1
fi
[ $check = 1 ] || echo "spdx.sh: $missing file(s) given an SPDX line"
