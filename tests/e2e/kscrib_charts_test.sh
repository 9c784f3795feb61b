#!/usr/bin/env bash
# The ahnentafel chart through a real terminal (tmux, 80x25): a son and his father are added
# on the person screen, the output goes to the day's document file (Ctrl-P), Shift-F5 prints
# the son's chart, whose lines show on the screen, and Shift-F4 the father's family group
# sheet without a spouse; after the exit the document file holds the charts and the sheet (the
# son as child 1) as CP437 text with CR LF line ends and a form feed at each page end.
# Shift-F3 prints the son's pedigree chart to the same file; F3 shows his pedigree screen and
# walks up to the father and back; Alt-A on the person screen opens the ancestor display and
# moves to the father, whom the person screen then shows.
# Usage: kscrib_charts_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_charts_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_charts_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_charts
sock=kscrib-charts-$$
work=$(mktemp -d /tmp/kschart.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }

fill() {
  typ "$3"
  row_has "$1" "$2" "$3" "typed text in the field at column $2, row $1" || stop
  key Enter
}

start_kscrib "$start" "$bin"
new_database

# The output to the day's document file.
key C-p
need "PRINTER output is going to the PRINTER. PRESS A KEY ..." "Ctrl-P: the printer"
key C-p C-p
need "PRINTER output is going to the" "Ctrl-P: the document file"
key Enter

# Person 1, the father; person 2, the son, with his father by number.
key U
key A
row_has 5 31 "═ Add Person #1 " "Add person 1" || stop
fill 6 13 Tester
fill 6 79 M
fill 7 13 "John Albert"
typ "12 Mar 1900"
row_has 8 13 "12 Mar 1900" "birth date of person 1"
key F10
key A
row_has 5 31 "═ Add Person #2 " "Add person 2" || stop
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
key F10

# Shift-F5: the printed chart of person 2.
key S-F5
need "Select :  P)erson #,   Q)uit" "ahnentafel prompt"
row_has 1 1 "<<< PRINTER AHNE" "ahnentafel title"
key P
typ 2; key Enter
need "END OF CHART" "the chart ran to its end"
row_has 6 1 "     1 #  2 Robert TESTER" "screen line of the son"
row_has 8 1 "     2 #  1 John Albert TESTER" "screen line of the father"
key Q

# Shift-F4: the family group sheet of person 1 without a spouse.
key S-F4
need "Select :  P)erson #,  B)lank,  Q)uit" "family group prompt"
row_has 1 1 "<<< FAMILY GROUPS TO PRINTER >>>" "family group title"
key P
typ 1; key Enter
need "Select :  S)pouse #,   Q)uit" "spouse prompt"
row_has 3 1 "Marriages and children of #" "the person's families"
key S
typ 0; key Enter
need "Select :  P)erson #,  B)lank,  Q)uit" "back at the family group prompt"
key Q
need "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?" "back on the person screen"

# Shift-F3: the pedigree chart of person 2.
key S-F3
need "PRINT PEDIGREE CHARTS" "pedigree chart dialogue"
need "Select :  P)erson #,  B)lank Chart,  Q)uit" "pedigree chart prompt"
key P
typ 2; key Enter
need "Select :  P)erson #,  B)lank Chart,  Q)uit" "the prompt after the chart"
key Q
need "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?" "back from the pedigree chart"

# F3: the pedigree screen, up to the father and back.
key F3
need "Note : Names MAY be shortened." "pedigree screen"
key P
typ 2; key Enter
need "Robert TESTER (#2)" "the son at position 1"
need "John Albert TESTER (#1)" "the father at position 2"
need "1 Jan 1930^" "the son's dates"
key Up
wait_gone "Robert TESTER (#2)" || fail "Up: the father becomes the root"
key Left
need "Robert TESTER (#2)" "Left: back to the son"
key Q
need "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?" "back from the pedigree screen"

# Alt-A: the ancestor display over the person screen; Left moves to the father.
row_has 5 45 "2" "person 2 is the current person"
key M-a
need "         Parent" "ancestor display labels"
key Left
need "         Father" "the cursor on the father"
row_has 5 45 "1" "the person screen shows the father"
key Escape
need "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit" "back from the ancestor display"
key Q Q
need "CURRENT STATUS REPORT" "status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions"
key N
ended 0 "first run"

doc=$start/data/$(today_stem).DOC
check "the document file exists" test -s "$doc"
check "the heading" grep -q -a "THE KINSCRIBE .*AHNENTAFEL CHART FOR ROBERT TESTER" "$doc"
check "the son's paragraph" grep -q -a "^         1 Robert TESTER (#2) born 1 Jan 1930, Brooklyn" "$doc"
check "the father's paragraph" grep -q -a "^         2 John Albert TESTER (#1) born 12 Mar 1900.$(printf '\r')\$" "$doc"
check "the end banner" grep -q -a "=== END OF CHART ===" "$doc"
check "the family group sheet's heading" grep -q -a "THE KINSCRIBE .*FAMILY GROUP SHEET" "$doc"
check "the husband" grep -q -a "^     HUSBAND: John Albert TESTER (#1)" "$doc"
check "his birth" grep -q -a "^        BORN: 12 Mar 1900" "$doc"
check "the son as child 1" grep -q -a "^      1 | NAME: Robert TESTER (#2)" "$doc"
check "the son's birth place" grep -q -a "^      M | BORN: 1 Jan 1930 .*Brooklyn" "$doc"
check "every line ends in CR LF" test "$(grep -c -a -v "$(printf '\r')\$" "$doc")" -eq 0
check "a form feed ends the page" grep -q -a "$(printf '\f')" "$doc"
check "the pedigree heading" grep -q -a "THE KINSCRIBE .*PEDIGREE OF ROBERT TESTER" "$doc"
check "the pedigree: the son at position 1" grep -q -a "^     1__Robert TESTER (#2)_" "$doc"
check "the pedigree: the father at position 2" grep -q -a "^   2___|John Albert TESTER (#1)_" "$doc"
check "the pedigree: the son's birth" grep -q -a "^        BORN: 1 Jan 1930 " "$doc"
check "two charts and a sheet, three form feeds" test "$(grep -c -a "$(printf '\f')" "$doc")" -eq 3

# kscrutil report prints the same chart from the command line, from another directory, the
# database found through the start directory's KSCRIB.BIN.
(cd "$work" && "$util" report ahnentafel 2 --start "$start" --cp437 >"$work/report.txt" 2>"$work/report.err")
check "kscrutil report ahnentafel ends with status 0" test $? -eq 0
check "kscrutil report prints what the document file holds for that chart (the first of the two)" \
  cmp -s -n "$(stat -c %s "$work/report.txt")" "$doc" "$work/report.txt"
check "kscrutil report: the whole chart, up to its form feed" \
  test "$(grep -c -a "$(printf '\f')" "$work/report.txt")" -eq 1
summary
