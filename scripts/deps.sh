#!/usr/bin/env bash
# Checks for the Debian packages a make target needs; installs the missing ones when run as
# root, and names them otherwise.
#   scripts/deps.sh           the programs (make run, make ancalc, make install)
#   scripts/deps.sh test      and the tests: GoogleTest, tmux, clang with its fuzzing and
#                             sanitizer runtime (make test, make fuzz)
#   scripts/deps.sh bench     and Google Benchmark (make bench)
#   scripts/deps.sh package   and dpkg-shlibdeps (dpkg-dev) and file, which CPack uses
# Each check below is one package; add a package as a line of its own in its group.
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
# need_cmd COMMAND PACKAGE: the package when the command is missing.
need_cmd() { command -v "$1" >/dev/null || need+=("$2"); }
# need_pkg PACKAGE: the package when it is not installed.
need_pkg() { have_pkg "$1" || need+=("$1"); }

# clang's libFuzzer, AddressSanitizer and UBSan runtime (libclang-rt-N-dev, only recommended
# by clang): found by linking a fuzz target, as the fuzz build does.
need_fuzz_runtime() {
  if ! command -v clang++ >/dev/null; then
    need+=(clang libclang-rt-14-dev)
    return
  fi
  local major tmp
  major=$(clang++ -dumpversion 2>/dev/null | cut -d. -f1)
  tmp=$(mktemp -d)
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }' >"$tmp/t.cc"
  if ! clang++ -fsanitize=fuzzer,address,undefined "$tmp/t.cc" -o "$tmp/t" >/dev/null 2>&1; then
    need+=("libclang-rt-${major:-14}-dev")
  fi
  rm -rf "$tmp"
}

programs() {
  need_cmd cmake cmake
  need_cmd g++ g++
  need_cmd make make
  need_pkg libicu-dev          # ICU: transliteration of GEDCOM names
}

tests() {
  need_pkg libgtest-dev
  need_pkg libgmock-dev
  need_cmd tmux tmux
  need_fuzz_runtime
  need_cmd chromium chromium   # the web-page tests: headless Chromium
  need_cmd tidy tidy           # and tidy over the pages
}

benchmarks() {
  need_pkg libbenchmark-dev
}

package() {
  need_cmd dpkg-shlibdeps dpkg-dev
  need_cmd file file
}

programs
case "${1:-}" in
  "") ;;
  test) tests ;;
  bench) benchmarks ;;
  package) package ;;
  *) echo "usage: scripts/deps.sh [test|bench|package]" >&2; exit 2 ;;
esac

[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
  echo "Installing: ${need[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}" ||
    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${need[@]}"; }
else
  echo "Missing Debian packages: ${need[*]}"
  echo "Install them with:  sudo apt-get install ${need[*]}"
  exit 1
fi
