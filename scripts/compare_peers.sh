#!/usr/bin/env bash
# KinScribe beside the genealogy programs its users know. Imports one GEDCOM file into
# KinScribe (kscrutil import) and, where their Debian packages are installed, into Gramps
# (gramps -y -C) and LifeLines (llines, driven in tmux), then times the same reports in each
# as whole processes, with their peak memory: the ahnentafel of Henry VIII, the descendants of
# Henry VII, and the family group of Henry VIII and Katherine of Aragon where a program has
# that report. Each time is shown as a ratio to KinScribe's and to /bin/true's, in one run.
# Run by hand: Gramps and LifeLines are not dependencies of the project, its tests or CI.
#
# Usage: scripts/compare_peers.sh [FILE.ged] [BUILD_DIR]
#   FILE.ged   default: kscrutil/gedcom/testdata/EnglishTudorRoyalFamily.ged, which the tests use
#   BUILD_DIR  a Release build (default: build; kscrutil is built there when missing)
# Environment: HENRY8, HENRY7, KATHERINE  the xrefs of the three persons (@I14@ @I1@ @I15@)
#              RUNS (30), GRAMPS_RUNS (5)  timed runs per command (Gramps takes about 1 s)
#              NO_HYPERFINE=1  time by repeated runs even where hyperfine is installed
# Needs /usr/bin/time (Debian package time) for the import times and the peak resident memory.
# Uses hyperfine when installed (else repeated runs timed by the shell); LifeLines needs
# lifelines-reports (its report programs) and tmux.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
ged=${1:-$root/kscrutil/gedcom/testdata/EnglishTudorRoyalFamily.ged}
build=${2:-$root/build}
henry8=${HENRY8:-@I14@}
henry7=${HENRY7:-@I1@}
katherine=${KATHERINE:-@I15@}
runs=${RUNS:-30}
gramps_runs=${GRAMPS_RUNS:-5}
generations=23  # KinScribe's chart limit; the peers are asked for as many
ll_reports=/usr/share/lifelines

[ -r "$ged" ] || { echo "compare_peers: cannot read $ged" >&2; exit 1; }
[ -x /usr/bin/time ] || {
  echo "compare_peers: needs /usr/bin/time (install the Debian package time)" >&2; exit 1; }
ged=$(cd "$(dirname "$ged")" && pwd)/$(basename "$ged")
ks=$build/kscrutil/kscrutil
if [ ! -x "$ks" ]; then
  echo "Building kscrutil in $build (Release)"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKS_TESTS=OFF -DKS_BENCHMARKS=OFF \
    >/dev/null
  cmake --build "$build" -j "$(nproc)" --target kscrutil >/dev/null
fi
ks=$(cd "$(dirname "$ks")" && pwd)/kscrutil
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$build/CMakeCache.txt" 2>/dev/null || true)

