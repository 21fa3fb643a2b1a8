#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zorvane, builds it, and then runs it or its tests.
#   ./dev.sh run    install what is missing, build the program alone, optimised, in build-app/,
#                   and start it (off screen when there is no display)
#   ./dev.sh test   install what is missing, check the format of what the branch changed, build,
#                   run every test (then the real-thread tests of the kernel and MIDI again under
#                   ThreadSanitizer, in build-tsan/)
#   ./dev.sh format [--check] [paths]
#                   format the C++ the branch changed against main as .clang-format says: new
#                   and untracked files whole, older files in the lines the branch changed; or
#                   the given files whole. With --check, change nothing and name what is not
#                   formatted.
#   ./dev.sh fuzz [seconds]
#                   install clang's libFuzzer too, build the fuzz targets in build-fuzz/ and run
#                   each for the given time (default 60 s), a few at once (FUZZ_JOBS, default
#                   half the cores); new inputs go to build-fuzz/corpus/, crashes to
#                   build-fuzz/artifacts/, each run's log to build-fuzz/logs/
#   ZV_JOBS=N limits builds and test runs to N at once (default: all cores)
set -euo pipefail
cd "$(dirname "$0")"

# jackd2 runs the MIDI integration test's server; its development files must come with it, or
# apt resolves the JACK library conflict by removing librtmidi-dev.
# openbox, xdotool, x11-apps (xwd) and netpbm (xwd to PNG) are for tools/try-desktop, whose MIDI
# monitor, jack_midi_dump, comes with jackd2; imagemagick (import) and x11-utils (xwininfo) for
# tools/try-fetches, whose screens of sheets xwd takes black. libxcb1-dev (which qt6-base-dev brings
# already) names the X window manager's messages to a window.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libxcb1-dev librtmidi-dev nlohmann-json3-dev
  googletest libgtest-dev libplist-dev hexter fonts-dejavu-core xvfb xauth ccache locales
  jackd2 libjack-jackd2-dev mold openbox xdotool x11-apps netpbm imagemagick x11-utils clang-format-14 clang-14)

# The tests parse ZVAPI's headers and every unit of the fuzz build with clang as well (the fuzz
# build's compiler); only the fuzz command needs clang's libFuzzer runtime.
fuzz_packages=(libclang-rt-14-dev)

install_missing() {
  install_packages "${packages[@]}" "$@"
}

install_packages() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  # Otherwise jackd2 asks whether to enable realtime scheduling.
  echo "jackd2 jackd/tweak_rt_limits boolean false" | "${sudo[@]}" debconf-set-selections
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The compiler cache's settings (hashing paths relative to the clone) come with the build itself:
# see the top CMakeLists.txt.

# Runs a build of the given folder and keeps its CPU seconds (user, system) and wall seconds in
# <folder>/.zv-build-cpu for tools/build-cost. `times` gives what the shell's children used.
timed_build() {
  local folder="$1"; shift
  local start=$SECONDS
  mkdir -p "$folder"
  times >"$folder/.zv-times"
  cmake --build "$folder" "$@"
  times >>"$folder/.zv-times"
  # Lines 2 and 4 are the children's user and system time before and after, as "XmY.YYYs".
  awk -v w=$((SECONDS - start)) 'function s(t) { split(t, p, "m"); return p[1] * 60 + p[2] }
    NR == 2 { u0 = s($1); s0 = s($2) } NR == 4 { u1 = s($1); s1 = s($2) }
    END { printf "%.1f %.1f %d\n", u1 - u0, s1 - s0, w }' "$folder/.zv-times" >"$folder/.zv-build-cpu"
  rm -f "$folder/.zv-times"
}

build() {
  cmake -S . -B build -G Ninja
  timed_build build ${ZV_JOBS:+-j "$ZV_JOBS"}
}

# What a musician runs: optimised, without the sanitizer, and only the program and the libraries
# it links (the preset "app" in CMakePresets.json); the tests and developer tools are left to
# the test build.
build_app() {
  cmake --preset app
  timed_build build-app --target zorvane ${ZV_JOBS:+-j "$ZV_JOBS"}
}

# The real-thread tests once more, in their own small build under ThreadSanitizer.
thread_sanitizer_tests() {
  cmake -S . -B build-tsan -G Ninja -DZV_TSAN=ON
  timed_build build-tsan ${ZV_JOBS:+-j "$ZV_JOBS"}
  ctest --test-dir build-tsan --output-on-failure -j "${ZV_JOBS:-$(nproc)}"
}

# The house style is .clang-format, applied by clang-format 14 to what a branch changes: files
# that are new since it left main (or not yet added to git) whole, and in older files the lines
# it changed. Most of the code from before the style was written down differs from it here and
# there; it changes only where someone works on it, so running work is never asked to reformat
# what it did not touch.
cxx_patterns=('*.cpp' '*.h')

# Where the branch left main: the local main, or the remote's in a clone that has none. On main
# itself that is HEAD, and only what is not committed yet counts as changed.
format_base() {
  local ref
  for ref in main origin/main; do
    git rev-parse -q --verify "$ref^{commit}" >/dev/null && git merge-base HEAD "$ref" 2>/dev/null && return 0
  done
  return 1
}

