# SPDX-License-Identifier: GPL-3.0-or-later
# The cross build for Windows (scripts/windows/mingw-toolchain.cmake): the
# header-only libraries come from the machine's Debian packages, seen through
# a folder of their own so that the rest of /usr/include (glibc's headers)
# stays out of the MinGW build, and GoogleTest is built from the sources
# that Debian's libgtest-dev ships. Test programs run under wine64 with the
# MinGW runtime DLLs on WINEPATH.
set(cruise_host_headers ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${cruise_host_headers})
foreach(dir CLI nlohmann)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} missing: install libcli11-dev and nlohmann-json3-dev")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${cruise_host_headers}/${dir} SYMBOLIC)
endforeach()
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${cruise_host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${cruise_host_headers})
# xxHash has no MinGW library in Debian; its one header serves on its own
# (XXH_INLINE_ALL, hexfile/contentdigest.cpp).
if(NOT EXISTS /usr/include/xxhash.h)
  message(FATAL_ERROR "/usr/include/xxhash.h missing: install libxxhash-dev")
endif()
file(CREATE_LINK /usr/include/xxhash.h ${cruise_host_headers}/xxhash.h SYMBOLIC)
add_library(cruise_xxhash INTERFACE IMPORTED)
target_include_directories(cruise_xxhash SYSTEM INTERFACE ${cruise_host_headers})

if(CRUISE_TESTS)
  set(CRUISE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources, for the cross build")
  set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${CRUISE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # GoogleTest's own build names them GTest::gtest, GTest::gmock, ...
  foreach(lib gtest gtest_main gmock gmock_main)
    target_compile_options(${lib} PRIVATE -w)
  endforeach()

  # Where wine64 finds libstdc++-6.dll, libgcc_s_seh-1.dll and
  # libwinpthread-1.dll, as Windows paths of the Z: drive; the ";" is kept
  # escaped, for the list of a test's ENVIRONMENT.
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
    OUTPUT_VARIABLE cruise_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(cruise_gcc_dlls ${cruise_libstdcxx} DIRECTORY)
  set(CRUISE_WINEPATH "Z:${cruise_gcc_dlls}\\;Z:/usr/x86_64-w64-mingw32/lib")
  # And the Windows Qt's DLLs, from the prefix it was given by.
  foreach(prefix ${CMAKE_PREFIX_PATH})
    if(EXISTS ${prefix}/bin/Qt6Core.dll)
      string(APPEND CRUISE_WINEPATH "\\;Z:${prefix}/bin")
    endif()
  endforeach()
endif()

# Debian's wine64 has no preloader, which would take the addresses Windows
# programs need before anything else is mapped: with address space
# randomisation, now and then a new wine process finds one of them taken and
# dies at its start ("failed to map the shared user data: c0000018"); a test
# program then ends at once without output, a program it starts fails
# CreateProcessW with ERROR_INTERNAL_ERROR. Test programs run with the
# randomisation off (setarch -R), which every process they start inherits.
find_program(CRUISE_SETARCH setarch)
if(CMAKE_CROSSCOMPILING_EMULATOR AND CRUISE_SETARCH)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CRUISE_SETARCH} ${CMAKE_SYSTEM_PROCESSOR} -R ${CMAKE_CROSSCOMPILING_EMULATOR})
endif()

# GCC 12 reports std::string's operator+ as an overlapping memcpy at -O2
# (GCC bug 105651, a false positive); the native build's gcc does not.
add_compile_options(-Wno-restrict)

# No link time in the programs' headers: two builds of one commit give the
# same bytes (./package windows, CRUISE_REPRODUCE).
add_link_options(-Wl,--no-insert-timestamp)

# cruise_windows_resources(TARGET DESCRIPTION [ICON]): TARGET's version
# information (project()'s version) and its manifest (data/windows/), and
# with ICON the program's icon, as a resource linked into it.
enable_language(RC)
function(cruise_windows_resources target description)
  cmake_parse_arguments(R "ICON" "" "" ${ARGN})
  set(cruise_rc_name ${target})
  set(cruise_rc_description ${description})
  set(cruise_rc_manifest ${CMAKE_SOURCE_DIR}/data/windows/program.manifest)
  set(depends ${cruise_rc_manifest})
  set(cruise_rc_icon "")
  if(R_ICON)
    # Made from data/icons/*.svg and the PNGs beside it (HACKING.md).
    set(icon ${CMAKE_SOURCE_DIR}/data/icons/${CRUISE_APP_ID}.ico)
    set(cruise_rc_icon "IDI_ICON1 ICON \"${icon}\"")
    list(APPEND depends ${icon})
  endif()
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${CMAKE_SOURCE_DIR}/data/windows/program.rc.in ${rc} @ONLY)
  set_source_files_properties(${rc} TARGET_DIRECTORY ${target} PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${rc})
endfunction()

# Windows has neither Liberation Sans nor Liberation Mono, in which the
# window's layout is measured: the program loads them from fonts/ beside
# itself (AddBundledFonts), where they are put from Debian's
# fonts-liberation2 with their licence, the SIL Open Font License, and its
# copyright lines (OFL.txt). The window's tests load them from there too.
if(CRUISE_GUI)
  set(CRUISE_FONTS_DIR ${CMAKE_BINARY_DIR}/src/mainwindow/fonts)
  set(liberation /usr/share/fonts/truetype/liberation2)
  set(liberation_copyright /usr/share/doc/fonts-liberation2/copyright)
  foreach(font LiberationSans-Regular LiberationSans-Bold LiberationMono-Regular LiberationMono-Bold)
    if(NOT EXISTS ${liberation}/${font}.ttf)
      message(FATAL_ERROR "${liberation}/${font}.ttf missing: install fonts-liberation2")
    endif()
    file(COPY ${liberation}/${font}.ttf DESTINATION ${CRUISE_FONTS_DIR})
  endforeach()
  file(READ ${liberation_copyright} text)
  if(NOT text MATCHES "\nCopyright:[^\n]*\n(( [^\n]*\n)+)License: SIL-OFL-1.1\n(( [^\n]*\n)+)")
    message(FATAL_ERROR "${liberation_copyright}: no copyright lines and SIL-OFL-1.1 text found")
  endif()
  # Debian's copyright format: each line indented by one space, " ." an empty line.
  set(text "\n${CMAKE_MATCH_1}\n${CMAKE_MATCH_3}")
  string(REGEX REPLACE "\n \\.\n" "\n\n" text "${text}")
  string(REGEX REPLACE "\n \\.\n" "\n\n" text "${text}")
  string(REGEX REPLACE "\n " "\n" text "${text}")
  string(STRIP "${text}" text)
  string(REPLACE "\n" "\r\n" text "Liberation Sans and Liberation Mono (Debian's fonts-liberation2)\n\n${text}\n")
  file(WRITE ${CRUISE_FONTS_DIR}/OFL.txt "${text}")
endif()
