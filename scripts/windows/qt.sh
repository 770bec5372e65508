#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows/qt.sh: builds the minimal Qt for Windows that the window
# needs, once, and prints its install prefix. The source is Debian's
# qt6-base of the same version as the machine's Qt host tools (moc, rcc,
# uic come from qt6-base-dev-tools), fetched with `apt-get source` through a
# private apt state, so that the system's sources and lists stay as they are.
# The build is kept under ${XDG_CACHE_HOME:-~/.cache}/cruiseconf/, one folder
# for each Qt version, compiler and option list; a second run only prints it.
#   JOBS=8 scripts/windows/qt.sh        build jobs (default 4)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
jobs=${JOBS:-4}
version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
compiler=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
# Everything that is not needed is off; tabletevent because Debian's tarball
# drops wintab.h, directwrite3 because qwindows.dll does not link with it
# when direct2d is off. zlib, pcre2, libpng (the window's icon), double-conversion
# and FreeType are Qt's bundled copies: the offscreen platform, which the
# window's tests run on, draws text with FreeType (the windows platform uses
# the system's fonts).
options=(
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_SHARED_LIBS=ON
  -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_xml=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_zstd=OFF -DFEATURE_fontconfig=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_jpeg=OFF -DFEATURE_harfbuzz=OFF
  -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_png=ON -DFEATURE_system_png=OFF
  -DFEATURE_doubleconversion=ON -DFEATURE_system_doubleconversion=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_style_windowsvista=ON
)
key=$(printf '%s\n' "$version" "$compiler" "${options[@]}" "$(cat "$here/mingw-toolchain.cmake")" |
  sha256sum | cut -c1-12)
cache=${XDG_CACHE_HOME:-$HOME/.cache}/cruiseconf
prefix=$cache/qt-${version%%+*}-mingw${compiler}-$key
# Qt's Russian texts for its standard dialogs, where the program looks for
# them (QLibraryInfo's translations folder), from qt6-translations-l10n.
russian() { mkdir -p "$prefix/translations" && cp /usr/share/qt6/translations/qtbase_ru.qm "$prefix/translations/"; }
if [ -f "$prefix/.complete" ]; then
  russian
  echo "$prefix"
  exit 0
fi

work=$cache/qt-src-$key
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/parts"
# deb-src entries for the mirrors and suites the machine already uses.
for f in /etc/apt/sources.list.d/*.sources; do
  [ -e "$f" ] || continue
  sed -n -e 's/^Types:.*/Types: deb-src/p' -e '/^\(URIs\|Suites\|Components\|Signed-By\):/p' -e 's/^$//p' "$f"
  echo
done >"$work/apt/parts/src.sources"
if [ -f /etc/apt/sources.list ]; then
  sed -n 's/^deb \(.*\)/deb-src \1/p' /etc/apt/sources.list >"$work/apt/parts/src.list"
fi
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/parts"
  -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
  -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")
apt-get "${apt_opts[@]}" update -qq >&2
(cd "$work" && apt-get "${apt_opts[@]}" source -qq "qt6-base=$version" >&2)
src=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)

cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$here/mingw-toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  "${options[@]}" >&2
cmake --build "$work/build" -j "$jobs" >&2
cmake --install "$work/build" >&2
russian
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
