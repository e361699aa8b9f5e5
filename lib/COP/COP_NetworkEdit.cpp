// COP_Network: editing: the edit messages' handlers, create, delete, restore, replace and clone.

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

namespace {

// A bloc of one type open on a node for the guard's lifetime.
class BlocScope
{
public:
    // With open false the guard holds no node and both ends do nothing, so a caller can make the
    // bloc conditional without a second code path.
    BlocScope(OP_Base *node, int type, const char *label, bool open = true)
        : myNode(open ? node : nullptr), myType(type)
    {
        if (myNode)
            myNode->beginBloc(myType, label);
    }
    // Ending the bloc in the destructor keeps begin and end paired on every early return of the
    // edit methods below.
    ~BlocScope()
    {
        if (myNode)
            myNode->endBloc(myType);
    }
    // A copy would end the same bloc a second time.
    BlocScope(const BlocScope &) = delete;
    BlocScope &operator=(const BlocScope &) = delete;

private:
    // Null when no bloc was opened.
    OP_Base *myNode;
    int myType;
};

} // namespace

// ---------------------------------------------------------------- handlers

void
COP_Network::onExplodeSubnet(const COP_ActionNode &action)
{
    explodeGroup(action.getNode());
}

MSG_Message *
COP_Network::onCreateSubnet(const COP_QuerySelection &query)
{
    // The reply is null when no group was made.
    OP_Node *made = groupSelection(query.getSelection());
    return made ? new OP_ReturnTarget(getAddress(), OP_RETURN_NODE_ADDRESS, made->getAddress())
                : nullptr;
}

void
COP_Network::onDelete(const OP_ActionTarget &action)
{
    // A node that is not a child of this group is left alone.
    if (OP_Node *node = messageChild(action.getNode()))
        deleteNode(node);
}

void
COP_Network::onRemoveUnderlay(const OP_ActionTarget &action)
{
    removeUnderlay(action.getNode());
}

void
COP_Network::onLowerUnderlay(const OP_ActionTarget &action)
{
    lowerUnderlay(action.getNode());
}

void
COP_Network::onRaiseUnderlay(const OP_ActionTarget &action)
{
    raiseUnderlay(action.getNode());
}

void
COP_Network::onConnect(const OP_ActionInputSet &a)
{
    // Both ends are children of this group: a connection across its border
    // goes through its exported inputs and outputs. A source that is gone
    // leaves the input empty (undo records name sources that undo brings
    // back later).
    OP_Node *node = OP_Node::lookup(a.getNode());
    OP_Node *source = OP_Node::lookup(a.getSource());
    if (node && (!isChild(node) || (source && !isChild(source))))
    {
        UT_CharString name;
        (isChild(node) ? source : node)->getFullPath(name);
        error(OP_Error::NODE_NOT_FOUND, name.buffer() ? name.buffer() : "");
    }
    else if (node && a.getInput() >= 0 && a.getOutput() >= 0)
        node->setInput(unsigned(a.getInput()), source, unsigned(a.getOutput()));
}

// The index arrives signed, so a negative one is refused before the cast: -1 would otherwise
// become a huge unsigned position. The same test guards the other handlers that cast an index.
void
COP_Network::onRemoveInput(const OP_ActionInputOutput &a)
{
    if (OP_Node *node = OP_Node::lookup(a.getNode()))
        if (a.getIndex() >= 0)
            node->removeInput(unsigned(a.getIndex()));
}

void
COP_Network::onRemoveOutput(const OP_ActionInputOutput &a)
{
    if (OP_Node *node = OP_Node::lookup(a.getNode()))
        if (a.getIndex() >= 0)
            node->removeOutput(unsigned(a.getIndex()));
}

// Exports or hides one input of a node. Undo is the same action with the flag reversed. A negative
// index or a node that is gone changes nothing.
void
COP_Network::onExportInput(const OP_ActionExport &a)
{
    OP_Node *node = OP_Node::lookup(a.getNode());
    if (!node || a.getIndex() < 0)
        return;
    unsigned i = unsigned(a.getIndex());
    bool flag = a.getExported();
    {
        // Exporting the position just past the last input first appends that input, as long as the
        // node's maximum allows it; a negative maximum means no limit. With 2 inputs, index 2 asks
        // for a third. The append is not recorded, so undo takes back the flag and not the added
        // input.
        MSG_UndoDisabled off;
        int max = node->getMaxInputs();
        if (flag && i >= node->getNumInputs() && (max < 0 || i < unsigned(max)))
            node->appendInput();
    }
    // Tested before the undo block opens, so a request that changes nothing leaves no undo entry.
    // It also catches an index that is still out of range after the append.
    if (i >= node->getNumInputs() || node->isInputExported(i) == flag)
        return;
    MSG_UndoScope block("export input");
    node->exportInput(i, flag);
    if (MSG_Undo *undo = MSG_Undo::get())
        undo->addUndo(getAddress(), new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_INPUT,
                                                        node->getAddress(), int(i), !flag));
}

