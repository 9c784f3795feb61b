#!/usr/bin/env bash
# The key table through a real terminal: kskeys runs in tmux (80x25) and every key the
# programs rely on is sent to it, by tmux key name where tmux can produce it and as exact
# bytes (send-keys -H) for the xterm, kitty, urxvt and console forms tmux cannot produce.
# Each event kskeys reports is checked. Then the terminal must be as before after a normal
# end and after SIGTERM: normal screen, cursor shown, autowrap on, cooked termios.
# Usage: keys_test.sh PATH_TO_KSKEYS
set -u
bin=${1:?usage: keys_test.sh PATH_TO_KSKEYS}
if ! command -v tmux >/dev/null 2>&1; then
  echo "SKIP: tmux is not installed (apt-get install tmux)"
  exit 77
fi
[ -x "$bin" ] || { echo "FAIL: $bin is not an executable"; exit 1; }

sock=kstest-$$
work=$(mktemp -d)
trap 'tmux -L "$sock" kill-server >/dev/null 2>&1; rm -rf "$work"' EXIT
t() { tmux -L "$sock" "$@"; }
failures=0
checks=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs kskeys in a new tmux session; the shell around it reports the exit code and the
# termios flags once it has ended.
start() {  # start SESSION LOG PIDFILE
  t -f /dev/null new-session -d -s "$1" -x 80 -y 25 \
    "sh -c 'echo \$\$ > $3; exec env KSKEYS_LOG=$2 $bin'; echo KSKEYS-EXIT=\$?;
     stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo -e isig -e icrnl -e opost | tr '\n' ' ';
     echo; exec sleep 600"
  for _ in $(seq 1 200); do
    grep -q '^ready$' "$2" 2>/dev/null && return 0
    sleep 0.02
  done
  echo "FAIL: kskeys did not start"; t capture-pane -p -t "$1"; exit 1
}

events() { grep -c '^ascii=' "$log" 2>/dev/null || true; }

# send STEPS: steps joined by '+', each "k:NAME" (tmux key name) or "h:HEX HEX ..." (bytes).
send() {
  local steps step bytes
  IFS='+' read -r -a steps <<<"$1"
  for step in "${steps[@]}"; do
    case $step in
      k:*) t send-keys -t keys "${step#k:}" ;;
      h:*) read -r -a bytes <<<"${step#h:}"; t send-keys -t keys -H "${bytes[@]}" ;;
    esac
    # Esc on its own: wait past the Esc timeout so that it does not join the next key.
    case $step in k:Escape|h:1b) sleep 0.15 ;; esac
  done
}

