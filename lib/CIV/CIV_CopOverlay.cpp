/*
 * Binds a viewer overlay to the node behind the viewer's current image and carries edits and
 * notices between the two. attachSource finds the node, listens to it and remembers its address;
 * handleMessage then sends the node's notices and the user's actions to small handlers. Edits
 * leave through setParm or deliver, grouped by a stack of undo blocs that beginBloc pushes and
 * endBloc pops. A held node, set for the length of one edit, takes the place of the remembered
 * address in all of these.
 */
#include "CIV_CopOverlay.h"

#include "CIV_OverlayObject.h"
#include "CIV_ParmChange.h"
#include "CIV_State.h"
#include "CIV_UndoBloc.h"
#include "IV_OverlayCreator.h"
#include "COPUI_CopyPaste.h"
#include "COPUI_ImgSource.h"
#include "IS_ImgGenerator.h"
#include "MSG_Message.h"
#include "OP_BlocType.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyBloc.h"
#include "OP_Operator.h"
#include "UI_Action.h"
#include "UI_ActionDirection.h"
#include "UI_Settings.h"

#include <cstring>

namespace {
typedef MSG_Handlers<CIV_CopOverlay> Handlers;
}

const MSG_Handlers<CIV_CopOverlay> CIV_CopOverlay::theHandlers = {
    Handlers::on<&CIV_CopOverlay::onBlocBegin>(OP_Notify::getTable(), OP_NOTIFY_BLOC_BEGIN),
    Handlers::on<&CIV_CopOverlay::onBlocEnd>(OP_Notify::getTable(), OP_NOTIFY_BLOC_END),
    Handlers::on<&CIV_CopOverlay::onNodeDeleted>(OP_Notify::getTable(), OP_NOTIFY_DELETED),
    Handlers::on<&CIV_CopOverlay::onGroupReplaced>(OP_Notify::getTable(),
                                                   OP_NOTIFY_GROUP_REPLACED),
    // The node's other notices end here.
    Handlers::endsHere<&CIV_CopOverlay::onOtherNodeNotice>(OP_Notify::getTable()),
    Handlers::on<&CIV_CopOverlay::onCut>(UI_Action::getTable(), UI_Action::CUT),
    Handlers::on<&CIV_CopOverlay::onCopy>(UI_Action::getTable(), UI_Action::COPY),
    Handlers::on<&CIV_CopOverlay::onPaste>(UI_Action::getTable(), UI_Action::PASTE),
    Handlers::on<&CIV_CopOverlay::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
    Handlers::on<&CIV_CopOverlay::onNudge>(UI_Action::getTable(), UI_Action::NUDGE),
};

CIV_CopOverlay::CIV_CopOverlay(IV_State *state, const IV_OverlayCreator *creator)
    : IV_Overlay(state, creator)
{
    if (creator)
        setOverlayName(creator->getName());
}

// Blocs are popped from the back so that nested ones close innermost first, an order the vector's
// own destruction does not promise. This happens before unbind, while the node's address is still
// known.
CIV_CopOverlay::~CIV_CopOverlay()
{
    while (!myBlocs.empty())
        myBlocs.pop_back();
    unbind();
}

CIV_State *
CIV_CopOverlay::getCivState() const
{
    // Null when there is no state or it is not a CIV_State, so callers have to test the result.
    return dynamic_cast<CIV_State *>(getState());
}

OP_Node *
CIV_CopOverlay::getNode() const
{
    // The bound node is looked up by address at each call and no pointer to it is kept between
    // edits. Callers must expect null.
    return myHeld ? myHeld : OP_Node::lookup(myNode);
}

void
CIV_CopOverlay::unbind()
{
    if (OP_Node *node = getNode())
        node->removeListener(getAddress());
    // The address is cleared even when the lookup finds no node, so the overlay ends up unbound
    // either way.
    myNode = MSG_Address();
}

bool
CIV_CopOverlay::attachSource(IS_ImgSource *source)
{
    if (!IV_Overlay::attachSource(source))
        return false;
    // Saved before unbind clears it, so that the comparison below can tell a new node from the
    // same one attached again. From here on, an early return leaves the overlay unbound.
    const MSG_Address before = myNode;
    unbind();
    IV_State *state = getState();
    if (!state)
        return false;
    IS_ImgGenerator *generator = state->getImageGenerator(-1);
    auto *nodeSource =
        generator ? dynamic_cast<COPUI_ImgSource *>(generator->getSource()) : nullptr;
    OP_Node *node = nodeSource ? nodeSource->getNode() : nullptr;
    if (!node)
        return false;
    node->addListener(getAddress());
    myNode = node->getAddress();
    // The overlay is already bound when the types are compared. For a node of another type the
    // result is false, but the overlay goes on listening until it is unbound, attached again or
    // destroyed.
    const bool sameType =
        node->getOperator() && node->getOperator()->getName().compare(getOverlayName()) == 0;
    // Attaching the same node again gives an equal address and does not count as a change.
    if (myNode != before)
        nodeChanged();
    return sameType;
}

void
CIV_CopOverlay::nodeChanged()
{
}

void
CIV_CopOverlay::setParm(const PRM_Id &parm, const UT_Value &value, const UT_Frame &time,
                        bool sendNow)
{
    deliver(CIV_ParmChange::parmRequest(getAddress(), getNode(), getCivState(), parm, value, time),
            sendNow);
}

