#!/usr/bin/env bash
# End-to-end test of ANCALC on a real terminal: runs the program in a private tmux server at
# 80x25, drives a few routines with keys and reads the screen back.
# Usage: e2e_test.sh PATH-TO-ANCALC. Exits 77 (skipped) when tmux is not installed.
set -u

ancalc=${1:?usage: e2e_test.sh PATH-TO-ANCALC}
if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: ANCALC end-to-end test skipped"
  exit 77
fi

sock="ancalc-$$"
tm() { tmux -L "$sock" "$@"; }
cleanup() { tm kill-server >/dev/null 2>&1; }
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  echo "---- screen ----"
  tm capture-pane -p -t calc 2>/dev/null
  exit 1
}

# Waits until the screen shows the text (up to 15 seconds).
expect() {
  local i
  for ((i = 0; i < 150; i++)); do
    if tm capture-pane -p -t calc 2>/dev/null | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "screen never showed: $1"
}

# Waits until the text has left the screen (a pop-up discards keys while it is up).
expect_gone() {
  local i
  for ((i = 0; i < 150; i++)); do
    if ! tm capture-pane -p -t calc 2>/dev/null | grep -qF -- "$1"; then return 0; fi
    sleep 0.1
  done
  fail "screen kept showing: $1"
}

keys() { tm send-keys -t calc "$@"; }
text() { tm send-keys -t calc -l -- "$1"; }

tm -f /dev/null new-session -d -s calc -x 80 -y 25 "$ancalc; echo ANCALC-EXIT=\$?; sleep 30" ||
  fail "could not start tmux"

expect "WELCOME TO"
expect "Move Curser, Press ENTER"

# Date Menu, Day of Week from Date.
keys Enter
expect "Date Calculator"
keys Enter
expect "Day of month (date):"
text "1"; keys Enter
expect "Month (first 3 letters"
text "Janvier"; keys Enter
expect "Year (all four digits):"
text "2000"; keys Enter
expect "That date falls on a Saturday"

# A refused day, then Date of Birth from Age; the result stays beside the menu.
keys Down Enter
expect "Date of Birth From Age"
text "32"; keys Enter
expect "That is an invalid date. Try again."
expect_gone "That is an invalid date. Try again."
text "31"; keys Enter
text "Mar"; keys Enter
text "1900"; keys Enter
text "0"; keys Enter
text "1"; keys Enter
text "0"; keys Enter
expect "Person was born 28 February 1900"
expect "Date Calculator"

# Back to the main menu, then the Soundex Menu.
keys Down Down Enter
expect "Move Curser, Press ENTER"
keys Down Enter
expect "Soundex Menu"
keys Enter
expect "Enter name:"
text "JOHNSON"; keys Enter
expect "Soundex code for JOHNSON is J525"

# Main Menu, Ahnentafel Menu, Relationship Between 2 Nos.
keys Down Down Enter
expect "Move Curser, Press ENTER"
keys Down Down Enter
expect "Ahnentafel Menu"
keys Down Enter
expect "Enter the No. of the ancestor:"
text "12"; keys Enter
text "3"; keys Enter
expect "No. 12 is No. 3's grandfather"
expect "on her father's side"

# Main Menu, then Quit (Up from the first item wraps to it); the end, with the notice left on
# the terminal.
keys Down Down Down Down Enter
expect "Move Curser, Press ENTER"
keys Up Enter
expect "ANCALC keeps nothing: it reads and writes no files,"
expect "ANCALC-EXIT=0"
echo "ANCALC end-to-end test passed"
