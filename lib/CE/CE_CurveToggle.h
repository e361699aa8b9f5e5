#ifndef CE_CurveToggle_h
#define CE_CurveToggle_h

#include "MSG_Address.h"
#include "PRM_Id.h"
#include "SI_Button.h"

class CE_AbsCurve;
class CE_AbsCurves;
class CE_State;
class COPUI_Environment;
class OP_Node;
class PRM_Base;

// The show/hide toggle of one parameter's curve, titled with the
// parameter's label: on shows the curve on the canvas and sets the
// parameter's "curves" flag on the node, off hides it and clears the flag.
// It comes up on when the canvas already shows the curve, or when the
// parameter's "curves" flag is set (a loaded project), showing it then.
// Node and parameter are kept by address and id, so a toggle whose
// parameter has gone resolves to nothing and does nothing.
class CE_CurveToggle : public SI_Button
{
public:
    static constexpr unsigned CURVES_FLAG = 0x80;

    CE_CurveToggle(COPUI_Environment *environment, CE_AbsCurves *canvas, OP_Node *node,
                   PRM_Base *parm, int colorIndex);
    ~CE_CurveToggle() override;

    // The button fired: shows or hides the curve by the new state, then
    // the button's own handling.
    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    // A curve feel for the parameter by its kind and the state's mode; none
    // for a parameter that has no curve kind (or is gone).
    CE_AbsCurve *createCurveFeel();

    int getColorIndex() const { return myColorIndex; }
    const MSG_Address &getNodeAddress() const { return myNode; }
    const PRM_Id &getParmId() const { return myParm; }

private:
    OP_Node *getNode() const;
    PRM_Base *getParm() const;
    CE_AbsCurves *getCanvas() const;
    // False when no feel could be made.
    bool showCurve();
    void hideCurve();
    void postFlag(bool on);

    COPUI_Environment *myEnvironment;
    int myColorIndex;
    MSG_Address myCanvas;
    MSG_Address myNode;
    PRM_Id myParm;
    CE_State *myState;
};

#endif
