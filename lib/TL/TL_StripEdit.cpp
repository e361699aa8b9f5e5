/*
 * Turns a press on a strip part into an Edit and applies that edit to a clip's timing curve. press
 * picks the mode and segment from the decoded pick value, and for some Ctrl-presses also changes
 * the curve at once; apply then rebuilds the edited curve from the stored one for a given delta.
 * Segments are spans of two keys each, and segmentAt relies on that when it turns a key index into
 * a segment index.
 */
#include "TL_StripEdit.h"

#include "FC_Interp.h"
#include "FC_KeyPoint.h"
#include "FC_SampleRemap.h"
#include "UT_FrameRange.h"

#include <cmath>

namespace {

// Deltas and segment lengths below this many frames count as zero.
const float EPS = 0.00001f;

// A key of the curve's value type at the time with the value.
FC_KeyPoint
keyAt(const FC_SampleRemap &curve, float time, float value)
{
    FC_KeyPoint key(curve.getNumKeys() ? int(curve.getKey(0).getValue().getType()) : 0);
    key.setTime(UT_Frame(time));
    key.setValue(UT_Value(value));
    return key;
}

void
insertHold(FC_SampleRemap &curve, unsigned s, float d)
{
    const unsigned n = curve.getNumSpans();
    // A hold before segment s needs that segment to exist, and a hold after s - 1 needs s to be at
    // least 1; other combinations leave the curve unchanged.
    if (std::fabs(d) < EPS || (d < 0 && s >= n) || (d > 0 && s == 0))
        return;
    float t0 = 0, t1 = 0, v = 0;
    if (d < 0 || s == 0)
    {
        // Before segment s, ending where it starts, on its first source frame.
        t1 = float(curve.getSpanStartTime(s));
        t0 = t1 + d;
        v = curve.getSpanStartValue(s).getFloat();
    }
    else
    {
        // After segment s - 1, from the frame after its last, on the source
        // frame its last frame shows.
        t0 = float(curve.getSpanEndTime(s - 1));
        t1 = t0 + d;
        UT_Value at;
        // Half a frame before the end is the middle of the last frame, so the value is the one
        // that frame shows and not the one at the end key.
        if (curve.evaluate(at, UT_Frame(t0 - 0.5f)))
            v = at.getFloat();
        else
            v = curve.getSpanEndValue(s - 1).getFloat();
    }
    curve.insertSpan(s, keyAt(curve, t0, v), FC_Interp::create(FC_INTERP_CONSTANT),
                     keyAt(curve, t1, v + 1.0f));
}

} // namespace

void
TL_StripEdit::apply(FC_SampleRemap &edited, const FC_SampleRemap &stored, const Edit &edit,
                    float d)
{
    edited = stored;
    switch (edit.mode)
    {
    case MOVE:
        if (std::fabs(d) >= EPS)
            edited.shiftAll(d);
        break;
    case MOVE_START:
    case MOVE_END:
        if (std::fabs(d) < EPS)
            break;
        if (edit.mode == MOVE_START)
            edited.trimSpanStart(edit.segment, d, edit.adjustSource);
        else
            edited.trimSpanEnd(edit.segment, d, edit.adjustSource);
        // Trimming can leave the segment without length, and such a segment is removed. The index
        // is checked against the current count first, since the trim has already changed the
        // curve.
        if (edit.segment < edited.getNumSpans() &&
            std::fabs(edited.getSpanLength(edit.segment)) < EPS)
            edited.removeSpan(edit.segment);
        break;
    case INSERT_HOLD:
        insertHold(edited, edit.segment, d);
        break;
    default:
        break;
    }
}

unsigned
TL_StripEdit::segmentAt(const FC_SampleRemap &curve, float offset)
{
    if (curve.getNumKeys() == 0)
        return 0;
    const float f = float(curve.getKey(0).getTime()) + offset;
    // With keys at 0, 10, 10 and 20, offset 12 gives key index 3 and so segment 1. Index 0 is
    // handled apart because k - 1 would wrap round in unsigned arithmetic.
    const unsigned k = curve.getKeyIndexAfter(UT_Frame(f));
    return k == 0 ? 0 : (k - 1) / 2;
}

bool
TL_StripEdit::press(FC_SampleRemap &edited, const FC_SampleRemap &stored,
                    const TL_StripPick::Part &part, bool shift, bool ctrl, int pointerColumn,
                    Edit &edit)
{
    edit = Edit();
    edited = stored;
    if (part.kind == TL_StripPick::OUTSIDE && !ctrl)
        return false;
    if (stored.getNumKeys() < 2)
        return false;
    float f = float(stored.getKey(0).getTime()) + float(part.offset);
    edit.segment = segmentAt(stored, float(part.offset));
    edit.adjustSource = shift;
    if (part.boundary)
    {
        if (ctrl)
        {
            // A hold is addressed by the segment that follows it, so the end handle of segment 0
            // and the start handle of segment 1 both give 1.
            if (part.kind == TL_StripPick::END_HANDLE)
                ++edit.segment;
            edit.mode = INSERT_HOLD;
        }
        else
            edit.mode = part.kind == TL_StripPick::END_HANDLE ? MOVE_END : MOVE_START;
        return false;
    }
    if (!ctrl)
    {
        edit.mode = MOVE;
        return false;
    }
    if (part.kind == TL_StripPick::OUTSIDE)
    {
        UT_FrameRange range;
        stored.getFrameRange(range);
        const float start = float(stored.getKey(0).getTime());
        const float end = float(stored.getKey(stored.getNumKeys() - 1).getTime());
        int v = 0;
        // The delta runs from the clip's edge column to the pointer. For a clip from 10 to 20,
        // column 7 gives 7 - 10 = -3 and a hold from 7 to 10; column 22 gives 22 - 19 = 3 and a
        // hold from 20 to 23. The segment index then names the new hold, which the drag goes on to
        // trim.
        const bool before = part.offset == 0;
        if (before)
            v = int(std::floor(start + 0.5f));
        else
        {
            edit.segment = stored.getNumSpans();
            v = int(std::floor(end - 1.0f + 0.5f));
        }
        edit.mode = INSERT_HOLD;
        apply(edited, stored, edit, float(pointerColumn - v));
        edit.mode = before ? MOVE_START : MOVE_END;
        return edited != stored;
    }
    // Both halves of a gap and the cell before it split at the same frame: in a clip starting at
    // 10, cell 4 gives 14 + 1 and the start handle with offset 5 gives 15.
    if (part.kind == TL_StripPick::CELL || part.kind == TL_StripPick::END_HANDLE)
        f += 1.0f;
    edited.splitAt(UT_Frame(f));
    ++edit.segment;
    edit.mode = MOVE_START;
    return edited != stored;
}
