#ifndef CE_CurveFeel_h
#define CE_CurveFeel_h

#include "CE_PointCurveFeel.h"
#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "UT_CharString.h"

#include <cstdint>
#include <vector>

class CE_State;
class EE_ExprEditor;
class OP_Node;
class COPUI_Action;
class OP_Notify;
class PRM_Parm;
class SI_Button;
class SI_MenuStrip;
class UI_Action;
class UI_ActionSelectMenu;
class UI_MenuPopper;

// The curve feel of an animatable value parameter: it edits a private copy
// of the parameter's animation curve and sends every finished edit to the
// node as one "setparmcurve". Keys are selected, dragged in whole frames
// together with the selected keys of every shown curve, inserted with Ctrl
// and deleted; segments are converted through the segment menu.
class CE_CurveFeel : public CE_PointCurveFeel
{
public:
    CE_CurveFeel(CE_State *state, int colorIndex);
    ~CE_CurveFeel() override;

    void reloadFromNode() override;
    // A key at the frame rounded to a whole frame, with the curve's value
    // there (replacing a key at that time); it becomes the only selected
    // key. Returns its index.
    int insertKeyAt(float frame);
    // Converts a segment to the interpolation of the kind code.
    void setSegmentInterp(int index, int kind);

    void commitChange() override;
    void moveSelected(float dtime, float dvalue) override;
    void commitIfSelected() override;
    void setKey(int index, float time, float value) override;
    void deleteKey(int index) override;
    bool setFromText(const char *line) override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    void leftRelease(RE_Event &event) override;
    void rightPress(RE_Event &event) override;

    const FC_Curve &getCurve() const { return myCurve; }
    EE_ExprEditor *getExprEditor() const { return myExprEditor; }
    // Whether the segment menu's entry of the label exists and is enabled.
    bool isMenuEntryEnabled(const char *label) const;

protected:
    int insertPressedKey(float frame) override;

private:
    PRM_Parm *getParm() const;
    void openSegmentMenu(RE_Event &event);
    void openExprEditor();
    void destroySegmentMenu();

    void onSelectMenu(const UI_ActionSelectMenu &action);
    // The segment menu's choices, a row of the value names each
    // (theSegmentKinds), Kind the interpolation the row's name names.
    template <int Kind>
    void onSegmentKind(const UI_ActionSelectMenu &)
    {
        setMenuSegmentInterp(Kind);
    }
    void setMenuSegmentInterp(int kind);
    static const MSG_Handlers<CE_CurveFeel> theSegmentKinds;
    void onExprEdit(const COPUI_Action &action);
    void onNodeChanged(const OP_Notify &notify);
    static const MSG_Handlers<CE_CurveFeel> theHandlers;

    EE_ExprEditor *myExprEditor = nullptr;
};

#endif
