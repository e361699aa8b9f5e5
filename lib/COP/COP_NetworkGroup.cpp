// COP_Network: grouping and ungrouping of children.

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
#include <vector>

// ---------------------------------------------------------------- grouping

OP_Node *
COP_Network::groupSelection(const OP_Selection &selection)
{
    // The group takes the place of the nodes it holds: the middle of
    // their positions (a node's own place when it is the only one).
    float x = 0, y = 0;
    int count = 0;
    for (const MSG_Address &address : selection.getAddresses())
        if (OP_Node *node = OP_Node::lookup(address); node && isChild(node))
        {
            x += node->getX();
            y += node->getY();
            ++count;
        }
    // Making the group and moving the nodes into it are one undo step: one
    // undo takes the group away and gives the nodes back, one redo makes
    // it again.
    MSG_UndoScope step("group nodes");
    auto *group = dynamic_cast<COP_Network *>(createChild("group", nullptr, 0u));
    if (!group)
        return nullptr;
    group->groupNodes(selection);
    if (count > 0)
    {
        // Undoing the grouping removes the group: its place needs no record.
        MSG_UndoDisabled off;
        group->setXY(x / float(count), y / float(count));
    }
    return group;
}

void
COP_Network::explodeGroup(const MSG_Address &address)
{
    OP_Node *node = messageChild(address);
    auto *group = dynamic_cast<COP_Network *>(node);
    if (!group || !group->isGroup())
        return;
    group->ungroupNodes();
    MSG_UndoDisabled off;
    removeChild(group);
    group->notifyDeleted();
    delete group;
}

bool
COP_Network::canGroupSelection(const OP_Selection *selection)
{
    if (!selection)
        return true;
    std::vector<OP_Node *> chosen;
    for (const MSG_Address &address : selection->getAddresses())
        if (OP_Node *node = OP_Node::lookup(address))
            chosen.push_back(node);
    auto selected = [&](const OP_Connections *node) {
        return node && selection->contains(node->getAddress());
    };
    for (OP_Node *r : chosen)
        for (unsigned a = 0; a < r->getNumOutputs(); ++a)
        {
            OP_NodeList consumers;
            if (const OP_NodeList *list = r->getOutputList(a))
                consumers = *list;
            if (r->isOutputExported(a))
                if (const OP_NodeList *list = r->getExportedOutputNodes(a))
                    consumers.insert(consumers.end(), list->begin(), list->end());
            for (OP_Connections *d : consumers)
            {
                if (!d || selected(d))
                    continue;
                for (OP_Node *s : chosen)
                    if (d->reaches(s))
                        return false;
            }
        }
    return true;
}

