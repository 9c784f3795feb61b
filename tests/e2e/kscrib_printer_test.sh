#!/usr/bin/env bash
# Printing through a real terminal (tmux, 80x25) with KSCRIB_PRINTER set to a command: the
# screen printed with Shift-F9 reaches "|cat" as one job; Ctrl-P goes through the destinations
# to the background job, whose two printed screens follow in order while the status screen
# waits; the exit leaves no BACK.PRN or BACK.CUR. A second run prints to a command that fails:
# the NOT RESPONDING box comes up and Ctrl-P sends the rest to the trash can. A third run with
# KSCRIB_TEXT=utf-8 captures the screen as it is (Alt-F9) into today's text file in UTF-8.
# Usage: kscrib_printer_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_printer_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_printer_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_printer
sock=kscrib-printer-$$
work=$(mktemp -d /tmp/ksprn.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }
printed=$work/printed
jobs=$work/jobs

# wait_file FILE TEXT COUNT LABEL: waits (up to 30 s, for a loaded machine) until FILE holds
# COUNT lines with TEXT.
wait_file() {
  local i n=0
  checks=$((checks + 1))
  for ((i = 0; i < 600; i++)); do
    n=$(grep -c -F -- "$2" "$1" 2>/dev/null)
    [ "${n:-0}" -ge "$3" ] && break
    sleep 0.05
  done
  [ "${n:-0}" -eq "$3" ] || fail "$4: $1 holds '$2' $n times, want $3"
}

# First run: a command that takes each job; one job per printed screen.
start_kscrib "$start" "$bin" "KSCRIB_PRINTER='|cat >> $printed; echo job >> $jobs'"
new_database
row_has 13 6 "PRINTER output is going to the PRINTER." "panel row: the printer"
key S-F9
wait_file "$printed" "CURRENT STATUS REPORT" 1 "Shift-F9 to the printer"
wait_file "$jobs" "job" 1 "one job for the printed screen"
checks=$((checks + 1))
lines=$(tr -d '\r' <"$printed" | wc -l)
[ "$lines" -eq 27 ] || fail "printed screen: $lines lines, want an empty line, 25 rows, an empty line"

key C-p
need "PRINTER output is going to the PRINTER. PRESS A KEY ..." "Ctrl-P: the printer"
key C-p
need "PRINTER output is going to the background PRINTING job. PRESS A KEY ..." "Ctrl-P: the queue"
key Enter
row_has 13 6 "PRINTER output is going to the background PRINTING job." "panel row: the queue"
key S-F9 S-F9
wait_file "$printed" "CURRENT STATUS REPORT" 3 "two screens through the queue"
wait_file "$jobs" "job" 3 "a job for each queued screen"
check "queue printed: BACK.CUR gone" test ! -e "$start/data/BACK.CUR"
check "queue printed: empty BACK.PRN" test -f "$start/data/BACK.PRN" -a ! -s "$start/data/BACK.PRN"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit question"
key Y
ended 0 "first run"
check "after the exit: no BACK.PRN" test ! -e "$start/data/BACK.PRN"
check "after the exit: no BACK.CUR" test ! -e "$start/data/BACK.CUR"

# Second run: the command fails; the box comes up, Ctrl-P gives the output up.
start_kscrib "$start" "$bin" "KSCRIB_PRINTER='|cat > /dev/null; exit 3'"
through_title "second run"
key C-p
need "background PRINTING job. PRESS A KEY ..." "Ctrl-P: the queue as left"
key C-p C-p C-p C-p
need "PRINTER output is going to the PRINTER. PRESS A KEY ..." "Ctrl-P: round to the printer"
key Enter
key S-F9
need "PRINTER IS NOT RESPONDING. FIX & PRESS A KEY." "failing command"
key x
sleep 1  # the retry empties the keyboard: the next key must come after it
need "PRINTER IS NOT RESPONDING. FIX & PRESS A KEY." "still failing after a retry"
key C-p
need "REDIRECTING THE PRINTER OUTPUT TO THE KINSCRIBE TRASH CAN" "Ctrl-P in the box"
wait_gone "REDIRECTING THE PRINTER OUTPUT" 10
row_has 13 6 "PRINTER output is going to the KINSCRIBE trash can." "panel row: the trash can"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit question"
key Y
ended 0 "second run"
check "nothing more printed" test "$(grep -c -F "CURRENT STATUS REPORT" "$printed")" -eq 3

# Third run: with KSCRIB_TEXT=utf-8 the screen captured as it is reaches today's text file in
# UTF-8: the double rule of row 1 as its Unicode shape, no byte of code page 437 above 127.
start_kscrib "$start" "$bin" "KSCRIB_TEXT=utf-8 KSCRIB_PRINTER='|cat > /dev/null'"
through_title "third run"
need "CURRENT STATUS REPORT" "third run: status screen"
key M-F9
daytxt=$start/data/$(today_stem).TXT
wait_file "$daytxt" "CURRENT STATUS REPORT" 1 "Alt-F9 into today's text file"
check "the capture holds the double rule in UTF-8" grep -q -F "═══" "$daytxt"
check "the capture is UTF-8 throughout" iconv -f UTF-8 -t UTF-8 -o /dev/null "$daytxt"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "third run: exit question"
key N
ended 0 "third run"
summary