# expect STEPS ASCII SCAN CTRL LABEL
expect() {
  local before after want got
  before=$(events)
  send "$1"
  want=$(printf 'ascii=%3d scan=%3d ctrl=%d' "$2" "$3" "$4")
  for _ in $(seq 1 150); do
    after=$(events)
    [ "$after" -gt "$before" ] && break
    sleep 0.02
  done
  checks=$((checks + 1))
  if [ "$after" -ne $((before + 1)) ]; then
    fail "$5: expected one event ($want), got $((after - before)):"
    tail -n $((after - before)) "$log" | sed 's/^/      /'
    return
  fi
  got=$(tail -n 1 "$log" | cut -c1-${#want})
  [ "$got" = "$want" ] || fail "$5: got '$(tail -n 1 "$log")', want '$want'"
}

log=$work/keys.log
start keys "$log" "$work/keys.pid"

# Function keys, plain and with Shift, Ctrl and Alt (xterm forms from tmux).
for n in 1 2 3 4 5 6 7 8 9 10; do
  expect "k:F$n" 0 $((58 + n)) 0 "F$n"
  expect "k:S-F$n" 0 $((83 + n)) 0 "Shift-F$n"
  expect "k:C-F$n" 0 $((93 + n)) 1 "Ctrl-F$n"
  expect "k:M-F$n" 0 $((103 + n)) 0 "Alt-F$n"
done
# Other terminals' forms of function keys.
expect "h:1b 5b 31 31 7e" 0 59 0 "F1 urxvt"
expect "h:1b 5b 5b 41" 0 59 0 "F1 console"
expect "h:1b 5b 5b 45" 0 63 0 "F5 console"
expect "h:1b 5b 32 33 7e" 0 84 0 "Shift-F1 urxvt/console"
expect "h:1b 5b 33 34 7e" 0 93 0 "Shift-F10 urxvt/console"
expect "h:1b 5b 32 30 5e" 0 102 1 "Ctrl-F9 urxvt"
expect "h:1b 1b 5b 31 31 7e" 0 104 0 "Alt-F1 urxvt"
expect "h:1b 4f 33 50" 0 104 0 "Alt-F1 Konsole"

# Alt with letters (three keyboard rows), digits, 0, - and =.
scans=(30 48 46 32 18 33 34 35 23 36 37 38 50 49 24 25 16 19 31 20 22 47 17 45 21 44)
i=0
for l in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
  expect "k:M-$l" 0 "${scans[$i]}" 0 "Alt-$l"
  i=$((i + 1))
done
for d in 1 2 3 4 5 6 7 8 9; do expect "k:M-$d" "$d" 0 0 "Alt-$d"; done
expect "k:M-0" 0 129 0 "Alt-0"
expect "k:M--" 0 130 0 "Alt--"
expect "k:M-=" 0 131 0 "Alt-="
expect "h:1b 5b 39 37 3b 33 75" 0 30 0 "Alt-A kitty"

# Ctrl with letters. Ctrl-H, Ctrl-I, Ctrl-J and Ctrl-M are Backspace, Tab, the Ctrl-Enter
# twin and Enter in a legacy terminal; Ctrl-] is the Alt prefix (below).
i=0
for l in a b c d e f g h i j k l m n o p q r s t u v w x y z; do
  n=$((i + 1))
  case $l in
    h) expect "k:C-h" 8 14 0 "Ctrl-H (Backspace)" ;;
    i) expect "k:C-i" 9 15 0 "Ctrl-I (Tab)" ;;
    j) expect "k:C-j" 13 28 1 "Ctrl-J (Ctrl-Enter)" ;;
    m) expect "k:C-m" 13 28 0 "Ctrl-M (Enter)" ;;
    *) expect "k:C-$l" "$n" "${scans[$i]}" 1 "Ctrl-$l" ;;
  esac
  i=$((i + 1))
done
expect 'k:C-\' 28 43 1 "Ctrl-\\"
expect "h:1b 5b 39 37 3b 35 75" 1 30 1 "Ctrl-A kitty"
expect "h:1b 5b 32 37 3b 35 3b 39 37 7e" 1 30 1 "Ctrl-A modifyOtherKeys"
expect "h:1b 5b 39 31 3b 35 75" 27 26 1 "Ctrl-[ kitty"
expect "h:1b 5b 32 37 3b 35 3b 39 31 7e" 27 26 1 "Ctrl-[ modifyOtherKeys"
expect "k:C-[" 27 1 0 "Ctrl-[ legacy (Esc)"
expect "k:C-Enter" 13 28 1 "Ctrl-Enter (tmux extended key)"
expect "h:1b 5b 31 33 3b 35 75" 13 28 1 "Ctrl-Enter kitty"
expect "h:1b 5b 32 37 3b 35 3b 31 33 7e" 13 28 1 "Ctrl-Enter modifyOtherKeys"
expect "h:0a" 13 28 1 "Ctrl-J byte"

