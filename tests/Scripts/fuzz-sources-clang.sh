#!/usr/bin/env bash
# Every unit the fuzz build compiles parses with clang 14. The test build uses g++, which takes
# some code clang 14 rejects (a lambda that names a structured binding of the function around
# it, say); the fuzz build compiles with clang, so such code would first show as a fuzz build
# that stops. The units are the fuzz build's own: the batches of every library of ours that the
# fuzz targets link and the targets' own sources, each with the definitions and include folders
# the build gives it, read from the build's compile commands (tests/fuzz/CMakeLists.txt names
# the targets and makes their units part of the test build's commands). Parsing alone
# (-fsyntax-only) finds what stops a build for a fraction of compiling's cost. Every unit starts
# from one precompiled header of all of ZVAPI's headers, their templates instantiated there
# once: every unit includes them, and parsing them again in each was most of the check's time.
# A header a unit forgets to include is as much g++'s error as clang's, so this hides nothing
# the check is for.
#   fuzz-sources-clang.sh <source folder> <build folder> <target>...
# Before the build's units, the check runs on two made-up ones, one whole and one with that
# fault, so that a check that has stopped seeing anything fails.
set -euo pipefail
source_dir="$1"
build_dir="$2"
shift 2
targets=("$@")
cxx=clang++-14
jobs="$(nproc)"

if ! command -v "$cxx" >/dev/null; then
  echo "FAILED: $cxx is not installed (./dev.sh test installs clang-14)"
  exit 1
fi
commands="$build_dir/compile_commands.json"
if [ ! -f "$commands" ]; then
  echo "FAILED: no $commands (the top CMakeLists.txt asks CMake for it)"
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$source_dir" && find ZVAPI -name '*.h' | sort | sed 's|.*|#include "&"|') >"$work/zvapi.h"
"$cxx" -std=c++20 -fpch-instantiate-templates -I"$source_dir" -x c++-header "$work/zvapi.h" -o "$work/zvapi.pch"

