#!/usr/bin/env bash
# Sets up a Debian 12 machine for Zorvane, builds it, and then runs it or its tests.
#   ./dev.sh run    install what is missing, build, start the application
#   ./dev.sh test   install what is missing, build, run every test (then the real-thread
#                   tests of the kernel and MIDI again under ThreadSanitizer, in build-tsan/)
set -euo pipefail
cd "$(dirname "$0")"

# jackd2 runs the MIDI integration test's server; its development files must come with it, or
# apt resolves the JACK library conflict by removing librtmidi-dev.
packages=(g++ cmake ninja-build pkg-config qt6-base-dev librtmidi-dev nlohmann-json3-dev
  googletest libgtest-dev libplist-dev hexter fonts-dejavu-core xvfb xauth ccache locales
  jackd2 libjack-jackd2-dev)

install_missing() {
  local missing=()
  for p in "${packages[@]}"; do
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

build() {
  cmake -S . -B build -G Ninja
  cmake --build build
}

# The real-thread tests once more, in their own small build under ThreadSanitizer.
thread_sanitizer_tests() {
  cmake -S . -B build-tsan -G Ninja -DZV_TSAN=ON
  cmake --build build-tsan
  ctest --test-dir build-tsan --output-on-failure -j "$(nproc)"
}

case "${1:-}" in
  test)
    install_missing
    build
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    thread_sanitizer_tests
    ;;
  run)
    install_missing
    build
    echo "The application is not built yet."
    exit 1
    ;;
  *)
    echo "usage: $0 run|test" >&2
    exit 2
    ;;
esac
