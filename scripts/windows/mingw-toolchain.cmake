# SPDX-License-Identifier: GPL-3.0-or-later
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread
# model, which std::thread and std::mutex need).
#   cmake -DCMAKE_TOOLCHAIN_FILE=scripts/windows/mingw-toolchain.cmake ...
# A Qt built for Windows is found through CMAKE_PREFIX_PATH; its host tools
# (moc, rcc, uic) come from the machine's own Qt through QT_HOST_PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(cruise_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${cruise_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${cruise_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${cruise_mingw}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${cruise_mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Test programs run under wine64 (ctest, gtest_discover_tests and the like).
find_program(CRUISE_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(CRUISE_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CRUISE_WINE64})
endif()
# Prefixes given on the command line (the Windows Qt) are searched as they
# are, not under the MinGW root.
list(APPEND CMAKE_FIND_ROOT_PATH ${CMAKE_PREFIX_PATH})
