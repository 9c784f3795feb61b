#!/usr/bin/env bash
# A GEDCOM import opened by KSCRIB: bronte.ged is imported into the data directory with
# kscrutil, KSCRIB opens it without asking to create files, and the first two persons show
# their names, dates, places and their father, mother and spouse links. Then a small tree with
# events replaces it (--replace): the person screen marks the christening and the history
# notes and names the cemetery.
# Usage: kscrib_gedcom_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL PATH_TO_BRONTE_GED
set -u
bin=${1:?usage: kscrib_gedcom_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL PATH_TO_BRONTE_GED}
util=${2:?usage: kscrib_gedcom_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL PATH_TO_BRONTE_GED}
ged=${3:?usage: kscrib_gedcom_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL PATH_TO_BRONTE_GED}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_gedcom
sock=kscrib-gedcom-$$
work=$(mktemp -d /tmp/ksged.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }
"$util" import "$ged" "$start/data" >"$work/import.log" 2>&1 || { echo "FAIL: kscrutil import"; cat "$work/import.log"; exit 1; }
# First run: the data directory is chosen and saved; no question about creating files.
start_kscrib "$start" "$bin"
need "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES?" "drive question"
key C
need "WHAT PATH/DIRECTORY CONTAINS THE DATA FILES?" "path question"
typ data; key Enter
through_title "first run"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "first run: exit questions"
key N
ended 0 "first run"

# The person shown last, kept in the settings block of KSCRIB.BIN (byte 1111 of the area
# from record 4), is made person 1, so that U starts there (Find is not wired yet).
printf '\001\000' | dd of="$start/KSCRIB.BIN" bs=1 seek=$((4 * 128 + 1111)) conv=notrunc 2>/dev/null
start_kscrib "$start" "$bin"
through_title "second run"
key U
row_has 5 31 " Find Person #1 " "the first person is offered" || stop
row_has 1 59 "14" "person count"
key C-Home
row_is 6 "Surname     BRONT$(printf '\xc3\xab')                                                        Sex M" "person 1: surname"
row_is 8 "Birth Date  17 Mar 1777                        Country :Ireland" "person 1: birth"
row_is 9 "Birth Place County Down" "person 1: birth place"
row_is 14 "Father      11 Hugh BRUNTY" "person 1: father"
row_is 15 "Mother      10 Eleanor MCCLORY" "person 1: mother"
row_is 16 "Spouse      2  Maria BRANWELL" "person 1: spouse"
key N
row_is 6 "Surname     BRANWELL                                                      Sex F" "person 2: surname"
row_is 16 "Spouse      1  Patrick BRONT$(printf '\xc3\xab')" "person 2: spouse"
key Q Q
need "CURRENT STATUS REPORT" "back on the status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions"
key N
ended 0 "second run"

cat >"$work/events.ged" <<'GED'
0 HEAD
1 CHAR UTF-8
0 @I1@ INDI
1 NAME John /Smith/
1 SEX M
1 CHR
2 DATE 3 MAR 1825
2 PLAC Salem, Essex, MA, USA
1 BURI
2 PLAC Harmony Grove Cemetery, Salem, Essex, MA, USA
1 NOTE Came from Cork in 1848.
0 TRLR
GED
"$util" import "$work/events.ged" "$start/data" --replace >"$work/import2.log" 2>&1 || { echo "FAIL: kscrutil import --replace"; cat "$work/import2.log"; exit 1; }
printf '\001\000' | dd of="$start/KSCRIB.BIN" bs=1 seek=$((4 * 128 + 1111)) conv=notrunc 2>/dev/null
start_kscrib "$start" "$bin"
through_title "third run"
key U
row_has 5 31 " Find Person #1 " "third run: the first person is offered" || stop
key C-Home
row_has 5 2 "C" "person 1: christening mark"
row_has 5 4 "H" "person 1: history notes mark"
row_has 12 13 "Harmony Grove Cemetery" "person 1: cemetery"
key Q Q
need "CURRENT STATUS REPORT" "third run: back on the status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "third run: exit questions"
key N
ended 0 "third run"
summary
