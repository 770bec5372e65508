#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/windows/test.sh [BUILDDIR]: cross-builds the core, cruiseconf-cli
# and their tests for Windows with MinGW-w64 (default build-win/) and runs
# the tests under wine64 in a private prefix inside the build folder, so
# that a portability break fails ./test. The window's Windows build is
# ./package windows's.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-win}
jobs=${JOBS:-$(nproc)}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCRUISE_WERROR=ON \
  -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-toolchain.cmake \
  -DCRUISE_GUI=OFF -DCRUISE_TESTS=ON -DCRUISE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
source scripts/windows/wine.sh "$PWD/$build/wineprefix"
cruise_wine_up
ctest --test-dir "$build" --output-on-failure -j "$jobs"
