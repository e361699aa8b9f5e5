#ifndef CE_CurvesFeel_h
#define CE_CurvesFeel_h

#include "CE_AbsCurves.h"

#include <map>
#include <utility>

class CE_CurvesLook;
class CE_TimeScooter;
class COPUI_Environment;

// The curve canvas: the container of the shown curve feels, keyed by
// (node, parameter address) in message-address order, drawn over the grid
// look in the state's viewport, with the time scooter on top while the
// state is in parameter mode. Its rectangle is the viewport's pixel
// rectangle.
class CE_CurvesFeel : public CE_AbsCurves
{
public:
    CE_CurvesFeel(COPUI_Environment *environment, CE_State *state);
    ~CE_CurvesFeel() override;

    void moveSelectedKeys(float dtime, float dvalue) override;
    void deselectAllKeys() override;
    void beginKeyDrag() override;
    void commitKeyDrag() override;
    void getBounds(float &tmin, float &vmin, float &tmax, float &vmax) override;
    void addCurve(CE_AbsCurve *curve, OP_Node *node, const MSG_Address &parm) override;
    void removeCurve(OP_Node *node, const MSG_Address &parm) override;
    CE_AbsCurve *findCurve(OP_Node *node, const MSG_Address &parm) const override;
    void removeNodeCurves(OP_Node *node) override;
    void removeStaleCurves(OP_Node *node) override;
    void keepSelectedNodes(const OP_Selection &selection) override;
    void clearCurves() override;
    bool hasCurve(OP_Node *node, const MSG_Address &parm) const override;
    CE_State *getState() const override { return myState; }

    void setPreferredSize(int width, int height);
    void getNaturalSize(int &width, int &height) override;
    bool setGeometry(int x, int y, int width, int height) override;
    void draw(RE_Render &r) override;
    void pickDraw(RE_Render &r) override;

    CE_TimeScooter *getTimeScooter() const { return myScooter; }
    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    int getNumCurves() const { return int(myCurves.size()); }

private:
    typedef std::pair<MSG_Address, MSG_Address> Key;
    // Takes the curve out as a child, out of the state, and deletes it.
    void dropCurve(CE_AbsCurve *curve);
    // Drops the curves whose keys the test picks.
    template <class Drop>
    void dropCurvesWhere(Drop drop);
    void changed();
    // The pixel columns the bounds sample a curve at most across.
    int boundsWidth() const;
    // The placed rectangle in the window drawn into, as the viewport's.
    void updatePixelRect();

    COPUI_Environment *myEnvironment;
    CE_State *myState;
    CE_CurvesLook *myLook;
    CE_TimeScooter *myScooter = nullptr;
    int myNaturalWidth = 1;
    int myNaturalHeight = 1;
    std::map<Key, CE_AbsCurve *> myCurves;
};

#endif
