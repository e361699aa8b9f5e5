#ifndef CE_CurveFeelKeys_h
#define CE_CurveFeelKeys_h

// The key arithmetic of a value curve feel, apart from the feel so that it
// can be checked on plain curves: moving the selected keys of a drag,
// binding a drag to one axis, and selecting the keys inside a box.

#include <vector>

class CE_Viewport;
class FC_Curve;

// Rebuilds the keys and the constant value of the curve from the drag copy
// (segments stay), then moves every selected key: its time by df rounded
// to the nearest whole frame and clamped between its neighbours, its value
// by dv exactly. Keys are visited from the last to the first when df >= 0
// and from the first to the last otherwise, so that keys moving together
// make room for each other. A keyless curve dragged as a whole takes dv on
// its constant value. Without wholeFrames the times move by df exactly.
void CEmoveSelectedKeys(FC_Curve &curve, const FC_Curve &dragCopy,
                        const std::vector<char> &selected, bool wholeCurve, float df,
                        float dv, bool wholeFrames = true);

// Binds a drag offset to the axis it moves most along, relative to the
// visible spans: values only when equal or mostly vertical.
void CElockDragAxis(float &df, float &dv, float frameSpan, float valueSpan);

// Selects exactly the keys whose time and value lie inside the box of the
// two pixel corners, edges included; the other keys become unselected.
// The selection is resized to the keys first.
void CEselectKeysInBox(const FC_Curve &curve, const CE_Viewport &view, int xa, int ya, int xb,
                       int yb, std::vector<char> &selected);

// The number of keys at or before the frame, and whether a right press
// there opens the segment menu: between the first and last key, or
// anywhere on a one-key curve.
bool CEsegmentMenuAt(const FC_Curve &curve, float frame, int &segment);

// The segment menu: its entries in order (a null label is a separator),
// the command of each and, for the conversions, the kind code it makes.
struct CE_SegmentMenuRow
{
    const char *label;
    const char *command;
    int kind;
};
extern const CE_SegmentMenuRow theCESegmentMenu[];
extern const int theCESegmentMenuSize;

// Whether a row of the segment menu is enabled for a curve of numKeys keys
// whose segment under the pointer has the kind code (0 for none), with or
// without a copied curve to paste.
bool CEsegmentMenuEnabled(int row, int numKeys, int segmentKind, bool hasCopied);

// The kind code of a segment keyword of the select-menu action; 0 for a
// word outside the list.
int CEsegmentKindOf(const char *keyword);

#endif
