#!/usr/bin/env bash
# The start directory of an installed kscrib (tmux, 80x25): started where there is no
# KSCRIB.BIN it changes into ~/KinScribe, or into $KSCRIB_HOME before that, says so on stderr,
# and relative data paths resolve there; where neither holds KSCRIB.BIN it names the
# directory for kscrutil install and ends as for a missing KSCRIB.BIN (208).
# Usage: kscrib_start_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_start_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_start_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
name=e2e_kscrib_start
sock=kscrib-start-$$
work=$(mktemp -d /tmp/ksstart.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"
mkdir -p "$work/empty" "$HOME"
"$util" install "$HOME/KinScribe" >/dev/null && "$util" install "$work/other" >/dev/null ||
  { echo "FAIL: kscrutil install"; exit 1; }
mkdir "$HOME/KinScribe/data"
# A session that outlives each run, so the tmux server never exits between them.
t -f /dev/null new-session -d -s keep "exec sleep 600"

# ~/KinScribe: the data directory "data" typed at the question is its folder.
start_kscrib "$work/empty" "$bin"
need "DRIVE LETTER" "~/KinScribe: the data directory question"
key C; typ data; key Enter
need "CREATE NEW FILES" "~/KinScribe: a new database"; key Y
need "CREATE NEW FILES NOW" "~/KinScribe: the second question"; key Y
need "PRESS ANY KEY" "~/KinScribe: the title"
check "~/KinScribe: the database is made in ~/KinScribe/data" test -f "$HOME/KinScribe/data/PERSONS.DAT"
check "~/KinScribe: stderr says which directory" \
  grep -q -x -F "kscrib: no KSCRIB.BIN here; starting in $HOME/KinScribe" "$work/stderr"
t kill-session -t kscrib
: >"$work/stderr"

# $KSCRIB_HOME comes before ~/KinScribe.
start_kscrib "$work/empty" "$bin" "KSCRIB_HOME=$work/other"
need "DRIVE LETTER" "KSCRIB_HOME: the data directory question"
check "KSCRIB_HOME: stderr says which directory" \
  grep -q -x -F "kscrib: no KSCRIB.BIN here; starting in $work/other (\$KSCRIB_HOME)" "$work/stderr"
t kill-session -t kscrib
: >"$work/stderr"

# Neither: the missing-file screen, 208, and the directory to install named on stderr.
start_kscrib "$work/empty" "$bin" "KSCRIB_HOME=$work/nowhere HOME=$work/empty"
need "IS MISSING!!" "none: the message"
ended 208 "none"
check "none: stderr names kscrutil install \$KSCRIB_HOME" \
  grep -q -F "Run  kscrutil install $work/nowhere " "$work/stderr"
: >"$work/stderr"

summary