// Unlike the input case, no output is appended here: an index past the last output is ignored.
void
COP_Network::onExportOutput(const OP_ActionExport &a)
{
    OP_Node *node = OP_Node::lookup(a.getNode());
    if (!node || a.getIndex() < 0)
        return;
    unsigned k = unsigned(a.getIndex());
    bool flag = a.getExported();
    if (k >= node->getNumOutputs() || node->isOutputExported(k) == flag)
        return;
    {
        // The inverse is recorded first and its block closed; the change itself then runs with
        // recording off, so the reversed flag is the one record of this export.
        MSG_UndoScope block("export output");
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(getAddress(), new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT,
                                                            node->getAddress(), int(k), !flag));
    }
    MSG_UndoDisabled off;
    node->exportOutput(k, flag);
}

// The receiver of a reply owns it and deletes it, so a new message is made for each call.
MSG_Message *
COP_Network::madeReply(OP_Node *made) const
{
    return made ? new OP_ReturnTarget(getAddress(), OP_RETURN_NODE_ADDRESS, made->getAddress())
                : nullptr;
}

// The reply repeats the index asked for. Null tells the sender that the node is gone or that it
// refused the insertion.
MSG_Message *
COP_Network::onAddInput(const OP_QueryInputSet &q)
{
    if (OP_Node *node = OP_Node::lookup(q.getNode()))
        if (node->insertInput(q.getInput(), OP_Node::lookup(q.getSource()), q.getOutput()))
            return new OP_ReturnNodeInputOutput(getAddress(), OP_RETURN_NODE_INPUT,
                                                q.getInput());
    return nullptr;
}

MSG_Message *
COP_Network::onAddUnderlay(const OP_QueryAddUnderlay &q)
{
    if (OP_Underlay *underlay = addUnderlay(q))
        return new OP_ReturnTarget(getAddress(), OP_RETURN_UNDERLAY_ADDRESS,
                                   underlay->getAddress());
    return nullptr;
}

MSG_Message *
COP_Network::onAddOutput(const OP_QueryInputOutput &q)
{
    if (OP_Node *node = OP_Node::lookup(q.getNode()))
        if (node->insertOutput(q.getIndex()))
            return new OP_ReturnNodeInputOutput(getAddress(), OP_RETURN_NODE_OUTPUT,
                                                q.getIndex());
    return nullptr;
}

// Runs for exporting and for hiding alike: the note carries just the port, and the update brings
// the entry list in line with the child's current flag. Notes about nodes that are not children
// are ignored.
void
COP_Network::onInputExported(const OP_NotifyInputOutput &note)
{
    if (OP_Node *child = findChildByAddress(note.getTarget()))
        updateExportedInput(child, note.getIndex());
}

void
COP_Network::onOutputExported(const OP_NotifyInputOutput &note)
{
    if (OP_Node *child = findChildByAddress(note.getTarget()))
        updateExportedOutput(child, note.getIndex());
}

// Entry k stands behind the group's port k, so the entry and the port go together. Erasing only
// one of them would shift every later port onto the wrong child input.
void
COP_Network::onInputRemoved(const OP_NotifyInputOutput &note)
{
    OP_Node *child = findChildByAddress(note.getTarget());
    int k = child ? findEntry(myPorts.getInputs(), child, note.getIndex()) : -1;
    if (k >= 0)
    {
        myPorts.getInputs().erase(myPorts.getInputs().begin() + k);
        removeInput(unsigned(k));
    }
}

// A child's name is part of this group's content, so a rename marks the group itself as changed.
void
COP_Network::onNameChanged(const OP_NotifyTarget &note)
{
    if (findChildByAddress(note.getTarget()))
        setChanged();
}

