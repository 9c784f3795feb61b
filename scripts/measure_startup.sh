#!/usr/bin/env bash
# Start-up time and peak memory of KSCRIB, measured with public tools:
#  - Google Benchmark (bench_startup): start-up to the first frame of the title sequence and
#    to the status screen, on the headless machine with a database in a temporary directory;
#  - /usr/bin/time -v around a whole real run in tmux (create a database, title, status
#    screen, quit), for the peak resident set size.
# Usage: scripts/measure_startup.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build}
"$build/kscrib/frame/bench_startup" --benchmark_min_time=0.5

command -v tmux >/dev/null || { echo "tmux not installed: peak memory not measured"; exit 0; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time not installed (Debian package time)"; exit 0; }
work=$(mktemp -d)
sock=ksmeasure-$$
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
"$build/kscrutil/kscrutil" install "$work" >/dev/null
mkdir "$work/data"
kscrib=$(cd "$build/kscrib" && pwd)/kscrib
tmux -L "$sock" -f /dev/null new-session -d -s m -x 80 -y 25 \
  "cd $work && /usr/bin/time -v -o $work/time.txt $kscrib; sleep 60"
wait_for() {
  for _ in $(seq 1 300); do
    tmux -L "$sock" capture-pane -p -t m | grep -q "$1" && return 0
    sleep 0.05
  done
  echo "did not see: $1"; tmux -L "$sock" capture-pane -p -t m; exit 1
}
keys() { tmux -L "$sock" send-keys -t m "$@"; }
wait_for "DRIVE LETTER"; keys C; keys "$work/data" Enter
wait_for "CREATE NEW FILES"; keys Y
wait_for "CREATE NEW FILES NOW"; keys Y
sleep 0.3; keys x; wait_for "PRESS ANY KEY"; keys x
wait_for "ABOUT THE KINSCRIBE"; keys x
wait_for "Q)uit KINSCRIBE"; keys Q
wait_for "SAVE THE SCRATCHPAD"; keys N
for _ in $(seq 1 100); do [ -s "$work/time.txt" ] && break; sleep 0.05; done
grep -E "Maximum resident set size|Elapsed" "$work/time.txt"
