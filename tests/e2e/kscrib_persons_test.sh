#!/usr/bin/env bash
# The person screen through a real terminal (tmux, 80x25): three persons are added through
# the edit form (names, sexes, dates, places, an occupation, a note, and the third with a
# father and a mother link), browsed by number and by name (Ctrl-B) with the wrap at both
# ends, and reached through the family keys (father, mother, first child); then KSCRIB is
# quit and started again, and every person must be shown as entered, the children panel too.
# Usage: kscrib_persons_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_persons_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_persons_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_persons
sock=kscrib-persons-$$
work=$(mktemp -d /tmp/ksper.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }

browse="Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?"
outer="Select :  A)dd,  F)ind,  Q)uit?"

# The person form as shown while browsing, rows 6-17, for each person.
p1=(
  "Surname     TESTER                                                        Sex M"
  "Given Names John Albert"
  "Birth Date  12 Mar 1900               State :NY County :Kings"
  "Birth Place Brooklyn"
  "Death Date  3 Apr 1970                State :NY County :Queens"
  "Death Place Flushing"
  "Cemetery"
  "Occupation  Carpenter"
  "Father"
  "Mother"
  "Spouse"
  "Note")
p2=(
  "Surname     SMITH                                                         Sex F"
  "Given Names Mary Ellen"
  "Birth Date  5 Jun 1902                State :NJ County :Essex"
  "Birth Place Newark"
  "Death Date                            State :   County :"
  "Death Place"
  "Cemetery"
  "Occupation"
  "Father"
  "Mother"
  "Spouse"
  "Note")
p3=(
  "Surname     TESTER                                                        Sex M"
  "Given Names Robert"
  "Birth Date  1 Jan 1930                State :NY County :Kings"
  "Birth Place Brooklyn"
  "Death Date                            State :   County :"
  "Death Place"
  "Cemetery"
  "Occupation"
  "Father      1 John Albert TESTER"
  "Mother      2 Mary Ellen SMITH"
  "Spouse"
  "Note        Only son")

# shown N LABEL: person N is on the screen at the browse level, every row as entered.
shown() {
  local -n rows=p$1
  local i
  row_has 5 31 " Find Person #$1 " "$2: person $1" || return
  for i in "${!rows[@]}"; do
    row_is $((i + 6)) "${rows[$i]}" "$2: person $1"
  done
  row_is 25 "$browse" "$2: browse prompt"
}
# step KEY N LABEL: KEY at the browse level brings person N.
step() {
  local -n r=p$2
  key "$1"
  row_has 5 31 " Find Person #$2 " "$3: $1 gives person $2"
  row_is 6 "${r[0]}" "$3: $1 gives person $2"
  row_is 7 "${r[1]}" "$3: $1 gives person $2"
}

# First run: the data directory, a new database, the person screen.
start_kscrib "$start" "$bin"
new_database
key U
row_is 25 "$outer" "person screen, nobody yet"

# Person 1, from the outer level; the form ends with F10 after the occupation.
key A
row_has 5 31 "═ Add Person #1 " "Add mode label" || stop
fill 6 13 Tester
fill 6 79 M
fill 7 13 "John Albert"
fill 8 13 "12 Mar 1900"
fill 8 46 NY
fill 8 57 Kings
fill 9 13 Brooklyn
fill 10 13 "3 Apr 1970"
fill 10 46 NY
fill 10 57 Queens
fill 11 13 Flushing
typ Carpenter
row_has 13 13 Carpenter "occupation field"
key F10
shown 1 "after the first Add"
row_has 1 59 "1" "person count"

# Person 2: A as the first key after an Add starts the next Add at once.
key A
row_has 5 31 "═ Add Person #2 " "A right after an Add" || stop
fill 6 13 Smith
fill 6 79 f
fill 7 13 "Mary Ellen"
fill 8 13 "5 Jun 1902"
fill 8 46 NJ
fill 8 57 Essex
typ Newark
row_has 9 13 Newark "birth place field"
key F10
shown 2 "after the second Add"

