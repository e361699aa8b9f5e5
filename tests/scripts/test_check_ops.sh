#!/usr/bin/env bash
# scripts/check-ops.sh on the source tree and on small trees of its own: a
# file of lib/IM or lib/FM (an operation class's, a helper class's or a
# kernel header of no class) that switches on a depth, compares with a
# depth code, indexes a table by depth, calls a check* preparation or
# runThreaded, reports "Bit depth", a mismatch of its images or an
# image short of channels itself, or reads the abort flag itself, fails
# with the file and line;
# the base, the dispatch and the image type's own files, a template's
# depth-code argument and comments pass.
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

# tree NAME BODY: a tree with the base classes, an operation IM_Mine (on
# IM_Unary) whose IM_Mine.cpp holds BODY, a helper class that is no
# operation, a kernel header of no class and a file of the frame maths
# holding the same body, and the base, the dispatch and the image type's
# files holding it too.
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
  printf 'template <typename T>\nvoid IMkernelLine()\n{\n%s\n}\n' "$2" >"$dir/lib/IM/IM_KernelLine.h"
  printf '%s\n' "$2" >"$dir/lib/FM/FM_Sums.cpp"
  for exempt in IM_Op.cpp IM_UnaryLines.cpp IM_DepthTable.h IM_BitDepth.h IM_ImgDesc.cpp IM_Img.cpp; do
    printf '%s\n' "$2" >"$dir/lib/IM/$exempt"
  done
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

tree clean '    return runLines(result, source, theRules, IM_DepthTable<Kernel>::theLines);'
expect clean 0 ""
tree comment '    // no switch (depth) here, nor runThreaded(this)'
expect comment 0 ""
tree argument '    return IM_DepthType<IM_BitDepth::UINT8>::Type(IM_BitDepth::FLOAT32);'
expect argument 0 ""

# Each finding is reported in the operation's file, the helper class's,
# the kernel header's and the frame maths' file, and in no exempt file.
while IFS='|' read -r name body; do
  tree "$name" "$body"
  expect "$name" 1 "lib/IM/IM_Mine.cpp:3:$body"
  expect "$name" 1 "lib/IM/IM_Helper.cpp:1:$body"
  expect "$name" 1 "lib/IM/IM_KernelLine.h:4:$body"
  expect "$name" 1 "lib/FM/FM_Sums.cpp:1:$body"
  out=$("$checker" "$work/$name" 2>/dev/null)
  [ "$(grep -c . <<<"$out")" = 4 ] || fail "$name: an exempt file is reported: $out"
done <<'CASES'
switch|    switch (result->getBitDepth())
case|    case IM_BitDepth::UINT16: return f<uint16_t>();
equals|    if (depth == IM_BitDepth::FLOAT32)
range|    return depth >= IM_BitDepth::UINT8 && depth <= IM_BitDepth::FLOAT32;
below|    if (IM_BitDepth::FLOAT32 > depth)
table|    myLine = theRows[depth];
getter|    myLine = theRows[result->getBitDepth()];
check|    if (!checkSameBitDepth("result", "source", result, source))
qualified|    if (!IM_Op::checkNotNull("result", result))
threaded|    return runThreaded(this);
error|        error(ERR_INVALID, "Bit depth");
layout|        error(ERR_NOT_SAME_CHANNELS, "result", "source");
inside|        return error(ERR_NOT_INSIDE, "result", "blur image"), false;
channels|        error(ERR_NEEDS_CHANNELS, "mask", myMaskChannel + 1);
abort|        if (isAborted())
qualifiedabort|    for (int y = last; y >= first && !IM_Op::isAborted(); --y)
CASES

# A share's and a run of whole operations' reads of the abort flag go
# through the members named for them; the base and its layers read it
# themselves.
tree named '    if (shareAborted() || IM_ShareOp::shareAborted() || IM_Op::stepAborted())'
expect named 0 ""
tree layers '    return myLines.next(y);'
for layer in IM_Unary.cpp IM_ShareOp.h IM_UnaryMaskOp.cpp IM_Binary.cpp IM_Trinary.cpp; do
  printf '%s\n' '        if (isAborted())' >"$work/layers/lib/IM/$layer"
done
expect layers 0 ""

# The read and the write may report an image that does not match a file's
# description (its depth, its channels); an operation may not.
while IFS='|' read -r name file body; do
  tree "$name" "$body"
  printf '%s\n' "$body" >"$work/$name/lib/IM/$file.cpp"
  out=$("$checker" "$work/$name" 2>/dev/null)
  grep -q "$file.cpp" <<<"$out" && fail "$name: the check of a file's description in $file is reported: $out"
  grep -q "IM_Mine.cpp:3:" <<<"$out" || fail "$name: an operation's own error passes: $out"
done <<'CASES'
described|IM_Read|        error(ERR_NOT_SAME_DEPTH, "result", "file");
written|IM_Write|        error(ERR_NEEDS_CHANNELS, "input", myDesc.getChannels());
CASES

# --offenders names the offending files only, and answers 0.
tree offenders '    if (depth == IM_BitDepth::FLOAT32)'
out=$("$checker" --offenders "$work/offenders" 2>/dev/null) || fail "offenders: status $?"
[ "$(sort <<<"$out" | tr '\n' ' ')" = "lib/FM/FM_Sums.cpp lib/IM/IM_Helper.cpp lib/IM/IM_KernelLine.h lib/IM/IM_Mine.cpp " ] ||
  fail "offenders: $out"

# The source tree itself passes.
out=$("$checker" "$source_tree" 2>&1) || fail "source tree: $out"

[ $failed = 0 ] && echo "check-ops tests passed"
exit $failed
