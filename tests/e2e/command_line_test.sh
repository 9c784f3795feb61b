#!/usr/bin/env bash
# The command line of each program: --help and --version on standard output with status 0,
# an unknown option with the usage on standard error and the usage status (64 for kscrib and
# ancalc, 2 for kscrutil and kskeys). None of these touches the terminal.
# Usage: command_line_test.sh KSCRIB ANCALC KSCRUTIL KSKEYS VERSION KSCRIB_VERSION ANCALC_VERSION
set -u
kscrib=$1 ancalc=$2 kscrutil=$3 kskeys=$4 build=$5 kv=$6 av=$7
failures=0 checks=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDOUT_PATTERN STDERR_PATTERN COMMAND...: patterns are grep -E, empty = no output
expect() {
  local status=$1 out=$2 err=$3 rc; shift 3
  checks=$((checks + 1))
  "$@" </dev/null >"$work/out" 2>"$work/err"; rc=$?
  [ "$rc" = "$status" ] || fail "$*: status $rc, want $status"
  if [ -z "$out" ]; then [ ! -s "$work/out" ] || fail "$*: unexpected stdout: $(cat "$work/out")"
  else grep -q -E -- "$out" "$work/out" || fail "$*: stdout lacks /$out/: $(cat "$work/out")"; fi
  if [ -z "$err" ]; then [ ! -s "$work/err" ] || fail "$*: unexpected stderr: $(cat "$work/err")"
  else grep -q -E -- "$err" "$work/err" || fail "$*: stderr lacks /$err/: $(cat "$work/err")"; fi
}
one_line() { [ "$(wc -l <"$work/out")" = 1 ] || fail "$1: --version is not one line"; }

expect 0 "^kscrib $kv \\(KinScribe $build\\)\$" "" "$kscrib" --version; one_line kscrib
expect 0 "^ancalc $av \\(KinScribe $build\\)\$" "" "$ancalc" --version; one_line ancalc
expect 0 "^kscrutil $kv \\(KinScribe $build\\)\$" "" "$kscrutil" --version; one_line kscrutil
expect 0 "^kskeys \\(KinScribe $build\\)\$" "" "$kskeys" --version; one_line kskeys
expect 0 "^Usage: kscrib \\[/D\\] \\[/M\\]" "" "$kscrib" --help
expect 0 "^Usage: ancalc" "" "$ancalc" --help
expect 0 "^Usage: kscrutil" "" "$kscrutil" --help
expect 0 "^Usage: kskeys" "" "$kskeys" --help
# A DOS switch before --help is taken as a switch, not refused.
expect 0 "^Usage: kscrib" "" "$kscrib" /d --help
expect 64 "" "^kscrib: unknown option '--bogus'" "$kscrib" --bogus
expect 64 "" "^kscrib: unknown option '/X'" "$kscrib" /X
expect 64 "" "^ancalc: unknown option '-x'" "$ancalc" -x
expect 2 "" "unknown command --bogus" "$kscrutil" --bogus
expect 0 "report KIND ARGS" "" "$kscrutil" --help
expect 2 "" "unknown kind bogus" "$kscrutil" report bogus 1
expect 2 "" "takes PERSON PERSON" "$kscrutil" report relationship 1
expect 1 "" "there is no database in" "$kscrutil" report ahnentafel 1 --data "$work" --start "$work"
expect 0 "^  recover DATADIR" "" "$kscrutil" --help
expect 2 "" "^kscrutil: recover takes one data directory" "$kscrutil" recover
expect 1 "" "holds no database" "$kscrutil" recover "$work"
expect 0 "^  check DATADIR" "" "$kscrutil" --help
expect 2 "" "^kscrutil: check: unknown kind bogus" "$kscrutil" check "$work" --only bogus
expect 1 "" "^kscrutil: check: there is no database in" "$kscrutil" check "$work"
expect 2 "" "^kskeys: unknown option '--bogus'" "$kskeys" --bogus

echo "command_line: $checks checks, $failures failed"
[ "$failures" -eq 0 ]
