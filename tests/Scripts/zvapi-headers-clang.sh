#!/usr/bin/env bash
# Every header of ZVAPI compiles on its own with clang 14. The test build uses g++, which accepts
# some things clang rejects (a default argument that needs a type only declared there, say); the
# fuzz build compiles ZVAPI with clang, and every fuzz target includes it, so such a header would
# first show as a fuzz build that stops. Each header is parsed alone (-fsyntax-only), as the only
# thing in its unit, so a header that leans on a type of ours that another one brought in fails
# too. The standard headers that ZVAPI includes come precompiled, once: parsing them again for
# each header was half the check's time, and a standard header left out is no difference between
# the two compilers (both use the same standard library), so it is not what this check is for.
#   zvapi-headers-clang.sh <source folder> [clang++]
# Before the tree, the check runs on two made-up headers, one whole and one with that fault, so
# that a check that has stopped seeing anything fails.
set -euo pipefail
source_dir="$1"
cxx="${2:-clang++-14}"
jobs="$(nproc)"

if ! command -v "$cxx" >/dev/null; then
  echo "FAILED: $cxx is not installed (./dev.sh test installs clang-14)"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[a-z_]+>' "$source_dir/ZVAPI" --include='*.h' |
  sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*/#include /' | sort -u >"$work/std.h"
"$cxx" -std=c++20 -x c++-header "$work/std.h" -o "$work/std.pch"

# Prints the first error of each header of <root>/ZVAPI that does not compile alone; its status
# says whether any did not.
check_headers() {
  local root="$1" out
  out="$(cd "$root" && find ZVAPI -name '*.h' -print0 | sort -z |
    xargs -0 -P "$jobs" -I{} sh -c '"$1" -std=c++20 -fsyntax-only -Wno-pragma-once-outside-header \
      -include-pch "$2" -I. -x c++ "$3" 2>&1 >/dev/null | grep -m1 "error:" | sed "s|^|$3: |"' \
      sh "$cxx" "$work/std.pch" {})"
  [ -z "$out" ] && return 0
  echo "$out"
  return 1
}

mkdir -p "$work/ZVAPI/Low"
printf '#pragma once\n#include <vector>\nnamespace t {\nstruct Item { int v; };\n}\n' >"$work/ZVAPI/Low/Item.h"
printf '#pragma once\n#include "ZVAPI/Low/Item.h"\nnamespace t {\nint count(std::vector<Item> items = {});\n}\n' \
  >"$work/ZVAPI/Low/Whole.h"
if ! out="$(check_headers "$work")"; then
  echo "FAILED: headers that compile alone do not pass: $out"
  exit 1
fi
printf '#pragma once\n#include <vector>\nnamespace t {\nstruct Item;\nint count(std::vector<Item> items = {});\n}\n' \
  >"$work/ZVAPI/Low/Declared.h"
if out="$(check_headers "$work")" || ! grep -qF 'ZVAPI/Low/Declared.h: ' <<<"$out" ||
  grep -qF 'ZVAPI/Low/Whole.h' <<<"$out"; then
  echo "FAILED: a header whose default argument needs a type it only declares is not named: $out"
  exit 1
fi

count="$(find "$source_dir/ZVAPI" -name '*.h' | wc -l)"
if ! out="$(check_headers "$source_dir")"; then
  echo "ZVAPI headers that $cxx cannot compile on their own:"
  echo "$out"
  exit 1
fi
echo "all $count ZVAPI headers compile on their own with $cxx"
