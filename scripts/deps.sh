# Sourced by ./run and ./test: installs the Debian packages the project uses
# that are not installed yet (apt-get update first, sudo when not root).
cruise_packages=(
  g++ cmake ninja-build
  qt6-base-dev fonts-liberation2
  libcli11-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  binutils srecord
  fusefat dosfstools acl
)

cruise_install() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=
  [ "$(id -u)" = 0 ] || sudo=sudo
  echo "installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

cruise_install "${cruise_packages[@]}"