# Characters whose codes are the scan codes of function keys (T is Shift-F1, V Shift-F3,
# ":" F7, ";" F1 ...) are no keys of the browse level: each beeps and nothing changes.
# Row 1 holds the clock, which may move on meanwhile.
before=$(screen | tail -n +2)
typ 'TVXUWYCRtvxuwycr:;<=>?@B'
sleep 1
check "stray characters at the browse level change nothing" test "$(screen | tail -n +2)" = "$before"

# Person 3, from the outer level again: PgDn from the birth place goes to the father field
# (no father yet); father and mother by number; Enter on the note, the last field, ends it.
key Q
row_is 25 "$outer" "Q leaves the browse level"
key A
row_has 5 31 "═ Add Person #3 " "Add from the outer level" || stop
fill 6 13 Tester
fill 6 79 m
fill 7 13 Robert
fill 8 13 "1 Jan 1930"
fill 8 46 NY
fill 8 57 Kings
typ Brooklyn
row_has 9 13 Brooklyn "birth place field"
key NPage
fill 14 13 1
row_is 14 "Father      1 John Albert TESTER" "father link shows the name"
fill 15 13 2
row_is 15 "Mother      2 Mary Ellen SMITH" "mother link shows the name"
key Enter   # spouse: none
fill 17 13 "Only son"
shown 3 "after the third Add"
row_has 1 59 "3" "person count"
# The ditto values of the last form, on rows 2-4; they are kept for the next run.
row_is 2 "Ditto:   Tester                          Ditto:Robert TESTER" "ditto names"
row_is 3 "Birth:   NY         Kings                Death:NY         Queens" "ditto states and counties"
row_is 4 "         Brooklyn                              Flushing" "ditto places"
ditto=$(screen | sed -n 2,4p)

# By number: N from the last wraps to 1; P from 1 wraps to the last.
step N 1 "by number"
step N 2 "by number"
step P 1 "by number"
step P 3 "by number"

# Ctrl-B: by name. SMITH Mary Ellen, TESTER John Albert, TESTER Robert.
key C-b
row_is 12 "│ Currently BROWSING through the persons by number.            Press a key ... │" "Ctrl-B box"
key C-b
row_is 12 "│ Currently BROWSING through the persons by name.              Press a key ... │" "Ctrl-B steps to name"
key Space
row_is 12 "Cemetery" "Ctrl-B box closed"
step N 2 "by name, wrap"
step N 1 "by name"
step N 3 "by name"
step P 1 "by name"
step P 2 "by name"
step P 3 "by name, wrap"

# Family keys (Alt with a top-row digit): the father and back through his first child; the
# mother, after which Next by name goes on from her.
step M-4 1 "father of 3"
step M-2 3 "first child of 1"
step M-6 2 "mother of 3"
step N 1 "by name after a jump"

# The children panel (Ctrl-S: marriages, then children) for the father, kept for the next run.
key C-s
row_is 18 "══ CHILDREN ════════════════════════════════════════ BIRTH ══════ DEATH ═══ SP ═" "children panel heading"
child="  #3│Robert TESTER                               │  1 Jan 1930│            │  0"
row_is 19 "$child" "children panel of person 1"

# Leave: browse level, outer level, status screen, exit questions.
key Q
row_is 25 "$outer" "Q to the outer level"
key Q
need "CURRENT STATUS REPORT" "Q to the status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions"
key N
ended 0 "first run"

# Second run: the directory is saved, the database opens as it is.
start_kscrib "$start" "$bin"
through_title "second run"
key U
row_has 5 31 " Find Person #1 " "the last person shown is offered again"
key C-Home
shown 1 "second run, first person"
row_is 19 "$child" "second run: children panel of person 1"
check "second run: the ditto values are kept" test "$(screen | sed -n 2,4p)" = "$ditto"
key N
shown 2 "second run"
key N
shown 3 "second run"
row_has 1 59 "3" "second run: person count"
key Q Q
need "CURRENT STATUS REPORT" "second run: status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "second run: exit questions"
key N
ended 0 "second run"

summary