bool
COP_Network::groupNodes(const OP_Selection &selection)
{
    if (selection.getAddresses().empty())
        return true;
    auto *parent = dynamic_cast<COP_Network *>(getParent());
    if (!parent)
        return false;
    {
        MSG_UndoScope block("group nodes");
        if (MSG_Undo *undo = MSG_Undo::get())
            undo->addUndo(parent->getAddress(),
                          new COP_ActionNode(parent->getAddress(), COP_Action::EXPLODE_SUBNET,
                                             getAddress()));
    }
    MSG_UndoDisabled off;
    std::vector<OP_Node *> moved;
    for (const MSG_Address &address : selection.getAddresses())
    {
        OP_Node *r = OP_Node::lookup(address);
        if (!r || r == this || !parent->isChild(r))
            continue;
        // The node keeps its place: the group shows its nodes as they
        // stood, and ungrouping puts them back there.
        takeChild(r, !r->hasPosition());

        for (unsigned a = 0; a < r->getNumInputs(); ++a)
        {
            int k = findEntry(parent->myPorts.getInputs(), r, a);
            if (k >= 0)
            {
                // The parent's input keeps feeding r, now through this group.
                unsigned n = getNumInputs();
                parent->myPorts.getInputs()[size_t(k)] = Entry(this, n);
                updateExportedInput(r, a);
                exportInput(n, true);
                continue;
            }
            if (r->isInputExported(a))
                continue;
            unsigned output = 0;
            OP_Node *source = r->getInputNode(a, output);
            if (!source || selection.contains(source->getAddress()))
                continue;
            unsigned n = getNumInputs();
            r->exportInput(a, true);
            if (n < getNumInputs())
                setInput(n, source, output);
        }

        for (unsigned a = 0; a < r->getNumOutputs(); ++a)
        {
            unsigned b = getNumOutputs();
            int k = findEntry(parent->myPorts.getOutputs(), r, a);
            if (k >= 0)
            {
                parent->myPorts.getOutputs()[size_t(k)] = Entry(this, b);
                updateExportedOutput(r, a);
                exportOutput(b, true);
            }
            const OP_NodeList *list = r->getOutputList(a);
            OP_NodeList consumers = list ? *list : OP_NodeList();
            for (size_t j = consumers.size(); j-- > 0;)
            {
                OP_Connections *d = consumers[j];
                if (!d || selection.contains(d->getAddress()))
                    continue;
                if (getNumOutputs() == b)
                    r->exportOutput(a, true);
                if (getNumOutputs() == b)
                    break;
                for (unsigned i = 0; i < d->getNumInputs(); ++i)
                    if (!d->isInputExported(i) && d->getInput(i) == r &&
                        d->getInputOutputIndex(i) == a)
                        d->setInput(i, this, b);
            }
        }
        parent->removeChild(r);
        moved.push_back(r);
    }
    // A group whose nodes feed nothing outside it still gives their
    // result: the output of the last node that feeds nothing at all (the
    // end of the chain it was made of) becomes the group's output.
    if (getNumOutputs() == 0)
    {
        OP_Node *end = nullptr;
        for (OP_Node *r : moved)
            if (r->getNumOutputs() > 0 && !r->isOutputExported(0) &&
                (!r->getOutputList(0) || r->getOutputList(0)->empty()))
                end = r;
        if (end)
            end->exportOutput(0, true);
    }
    return true;
}

namespace
{
// A record that takes the old addresses of a node inside a restored group
// to its new self: its text only names the node, so once the parent
// (reached through its own old address) is back, the addresses are
// re-attached to the child of that name.
void
recordAlias(OP_Node *node, const MSG_Address &parent, MSG_Undo &undo)
{
    OP_ActionUndo *alias = node->newRestoreRecord();
    UT_CharString quoted;
    alias->getNodeText() << UTquoteString(quoted, node->getName().buffer()) << " = ";
    undo.addUndo(parent, alias);
}

// The alias records of every node below the node, deepest first.
void
recordAliases(OP_Node *node, MSG_Undo &undo)
{
    if (!node->isNetwork())
        return;
    for (auto it = node->beginChildren(); it != node->endChildren(); ++it)
        if (OP_Node *child = *it)
        {
            recordAliases(child, undo);
            recordAlias(child, node->getAddress(), undo);
        }
}
} // namespace

void
COP_Network::recordUngroupUndo(const char *text, const OP_Selection &moved)
{
    MSG_Undo *undo = MSG_Undo::get();
    auto *parent = dynamic_cast<COP_Network *>(getParent());
    if (!undo || !parent)
        return;
    // Replayed last to first: the moved nodes go, the group comes back from
    // its text with everything it had, then the old addresses of the nodes
    // inside it reach the restored ones (earlier undo steps aimed at them).
    for (const MSG_Address &address : moved.getAddresses())
        if (OP_Node *child = OP_Node::lookup(address))
        {
            recordAliases(child, *undo);
            recordAlias(child, getAddress(), *undo);
        }
    OP_ActionUndo *restore = newRestoreRecord();
    restore->setNodeText(text);
    undo->addUndo(parent->getAddress(), restore);
    for (const MSG_Address &address : moved.getAddresses())
        undo->addUndo(parent->getAddress(),
                      new OP_ActionTarget(parent->getAddress(), OP_ACTION_DELETE, address));
}

