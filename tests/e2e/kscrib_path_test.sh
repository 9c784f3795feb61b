#!/usr/bin/env bash
# A first run of KSCRIB through a real terminal (tmux, 80x25), as a new user walks it:
# kscrutil installs a start directory without a data directory; KSCRIB asks for the drive and
# the path, creates the database, shows the title, the information screen and the status
# screen; F1 pages through the help, Ctrl-D opens its toggle box; C closes the database and
# asks for another directory, where a second database is made; Q ends the run through the exit
# questions with exit code 0 and the terminal as it was. Along the way: the files of a new
# database, the data directory kept in KSCRIB.BIN, and the day's text file (erased when this
# run made it and it stayed small; one that was there before is kept).
# Usage: kscrib_path_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_path_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_path_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_path
sock=kscrib-path-$$
# A short folder: the path question's field holds 34 characters.
work=$(mktemp -d /tmp/kspath.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
data=$work/data
mkdir -p "$data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }
stem=$(today_stem)
daytxt=$data/$stem.TXT

# The files of a new database in DIR.
check_database() {  # check_database DIR LABEL
  local f missing=""
  for f in PERSONS SOURCES MARRY CHRISTEN MIGRATE DEATHS WILLS LDS PNOTES COUNTY MACROS; do
    [ -f "$1/$f.DAT" ] || missing+=" $f.DAT"
  done
  for f in Marry.IXN 'Spouse.IX#' 'Death.IX#' PNotes.IXN Person.IXN Person.IXC 'Parent.IX#' \
      'Location.IX#'; do
    [ -f "$1/$f" ] || missing+=" $f"
  done
  [ -d "$1/HISTORY" ] || missing+=" HISTORY/"
  checks=$((checks + 1))
  [ -z "$missing" ] || fail "$2: missing from the new database:$missing ($(ls "$1" | tr '\n' ' '))"
  checks=$((checks + 1))
  local size
  size=$(stat -c %s "$1/MACROS.DAT" 2>/dev/null || echo none)
  [ "$size" = $((49 * 81)) ] || fail "$2: MACROS.DAT holds $size bytes, want 49 records of 81"
}

# The data directory saved in record 0 of KSCRIB.BIN: a string with its length byte at 18.
saved_dir() {
  local n
  n=$(od -An -tu1 -j18 -N1 "$start/KSCRIB.BIN" | tr -d ' ')
  [ "${n:-0}" -gt 0 ] && dd if="$start/KSCRIB.BIN" bs=1 skip=19 count="$n" status=none
}

# Both creation questions, answered Y.
create_database() {  # create_database LABEL
  need "DATA AND/OR INDEX FILES ARE MISSING!!!  CREATE NEW FILES (Y/N)?" "$1: first question"
  key Y
  need "ALL OF THE KINSCRIBE DATA FILES IN THIS DIRECTORY WILL BE OVERWRITTEN !!!" "$1: warning"
  need "DO YOU WISH TO CREATE NEW FILES NOW (Y/N)?" "$1: second question"
  key Y
}

title_checked=0
check_title() {  # the title screen is on the pane
  check "title: version box" eval 'screen | grep -q -F "║ VERSION B.03 ║"'
  row_has 22 6 "<PRESS ANY KEY>" "title: key line"
  check "title: logo" eval 'screen | grep -q -F "█   █ █████ █   █  ████  ████ ████  █████ ████  █████"'
  title_checked=1
}

# The clock field of row 1 for a time given to date -d: a blank (a double rule before 10 am),
# the hour right-aligned in two, the minutes, am or pm, a blank.
clock_field() {
  local lead=" "
  [ "$(date -d "$1" +%-H)" -lt 10 ] && lead="═"
  echo "$lead$(LC_ALL=C date -d "$1" '+%l:%M %P') "
}

status_screen() {  # status_screen PATH LABEL: the status screen with PATH on row 21
  need "CURRENT STATUS REPORT" "$2: status screen"
  local r1 now before
  r1=$(row 1)
  checks=$((checks + 1))
  [ "${r1:0:16}" = "════════════════" ] && [ "${r1:25}" = " ══ CURRENT STATUS REPORT ══════════════ Version B.03 ═" ] ||
    fail "$2: row 1 is '$r1'"
  # The clock at column 17: the time of day now, or of the minute before.
  now=$(clock_field now)
  before=$(clock_field '1 minute ago')
  checks=$((checks + 1))
  case "${r1:16:10}" in
    "$now" | "$before") ;;
    *) fail "$2: clock at column 17 reads '${r1:16:10}', want '$now'" ;;
  esac
  check "$2: toggle panel" eval 'row 3 | grep -q -F "═══╦════════════════════════ CURRENT TOGGLE STATUS ═══"'
  row_is 25 "Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE?" "$2: menu prompt"
  checks=$((checks + 1))
  local want="The path to the active database is $1."
  if ! row 21 | grep -q -F -- "$want"; then
    fail "$2: row 21 is '$(row 21)', want '$want'"
  fi
}