# Editing keys, with Ctrl where the programs use it.
expect "k:Home" 0 71 0 "Home"
expect "k:Up" 0 72 0 "Up"
expect "k:PPage" 0 73 0 "PgUp"
expect "k:Left" 0 75 0 "Left"
expect "k:Right" 0 77 0 "Right"
expect "k:End" 0 79 0 "End"
expect "k:Down" 0 80 0 "Down"
expect "k:NPage" 0 81 0 "PgDn"
expect "k:IC" 0 82 0 "Ins"
expect "k:DC" 0 83 0 "Del"
expect "k:C-Left" 0 115 1 "Ctrl-Left"
expect "k:C-Right" 0 116 1 "Ctrl-Right"
expect "k:C-End" 0 117 1 "Ctrl-End"
expect "k:C-NPage" 0 118 1 "Ctrl-PgDn"
expect "k:C-Home" 0 119 1 "Ctrl-Home"
expect "k:C-PPage" 0 132 1 "Ctrl-PgUp"
expect "h:1b 5b 48" 0 71 0 "Home xterm"
expect "h:1b 4f 46" 0 79 0 "End DECCKM"
expect "h:1b 5b 37 7e" 0 71 0 "Home urxvt"
expect "h:1b 4f 64" 0 115 1 "Ctrl-Left urxvt"
expect "h:1b 5b 37 5e" 0 119 1 "Ctrl-Home urxvt"
expect "h:1b 5b 35 5e" 0 132 1 "Ctrl-PgUp urxvt"

# Tab, Shift-Tab, Enter, Backspace, Esc.
expect "k:Tab" 9 15 0 "Tab"
expect "k:BTab" 0 15 0 "Shift-Tab"
expect "h:1b 5b 39 3b 32 75" 0 15 0 "Shift-Tab kitty"
expect "k:Enter" 13 28 0 "Enter"
expect "k:BSpace" 8 14 0 "Backspace"
expect "h:08" 8 14 0 "Backspace as BS"
expect "k:Escape" 27 1 0 "Esc"
expect "h:1b 5b 32 37 75" 27 1 0 "Esc kitty"

# The Alt prefix: Ctrl-] then a key.
expect "h:1d+k:F4" 0 107 0 "Ctrl-] F4 (Alt-F4)"
expect "h:1d+k:F7" 0 110 0 "Ctrl-] F7 (Alt-F7)"
expect "h:1d+k:x" 0 45 0 "Ctrl-] x (Alt-X)"
expect "h:1d+k:5" 5 0 0 "Ctrl-] 5 (Alt-5)"
expect "h:1d+h:1d" 29 27 1 "Ctrl-] twice"

# Text: UTF-8 to code page 437, the guillemets as the particle marks, a paste.
expect "h:c3 a9" 130 0 0 "e-acute"
expect "h:c2 ab" 4 0 0 "left guillemet"
expect "h:c2 bb" 6 0 0 "right guillemet"
expect "k:q" 113 16 0 "q"

# Screen: the title is drawn in the pane.
if ! t capture-pane -p -t keys | head -n 1 | grep -q 'kskeys: the BIOS codes'; then
  fail "the kskeys screen is not shown"
  t capture-pane -p -t keys
fi
checks=$((checks + 1))

# Three Esc end kskeys; the terminal must be back as it was.
check_restored() {  # check_restored SESSION EXIT_CODE WHAT
  local out
  for _ in $(seq 1 150); do
    t capture-pane -p -t "$1" | grep -q "KSKEYS-EXIT=" && break
    sleep 0.02
  done
  sleep 0.2
  out=$(t capture-pane -p -t "$1")
  checks=$((checks + 1))
  echo "$out" | grep -q "KSKEYS-EXIT=$2" || { fail "$3: exit code"; echo "$out"; }
  checks=$((checks + 1))
  for flag in icanon isig icrnl opost echo; do
    echo "$out" | grep -q -w -- "$flag" || fail "$3: termios flag $flag is off"
  done
  local state
  state=$(t display -p -t "$1" '#{alternate_on} #{cursor_flag} #{wrap_flag}')
  checks=$((checks + 1))
  [ "$state" = "0 1 1" ] || fail "$3: alternate screen/cursor/autowrap is '$state', want '0 1 1'"
}
send "k:Escape"
send "k:Escape"
send "k:Escape"
check_restored keys 0 "normal end"

# SIGTERM in the middle of a run.
log2=$work/term.log
start term "$log2" "$work/term.pid"
kill -TERM "$(cat "$work/term.pid")"
check_restored term 143 "SIGTERM"

echo "e2e_keys: $checks checks, $failures failed"
echo "$((checks - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
