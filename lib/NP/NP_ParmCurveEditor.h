#ifndef NP_ParmCurveEditor_h
#define NP_ParmCurveEditor_h

#include "NP_List.h"

class CE_State;
class CE_WorkArea;
class PRM_AnimCurve;

// The widget of a list of curve-valued parameters (one transfer curve per
// colour channel): a curve editor's work area of its own, viewing the
// unit square, with one show/hide toggle per member curve. The curves are
// edited as plain curves at the panel's current frame; the key button
// adds and deletes keys of all member curves at once.
class NP_ParmCurveEditor : public NP_List
{
public:
    NP_ParmCurveEditor(OP_Node *node, PRM_Base *parm, NP_State *state);
    ~NP_ParmCurveEditor() override;

    // No child widgets: the members are curves of the work area.
    void initialize() override;
    UI_Feel *createFeels(int column, NP_Base *owner, bool flat, bool noAligned) override;
    const char *getClassName() const override { return "NP_ParmCurveEditor"; }
    // The list refresh, then the curve state takes the panel's auto-key
    // mode.
    void refresh() override;
    bool isAnimated() const override;
    bool isKeyAtCurrentTime() const override;
    bool isAtDefault() const override;
    void addKey() override;
    void deleteKey() override;
    void deleteAllKeys() override;
    void setEnabled(bool on) override;

    CE_State *getCurveState() const { return myCurveState; }
    CE_WorkArea *getWorkArea() const { return myWorkArea; }

private:
    // The members that are curve-valued parameters.
    std::vector<PRM_AnimCurve *> memberCurves() const;

    CE_State *myCurveState = nullptr;
    CE_WorkArea *myWorkArea = nullptr;
};

#endif