# clang-format's --lines for the lines of a file that are new or changed since the base. Lines
# that were only deleted leave none: the lines around them are as old as they were. A file the
# branch moved is compared with its old path (the third argument), so that the move alone asks
# for no formatting of lines nobody touched.
changed_lines() {
  git diff -U0 -M --no-color --no-ext-diff "$1" -- "$2" ${3:+"$3"} | awk '/^@@ / {
    split($3, range, ","); start = substr(range[1], 2) + 0; count = (2 in range) ? range[2] + 0 : 1
    if (count > 0) printf "--lines=%d:%d\n", start, start + count - 1 }'
}

# Formats one file, or with check=1 only says (by its status) whether it is formatted; any
# further arguments limit it to those lines.
format_file() {
  local check="$1" file="$2"
  shift 2
  clang-format-14 "$@" "$file" | cmp -s - "$file" && return 0
  [ "$check" -eq 1 ] && return 1
  clang-format-14 -i "$@" "$file" && echo "formatted $file"
}

# ./dev.sh format [--check] [files]: the given files whole, or what the branch changed.
format_cxx() {
  local check=0 file base
  local unformatted=() lines=()
  if [ "${1:-}" = --check ]; then
    check=1
    shift
  fi
  if [ $# -gt 0 ]; then
    for file in "$@"; do
      format_file "$check" "$file" || unformatted+=("$file")
    done
  elif ! base="$(format_base)"; then
    echo "No main branch to compare with: the format of the changes is not checked."
    return 0
  else
    local status old
    while IFS= read -r -d '' status && IFS= read -r -d '' file; do
      old=""
      if [[ "$status" == R* ]]; then
        old="$file"
        IFS= read -r -d '' file
      fi
      [ -f "$file" ] || continue
      mapfile -t lines < <(changed_lines "$base" "$file" "$old")
      [ ${#lines[@]} -gt 0 ] || continue
      format_file "$check" "$file" "${lines[@]}" || unformatted+=("$file")
    done < <(git diff --name-status -z -M --diff-filter=d "$base" -- "${cxx_patterns[@]}")
    while IFS= read -r -d '' file; do
      format_file "$check" "$file" || unformatted+=("$file")
    done < <(git ls-files -z --others --exclude-standard -- "${cxx_patterns[@]}")
  fi
  [ ${#unformatted[@]} -eq 0 ] && return 0
  echo "Not formatted as .clang-format says:"
  printf '  %s\n' "${unformatted[@]}"
  echo "Fix: ./dev.sh format${1:+ $*}"
  return 1
}

# Each target for the given time; every target's runs, time and outcome at the end.
fuzz() {
  local seconds="${1:-60}"
  local jobs="${FUZZ_JOBS:-$(( ($(nproc) + 1) / 2 ))}"
  CXX=clang++-14 cmake -S . -B build-fuzz -G Ninja -DZV_FUZZ=ON
  cmake --build build-fuzz --target zv-fuzz
  mkdir -p build-fuzz/logs
  local targets=()
  for t in tests/fuzz/corpus/*/; do targets+=("$(basename "$t")"); done
  run_one() {
    local t="$1" status
    mkdir -p "build-fuzz/corpus/$t" "build-fuzz/artifacts/$t"
    # Without the allocation stack of every block AddressSanitizer keeps, runs go 1.7 times as
    # fast; a kept crash run again alone (see the README) reports with the stacks. Filling new
    # blocks and a quarantine of 256 MB made a bank target spend a third of its time in fresh
    # pages; 16 MB still holds many runs' worth of freed blocks, which is what a use after free
    # inside one run needs. The fuzzer picks the inputs that run fast more often: one target
    # reads a four-byte global and a three-megabyte backup alike, and without it the large
    # files took most of the campaign's runs and found less.
    ASAN_OPTIONS="${ASAN_OPTIONS:-malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16}" \
      "build-fuzz/tests/fuzz/fuzz_$t" "build-fuzz/corpus/$t" "tests/fuzz/corpus/$t" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -entropic_scale_per_exec_time=1 \
      -artifact_prefix="build-fuzz/artifacts/$t/" >"build-fuzz/logs/$t.log" 2>&1 && status=0 || status=$?
    echo "$status" >"build-fuzz/logs/$t.status"
  }
  local running=0
  for t in "${targets[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
      wait -n || true
      running=$((running - 1))
    fi
    echo "Fuzzing $t for $seconds s"
    run_one "$t" &
    running=$((running + 1))
  done
  wait || true
  local failed=0
  for t in "${targets[@]}"; do
    local log="build-fuzz/logs/$t.log"
    local runs time
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    if [ "$(cat "build-fuzz/logs/$t.status")" != 0 ] || [ -z "$runs" ]; then
      echo "$t: FAILED after ${runs:-?} runs; see $log and build-fuzz/artifacts/$t/"
      failed=1
    else
      time=${time:-$seconds}
      echo "$t: ${runs} runs in ${time} s ($(( runs / (time > 0 ? time : 1) )) a second), clean"
    fi
  done
  return "$failed"
}

case "${1:-}" in
  test)
    install_missing
    format_cxx --check
    build
    ctest --test-dir build --output-on-failure -j "${ZV_JOBS:-$(nproc)}"
    thread_sanitizer_tests
    ;;
  fuzz)
    install_missing "${fuzz_packages[@]}"
    fuzz "${2:-60}"
    ;;
  format)
    install_packages clang-format-14
    format_cxx "${@:2}"
    ;;
  run)
    install_missing
    build_app
    # Without a display the program runs off screen (it says so itself); with one it shows its
    # windows there.
    exec build-app/Zorvane/zorvane
    ;;
  *)
    echo "usage: $0 run|test|fuzz [seconds]|format [--check] [files]" >&2
    exit 2
    ;;
esac
