#!/usr/bin/env bash
# What the fuzz build compiles parses with clang 14. The test build uses g++, which takes some
# code clang 14 rejects (a default argument `std::vector<T> x = {}` of a type a header only
# declares, a lambda that names a structured binding of the function around it); the fuzz build
# compiles with clang, so such code would first show as a fuzz build that stops. Parsing alone
# (-fsyntax-only) finds what stops a build for a fraction of compiling's cost. Two kinds of unit:
# - Every header of ZVAPI, the layer every fuzz target includes, as if it were alone in its unit,
#   so that one that leans on a type of ours that another header brought in fails too. A header
#   parsed after headers it includes itself (directly or not) has seen nothing it would not see
#   alone, so the headers are parsed in runs where each includes the ones before it, one unit a
#   run: what the low layers cost is paid once a run, not once a header. The standard headers
#   come precompiled once: a standard header left out is no difference between the compilers
#   (both use the same standard library), so it is not what this check is for.
# - Every unit the fuzz build compiles: the batches of every library of ours the fuzz targets
#   link and the targets' own sources, each with the definitions and include folders the build
#   gives it, read from the build's compile commands (tests/fuzz/CMakeLists.txt names the targets
#   and makes their units part of the test build's commands). Every unit starts from one
#   precompiled header of all of ZVAPI's headers, their templates instantiated there once. The
#   units of one target (a library's batches, in the build's order, then its other sources) are
#   parsed as one, so that the templates they all use are instantiated once; only the units its
#   errors name are parsed again alone (two batches may each define a file-local name of the
#   same name), and only those errors count. A declaration a unit lacks but an earlier unit of
#   its target brings in is therefore not missed: as much g++'s error as clang's, but for a type
#   only declared where the unit uses it whole, which an earlier unit may complete.
# A parse that passed is not repeated while the compiler, its arguments and every file it read
# are as they were: each leaves those files' checksums in <build folder>/clang-check/.
#   fuzz-build-clang.sh <source folder> <build folder> <parses at once> <target>...
# Before the tree, the check runs on made-up headers and units, whole ones and ones with those
# faults, so that a check that has stopped seeing anything fails.
set -euo pipefail
source_dir="$1"
build_dir="$2"
parallel="$3"
shift 3
targets=("$@")
cxx=clang++-14
[ "$(nproc)" -lt "$parallel" ] && parallel="$(nproc)"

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
compiler_id="$("$cxx" --version | head -n1) $(md5sum <"$(readlink -f "$(command -v "$cxx")")")"

# Prints ZVAPI's headers under <root> in runs, one a line, lowest first: each header of a run
# includes the ones before it, and every header is in one run. A run starts from the header that
# includes the most and goes down to the one below it that includes the most.
header_runs() {
  (cd "$1" && find ZVAPI -name '*.h' | sort | while IFS= read -r header; do
    echo "$header"
    sed -nE 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"(ZVAPI/[^"]+)".*|\1|p' "$header" | sed "s|^|$header |"
  done) | awk '
    NF == 1 { name[++n] = $1; known[$1] = 1; next }
    { includes[$1] = includes[$1] " " $2 }
    function reach(h,   list, m, i, d, k) {
      if (h in size) return
      below[h, h] = 1
      size[h] = 1
      m = split(includes[h], list, " ")
      for (i = 1; i <= m; i++) {
        d = list[i]
        if (!(d in known)) continue
        reach(d)
        for (k = 1; k <= n; k++)
          if (((d, name[k]) in below) && !((h, name[k]) in below)) { below[h, name[k]] = 1; size[h]++ }
      }
    }
    function largest(top,   k, h, best) {
      best = ""
      for (k = 1; k <= n; k++) {
        h = name[k]
        if ((h in taken) || (top != "" && !((top, h) in below))) continue
        if (best == "" || size[h] > size[best]) best = h
      }
      return best
    }
    END {
      for (k = 1; k <= n; k++) reach(name[k])
      while ((h = largest("")) != "") {
        run = h
        taken[h] = 1
        while ((h = largest(h)) != "") { run = h " " run; taken[h] = 1 }
        print run
      }
    }'
}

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
  # A source compiled with the same arguments into several targets is parsed once.
  (cd "$folder" && find . -type f -print0 | xargs -0 -r md5sum | sort | awk 'seen[$1]++ { print $2 }' | xargs -r rm --)
}

