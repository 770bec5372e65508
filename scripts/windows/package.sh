#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# ./package windows [OUTDIR]: the window and the CLI for 64-bit Windows,
# cross-built with MinGW-w64 against the minimal Qt of scripts/windows/qt.sh
# (built once, then taken from its cache), with the whole test suite run
# under wine64 (the window's tests on the offscreen platform), packed as
#   OUTDIR/cruiseconf-<version>-windows-x64.zip     the folder, run in place
#   OUTDIR/cruiseconf-<version>-setup.exe           the NSIS installer
# A release build in build-winpkg/, its wine prefix inside it.
#   JOBS=N   build jobs (default 4)
set -euo pipefail
cd "$(dirname "$0")/../.."
CRUISE_DEPS=windows source scripts/deps.sh
out=$(mkdir -p "${1:-.}" && cd "${1:-.}" && pwd)
jobs=${JOBS:-4}
build=$PWD/build-winpkg
version=$(sed -n 's/^project(cruiseconf VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
mingw=x86_64-w64-mingw32

qt=$(JOBS=$jobs scripts/windows/qt.sh)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCRUISE_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-toolchain.cmake -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCRUISE_GUI=ON -DCRUISE_TESTS=ON -DCRUISE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"

# The suite under wine64. Each GoogleTest program leaves its XML report, from
# which the counts are told; the offscreen platform draws with the fonts the
# layout is measured in.
source scripts/windows/wine.sh "$build/wineprefix"
results=$build/test-results
rm -rf "$results"
mkdir -p "$results"
export GTEST_OUTPUT="xml:Z:$results/"
export QT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/liberation2
ctest --test-dir "$build" --output-on-failure -j "$jobs"
unset GTEST_OUTPUT QT_QPA_FONTDIR
cat "$results"/*.xml | awk '
  /<testsuites / { for (i = 1; i <= NF; ++i) if ($i ~ /^tests=/) { gsub(/[^0-9]/, "", $i); tests += $i } }
  /<testcase / && /result="skipped"/ { ++skipped }
  END { printf "wine64: %d test cases, %d passed, %d skipped\n", tests, tests - skipped, skipped }'
grep -ho '<skipped message="[^"]*"' "$results"/*.xml |
  sed 's/<skipped message="/  skipped: /; s/"$//; s/&#x0A;/: /g; s/&apos;/'"'"'/g; s/&quot;/"/g' | sort | uniq -c

# The folder: both programs, the Qt and MinGW runtime DLLs they load, the
# platform and style plugins, and Qt's Russian texts for its standard dialogs.
name=cruiseconf-$version-windows-x64
dist=$build/$name
rm -rf "$dist"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations"
cp "$build/src/mainwindow/cruiseconf.exe" "$build/src/cli/cruiseconf-cli.exe" "$dist/"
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

Run it from this folder as it is, or install it with
cruiseconf-$version-setup.exe. defaults.txt is kept beside cruiseconf.exe
while this folder may be written, else in %APPDATA%\\cruiseconf.
TEXT
find "$dist" -name '*.exe' -o -name '*.dll' | xargs $mingw-strip --strip-unneeded

rm -f "$out/$name.zip"
(cd "$build" && zip -qr9 "$out/$name.zip" "$name")
makensis -V2 -DVERSION="$version" -DSRC="$dist" -DOUT="$out/cruiseconf-$version-setup.exe" \
  scripts/windows/installer.nsi
ls -l "$out/$name.zip" "$out/cruiseconf-$version-setup.exe"
