#ifndef CE_KeypointContainer_h
#define CE_KeypointContainer_h

#include "SI_ScrollFinite.h"

#include <vector>

class CE_AbsCurve;
class CE_State;
class SI_Notify;
class UI_ScrollFinite;

// The scrolling list of the keypoint viewer: one expanded group per shown
// curve, titled with the curve's name, with a row per key and, after a key
// whose segment is an expression, a row with the expression. Every change
// of the editor's state rebuilds the whole list.
class CE_KeypointContainer : public SI_ScrollFinite
{
public:
    explicit CE_KeypointContainer(CE_State *state);
    ~CE_KeypointContainer() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // At least as wide as its widest row, with room for the group's
    // indent and the vertical bar, so that a list given its natural width
    // shows its fields whole.
    void getNaturalSize(int &width, int &height) override;

    void rebuild();
    void addCurve(CE_AbsCurve *curve);
    // On, the key rows' fields are sized for their curve's texts rather
    // than a fixed width, for a list in a narrow strip.
    void setFitsFields(bool on) { myFitsFields = on; }

    CE_State *getState() const { return myState; }
    // The rows in order, every group's after the one before; each is a
    // CE_KeypointEntry or a CE_ExpressionEntry.
    const std::vector<UI_Feel *> &getRows() const { return myRows; }
    int getNumGroups() const { return myGroups; }

private:
    void onStateChanged(const SI_Notify &notice);
    // The state is gone: the list empties.
    void onStateDeleted(const SI_Notify &notice);
    static const MSG_Handlers<CE_KeypointContainer> theHandlers;

    CE_State *myState;
    UI_ScrollFinite *myContents;
    std::vector<UI_Feel *> myRows;
    int myGroups = 0;
    bool myFitsFields = false;
};

#endif