# The parses, run as jobs by xargs. A job is a file: its kind, then its headers or units, one a
# line. Each prints the first error of what does not parse and, if all did, leaves its stamp.
wait_for() {
  until [ -e "$scratch/${1##*/}.done" ]; do
    [ -e "$scratch/${1##*/}.failed" ] && return 1
    sleep 0.1
  done
}

# Adds the files a parse read (from its dependency file) to the job's list.
add_deps() {
  sed -e 's/^[^:]*://' -e 's/\\$//' "$1" | tr ' ' '\n' | grep -v -e '^$' -e "^$scratch/" >>"$deps" || true
}

# Builds one of the two precompiled headers, or keeps the last run's while what it read is as it
# was, to the second (the compiler checks that too).
build_pch() {
  local pch="$1" header="$2" out
  shift 2
  if [ -f "$pch" ] && md5sum --status -c "$pch.sum" 2>/dev/null &&
    cut -c35- "$pch.sum" | xargs -d '\n' stat -c '%n %s %Y' | cmp -s - "$pch.stat"; then
    touch "$scratch/${pch##*/}.done"
    return
  fi
  rm -f "$pch" "$pch.sum" "$pch.stat"
  if ! out="$("$cxx" -std=c++20 -w "$@" -I"$root" -x c++-header "$header" -o "$pch.new" -MD -MF "$pch.d" 2>&1)"; then
    echo "$header: the headers do not precompile: $(grep -m1 'error' <<<"$out" || tail -n1 <<<"$out")"
    touch "$scratch/${pch##*/}.failed"
    return
  fi
  mv "$pch.new" "$pch"
  deps="$pch.list"
  : >"$deps"
  add_deps "$pch.d"
  sort -u "$deps" | xargs -d '\n' md5sum >"$pch.sum"
  cut -c35- "$pch.sum" | xargs -d '\n' stat -c '%n %s %Y' >"$pch.stat"
  touch "$scratch/${pch##*/}.done"
}

# Parses a run of headers as one unit; if it does not parse, parses each alone to name the ones
# that do not.
parse_headers() {
  local unit="$scratch/headers-$(printf '%s\n' "$@" | md5sum | cut -c1-32).cpp" out header failed=0
  printf '#include "%s"\n' "$@" >"$unit"
  if out="$("$cxx" -std=c++20 -fsyntax-only -w -include-pch "$std_pch" -I"$root" -x c++ "$unit" -MD -MF "$unit.d" 2>&1)"; then
    add_deps "$unit.d"
    return 0
  fi
  for header; do
    if ! out="$(cd "$root" && "$cxx" -std=c++20 -fsyntax-only -w -include-pch "$std_pch" -I. -x c++ "$header" 2>&1)"; then
      echo "$header: $(grep -m1 'error' <<<"$out" || tail -n1 <<<"$out")"
      failed=1
    fi
  done
  [ "$failed" = 1 ] || echo "$*: together: $(grep -m1 'error' <<<"$out" || tail -n1 <<<"$out")"
  return 1
}

