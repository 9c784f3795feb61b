#!/usr/bin/env bash
# The relationship screen (tmux, 80x25): a family of three generations is typed on the person
# screen (parents through the father and mother fields), Alt-F7 opens the relationship screen
# from the person screen, and three pairs are named: brother, nephew and grandson.
# Usage: kscrib_relationship_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL
set -u
bin=${1:?usage: kscrib_relationship_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
util=${2:?usage: kscrib_relationship_test.sh PATH_TO_KSCRIB PATH_TO_KSCRUTIL}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }
[ -x "$util" ] || { echo "FAIL: $util is not an executable"; exit 1; }

name=e2e_kscrib_relationship
sock=kscrib-relationship-$$
work=$(mktemp -d /tmp/ksrel.XXXXXX)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
. "$(dirname "$0")/kscrib_e2e.sh"

start=$work/start
mkdir -p "$start/data"
"$util" install "$start" >"$work/install.log" 2>&1 || { echo "FAIL: kscrutil install"; cat "$work/install.log"; exit 1; }

# person N SURNAME SEX GIVEN [FATHER [MOTHER]]: A, the name and sex fields, PgDn to the father
# field and the parents' numbers, then F10.
person() {
  key A
  row_has 5 31 "═ Add Person #$1 " "add person $1" || stop
  typ "$2"; key Enter
  typ "$3"; key Enter
  typ "$4"; key Enter
  row_has 7 13 "$4" "given names of person $1" || stop
  if [ -n "${5:-}" ]; then
    key PgDn
    typ "$5"; key Enter
    [ -n "${6:-}" ] && { typ "$6"; key Enter; }
  fi
  key F10
  row_has 5 31 " Find Person #$1 " "person $1 stored" || stop
}

# related FIRST OTHER WORD LABEL: P, the two person numbers, Y; the result names WORD.
related() {
  key P
  need "Select first" "$4: first person"
  typ "$1"; key Enter
  need "Select other" "$4: other person"
  typ "$2"; key Enter
  need "Find the relationship between these two persons (Y/N)" "$4: confirmation"
  key Y
  need " is the" "$4: result"
  row_is 4 "      $3" "$4: the relationship"
}

start_kscrib "$start" "$bin"
new_database
key U

person 1 Berg M Jan
person 2 Berg F Ann
person 3 Berg M Piet 1 2
person 4 Berg F Eva 1 2
person 5 Berg M Kees 3
row_is 14 "Father      3 Piet BERG" "Kees's father"

key M-F7
need "<<< BLOOD RELATIONSHIP SCREEN >>>" "Alt-F7 from the person screen"
related 3 4 BROTHER "Piet and Eva"
row_is 3 "Piet BERG (#3) is the" "Piet and Eva: first line"
row_is 5 "of Eva BERG (#4)" "Piet and Eva: last line"
related 5 4 NEPHEW "Kees and Eva"
related 5 1 GRANDSON "Kees and Jan"
key Q
need "Select :   E)dit,   N)ext,   P)revious,   F)ind,   A)dd,   D)elete,   Q)uit?" "back on the person screen"
key Q
need "Select :  A)dd,  F)ind,  Q)uit?" "outer level"
key Q
need "CURRENT STATUS REPORT" "status screen"
key Q
need "DO YOU WISH TO SAVE THE SCRATCHPAD AND THE SNAPSHOTS" "exit questions"
key N
ended 0 "the end"

summary