# Pass 1: no data directory yet.
start_kscrib "$start" "$bin"
need "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES?" "drive question"
key 1 c   # a digit is no drive letter; c is taken as C
need "WHAT PATH/DIRECTORY CONTAINS THE DATA FILES?" "path question"
row_is 12 "                WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES? C" "drive letter echoed"
row_is 14 "       PRESSING THE <RETURN> KEY ONLY WILL SELECT THE ACTIVE DIRECTORY." "path explanation"
typ "no/such/dir"; key Enter
need "THAT NAME IS NOT VALID. YOU MUST USE A STANDARD DOS PATH NAME." "a missing directory refused"
typ "$data"; key Enter
create_database "pass 1"
# The pedigree frame of the animation; a key ends the animation.
need "└─────────────────────────┤" "title animation" 30
check_database "$data" "pass 1"
key x
need "<PRESS ANY KEY>" "title after a key ends the animation"
sleep 0.2
if screen | grep -q -F "ABOUT THE KINSCRIBE"; then
  fail "the key that ended the animation passed the title screen too"
else
  check_title
  key x
fi
need "ABOUT THE KINSCRIBE" "information screen"
need "<PRESS ANY KEY TO BEGIN>" "information screen key line"
key x
status_screen "$data" "pass 1"
check "pass 1: today's text file $stem.TXT is open" test -f "$daytxt"
check "pass 1: the data directory is kept in KSCRIB.BIN" test "$(saved_dir)" = "$data/"

# Help pages: F1, N)ext to the last page, P)revious, Esc back to the status screen.
key F1
need "HELP 1 of 6: GETTING AROUND" "F1 help page 1"
row_is 25 " N)ext page    P)revious page    Q, Esc or F10: back to the program" "help prompt"
for n in 2 3 4 5 6; do
  key N
  need "HELP $n of 6" "help page $n"
done
key P
need "HELP 5 of 6" "help page 5 again"
key Escape
wait_gone "HELP 5 of 6" || fail "Esc did not leave the help pages"
status_screen "$data" "after the help pages"

# Ctrl-D: the date toggle box; Ctrl-D steps the format, eleven steps come round again.
key C-d
row_is 12 "│     DATES : July 8, 1946 will be displayed as 8 Jul 1946     Press a key.    │" "Ctrl-D box"
row_is 13 "│ Entering a date before 1500 results in an on-screen alert.   (+/- to change) │" "Ctrl-D box alert line"
key C-d
row_is 12 "│     DATES : July 8, 1946 will be displayed as 8 JUL 1946     Press a key.    │" "Ctrl-D steps the format"
key Space
wait_gone "(+/- to change)" || fail "a key did not close the Ctrl-D box"
row_is 6 " D ║ DATES : July 8, 1946 will be displayed as 8 JUL 1946 [Alert at 1500]" "panel shows the new format"
key C-d C-d C-d C-d C-d C-d C-d C-d C-d C-d C-d
row_is 12 "│     DATES : July 8, 1946 will be displayed as 8 Jul 1946     Press a key.    │" "Ctrl-D round to the first format"
key Space
row_is 6 " D ║ DATES : July 8, 1946 will be displayed as 8 Jul 1946 [Alert at 1500]" "panel back to the first format"
row_is 11 " N ║ Screen last NAMES are UPPER CASE.  Printer last NAMES are UPPER CASE." "rows under the box restored"
row_is 14 " S ║ The SCREEN Toggle is unavailable." "last row under the box restored"