# Parses one unit written by list_units; prints its first error if it does not parse.
parse_unit() {
  local args out
  mapfile -d '' -t args <"$1"
  if out="$(cd "${args[0]}" && "$cxx" -fsyntax-only -w -include-pch "$zvapi_pch" "${args[@]:1}" -MD -MF "$scratch/${1##*/}.d" 2>&1)"; then
    add_deps "$scratch/${1##*/}.d"
    return 0
  fi
  echo "${args[-1]}: $(grep -m1 'error' <<<"$out" || tail -n1 <<<"$out")"
  return 1
}

# Parses the units of one target, written by list_units, as one, in the given order. The units
# its errors name, by their line in it or by a file they include, are parsed again alone, and
# only those errors count: an error there can be a file-local name an earlier unit defines too.
# An error that names none, or one that stops the parse, has every unit parsed alone.
parse_units() {
  local args out unit batch status=0
  [ $# = 1 ] && {
    parse_unit "$1"
    return
  }
  mapfile -d '' -t args <"$1"
  unit="$scratch/units-$(printf '%s\n' "$@" | md5sum | cut -c1-32).cxx"
  for batch; do
    printf '#include "%s"\n' "$(tail -z -n1 "$batch" | tr -d '\0')"
  done >"$unit"
  if out="$(cd "${args[0]}" && "$cxx" -fsyntax-only -w -ferror-limit=0 -include-pch "$zvapi_pch" "${args[@]:1:${#args[@]}-2}" "$unit" -MD -MF "$unit.d" 2>&1)"; then
    add_deps "$unit.d"
    return 0
  fi
  local -a named=()
  if ! grep -q 'fatal error:' <<<"$out"; then
    # Each batch's line, then the files it includes, then the errors.
    mapfile -t named < <({
      n=0
      for batch; do
        n=$((n + 1))
        echo "$n $unit:$n:"
        sed -nE "s|^#include \"(.*)\"\$|$n \1:|p" "$(tail -z -n1 "$batch" | tr -d '\0')"
      done
      echo "--"
      echo "$out"
    } | awk '!errors && $0 == "--" { errors = 1; next }
      !errors { k[++n] = $1; at[n] = substr($0, index($0, " ") + 1); next }
      { for (i = 1; i <= n; i++) if (!(k[i] in named) && index($0, at[i])) { named[k[i]] = 1; print k[i] } }')
  fi
  [ ${#named[@]} != 0 ] || mapfile -t named < <(seq $#)
  for batch in "${named[@]}"; do
    parse_unit "${!batch}" || status=1
  done
  # What the batches that were not named read counts for the stamp, as they passed.
  add_deps "$unit.d" 2>/dev/null
  return "$status"
}

run_job() {
  local job="$1" kind lines status=0
  deps="$job.deps"
  : >"$deps"
  kind="$(head -n1 "$job")"
  mapfile -t lines < <(tail -n +2 "$job")
  case "$kind" in
    std-pch)
      build_pch "$std_pch" "$pch_dir/std.h"
      return
      ;;
    zvapi-pch)
      build_pch "$zvapi_pch" "$pch_dir/zvapi.h" -fpch-instantiate-templates
      return
      ;;
    # Without its precompiled header a job parses nothing and says nothing: that job said why.
    headers)
      wait_for "$std_pch" || return 0
      parse_headers "${lines[@]}" || status=1
      ;;
    units)
      wait_for "$zvapi_pch" || return 0
      parse_units "${lines[@]}" || status=1
      ;;
  esac
  if [ "$status" = 0 ] && [ -n "$state" ]; then
    sort -u "$deps" | xargs -d '\n' md5sum >"$state/stamps/${job##*/}"
  fi
}
export -f wait_for add_deps build_pch parse_headers parse_unit parse_units run_job
export cxx

# check <root> <units folder> <state folder, or empty for none>: parses the headers of
# <root>/ZVAPI and the units in the folder (as list_units writes them); prints the first error of
# each that does not parse, and in $parsed and $reused how many jobs ran and how many were
# stamped. Its status says whether all parsed.
check() {
  local units="$2" out unit key group
  export root="$1" state="$3" scratch
  scratch="$(mktemp -d -p "$work")"
  export pch_dir="${state:-$scratch}"
  export std_pch="$pch_dir/std.pch" zvapi_pch="$pch_dir/zvapi.pch"
  [ -z "$state" ] || mkdir -p "$state/stamps"

  # The jobs, the longest first: the units of each target together (a library's batches in
  # their order, then its other sources), then the header runs, then the targets of one unit.
  # Their names hold a checksum of all that decides what they parse.
  local -a jobs=()
  add_job() {
    local kind="$1" id
    shift
    id="$({
      echo "$compiler_id $root $kind"
      if [ "$kind" = headers ]; then printf '%s\n' "$@"; else cat -- "$@"; fi
    } | md5sum | cut -c1-32)"
    printf '%s\n' "$kind" "$@" >"$scratch/$kind-$id"
    jobs+=("$scratch/$kind-$id")
  }
  mkdir -p "$scratch/groups"
  local order name
  for unit in "$units"/*; do
    [ -f "$unit" ] || continue
    order=1000000
    [[ "$(tail -z -n1 "$unit" | tr -d '\0')" =~ /zv-unity/[^/]+/unity_([0-9]+)\.cxx$ ]] && order="${BASH_REMATCH[1]}"
    name="${unit##*/}"
    key="${name%.*}-$(head -z -n -1 "$unit" | md5sum | cut -c1-32)"
    echo "$order $unit" >>"$scratch/groups/$key"
  done
  local -a groups
  mapfile -t groups < <(cd "$scratch/groups" && wc -l -- * 2>/dev/null | sort -rn | awk '$2 != "total" { print $2 }')
  for group in "${groups[@]}"; do
    [ "$(wc -l <"$scratch/groups/$group")" = 1 ] && continue
    mapfile -t unit < <(sort -n -k1,1 -k2 "$scratch/groups/$group" | cut -d' ' -f2-)
    add_job units "${unit[@]}"
  done
  local run
  while IFS= read -r run; do
    # shellcheck disable=SC2086
    add_job headers $run
  done < <([ -d "$root/ZVAPI" ] && header_runs "$root")
  for group in "${groups[@]}"; do
    [ "$(wc -l <"$scratch/groups/$group")" = 1 ] && add_job units "$(cut -d' ' -f2- "$scratch/groups/$group")"
  done

  # Jobs whose stamp holds need no parse, and no precompiled header if none does.
  reused=0
  local -a todo=() pchs=()
  local job stamped
  for job in "${jobs[@]}"; do
    stamped="${state:+$state/stamps/${job##*/}}"
    if [ -n "$stamped" ] && [ -f "$stamped" ] && md5sum --status -c "$stamped" 2>/dev/null; then
      reused=$((reused + 1))
    else
      todo+=("$job")
    fi
  done
  parsed=${#todo[@]}
  local std_header="$scratch/std.h" zvapi_header="$scratch/zvapi.h"
  if printf '%s\n' "${todo[@]}" | grep -q "/headers-"; then
    [ -d "$root/ZVAPI" ] && grep -rhoE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[a-z_]+>' "$root/ZVAPI" --include='*.h' |
      sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*/#include /' | sort -u >"$std_header"
    cmp -s "$std_header" "$pch_dir/std.h" || mv "$std_header" "$pch_dir/std.h"
    printf 'std-pch\n' >"$scratch/std-pch" && pchs+=("$scratch/std-pch")
  fi
  if printf '%s\n' "${todo[@]}" | grep -q "/units-"; then
    ([ -d "$root/ZVAPI" ] && cd "$root" && find ZVAPI -name '*.h' | sort | sed 's|.*|#include "&"|') >"$zvapi_header" || true
    cmp -s "$zvapi_header" "$pch_dir/zvapi.h" || mv "$zvapi_header" "$pch_dir/zvapi.h"
    printf 'zvapi-pch\n' >"$scratch/zvapi-pch" && pchs+=("$scratch/zvapi-pch")
  fi
  out=""
  if [ "$parsed" != 0 ]; then
    out="$(printf '%s\0' "${pchs[@]}" "${todo[@]}" | xargs -0 -r -P "$parallel" -n 1 bash -c 'run_job "$1"' job)"
  fi
  if [ -n "$state" ]; then
    (cd "$state/stamps" && find . -type f | sed 's|^\./||' | sort) |
      comm -23 - <(printf '%s\n' "${jobs[@]##*/}" | sort) | sed "s|^|$state/stamps/|" | xargs -r rm --
  fi
  [ -z "$out" ] && return 0
  echo "$out"
  return 1
}

