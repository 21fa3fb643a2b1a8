#!/usr/bin/env bash
# The real program on a JACK server that stops answering (kill -STOP: every call that opens or
# closes a client then waits for as long as it is stopped), off screen. A copy asked to end
# while the server is stopped ends within seconds and lets go of its folders; a start made in its
# last moments waits for it and then runs, with the server still stopped; a start beside that
# copy hands over to it; and asked to end, it too ends within seconds.
#   hung-midi-system.sh <zorvane>
set -euo pipefail
program="$1"

work="$(mktemp -d)"
# shellcheck source=tools/started-processes.sh
. "$(dirname "$0")/../../tools/started-processes.sh"
jack=""
# A stopped server hears no request to end.
trap '[ -z "$jack" ] || kill -CONT "$jack" 2>/dev/null || true; stop_started; rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen ZORVANE_MIDI_API=jack JACK_DEFAULT_SERVER="zorvane-hung-$$" JACK_NO_AUDIO_RESERVATION=1
unset ZORVANE_CLOUD_CONTAINER DISPLAY WAYLAND_DISPLAY
settings="$XDG_CONFIG_HOME/Zorvane/"
mkdir -p "$home/Documents/Zorvane"
echo '[{"uuid": "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true}]' \
  >"$home/Documents/Zorvane/_modules.json"

fail() {
  echo "$1"
  for log in "$work"/*.out "$work"/*.err "$work"/*.log; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
  done
  exit 1
}

# Starts the program with its output in <name>.out and .err; its pid in `started`. The lock of
# the JACK tests stays with this script.
start() {
  "$program" >"$work/$1.out" 2>"$work/$1.err" 9>&- &
  started=$!
  pids+=("$started")
}

# Waits at most 30 s until a copy listens for later starts, and has its settings file.
listens() {
  for _ in $(seq 300); do
    compgen -G "$XDG_RUNTIME_DIR/zorvane-*" >/dev/null && [ -e "$settings/Zorvane.ini" ] && return 0
    started_and_running "$1" || return 1
    sleep 0.1
  done
  return 1
}

# Waits at most 10 s for a started program to end; its status in `status`, the time in `took`
# (and in `seconds`).
ends_within_10s() {
  local from="$EPOCHREALTIME"
  for _ in $(seq 100); do
    started_and_running "$1" || break
    sleep 0.1
  done
  started_and_running "$1" && return 1
  seconds="$(awk "BEGIN { printf \"%.1f\", $EPOCHREALTIME - $from }")"
  took="$seconds s"
  status=0
  wait "$1" || status=$?
}

# A MIDI system that stops answering holds the end 2 s at most (README, "Quit"), besides what
# the end takes without it.
held_within_readme() {
  awk "BEGIN { exit !($seconds <= 4) }" || fail "$1 ended $took after it was asked to: the README gives a MIDI system that does not answer 2 s"
}

# JACK servers side by side disturb each other's files in /dev/shm: the tests that start them
# take turns on the machine.
exec 9>/tmp/zorvane-jack-tests.lock
flock 9
jackd -n "$JACK_DEFAULT_SERVER" -r -d dummy -r 48000 -p 1024 >"$work/jackd.log" 2>&1 9>&- &
jack=$!
pids+=("$jack")
jack_wait -w -s "$JACK_DEFAULT_SERVER" -t 30 >/dev/null 2>&1 9>&- || fail "jackd did not start"

start first
first=$started
listens "$first" || fail "the first copy did not start"
# Its modules and its look at the JACK server, from its event loop.
sleep 0.5
started_and_running "$first" || fail "the first copy ended by itself"

kill -STOP "$jack"
kill "$first"
# In its last moments: the end has written everything and waits for the MIDI system.
sleep 0.3
start second
second=$started
ends_within_10s "$first" || fail "the copy asked to end while the JACK server is stopped still runs after 10 s"
echo "the first copy ended $took after it was asked to"
held_within_readme "the copy asked to end while the JACK server is stopped"
[ "$status" -eq 0 ] || fail "the first copy ended with status $status"
listens "$second" || fail "the start made while the first copy ended did not run"
grep -qxF "Zorvane is ending with the settings in $settings (process $first): this start waits for it" "$work/second.out" ||
  fail "the start made while the first copy ended did not wait for it"
! grep -q "already running" "$work/second.out" || fail "the start made while the first copy ended was refused"

# Answered from the copy's event loop: it came that far with the server stopped.
start third
third=$started
ends_within_10s "$third" || fail "a start beside the copy started with the JACK server stopped still runs after 10 s"
[ "$status" -eq 0 ] || fail "the start beside the copy started with the JACK server stopped was not answered (status $status)"

kill "$second"
ends_within_10s "$second" || fail "the copy started with the JACK server stopped still runs 10 s after it was asked to end"
echo "the copy started with the JACK server stopped ended $took after it was asked to"
held_within_readme "the copy started with the JACK server stopped"
[ "$status" -eq 0 ] || fail "the second copy ended with status $status"
[ ! -e "$settings/Zorvane.lock" ] || fail "the copy that ended left its lock"
kill -CONT "$jack"
# Asked to end at once, the server that ran on took seconds.
sleep 0.3
kill "$jack"
ends_within_10s "$jack" || fail "jackd did not end"
jack=""
echo "with the JACK server stopped, each copy ended when asked and the next start ran"
