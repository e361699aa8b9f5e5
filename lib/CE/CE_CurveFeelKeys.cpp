/*
 * Does the arithmetic behind key drags, box selection, tangent handles and the segment menu on
 * curves and flag vectors passed in by the caller. A drag starts in CEbeginKeyDrag, which saves
 * copies and settles the selection; each step then goes through CEmoveKeys, and CEmoveSelectedKeys
 * rebuilds the keys from the copy before moving them. Handle drags work alike, from the values
 * CEhandleStart read at the press. The menu functions share one row table, and the item list runs
 * parallel to it.
 */
#include "CE_CurveFeelKeys.h"

#include "CE_AbsCurve.h"
#include "CE_AbsCurves.h"
#include "CE_Viewport.h"
#include "CMD_Manager.h"
#include "FC_Bezier.h"
#include "FC_Cubic.h"
#include "FC_Curve.h"
#include "FC_Quintic.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

// df and dv are whole offsets from the start of the drag, not from the previous step. Restoring
// the copied times and values first keeps steps from adding up and rounding from drifting.
void
CEmoveSelectedKeys(FC_Curve &curve, const FC_Curve &dragCopy,
                   const std::vector<char> &selected, bool wholeCurve, float df, float dv,
                   bool wholeFrames)
{
    const unsigned n = curve.getNumKeys();
    // Keys are paired by index, so the restore needs equal key counts. With different counts the
    // move starts from the current keys.
    if (dragCopy.getNumKeys() == n)
        for (unsigned i = 0; i < n; ++i)
        {
            curve.getKey(i).setTime(dragCopy.getKey(i).getTime());
            curve.getKey(i).setValue(dragCopy.getKey(i).getValue());
        }
    if (n == 0)
    {
        // The constant is also taken from the copy. With 2 in the copy, steps of dv 0.5 and then
        // 0.7 give 2.5 and then 2.7, not 3.2.
        const float constant = dragCopy.getNumKeys() == 0 ? dragCopy.getDefaultValue().getFloat()
                                                          : curve.getDefaultValue().getFloat();
        curve.setValueAt(UT_Value(wholeCurve ? constant + dv : constant), UT_Frame(0.0f));
        return;
    }
    // The flags may be fewer than the keys; keys past the last flag count as unselected and stay.
    const unsigned count = std::min<unsigned>(n, unsigned(selected.size()));
    auto step = [&](unsigned i) {
        if (!selected[i])
            return;
        const float moved = float(curve.getKey(i).getTime()) + df;
        // A key at 10.2 moved by 1.4 comes to 11.6 and lands on 12. Halves go up, also below zero:
        // -2.5 becomes -2.
        const float t = wholeFrames ? std::floor(moved + 0.5f) : moved;
        curve.moveKey(i, UT_Frame(t));
        UT_Value &value = curve.getKey(i).getValue();
        value.setFloat(value.getFloat() + dv);
    };
    // With keys at 10 and 11 and df 1, the later key goes to 12 first and leaves 11 free for the
    // other. A move to the left needs the opposite order.
    if (df >= 0.0f)
        for (unsigned i = count; i-- > 0;)
            step(i);
    else
        for (unsigned i = 0; i < count; ++i)
            step(i);
}

// Offsets are compared as shares of the visible window, since frames and values have no common
// unit. With df 10 of 100 frames and dv 0.5 of 2, the shares are 0.1 and 0.25, so df becomes 0. A
// zero span counts as no movement on its axis.
void
CElockDragAxis(float &df, float &dv, float frameSpan, float valueSpan)
{
    const float ft = frameSpan != 0.0f ? std::fabs(df / frameSpan) : 0.0f;
    const float fv = valueSpan != 0.0f ? std::fabs(dv / valueSpan) : 0.0f;
    if (fv < ft)
        dv = 0.0f;
    else
        df = 0.0f;
}

void
CEselectKeysInBox(const FC_Curve &curve, const CE_Viewport &view, int xa, int ya, int xb,
                  int yb, std::vector<char> &selected)
{
    float fa, va, fb, vb;
    view.fromPixel(xa, ya, fa, va);
    view.fromPixel(xb, yb, fb, vb);
    // The corners may come in either order, and each axis is sorted by itself after the conversion
    // to curve units.
    if (fa > fb)
        std::swap(fa, fb);
    if (va > vb)
        std::swap(va, vb);
    const unsigned n = curve.getNumKeys();
    selected.assign(n, 0);
    for (unsigned i = 0; i < n; ++i)
    {
        const float t = float(curve.getKey(i).getTime());
        const float v = curve.getKey(i).getValue().getFloat();
        selected[i] = fa <= t && t <= fb && va <= v && v <= vb;
    }
}

