#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the checks of .clang-tidy over src/ with the compile commands of
# build/ (configured and built first, for the generated Qt sources). Extra
# arguments go to run-clang-tidy, e.g. a file pattern: scripts/tidy.sh spinedit
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh
cruise_install clang-tidy-14
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" >/dev/null
run-clang-tidy-14 -p build -j "$(nproc)" -quiet "${@:-$PWD/src/}"
