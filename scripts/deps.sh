#!/usr/bin/env bash
# Checks for the Debian packages the build and the tests need (chromium and tidy for the
# web-page tests); installs the missing ones when run as root, and names them otherwise. With
# "package": also what make package needs (dpkg-shlibdeps from dpkg-dev, and file, which CPack
# uses to find the programs).
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
command -v make >/dev/null || need+=(make)
have_pkg libgtest-dev || need+=(libgtest-dev)
have_pkg libgmock-dev || need+=(libgmock-dev)
have_pkg libbenchmark-dev || need+=(libbenchmark-dev)
command -v tmux >/dev/null || need+=(tmux)
command -v clang++ >/dev/null || need+=(clang)
# The web-page tests: headless Chromium and tidy.
command -v chromium >/dev/null || need+=(chromium)
command -v tidy >/dev/null || need+=(tidy)
if [ "${1:-}" = package ]; then
  command -v dpkg-shlibdeps >/dev/null || need+=(dpkg-dev)
  command -v file >/dev/null || need+=(file)
fi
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
