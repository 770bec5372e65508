#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./package windows [OUTDIR]: the window and the CLI for 64-bit Windows,
# cross-built with MinGW-w64 against the minimal Qt of scripts/windows/qt.sh
# (built once, then taken from its cache), with the whole test suite run
# under wine64 (the window's tests on the offscreen platform), packed as
#   OUTDIR/cruiseconf-<version>-windows-x64.zip     the folder, run in place
#   OUTDIR/cruiseconf-<version>-setup.exe           the NSIS installer
# A release build in build-winpkg/, its wine prefix inside it. Two builds
# of one commit give the same bytes: file times are the commit's
# (SOURCE_DATE_EPOCH, which rcc and strip take too), the programs' headers
# carry no link time, and the zip's entries are in one order.
#   JOBS=N              build jobs (default 4)
#   CRUISE_REPRODUCE=1  then builds it all again from a copy of the tree in
#                       another folder and fails unless both zips and both
#                       installers are byte for byte the same
set -euo pipefail
cd "$(dirname "$0")/../.."
CRUISE_DEPS=windows source scripts/deps.sh
out=$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)
jobs=${JOBS:-4}
build=$PWD/${CRUISE_WINPKG_BUILD:-build-winpkg}
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null || date -d "$(dpkg-parsechangelog -S Date)" +%s)
fi
export SOURCE_DATE_EPOCH
version=$(sed -n 's/^project(cruiseconf VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mingw=x86_64-w64-mingw32

qt=$(JOBS=$jobs scripts/windows/qt.sh)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCRUISE_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-toolchain.cmake -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCRUISE_GUI=ON -DCRUISE_TESTS=ON -DCRUISE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

# The suite under wine64. Each GoogleTest program leaves its XML report, from
# which the counts are told. The offscreen platform's only system fonts are
# wine's Tahoma and Courier, as Windows has no Liberation fonts: the window's
# tests load those from the build's fonts/, as the program does from its
# folder. (wine keeps QT_* variables from its programs; WINEQT_* reach them
# as QT_*.)
if [ -z "${CRUISE_SKIP_WINE_TESTS:-}" ]; then
  source scripts/windows/wine.sh "$build/wineprefix"
  cruise_wine_up
  results=$build/test-results
  rm -rf "$results"
  mkdir -p "$results"
  GTEST_OUTPUT="xml:Z:$results/" WINEQT_QPA_FONTDIR=Z:/usr/share/wine/fonts \
    ctest --test-dir "$build" --output-on-failure -j "$jobs"
  "$CRUISE_WINESERVER" -k 2>/dev/null || true
  cat "$results"/*.xml | awk '
    /<testsuites / { for (i = 1; i <= NF; ++i) if ($i ~ /^tests=/) { gsub(/[^0-9]/, "", $i); tests += $i } }
    /<testcase / && /result="skipped"/ { ++skipped }
    END { printf "wine64: %d test cases, %d passed, %d skipped\n", tests, tests - skipped, skipped }'
  grep -ho '<skipped message="[^"]*"' "$results"/*.xml |
    sed 's/<skipped message="/  skipped: /; s/"$//; s/&#x0A;/: /g; s/&apos;/'"'"'/g; s/&quot;/"/g' | sort | uniq -c
fi

# The folder: both programs, the Qt and MinGW runtime DLLs they load, the
# platform and style plugins, and Qt's Russian texts for its standard dialogs.
name=cruiseconf-$version-windows-x64
dist=$build/$name
rm -rf "$dist"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations"
cp "$build/src/mainwindow/cruiseconf.exe" "$build/src/cli/cruiseconf-cli.exe" "$dist/"
# Liberation Sans and Mono with their licence (windows.cmake), which the window loads from there.
cp -r "$build/src/mainwindow/fonts" "$dist/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$dist/"
cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dist/styles/"
for dll in libstdc++-6.dll libgcc_s_seh-1.dll; do cp "$($mingw-g++-posix -print-file-name=$dll)" "$dist/"; done
cp "/usr/$mingw/lib/libwinpthread-1.dll" "$dist/"
cp /usr/share/qt6/translations/qtbase_ru.qm "$dist/translations/"
printf '[Paths]\r\nPrefix=.\r\nPlugins=.\r\nTranslations=translations\r\n' >"$dist/qt.conf"
sed 's/$/\r/' COPYING >"$dist/COPYING.txt"
sed 's/$/\r/' >"$dist/README.txt" <<TEXT
cruiseconf $version for Windows: the cruise-control unit's configurator.

cruiseconf.exe       the window; give it a .hex file to open it at start
cruiseconf-cli.exe   the command-line tool (cruiseconf-cli.exe --help)
fonts\\              Liberation Sans and Liberation Mono, which the window is
                     drawn in (SIL Open Font License, fonts\\OFL.txt)

Run it from this folder as it is, or install it with
cruiseconf-$version-setup.exe. defaults.txt is kept beside cruiseconf.exe
while this folder may be written, else in %APPDATA%\\cruiseconf.
TEXT
find "$dist" -name '*.exe' -o -name '*.dll' | xargs $mingw-strip --strip-unneeded
# What Windows reads from the programs (data/windows/): a missing .rsrc
# section would leave them without icon, version and manifest.
for exe in "$dist"/*.exe; do
  $mingw-objdump -h "$exe" | grep -q ' \.rsrc ' || { echo "$exe: no .rsrc section" >&2; exit 1; }
done

# One time, one mode and one order for every entry; the zip's DOS times are
# local times, so in UTC.
find "$dist" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$dist" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$out/$name.zip"
(cd "$build" && find "$name" | LC_ALL=C sort | TZ=UTC zip -qX9 -@ "$out/$name.zip")
makensis -V2 -DVERSION="$version" -DSRC="$dist" -DOUT="$out/cruiseconf-$version-setup.exe" \
  -DICON="$PWD/data/icons/io.github.cruiseconf.Cruiseconf.ico" scripts/windows/installer.nsi
if [ -z "${CRUISE_SKIP_WINE_TESTS:-}" ]; then
  bash scripts/windows/installer_check.sh "$out/cruiseconf-$version-setup.exe" "$build/installer-prefix"
fi
ls -l "$out/$name.zip" "$out/cruiseconf-$version-setup.exe"

# The same commit built again from a copy of the tree elsewhere, its tests
# not run again; the bytes must be the same.
if [ -n "${CRUISE_REPRODUCE:-}" ]; then
  again=$build-again
  rm -rf "$again"
  mkdir -p "$again/tree" "$again/out"
  git ls-files -z 2>/dev/null | xargs -0 cp --parents -t "$again/tree" ||
    find . -mindepth 1 -maxdepth 1 ! -name '.git' ! -name 'build*' -exec cp -a -t "$again/tree" {} +
  CRUISE_REPRODUCE= CRUISE_SKIP_WINE_TESTS=1 CRUISE_SKIP_DEPS=1 CRUISE_WINPKG_BUILD=build \
    bash "$again/tree/scripts/windows/package.sh" "$again/out" >"$again/log" 2>&1 ||
    { tail -n 20 "$again/log" >&2; exit 1; }
  same=1
  for file in "$name.zip" "cruiseconf-$version-setup.exe"; do
    if cmp -s "$out/$file" "$again/out/$file"; then
      echo "reproduced: $file"
    else
      echo "NOT reproduced: $file differs from $again/out/$file" >&2
      same=0
    fi
  done
  if [ $same = 0 ]; then
    mkdir -p "$again/unzipped/1" "$again/unzipped/2"
    unzip -qo "$out/$name.zip" -d "$again/unzipped/1"
    unzip -qo "$again/out/$name.zip" -d "$again/unzipped/2"
    diff -rq "$again/unzipped/1" "$again/unzipped/2" >&2 || true
    exit 1
  fi
fi