# Runs check with the given arguments, keeping what it printed in $out and its status in $status.
run_check() {
  status=0
  check "$@" >"$work/out" || status=$?
  out="$(cat "$work/out")"
}

# Made-up headers: Item.h whole, Whole.h over it, Top.h including Item.h before Declared.h, and
# Declared.h, whose default argument needs a type it only declares. Parsed after Item.h, as in
# Top.h, Declared.h would pass.
tree="$work/tree"
mkdir -p "$tree/ZVAPI/Low"
printf '#pragma once\n#include <vector>\nnamespace t {\nstruct Item { int v; };\n}\n' >"$tree/ZVAPI/Low/Item.h"
printf '#pragma once\n#include "ZVAPI/Low/Item.h"\nnamespace t {\nint count(std::vector<Item> items = {});\n}\n' \
  >"$tree/ZVAPI/Low/Whole.h"
printf '#pragma once\n#include "ZVAPI/Low/Item.h"\n#include "ZVAPI/Low/Declared.h"\n' >"$tree/ZVAPI/Low/Top.h"
printf '#pragma once\nnamespace t {\nstruct Item;\n}\n' >"$tree/ZVAPI/Low/Declared.h"
run_check "$tree" "$work/none" ""
if [ "$status" != 0 ]; then
  echo "FAILED: headers that compile alone do not pass: $out"
  exit 1
