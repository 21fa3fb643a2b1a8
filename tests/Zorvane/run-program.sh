#!/usr/bin/env bash
# Starts the real program with empty user folders, lets it run for 3 s, checks that it is still
# alive and printed no sanitizer report, then ends it by its pid.
#   run-program.sh <zorvane> offscreen|xvfb
set -euo pipefail
program="$1"
display="$2"

if [ "$display" = xvfb ] && [ -z "${ZV_INSIDE_XVFB:-}" ]; then
  export ZV_INSIDE_XVFB=1
  exec xvfb-run -a "$0" "$program" "$display"
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
unset ZORVANE_CLOUD_CONTAINER
if [ "$display" = offscreen ]; then
  export QT_QPA_PLATFORM=offscreen
  unset DISPLAY WAYLAND_DISPLAY
else
  unset QT_QPA_PLATFORM
  [ -n "${DISPLAY:-}" ] || { echo "no X display under xvfb-run"; exit 1; }
fi

"$program" >"$home/out.log" 2>"$home/err.log" &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  status=0
  wait "$pid" || status=$?
  echo "zorvane ended by itself within 3 s (status $status)"
  cat "$home/out.log" "$home/err.log"
  exit 1
fi
# Under X the modules window must come on the screen; on a machine busy with other test
# programs it took a little over 3 s, so it is given up to 15 s more.
if [ "$display" = xvfb ]; then
  if command -v xwininfo >/dev/null; then
    for _ in $(seq 30); do
      xwininfo -root -tree | grep -q '"My Modules"' && break
      sleep 0.5
    done
    if ! xwininfo -root -tree | grep -q '"My Modules"'; then
      echo "no modules window on the X display"
      xwininfo -root -tree
      kill "$pid"
      exit 1
    fi
  else
    echo "xwininfo not installed: the modules window on the X display is not checked"
  fi
fi
kill "$pid"
status=0
wait "$pid" || status=$?
cat "$home/out.log" "$home/err.log"
if grep -qE "runtime error|Sanitizer|QWidget: Must construct" "$home/err.log"; then
  echo "zorvane reported an error"
  exit 1
fi
# Ended by the termination request, the event loop's ordinary end gives status 0.
if [ "$status" -ne 0 ]; then
  echo "zorvane did not end cleanly on termination (status $status)"
  exit 1
fi
echo "zorvane ran for 3 s ($display) and ended when asked"
