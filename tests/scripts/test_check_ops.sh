#!/usr/bin/env bash
# scripts/check-ops.sh on the source tree and on small trees of its own: an
# operation class (a descendant of IM_Op, through a base of its own) that
# switches on a depth, compares with a depth code, indexes a table by depth,
# calls a check* preparation or runThreaded, or reports "Bit depth" itself
# fails with the file and line; the base, classes that are no operations and
# comments pass; a pending class is no failure but is printed, and a
# pending class that no longer offends fails.
# Usage: test_check_ops.sh CHECKER SOURCE_TREE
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

# tree NAME BODY [PENDING]: a tree with the base classes, an operation
# IM_Mine (on IM_Unary) whose IM_Mine.cpp holds BODY, a helper class that
# is no operation holding the same body, and the pending list.
tree() {
  local dir=$work/$1
  mkdir -p "$dir/lib/IM" "$dir/lib/FM" "$dir/scripts"
  cat >"$dir/lib/IM/IM_Op.h" <<'H'
class IM_Op : public UT_MultiThreaded
{
};
H
  echo 'class IM_Unary : public IM_BandOp {};' >"$dir/lib/IM/IM_Unary.h"
  echo 'class IM_BandOp : public IM_Op {};' >"$dir/lib/IM/IM_BandOp.h"
  echo 'bool IM_Unary::runBands() { return runThreaded(this); }' >"$dir/lib/IM/IM_Unary.cpp"
  printf 'class IM_Mine final : public IM_Unary\n{\n};\n' >"$dir/lib/IM/IM_Mine.h"
  printf 'bool IM_Mine::execute()\n{\n%s\n}\n' "$2" >"$dir/lib/IM/IM_Mine.cpp"
  echo 'class IM_Helper : public UT_Other {};' >"$dir/lib/IM/IM_Helper.h"
  printf '%s\n' "$2" >"$dir/lib/IM/IM_Helper.cpp"
  printf '%s' "${3:-}" >"$dir/scripts/check-ops.pending"
  echo "$dir"
}

# expect NAME STATUS TEXT: the checker's status on the tree and a line of
# its output (empty: no output at all).
expect() {
  local out status
  out=$("$checker" "$work/$1" 2>/dev/null)
  status=$?
  [ "$status" = "$2" ] || fail "$1: status $status, wanted $2 ($out)"
  if [ -z "$3" ]; then
    [ -z "$out" ] || fail "$1: unexpected output: $out"
  elif ! grep -qxF -- "$3" <<<"$out"; then
    fail "$1: no line '$3' in: $out"
  fi
}

tree clean '    return runLines(result, source, theRules, IM_DepthTable<Kernel>::theLines);' >/dev/null
expect clean 0 ""
tree comment '    // no switch (depth) here, nor runThreaded(this)' >/dev/null
expect comment 0 ""

while IFS='|' read -r name body; do
  tree "$name" "$body" >/dev/null
  expect "$name" 1 "lib/IM/IM_Mine.cpp:3:$body"
done <<'CASES'
switch|    switch (result->getBitDepth())
case|    case IM_BitDepth::UINT16: return f<uint16_t>();
equals|    if (depth == IM_BitDepth::FLOAT32)
table|    myLine = theRows[depth];
getter|    myLine = theRows[result->getBitDepth()];
check|    if (!checkSameBitDepth("result", "source", result, source))
threaded|    return runThreaded(this);
error|        error(ERR_INVALID, "Bit depth");
CASES

tree pending '    return runThreaded(this);' 'IM_Mine
' >/dev/null
expect pending 0 "  IM_Mine"
tree stale '    return true;' '# moved ones come off
IM_Mine
' >/dev/null
expect stale 1 "IM_Mine is listed in scripts/check-ops.pending but prepares and dispatches through the base (or is gone): take it off the list"

# The source tree itself passes.
out=$("$checker" "$source_tree" 2>&1) || fail "source tree: $out"

[ $failed = 0 ] && echo "check-ops tests passed"
exit $failed
