# Stops the processes a script started, by pid, sourced by the scripts that start servers and
# programs beside the tests: `pids` holds them in the order started; `stop_started` ends them in
# reverse, each first asked to end and then, after 5 s, forced.
# Only a pid that is still a running job of this shell is signalled. Bash reaps a job that ends
# at once, and its number is then free: on a machine busy with builds and test programs the
# kernel hands it out again within seconds, to another program or to a thread of one, and a
# signal to a thread's number ends its whole process.
pids=()

# Whether the pid is a job of this shell that is still running.
started_and_running() {
  [[ " $(jobs -pr | tr '\n' ' ') " == *" $1 "* ]]
}

stop_started() {
  local pid k
  for ((k = ${#pids[@]} - 1; k >= 0; k--)); do
    pid="${pids[$k]}"
    started_and_running "$pid" || continue
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do started_and_running "$pid" || break; sleep 0.1; done
    if started_and_running "$pid"; then kill -9 "$pid" 2>/dev/null || true; fi
    wait "$pid" 2>/dev/null || true
  done
}
