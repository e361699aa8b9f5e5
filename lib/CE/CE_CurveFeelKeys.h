#ifndef CE_CurveFeelKeys_h
#define CE_CurveFeelKeys_h

// The key arithmetic of the curve feels, apart from the feels so that it
// can be checked on plain curves: moving the selected keys of a drag,
// binding a drag to one axis, selecting the keys inside a box, the tangent
// handle drags, and the segment menus.

#include <vector>

class CE_AbsCurve;
class CE_AbsCurves;
class CE_Viewport;
class FC_Curve;
class FC_Interp;
class SI_Button;
class SI_MenuStrip;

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

// Key i of a curve as (frame, value); without keys (0, the constant).
void CEgetCurveKey(const FC_Curve &curve, int index, float &time, float &value);
// Sets key i (its time held between its neighbours) or, without keys, the
// constant; false for an index outside the keys.
bool CEsetCurveKey(FC_Curve &curve, int index, float time, float value);

// Selection flags by key index; indexes outside the flags are no key.
bool CEisKeySelected(const std::vector<char> &selected, int index);
void CEsetKeySelected(std::vector<char> &selected, int index, bool on);
void CEtoggleKeySelected(std::vector<char> &selected, int index);

// A left press on key i of a feel: Shift toggles the key; else an
// unselected key becomes the only selected key of every shown curve (of
// the feel alone without a canvas).
void CEpressKey(CE_AbsCurves *canvas, CE_AbsCurve &feel, std::vector<char> &selected, int index,
                bool shift);
// The first step of a key drag: every shown curve (the feel alone without
// a canvas) saves its drag copy, and the picked key is taken as on a press.
void CEbeginKeyDrag(CE_AbsCurves *canvas, CE_AbsCurve &feel, std::vector<char> &selected,
                    int picked, bool shift);
// A drag step: the selected keys of every shown curve (of the feel alone)
// move from their drag copies.
void CEmoveKeys(CE_AbsCurves *canvas, CE_AbsCurve &feel, float df, float dv);

// A segment menu of the rows, each entry only when its command exists;
// items gets the entry of each row (none for separators and rows without
// a command).
SI_MenuStrip *CEmakeSegmentMenu(const CE_SegmentMenuRow *rows, int count,
                                std::vector<SI_Button *> &items);
// Whether the entry of the label exists and is enabled.
bool CEisSegmentEntryEnabled(const CE_SegmentMenuRow *rows, int count,
                             const std::vector<SI_Button *> &items, const char *label);

// The tangent handle drag of a segment: where a press on the handle
// starts (the handle's x fraction or curvature, and its y or slope), and
// the segment's handle moved from there by df frames over the segment's
// span and dv in value. Bezier fractions stay within 0 to 1; cubic slopes
// take a fifth of dv. Other kinds have no handles.
void CEhandleStart(const FC_Interp *segment, bool first, float &start1, float &start2);
void CEdragHandle(FC_Interp *segment, bool first, float start1, float start2, float span,
                  float df, float dv);

#endif
