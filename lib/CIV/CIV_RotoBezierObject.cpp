/*
 * Adds an outline colour to the Bezier shape's exchange with its node. setColorIndex() marks the
 * shape modified, commitToNode() writes the colour after the shape in one bloc, and loadFromNode()
 * reads it back. Both need a colour parameter id other than 0.
 */
#include "CIV_RotoBezierObject.h"

#include "CIV_State.h"
#include "OP_BlocType.h"
#include "OP_Node.h"

CIV_RotoBezierObject::CIV_RotoBezierObject(IV_State *state, List *siblings,
                                           CIV_CrossObject *pivot, bool closed)
    : CIV_BezierObject(state, siblings, pivot, closed)
{
}

CIV_RotoBezierObject::~CIV_RotoBezierObject() = default;

void
CIV_RotoBezierObject::setColorIndex(int index)
{
    if (index == myColorIndex)
        return;
    myColorIndex = index;
    setModified(true);
    refresh(UI_REFRESH_POSTED);
}

void
CIV_RotoBezierObject::commitToNode(bool send, bool created)
{
    // Taken before the base commit, so the colour decision doesn't depend on what that call does
    // to the flag.
    const bool modified = isModified();
    beginBloc(OP_BlocType::PARM, send, "roto change");
    CIV_BezierObject::commitToNode(send, created);
    const CIV_State *state = getCivState();
    if (modified && myColorParm && !isCreating() && state && getNode())
        setParm(PRM_Id(myColorParm), UT_Value(myColorIndex), state->getCurrentTime(), send);
    endBloc(OP_BlocType::PARM, send);
}

void
CIV_RotoBezierObject::loadFromNode()
{
    if (isCreating())
        return;
    CIV_BezierObject::loadFromNode();
    const CIV_State *state = getCivState();
    OP_Node *node = getNode();
    // Evaluated into a local, so a failed read keeps the former colour.
    int index = 0;
    if (myColorParm && state && node &&
        node->evalInt(PRM_Id(myColorParm), index, state->getCurrentTime()))
        myColorIndex = index;
}

UT_Color
CIV_RotoBezierObject::getColor(int variant) const
{
    return outlineColor(myColorIndex, variant != 0);
}
