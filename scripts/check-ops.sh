#!/usr/bin/env bash
# Fails when an image operation class of lib/IM or lib/FM prepares or
# dispatches a run by hand instead of through the operations' one base
# (IM_UnaryLines, see lib/IM/IM_Op.h):
#   - a choice by pixel depth: a switch on a depth, a `case IM_BitDepth::`,
#     a comparison with a depth code (`== IM_BitDepth::FLOAT32`), or a
#     table of its own indexed by a depth (`lines[depth]`,
#     `[x->getBitDepth()]`);
#   - a call of one of IM_Op's check* preparations;
#   - a call of runThreaded;
#   - its own report of an undetermined depth (ERR_INVALID, "Bit depth").
# An operation class is one whose header declares it a descendant of IM_Op;
# its files are <Class>.h, <Class>.cpp and <Class><Seam>.cpp. The base and
# the dispatch (IM_Op, IM_BandOp, IM_Unary, IM_UnaryLines, IM_DepthTable.h)
# are where those things are written, and are not checked.
#
# Classes not moved yet are listed in scripts/check-ops.pending, one a line;
# their findings are not failures, but the list is printed, and a listed
# class that no longer offends (or no longer exists) fails too, so that the
# list only shrinks.
#
# Prints each offending line as file:line: text.
#
# With --offenders it only prints the names of the classes that offend,
# listed or not, one a line, and answers 0.
#
# Usage: check-ops.sh [--offenders] [TOP], TOP the source tree (the
# default: this script's tree).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
offenders_only=0
if [ "${1:-}" = --offenders ]; then offenders_only=1; shift; fi
top=${1:-$(dirname "$here")}
pending_file=$top/scripts/check-ops.pending
framework=" IM_Op IM_BandOp IM_Unary IM_UnaryLines "
# IM_ShareOp: the layer of operations whose work is no result lines (a
# file read, a plug-in's own lines, the retimer's stages and frames), which
# prepares their result and runs their shares on the pool.
framework="$framework IM_ShareOp "
# The masked operations' layer runs on the pool the passes of a run that are
# no result lines (the entries of a table, IM_UnaryMaskOp::runUnits).
framework="$framework IM_UnaryMaskOp "
# The two- and three-input bases: they check each input by the rules of
# IM_UnaryLines and run their operations' bands.
framework="$framework IM_Binary IM_Trinary "

# Every class of the headers with its bases: "Class Base Base...".
declare -A bases=()
while IFS= read -r line; do
  cls=${line%% *}
  bases[$cls]="${bases[$cls]:-} ${line#* }"
done < <(cat "$top"/lib/IM/*.h "$top"/lib/FM/*.h 2>/dev/null |
  tr '\n' ' ' | sed 's/{/{\n/g; s/;/;\n/g' |
  sed -nE 's/.*\bclass[[:space:]]+([A-Za-z_][A-Za-z0-9_]*)[[:space:]]*(final[[:space:]]*)?:([^{]*)\{.*/\1 \3/p' |
  sed -E 's/\b(public|protected|private|virtual)\b//g; s/,/ /g; s/<[^>]*>//g; s/[[:space:]]+/ /g')

# The descendants of IM_Op.
declare -A ops=([IM_Op]=1)
changed=1
while [ $changed = 1 ]; do
  changed=0
  for cls in "${!bases[@]}"; do
    [ -n "${ops[$cls]:-}" ] && continue
    for b in ${bases[$cls]}; do
      if [ -n "${ops[$b]:-}" ]; then ops[$cls]=1; changed=1; break; fi
    done
  done
done

declare -A pending=()
if [ -f "$pending_file" ]; then
  while read -r cls _; do
    [ -n "$cls" ] && [ "${cls#\#}" = "$cls" ] && pending[$cls]=1
  done < "$pending_file"
fi

pattern='switch[[:space:]]*\([^)]*([Dd]epth)|case[[:space:]]+IM_BitDepth::|[=!]=[[:space:]]*IM_BitDepth::(UINT8|UINT16|FLOAT32)\b|IM_BitDepth::(UINT8|UINT16|FLOAT32)[[:space:]]*[=!]=|\[[[:space:]]*([A-Za-z_]+(->|\.))?(getBitDepth\(\)|[a-z]*[Dd]epth)[[:space:]]*\]|\bcheck(NotNull|SameSize|SameOffset|Inside|SameBitDepth|SameChannels|SameLayout|BitDepth|Channels|ChannelsEither|MinChannels)[[:space:]]*\(|\brunThreaded[[:space:]]*\(|ERR_INVALID,[[:space:]]*"Bit depth"'

status=0
declare -A offends=()
for cls in $(printf '%s\n' "${!ops[@]}" | sort); do
  case "$framework" in *" $cls "*) continue ;; esac
  files=()
  for dir in "$top/lib/IM" "$top/lib/FM"; do
    for f in "$dir/$cls.h" "$dir/$cls.cpp" "$dir/$cls"[A-Z]*.cpp; do
      [ -f "$f" ] || continue
      # A seam file of another class of a longer name is not this class's.
      seam=$(basename "$f" .cpp)
      [ "$seam" != "$cls" ] && [ -n "${ops[$seam]:-}${bases[$seam]:-}" ] && continue
      files+=("$f")
    done
  done
  [ ${#files[@]} -eq 0 ] && continue
  # Comments are no code: drop // comments before matching. A
  # description's check of a channel count (IM_ImgDesc::checkChannels) is
  # no check of a run's images.
  found=$(for f in "${files[@]}"; do
            sed -E 's://.*$::; s/IM_ImgDesc::check//g' "$f" | grep -nE "$pattern" | sed "s|^|${f#$top/}:|" || true
          done)
  [ -z "$found" ] && continue
  offends[$cls]=1
  if [ $offenders_only = 1 ]; then echo "$cls"; continue; fi
  if [ -z "${pending[$cls]:-}" ]; then
    echo "$found"
    status=1
  fi
done

[ $offenders_only = 1 ] && exit 0
left=()
for cls in $(printf '%s\n' "${!pending[@]}" | sort); do
  if [ -z "${offends[$cls]:-}" ]; then
    echo "$cls is listed in scripts/check-ops.pending but prepares and dispatches through the base (or is gone): take it off the list"
    status=1
  else
    left+=("$cls")
  fi
done
if [ ${#left[@]} -gt 0 ]; then
  echo "Operation classes not yet moved onto the base (${#left[@]}):"
  printf '  %s\n' "${left[@]}"
fi
if [ $status != 0 ]; then
  echo "check-ops: an operation prepares or dispatches by hand; write it on IM_UnaryLines (lib/IM/IM_Op.h)" >&2
fi
exit $status