// The segment is the index of the key that starts it. With keys at 0, 10 and 20, frame 12 has key
// 2 after it, so the segment is 1. It is written even when the result is false.
bool
CEsegmentMenuAt(const FC_Curve &curve, float frame, int &segment)
{
    const int n = int(curve.getNumKeys());
    const int k = int(curve.getKeyIndexAfter(UT_Frame(frame)));
    segment = k - 1;
    return n == 1 || (k >= 1 && k < n);
}

// The kind codes are compared with the segment's own type, so they must agree with the
// interpolation codes. CEsegmentMenuEnabled finds "Paste" and "Edit Expression.." by label, so a
// renamed label must be changed there too.
const CE_SegmentMenuRow theCESegmentMenu[] = {
    {"Copy", "Copy", 0},
    {"Paste", "Paste", 0},
    {nullptr, nullptr, 0},
    {"Edit Expression..", "Launch Expression Editor", 0},
    {nullptr, nullptr, 0},
    {"Bezier", "Convert Segment to Bezier", 8},
    {"Constant", "Convert Segment to Constant", 1},
    {"Cubic", "Convert Segment to Cubic", 7},
    {"Ease", "Convert Segment to Ease", 4},
    {"Ease in", "Convert Segment to Ease In", 5},
    {"Ease out", "Convert Segment to Ease Out", 6},
    {"Expression", "Convert Segment to Expression", 10},
    {"Linear", "Convert Segment to Linear", 2},
    {"Quintic", "Convert Segment to Quintic", 9},
};
const int theCESegmentMenuSize = int(sizeof(theCESegmentMenu) / sizeof(theCESegmentMenu[0]));

// Separators are turned away first, so the label comparisons below never see null. On a curve of
// three keys with a segment of kind 2, "Linear" is disabled and "Cubic" enabled; on a one-key
// curve all conversions are disabled.
bool
CEsegmentMenuEnabled(int row, int numKeys, int segmentKind, bool hasCopied)
{
    if (row < 0 || row >= theCESegmentMenuSize || !theCESegmentMenu[row].label)
        return false;
    const CE_SegmentMenuRow &entry = theCESegmentMenu[row];
    const bool segments = numKeys > 1;
    if (entry.kind != 0)
        return segments && entry.kind != segmentKind;
    if (std::strcmp(entry.label, "Paste") == 0)
        return hasCopied;
    if (std::strcmp(entry.label, "Edit Expression..") == 0)
        return segments && segmentKind == 10;
    return true;
}

SI_MenuStrip *
CEmakeSegmentMenu(const CE_SegmentMenuRow *rows, int count, std::vector<SI_Button *> &items)
{
    auto *menu = new SI_MenuStrip(-1);
    CMD_Manager *commands = CMD_Manager::get();
    // One slot for each row, null until an item is made, so that row numbers also index items.
    items.assign(size_t(count), nullptr);
    for (int i = 0; i < count; ++i)
    {
        const CE_SegmentMenuRow &row = rows[i];
        if (!row.label)
            menu->addSeparator();
        else if (CMD_Command *command =
                     commands ? commands->findCommand(nullptr, row.command) : nullptr)
            items[size_t(i)] = menu->addItem(row.label, command);
    }
    return menu;
}

bool
CEisSegmentEntryEnabled(const CE_SegmentMenuRow *rows, int count,
                        const std::vector<SI_Button *> &items, const char *label)
{
    for (int i = 0; i < count && size_t(i) < items.size(); ++i)
        if (rows[i].label && std::strcmp(rows[i].label, label) == 0)
            return items[size_t(i)] && items[size_t(i)]->isEnabled();
    return false;
}

// A Bezier handle gives its x and y, a quintic its curvature and slope, a cubic only a slope in
// start2. A null segment fails every cast and leaves both values at 0.
void
CEhandleStart(const FC_Interp *segment, bool first, float &start1, float &start2)
{
    start1 = start2 = 0.0f;
    if (const auto *b = dynamic_cast<const FC_Bezier *>(segment))
    {
        start1 = first ? b->getHandle1X() : b->getHandle2X();
        start2 = first ? b->getHandle1Y() : b->getHandle2Y();
    }
    else if (const auto *q = dynamic_cast<const FC_Quintic *>(segment))
    {
        start1 = first ? q->getStartCurvature() : q->getEndCurvature();
        start2 = first ? q->getStartSlope() : q->getEndSlope();
    }
    else if (const auto *c = dynamic_cast<const FC_Cubic *>(segment))
        start2 = first ? c->getStartSlope() : c->getEndSlope();
}