work=$(mktemp -d)
tmux_sock=kspeers-$$
cleanup() {
  tmux -L "$tmux_sock" kill-server >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

notes=()
note() { notes+=("$*"); }
# A word for sh -c, quoted.
q() { printf "'%s'" "${1//\'/\'\\\'\'}"; }

# The record of an xref: its surname (the text between slashes of its first NAME line), and
# the xref of the family whose HUSB and WIFE are the two given.
surname_of() {
  awk -v x="$1" '{ sub(/\r$/, "") } /^0 / { inside = ($2 == x) }
    inside && $1 == 1 && $2 == "NAME" { split($0, p, "/"); print p[2]; exit }' "$ged"
}
family_of() {
  awk -v h="$1" -v w="$2" '{ sub(/\r$/, "") }
    /^0 / { if (fam != "" && hh && ww) { print fam; exit } fam = ""; hh = ww = 0
            if ($3 == "FAM") fam = $2 }
    fam != "" && $1 == 1 && $2 == "HUSB" && $3 == h { hh = 1 }
    fam != "" && $1 == 1 && $2 == "WIFE" && $3 == w { ww = 1 }' "$ged"
}
surname8=$(surname_of "$henry8")
surname7=$(surname_of "$henry7")
surname_k=$(surname_of "$katherine")
for x in "$henry8:$surname8" "$henry7:$surname7" "$katherine:$surname_k"; do
  [ -n "${x#*:}" ] || { echo "compare_peers: no person ${x%%:*} in $ged" >&2; exit 1; }
done
family=$(family_of "$henry8" "$katherine")
[ -n "$family" ] || { echo "compare_peers: no family of $henry8 and $katherine in $ged" >&2; exit 1; }

reports=(ahnentafel descendants family)
declare -A title=([ahnentafel]="ahnentafel of $henry8" [descendants]="descendants of $henry7"
  [family]="family group of $henry8 and $katherine ($family)")
declare -A expect=([ahnentafel]="$surname8" [descendants]="$surname7" [family]="$surname_k")
programs=(true kinscribe lifelines gramps)
declare -A label=([true]=/bin/true [kinscribe]=KinScribe [lifelines]=LifeLines [gramps]=Gramps)
# argv: a command run as it stands (hyperfine -N); cmd: the same through sh -c, or a command
# that needs the shell (LifeLines' answers on standard input).
declare -A argv cmd out lo med peak

# ---- KinScribe ----------------------------------------------------------------------------
ksdata=$work/ks/data
ksstart=$work/ks/start
"$ks" install "$ksstart" >/dev/null
/usr/bin/time -f '%e %M' -o "$work/ks-import.time" "$ks" import "$ged" "$ksdata" >/dev/null 2>&1 ||
  { echo "compare_peers: kscrutil import failed:" >&2; "$ks" import "$ged" "$work/ks/retry" >&2; exit 1; }
person_number() {
  sed -n "s/^$1 -> person #\([0-9]*\)\$/\1/p" "$ksdata/IMPORT.LOG" | head -n1
}
n8=$(person_number "$henry8")
n7=$(person_number "$henry7")
nk=$(person_number "$katherine")
if [ -z "$n8" ] || [ -z "$n7" ] || [ -z "$nk" ]; then
  echo "compare_peers: IMPORT.LOG does not map $henry8 $henry7 $katherine" >&2
  exit 1
fi
ksreport() {
  argv[$1,kinscribe]="$(q "$ks") report $2 --data $(q "$ksdata") --start $(q "$ksstart") -o $(q "$work/ks-$1.txt")"
  out[$1,kinscribe]=$work/ks-$1.txt
}
ksreport ahnentafel "ahnentafel $n8"
ksreport descendants "descendants $n7"
# The family group sheet takes one person (the husband) or the two partners, as kscrutil's
# usage names it; it may not be built yet.
family_usage=$("$ks" --help 2>&1 | grep -o 'family PERSON\( PERSON\)\?' | head -n1 || true)
case $family_usage in
  "family PERSON PERSON") ksreport family "family $n8 $nk" ;;
  "family PERSON") ksreport family "family $n8" ;;
  *) note "KinScribe: kscrutil report has no family kind yet; the family group is not timed" ;;
esac