fi
printf '#pragma once\n#include <vector>\nnamespace t {\nstruct Item;\nint count(std::vector<Item> items = {});\n}\n' \
  >"$tree/ZVAPI/Low/Declared.h"
run_check "$tree" "$work/none" ""
if [ "$status" = 0 ] || [ "$(grep -c . <<<"$out")" != 1 ] || ! grep -qF 'ZVAPI/Low/Declared.h: ' <<<"$out"; then
  echo "FAILED: of the headers, only the one whose default argument needs a type it only declares is to be named: $out"
  exit 1
fi
printf '#pragma once\nnamespace t {\nstruct Item;\n}\n' >"$tree/ZVAPI/Low/Declared.h"

# Made-up units, as CMake writes their commands: four batches of a target `made`, a source of
# its own and a batch of a target not asked for. The second batch holds a lambda over a
# structured binding, which g++ takes; the first and the third define the same file-local
# helper, which they may, being batches of their own. A definition that carries quotes reaches
# the compiler whole.
made="$work/made"
mkdir -p "$made/zv-unity/made" "$made/zv-unity/other"
cat >"$made/whole.cpp" <<'EOF'
#include <map>
#include <algorithm>
#include "helper.h"
static_assert(sizeof(ZV_MADE_NAME) == 5);
namespace {
int local() { return 1; }
}
int count(const std::map<int, int>& values) {
  int n = local();
  for (const auto& entry : values) n += static_cast<int>(std::count_if(values.begin(), values.end(), [&](const auto& v) { return v.first < entry.first; }));
  return n + helper();
}
EOF
printf '#pragma once\ninline int helper() { return 2; }\n' >"$made/helper.h"
sed 's/for (const auto& entry : values)/for (const auto\& [key, value] : values)/; s/entry.first;/key;/; s/count(/bound(/' \
  "$made/whole.cpp" >"$made/bound.cpp"
sed 's/count(/third(/' "$made/whole.cpp" >"$made/third.cpp"
printf 'int fourth() { return 4; }\n' >"$made/fourth.cpp"
printf 'int single() { return 5; }\n' >"$made/single.cpp"
cp "$made/bound.cpp" "$made/other.cpp"
printf '#include "%s"\n' "$made/whole.cpp" >"$made/zv-unity/made/unity_0.cxx"
printf '#include "%s"\n' "$made/bound.cpp" >"$made/zv-unity/made/unity_1.cxx"
printf '#include "%s"\n' "$made/third.cpp" >"$made/zv-unity/made/unity_2.cxx"
printf '#include "%s"\n' "$made/fourth.cpp" >"$made/zv-unity/made/unity_3.cxx"
printf '#include "%s"\n' "$made/other.cpp" >"$made/zv-unity/other/unity_0.cxx"
made_commands() {
  echo '['
  for unit in "$@"; do
    source="$made/${unit%%:*}"
    printf '{\n  "directory": "%s",\n  "command": "/usr/bin/c++ -DZV_MADE_NAME=\\\\\\"made\\\\\\" -O1 -std=c++20 -o made/CMakeFiles/%s.dir/%s.o -c %s",\n  "file": "%s"\n},\n' \
      "$made" "${unit#*:}" "${unit%%:*}" "$source" "$source"
  done
  echo ']'
}
made_commands zv-unity/made/unity_0.cxx:made zv-unity/made/unity_3.cxx:made zv-unity/made/unity_2.cxx:made \
  zv-unity/other/unity_0.cxx:other single.cpp:made >"$made/compile_commands.json"
