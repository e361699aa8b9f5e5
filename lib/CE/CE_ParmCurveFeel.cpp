/*
 * Ties a curve to a node's parameter by address and id, so the node is looked up again at each use
 * and may vanish in between. setParm moves the binding and the listening together and has the
 * derived feel load its curve; the node's messages later refresh the name or end the listening.
 * The press state kept here (picked key, drag mode, handle starts) is filled by a press and read
 * by the drags that follow it.
 */
#include "CE_ParmCurveFeel.h"

#include "CE_CurveLook.h"
#include "CE_State.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "PRM_Base.h"
#include "RE_Event.h"
#include "SI_Button.h"
#include "SI_MenuStrip.h"
#include "SI_Notify.h"
#include "UI_MenuPopper.h"
#include "UT_Color.h"

typedef MSG_Handlers<CE_ParmCurveFeel> Handlers;

const MSG_Handlers<CE_ParmCurveFeel> CE_ParmCurveFeel::theHandlers = {
    Handlers::on<&CE_ParmCurveFeel::onNodeDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    Handlers::on<&CE_ParmCurveFeel::onNodeRenamed>(OP_Notify::getTable(),
                                                   OP_NOTIFY_LIST_ITEM_RENAMED),
    Handlers::on<&CE_ParmCurveFeel::onNodeRenamed>(OP_Notify::getTable(),
                                                   OP_NOTIFY_EXTRA_RENAMED),
};

CE_ParmCurveFeel::CE_ParmCurveFeel(CE_State *state, int colorIndex) : myState(state)
{
    setPickRendered(true);
    if (myState)
        setLook(new CE_CurveLook(this, &myState->getViewport(), UT_Color(), colorIndex));
}

CE_ParmCurveFeel::~CE_ParmCurveFeel()
{
    // The lookup can come back null, so a node that is already gone is skipped.
    if (myListening)
        if (OP_Node *node = getNode())
            node->removeListener(getAddress());
    delete myPopper;
    myPopper = nullptr;
    delete myMenu;
    myMenu = nullptr;
    myItems.clear();
}

OP_Node *
CE_ParmCurveFeel::getNode() const
{
    return myNode.isNull() ? nullptr : OP_Node::lookup(myNode);
}

void
CE_ParmCurveFeel::notifyState()
{
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
}

void
CE_ParmCurveFeel::readName()
{
    myName = "";
    OP_Node *node = getNode();
    if (PRM_Base *parm = node ? node->findParm(PRM_Id(myParm)) : nullptr)
        parm->getPath(myName, nullptr);
}

void
CE_ParmCurveFeel::setParm(OP_Node *node, uint32_t parm)
{
    // The old node is left and nodeChanging runs while myNode still names it; after the assignment
    // below, getNode would look up the new one.
    if (myListening)
        if (OP_Node *old = getNode())
            old->removeListener(getAddress());
    myListening = false;
    nodeChanging();
    myParm = parm;
    myNode = node ? node->getAddress() : MSG_Address();
    readName();
    reloadFromNode();
    if (node)
    {
        node->addListener(getAddress());
        myListening = true;
    }
}

MSG_Message *
CE_ParmCurveFeel::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return CE_AbsCurve::handleMessage(msg); });
}

void
CE_ParmCurveFeel::onNodeDeleted(const OP_Notify &)
{
    // The node goes with its listener list.
    myListening = false;
}

void
CE_ParmCurveFeel::onNodeRenamed(const OP_Notify &)
{
    readName();
    refresh(UI_REFRESH_POSTED);
}

void
CE_ParmCurveFeel::toCurve(RE_Event &event, float &frame, float &value) const
{
    frame = value = 0.0f;
    if (myState)
        myState->getViewport().fromPixel(event.getX(), event.getY(), frame, value);
}

bool
CE_ParmCurveFeel::holdsGrab() const
{
    return getGrabFeel() == this;
}

void
CE_ParmCurveFeel::startHandleDrag(int kind, int index)
{
    myPicked = index;
    myDragMode = kind == CE_CurveLook::PICK_OUT_HANDLE ? DRAG_HANDLE1 : DRAG_HANDLE2;
    // Segment i runs from key i to key i + 1, so the out handle of key 3 lies on segment 3 and its
    // in handle on segment 2.
    CEhandleStart(getSegmentInterp(myDragMode == DRAG_HANDLE1 ? index : index - 1),
                  myDragMode == DRAG_HANDLE1, myHandleStart1, myHandleStart2);
}

void
CE_ParmCurveFeel::dragHandle(FC_Interp *segment, float df, float dv)
{
    const bool first = myDragMode == DRAG_HANDLE1;
    const int at = first ? myPicked : myPicked - 1;
    float f0, f1, v;
    getKey(at, f0, v);
    getKey(at + 1, f1, v);
    // Only the frames of the two keys matter: 10 and 25 give a segment length of 15. The offsets
    // count from the press, as do the handle starts, so repeated drags do not add up.
    CEdragHandle(segment, first, myHandleStart1, myHandleStart2, f1 - f0, df, dv);
}

void
CE_ParmCurveFeel::enableItem(int row, bool on)
{
    // A row may have a null button in myItems; it is skipped, as is a row outside the list.
    if (row >= 0 && size_t(row) < myItems.size() && myItems[size_t(row)])
        myItems[size_t(row)]->setEnabled(on);
}

void
CE_ParmCurveFeel::popupMenu(RE_Event &event, int segment)
{
    myMenuSegment = segment;
    if (!myPopper)
        myPopper = new UI_MenuPopper(this, UI_MenuPopper::AT_POINTER);
    if (!myPopper->isOpen())
    {
        myDragMode = DRAG_MENU;
        myPopper->popup(myMenu, event);
    }
}

void
CE_ParmCurveFeel::rightRelease(RE_Event &event)
{
    if (myPopper)
        myPopper->release(event);
    myDragMode = DRAG_NONE;
}
