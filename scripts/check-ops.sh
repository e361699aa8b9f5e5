#!/usr/bin/env bash
# Fails when code of the image engine (lib/IM, lib/FM) prepares or
# dispatches a run by hand instead of through the operations' one base
# (IM_UnaryLines, see lib/IM/IM_Op.h) and its one dispatch by pixel type
# (IM_DepthTable.h):
#   - a choice by pixel depth: a switch on a depth, a `case IM_BitDepth::`,
#     a comparison with a depth code (`== IM_BitDepth::FLOAT32`,
#     `depth >= IM_BitDepth::UINT8`; an ordering is written with spaces
#     around it, which tells it from a template's argument
#     `IM_DepthType<IM_BitDepth::UINT8>`), or a table of its own indexed by a depth
#     (`lines[depth]`, `[x->getBitDepth()]`);
#   - a call of one of IM_Op's check* preparations;
#   - a call of runThreaded;
#   - its own report of an undetermined depth (ERR_INVALID, "Bit depth");
#   - its own report of two images that do not match, or of an image that
#     does not hold a window (ERR_NOT_SAME_SIZE, ERR_NOT_SAME_OFFSET,
#     ERR_NOT_SAME_DEPTH, ERR_NOT_SAME_CHANNELS, ERR_NOT_INSIDE): the
#     base's rules say those of an operation's images;
#   - its own report of an image short of the channels a run reads
#     (ERR_NEEDS_CHANNELS: a mask's or a chosen channel, a keyer's further
#     input, a kernel image): the base's rules, checkChannelCount and
#     checkChannelPicked say it;
#   - its own read of the abort flag (isAborted()): an operation takes its
#     lines, column groups or other units from the base's Band, which
#     reads it once before each. The two cases whose work is no units the
#     base can give read it through a member named for them: a share of
#     its own lines or tasks (a file read, the retimer's stages), which
#     the layer can neither stop midway nor skip since it may let go of
#     what the others made, through IM_ShareOp::shareAborted; a run of
#     whole operations or frames in turn (the filtered transform's passes,
#     the retimer's bands and frames) through IM_Op::stepAborted.
# Every .h and .cpp of lib/IM and lib/FM is read, an operation class's files
# as much as the kernel and helper files they use, except the files listed
# below, where those things are written once for all.
#
# Prints each offending line as file:line: text.
#
# With --offenders it only prints the offending files, one a line, and
# answers 0.
#
# Usage: check-ops.sh [--offenders] [TOP], TOP the source tree (the
# default: this script's tree).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
offenders_only=0
if [ "${1:-}" = --offenders ]; then offenders_only=1; shift; fi
top=${1:-$(dirname "$here")}

# The base and the dispatch, where the checks, the bands, the abort rule
# and the choice by depth are written.
exempt=" IM_Op IM_BandOp IM_Unary IM_UnaryLines IM_DepthTable "
# The base's checks of a run's images, a seam of IM_Op.
exempt="$exempt IM_OpChecks "
# IM_ShareOp: the layer of operations whose work is no result lines (a
# file read, a plug-in's own lines, the retimer's stages and frames), which
# prepares their result and runs their shares on the pool.
exempt="$exempt IM_ShareOp "
# The masked operations' layer runs on the pool the passes of a run that are
# no result lines (the entries of a table, IM_UnaryMaskOp::runUnits).
exempt="$exempt IM_UnaryMaskOp "
# The two- and three-input bases: they check each input by the rules of
# IM_UnaryLines and run their operations' bands.
exempt="$exempt IM_Binary IM_Trinary "
# IM_UtilParts: runs whole operations (a fill, a copy) over the parts of an
# image, each part's run prepared by its operation; it only checks that it
# was given images before it cuts them into parts.
exempt="$exempt IM_UtilParts "
# IM_BitDepth: defines the depth codes, their sizes and names.
exempt="$exempt IM_BitDepth "
# IM_ImgDesc: an image's description, which holds a depth and orders and
# converts between depths.
exempt="$exempt IM_ImgDesc "
# IM_Img: the image itself, which allocates and converts its pixels by its
# depth.
exempt="$exempt IM_Img "

# An image checked against a file's description (the read's, the write's)
# is no operation's image against another, nor short of channels a setting
# reads: those two may report that the image and the description do not
# match, in depth, size or channels.
layout_exempt=" IM_Read IM_Write "

pattern='switch[[:space:]]*\([^)]*([Dd]epth)|case[[:space:]]+IM_BitDepth::|[=!]=[[:space:]]*IM_BitDepth::(UINT8|UINT16|FLOAT32)\b|IM_BitDepth::(UINT8|UINT16|FLOAT32)[[:space:]]*[=!]=|[[:space:]][<>]=?[[:space:]]+IM_BitDepth::(UINT8|UINT16|FLOAT32)\b|IM_BitDepth::(UINT8|UINT16|FLOAT32)[[:space:]]+[<>]=?[[:space:]]|\[[[:space:]]*([A-Za-z_]+(->|\.))?(getBitDepth\(\)|[a-z]*[Dd]epth)[[:space:]]*\]|\bcheck(NotNull|SameSize|SameOffset|Inside|SameBitDepth|SameChannels|SameLayout|BitDepth|Channels|ChannelsEither|MinChannels)[[:space:]]*\(|\brunThreaded[[:space:]]*\(|ERR_INVALID,[[:space:]]*"Bit depth"'
layout='ERR_NOT_(SAME_SIZE|SAME_OFFSET|SAME_DEPTH|SAME_CHANNELS|INSIDE)\b'
layout="$layout|ERR_NEEDS_CHANNELS\b"
# A read of the abort flag of its own.
pattern="$pattern"'|\bisAborted[[:space:]]*\('

status=0
for f in "$top"/lib/IM/*.h "$top"/lib/IM/*.cpp "$top"/lib/FM/*.h "$top"/lib/FM/*.cpp; do
  [ -f "$f" ] || continue
  stem=$(basename "$f")
  stem=${stem%.*}
  case "$exempt" in *" $stem "*) continue ;; esac
  # Comments are no code: drop // comments before matching. A
  # description's check of a channel count (IM_ImgDesc::checkChannels) is
  # no check of a run's images.
  lines=$pattern
  case "$layout_exempt" in *" $stem "*) ;; *) lines="$lines|$layout" ;; esac
  found=$(sed -E 's://.*$::; s/IM_ImgDesc::check//g' "$f" | grep -nE "$lines" | sed "s|^|${f#$top/}:|" || true)
  [ -z "$found" ] && continue
  if [ $offenders_only = 1 ]; then echo "${f#$top/}"; continue; fi
  echo "$found"
  status=1
done

[ $offenders_only = 1 ] && exit 0
if [ $status != 0 ]; then
  echo "check-ops: the engine prepares or dispatches by hand; write it on IM_UnaryLines (lib/IM/IM_Op.h) and IM_DepthTable.h" >&2
  echo "check-ops: an operation reads the abort flag through the base's Band, IM_ShareOp::shareAborted or IM_Op::stepAborted" >&2
fi
exit $status
