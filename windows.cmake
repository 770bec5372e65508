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
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${depends}")
  target_sources(${target} PRIVATE ${rc})
endfunction()
