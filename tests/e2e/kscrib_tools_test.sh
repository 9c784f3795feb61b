#!/usr/bin/env bash
# The researcher's tools through a real terminal (tmux, 80x25): history notes for two persons
# (paragraphs, a cut in one and a paste into the other, a macro defined in a field and typed
# into the notes), found in HISTORY/K<n>.KSN after the run; the scratch pad kept across runs;
# a snapshot saved, viewed and cleared; ls and cd in the shell; write verification on and
# off; the change lock on, a wrong password that leaves it on, and no shell while locked.
# Usage: kscrib_tools_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_tools_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_tools_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_tools
sock=kscrib-tools-$$
work=$(mktemp -d /tmp/kstools.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }
export SHELL=/bin/sh

start_kscrib "$start" "$bin"
new_database

# ---- history notes ----
key U
key A
row_has 5 31 "═ Add Person #1 " "Add person 1" || stop
typ Tester; key Enter
typ M; key Enter
# A macro from the given names: Ctrl-J twice, the first word highlighted, stored as B.
typ "John Albert"
row_has 7 13 "John Albert" "given names typed" || stop
key Home C-j
row_has 17 20 "A" "macro box with the current letter" || stop
key C-j
need "Use the Left and Right Arrows to Highlight the text" "macro definition"
key Right Right Right Enter
need "What letter do you wish to use to store this text (A thru X)?" "macro letter question"
key b
row_has 7 13 "John Albert" "the field after the definition"
# Alt-H: two paragraphs and the macro typed at the end.
key M-h
row_has 1 33 " HISTORY NOTES " "notes editor title" || stop
typ "Moved away in 1901."
key Enter
typ "Married in Ohio. Son of "
key C-j Enter
row_has 3 1 "Married in Ohio. Son of John" "macro typed into the notes"
row_has 1 69 "  2" "line counter"
# Cut the first line into the paste buffer.
key C-Home M-c Enter
row_has 2 1 "Married in Ohio." "first line cut"
key F10
need "Select  :  E)dit,    C)ancel changes,    Q)uit" "leave prompt"
key Q
row_has 6 13 "TESTER" "back on the form"
key F10
row_has 5 4 "H" "the H mark of person 1"
# Person 2: the cut line pasted into his notes.
key A
row_has 5 31 "═ Add Person #2 " "Add person 2" || stop
typ Smith; key Enter
key M-h
row_has 1 33 " HISTORY NOTES " "notes editor for person 2" || stop
key M-p
need "PASTE CONTENTS" "paste buffer shown"
key Enter
row_has 2 1 "Moved away in 1901." "pasted line"
key F10
need "Select  :  E)dit,    C)ancel changes,    Q)uit" "leave prompt of person 2"
key Q F10
row_has 5 4 "H" "the H mark of person 2"
key Q Q
need "CURRENT STATUS REPORT" "status screen after the notes"

# ---- scratch pad ----
key M-F1
need " SCRATCHPAD " "scratch pad"
# Every kind of character goes into the line as typed ("." is not Alt-C, the pad's Clear).
pad='Call the county clerk. Ask: #1 "deeds" & (1850-60)? <50%> [a]{b}|~^*+=;@!$/\`_'"'"
typ "$pad"
row_has 2 1 "$pad" "every character typed into the pad" || stop
key F10
need "CURRENT STATUS REPORT" "scratch pad closed"

# ---- snapshots ----
key F9
need " SAVE-VIEW SCREEN SNAPSHOTS " "snapshot box"
key S
wait_gone " SAVE-VIEW SCREEN SNAPSHOTS " 5
key F9 V
need "* SNAPSHOT *" "snapshot shown"
key Q
wait_gone "* SNAPSHOT *" 5
key F9 C
wait_gone " SAVE-VIEW SCREEN SNAPSHOTS " 5
key F9 V
sleep 0.5
check "nothing to view after the clear" test -z "$(screen | grep -F '* SNAPSHOT *')"

# ---- the shell ----
key C-x
need "Temporarily in DOS (640K available) ... Type EXIT to return to THE KINSCRIBE." "shell prompt"
typ ls; key Enter
need "KSCRIB.BIN" "ls in the start directory"
typ "cd data"; key Enter
need "/data>" "the prompt after cd"
typ 'echo "in $KSCRIB_SHELL"'; key Enter
need "in 1" "KSCRIB_SHELL for the child"
typ " exit "; key Enter
need "CURRENT STATUS REPORT" "back from the shell"

# ---- write verification and the change lock ----
key C-v
need "Immediate data write/VERIFICATION is now turned OFF." "write verification dialogue"
key C-v
need "Immediate data write/VERIFICATION is now turned ON." "write verification on"
key C-v
need "Immediate data write/VERIFICATION is now turned OFF." "write verification off"
key C-a
need "User ACCESS to changing these records IN ANY WAY is OPEN." "lock dialogue"
key C-a
need "IN ANY WAY is DENIED." "lock wanted"
key Enter
need "Enter your NEW PASSWORD :" "new password"
typ "pw1"
row_has 12 30 "***" "the password masked"
key Enter
# The dialogue's close empties the keyboard: the next key only once it has gone.
wait_gone "PASSWORD :" 5 || fail "locked: the password row stays"
key C-x
need "Having the Password active denies access to the DOS Shell. Press a key ..." "no shell while locked"
key Space
wait_gone "Having the Password active" 5
key C-v
need "Immediate data write/VERIFICATION" "dialogue while locked"
key C-a C-a
need "IN ANY WAY is OPEN." "unlock wanted"
key Enter
need "Enter your OLD PASSWORD :" "old password"
typ "bad"; key Enter
need "Immediate data write/VERIFICATION" "a wrong password: the dialogue again"
key Space
wait_gone "Immediate data write/VERIFICATION" 5
# The hot keys are dead now; the menus still work.
key C-x
sleep 0.5
check "no shell after a wrong password" test -z "$(screen | grep -F 'Temporarily in DOS')"

# ---- exit, keeping the scratch pad; the files ----
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions"
key Y
ended 0 "first run"
k1=$(tr -d '\r' <"$start/data/HISTORY/K1.KSN")
check "K1.KSN holds the second paragraph" test "$k1" = "Married in Ohio. Son of John"
k2=$(tr -d '\r' <"$start/data/HISTORY/K2.KSN")
check "K2.KSN holds the pasted line" test "$k2" = "Moved away in 1901."
check "CR LF line ends" grep -q $'\r$' "$start/data/HISTORY/K1.KSN"
check "the scratch pad in the day's text file" grep -q -F -- "$pad" "$start"/data/*.TXT

# Second run: the scratch pad is still there.
start_kscrib "$start" "$bin"
through_title "second run"
key M-F1
row_has 2 1 "Call the county clerk" "scratch pad kept across runs"
key F10
need "CURRENT STATUS REPORT" "second run: status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "second run: exit questions"
key N
ended 0 "second run"

summary
