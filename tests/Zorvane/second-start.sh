#!/usr/bin/env bash
# Starts the real program a second time beside a running copy on the same user folders, off
# screen: the second start must end at once, say so, bring the first copy forward, make no MIDI
# client and change no file or folder; the first copy runs on. A start on other settings whose lock
# and ending word name the first copy ends as beside a copy that does not answer. Then the first
# copy is killed, as a crash would end it, and the next start on the folders runs, and lets go of
# them when asked to end.
#   second-start.sh <zorvane>
set -euo pipefail
program="$1"

work="$(mktemp -d)"
# shellcheck source=tools/started-processes.sh
. "$(dirname "$0")/../../tools/started-processes.sh"
trap 'stop_started; rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home" "$work/run"
chmod 700 "$work/run"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$work/run"
export QT_QPA_PLATFORM=offscreen
unset ZORVANE_CLOUD_CONTAINER DISPLAY WAYLAND_DISPLAY
settings="$XDG_CONFIG_HOME/Zorvane/"
# A module the first copy runs, as in the musician's folders.
mkdir -p "$home/Documents/Zorvane"
echo '[{"uuid": "0F8C1A52-3B7E-4D2A-9C61-5E0B7A9D4F13", "name": "Studio DX", "moduleId": "omberly.dx7", "enabled": true}]' \
  >"$home/Documents/Zorvane/_modules.json"

fail() {
  echo "$1"
  for log in "$work"/*.out "$work"/*.err; do
    [ -s "$log" ] && { echo "--- $(basename "$log")"; cat "$log"; }
  done
  exit 1
}

# Every file and folder under the user folders, with its kind, mode, size, time and contents.
snapshot() {
  (cd "$home" && find . -printf '%y %m %s %T@ %p\n' | sort && find . -type f -exec md5sum {} + | sort -k 2)
}

# Starts the program with its output in <name>.out and .err; its pid in `started`.
start() {
  "$program" >"$work/$1.out" 2>"$work/$1.err" &
  started=$!
  pids+=("$started")
}

# Waits until the folders stay as they are for a second, at most 30 s: the copy has started.
settle() {
  local before after
  before="$(snapshot)"
  for _ in $(seq 30); do
    sleep 1
    after="$(snapshot)"
    [ -e "$settings/Zorvane.ini" ] && [ "$after" = "$before" ] && return 0
    before="$after"
  done
  fail "the folders did not come to rest within 30 s"
}

# Waits at most 10 s for a started program to end; its status in `status`.
ends_within_10s() {
  for _ in $(seq 100); do
    started_and_running "$1" || break
    sleep 0.1
  done
  started_and_running "$1" && return 1
  status=0
  wait "$1" || status=$?
}

start first
first=$started
settle
started_and_running "$first" || fail "the first copy ended by itself"
before="$(snapshot)"

start second
second=$started
ends_within_10s "$second" || fail "the second start on the same folders still runs after 10 s"
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
expected="Zorvane is already running with the settings in $settings (process $first): its windows come to the front, and this start ends."
grep -qxF "$expected" "$work/second.out" || fail "the second start did not say: $expected"
! grep -q "MIDI" "$work/second.out" "$work/second.err" || fail "the second start went as far as MIDI"
[ "$(snapshot)" = "$before" ] || {
  diff <(echo "$before") <(snapshot) || true
  fail "the second start changed the user folders"
}
started_and_running "$first" || fail "the first copy ended when the second start came"
grep -qxF "Zorvane was started again with these settings: its windows come to the front" "$work/first.out" ||
  fail "the first copy was not asked to bring its windows forward"

# What an older copy, which still wrote a word beside its lock that it was ending, left in another
# settings folder when it was killed during its end, once its process number is the running copy's:
# a lock and that word, naming that copy. A start on those settings is not held by them: it says
# that the copy did not answer, as beside one that runs.
left="$work/left/Zorvane"
mkdir -p "$left"
cp "$settings/Zorvane.lock" "$left/"
printf '%s\n%s\n' "$first" "$(hostname)" >"$left/Zorvane.ending"
XDG_CONFIG_HOME="$work/left" start left
ends_within_10s "$started" || fail "a start on a lock and an ending word naming another running copy still waits after 10 s"
[ "$status" -eq 1 ] || fail "the start on a lock naming another running copy ended with status $status"
expected="Zorvane is already running with the settings in $left/ (process $first) and did not answer: this start ends and changes nothing."
grep -qxF "$expected" "$work/left.out" || fail "the start on a lock naming another running copy did not say: $expected"
! grep -q "is ending" "$work/left.out" || fail "the start on a lock naming another running copy waited for it"
started_and_running "$first" || fail "the first copy ended when a start on other settings came"

# A crash leaves the lock behind, naming a process that is gone: the next start runs.
kill -9 "$first"
wait "$first" || true
[ -e "$settings/Zorvane.lock" ] || fail "the killed copy left no lock to try the next start with"
start third
third=$started
settle
started_and_running "$third" || fail "a start after a killed copy ended by itself"
! grep -q "already running" "$work/third.out" || fail "a start after a killed copy was refused"
kill "$third"
ends_within_10s "$third" || fail "the third copy did not end when asked"
[ "$status" -eq 0 ] || fail "the third copy ended with status $status"
[ ! -e "$settings/Zorvane.lock" ] || fail "the copy that ended left its lock"
echo "a second start beside a running copy ended at once and changed nothing; a lock naming it held no start elsewhere; a start after a killed copy ran"
