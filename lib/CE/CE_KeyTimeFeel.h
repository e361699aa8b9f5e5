#ifndef CE_KeyTimeFeel_h
#define CE_KeyTimeFeel_h

#include "CE_ParmCurveFeel.h"

class FC_BaseStatic;
class PRM_Base;
class UI_Action;
class UI_ActionSelectMenu;

// A curve feel that shows when a whole value changes rather than the value
// itself: the keys of a curve whose keys hold whole curves or shapes,
// drawn as points on the diagonal (frame, frame). The user moves key times
// in whole frames, inserts keys with Ctrl, deletes keys and changes the
// interpolation between keys through the segment menu; key values cannot
// be typed in. Every release of a press sends the curve.
//
// The kinds of curves it shows (curve-valued parameters, shapes) give the
// key arithmetic of their own curve type through the hooks below.
class CE_KeyTimeFeel : public CE_ParmCurveFeel
{
public:
    CE_KeyTimeFeel(CE_State *state, int colorIndex);
    ~CE_KeyTimeFeel() override;

    void reloadFromNode() override;
    // A key at the frame rounded to a whole frame holding what the curve
    // has there; it becomes the only selected key. Returns its index.
    int insertKeyAt(float frame);
    // Converts a segment to the interpolation of the kind code.
    void setSegmentInterp(int index, int kind);

    void moveSelected(float dtime, float dvalue) override;
    void deleteSelected() override;
    void clearSelection() override;
    void selectInBox(int xa, int ya, int xb, int yb) override;
    void saveDragCopy() override;
    void commitIfSelected() override;
    int getNumKeys() const override;
    // (time, time) of key i; (0, 0) without keys.
    void getKey(int index, float &time, float &value) const override;
    // Only the time; the value is not used.
    void setKey(int index, float time, float value) override;
    void deleteKey(int index) override;
    const FC_Interp *getSegmentInterp(int index) const override;
    float getConstantValue() const override { return 0.0f; }
    // The time clamped to the keys' times; 0 without keys.
    bool evaluate(float time, float &value) const override;
    bool hasKeyValues() const override { return false; }

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;

    // Whether the segment menu's entry of the label exists and is enabled.
    bool isMenuEntryEnabled(const char *label) const;

    // The segment menu of the key-time feels and of the animated curve
    // feel: its rows in order (a null label is a separator), and whether a
    // row is enabled for a curve of numKeys keys, with or without a copied
    // curve to paste.
    static const CE_SegmentMenuRow theMenu[];
    static const int theMenuSize;
    static bool isMenuRowEnabled(int row, int numKeys, bool hasCopied);

protected:
    // The curve's segments.
    virtual FC_BaseStatic &getSegments() = 0;
    virtual const FC_BaseStatic &getSegments() const = 0;
    virtual unsigned keyCount() const = 0;
    virtual float keyTime(unsigned index) const = 0;
    // Moves a key, never past its neighbours.
    virtual void moveKeyTime(unsigned index, float time) = 0;
    // The key times of the drag copy, when it has as many keys.
    virtual void restoreTimes() = 0;
    virtual void copyToDrag() = 0;
    // A key at the time (replacing one there) holding what the curve has
    // there; its index.
    virtual unsigned insertKeyTime(float time) = 0;
    virtual void removeKeyIndex(unsigned index) = 0;
    // Copies the parameter's curve when the node has a parameter of the
    // feel's kind at the address; the parameter or none.
    virtual PRM_Base *loadCurve(OP_Node *node) = 0;

    // The selection flags follow the key count (new ones clear).
    void resizeSelection();

private:
    // "expression" and unknown words go on to the toolkit.
    bool onSelectMenu(const UI_ActionSelectMenu &action);
    // The segment menu's choices, a row of the value names each
    // (theSegmentKinds), Kind the interpolation the row's name names.
    template <int Kind>
    void onSegmentKind(const UI_ActionSelectMenu &)
    {
        setMenuSegmentInterp(Kind);
    }
    void setMenuSegmentInterp(int kind);
    static const MSG_Handlers<CE_KeyTimeFeel> theSegmentKinds;
    // Copy, paste and cut are taken and do nothing.
    void onTaken(const UI_Action &action);
    void onNodeChanged(const OP_Notify &notify);
    static const MSG_Handlers<CE_KeyTimeFeel> theHandlers;
};

#endif
