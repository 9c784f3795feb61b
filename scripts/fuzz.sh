#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds.
# Usage: scripts/fuzz.sh BUILD_DIR SECONDS_PER_TARGET
set -euo pipefail
dir=${1:-build-fuzz}
secs=${2:-20}
if ! command -v clang++ >/dev/null; then
  echo "clang++ not found: fuzz targets skipped (install the Debian package clang)"
  exit 0
fi
CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKS_FUZZ=ON \
  -DKS_BENCHMARKS=OFF >/dev/null
targets=$(cmake --build "$dir" --target help | sed -n 's/^\.\.\. \(fuzz_[a-z0-9_]*\).*/\1/p')
[ -z "$targets" ] && { echo "no fuzz targets"; exit 0; }
cmake --build "$dir" -j "${JOBS:-$(nproc)}" --target $targets
# The targets' scratch files go to a directory of this run, removed whatever way it ends.
TMPDIR=$(mktemp -d)
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
for t in $targets; do
  bin=$(find "$dir" -type f -name "$t" -perm -u+x | head -n 1)
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  seeds=$(dirname "$(grep -rl --include=CMakeLists.txt "$t" . | grep -v "^./$dir" | head -n 1)")/fuzz_seeds/$t
  echo "fuzzing $t for ${secs}s"
  log="$dir/$t.log"
  inputs=("$corpus")
  [ -d "$seeds" ] && inputs+=("$seeds")
  if "$bin" -max_total_time="$secs" -print_final_stats=0 -artifact_prefix="$dir/$t-" \
      "${inputs[@]}" >"$log" 2>&1; then
    tail -n 1 "$log"
  else
    echo "FAILED: $t (the input that failed is kept as $dir/$t-crash-*)"
    tail -n 60 "$log"
    exit 1
  fi
done
