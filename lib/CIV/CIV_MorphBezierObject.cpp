/*
 * Extends the Bezier shape's load, commit, editability and colour with the shape's role, which is
 * read and written through the parameter in myTypeParm; without that parameter only the shape
 * itself travels.
 */
#include "CIV_MorphBezierObject.h"

#include "CIV_State.h"
#include "OP_BlocType.h"
#include "OP_Node.h"

CIV_MorphBezierObject::CIV_MorphBezierObject(IV_State *state, List *siblings,
                                             CIV_CrossObject *pivot, bool closed)
    : CIV_BezierObject(state, siblings, pivot, closed)
{
}

CIV_MorphBezierObject::~CIV_MorphBezierObject() = default;

void
CIV_MorphBezierObject::loadFromNode()
{
    // A shape still being created is not overwritten by what the node holds.
    if (isCreating())
        return;
    CIV_BezierObject::loadFromNode();
    const CIV_State *state = getCivState();
    OP_Node *node = getNode();
    int type = 0;
    if (myTypeParm && state && node &&
        node->evalInt(PRM_Id(myTypeParm), type, state->getCurrentTime()))
        mySplineType = type;
}

void
CIV_MorphBezierObject::commitToNode(bool send, bool created)
{
    // Taken before the base class commits, so the role test below does not depend on what that
    // commit does to the modified state.
    const bool modified = isModified();
    beginBloc(OP_BlocType::PARM, send, "morph change");
    CIV_BezierObject::commitToNode(send, created);
    const CIV_State *state = getCivState();
    if (myTypeParm && modified && !isCreating() && state && getNode())
        setParm(PRM_Id(myTypeParm), UT_Value(mySplineType), state->getCurrentTime(), send);
    endBloc(OP_BlocType::PARM, send);
}

bool
CIV_MorphBezierObject::isEditable() const
{
    return myConnectOverride ? myConnectPickable : CIV_BezierObject::isEditable();
}

UT_Color
CIV_MorphBezierObject::getColor(int variant) const
{
    const int entry = mySplineType == 1 ? 11 : (mySplineType == 2 ? 13 : 10);
    return gadgetColor(entry, variant != 0);
}
