#!/usr/bin/env bash
# The way back from a damaged database (tmux, 80x25): KSCRIB finds PERSONS.DAT cut inside a
# record, ends through the ERROR #100 screen naming kscrutil recover with status 100;
# kscrutil recover mends the file, lists the change in RECOVER.LOG and verifies; KSCRIB then
# opens the database again.
# Usage: kscrib_recover_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_recover_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_recover_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
name=e2e_kscrib_recover
sock=kscrib-recover-$$
work=$(mktemp -d /tmp/ksrecover.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"
start=$work/start
data=$start/data
"$util" install "$start" >/dev/null || { echo "FAIL: kscrutil install"; exit 1; }
mkdir "$data"
t -f /dev/null new-session -d -s keep "exec sleep 600"

# A new database.
start_kscrib "$start" "$bin"
need "DRIVE LETTER" "new: the data directory question"
key C; typ data; key Enter
need "CREATE NEW FILES" "new: a new database"; key Y
need "CREATE NEW FILES NOW" "new: the second question"; key Y
need "PRESS ANY KEY" "new: the title"
t kill-session -t kscrib
check "new: the database is made" test -f "$data/PERSONS.DAT"

# PERSONS.DAT with half a record of zeros at its end: ERROR #100 at the opening, naming the
# repair.
truncate -s $((112 + 50)) "$data/PERSONS.DAT"
start_kscrib "$start" "$bin"
need "because of ERROR #100." "damaged: the ERROR #100 screen"
need "kscrutil recover" "damaged: the screen names kscrutil recover"
key x
need "HALTING THE PROGRAM" "damaged: the abort screen"
key x
ended 100 "damaged"
check "damaged: the file is left as it was" test "$(stat -c %s "$data/PERSONS.DAT")" = 162

# kscrutil recover mends it and verifies.
checks=$((checks + 1))
"$util" recover "$data" >"$work/recover.out" 2>&1 || fail "recover: status $?: $(cat "$work/recover.out")"
check "recover: the change is listed in RECOVER.LOG" \
  grep -q -F "PERSONS.DAT: cut inside record 1; made whole with 62 zero byte(s)" "$data/RECOVER.LOG"
check "recover: the files as they were are kept" test -f "$data"/SAVED-*/PERSONS.DAT
check "recover: the checks pass" grep -q -x "No faults found." "$work/recover.out"
check "recover: the piece of zeros is a free record, not a person" \
  grep -q -F "PERSONS.DAT: record 1: not in use and not in the free list; now free" "$data/RECOVER.LOG"

# KSCRIB opens the database again.
: >"$work/stderr"
start_kscrib "$start" "$bin"
need "PRESS ANY KEY" "after recover: the title"
check "after recover: no ERROR screen" test -z "$(screen | grep -F 'ERROR #')"
t kill-session -t kscrib

summary
