#!/usr/bin/env bash
# The run build (`./dev.sh run`, preset "app") must build the program and what it links, and
# nothing of the tests, optimised and without the sanitizer. Configures the preset in a
# temporary folder and reads what Ninja would run for the `zorvane` target.
#   app-build-has-no-tests.sh <source folder>
set -euo pipefail
source_dir="$1"
folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT

cmake --preset app -S "$source_dir" -B "$folder" >"$folder.log" 2>&1 || { cat "$folder.log"; rm -f "$folder.log"; exit 1; }
rm -f "$folder.log"
commands="$(ninja -C "$folder" -t commands zorvane)"

fail=0
# The program itself must be among them, or the checks below would pass on an empty list.
if ! grep -q 'Zorvane/main.cpp' <<<"$commands"; then
  echo "the zorvane target does not compile Zorvane/main.cpp"
  fail=1
fi
if grep -q "$source_dir/tests/" <<<"$commands"; then
  echo "the run build compiles test sources:"
  grep -o "$source_dir/tests/[^ ]*" <<<"$commands" | sort -u | head
  fail=1
fi
for word in -fsanitize gtest; do
  if grep -q -- "$word" <<<"$commands"; then
    echo "the run build uses $word"
    fail=1
  fi
done
if ! grep -q -- ' -O[23s]' <<<"$commands"; then
  echo "the run build is not optimised"
  fail=1
fi
# Nor is any test target configured there at all.
targets="$(ninja -C "$folder" -t targets all)"
if grep -q '^tests/' <<<"$targets"; then
  echo "the run build configures test targets:"
  grep '^tests/' <<<"$targets" | head -3
  fail=1
fi
[ "$fail" -eq 0 ] || exit 1
echo "the run build compiles $(grep -c ' -c ' <<<"$commands") units, none of them a test, optimised"