void
CIV_CopOverlay::deliver(MSG_Message *msg, bool sendNow)
{
    CIV_UndoBloc::deliver(getAddress(), myHeld, getNode(), msg, sendNow);
}

void
CIV_CopOverlay::beginBloc(int blocType, bool sendNow, const char *label)
{
    // With a held node the bloc is built on the node itself and sendNow plays no part; otherwise
    // it is built on the node's address.
    if (myHeld)
    {
        myBlocs.push_back(std::make_unique<CIV_UndoBloc>(getAddress(), *myHeld, blocType, label));
        return;
    }
    OP_Node *node = getNode();
    // Without a node the bloc gets a null address but is still pushed. Each begin then has its own
    // entry, and the matching endBloc cannot close an outer bloc by mistake.
    myBlocs.push_back(std::make_unique<CIV_UndoBloc>(
        getAddress(), node ? node->getAddress() : MSG_Address(), blocType, sendNow, label));
}

// Both arguments are ignored: destroying the last CIV_UndoBloc closes it, and that object already
// knows how it was opened.
void
CIV_CopOverlay::endBloc(int, bool)
{
    if (!myBlocs.empty())
        myBlocs.pop_back();
}

void
CIV_CopOverlay::nudge(float dx, float dy)
{
    OP_Node *node = getNode();
    if (!node)
        return;
    // Held before beginBloc so that the bloc is built on this very node, and released only after
    // endBloc, because the bloc was given a reference to it.
    holdNode(node);
    beginBloc(OP_BlocType::PARM, true, "nudge");
    // Children that are not CIV_OverlayObject are passed over.
    for (UI_Feel *child : getChildren())
        if (auto *object = dynamic_cast<CIV_OverlayObject *>(child))
            object->nudgeThrough(*node, dx, dy);
    endBloc(OP_BlocType::PARM, true);
    holdNode(nullptr);
}

MSG_Message *
CIV_CopOverlay::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the base class for messages the table does not finish.
    return theHandlers.handle(*this, msg, [&] { return IV_Overlay::handleMessage(msg); });
}

// Only the notices of the overlay's node are taken; the others go on.
bool
CIV_CopOverlay::fromNode(const OP_Notify &note) const
{
    // The null test keeps an unbound overlay from matching a notice whose sender address is null
    // as well.
    return !myNode.isNull() && note.getSender() == myNode;
}

// A parameter bloc (type 0) of the node is followed.
bool
CIV_CopOverlay::onBlocBegin(const OP_NotifyBloc &note)
{
    if (!fromNode(note))
        return false;
    // Blocs of other types from the node are taken too, but leave myInBloc as it was.
    if (note.getBlocType() == OP_BlocType::PARM)
        myInBloc = true;
    return true;
}

bool
CIV_CopOverlay::onBlocEnd(const OP_NotifyBloc &note)
{
    if (!fromNode(note))
        return false;
    if (note.getBlocType() == OP_BlocType::PARM)
        myInBloc = false;
    return true;
}

bool
CIV_CopOverlay::onNodeDeleted(const OP_Notify &note)
{
    if (!fromNode(note))
        return false;
    // Clearing the address also makes later notices from that sender fail fromNode.
    unbind();
    return true;
}

bool
CIV_CopOverlay::onGroupReplaced(const OP_Notify &note)
{
    if (!fromNode(note))
        return false;
    // The binding stays; only the virtual nodeChanged runs, as after attaching a different node.
    nodeChanged();
    return true;
}

bool
CIV_CopOverlay::onOtherNodeNotice(const OP_Notify &note)
{
    return fromNode(note);
}

// The clipboard requests act on the node's parameters; without a node or a
// clipboard, or when the clipboard did nothing, they go on.

bool
CIV_CopOverlay::onCut(const UI_Action &)
{
    OP_Node *node = getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    return node && clipboard && clipboard->cutParms(node);
}

bool
CIV_CopOverlay::onCopy(const UI_Action &)
{
    OP_Node *node = getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    return node && clipboard && clipboard->copyParms(node);
}

bool
CIV_CopOverlay::onPaste(const UI_Action &)
{
    OP_Node *node = getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    return node && clipboard && clipboard->pasteParms(node);
}

bool
CIV_CopOverlay::onDelete(const UI_Action &)
{
    OP_Node *node = getNode();
    COPUI_CopyPaste *clipboard = COPUI_CopyPaste::get();
    return node && clipboard && clipboard->deleteParms(node);
}

void
CIV_CopOverlay::onNudge(const UI_ActionDirection &action)
{
    nudgeStep(action.getDirection(), action.getLarge());
}

// Turns a direction into a signed offset with y growing upwards. Without settings the steps are 4
// and 1, so a large RIGHT calls nudge(4, 0) and a small DOWN calls nudge(0, -1). An unknown
// direction moves nothing.
void
CIV_CopOverlay::nudgeStep(int direction, bool large)
{
    const UI_Settings *settings = UI_Settings::get();
    float step = large ? 4.0f : 1.0f;
    if (settings)
        step = large ? settings->getNudgeSizeLarge() : settings->getNudgeSizeSmall();
    switch (direction)
    {
    case UI_Action::UP:
        nudge(0.0f, step);
        break;
    case UI_Action::DOWN:
        nudge(0.0f, -step);
        break;
    case UI_Action::LEFT:
        nudge(-step, 0.0f);
        break;
    case UI_Action::RIGHT:
        nudge(step, 0.0f);
        break;
    default:
        break;
    }
}
