#include "CE_CurveFeelKeys.h"

#include "CE_Viewport.h"
#include "FC_Curve.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

void
CEmoveSelectedKeys(FC_Curve &curve, const FC_Curve &dragCopy,
                   const std::vector<char> &selected, bool wholeCurve, float df, float dv,
                   bool wholeFrames)
{
    const unsigned n = curve.getNumKeys();
    if (dragCopy.getNumKeys() == n)
        for (unsigned i = 0; i < n; ++i)
        {
            curve.getKey(i).setTime(dragCopy.getKey(i).getTime());
            curve.getKey(i).setValue(dragCopy.getKey(i).getValue());
        }
    if (n == 0)
    {
        const float constant = dragCopy.getNumKeys() == 0 ? dragCopy.getDefaultValue().getFloat()
                                                          : curve.getDefaultValue().getFloat();
        curve.setValueAt(UT_Value(wholeCurve ? constant + dv : constant), UT_Frame(0.0f));
        return;
    }
    const unsigned count = std::min<unsigned>(n, unsigned(selected.size()));
    auto step = [&](unsigned i) {
        if (!selected[i])
            return;
        const float moved = float(curve.getKey(i).getTime()) + df;
        const float t = wholeFrames ? std::floor(moved + 0.5f) : moved;
        curve.moveKey(i, UT_Frame(t));
        UT_Value &value = curve.getKey(i).getValue();
        value.setFloat(value.getFloat() + dv);
    };
    if (df >= 0.0f)
        for (unsigned i = count; i-- > 0;)
            step(i);
    else
        for (unsigned i = 0; i < count; ++i)
            step(i);
}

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

bool
CEsegmentMenuAt(const FC_Curve &curve, float frame, int &segment)
{
    const int n = int(curve.getNumKeys());
    const int k = int(curve.getKeyIndexAfter(UT_Frame(frame)));
    segment = k - 1;
    return n == 1 || (k >= 1 && k < n);
}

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

int
CEsegmentKindOf(const char *keyword)
{
    static const struct
    {
        const char *word;
        int kind;
    } words[] = {{"constant", 1}, {"linear", 2},  {"ease", 4},    {"easein", 5},
                 {"easeout", 6},  {"cubic", 7},   {"bezier", 8},  {"quintic", 9},
                 {"expression", 10}};
    for (const auto &w : words)
        if (keyword && std::strcmp(keyword, w.word) == 0)
            return w.kind;
    return 0;
}