void
CEdragHandle(FC_Interp *segment, bool first, float start1, float start2, float span, float df,
             float dv)
{
    // With start1 0.25 and a span of 20 frames, df 5 gives 0.5. A zero span leaves the fraction
    // where it was.
    const float fraction = start1 + (span != 0.0f ? df / span : 0.0f);
    if (auto *b = dynamic_cast<FC_Bezier *>(segment))
    {
        const float x = fraction < 0.0f ? 0.0f : fraction > 1.0f ? 1.0f : fraction;
        if (first)
            b->setHandle1(x, start2 + dv);
        else
            b->setHandle2(x, start2 + dv);
    }
    else if (auto *q = dynamic_cast<FC_Quintic *>(segment))
    {
        if (first)
        {
            q->setStartCurvature(fraction);
            q->setStartSlope(start2 + dv);
        }
        else
        {
            q->setEndCurvature(fraction);
            q->setEndSlope(start2 + dv);
        }
    }
    else if (auto *c = dynamic_cast<FC_Cubic *>(segment))
    {
        // The handle is drawn at slope / 0.2, so a dv of 10 adds 2 to the slope and moves the
        // drawn handle by 10, keeping it with the pointer.
        if (first)
            c->setStartSlope(start2 + 0.2f * dv);
        else
            c->setEndSlope(start2 + 0.2f * dv);
    }
}

// An index past the end gives the last key: 7 on a curve of three keys reads key 2.
void
CEgetCurveKey(const FC_Curve &curve, int index, float &time, float &value)
{
    if (curve.getNumKeys() == 0 || index < 0)
    {
        time = 0.0f;
        value = curve.getDefaultValue().getFloat();
        return;
    }
    const unsigned i = std::min(unsigned(index), curve.getNumKeys() - 1);
    time = float(curve.getKey(i).getTime());
    value = curve.getKey(i).getValue().getFloat();
}

// With keys at 0, 10 and 20, setting key 1 to time 25 puts it at 20, so the key order holds,
// though two keys may share a time. Without keys, index and time are ignored.
bool
CEsetCurveKey(FC_Curve &curve, int index, float time, float value)
{
    const int n = int(curve.getNumKeys());
    if (n == 0)
        return curve.setValueAt(UT_Value(value), UT_Frame(0.0f));
    if (index < 0 || index >= n)
        return false;
    if (index > 0)
        time = std::max(time, float(curve.getKey(unsigned(index - 1)).getTime()));
    if (index + 1 < n)
        time = std::min(time, float(curve.getKey(unsigned(index + 1)).getTime()));
    curve.moveKey(unsigned(index), UT_Frame(time));
    curve.getKey(unsigned(index)).getValue().setFloat(value);
    return true;
}

bool
CEisKeySelected(const std::vector<char> &selected, int index)
{
    return index >= 0 && size_t(index) < selected.size() && selected[size_t(index)];
}

void
CEsetKeySelected(std::vector<char> &selected, int index, bool on)
{
    if (index >= 0 && size_t(index) < selected.size())
        selected[size_t(index)] = on;
}

void
CEtoggleKeySelected(std::vector<char> &selected, int index)
{
    CEsetKeySelected(selected, index, !CEisKeySelected(selected, index));
}

// A plain press on a key that is already selected changes nothing, which lets a selected group be
// dragged by any of its keys. Otherwise the clearing comes before the key is set, so that the key
// stays selected.
void
CEpressKey(CE_AbsCurves *canvas, CE_AbsCurve &feel, std::vector<char> &selected, int index,
           bool shift)
{
    if (shift)
        CEtoggleKeySelected(selected, index);
    else if (!CEisKeySelected(selected, index))
    {
        if (canvas)
            canvas->deselectAllKeys();
        else
            feel.clearSelection();
        CEsetKeySelected(selected, index, true);
    }
}

void
CEbeginKeyDrag(CE_AbsCurves *canvas, CE_AbsCurve &feel, std::vector<char> &selected, int picked,
               bool shift)
{
    if (canvas)
        canvas->beginKeyDrag();
    else
        feel.saveDragCopy();
    // A keyless curve has no key to take, but its copy is still saved, for the drag of its
    // constant.
    if (feel.getNumKeys() > 0)
        CEpressKey(canvas, feel, selected, picked, shift);
}

void
CEmoveKeys(CE_AbsCurves *canvas, CE_AbsCurve &feel, float df, float dv)
{
    if (canvas)
        canvas->moveSelectedKeys(df, dv);
    else
        feel.moveSelected(df, dv);
}