// Passes a change at one of the group's own ports to the child behind it, in the child's
// numbering: if entry 1 is (child, 0), a change at the group's input 1 reaches that child as a
// change of its input 0.
void
COP_Network::onInputChanged(const OP_NotifyInputOutput &note)
{
    if (note.getTarget() != getAddress() || note.getIndex() >= myPorts.getInputs().size())
        return;
    // The child behind the port reads another input now.
    const Entry &e = myPorts.getInputs()[note.getIndex()];
    // The child first hears that its results are stale, over the full range and with a fresh
    // change stamp, and then which input changed. Both messages live on the stack and are
    // delivered by a direct call; just the replies are deleted.
    OP_NotifySampleRange stale(getAddress(), OP_NOTIFY_OUT_OF_DATE, getAddress(),
                               UTfullFrameRange, nextChangeStamp());
    delete e.first->handleMessage(&stale);
    OP_NotifyInputOutput changed(getAddress(), OP_NOTIFY_INPUT_CHANGED, e.first->getAddress(),
                                 e.second);
    delete e.first->handleMessage(&changed);
}

// The forwarded note keeps the source's address, range and change stamp, so it is still
// recognisable as the same change. The loop does not stop at the first match, because one source
// can feed several ports.
void
COP_Network::onOutOfDate(const OP_NotifySampleRange &note)
{
    // Each child behind a port fed by the node hears of the change.
    for (size_t k = 0; k < myPorts.getInputs().size() && k < getNumInputs(); ++k)
    {
        OP_Connections *source = getInput(unsigned(k));
        if (!source || source->getAddress() != note.getTarget())
            continue;
        OP_NotifySampleRange forward(getAddress(), OP_NOTIFY_OUT_OF_DATE, note.getTarget(),
                                     note.getRange(), note.getChangeStamp());
        delete myPorts.getInputs()[k].first->handleMessage(&forward);
    }
}

// Deletes a child and closes the gap: its consumers are fed from the node behind its input 0.
// Without such a node nothing is transferred. The caller's pointer is dead afterwards.
void
COP_Network::deleteNode(OP_Node *node)
{
    MSG_UndoScope block("node delete");
    OP_Node *source = node->getInputNode(0);
    // Saved before any connection moves, so that the record describes the node as it was still
    // wired.
    node->saveDeleteUndo("node delete");
    if (source)
        transferOutputs(node, source);
    {
        // The record saved above already stands for the removal, so taking the child out must not
        // add another one.
        MSG_UndoDisabled off;
        removeChild(node);
    }
    node->notifyDeleted();
    delete node;
}

// Restores a deleted node by reading its saved text back into this group, then records a delete as
// the redo. The new node has a new address, so the router is told to treat the old addresses as
// aliases of it.
void
COP_Network::onDeleteUndo(const OP_ActionUndo &undo)
{
    const OP_ActionUndo *a = &undo;
    MSG_UndoScope block("delete undo");
    MSG_Queue *queue = MSG_Queue::get();
    // A child of a deleted group came back with the group's text: its own
    // record only re-attaches its old addresses (the node text starts with
    // the node's name; a deleted node leaves no child of its name behind).
    const char *saved = a->getNodeText().getString();
    // The name is whatever stands before the first " = ". For a text that begins "blur1 = ", the
    // separator is found at offset 5 and the first 5 characters give the name blur1.
    if (const char *eq = saved ? std::strstr(saved, " = ") : nullptr)
    {
        UT_CharString name;
        UTunquoteString(name, saved, int(eq - saved));
        OP_Node *existing = name.buffer() ? findChild(name.buffer()) : nullptr;
        if (existing)
        {
            if (queue && queue->getRouter())
                queue->getRouter()->addAliases(existing->getAddress(), a->getAddresses());
            // Returns before a delete is recorded: nothing was created by this call, so there is
            // nothing for its redo to remove.
            return;
        }
    }
    // A copy of the child list from before the read. The reader does not hand back what it made,
    // so the restored nodes are found afterwards as the children missing from this copy.
    OP_NodeChildren before(myChildren.getUnsorted());
    {
        // What reading records (the values and connections it sets) is no
        // inverse of the restore: redo deletes the restored node, below.
        MSG_UndoDisabled off;
        UT_QuietErrors quiet;
        UT_StrStream stream;
        // A null text is read as an empty one.
        const char *text = a->getNodeText().getString();
        stream.setString(text ? text : "");
        COP_Reader reader(this);
        FRD_Reader::readSection(stream, &reader, nullptr, nullptr);
    }
    OP_Node *made = nullptr;
    int count = 0;
    for (OP_Node *child : myChildren.getUnsorted())
        if (std::find(before.begin(), before.end(), child) == before.end())
        {
            made = child;
            ++count;
            if (MSG_Undo *undo = MSG_Undo::get())
                undo->addUndo(getAddress(), new OP_ActionTarget(getAddress(), OP_ACTION_DELETE,
                                                                child->getAddress()));
        }
    // Later undo entries aimed at the deleted node reach the restored one.
    if (count == 1 && queue && queue->getRouter())
        queue->getRouter()->addAliases(made->getAddress(), a->getAddresses());
}

