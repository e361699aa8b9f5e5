// COP_Network: the underlays and their edits.

#include "COP_Network.h"

#include "COP_Action.h"
#include "COP_ActionNode.h"
#include "COP_Error.h"
#include "COP_NodeLayoutHorizontal.h"
#include "COP_Query.h"
#include "COP_QuerySelection.h"
#include "COP_Reader.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "MSG_Undo.h"
#include "MSG_UndoDisabled.h"
#include "MSG_UndoScope.h"
#include "OP_ActionExport.h"
#include "OP_ActionInputOutput.h"
#include "OP_ActionInputSet.h"
#include "OP_ActionSetUnderlay.h"
#include "OP_ActionTarget.h"
#include "OP_ActionUndo.h"
#include "OP_ActionXY.h"
#include "OP_BlocType.h"
#include "OP_Creator.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_NotifySampleRange.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OP_Query.h"
#include "OP_QueryAddUnderlay.h"
#include "OP_QueryClone.h"
#include "OP_QueryCreate.h"
#include "OP_QueryInputOutput.h"
#include "OP_QueryInputSet.h"
#include "OP_QueryReplace.h"
#include "OP_ReturnNodeInputOutput.h"
#include "OP_ReturnTarget.h"
#include "OP_Underlay.h"
#include "OS_FileStream.h"
#include "OS_Stream.h"
#include "PI_PathCache.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FrameRange.h"
#include "UT_QuietErrors.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

// ---------------------------------------------------------------- underlays

int
COP_Network::underlayIndex(const MSG_Address &address) const
{
    // The position in myUnderlays is the stacking order, with 0 at the bottom and the last entry
    // on top, so the index found here doubles as the stacking index. An unknown address gives -1.
    for (size_t k = 0; k < myUnderlays.size(); ++k)
        if (myUnderlays[k]->getAddress() == address)
            return int(k);
    return -1;
}

// Called by each edit once the list or the underlay has been altered, so that a listener looking
// at the network finds the new state. It also marks the network as changed.
void
COP_Network::notifyUnderlay(int code, const MSG_Address &address)
{
    interface().postToListeners(new OP_NotifyTarget(getAddress(), code, address));
    setChanged();
}

OP_Underlay *
COP_Network::getUnderlay(int k) const
{
    // A negative index is rejected before the cast to size_t, which would turn it into a huge
    // number. The pointer returned stays owned by the network.
    return k >= 0 && size_t(k) < myUnderlays.size() ? myUnderlays[size_t(k)].get() : nullptr;
}

OP_Underlay *
COP_Network::findUnderlay(const char *name) const
{
    if (!name)
        return nullptr;
    for (const auto &underlay : myUnderlays)
        if (underlay->getName().compare(name) == 0)
            return underlay.get();
    return nullptr;
}

OP_Underlay *
COP_Network::findUnderlayByPath(const char *path) const
{
    std::vector<UT_CharString> parts = splitPath(path);
    const COP_Network *at = this;
    // All parts but the last name nested networks. For the parts a, b and note, it steps into
    // child a, then into its child b, and looks for the underlay note there. Writing k + 1 < size
    // keeps an empty list from wrapping below zero.
    for (size_t k = 0; k + 1 < parts.size(); ++k)
    {
        at = dynamic_cast<const COP_Network *>(at->findChild(parts[k].buffer()));
        if (!at)
            return nullptr;
    }
    return parts.empty() ? nullptr : at->findUnderlay(parts.back().buffer());
}

OP_Underlay *
COP_Network::addUnderlay(const OP_QueryAddUnderlay &query)
{
    // A missing name and an empty one both start from "underlay1". The name then goes through the
    // same uniqueness step as the names of child nodes.
    UT_CharString name(query.hasName() && !query.getName().isEmpty() ? query.getName().buffer()
                                                                     : "underlay1");
    makeUniqueChildName("", name);
    std::unique_ptr<OP_Underlay> made(new OP_Underlay(name.buffer()));
    if (query.hasText())
        made->setText(query.getText().buffer());
    if (query.hasSize())
        made->setSize(query.getWidth(), query.getHeight());
    if (query.hasOffset())
        made->setXY(query.getXOffset(), query.getYOffset());
    if (query.hasColorIndex())
        made->setColorIndex(int(query.getColorIndex()));
    // A stacking index beyond the count puts it on top.
    size_t at = myUnderlays.size();
    // With three underlays, index 1 inserts below the former second one and moves it and the third
    // up; an index of 3 or 7 ends up at 3, the end of the list.
    if (query.hasStackingIndex() && query.getStackingIndex() < at)
        at = query.getStackingIndex();
    // The raw pointer is taken before the move, as made is empty once the list owns the underlay.
    OP_Underlay *underlay = made.get();
    myUnderlays.insert(myUnderlays.begin() + long(at), std::move(made));
    {
        MSG_UndoScope block("new underlay");
        // The undo is a removal by address, so the underlay has to exist first. Without an undo
        // object no action is allocated.
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(getAddress(),
                          new OP_ActionTarget(getAddress(), OP_ACTION_REMOVE_UNDERLAY,
                                              underlay->getAddress()));
    }
    notifyUnderlay(OP_NOTIFY_UNDERLAY_ADDED, underlay->getAddress());
    return underlay;
}

