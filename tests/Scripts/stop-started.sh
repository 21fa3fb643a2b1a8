#!/usr/bin/env bash
# Stopping what a script started ends the process it started that still runs, and leaves alone
# the program that now has the number of one that ended by itself. Runs in a pid namespace of
# its own, where the number the next process gets can be set; where none can be made (most
# containers) it exits 77, which CTest reports as skipped rather than passed.
#   stop-started.sh <source folder>
set -euo pipefail
helper="$1/tools/started-processes.sh"
if ! unshare --pid --fork --mount-proc true 2>/dev/null; then
  echo "no pid namespace can be made here: skipped"
  exit 77
fi
exec unshare --pid --fork --mount-proc bash -c '
set -euo pipefail
. "$1"
sleep 0.1 &
pids+=($!)
ended=$!
sleep 60 &
pids+=($!)
running=$!
sleep 0.5
# The next process, not started by the script, takes the number of the one that ended.
echo $((ended - 1)) >/proc/sys/kernel/ns_last_pid
sleep 60 &
other=$!
disown "$other"
[ "$other" = "$ended" ] || { echo "the other program got $other, not $ended"; exit 1; }
stop_started
status=0
if kill -0 "$running" 2>/dev/null; then echo "the running process $running was not stopped"; status=1; fi
if ! kill -0 "$other" 2>/dev/null; then echo "the program that took $ended was ended"; status=1; fi
kill "$other" 2>/dev/null || true
exit "$status"
' stop-started "$helper"