MSG_Message *
COP_Network::onCreate(const OP_QueryCreate &query)
{
    return madeReply(createNode(query));
}

// Makes a node and wires it between an optional upstream output and an optional downstream input.
// With a downstream node just that one connection is rerouted; with only an upstream node, the new
// node is spliced in front of the existing consumers unless the query asks for a branch.
OP_Node *
COP_Network::createNode(const OP_QueryCreate &query)
{
    const OP_QueryCreate *q = &query;
    OP_Node *down = OP_Node::lookup(q->getInputNode());
    OP_Node *up = OP_Node::lookup(q->getOutputNode());
    unsigned downInput = q->getInputIndex();
    unsigned upOutput = q->getOutputIndex();

    MSG_UndoScope block("new node");
    // Opened only when there is a neighbour, so that the layout places the node after it is wired;
    // without one the node is placed at once. Declared after the undo block and so destroyed
    // before it, which keeps the placing inside the same undo step.
    BlocScope location(this, OP_BlocType::LOCATION, "new node", down || up);
    OP_Node *node = q->hasLocation()
                        ? createChild(q->getNodeType().buffer(), q->getNodeName().buffer(), 0u,
                                      q->getX(), q->getY())
                        : createChild(q->getNodeType().buffer(), q->getNodeName().buffer(), 0u);
    if (!node)
        return nullptr;
    // A type that takes no inputs cannot read the upstream node, and one without outputs cannot
    // feed the downstream node; that side of the request is dropped and the node is still made.
    if (node->getMaxInputs() == 0)
        up = nullptr;
    if (node->getMaxOutputs() == 0)
        down = nullptr;

    if (down)
    {
        // True when the downstream input is fed through this group's border and not by a sibling.
        bool exported = down->getParent() == this && downInput < down->getNumInputs() &&
                        down->isInputExported(downInput);
        if (exported && up)
        {
            // The export moves to the new node's input 0, and the group input
            // appended for it is fed from the upstream output.
            down->exportInput(downInput, false);
            node->ensureInput(0);
            node->exportInput(0, true);
            unsigned k = 0;
            if (getNumInputs() > 0 && findEntry(myPorts.getInputs(), node, 0) >= 0)
            {
                k = unsigned(findEntry(myPorts.getInputs(), node, 0));
                setInput(k, up, upOutput);
            }
        }
        else if (up && up->getNumOutputs() > 0)
            node->setInput(0, up, upOutput);
        // A downstream group gets its input connected, nothing across its
        // border.
        node->ensureOutput(0);
        down->setInput(downInput, node, 0);
        return node;
    }
    if (!up)
        return node;
    if (up->getNumOutputs() > 0)
        node->setInput(0, up, upOutput);
    // An output that the upstream node does not have has no group port and no consumers to take
    // over.
    if (upOutput >= up->getNumOutputs())
        return node;

    unsigned position = 0;
    if (up->getParent() == this && findExportedOutput(up, upOutput, position) &&
        node->getNumOutputs() > 0)
    {
        // The new node's output takes the group output's consumers over.
        node->exportOutput(0, true);
        unsigned last = 0;
        // The new entry is appended, so the old port keeps its position while consumers move. If
        // the upstream output was group output 0 of 1, the new node becomes output 1 and the
        // outside consumers are re-fed from 1.
        if (findExportedOutput(node, 0, last))
            refeedOutside(position, this, last);
        // Hidden only after the consumers have moved, because the group's port goes together with
        // the entry. Output 1 of the example then becomes output 0.
        up->exportOutput(upOutput, false);
    }
    if (!q->getBranch() && node->getNumOutputs() > 0)
    {
        const OP_NodeList *list = up->getOutputList(upOutput);
        // Copied because each setInput below changes the upstream node's live consumer list.
        OP_NodeList consumers = list ? *list : OP_NodeList();
        for (OP_Connections *p : consumers)
        {
            // The new node is itself a consumer of the upstream output by now; rerouting it would
            // feed it from itself.
            if (p == node)
                continue;
            // One consumer can read the same output through several inputs, so each input is
            // checked. Exported inputs are left out, since their source is set at the group's
            // border.
            for (unsigned i = 0; i < p->getNumInputs(); ++i)
                if (p->getInputSlot(i) && !p->isInputExported(i) && p->getInput(i) == up &&
                    p->getInputOutputIndex(i) == upOutput)
                    p->setInput(i, node, 0);
        }
    }
    return node;
}

