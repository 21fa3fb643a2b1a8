#!/usr/bin/env bash
# ZVAPI's folders are layers: a file includes headers of its own folder and of the folders
# below it, never of one above, so that each layer can be read, and built on, without the ones
# above it. The folders are given lowest first (ZVAPI/CMakeLists.txt's ZVAPI_LAYERS); a file
# outside them, or a folder that is none of them, has no place in the order and fails too.
#   zvapi-layers.sh <source folder> <lowest folder> ... <highest folder>
# Before the tree, the check runs on a small made-up tree of its own, once laid out rightly and
# once with an include upwards, so that a check that has stopped seeing anything fails.
set -euo pipefail
source_dir="$1"
shift
layers=("$@")

# Prints one line per include that breaks the order; its status says whether any did.
check_tree() {
  local root="$1/ZVAPI" file rel folder line number target tfolder found=0
  local -A rank=()
  local i=0
  for folder in "${layers[@]}"; do
    rank[$folder]=$i
    i=$((i + 1))
  done
  while IFS= read -r -d '' file; do
    rel="${file#"$root"/}"
    [ "$rel" = CMakeLists.txt ] && continue
    folder="${rel%%/*}"
    if [ "$folder" = "$rel" ] || [ -z "${rank[$folder]+set}" ]; then
      echo "ZVAPI/$rel: in no layer folder (${layers[*]})"
      found=1
      continue
    fi
    while IFS=: read -r number line; do
      target="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"ZVAPI\/([^"]*)".*/\1/' <<<"$line")"
      tfolder="${target%%/*}"
      if [ "$tfolder" = "$target" ] || [ -z "${rank[$tfolder]+set}" ]; then
        echo "ZVAPI/$rel:$number: includes ZVAPI/$target, in no layer folder"
        found=1
      elif [ "${rank[$tfolder]}" -gt "${rank[$folder]}" ]; then
        echo "ZVAPI/$rel:$number: $folder includes ZVAPI/$target, of $tfolder above it"
        found=1
      fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"ZVAPI/' "$file" || true)
  done < <(find "$root" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) -print0 | sort -z)
  return $found
}

# The check's own trial: a tree in two layers, right, then with one include upwards and one
# file outside the layers.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
real_layers=("${layers[@]}")
layers=(Low High)
mkdir -p "$work/ZVAPI/Low" "$work/ZVAPI/High"
printf '#pragma once\n#include <string>\n' >"$work/ZVAPI/Low/Base.h"
printf '#include "ZVAPI/Low/Base.h"\n' >"$work/ZVAPI/Low/Base.cpp"
printf '#pragma once\n#include "ZVAPI/Low/Base.h"\n' >"$work/ZVAPI/High/Top.h"
trial=0
out="$(check_tree "$work")" || trial=1
if [ "$trial" -ne 0 ]; then
  echo "FAILED: a tree in order does not pass: $out"
  exit 1
fi
printf '#include "ZVAPI/Low/Base.h"\n  #  include "ZVAPI/High/Top.h"\n' >"$work/ZVAPI/Low/Base.cpp"
printf '#pragma once\n' >"$work/ZVAPI/Loose.h"
out="$(check_tree "$work")" && trial=1
grep -qxF 'ZVAPI/Low/Base.cpp:2: Low includes ZVAPI/High/Top.h, of High above it' <<<"$out" || trial=1
grep -qF 'ZVAPI/Loose.h: in no layer folder' <<<"$out" || trial=1
if [ "$trial" -ne 0 ]; then
  echo "FAILED: an include upwards or a file outside the layers is not named: $out"
  exit 1
fi

layers=("${real_layers[@]}")
if ! out="$(check_tree "$source_dir")"; then
  echo "ZVAPI's layers, lowest first: ${layers[*]}"
  echo "$out"
  exit 1
fi
echo "every ZVAPI file includes only its own folder and the folders below it (${layers[*]})"
