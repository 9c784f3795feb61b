#!/usr/bin/env bash
# The burial form through a real terminal (tmux, 80x25): a burial in a new cemetery is
# entered with Alt-B from the edit form of one person, a second person is buried in the same
# cemetery found by its letters, the cemetery is renamed from the second person's form and
# the first person shows the new name; after the end kscrutil finds the database sound.
# Usage: kscrib_events_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_events_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_events_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_events
sock=kscrib-events-$$
work=$(mktemp -d /tmp/ksev.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }

without="Select :   A)dd burial record,     Q)uit?"
with="Select : E)dit data,  D)elete entry,  C)emetery name,  Q)uit?"

start_kscrib "$start" "$bin"
new_database
key U
key A
row_has 5 31 "═ Add Person #1 " "Add mode label" || stop

# Person 1: Alt-B from the surname field, a new cemetery with its state, the tombstone.
typ Tester
row_has 6 13 Tester "surname typed" || stop
key M-b
row_has 24 4 "$without" "burial form without a burial" || stop
key A
row_has 24 4 "Enter cemetery data ... <CR> to EXIT" "A asks for the cemetery"
typ "Oak Hill"; key Enter
row_has 24 4 "Add this new cemetery (Y/N)?" "a new name" || stop
key Y
typ OH
row_has 13 18 OH "the cemetery's state"
key Enter Enter Enter Enter
typ Tester
row_has 17 18 Tester "tombstone surname" || stop
key Enter
typ John
row_has 18 18 John "tombstone given names"
key F10
row_has 24 4 "$with" "the burial stored" || stop
key q
row_has 12 13 "Oak Hill Cemetery" "the cemetery on the person screen" || stop
key F10
row_has 5 31 " Find Person #1 " "the form ended"
row_has 12 13 "Oak Hill Cemetery" "person 1 shows the cemetery"

# Person 2: the cemetery found by part of its name, in lower case.
key A
row_has 5 31 "═ Add Person #2 " "A right after an Add" || stop
typ Smith
row_has 6 13 Smith "surname typed" || stop
key M-b
row_has 24 4 "$without" "burial form of person 2" || stop
key A
typ oak; key Enter
row_has 24 4 "Accept this cemetery (Y/N)?" "the cemetery offered" || stop
row_has 12 18 "Oak Hill" "the cemetery shown"
key Y
row_has 24 4 "Enter tombstone data" "accepted"
typ Smith
row_has 17 18 Smith "tombstone surname of person 2"
key F10
row_has 24 4 "$with" "the second burial stored" || stop

# Renamed from person 2's form.
key C
row_has 24 4 "Do you REALLY want to alter this cemetery name (Y/N)?" "first rename question" || stop
key Y
row_has 24 4 "ALL BURIALS FOR THIS CEMETERY will use this new name. Continue (Y/N)?" "second rename question" || stop
key Y
key Escape
typ "Elm Park"; key Enter
row_has 12 18 "Elm Park" "the new name in the form"
key q
row_has 12 13 "Elm Park Cemetery" "person 2 shows the new name" || stop
key F10
row_has 5 31 " Find Person #2 " "the form of person 2 ended"
key P
row_has 5 31 " Find Person #1 " "back to person 1"
row_has 12 13 "Elm Park Cemetery" "person 1 shows the new name too"

key Q
key Q
need "CURRENT STATUS REPORT" "Q to the status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions"
key N
ended 0 "first run"

checks=$((checks + 1))
"$util" verify "$start/data" >"$work/verify.log" 2>&1 || { fail "kscrutil verify"; cat "$work/verify.log"; }
summary
