# Shared helpers of the KSCRIB tmux tests; sourced by kscrib_*_test.sh after they set
# $sock (private tmux socket), $work (temporary folder) and $name (test name).
# kscrib runs in a tmux pane of 80x25; the shell around it prints KSCRIB-EXIT=<code> and the
# termios flags once it has ended, and keeps the pane open so the test can read them.

# The pane holds the box characters as UTF-8; read it, and name the months, in one locale.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
# Started where there is no KSCRIB.BIN, kscrib looks in $KSCRIB_HOME and ~/KinScribe: neither
# may be the user's own.
export HOME=$work/home
unset KSCRIB_HOME

failures=0
checks=0
known=0
# Seconds a row check waits for its text; after a failure, the screens that follow are likely
# wrong too, so the wait is cut short to keep the whole test within its time.
row_wait=20

t() { tmux -L "$sock" "$@"; }
# A session that lives as long as the script: the tmux server would otherwise exit when the
# last program's session is killed, and a new session started at that moment finds it gone.
t -f /dev/null new-session -d -s keep -x 80 -y 25 "sleep 86400"
screen() { t capture-pane -p -t kscrib 2>/dev/null; }
row() { screen | sed -n "$1p"; }
dump() { screen | sed 's/^/      |/'; }

fail() { echo "FAIL: $*"; dump; failures=$((failures + 1)); row_wait=2; }
# A failure after which the rest of the walk means nothing: the screen, then stop.
die() { echo "FAIL: $*"; dump; failures=$((failures + 1)); stop; }
stop() {
  [ -s "$work/stderr" ] && { echo "  kscrib stderr:"; sed 's/^/      /' "$work/stderr"; }
  echo "$name: stopped after $checks checks"
  echo "$((checks - failures)) passed, $failures failed"
  exit 1
}
known_fault() { echo "KNOWN FAULT: $*"; known=$((known + 1)); }
check() {  # check LABEL COMMAND...: counts one check, fails (not fatal) when COMMAND fails
  local label=$1; shift
  checks=$((checks + 1))
  "$@" || fail "$label"
}

# wait_for TEXT [SECONDS]: polls the pane until it shows TEXT (a fixed string).
wait_for() {
  local limit=$((${2:-20} * 20)) i
  for ((i = 0; i < limit; i++)); do
    screen | grep -q -F -- "$1" && return 0
    sleep 0.05
  done
  return 1
}
# wait_gone TEXT [SECONDS]: polls until TEXT has left the pane.
wait_gone() {
  local limit=$((${2:-20} * 20)) i
  for ((i = 0; i < limit; i++)); do
    screen | grep -q -F -- "$1" || return 0
    sleep 0.05
  done
  return 1
}
# need TEXT LABEL [SECONDS]: one check; the walk stops when TEXT does not appear.
need() {
  checks=$((checks + 1))
  wait_for "$1" "${3:-20}" || die "$2: '$1' not shown"
}
# row_is N TEXT LABEL: waits until row N reads TEXT (trailing blanks ignored); fails if not.
row_is() {
  local i
  checks=$((checks + 1))
  for ((i = 0; i < row_wait * 20; i++)); do
    [ "$(row "$1" | sed 's/ *$//')" = "$2" ] && return 0
    sleep 0.05
  done
  fail "$3: row $1 is '$(row "$1" | sed 's/ *$//')', want '$2'"
  return 1
}

# row_has N COL TEXT LABEL: waits until row N holds TEXT at column COL; fails if not.
row_has() {
  local i r
  checks=$((checks + 1))
  for ((i = 0; i < row_wait * 20; i++)); do
    r=$(row "$1")
    [ "${r:$(($2 - 1)):${#3}}" = "$3" ] && return 0
    sleep 0.05
  done
  fail "$4: row $1 is '$r', want '$3' at column $2"
  return 1
}

