#!/usr/bin/env bash
# `./dev.sh test` checks the format of the C++ a branch changed against main, and
# `./dev.sh format` formats it: new files whole, older files in the changed lines only. Works on
# a temporary git repository holding dev.sh and .clang-format, whose main has C++ files from
# before the style that are not formatted and must stay as they are.
#   format-check.sh <source folder>
set -euo pipefail
source_dir="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
repo="$work/repo"
# The user's own git settings (hooks, signing, a default branch name) stay out of it.
export GIT_CONFIG_GLOBAL=/dev/null GIT_CONFIG_NOSYSTEM=1
export GIT_AUTHOR_NAME=Tester GIT_AUTHOR_EMAIL=tester@example.invalid
export GIT_COMMITTER_NAME=Tester GIT_COMMITTER_EMAIL=tester@example.invalid

fail=0
failed() {
  echo "FAILED: $*"
  fail=1
}
# Runs the check in a clone or the repository; keeps its output in $out and its status in $status.
check() {
  local dir="$1"
  status=0
  out="$("$dir/dev.sh" format --check 2>&1)" || status=$?
}

git init -q -b main "$repo"
cp "$source_dir/dev.sh" "$source_dir/.clang-format" "$repo/"
mkdir -p "$repo/lib" "$repo/lib/sub dir"
# Older code, not formatted: a clean clone of main must pass whatever state it is in.
printf 'int   first(int a){return a;}\n\nint   second(int a){return a;}\n' >"$repo/lib/Old.cpp"
printf 'int   gone(int a){return a;}\n' >"$repo/lib/Gone.h"
printf 'int   one = 1;\nint   two = 2;\nint   three = 3;\n' >"$repo/lib/Trimmed.cpp"
printf 'notes\n' >"$repo/notes.txt"
long='int   one(int a){return a;}
int   two(int a){return a;}
int   three(int a){return a;}
int   four(int a){return a;}
int   five(int a){return a;}
int   six(int a){return a;}'
printf '%s\n' "$long" >"$repo/lib/Long.cpp"
git -C "$repo" add -A
git -C "$repo" commit -q -m base
old_before="$(cat "$repo/lib/Old.cpp")"

check "$repo"
[ "$status" -eq 0 ] || failed "main with unformatted older files does not pass: $out"
git clone -q "$repo" "$work/main-clone"
check "$work/main-clone"
[ "$status" -eq 0 ] || failed "a clean clone of main does not pass: $out"

# A branch: a new file (committed), a changed line in the middle of an older file and a new
# function at its end (not committed), a file not yet added, a deleted file, an older file with
# a line deleted and nothing else changed, a changed text file.
git -C "$repo" switch -q -c feature
printf 'int newSum(int a,int b){\nreturn a+b;}\n' >"$repo/lib/New.cpp"
git -C "$repo" add lib/New.cpp
git -C "$repo" commit -q -m new
git clone -q -b feature "$repo" "$work/branch-clone"
check "$work/branch-clone"
[ "$status" -ne 0 ] && grep -q '^  lib/New.cpp$' <<<"$out" ||
  failed "a clone of the branch (main only as origin/main) does not name its new file: $out"

printf 'int   first(int a){return a;}\n\nint   second(int a){return a*2;}\n\nint added(int a){return -a;}\n' >"$repo/lib/Old.cpp"
printf 'struct Draft{int x;};\n' >"$repo/lib/sub dir/Draft One.h"
git -C "$repo" rm -q lib/Gone.h
sed -i 2d "$repo/lib/Trimmed.cpp"
echo more >>"$repo/notes.txt"
check "$repo"
[ "$status" -ne 0 ] || failed "the check passes on unformatted changes"
for name in lib/New.cpp lib/Old.cpp "lib/sub dir/Draft One.h"; do
  grep -qxF "  $name" <<<"$out" || failed "the check does not name $name: $out"
done
grep -q 'notes.txt\|Gone.h\|Trimmed.cpp' <<<"$out" &&
  failed "the check names a file that is no C++, is gone or has only lost a line: $out"
grep -qxF 'Fix: ./dev.sh format' <<<"$out" || failed "the check gives no fix: $out"

(cd "$work" && "$repo/dev.sh" format >/dev/null)
check "$repo"
[ "$status" -eq 0 ] || failed "the check still fails after ./dev.sh format: $out"
[ "$(cat "$repo/lib/New.cpp")" = 'int newSum(int a, int b) { return a + b; }' ] ||
  failed "the new file is not formatted whole: $(cat "$repo/lib/New.cpp")"
[ "$(cat "$repo/lib/sub dir/Draft One.h")" = 'struct Draft {
  int x;
};' ] || failed "the file not yet added is not formatted: $(cat "$repo/lib/sub dir/Draft One.h")"
expected_old='int   first(int a){return a;}

int second(int a) { return a * 2; }

int added(int a) { return -a; }'
[ "$(cat "$repo/lib/Old.cpp")" = "$expected_old" ] ||
  failed "the older file is not formatted in exactly its changed lines: $(cat "$repo/lib/Old.cpp")"

# Given files are checked and formatted whole.
out="$("$repo/dev.sh" format --check lib/Old.cpp 2>&1)" && failed "a given file is checked only in its changed lines"
grep -qxF 'Fix: ./dev.sh format lib/Old.cpp' <<<"$out" || failed "the check of a given file gives no fix: $out"
"$repo/dev.sh" format lib/Old.cpp >/dev/null
[ "$(head -1 "$repo/lib/Old.cpp")" = 'int first(int a) { return a; }' ] || failed "a given file is not formatted whole"

# A file moved to another folder is checked in the lines the move changed, not as a new file:
# an older file moved with one line rewritten keeps its bytes, and a line the move spoils is
# named and formatted alone.
git clone -q -b main "$repo" "$work/move"
move="$work/move"
git -C "$move" switch -q -c moving
mkdir -p "$move/lib/moved"
git -C "$move" mv lib/Long.cpp lib/moved/Long.cpp
sed -i '1s/.*/int one(int a) { return a; }/' "$move/lib/moved/Long.cpp"
git -C "$move" commit -q -am move
moved_before="$(cat "$move/lib/moved/Long.cpp")"
check "$move"
[ "$status" -eq 0 ] || failed "a moved older file is checked whole: $out"
(cd "$move" && ./dev.sh format >/dev/null)
[ "$(cat "$move/lib/moved/Long.cpp")" = "$moved_before" ] || failed "formatting reformats a moved file whole: $(cat "$move/lib/moved/Long.cpp")"
sed -i '2s/.*/int   two(int a){return a+1;}/' "$move/lib/moved/Long.cpp"
check "$move"
[ "$status" -ne 0 ] && grep -qxF '  lib/moved/Long.cpp' <<<"$out" || failed "a line changed in a moved file is not checked: $out"
(cd "$move" && ./dev.sh format >/dev/null)
expected_moved="$(printf '%s\n' "$long" | sed '1s/.*/int one(int a) { return a; }/; 2s/.*/int two(int a) { return a + 1; }/')"
[ "$(cat "$move/lib/moved/Long.cpp")" = "$expected_moved" ] ||
  failed "a moved file is not formatted in exactly its changed lines: $(cat "$move/lib/moved/Long.cpp")"

[ "$fail" -eq 0 ] || exit 1
echo "the check names unformatted changes and passes once ./dev.sh format has run; older lines stay"
