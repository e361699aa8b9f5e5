#ifndef CE_AbsCurves_h
#define CE_AbsCurves_h

#include "MSG_Address.h"
#include "UI_Container.h"

class CE_AbsCurve;
class CE_State;
class OP_Node;
class OP_Selection;

// The set of curves a curve canvas shows, and the operations on all of
// them at once that the curve feels, the fit button and the dock call.
// Every child covers the container's whole rectangle.
class CE_AbsCurves : public UI_Container
{
public:
    CE_AbsCurves(UI_Layout *layout, LO_Look *look, int width, int height);
    ~CE_AbsCurves() override;

    void layout() override;

    virtual void moveSelectedKeys(float dtime, float dvalue) = 0;
    virtual void deselectAllKeys() = 0;
    virtual void beginKeyDrag() = 0;
    virtual void commitKeyDrag() = 0;
    // Least frame and value, greatest frame and value of the shown curves;
    // least above greatest when none is shown.
    virtual void getBounds(float &tmin, float &vmin, float &tmax, float &vmax) = 0;
    virtual void addCurve(CE_AbsCurve *curve, OP_Node *node, const MSG_Address &parm) = 0;
    virtual void removeCurve(OP_Node *node, const MSG_Address &parm) = 0;
    virtual CE_AbsCurve *findCurve(OP_Node *node, const MSG_Address &parm) const = 0;
    virtual void removeNodeCurves(OP_Node *node) = 0;
    virtual void removeStaleCurves(OP_Node *node) = 0;
    virtual void keepSelectedNodes(const OP_Selection &selection) = 0;
    virtual void clearCurves() = 0;
    virtual bool hasCurve(OP_Node *node, const MSG_Address &parm) const = 0;
    virtual CE_State *getState() const = 0;
};

#endif