// Works on a copy of the consumer list, which shrinks as inputs are re-fed. Stops at the first
// refused connection; inputs moved before it stay moved.
bool
COP_Network::refeedOutside(unsigned k, OP_Connections *source, unsigned index)
{
    const OP_NodeList *list = getOutputList(k);
    OP_NodeList consumers = list ? *list : OP_NodeList();
    for (OP_Connections *p : consumers)
        for (unsigned i = 0; i < p->getNumInputs(); ++i)
            if (p->getInput(i) == this && p->getInputOutputIndex(i) == k)
                if (!p->setInput(i, source, index))
                    return false;
    return true;
}

// Gives each input of the old node to the same position on the new one. The old node keeps its
// connections, and the result is true even if single connections are refused.
bool
COP_Network::transferInputs(OP_Node *old, OP_Node *node)
{
    for (unsigned i = 0; i < old->getNumInputs(); ++i)
    {
        unsigned output = 0;
        OP_Node *source = old->getInputNode(i, output);
        if (old->isInputExported(i))
        {
            node->exportInput(i, true);
            // Exporting appends a port to the group, so the new one is the last: a group with 2
            // inputs now has 3, and input 3 - 1 = 2 is fed from the old source.
            if (getNumInputs() > 0)
                setInput(getNumInputs() - 1, source, output);
        }
        else if (source)
            node->setInput(i, source, output);
    }
    return true;
}

// Serves both delete, where source is the node that fed old, and replace, where it is the new
// node. Consumers inside the group are moved first, then those behind the group's exported output.
// On false, the moves already made stay.
bool
COP_Network::transferOutputs(OP_Node *old, OP_Node *source)
{
    // With equal output counts output a maps to output a. Otherwise all of them map to k0, the
    // output that old's input 0 reads: deleting a node with one output that reads output 2 of a
    // source with three gives every consumer output 2.
    bool same = old->getNumOutputs() == source->getNumOutputs();
    unsigned k0 = 0;
    if (!same)
        old->getInputNode(0, k0);
    // On delete the new source may lie outside the group (it fed old's
    // exported input 0): the consumers then take the export over, each
    // through a new group input fed from the source.
    bool outside = source->getParent() != this;
    for (unsigned a = 0; a < old->getNumOutputs(); ++a)
    {
        const OP_NodeList *list = old->getOutputList(a);
        // The list is live: re-feeding a consumer takes it out, so the loop always works on the
        // front entry until none is left.
        while (list && !list->empty())
        {
            OP_Connections *p = list->front();
            for (unsigned i = 0; i < p->getNumInputs(); ++i)
            {
                if (p->isInputExported(i) || p->getInput(i) != old)
                    continue;
                // In the one-to-one case only readers of output a move in this pass. Readers of
                // the other outputs wait for their own pass, or they would end up on the wrong
                // output.
                if (same && p->getInputOutputIndex(i) != a)
                    continue;
                unsigned from = same ? a : k0;
                if (outside)
                {
                    // The input is emptied before it is exported, and the export must have created
                    // an entry by the time it is looked up, because the entry's position is the
                    // group input to feed.
                    if (!p->setInput(i, nullptr, 0) || !p->exportInput(i, true))
                        return false;
                    int k = findEntry(myPorts.getInputs(), dynamic_cast<OP_Node *>(p), i);
                    if (k < 0 || !setInput(unsigned(k), source, from))
                        return false;
                }
                else if (!p->setInput(i, source, from))
                    return false;
            }
            // A consumer that could not be moved ends the transfer.
            if (!list->empty() && list->front() == p)
                return false;
        }
        // Gives the position of the group's output that stands for this output of old, which is
        // what outside consumers read.
        unsigned position = 0;
        if (!old->isOutputExported(a) || !findExportedOutput(old, a, position))
            continue;
        unsigned b = same ? a : k0;
        if (!outside)
        {
            if (b >= source->getNumOutputs())
                return false;
            // The source may already be exported through another port, which is then shared;
            // exporting it again would change nothing but still leave an undo record.
            if (!source->isOutputExported(b))
            {
                MSG_UndoScope block("export output");
                if (MSG_Undo *undo = MSG_Undo::get())
                    undo->addUndo(getAddress(),
                                  new OP_ActionExport(getAddress(), OP_ACTION_EXPORT_OUTPUT,
                                                      source->getAddress(), int(b), false));
                MSG_UndoDisabled off;
                source->exportOutput(b, true);
            }
            // Looked up after the export, since the entry may have been appended just now. Outside
            // consumers move from the group's port for old to its port for the source.
            unsigned j = 0;
            if (!findExportedOutput(source, b, j) || !refeedOutside(position, this, j))
                return false;
        }
        else if (!refeedOutside(position, source, b))
            return false;
    }
    return true;
}

