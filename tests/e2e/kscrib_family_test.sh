#!/usr/bin/env bash
# Marriages and parent records through a real terminal (tmux, 80x25): three persons are
# added; the third gets a parent record naming the first two (Ctrl-] P, the second binding of
# Alt-P), and the first a marriage to the second (Alt-M). The marriages and children panels
# show them; KSCRIB is quit and started again, the persons are found by number, by a name
# prefix and by "?" and a piece of the given names, the panels are as before, and
# `kscrutil verify` finds the database sound.
# Usage: kscrib_family_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_family_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_family_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_family
sock=kscrib-family-$$
work=$(mktemp -d /tmp/ksfam.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }

browse="Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?"

add() {  # add N SURNAME SEX GIVEN: adds person N from the browse or outer level
  key A
  row_has 5 31 "═ Add Person #$1 " "Add person $1" || stop
  fill 6 13 "$2"
  fill 6 79 "$3"
  typ "$4"
  row_has 7 13 "$4" "given names of person $1" || stop
  key F10
  row_is 25 "$browse" "person $1 added"
}
leave() {  # leave LABEL: from the browse level out of KSCRIB
  key Q
  key Q
  need "CURRENT STATUS REPORT" "$1: status screen"
  key Q
  need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "$1: exit questions"
  key N
  ended 0 "$1"
}

start_kscrib "$start" "$bin"
new_database
key U
add 1 Tester M "John Albert"
add 2 Smith F "Mary Ellen"
add 3 Tester M "Robert"

# A parent record for person 3: Ctrl-] P opens the edit form and the parent-records form.
key C-] P
row_has 24 4 "Select :   A)dd,   Q)uit?" "parent-records form" || stop
key A
fill 19 17 1
fill 20 17 2
fill 21 17 1
fill 22 17 Adopted
row_has 24 4 "Select :   E)dit,   N)ext,   P)revious,   A)dd,   D)elete,  Q)uit?" "record stored"
row_has 19 17 "1" "father of the parent record"
key Q
key F10
row_is 25 "$browse" "edit form ended after the parent records"
row_has 5 10 "P" "parent-records mark"

# A marriage for person 1, found by number: Alt-M.
key F
row_has 5 31 " Find" "Find by number" || stop
typ 1; key Enter
row_has 5 31 " Find Person #1 " "person 1 found by number" || stop
key M-m
row_has 16 4 "Select :   A)dd,    Q)uit?" "marriage form" || stop
key A
row_has 9 14 "1" "husband filled in: the current person is male"
key Enter
fill 10 14 2
fill 11 14 1925
key Enter Enter   # second date, kind
fill 12 46 NY
fill 12 57 Kings
fill 13 14 Brooklyn
key Enter         # remark: the last field ends the edit
row_has 16 4 "Select :   E)dit,    N)ext,    P)revious,    A)dd,    D)elete,    Q)uit?" "marriage stored"
row_has 12 14 "Marriage" "kind shown"
key Q
key F10
row_is 25 "$browse" "edit form ended after the marriage"
row_has 5 8 "M" "marriage mark"
marriage=$(row 19)
check "marriages panel: '$marriage'" grep -q -F "to #2" <<<"$marriage"
key C-s
children=$(row 19)
check "children panel of person 1 through the parent record: '$children'" grep -q -F "#3│Robert TESTER" <<<"$children"
leave "first run"

# Second run: everything as it was; Find by a name prefix and by "?" and a given name.
start_kscrib "$start" "$bin"
through_title "second run"
key U
row_has 5 31 " Find Person #1 " "second run: person 1 offered again"
row_is 19 "$children" "second run: children panel"
key C-s C-s C-s C-s C-s   # round to the marriages panel
row_is 19 "$marriage" "second run: marriages panel"
key F Enter
typ SMI; key F10
row_has 5 31 " Find Person #2 " "second run: found by name prefix"
row_has 6 13 "SMITH" "second run: SMITH shown"
key F Enter
typ "?"; key Enter
typ rob; key Enter
row_has 5 31 " Find Person #3 " "second run: found by a piece of the given names"
row_has 5 10 "P" "second run: parent-records mark of person 3"
leave "second run"

checks=$((checks + 1))
"$util" verify "$start/data" >"$work/verify.log" 2>&1 || fail "kscrutil verify: $(cat "$work/verify.log")"
summary