# Writes into <folder>/ one file per distinct unit of the given targets in the compile commands
# <json>, named <target>.<n>: its folder, then the arguments that decide what it parses
# (definitions, include folders, the language standard) and its source, NUL-separated. CMake
# writes one field a line, its command a shell command line inside a JSON string.
list_units() {
  local json="$1" folder="$2"
  shift 2
  local pattern
  pattern="$(printf '%s|' "$@")"
  pattern="(^|/)CMakeFiles/(${pattern%|})\\.dir/"
  mkdir -p "$folder"
  local directory command file words args word target i n=0
  while IFS= read -r -d '' directory && IFS= read -r -d '' command && IFS= read -r -d '' file; do
    eval "words=($command)"
    args=()
    target=""
    for ((i = 1; i < ${#words[@]}; i++)); do
      word="${words[i]}"
      case "$word" in
        -o)
          [[ "${words[i + 1]}" =~ $pattern ]] || continue 2
          target="${BASH_REMATCH[2]}"
          ;;
        -isystem | -include) args+=("$word" "${words[i + 1]}") && i=$((i + 1)) ;;
        -D* | -I* | -std=*) args+=("$word") ;;
      esac
    done
    n=$((n + 1))
    [ -n "$target" ] || continue
    printf '%s\0' "$directory" "${args[@]}" "$file" >"$folder/$target.$n"
  done < <(awk '
    function unquote(s,   out, c, i) {
      s = substr(s, index(s, ": \"") + 3)
      sub(/",?[ \t\r]*$/, "", s)
      out = ""
      for (i = 1; i <= length(s); i++) {
        c = substr(s, i, 1)
        if (c == "\\") c = substr(s, ++i, 1)
        out = out c
      }
      return out
    }
    /^[ \t]*"directory": "/ { directory = unquote($0) }
    /^[ \t]*"command": "/ { command = unquote($0) }
    /^[ \t]*"file": "/ { file = unquote($0) }
    /^[ \t]*}/ { printf "%s%c%s%c%s%c", directory, 0, command, 0, file, 0 }' "$json")
}

# A source compiled with the same arguments into several targets is parsed once.
drop_repeated_units() {
  (cd "$1" && find . -type f -print0 | xargs -0 -r md5sum | sort | awk 'seen[$1]++ { print $2 }' | xargs -r rm --)
}

# Parses one unit written by list_units; prints its first error if it does not parse.
check_unit() {
  local args out
  mapfile -d '' -t args <"$1"
  if ! out="$(cd "${args[0]}" && "$cxx" -fsyntax-only -w -include-pch "$work/zvapi.pch" "${args[@]:1}" 2>&1)"; then
    echo "${args[-1]}: $(grep -m1 'error' <<<"$out" || tail -n1 <<<"$out")"
  fi
}
export -f check_unit
export cxx work

# Prints the first error of each unit in <folder> that does not parse; its status says whether
# any did not.
check_units() {
  local out
  out="$(find "$1" -type f -print0 | xargs -0 -r -P "$jobs" -n 1 bash -c 'check_unit "$1"' check)"
  [ -z "$out" ] && return 0
  echo "$out"
  return 1
}

# Two made-up units of a target `made`, as CMake writes their commands, one of them a lambda
# over a structured binding, which g++ takes. A definition that carries quotes reaches the
# compiler whole, and a unit of a target not asked for is not parsed.
mkdir -p "$work/made"
cat >"$work/made/whole.cpp" <<'EOF'
#include <map>
#include <algorithm>
static_assert(sizeof(ZV_MADE_NAME) == 5);
int count(const std::map<int, int>& values) {
  int n = 0;
  for (const auto& entry : values) n += static_cast<int>(std::count_if(values.begin(), values.end(), [&](const auto& v) { return v.first < entry.first; }));
  return n;
}
EOF
sed 's/for (const auto& entry : values)/for (const auto\& [key, value] : values)/; s/entry.first;/key;/' \
  "$work/made/whole.cpp" >"$work/made/bound.cpp"
cp "$work/made/bound.cpp" "$work/made/other.cpp"
{
  echo '['
  for unit in whole:made bound:made other:other; do
    source="$work/made/${unit%%:*}.cpp"
    printf '{\n  "directory": "%s",\n  "command": "/usr/bin/c++ -DZV_MADE_NAME=\\\\\\"made\\\\\\" -O1 -std=c++20 -o made/CMakeFiles/%s.dir/%s.o -c %s",\n  "file": "%s"\n},\n' \
      "$work/made" "${unit#*:}" "${unit%%:*}" "$source" "$source"
  done
  echo ']'
} >"$work/made/compile_commands.json"
list_units "$work/made/compile_commands.json" "$work/made-units" made
drop_repeated_units "$work/made-units"
if [ "$(find "$work/made-units" -type f | wc -l)" != 2 ] || [ ! -f "$work/made-units/made.1" ] ||
  out="$(check_units "$work/made-units")" || ! grep -qF "$work/made/bound.cpp: " <<<"$out" ||
  grep -qF -e "$work/made/whole.cpp" -e "$work/made/other.cpp" <<<"$out"; then
  echo "FAILED: of a whole unit and a lambda over a structured binding, only the second is to be named: ${out:-}"
  exit 1
fi

list_units "$commands" "$work/units" "${targets[@]}"
for target in "${targets[@]}"; do
  if ! compgen -G "$work/units/$target.*" >/dev/null; then
    echo "FAILED: $commands has no unit of $target"
    exit 1
  fi
done
drop_repeated_units "$work/units"
count="$(find "$work/units" -type f | wc -l)"
if ! out="$(check_units "$work/units")"; then
  echo "Units of the fuzz build that $cxx cannot compile:"
  echo "$out"
  exit 1
fi
echo "all $count units of the fuzz build's ${#targets[@]} targets parse with $cxx"