MSG_Message *
COP_Network::onReplace(const OP_QueryReplace &query)
{
    return madeReply(replaceNode(query));
}

// Swaps a child for a new node of another type, keeping place, inputs and consumers. The new node
// is made first, so when that fails the old one is still untouched.
OP_Node *
COP_Network::replaceNode(const OP_QueryReplace &query)
{
    const OP_QueryReplace *q = &query;
    OP_Node *old = messageChild(q->getNode());
    // A node that is gone or not a child of this group is left alone.
    if (!old)
        return nullptr;
    MSG_UndoScope block("node replace");
    BlocScope location(this, OP_BlocType::LOCATION, "node replace");
    OP_Node *node = createChild(q->getNodeType().buffer(), q->getNodeName().buffer(), 0u);
    if (!node)
        return nullptr;
    float x = old->getX(), y = old->getY();
    // Saved while the old node still has its connections; the transfers below change them.
    old->saveDeleteUndo("node replace");
    transferInputs(old, node);
    transferOutputs(old, node);
    // Sent while the old node is still a child, so that listeners learn the new address before the
    // deletion is announced.
    old->notifyReplaced(node->getAddress());
    {
        MSG_UndoDisabled off;
        removeChild(old);
    }
    // Moved by an action message and inside the open undo block, so the move belongs to the
    // replace step. The position was read earlier, while the old node still existed.
    OP_ActionXY move(getAddress(), OP_ACTION_NODE_MOVE, x, y);
    interface().sendMessage(&move, node->getAddress());
    old->notifyDeleted();
    delete old;
    return node;
}

MSG_Message *
COP_Network::onClone(const OP_QueryClone &query)
{
    return madeReply(cloneNode(query));
}

// Makes a node of the same type that shares its parameters with the original and reads the same
// sources. Consumers are not touched: nothing is fed from the clone yet.
OP_Node *
COP_Network::cloneNode(const OP_QueryClone &query)
{
    const OP_QueryClone *q = &query;
    OP_Node *from = OP_Node::lookup(q->getNode());
    // Groups are not cloned.
    if (!from || from->isNetwork() || !from->getOperator())
        return nullptr;
    // An empty name in the query means the original's name is asked for again.
    UT_CharString name = q->getNodeName().isEmpty() ? from->getName() : q->getNodeName();
    MSG_UndoScope block("clone node");
    BlocScope location(this, OP_BlocType::LOCATION, "clone node");
    bool at = q->hasLocation();
    // Without a given place the clone goes one unit further along y than the original: from (3, 5)
    // to (3, 6).
    OP_Node *node = createChild(from->getOperator()->getName().buffer(), name.buffer(), 0u,
                                at ? q->getX() : from->getX(),
                                at ? q->getY() : from->getY() + 1.0f);
    if (!node)
        return nullptr;
    node->shareParms(from);
    for (unsigned i = 0; i < from->getNumInputs(); ++i)
    {
        unsigned output = 0;
        if (OP_Node *source = from->getInputNode(i, output))
            node->setInput(i, source, output);
    }
    return node;
}