list_units "$made/compile_commands.json" "$work/made-whole" made
run_check "$tree" "$work/made-whole" "$work/state"
if [ "$(find "$work/made-whole" -type f | wc -l)" != 4 ] || [ "$status" != 0 ]; then
  echo "FAILED: whole made-up units, batches that share a file-local name among them, do not pass: $out"
  exit 1
fi
made_commands zv-unity/made/unity_0.cxx:made zv-unity/made/unity_1.cxx:made zv-unity/made/unity_2.cxx:made \
  zv-unity/made/unity_3.cxx:made zv-unity/other/unity_0.cxx:other single.cpp:made >"$made/compile_commands.json"
list_units "$made/compile_commands.json" "$work/made-units" made
run_check "$tree" "$work/made-units" ""
if [ "$status" = 0 ] || [ "$(grep -c . <<<"$out")" != 1 ] ||
  ! grep -qF "$made/zv-unity/made/unity_1.cxx: " <<<"$out"; then
  echo "FAILED: of the made-up units, only the batch with a lambda over a structured binding is to be named: ${out:-}"
  exit 1
fi
# What passed is not parsed again while what it read is as it was (whatever folder its units were
# listed in), and is once anything it read changes: here the header the first batch includes
# gets the lambda's fault.
made_commands zv-unity/made/unity_0.cxx:made zv-unity/made/unity_3.cxx:made zv-unity/made/unity_2.cxx:made \
  zv-unity/other/unity_0.cxx:other single.cpp:made >"$made/compile_commands.json"
list_units "$made/compile_commands.json" "$work/made-again" made
run_check "$tree" "$work/made-again" "$work/state"
if [ "$status" != 0 ] || [ "$parsed" != 0 ]; then
  echo "FAILED: a second run over unchanged made-up units parses again ($parsed of $((parsed + reused)) jobs): $out"
  exit 1
fi
sed 's/inline int helper() { return 2; }/#include <utility>\ninline int helper() { auto [a, b] = std::pair{1, 2}; return [\&] { return a; }(); }/' \
  "$made/helper.h" >"$made/helper.new" && mv "$made/helper.new" "$made/helper.h"
run_check "$tree" "$work/made-again" "$work/state"
if [ "$status" = 0 ] || ! grep -qF "$made/zv-unity/made/unity_0.cxx: " <<<"$out"; then
  echo "FAILED: a header a stamped batch includes got a fault, and the batch is not named: ${out:-}"
  exit 1
fi

list_units "$commands" "$work/units" "${targets[@]}"
for target in "${targets[@]}"; do
  if ! compgen -G "$work/units/$target.*" >/dev/null; then
    echo "FAILED: $commands has no unit of $target"
    exit 1
  fi
done
units="$(find "$work/units" -type f | wc -l)"
headers="$(find "$source_dir/ZVAPI" -name '*.h' | wc -l)"
state="$build_dir/clang-check"
mkdir -p "$state"
exec 9>"$state/lock"
flock 9
run_check "$source_dir" "$work/units" "$state"
if [ "$status" != 0 ]; then
  echo "What the fuzz build compiles that $cxx cannot:"
  echo "$out"
  exit 1
fi
echo "all $headers ZVAPI headers alone and all $units units of the fuzz build's ${#targets[@]} targets parse with $cxx" \
  "($reused of $((parsed + reused)) parses unchanged since they last passed)"
