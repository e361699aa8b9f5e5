/*
 * Lets a plug-in change a node through the list and node pointers kept by the base. The parameter
 * calls find their entry by name and use dynamic_cast to pick the kinds they can handle, while the
 * input and list-group calls go through the node. Refusals come back as false.
 */
#include "OP_SetEvalContext.h"

#include "OP_ActionParmOneItem.h"
#include "OP_ActionParmTwoIndices.h"
#include "OP_Error.h"
#include "OP_Node.h"
#include "OP_QueryParmAdd.h"
#include "PRM_Binary.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_PlaceHolder.h"
#include "PRM_SampleRemap.h"
#include "UT_FrameRange.h"
#include "UT_Value.h"

#include <cstdint>
#include <memory>

OP_SetEvalContext::~OP_SetEvalContext() = default;

bool
OP_SetEvalContext::setParmValue(const UT_Value &value, const char *name, const UT_Frame &time,
                                bool notify)
{
    if (!myNode)
        return false;
    PRM_Base *found = entry(myList, name);
    if (auto *parm = dynamic_cast<PRM_Parm *>(found))
    {
        if (!myKeyFlag)
        {
            // Without the key flag an animated parameter takes a value only at an existing key:
            // with keys at 1 and 10, frame 5 is refused and frame 10 goes on to setValue.
            if (parm->isAnimated() && !parm->isKeyAt(time))
                return false;
            return parm->setValue(value, time, notify, true);
        }
        // With the key flag a user-set parameter gets a new key where it has none, even if it was
        // not animated before. One that is not user-set, or has a key at this frame, takes the
        // plain value.
        if (parm->isUserSet() && !parm->isKeyAt(time))
            return parm->setKey(value, time, notify);
        return parm->setValue(value, time, notify, true);
    }
    if (auto *holder = dynamic_cast<PRM_PlaceHolder *>(found))
    {
        // A place holder keeps text alone, so time and notify play no part. A null string becomes
        // empty text, and other types are converted first.
        if (value.getType() == UT_Value::STRING)
            holder->setText(value.getString() ? value.getString() : "");
        else
        {
            UT_CharString text;
            value.toString(text, false);
            holder->setText(text);
        }
        return true;
    }
    // An unknown name ends here too, since dynamic_cast of null gives null.
    return false;
}

bool
OP_SetEvalContext::setBinaryParm(const void *data, int64_t size, int flag, const char *name)
{
    auto *binary = dynamic_cast<PRM_Binary *>(entry(myList, name));
    // A size the parameter cannot hold is refused rather than cut short.
    if (!binary || size < 0 || uint64_t(size) > UINT32_MAX || (!data && size > 0))
        return false;
    // The flag keeps its low 8 bits: 257 arrives as 1.
    return binary->setBinary(data, uint32_t(size), (unsigned char)flag);
}

bool
OP_SetEvalContext::setSequenceParmRange(int start, int end)
{
    auto *remap = dynamic_cast<PRM_SampleRemap *>(entry(myList, "sequence_range"));
    if (!remap)
        return false;
    UT_FrameRange range;
    range.setStartEnd(UT_Frame(float(start)), UT_Frame(float(end)));
    return remap->setFrameRange(range, true);
}

bool
OP_SetEvalContext::enableParm(bool enable, const char *name)
{
    // No list counts as success, but a name missing from an existing list fails.
    if (!myList)
        return true;
    PRM_Base *found = entry(myList, name);
    if (!found)
        return false;
    found->setFlag(PRM_Base::FLAG_ENABLED, enable);
    return true;
}

bool
OP_SetEvalContext::canSetParameter(const char *name, const UT_Frame &time)
{
    if (!myNode || !myList)
        return false;
    // The key flag settles the answer before the name is looked up.
    if (myKeyFlag)
        return true;
    auto *parm = dynamic_cast<PRM_Parm *>(entry(myList, name));
    if (!parm)
        return false;
    if (parm->isUserSet() && parm->isAnimated())
        return parm->isKeyAt(time);
    return true;
}

bool
OP_SetEvalContext::getNumInputs(int &count)
{
    // Without a node the count is 0 and the call still succeeds.
    count = myNode ? int(myNode->getNumConnectedInputs()) : 0;
    return true;
}

bool
OP_SetEvalContext::addInput()
{
    return myNode && myNode->appendInput();
}

bool
OP_SetEvalContext::removeInput(int index)
{
    // The sign is tested before the cast, which would turn -1 into a huge index.
    return myNode && index >= 0 && myNode->removeInput(unsigned(index));
}

bool
OP_SetEvalContext::addVarListGroup(const char *listName, const char *second)
{
    if (!myNode || !listName)
        return false;
    OP_QueryParmAdd query(MSG_Address(), OP_QUERY_ADD_LIST_PARM, listName,
                          second ? second : "");
    // The node answers with the new group's id when it made one.
    std::unique_ptr<MSG_Message> reply(myNode->handleMessage(&query));
    return reply != nullptr;
}

bool
OP_SetEvalContext::removeVarListGroup(const char *listName, int index)
{
    if (!myNode || !listName || index < 0)
        return false;
    PRM_List *list = myNode->getParmList(listName);
    PRM_Base *item = list ? list->getParm(unsigned(index)) : nullptr;
    if (!item)
        return false;
    // Copied because the action may destroy the item, and the id is needed afterwards to see
    // whether it is gone.
    const PRM_Id id = item->getId();
    OP_ActionParmOneItem action(MSG_Address(), OP_ACTION_DELETE_LIST_PARM, list->getId(), id);
    // The reply is deleted unread; a null one does no harm. Success is judged by the list itself.
    delete myNode->handleMessage(&action);
    return list->findById(id) == nullptr;
}

bool
OP_SetEvalContext::moveVarListGroup(const char *listName, int from, int to)
{
    if (!myNode || !listName || from < 0 || to < 0)
        return false;
    PRM_List *list = myNode->getParmList(listName);
    if (!list)
        return false;
    // The node's own answer, with the error its message handler reports.
    if (myNode->moveListItem(list->getId(), unsigned(from), unsigned(to)))
        return true;
    myNode->error(OP_Error::PARM_MOVE_ITEM);
    return false;
}

PI_EvalContext *
OP_SetEvalContext::clone() const
{
    // The clone shares the list and node pointers with this context, and the caller must delete
    // it.
    return new OP_SetEvalContext(myList, myNode, false);
}
