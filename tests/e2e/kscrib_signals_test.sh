#!/usr/bin/env bash
# Nothing typed is lost (tmux, 80x25): persons are added on the person screen and the run is
# ended by SIGHUP and SIGTERM (at the browse level and in the middle of a form), by a closed
# tmux pane in the middle of a form, and by SIGKILL while KSCRIB waits for a key. After each,
# kscrutil verify finds no fault, every form ended before the signal is in the files, and
# for SIGHUP, SIGTERM and the closed pane the open form too. A second KSCRIB on the same data
# directory is refused and the first goes on unharmed.
# Usage: kscrib_signals_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_signals_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_signals_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_signals
sock=kscrib-signals-$$
work=$(mktemp -d /tmp/kssig.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }

# The process id of kscrib in the pane (the child of the pane's shell).
kscrib_pid() {
  local shell_pid
  shell_pid=$(t display -p -t kscrib '#{pane_pid}')
  pgrep -P "$shell_pid" -x kscrib | head -1
}

# add N SURNAME GIVEN [end]: from the browse or outer level, A and the two name fields of
# person N; with end, F10 ends the form.
add() {
  key A
  row_has 5 31 "═ Add Person #$1 " "add person $1" || stop
  typ "$2"
  row_has 6 13 "$2" "surname of person $1" || stop
  key Enter Enter
  typ "$3"
  row_has 7 13 "$3" "given names of person $1" || stop
  [ "${4:-}" = end ] && key F10
  return 0
}

# outer LABEL: from the browse level after a restart, A leaves for the outer level (only right
# after an Add does A add again at once).
outer() {
  key A
  need "Select :  A)dd,  F)ind,  Q)uit?" "$1: outer level"
}

# verified LABEL COUNT: the database verifies clean and holds COUNT persons, each named.
verified() {
  checks=$((checks + 1))
  if ! "$util" verify "$start/data" >"$work/verify.log" 2>&1; then
    echo "FAIL: $1: kscrutil verify found faults"; sed 's/^/      /' "$work/verify.log"
    failures=$((failures + 1))
  fi
  start_kscrib "$start" "$bin"
  through_title "$1"
  key U
  row_has 1 59 "$2" "$1: $2 persons after the restart"
}

# The first run makes the database.
start_kscrib "$start" "$bin"
new_database
key U

# A second KSCRIB on the same data directory is refused before it opens anything.
t -f /dev/null new-session -d -s second -x 80 -y 25 \
  "cd '$start' && '$bin' 2>/dev/null; echo SECOND-EXIT=\$?; exec sleep 600"
for ((i = 0; i < 200; i++)); do
  t capture-pane -p -t second | grep -q "SECOND-EXIT=" && break
  sleep 0.05
done
checks=$((checks + 1))
t capture-pane -p -t second | grep -q "IS IN USE BY ANOTHER KINSCRIBE" ||
  fail "second instance: refusal not shown: $(t capture-pane -p -t second | tr -s ' \n' ' ')"
checks=$((checks + 1))
t capture-pane -p -t second | grep -q "$start/data" || fail "second instance: the directory is not named"
t kill-session -t second

# SIGHUP at the browse level after two forms.
add 1 Hup One end
add 2 Hup Two end
row_has 1 59 "2" "first run: two persons"
kill -HUP "$(kscrib_pid)"
ended 129 "SIGHUP at the browse level"
verified "after SIGHUP" 2

# SIGTERM in the middle of a form: the open form is kept.
outer "after SIGHUP"
add 3 Term Three
kill -TERM "$(kscrib_pid)"
ended 143 "SIGTERM in a form"
verified "after SIGTERM" 3

# A closed pane in the middle of a form (tmux hangs the terminal up).
outer "after SIGTERM"
add 4 Pane Four
pid=$(kscrib_pid)
t kill-pane -t kscrib
for ((i = 0; i < 200; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.05; done
checks=$((checks + 1))
kill -0 "$pid" 2>/dev/null && fail "closed pane: kscrib still runs"
verified "after a closed pane" 4

# SIGKILL while KSCRIB waits for a key: the forms ended before are in the files.
outer "after a closed pane"
add 5 Kill Five end
row_has 1 59 "5" "five persons before SIGKILL"
kill -KILL "$(kscrib_pid)"
wait_for "KSCRIB-EXIT=" 10
t kill-session -t kscrib
verified "after SIGKILL" 5
key Q
need "Select :  A)dd,  F)ind,  Q)uit?" "last run: outer level"
key Q
need "CURRENT STATUS REPORT" "last run: status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "last run: exit questions"
key N
ended 0 "last run"
checks=$((checks + 1))
"$util" verify "$start/data" >"$work/verify.log" 2>&1 || fail "last run: verify"

summary
