#!/usr/bin/env bash
# Runs every benchmark program of a build.
set -euo pipefail
dir=${1:-build}
for b in $(find "$dir" -type f -perm -u+x -name 'bench_*' | sort); do
  echo "== $b"
  "$b" --benchmark_min_time=0.2
done