bool
COP_Network::ungroupNodes()
{
    auto *parent = dynamic_cast<COP_Network *>(getParent());
    if (!parent)
        return false;
    // The group as it is, for the undo: regrouping the nodes would make a
    // new group and lose its name, parameters and the ports no outside node
    // reads.
    UT_StrStream restoreText;
    MSG_Undo *recording = MSG_Undo::get();
    const bool recordUndo = recording && !recording->isDisabled();
    if (recordUndo)
        writeRestoreText(restoreText);
    // The parent's ports that stand for this group's ports stand for the
    // children behind them from now on.
    std::vector<Entry> takenIn, takenOut;
    for (Entry &e : parent->myPorts.getInputs())
        if (e.first == this && e.second < myPorts.getInputs().size())
        {
            e = myPorts.getInputs()[e.second];
            takenIn.push_back(e);
        }
    for (Entry &e : parent->myPorts.getOutputs())
        if (e.first == this && e.second < myPorts.getOutputs().size())
        {
            e = myPorts.getOutputs()[e.second];
            takenOut.push_back(e);
        }
    auto taken = [](const std::vector<Entry> &list, OP_Node *c, unsigned a) {
        return findEntry(list, c, a) >= 0;
    };

    // The children come back where they stand in the group: the group's
    // own tile, which goes with them, takes no place meanwhile, and an
    // undo (of the grouping) puts each back exactly, even over another.
    const bool exact = recording && recording->isUndoing();
    COP_NodeLayoutHorizontal &layout = parent->getLayout();
    layout.setLeaving(this);
    OP_Selection moved;
    {
        MSG_UndoDisabled off;
        while (!myChildren.empty())
        {
            OP_Node *c = *myChildren.begin();
            if (!dynamic_cast<COP_Node *>(c))
                break;
            for (unsigned a = 0; a < c->getNumInputs(); ++a)
            {
                int k = c->isInputExported(a) ? findEntry(myPorts.getInputs(), c, a) : -1;
                if (k < 0)
                    continue;
                if (taken(takenIn, c, a))
                {
                    myPorts.getInputs().erase(myPorts.getInputs().begin() + k);
                    removeInput(unsigned(k));
                    continue;
                }
                unsigned output = 0;
                OP_Node *source = getInputNode(unsigned(k), output);
                c->exportInput(a, false);
                if (dynamic_cast<COP_Node *>(source))
                    c->setInput(a, source, output);
            }
            for (unsigned a = 0; a < c->getNumOutputs(); ++a)
            {
                unsigned k = 0;
                if (!c->isOutputExported(a) || !findExportedOutput(c, a, k))
                    continue;
                const OP_NodeList *list = getOutputList(k);
                OP_NodeList consumers = list ? *list : OP_NodeList();
                for (size_t n = consumers.size(); n-- > 0;)
                {
                    OP_Connections *d = consumers[n];
                    for (unsigned i = 0; d && i < d->getNumInputs(); ++i)
                        if (!d->isInputExported(i) && d->getInput(i) == this &&
                            d->getInputOutputIndex(i) == k)
                            d->setInput(i, c, a);
                }
                if (taken(takenOut, c, a))
                {
                    myPorts.getOutputs().erase(myPorts.getOutputs().begin() + long(k));
                    removeOutput(k);
                }
                else
                    c->exportOutput(a, false);
            }
            removeChild(c);
            parent->takeChild(c, !(exact && c->hasPosition()));
            moved.add(c->getAddress());
        }
    }
    layout.setLeaving(nullptr);
    MSG_UndoScope block("un-group nodes");
    if (recordUndo)
    {
        const char *text = restoreText.getString();
        recordUngroupUndo(text ? text : "", moved);
    }
    return true;
}
