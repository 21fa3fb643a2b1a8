#!/usr/bin/env bash
# Runs a test program on an X server of its own with the openbox window manager, as a desktop
# has them: what only a window manager does (minimising a window, unmapping it, mapping it
# again) happens there for real. Stops the server and the manager by pid.
#   under-window-manager.sh <program> [arguments...]
set -euo pipefail
for tool in Xvfb openbox xdotool; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: ./dev.sh test installs it"; exit 1; }
done
work="$(mktemp -d)"
pids=()
stop_all() {
  local pid
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do
    pid="${pids[$k]}"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  rm -rf "$work"
}
trap stop_all EXIT

# A display nobody uses: no socket and no lock file. Another server may take the same number
# between the look and the start, so a server that does not come up leaves room for the next.
display=""
for n in $(seq 200 299); do
  [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ] || continue
  Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do
    kill -0 "$xvfb" 2>/dev/null || break
    DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1 && { display=":$n"; break; }
    sleep 0.1
  done
  if [ -n "$display" ]; then
    pids+=("$xvfb")
    break
  fi
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
done
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "no X server came up on a free display between :200 and :299"; exit 1; }
export DISPLAY="$display"
unset WAYLAND_DISPLAY
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
# The manager has taken the screen when it names itself on the root window (xprop, where
# x11-utils is installed; else a second is given).
if command -v xprop >/dev/null; then
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break; sleep 0.1; done
else
  sleep 1
fi

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
[ "$status" -eq 0 ] || echo "$1 ended with status $status on $display"
exit "$status"