bool
COP_Network::removeUnderlay(const MSG_Address &address)
{
    int k = underlayIndex(address);
    if (k < 0)
        return false;
    const OP_Underlay &u = *myUnderlays[size_t(k)];
    // The inverse is an add request that carries every property, so an undo can build the underlay
    // anew. It must be filled before the erase, which destroys the object u refers to.
    auto *inverse = new OP_QueryAddUnderlay(getAddress(), OP_QUERY_ADD_UNDERLAY);
    inverse->setName(u.getName().buffer());
    inverse->setText(u.getText().buffer() ? u.getText().buffer() : "");
    inverse->setSize(u.getWidth(), u.getHeight());
    inverse->setOffset(u.getX(), u.getY());
    inverse->setColorIndex(unsigned(u.getColorIndex()));
    // Keeping the old index puts a restored underlay back between its former neighbours instead of
    // on top.
    inverse->setStackingIndex(unsigned(k));
    {
        MSG_UndoScope block("remove underlay");
        // The inverse is handed to the undo when there is one; otherwise nobody takes it and it is
        // deleted here.
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(getAddress(), inverse);
        else
            delete inverse;
    }
    // The parameter is a reference and may belong to the very underlay being erased, so the
    // notification uses a copy.
    MSG_Address gone = address;
    myUnderlays.erase(myUnderlays.begin() + k);
    notifyUnderlay(OP_NOTIFY_UNDERLAY_REMOVED, gone);
    return true;
}

bool
COP_Network::setUnderlay(const OP_ActionSetUnderlay &action)
{
    int k = underlayIndex(action.getNode());
    if (k < 0)
        return false;
    OP_Underlay &u = *myUnderlays[size_t(k)];
    // The inverse records just the properties this action sets, with their values from before the
    // edit, so it must be complete before the first setter runs. Moving an underlay from (10, 20)
    // to (30, 40) stores the offset (10, 20) and leaves text, size and colour out, so undoing the
    // move does not touch them.
    auto *inverse = new OP_ActionSetUnderlay(getAddress(), OP_ACTION_SET_UNDERLAY, u.getAddress());
    if (action.hasText())
        inverse->setText(u.getText().buffer() ? u.getText().buffer() : "");
    if (action.hasSize())
        inverse->setSize(u.getWidth(), u.getHeight());
    if (action.hasOffset())
        inverse->setOffset(u.getX(), u.getY());
    if (action.hasColorIndex())
        inverse->setColorIndex(unsigned(u.getColorIndex()));
    {
        MSG_UndoScope block("underlay move");
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(getAddress(), inverse);
        else
            delete inverse;
    }
    // A null text buffer is stored as an empty text.
    if (action.hasText())
        u.setText(action.getText().buffer() ? action.getText().buffer() : "");
    if (action.hasSize())
        u.setSize(action.getWidth(), action.getHeight());
    if (action.hasOffset())
        u.setXY(action.getXOffset(), action.getYOffset());
    if (action.hasColorIndex())
        u.setColorIndex(int(action.getColorIndex()));
    notifyUnderlay(OP_NOTIFY_UNDERLAY_CHANGED, u.getAddress());
    return true;
}

bool
COP_Network::lowerUnderlay(const MSG_Address &address)
{
    int k = underlayIndex(address);
    // One test covers two cases: -1 for an unknown address and 0 for an underlay already at the
    // bottom. Both return false with no undo recorded and no notification.
    if (k <= 0)
        return false;
    {
        MSG_UndoScope block("lower underlay");
        // The inverse of lowering is raising the same address. It names the underlay and not an
        // index, since the index changes with the swap.
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(getAddress(), new OP_ActionTarget(getAddress(),
                                                            OP_ACTION_RAISE_UNDERLAY, address));
    }
    // Only the two neighbours trade places: lowering index 2 moves it to 1 and the former 1 to 2.
    // The unique pointers are swapped, so the underlays themselves stay where they are in memory
    // and pointers to them remain valid.
    std::swap(myUnderlays[size_t(k)], myUnderlays[size_t(k - 1)]);
    notifyUnderlay(OP_NOTIFY_UNDERLAY_LOWERED, address);
    return true;
}

bool
COP_Network::raiseUnderlay(const MSG_Address &address)
{
    int k = underlayIndex(address);
    // The top underlay cannot rise, and this test also keeps k + 1 inside the list for the swap
    // below. With three underlays, index 1 may rise to 2, while index 2 is refused.
    if (k < 0 || size_t(k) + 1 >= myUnderlays.size())
        return false;
    {
        MSG_UndoScope block("raise underlay");
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(getAddress(), new OP_ActionTarget(getAddress(),
                                                            OP_ACTION_LOWER_UNDERLAY, address));
    }
    std::swap(myUnderlays[size_t(k)], myUnderlays[size_t(k + 1)]);
    notifyUnderlay(OP_NOTIFY_UNDERLAY_RAISED, address);
    return true;
}
