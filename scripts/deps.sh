# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by ./run, ./test and ./package: installs the Debian packages that
# are not installed yet (apt-get update first, sudo when not root).
#   cruise_build_packages  building and running the two programs (./run)
#   cruise_test_packages   what ./test and ./package add: the second compiler
#                          and its sanitizer runtimes, clang-format for the
#                          format check, GoogleTest, Google
#                          Benchmark, the peer tools the tests compare with,
#                          debhelper for the packages, the validators and
#                          tools of the package checks (lintian and
#                          autopkgtest among them, and the X server that the
#                          package build's tests and the autopkgtest run in),
#                          and MinGW-w64 with wine64 for the Windows build of
#                          the core and the CLI and its tests
#   cruise_bench_packages  what bench/ adds: hyperfine, python3 and GNU time
#                          for whole processes, Xvfb for the window's start,
#                          perf for where the time goes, python3-intelhex as
#                          a peer of the CLI
#   cruise_windows_packages  what ./package windows adds: Qt's source package
#                          tools, NSIS for the installer, zip, and for the
#                          acceptance run Xvfb with xdotool, wine's own fonts
#                          (Tahoma and Courier, what Windows falls back to)
#                          icoutils (wrestool lists the programs' resources)
#                          and locales (localedef makes the users' locales)
# Set CRUISE_DEPS=test before sourcing to install the first two lists,
# CRUISE_DEPS=bench for those and the bench list, CRUISE_DEPS=windows for
# those and the Windows list.
# CRUISE_SKIP_DEPS=1 installs nothing, for a machine set up by other means.
cruise_build_packages=(
  g++ cmake ninja-build
  qt6-base-dev fonts-liberation2 qt6-translations-l10n
  libcli11-dev nlohmann-json3-dev libxxhash-dev
)
cruise_test_packages=(
  clang-14 libclang-rt-14-dev clang-format-14
  libgtest-dev libgmock-dev libbenchmark-dev
  binutils srecord
  fusefat dosfstools acl
  dpkg-dev build-essential debhelper lintian file autopkgtest xvfb xauth
  desktop-file-utils appstream libxml2-utils shared-mime-info gtk-update-icon-cache libglib2.0-bin groff-base
  g++-mingw-w64-x86-64-posix wine64
)
cruise_bench_packages=(
  hyperfine python3 time xvfb linux-perf python3-intelhex
)
cruise_windows_packages=(
  qt6-base-dev-tools dpkg-dev nsis zip xvfb xdotool fonts-wine icoutils locales
)

cruise_install() {
  [ -n "${CRUISE_SKIP_DEPS:-}" ] && return 0
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  if [ "$(id -u)" != 0 ]; then
    command -v sudo >/dev/null || {
      echo "scripts/deps.sh: packages are missing and sudo is not installed; as root, run" >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      echo "(or install sudo), then try again" >&2
      return 1
    }
    sudo=sudo
  fi
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

case "${CRUISE_DEPS:-build}" in
  test) cruise_install "${cruise_build_packages[@]}" "${cruise_test_packages[@]}" ;;
  bench) cruise_install "${cruise_build_packages[@]}" "${cruise_test_packages[@]}" "${cruise_bench_packages[@]}" ;;
  windows) cruise_install "${cruise_build_packages[@]}" "${cruise_test_packages[@]}" "${cruise_windows_packages[@]}" ;;
  *) cruise_install "${cruise_build_packages[@]}" ;;
esac