# ---- Gramps -------------------------------------------------------------------------------
# A Gramps ID is the GEDCOM xref's letter and its number in four digits (@I14@ -> I0014).
gramps_id() { local x=${1//@/}; printf '%s%04d' "${x%%[0-9]*}" "${x#"${x%%[0-9]*}"}"; }
if command -v gramps >/dev/null; then
  ghome=$work/gramps
  mkdir -p "$ghome"
  if GRAMPSHOME=$ghome /usr/bin/time -f '%e %M' -o "$work/gramps-import.time" \
       gramps -y -C Tudor -i "$ged" >"$work/gramps-import.log" 2>&1; then
    export GRAMPSHOME=$ghome  # the reports open the tree just made
    greport() {
      argv[$1,gramps]="gramps -O Tudor -a report -p $(q "$2,off=txt,of=$work/gramps-$1.txt")"
      out[$1,gramps]=$work/gramps-$1.txt
    }
    greport ahnentafel "name=ancestor_report,pid=$(gramps_id "$henry8"),maxgen=$generations"
    greport descendants "name=descend_report,pid=$(gramps_id "$henry7"),gen=$generations"
    greport family "name=family_group,family_id=$(gramps_id "$family")"
  else
    note "Gramps: the import failed (see the end of its log below); not timed"
    tail -n 5 "$work/gramps-import.log" | sed 's/^/  gramps: /' >&2
  fi
else
  note "Gramps: not installed (apt-get install gramps); not timed"
fi

# ---- LifeLines ----------------------------------------------------------------------------
# llexec runs one report program, reading its answers (a person's key, a number, the output
# file) from standard input; a key it does not know makes it ask again for ever, so every run
# is under limits of memory (ulimit -v), CPU time (ulimit -t) and file size (ulimit -f), all
# of them shell built-ins that add no process to the time measured.
ll_limits="ulimit -v 1048576; ulimit -t 30; ulimit -f 102400"
lifelines_import() {
  local dir=$1
  # LifeLines refuses a whole file with level-0 records that have no xref (such as Legacy's
  # _EVENT_DEFN): its copy leaves them out. It gives the records new keys, so each INDI and
  # FAM also gets its xref as a REFN, to find the keys by afterwards.
  awk '{ sub(/\r$/, "") } NR == 1 { sub(/^\xef\xbb\xbf/, "") }
    /^0 / { skip = !($2 ~ /^@/ || $2 == "HEAD" || $2 == "TRLR") }
    skip { next } { print }
    /^0 @[^@]+@ (INDI|FAM)$/ { x = $2; gsub(/@/, "", x); print "1 REFN " x }' "$ged" >"$dir/tudor.ged"
  local left
  left=$(awk '{ sub(/\r$/, "") } /^0 / && !($2 ~ /^@/ || $2 == "HEAD" || $2 == "TRLR")' "$ged" | wc -l)
  [ "$left" -eq 0 ] || note "LifeLines: its copy of the file leaves out $left level-0 records without an xref, which it refuses"
  printf 'LLDATABASES=%s\nLLPROGRAMS=%s\nLLREPORTS=%s\nLLNEWDBDIR=%s\n' "$dir" "$ll_reports" "$dir" "$dir" \
    >"$dir/lines.cfg"
  tmux -L "$tmux_sock" -f /dev/null new-session -d -s ll -x 100 -y 30 \
    "cd $(q "$dir") && llines -C$(q "$dir/lines.cfg") tudor; echo LLINES-ENDED; sleep 600"
  screen_has() {
    local i
    for i in $(seq 1 600); do
      tmux -L "$tmux_sock" capture-pane -p -t ll | grep -q "$1" && return 0
      sleep 0.1
    done
    echo "compare_peers: llines did not show \"$1\":" >&2
    tmux -L "$tmux_sock" capture-pane -p -t ll | grep -v '^[│ ]*$' >&2
    return 1
  }
  keys() { tmux -L "$tmux_sock" send-keys -t ll "$@"; }
  screen_has "create a database" && keys y &&
    screen_has "Miscellaneous utilities" && keys u &&
    screen_has "Read in data from a GEDCOM" && keys r &&
    screen_has "name of the GEDCOM file" && keys tudor.ged Enter &&
    screen_has "Strike any key" || return 1
  if tmux -L "$tmux_sock" capture-pane -p -t ll | grep -q "was not loaded"; then
    tmux -L "$tmux_sock" capture-pane -p -t ll | grep -v '^[│ ]*$' >&2
    return 1
  fi
  keys x && screen_has "Quit program" && keys q && screen_has LLINES-ENDED || return 1
  tmux -L "$tmux_sock" kill-server >/dev/null 2>&1 || true
  # The keys LifeLines gave, by the REFN of each record.
  cat >"$dir/refn.ll" <<'EOF'
proc main() {
  forindi(p, n) { fornodes(inode(p), c) { if (eqstr(tag(c), "REFN")) { value(c) " " key(p) "\n" } } }
  forfam(f, n) { fornodes(fnode(f), c) { if (eqstr(tag(c), "REFN")) { value(c) " " key(f) "\n" } } }
}
EOF
  echo "$dir/refn.txt" | (eval "$ll_limits"; timeout 60 llexec -C"$dir/lines.cfg" -x "$dir/refn.ll" tudor) \
    >/dev/null 2>&1 && [ -s "$dir/refn.txt" ]
}
ll_key() { local x=${1//@/}; sed -n "s/^$x \([^ ]*\)\$/\1/p" "$lldir/refn.txt" | head -n1; }
if ! command -v llexec >/dev/null || ! command -v llines >/dev/null; then
  note "LifeLines: not installed (apt-get install lifelines lifelines-reports); not timed"
elif [ ! -r "$ll_reports/ahnentafel.ll" ]; then
  note "LifeLines: its report programs are not installed (apt-get install lifelines-reports); not timed"
elif ! command -v tmux >/dev/null; then
  note "LifeLines: its GEDCOM import runs only in llines' screens, driven here in tmux, which is not installed; not timed"
else
  lldir=$work/lifelines
  mkdir -p "$lldir"
  if lifelines_import "$lldir"; then
    llreport() {  # REPORT PROGRAM.ll ANSWERS...
      local r=$1 program=$2
      shift 2
      if [ -z "$1" ]; then
        note "LifeLines: no key for the ${title[$r]}; not timed"
        return 0
      fi
      printf '%s\n' "$@" "$lldir/out-$r.txt" >"$lldir/answers-$r"
      cmd[$r,lifelines]="$ll_limits; exec llexec -C$(q "$lldir/lines.cfg") -x $(q "$ll_reports/$program") tudor <$(q "$lldir/answers-$r") >/dev/null 2>&1"
      out[$r,lifelines]=$lldir/out-$r.txt
    }
    # famgroup.ll asks for a spouse and takes that person's first family; the check of its
    # output below makes sure that is the family with Katherine.
    llreport ahnentafel ahnentafel.ll "$(ll_key "$henry8")"
    llreport descendants pdesc.ll "$(ll_key "$henry7")" "$generations"
    llreport family famgroup.ll "$(ll_key "$henry8")"
    expect[family,lifelines]="#$(ll_key "$katherine")"
  else
    note "LifeLines: the import through llines failed; not timed"
  fi
fi

# ---- One check run of each command, then the times and the peak memory ---------------------
# The check runs under a time-out: a wrong answer to llexec makes it loop.
for r in "${reports[@]}"; do
  argv[$r,true]=/bin/true
  for p in "${programs[@]}"; do
    [ -z "${argv[$r,$p]:-}" ] || cmd[$r,$p]="exec ${argv[$r,$p]} >/dev/null 2>&1"
  done
  for p in kinscribe lifelines gramps; do
    [ -n "${cmd[$r,$p]:-}" ] || continue
    want=${expect[$r,$p]:-${expect[$r]}}
    if ! timeout 120 sh -c "${cmd[$r,$p]}" || ! grep -qiF -- "$want" "${out[$r,$p]}" 2>/dev/null; then
      note "${label[$p]}: the ${title[$r]} failed or does not name $want; not timed"
      unset "cmd[$r,$p]" "argv[$r,$p]"
    fi
  done
done

use_hyperfine=
[ -z "${NO_HYPERFINE:-}" ] && command -v hyperfine >/dev/null && use_hyperfine=1
if [ -n "$use_hyperfine" ]; then
  timer="hyperfine, min / median; LifeLines through sh -c (its answers on standard input), the shell's start subtracted, the others run directly (-N)"
else
  timer="repeated runs timed by bash (hyperfine not installed; the shell's start subtracted)"
fi
# Sets the minimum and the median time, in ms, of the command of key $1 over $2 runs.
measure() {
  local key=$1 n=$2 c=${cmd[$1]} direct=${argv[$1]:-}
  # What the programs before wrote (Gramps' database above all) reaches the disk first, so
  # that its write-back does not fall into the times of the next command.
  sync
  if [ -n "$use_hyperfine" ]; then
    # Its warnings (a command under 5 ms, outliers) are the same for every run: left out.
    if [ -n "$direct" ]; then set -- -N "$direct"; else set -- "$c"; fi
    hyperfine --style none --warmup 3 --runs "$n" -n x --export-csv "$work/h.csv" "$@" \
      >/dev/null 2>"$work/h.err" || { cat "$work/h.err" >&2; exit 1; }
    # The columns: command, mean, stddev, median, user, system, min, max.
    med[$key]=$(awk -F, 'NR == 2 { printf "%.3f", $4 * 1000 }' "$work/h.csv")
    lo[$key]=$(awk -F, 'NR == 2 { printf "%.3f", $7 * 1000 }' "$work/h.csv")
  else
    local i s e times=""
    for i in 1 2 3; do sh -c "$c"; done
    for ((i = 0; i < n; i++)); do
      s=$EPOCHREALTIME; sh -c ':'; e=$EPOCHREALTIME; times+="$s $e 0"$'\n'
      s=$EPOCHREALTIME; sh -c "$c"; e=$EPOCHREALTIME; times+="$s $e 1"$'\n'
    done
    read -r "lo[$key]" "med[$key]" < <(awk '{ d = ($2 - $1) * 1000 }
      $3 == 0 { shell += d; ns++ } $3 == 1 { t[++n] = d }
      END { base = shell / ns
            for (i = 2; i <= n; i++) for (j = i; j > 1 && t[j - 1] > t[j]; j--) { v = t[j]; t[j] = t[j - 1]; t[j - 1] = v }
            m = n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2
            printf "%.3f %.3f\n", t[1] - base, m - base }' <<<"$times")
  fi
  if [ -x /usr/bin/time ]; then
    if [ -n "$direct" ]; then eval "set -- $direct"; else set -- sh -c "$c"; fi
    /usr/bin/time -v -o "$work/time-v.txt" "$@" >/dev/null 2>&1
    peak[$key]=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time-v.txt")
  fi
}
for r in "${reports[@]}"; do
  for p in "${programs[@]}"; do
    [ -n "${cmd[$r,$p]:-}" ] || continue
    if [ "$p" = gramps ]; then measure "$r,$p" "$gramps_runs"; else measure "$r,$p" "$runs"; fi
  done
done

# ---- The table ----------------------------------------------------------------------------
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a == "" || b == "" || b <= 0) print "-"; else printf "%.1f", a / b }'; }
echo
echo "$(basename "$ged"): $(grep -c '^0 @[^@]*@ INDI' "$ged") persons, $(grep -c '^0 @[^@]*@ FAM' "$ged") families"
echo "KinScribe: $ks (${build_type:-unknown} build); persons #$n8, #$n7, #$nk from IMPORT.LOG"
echo "Times: $timer; $runs runs each, Gramps $gramps_runs; peak resident memory by /usr/bin/time -v"
if [ -s "$work/ks-import.time" ]; then
  read -r s kb <"$work/ks-import.time"
  echo "Import: KinScribe $s s, $((kb / 1024)) MB peak"
fi
if [ -s "$work/gramps-import.time" ] && [ -n "${cmd[ahnentafel,gramps]:-}" ]; then
  read -r s kb <"$work/gramps-import.time"
  echo "Import: Gramps $s s, $((kb / 1024)) MB peak"
fi
[ -n "${cmd[ahnentafel,lifelines]:-}" ] && echo "Import: LifeLines through llines' screens (not timed)"
for r in "${reports[@]}"; do
  echo
  echo "${title[$r]}"
  printf '  %-10s %18s %10s %12s %10s %11s\n' program "min / median ms" "x ours" "x /bin/true" "peak MB" "mem x ours"
  for p in "${programs[@]}"; do
    k=$r,$p
    if [ -z "${med[$k]:-}" ]; then
      [ "$p" = true ] || printf '  %-10s %18s\n' "${label[$p]}" "not timed"
      continue
    fi
    mb=$(awk -v k="${peak[$k]:-}" 'BEGIN { if (k == "") print "-"; else printf "%.1f", k / 1024 }')
    printf '  %-10s %18s %10s %12s %10s %11s\n' "${label[$p]}" "${lo[$k]} / ${med[$k]}" \
      "$(ratio "${med[$k]}" "${med[$r,kinscribe]:-}")" "$(ratio "${med[$k]}" "${med[$r,true]}")" \
      "$mb" "$(ratio "${peak[$k]:-}" "${peak[$r,kinscribe]:-}")"
  done
done
# The goals of KinScribe's two charts beside the peers.
goal() {  # VALUE OP LIMIT: "met" or "not met"
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN { if (v == "-") print "not measured"
    else print ((op == "<=" ? v <= l : op == ">=" ? v >= l : v > l) ? "met" : "not met") }'
}
echo
echo "Goals: within 2x of /bin/true, at least 3.5x faster than LifeLines, under 1/20 of Gramps' peak memory"
for r in ahnentafel descendants; do
  [ -n "${med[$r,kinscribe]:-}" ] || continue
  t=$(ratio "${med[$r,kinscribe]}" "${med[$r,true]}")
  l=$(ratio "${med[$r,lifelines]:-}" "${med[$r,kinscribe]}")
  g=$(ratio "${peak[$r,gramps]:-}" "${peak[$r,kinscribe]:-}")
  line="  $r: ${t}x /bin/true ($(goal "$t" "<=" 2))"
  if [ "$l" = - ]; then line+="; LifeLines not timed"; else line+="; LifeLines ${l}x ours ($(goal "$l" ">=" 3.5))"; fi
  if [ "$g" = - ]; then line+="; Gramps not measured"; else line+="; Gramps' peak ${g}x ours ($(goal "$g" ">" 20))"; fi
  echo "$line"
done
if [ ${#notes[@]} -gt 0 ]; then
  echo
  printf '%s\n' "${notes[@]}"
fi
