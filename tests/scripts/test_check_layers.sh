#!/usr/bin/env bash
# scripts/check-layers.sh on the source tree and on small trees of its own:
# a module that links one added after it, or itself, fails with the file and
# the line of the dependency; system libraries and comments are passed over.
# Usage: test_check_layers.sh CHECKER SOURCE_TREE
set -uo pipefail
checker=$1
source_tree=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

fail() {
  echo "FAIL: $*"
  failed=1
}

# tree NAME ORDER... : a tree whose lib/CMakeLists.txt adds the modules in
# that order; each module's CMakeLists.txt is written by the caller.
tree() {
  local dir=$work/$1
  shift
  mkdir -p "$dir/lib"
  for m in "$@"; do
    mkdir -p "$dir/lib/$m"
    echo "add_subdirectory($m)" >>"$dir/lib/CMakeLists.txt"
  done
  echo "$dir"
}

# expect NAME STATUS TEXT: the checker's status on the tree, and a line of
# its output (empty: no output on standard output).
expect() {
  local out status
  out=$("$checker" "$work/$1" 2>/dev/null)
  status=$?
  [ "$status" = "$2" ] || fail "$1: status $status, wanted $2 ($out)"
  if [ -z "$3" ]; then
    [ -z "$out" ] || fail "$1: unexpected output: $out"
  elif ! grep -qxF -- "$3" <<<"$out"; then
    fail "$1: no line \"$3\" in: $out"
  fi
}

"$checker" "$source_tree" || fail "the source tree breaks its layers"

d=$(tree good UT MSG UI)
echo 'vonk_module(UT)' >"$d/lib/UT/CMakeLists.txt"
printf '# The messages.\nvonk_module(MSG DEPS UT Threads::Threads)\n' >"$d/lib/MSG/CMakeLists.txt"
printf 'vonk_module(UI DIRS UI/X11\n  DEPS MSG # the queue\n  UT X11)\n' >"$d/lib/UI/CMakeLists.txt"
expect good 0 ""

d=$(tree upward UT LO UI)
echo 'vonk_module(UT)' >"$d/lib/UT/CMakeLists.txt"
printf '# Looks.\nvonk_module(LO DEPS UI\n  UT)\n' >"$d/lib/LO/CMakeLists.txt"
echo 'vonk_module(UI DEPS LO UT)' >"$d/lib/UI/CMakeLists.txt"
expect upward 1 "lib/LO/CMakeLists.txt:2: LO links UI, which is not below it in lib/CMakeLists.txt"

d=$(tree itself UT MSG)
echo 'vonk_module(UT)' >"$d/lib/UT/CMakeLists.txt"
echo 'vonk_module(MSG DEPS MSG UT)' >"$d/lib/MSG/CMakeLists.txt"
expect itself 1 "lib/MSG/CMakeLists.txt:1: MSG links MSG, which is not below it in lib/CMakeLists.txt"

# A dependency named only in a comment is none.
d=$(tree comment UT MSG)
echo 'vonk_module(UT) # not DEPS MSG' >"$d/lib/UT/CMakeLists.txt"
echo 'vonk_module(MSG DEPS UT)' >"$d/lib/MSG/CMakeLists.txt"
expect comment 0 ""

exit "$failed"
