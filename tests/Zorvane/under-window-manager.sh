#!/usr/bin/env bash
# Runs a test program on an X server of its own with the openbox window manager, as a desktop
# has them: what only a window manager does (minimising a window, unmapping it, mapping it
# again) happens there for real. Stops the server and the manager by pid.
#   under-window-manager.sh [--screen WIDTHxHEIGHT] <program> [arguments...]
# The screen is a desktop's of 1600 by 1000 unless asked otherwise.
set -euo pipefail
screen=1600x1000
if [ "${1:-}" = "--screen" ]; then
  [[ "${2:-}" =~ ^[0-9]+x[0-9]+$ ]] || { echo "--screen takes WIDTHxHEIGHT, not \"${2:-}\""; exit 1; }
  screen="$2"
  shift 2
fi
for tool in Xvfb openbox xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: ./dev.sh test installs it"; exit 1; }
done
work="$(mktemp -d)"
# shellcheck source=tools/started-processes.sh
. "$(dirname "$0")/../../tools/started-processes.sh"
stop_all() {
  stop_started
  rm -rf "$work"
}
trap stop_all EXIT

# A display of the server's own choosing: Xvfb takes the first number no other server holds and
# writes it to descriptor 3 once it takes clients.
# Choosing a free number here and starting the server on it leaves a moment in which another
# run takes the same number; a look at whether a server answers there then finds the other
# run's server, and two test programs on one desktop take each other's windows' focus.
# Without -noreset the server starts afresh whenever its last client leaves, and drops a client
# still connecting then: the manager, connecting while a look at the root window comes and goes,
# would fail to open the display and leave the tests without a window manager.
Xvfb -displayfd 3 -noreset -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids+=("$xvfb")
display=""
for _ in $(seq 300); do
  # The number and then a newline, in two writes: complete once the line is.
  if [ "$(wc -l <"$work/display")" -ge 1 ]; then
    display=":$(head -n 1 "$work/display")"
    break
  fi
  kill -0 "$xvfb" 2>/dev/null || break
  sleep 0.1
done
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "the X server did not come up"; exit 1; }
export DISPLAY="$display"
unset WAYLAND_DISPLAY
openbox >"$work/openbox.log" 2>&1 &
openbox=$!
pids+=("$openbox")
# The manager has taken the screen when it names itself on the root window. The tests never run
# without it: there a request to minimise a window goes unanswered.
managed=""
for _ in $(seq 300); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && { managed=yes; break; }
  kill -0 "$openbox" 2>/dev/null || break
  sleep 0.1
done
[ -n "$managed" ] || { cat "$work/openbox.log"; echo "openbox did not take the screen of $display"; exit 1; }

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
[ "$status" -eq 0 ] || echo "$1 ended with status $status on $display"
exit "$status"
