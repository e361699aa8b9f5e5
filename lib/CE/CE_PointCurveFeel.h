#ifndef CE_PointCurveFeel_h
#define CE_PointCurveFeel_h

#include "CE_EvalContextStack.h"
#include "CE_ParmCurveFeel.h"
#include "FC_Curve.h"
#include "MSG_Handlers.h"

class RE_Event;
class UI_Action;
class UT_CharString;

// A parameter's curve feel that edits a curve of points: the curve shown
// and edited, its copy at the start of a drag, the node's expression
// context around its evaluation, the key selection over its keys, and the
// left button's press and drag on it. A Ctrl press inserts a key and drags
// it, a press on a key drags the key with the selection, a press on a
// tangent handle drags the handle, and a press elsewhere takes the whole
// curve. Copy puts the curve on the editor's clipboard and paste takes the
// clipboard's curve as one edit; cut does nothing. How an edit is sent, and what the release
// commits, is the feel's own.
class CE_PointCurveFeel : public CE_ParmCurveFeel
{
public:
    CE_PointCurveFeel(CE_State *state, int colorIndex);
    ~CE_PointCurveFeel() override;

    void leftPress(RE_Event &event) override;
    void leftDrag(RE_Event &event) override;

    // Deletes the selected keys as one change; nothing without keys.
    void deleteSelected() override;
    void clearSelection() override;
    void selectInBox(int xa, int ya, int xb, int yb) override;
    // Opens a change and keeps the curve as the drag's start.
    void saveDragCopy() override;
    int getNumKeys() const override;
    void getKey(int index, float &time, float &value) const override;
    // A typed key, sent as one edit; nothing for a key that is not there.
    void setKey(int index, float time, float value) override;
    void deleteKey(int index) override;
    const FC_Interp *getSegmentInterp(int index) const override;
    float getConstantValue() const override;
    bool evaluate(float time, float &value) const override;
    bool getCurveText(UT_CharString &out) const override;
    void pushEvalContext() const override;
    void popEvalContext() const override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

protected:
    void nodeChanging() override;
    // Inserts the key of a Ctrl press at the frame and sends it as the
    // feel sends its edits; the index of the key the drag then moves.
    virtual int insertPressedKey(float frame) = 0;
    // A key of the curve was removed (its index); the feel's own record of
    // it follows here.
    virtual void keyRemoved(unsigned) {}
    // Keeps an edit of the curve where the feel keeps its parameter's
    // value, before it is sent; nothing here.
    virtual void storeEdit() {}
    // Sends the edit made since beginChange: stores it, commits the change,
    // keeps the curve as the next drag's start and redraws.
    void sendEdit();
    // The curve takes the points of another as one edit; the selection
    // keeps its flags or goes.
    void takeCurve(const FC_Curve &curve, bool keepSelection);
    // The selection as long as the curve's keys: flags kept, or all off.
    void resizeSelection(bool keepFlags);
    // Removes a key of the curve and its selection flag; false (nothing
    // done) for an index out of range.
    bool removeKeyAt(int index);

    FC_Curve myCurve;
    FC_Curve myDragCopy;
    // The press took the whole curve, not its picked keys.
    bool myWholeCurve = false;

private:
    void onCopy(const UI_Action &action);
    void onPaste(const UI_Action &action);
    // A curve is not cut: the action ends here.
    void onCut(const UI_Action &action);
    static const MSG_Handlers<CE_PointCurveFeel> theHandlers;

    mutable CE_EvalContextStack myContext;
};

#endif