# key KEY...: tmux key names. Escape goes alone and is followed by a pause past the 50 ms
# Esc timeout, so that it does not join the next key into an Alt-key.
key() {
  local k
  for k in "$@"; do
    t send-keys -t kscrib "$k"
    [ "$k" = Escape ] && sleep 0.15
  done
  return 0
}
typ() { t send-keys -t kscrib -l -- "$1"; }

# start_kscrib START_DIR BIN [VAR=VALUE...]: runs kscrib in START_DIR (with those variables
# set) with stderr kept in $work/stderr.
start_kscrib() {
  t -f /dev/null new-session -d -s kscrib -x 80 -y 25 \
    "cd '$1' && ${3:+env $3 }'$2' 2>>'$work/stderr'; echo KSCRIB-EXIT=\$?;
     stty -a | tr ' ;' '\n\n' | grep -x -e icanon -e echo -e isig -e icrnl -e opost | tr '\n' ' ';
     echo; exec sleep 600"
}

# From the title animation to the status screen, a key for each screen.
through_title() {  # through_title LABEL
  need "└─────────────────────────┤" "$1: title animation" 30
  key x
  need "<PRESS ANY KEY>" "$1: title"
  key x
  need "ABOUT THE KINSCRIBE" "$1: information screen"
  key x
  need "CURRENT STATUS REPORT" "$1: status screen"
  # The menu line is drawn last: the next key goes to the menu, not to a screen before it.
  need "Select : U)pdate,  C)hange drive/directory,  R)esearcher,  Q)uit KINSCRIBE?" "$1: menu"
}

# new_database: the first run of a start directory: drive C, the data directory "data"
# (relative to the start directory), both creation questions answered Y, the title walked
# through to the status screen.
new_database() {
  need "WHAT DRIVE LETTER CONTAINS THE DATA/INDEX FILES?" "drive question"
  key C
  need "WHAT PATH/DIRECTORY CONTAINS THE DATA FILES?" "path question"
  typ data; key Enter
  need "CREATE NEW FILES (Y/N)?" "first creation question"
  key Y
  need "DO YOU WISH TO CREATE NEW FILES NOW (Y/N)?" "second creation question"
  key Y
  through_title "first run"
}

# ended CODE LABEL: waits for kscrib to end; checks the exit code and that the terminal is
# back as before (normal screen, cursor shown, autowrap on, cooked termios).
ended() {
  checks=$((checks + 1))
  wait_for "KSCRIB-EXIT=" 30 || die "$2: kscrib did not end"
  sleep 0.1
  local out state flag
  out=$(screen)
  echo "$out" | grep -q "KSCRIB-EXIT=$1\$" || fail "$2: exit code, want $1"
  checks=$((checks + 1))
  for flag in icanon isig icrnl opost echo; do
    echo "$out" | grep -q -w -- "$flag" || fail "$2: termios flag $flag is off after the end"
  done
  checks=$((checks + 1))
  state=$(t display -p -t kscrib '#{alternate_on} #{cursor_flag} #{wrap_flag}')
  [ "$state" = "0 1 1" ] || fail "$2: alternate screen/cursor/autowrap is '$state', want '0 1 1'"
  t kill-session -t kscrib
}

# fill ROW COL TEXT: types TEXT into the field being edited, waits until it stands at COL of
# ROW (so it went into the field meant), then Enter to the next field.
fill() {
  typ "$3"
  row_has "$1" "$2" "$3" "typed text in the field at column $2, row $1" || stop
  key Enter
}

# Day-file stem as KSCRIB builds it: day without leading zero, month in capitals, two-digit
# year (8JUL46).
today_stem() { LC_ALL=C date +%-d%b%y | tr a-z A-Z; }

summary() {
  if [ -s "$work/stderr" ]; then
    echo "FAIL: kscrib wrote to stderr:"; sed 's/^/      /' "$work/stderr"
    failures=$((failures + 1))
  fi
  echo "$name: $checks checks, $failures failed, $known known faults skipped"
  echo "$((checks - failures)) passed, $failures failed"
  [ "$failures" -eq 0 ]
}
