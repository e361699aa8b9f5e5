/*
 * Turns the edits of a handle object into requests to one node. bindNode stores the address of the
 * node behind the current image source, and getNode looks it up on each use unless a held node
 * takes its place. setParm and setCurve build a message with CIV_ParmChange and pass it to
 * deliver. Open blocs form a stack: beginBloc pushes one and endBloc destroys the last.
 */
#include "CIV_OverlayObject.h"

#include "CIV_Notify.h"
#include "CIV_ParmChange.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "COPUI_ImgSource.h"
#include "IS_ImgGenerator.h"
#include "MSG_Message.h"
#include "OP_BlocType.h"
#include "OP_Node.h"

namespace {
typedef MSG_Handlers<CIV_OverlayObject> Handlers;
}

const MSG_Handlers<CIV_OverlayObject> CIV_OverlayObject::theHandlers = {
    Handlers::onThenBase<&CIV_OverlayObject::onCivNotify>(CIV_Notify::getTable(),
                                                          CIV_Notify::AUTO_KEY_CHANGED),
};

CIV_OverlayObject::CIV_OverlayObject(IV_State *state) : IV_OverlayObject(state)
{
    bindNode();
}

CIV_OverlayObject::~CIV_OverlayObject()
{
    // Popping from the back closes inner blocs before the outer ones that contain them; the
    // vector's own destructor promises no such order.
    while (!myBlocs.empty())
        myBlocs.pop_back();
    myNode = MSG_Address();
}

MSG_Message *
CIV_OverlayObject::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return IV_OverlayObject::handleMessage(msg); });
}

void
CIV_OverlayObject::onCivNotify(const CIV_Notify &)
{
    viewChanged();
}

void
CIV_OverlayObject::bindNode()
{
    // Cleared first, so that a missing state, generator, source or node leaves no binding instead
    // of the previous source's node.
    myNode = MSG_Address();
    IV_State *state = getState();
    IS_ImgGenerator *generator = state ? state->getImageGenerator(-1) : nullptr;
    auto *source = generator ? dynamic_cast<COPUI_ImgSource *>(generator->getSource()) : nullptr;
    if (source && source->getNode())
        myNode = source->getNode()->getAddress();
}

void
CIV_OverlayObject::handleChanged()
{
    IV_OverlayObject::handleChanged();
    bindNode();
}

void
CIV_OverlayObject::nudge(float, float)
{
}

void
CIV_OverlayObject::nudgeThrough(OP_Node &node, float dx, float dy)
{
    // Restoring the earlier pointer, not null, keeps a holdNode made by the caller in force after
    // the nudge.
    OP_Node *before = myHeld;
    myHeld = &node;
    nudge(dx, dy);
    myHeld = before;
}

CIV_State *
CIV_OverlayObject::getCivState() const
{
    return dynamic_cast<CIV_State *>(getState());
}

OP_Node *
CIV_OverlayObject::getNode() const
{
    // The result can be null; beginBloc and CIV_ParmChange both allow for that.
    return myHeld ? myHeld : OP_Node::lookup(myNode);
}

void
CIV_OverlayObject::setParm(const PRM_Id &parm, const UT_Value &value, const UT_Frame &time,
                           bool sendNow)
{
    // A refused edit arrives at deliver as a null message, which sends nothing.
    deliver(CIV_ParmChange::parmRequest(getAddress(), getNode(), getCivState(), parm, value, time),
            sendNow);
}

void
CIV_OverlayObject::setCurve(const PRM_Id &parm, const FC_Curve &curve, bool sendNow)
{
    deliver(CIV_ParmChange::curveRequest(getAddress(), getNode(), parm, curve), sendNow);
}

void
CIV_OverlayObject::deliver(MSG_Message *msg, bool sendNow)
{
    CIV_UndoBloc::deliver(getAddress(), myHeld, getNode(), msg, sendNow);
}

bool
CIV_OverlayObject::canSetParm(const PRM_Id &parm) const
{
    return CIV_ParmChange::canSetParm(getNode(), getCivState(), parm);
}

void
CIV_OverlayObject::beginBloc(int blocType, bool sendNow, const char *label)
{
    // With a held node sendNow plays no part: the bloc is built on the node itself.
    if (myHeld)
    {
        myBlocs.push_back(std::make_unique<CIV_UndoBloc>(getAddress(), *myHeld, blocType, label));
        return;
    }
    OP_Node *node = getNode();
    // Without a node a bloc is still pushed, on an empty address, so that the matching endBloc
    // pops this entry and not an outer one.
    myBlocs.push_back(std::make_unique<CIV_UndoBloc>(
        getAddress(), node ? node->getAddress() : MSG_Address(), blocType, sendNow, label));
}

// Both arguments are ignored, since the bloc on the stack knows how it was opened. An end without
// a begin does nothing.
void
CIV_OverlayObject::endBloc(int, bool)
{
    if (!myBlocs.empty())
        myBlocs.pop_back();
}

void
CIV_OverlayObject::beginDragBloc(bool sendNow, const char *label)
{
    beginBloc(OP_BlocType::CONTINUOUS, sendNow, label);
    myDragging = true;
}

void
CIV_OverlayObject::endDragBloc(bool sendNow)
{
    endBloc(OP_BlocType::CONTINUOUS, sendNow);
    myDragging = false;
}
