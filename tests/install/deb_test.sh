#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# deb_test.sh DEB_DIR PACKAGE_BUILD_DIR: the packages that ./package built,
# as dpkg and lintian see them: the two file names, their control fields
# (dependencies found by shlibdeps), their contents, Debian's hardening in
# their programs, and their programs run from an extracted copy; lintian
# --pedantic --display-info --display-experimental finds nothing in them or
# in the source package that is not overridden with a reason in debian/.
# Also that the package build ran the test suite (and that
# DEB_BUILD_OPTIONS=nocheck would not) and looked for no Google Benchmark.
set -euo pipefail
debs=$1
build=$2
version=$(sed -n 's/^project(cruiseconf VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt")
scratch=$(mktemp -d "${TMPDIR:-/tmp}/cruise-deb.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

names=$(cd "$debs" && ls ./*.deb | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$names" = "cruiseconf-cli_${version}_amd64.deb cruiseconf_${version}_amd64.deb " ] || fail "packages: $names"

field() { dpkg-deb -f "$debs/$1_${version}_amd64.deb" "$2"; }
for package in cruiseconf cruiseconf-cli; do
  [ -f "$debs/${package}_${version}_amd64.deb" ] || continue
  dpkg-deb -I "$debs/${package}_${version}_amd64.deb" >"$scratch/info" || fail "dpkg-deb -I $package"
  [ "$(field $package Package)" = $package ] || fail "$package: Package"
  [ "$(field $package Version)" = "$version" ] || fail "$package: Version"
  [ "$(field $package Architecture)" = amd64 ] || fail "$package: Architecture"
  field $package Depends | grep 'libc6 (>= ' >/dev/null || fail "$package: no libc6 from shlibdeps: $(field $package Depends)"
  field $package Description | sed -n 1p | grep "^Co" >/dev/null || fail "$package: synopsis: $(field $package Description | sed -n 1p)"
  [ "$(field $package Description | wc -l)" -ge 3 ] || fail "$package: no long description"
  dpkg-deb -c "$debs/${package}_${version}_amd64.deb" | awk '$1 !~ /^d/ {print $6}' | LC_ALL=C sort >"$scratch/$package.files"
done
field cruiseconf Depends | grep 'libqt6widgets6' >/dev/null || fail "cruiseconf: no Qt from shlibdeps"
field cruiseconf Depends | grep 'fonts-liberation2' >/dev/null || fail "cruiseconf: fonts-liberation2"
field cruiseconf-cli Depends | grep 'qt6' >/dev/null && fail "cruiseconf-cli depends on Qt"

id=io.github.cruiseconf.Cruiseconf
expected_gui="./usr/bin/cruiseconf
./usr/share/applications/$id.desktop
./usr/share/bash-completion/completions/cruiseconf
./usr/share/doc/cruiseconf/README.md.gz
./usr/share/doc/cruiseconf/changelog.gz
./usr/share/doc/cruiseconf/copyright
./usr/share/lintian/overrides/cruiseconf
./usr/share/icons/hicolor/256x256/apps/$id.png
./usr/share/icons/hicolor/48x48/apps/$id.png
./usr/share/icons/hicolor/scalable/apps/$id.svg
./usr/share/man/man1/cruiseconf.1.gz
./usr/share/metainfo/$id.metainfo.xml
./usr/share/mime/packages/$id.xml"
expected_cli="./usr/bin/cruiseconf-cli
./usr/share/bash-completion/completions/cruiseconf-cli
./usr/share/doc/cruiseconf-cli/README.md.gz
./usr/share/doc/cruiseconf-cli/changelog.gz
./usr/share/doc/cruiseconf-cli/copyright
./usr/share/lintian/overrides/cruiseconf-cli
./usr/share/man/man1/cruiseconf-cli.1.gz"
[ "$(cat "$scratch/cruiseconf.files")" = "$(LC_ALL=C sort <<<"$expected_gui")" ] ||
  fail "cruiseconf contents: $(diff <(LC_ALL=C sort <<<"$expected_gui") "$scratch/cruiseconf.files" || true)"
[ "$(cat "$scratch/cruiseconf-cli.files")" = "$(LC_ALL=C sort <<<"$expected_cli")" ] ||
  fail "cruiseconf-cli contents: $(diff <(LC_ALL=C sort <<<"$expected_cli") "$scratch/cruiseconf-cli.files" || true)"

for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$scratch/root"; done
got=$(QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$scratch" "$scratch/root/usr/bin/cruiseconf" --version 2>"$scratch/err") || got="$got $(cat "$scratch/err")"
[ "$got" = "cruiseconf $version" ] || fail "extracted cruiseconf --version: $got"
got=$("$scratch/root/usr/bin/cruiseconf-cli" --version 2>&1) || true
[ "$got" = "cruiseconf-cli $version" ] || fail "extracted cruiseconf-cli --version: $got"
file -b "$scratch/root/usr/bin/cruiseconf-cli" | grep "stripped" >/dev/null && ! file -b "$scratch/root/usr/bin/cruiseconf-cli" | grep "not stripped" >/dev/null ||
  fail "cruiseconf-cli is not stripped"

# The hardening of dpkg-buildflags (hardening=+all), as readelf sees it:
# PIE, read-only relocations bound at start, the stack protector and
# fortified functions.
for program in cruiseconf cruiseconf-cli; do
  elf=$scratch/root/usr/bin/$program
  headers=$(readelf -h -l -d -W "$elf")
  grep -Eq 'Type: +DYN' <<<"$headers" || fail "$program is not PIE"
  grep -q GNU_RELRO <<<"$headers" || fail "$program has no RELRO"
  grep -Eq 'BIND_NOW|FLAGS_1.* NOW' <<<"$headers" || fail "$program is not bound at start (BIND_NOW)"
  symbols=$(readelf --dyn-syms -W "$elf")
  grep -q ' __stack_chk_fail' <<<"$symbols" || fail "$program has no stack protector"
  grep -Eq ' __[a-z_]+_chk(@| |$)' <<<"$symbols" || fail "$program has no fortified functions"
done

# Every tag lintian shows, of the binary packages and the source package,
# info, pedantic and experimental included, fails; a tag kept on purpose is
# overridden in debian/, with its reason above it.
status=0
lintian_out=$(lintian --pedantic --display-info --display-experimental --fail-on error,warning,info,pedantic \
  "$debs"/*.deb "$debs"/cruiseconf_"$version".dsc 2>&1) || status=$?
lintian_out=$(grep -v '^running with root privileges is not recommended!$' <<<"$lintian_out" || true)
[ "$status" -eq 0 ] && [ -z "$lintian_out" ] || fail "lintian (exit status $status): $lintian_out"
debian=$(dirname "$0")/../../debian
for overrides in "$debian"/*.lintian-overrides "$debian"/source/lintian-overrides; do
  unexplained=$(awk '/^#/ { reason = 1; next } /^[[:space:]]*$/ { reason = 0; next } !reason' "$overrides")
  [ -z "$unexplained" ] || fail "${overrides##*/}: an override without a reason above it: $unexplained"
done

# The package build ran the test suite but the format check, and built no
# benchmarks.
ran=$build/Testing/Temporary/LastTest.log
if [ ! -f "$ran" ]; then
  fail "the package build ran no tests"
else
  grep -q 'test_install' "$ran" || fail "the package build's tests left out test_install"
  grep -q 'format_check' "$ran" && fail "the package build ran the format check"
fi
grep -Eq '^benchmark_DIR:PATH=/' "$build/CMakeCache.txt" && fail "the package build looked for Google Benchmark"
# With DEB_BUILD_OPTIONS=nocheck the tests are neither configured nor run:
# what dh and make would run, without running it.
tree=$debian/..
configure() { (cd "$tree" && DEB_BUILD_OPTIONS=$1 make -s -n -f debian/rules override_dh_auto_configure); }
steps() { (cd "$tree" && DEB_BUILD_OPTIONS=$1 dh build --no-act); }
configure nocheck | grep -q -- '-DCRUISE_TESTS=OFF' || fail "nocheck: the tests are configured: $(configure nocheck)"
steps nocheck | grep -q override_dh_auto_test && fail "nocheck: the tests run: $(steps nocheck)"
configure "" | grep -q -- '-DCRUISE_TESTS=ON' || fail "the tests are not configured: $(configure "")"
steps "" | grep -q override_dh_auto_test || fail "the tests do not run: $(steps "")"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