# C: the exit questions; Esc cancels and leaves everything open.
exitq="    DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS: Y)es, N)o, <ESC>?"
key C
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions for C"
row_is 13 "$exitq" "exit question text"
key Escape
status_screen "$data" "after Esc at the exit question"
check "Esc at the exit question keeps today's text file" test -f "$daytxt"
key C
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions for C again"
key N
need "YOU MAY CHANGE DATA DISKS IF YOU LIKE." "change of disks"
row_is 12 "                     YOU MAY CHANGE DATA DISKS IF YOU LIKE." "change of disks at column 22"
row_is 13 "                           PRESS ANY KEY TO CONTINUE." "change of disks key line"
check "C: today's text file, made by this run and empty, is erased" test ! -e "$daytxt"
check "C: SEARCH.DAT is erased" test ! -e "$data/SEARCH.DAT"
check "C: the data directory is removed from KSCRIB.BIN" test -z "$(saved_dir)"
check_database "$data" "pass 1 after closing"
key x

# Pass 2: asked again; a relative path under the start directory, long enough to be shortened
# on the status screen; a day file of more than 172 bytes is there already.
rel=second-database-with-a-long-name
data2=$start/$rel
mkdir -p "$data2"
printf 'A line written to the day file before this run, to be kept as it is.%.0s\r\n' 1 2 3 \
  >"$data2/$stem.TXT"
cp "$data2/$stem.TXT" "$work/daytxt.before"
need "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES?" "pass 2: drive question again"
key @
need "WHAT PATH/DIRECTORY CONTAINS THE DATA FILES?" "pass 2: path question"
typ "$rel"; key Enter
create_database "pass 2"
# No key this time: the animation ends by itself and the title stays until a key.
need "<PRESS ANY KEY>" "pass 2: title after the animation" 40
[ "$title_checked" = 1 ] || check_title
check_database "$data2" "pass 2"
check "pass 2: the day file of before is kept through the creation" cmp -s "$data2/$stem.TXT" "$work/daytxt.before"
key x
need "ABOUT THE KINSCRIBE" "pass 2: information screen"
key x
if [ ${#data2} -gt 44 ]; then
  shown="${data2:0:19} ... ${data2: -20}"
else
  shown=$data2
fi
status_screen "$shown" "pass 2"
check "pass 2: the new data directory is kept in KSCRIB.BIN" test "$(saved_dir)" = "$data2/"

# Q with Y: no scratch-pad lines, so the day file gets none; the one from before stays.
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions for Q"
row_is 13 "$exitq" "exit question text for Q"
key Y
ended 0 "Q"
check "Q: the day file of before is kept unchanged" cmp -s "$data2/$stem.TXT" "$work/daytxt.before"
check "Q: SEARCH.DAT is erased" test ! -e "$data2/SEARCH.DAT"
check "Q: nothing but the database, the day file and the lock file is left" \
  test "$(ls "$data2" | wc -l)" -eq 22
check "Q: the lock file stays, empty, for the next run" test -f "$data2/KSCRIB.LCK" -a ! -s "$data2/KSCRIB.LCK"

# An orderly abort: started where there is no KSCRIB.BIN, the program names the file and ends
# with exit code 2000, which the shell sees as 208.
mkdir "$work/empty"
start_kscrib "$work/empty" "$bin"
need "IS MISSING!!" "no KSCRIB.BIN: the message"
ended 208 "no KSCRIB.BIN"
check "no KSCRIB.BIN: stderr names kscrutil install and ~/KinScribe" \
  grep -q -F "Run  kscrutil install $HOME/KinScribe " "$work/stderr"
: >"$work/stderr"

summary
