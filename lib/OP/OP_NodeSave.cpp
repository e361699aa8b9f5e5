/*
 * Writes nodes as text for saved networks, presets, selections and delete undo, and puts back the
 * text that a load kept because it could not use it. saveTree sends a node's inputs out before the
 * node, and the OP_SavedNodes set passed through the calls lets a node go out once. saveNodeBlock
 * and saveChildren carry this down the tree, with kept blocks woven in between beginSave and
 * endSave. Positions and display words go out in a separate pass, started by saveGUI. The describe
 * and collect methods tell in words what was kept and what a save would lose.
 */
#include "OP_Node.h"

#include "IM_CacheList.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "OP_Action.h"
#include "OP_ActionUndo.h"
#include "OP_NodePrivate.h"
#include "OP_Operator.h"
#include "OP_ParmGroup.h"
#include "OP_Selection.h"
#include "OS_File.h"
#include "OS_Printf.h"
#include "OS_Stream.h"
#include "PRM_Base.h"
#include "PRM_StaticList.h"
#include "UT_ErrorMgr.h"
#include "UT_FileHeader.h"
#include "UT_StrStream.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <unordered_set>

// ---------------------------------------------------------------- text

void
OP_Node::prefetchChildren(OP_NodeChildren::iterator it, OP_NodeChildren::iterator end)
{
    // In steps: the object of the child four ahead, then what the object
    // of the child two ahead (in by now) points to: its name, inputs and
    // parameter group, then what the group of the next child points to.
    if (end - it > 4)
    {
        // With five or more children left, it[4] is still inside the list. One prefetch every 64
        // bytes covers the whole object.
        const char *p = reinterpret_cast<const char *>(it[4]);
        for (size_t at = 0; at < sizeof(OP_Node); at += 64)
            __builtin_prefetch(p + at);
    }
    if (end - it > 2)
    {
        // These calls read the object itself, so it must have been fetched in an earlier round,
        // when it was four ahead.
        const OP_Node *next = it[2];
        __builtin_prefetch(next->getName().begin());
        next->prefetchInputs();
        __builtin_prefetch(next->getParmGroup());
    }
    if (end - it > 1)
        if (OP_ParmGroup *group = it[1]->getParmGroup())
        {
            __builtin_prefetch(group->getOwners()->data());
            __builtin_prefetch(group->getParms());
        }
}

// Fetches the group object itself, while prefetchParmsForDelete reads pointers out of that group.
// Called in this order with some work between, the second does not have to wait for the group.
void
OP_Node::prefetchForDelete() const
{
    __builtin_prefetch(getName().begin());
    prefetchInputs();
    prefetchOutputs();
    prefetchListeners();
    if (const IM_CacheList *list = getCacheList())
    {
        const char *p = reinterpret_cast<const char *>(list);
        __builtin_prefetch(p);
        __builtin_prefetch(p + sizeof(IM_CacheList) - 1);
    }
    if (const OP_ParmGroup *group = getParmGroup())
    {
        const char *p = reinterpret_cast<const char *>(group);
        for (size_t at = 0; at < sizeof(OP_ParmGroup); at += 64)
            __builtin_prefetch(p + at);
    }
}

void
OP_Node::prefetchParmsForDelete()
{
    if (OP_ParmGroup *group = getParmGroup())
    {
        __builtin_prefetch(group->getOwners()->data());
        __builtin_prefetch(group->getParms());
    }
}

// True also for a node already in the set, since there is nothing left to write for it; false
// stops the whole save.
bool
OP_Node::saveTree(OP_SavedNodes &saved, int indent, OS_Stream &os, bool flag)
{
    // Entered before its inputs are followed, so that a loop of connections ends here. If A and B
    // feed each other, saving A enters A, goes to B, finds A already entered, writes B and then A.
    if (!saved.insert(this).second)
        return true;
    for (unsigned i = 0; i < getNumInputs(); ++i)
    {
        if (isInputExported(i))
            continue;
        if (auto *input = dynamic_cast<OP_Node *>(getInput(i)))
        {
            if (!input->saveTree(saved, indent, os, flag))
                return false;
        }
        else if (const std::string *kept = myKeptText ? myKeptText->getInputSource(i) : nullptr)
        {
            // A source the load could not make goes out before the node it
            // feeds, as it stood in the text.
            if (OP_Node *parent = getParent())
                if (!parent->saveKeptNodes(saved, indent, os, kept))
                    return false;
        }
    }
    if (!saveNodeBlock(saved, indent, os, flag))
        return false;
    // Kept blocks that stood after this node follow it at once and so keep their place in the
    // text.
    OP_Node *parent = getParent();
    return !parent || parent->saveKeptAfter(saved, indent, os, getName().buffer() ? getName().buffer() : "");
}

bool
OP_Node::saveEnd(int, OS_Stream &os)
{
    os << "\n";
    return os.getError() == nullptr;
}

// A node without a parent writes only its contents, so its children stand at the top level of the
// text. Any other node gets a heading with its name, operator and inputs, and a block in braces.
bool
OP_Node::saveNodeBlock(OP_SavedNodes &saved, int indent, OS_Stream &os, bool flag)
{
    if (!getParent())
        return saveChildren(saved, indent, os) && saveParms(saved, indent, os, false, false) &&
               saveKeptParms(indent, os) && saveBlockTail(indent, os);

    UTwriteQuoted(os.indent(indent), getName().buffer()) << " = ";
    UTwriteQuoted(os, getOperator() ? getOperator()->getName().buffer() : "") << "( ";
    saveInputList(indent, os, myKeptText.get());
    os << " )\n";
    os.indent(indent) << "{\n";
    if (isDisabled())
        os.indent(indent + 1) << "DISABLED;\n";
    if (os.getError() == nullptr)
    {
        // The flag goes to this node's own parameters only; saveChildren passes false further
        // down.
        if (saveChildren(saved, indent + 1, os) &&
            saveParms(saved, indent + 1, os, flag, false) && saveKeptParms(indent + 1, os))
            saveBlockTail(indent + 1, os);
    }
    os.indent(indent) << "}\n\n";
    return os.getError() == nullptr;
}

// Kept blocks with no node before them go out first, then the children with the blocks that follow
// each, then the blocks still unwritten. endSave is reached after a failure too, so the saving
// state does not outlast this call.
bool
OP_Node::saveChildren(OP_SavedNodes &saved, int indent, OS_Stream &os)
{
    if (!isNetwork())
        return true;
    if (myKeptText)
        myKeptText->beginSave();
    bool ok = saveKeptAfter(saved, indent, os, "");
    auto end = endChildren();
    for (auto it = beginChildren(); ok && it != end; ++it)
    {
        prefetchChildren(it, end);
        ok = (*it)->saveTree(saved, indent, os, false);
    }
    // Null asks for every block left, such as one whose preceding node has been deleted or renamed
    // since the load.
    ok = ok && saveKeptNodes(saved, indent, os, nullptr);
    if (myKeptText)
        myKeptText->endSave();
    return ok;
}

// Writes the unwritten kept blocks named by only, or all of them when it is null. Nothing named so
// is no failure.
bool
OP_Node::saveKeptNodes(OP_SavedNodes &saved, int indent, OS_Stream &os, const std::string *only)
{
    const OP_KeptText *kept = myKeptText.get();
    // Outside saveChildren of this network, as when saveSelection saves single nodes, kept blocks
    // stay out of the text and the answer is true.
    if (!kept || !kept->isSaving())
        return true;
    const auto &nodes = kept->getNodes();
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        if (kept->isWritten(i) || (only && nodes[i].name != *only))
            continue;
        // Marked before its sources are followed, so kept blocks that feed each other do not
        // recurse without end: with K1 and K2 in a loop, K1 is marked, K2 is written, then K1.
        kept->markWritten(i);
        // Its own sources that this network still has go out first, so
        // that the block's inputs find them when it is read back.
        for (const std::string &source : nodes[i].inputs)
        {
            if (OP_Node *from = findChild(source.c_str()))
            {
                if (!from->saveTree(saved, indent, os, false))
                    return false;
            }
            else if (!saveKeptNodes(saved, indent, os, &source))
                return false;
        }
        OP_KeptText::writeText(os, indent, nodes[i].text);
        os << "\n";
        // The blocks that stood after this one come next, so a run of kept blocks goes out in its
        // old order.
        if (os.getError() != nullptr || !saveKeptAfter(saved, indent, os, nodes[i].name))
            return false;
    }
    return true;
}

// The empty name stands for the start of the network.
bool
OP_Node::saveKeptAfter(OP_SavedNodes &saved, int indent, OS_Stream &os, const std::string &name)
{
    const OP_KeptText *kept = myKeptText.get();
    if (!kept || !kept->isSaving())
        return true;
    const auto &nodes = kept->getNodes();
    // isWritten is asked afresh for each block, because the call below may also have written later
    // ones as sources or followers.
    for (size_t i = 0; i < nodes.size(); ++i)
        if (!kept->isWritten(i) && nodes[i].after == name &&
            !saveKeptNodes(saved, indent, os, &nodes[i].name))
            return false;
    return true;
}

// With the prefix "a.b", a text that begins with "c" goes out beginning with "a.b.c". Statements
// since replaced by a set parameter are left out.
bool
OP_Node::saveKeptParms(int indent, OS_Stream &os)
{
    if (!myKeptText)
        return true;
    for (const OP_KeptText::Parm &parm : myKeptText->getParms())
    {
        if (isKeptParmReplaced(parm))
            continue;
        // A statement read inside the blocks of other parameters goes out
        // under their path, which the format reads the same way.
        if (parm.prefix.empty())
            OP_KeptText::writeText(os, indent, parm.text);
        else
            OP_KeptText::writeText(os, indent, parm.prefix + "." + parm.text);
    }
    return os.getError() == nullptr;
}

bool
OP_Node::saveBlockTail(int, OS_Stream &)
{
    return true;
}

// A node without children ends its entry with a semicolon; a network's entry is followed by the
// block of its children. The top node has no entry, so those of its children stand unindented by
// it.
bool
OP_Node::saveGUI(int indent, OS_Stream &os)
{
    if (getParent() && !saveGUIEntry(indent, os))
        return false;
    if (isNetwork())
    {
        // A group's entry heads the block of its children's entries.
        if (getParent())
            os << "\n";
        return saveChildrenGUI(indent, os);
    }
    os << ";\n";
    return os.getError() == nullptr;
}

bool
OP_Node::saveGUIEntry(int indent, OS_Stream &os)
{
    UTwriteQuoted(os.indent(indent), getName().buffer()) << "( ";
    os << UTfloatToText(myX) << ",";
    os << UTfloatToText(myY) << " ";
    // Width and height go out together or not at all: a node 2 wide and 1 high writes both, one of
    // 1 by 1 writes neither.
    if (!near(myWidth, 1.0f) || !near(myHeight, 1.0f))
    {
        os << UTfloatToText(myWidth) << ",";
        os << UTfloatToText(myHeight) << " ";
    }
    // A group's entry shows only the thumbnail and timeline words.
    bool group = isNetwork();
    if (myThumbnail)
        os << "thumbnail ";
    if (myIcon && !group)
        os << "icon ";
    if (myTimeline)
        os << "timeline ";
    if (getAutoKey() && !group)
        os << "autokey ";
    os << ")";
    return os.getError() == nullptr;
}

bool
OP_Node::saveChildrenGUI(int indent, OS_Stream &os)
{
    bool braces = getParent() != nullptr;
    if (braces)
        os.indent(indent) << "{\n";
    int level = braces ? indent + 1 : indent;
    bool ok = true;
    auto end = endChildren();
    for (auto it = beginChildren(); ok && it != end; ++it)
    {
        prefetchChildren(it, end);
        ok = (*it)->saveGUI(level, os);
    }
    // Kept entries go inside the braces, at the level of the children's entries they belong with.
    ok = ok && saveKeptDisplay(level, os);
    if (braces && ok)
        os.indent(indent) << "}\n";
    return os.getError() == nullptr;
}

// The node and every node below it.
static void
opCollectTree(OP_Node *node, std::vector<OP_Parameters *> &out)
{
    out.push_back(node);
    if (node->isNetwork())
        for (auto it = node->beginChildren(); it != node->endChildren(); ++it)
            opCollectTree(*it, out);
}

// Must run while the node still has its parent, children and connections, as the record is written
// from them. A node without a parent gives false and records nothing.
bool
OP_Node::saveDeleteUndo(const char *label)
{
    OP_Node *parent = getParent();
    if (!parent)
        return false;
    // Once for the node that goes, before its text is recorded: nodes
    // outside it that import its parameters (or its children's) drop
    // those imports, which undo brings back after the node.
    static int theDepth = 0;
    if (theDepth == 0)
    {
        // The list holds the whole tree below the node, so imports between two of its own nodes do
        // not count as coming from outside.
        std::vector<OP_Parameters *> inside;
        opCollectTree(this, inside);
        removeImportersOutside(inside);
    }
    // The count goes back down on every way out, so the next delete finds zero and handles its own
    // importers. The calls for the children below find it above zero and skip that step.
    struct Depth
    {
        Depth() { ++theDepth; }
        ~Depth() { --theDepth; }
    } depth;
    OP_ActionUndo *action = newRestoreRecord();

    // Each child adds its own record before this node does, though this node's text contains the
    // children's blocks as well.
    if (isNetwork())
        for (auto it = beginChildren(); it != endChildren(); ++it)
            (*it)->saveDeleteUndo(label);

    writeRestoreText(action->getNodeText());

    undoBegin(label);
    // Filed under the parent's address, since this node is the one that goes.
    undoAdd(parent->getAddress(), action);
    undoEnd();
    return true;
}

// The node's aliases come first and its own address last; without a queue or router its own is the
// only one. The caller has to pass the new record on, as saveDeleteUndo does to undoAdd.
OP_ActionUndo *
OP_Node::newRestoreRecord() const
{
    auto *action = new OP_ActionUndo(getAddress(), OP_ACTION_DELETE_UNDO);
    std::vector<MSG_Address> addresses;
    MSG_Queue *queue = MSG_Queue::get();
    if (queue && queue->getRouter())
        queue->getRouter()->getAliases(getAddress(), addresses);
    addresses.push_back(getAddress());
    action->setAddresses(addresses);
    return action;
}

// Like the block of saveNodeBlock, but the outputs are written too, so that the nodes this one fed
// can be wired again. Inputs are only named in the heading, not saved ahead of it. The display
// entries follow under their own marker line.
void
OP_Node::writeRestoreText(OS_Stream &os)
{
    OP_SavedNodes saved;
    UT_CharString quoted;
    os << UTquoteString(quoted, getName().buffer()) << " = ";
    os << UTquoteString(quoted, getOperator() ? getOperator()->getName().buffer() : "");
    os << "( ";
    saveInputList(0, os);
    os << " )\n{\n";
    if (isDisabled())
        os.indent(1) << "DISABLED;\n";
    if (os.getError() == nullptr && saveChildren(saved, 1, os) &&
        saveParms(saved, 1, os, false, true) && saveKeptParms(1, os) && saveBlockTail(1, os))
        saveOutputConnections(1, os);
    os << "}\n\n";
    os << "\n%% Node GUI\n";
    saveGUI(0, os);
}

bool
OP_Node::writePresetText(OS_Stream &os)
{
    UT_CharString header;
    UTmakeFileHeader("Vonk", header);
    os << header;
    OP_SavedNodes saved;
    return saveChildren(saved, 0, os) && saveParms(saved, 0, os, true, false) &&
           saveBlockTail(0, os) && os.getError() == nullptr;
}

// The text is built in memory first, and OSreplaceFile is called only once that has succeeded, so
// a failure while writing the text leaves an existing file as it was.
bool
OP_Node::savePreset(const char *path)
{
    UT_StrStream text;
    bool written = writePresetText(text);
    UT_CharString why;
    if (written && OSreplaceFile(path, text.getString() ? text.getString() : "",
                                 size_t(text.getSize()), why))
        return true;
    // No reason is set when the text itself failed, because OSreplaceFile never ran; the stream's
    // error then serves, or else a fixed sentence.
    if (why.isEmpty())
        why = text.getError() ? text.getError() : "the preset could not be written";
    if (UT_ErrorMgr *mgr = UT_ErrorMgr::get())
        mgr->addCommonAbort<UT_COMMON_CREATE_FILE_FAILED>(path ? path : "", why.buffer());
    return false;
}

namespace {

// The nodes behind a selection's addresses, in address order.
std::vector<OP_Node *>
selectedNodes(const OP_Selection &selection)
{
    // An address that no longer leads to a node is passed over, so the result can be shorter than
    // the selection.
    std::vector<OP_Node *> nodes;
    for (const MSG_Address &address : selection.getAddresses())
        if (OP_Node *node = OP_Node::lookup(address))
            nodes.push_back(node);
    return nodes;
}

} // namespace

// Inputs outside the selection are entered as saved beforehand, so saveTree does not draw them in.
// If A feeds B and only B is selected, A is entered first and only B's block goes out.
bool
OP_Node::saveSelection(const OP_Selection &selection, int indent, OS_Stream &os, bool flag)
{
    std::vector<OP_Node *> nodes = selectedNodes(selection);
    std::unordered_set<const OP_Base *> selected(nodes.begin(), nodes.end());
    OP_SavedNodes saved;
    for (OP_Node *node : nodes)
        for (unsigned i = 0; i < node->getNumInputs(); ++i)
            if (OP_Connections *input = node->getInput(i))
                if (!selected.count(input))
                    saved.insert(input);
    for (OP_Node *node : nodes)
        if (!node->saveTree(saved, indent, os, flag))
            return false;
    return true;
}

bool
OP_Node::saveSelectionGUI(const OP_Selection &selection, int indent, OS_Stream &os)
{
    bool ok = true;
    for (OP_Node *node : selectedNodes(selection))
        ok = node->saveGUI(indent, os);
    return ok;
}

// Made on first use; elsewhere a null myKeptText means that nothing was kept.
OP_KeptText &
OP_Node::keepText()
{
    if (!myKeptText)
        myKeptText = std::make_unique<OP_KeptText>();
    return *myKeptText;
}

// Adds to the list without clearing it, this node's items before those of its children. Statements
// that saveKeptParms would skip are not told.
void
OP_Node::describeKeptText(std::vector<std::string> &out) const
{
    const std::string name = getName().buffer() ? getName().buffer() : "";
    if (myKeptText)
    {
        for (const OP_KeptText::Node &node : myKeptText->getNodes())
            out.push_back("node '" + keptName(node.name) + "'");
        for (const OP_KeptText::Parm &parm : myKeptText->getParms())
            if (!isKeptParmReplaced(parm))
                out.push_back((parm.statement ? "statement '" : "parameter '") + parm.path + "'" +
                              (getParent() ? " of node '" + name + "'" : ""));
        // An input naming a node that is not there, while its slot stays
        // unconnected; a kept block's own wire is told with the block.
        const OP_KeptText *siblings = getParent() ? getParent()->getKeptText() : nullptr;
        // A slot beyond the node's present inputs counts as unconnected too.
        for (unsigned i = 0; i < myKeptText->getNumInputs(); ++i)
            if (const std::string *source = myKeptText->getInputSource(i))
                if ((i >= getNumInputs() || !getInput(i)) &&
                    !(siblings && siblings->findNode(*source)))
                    out.push_back("the input of node '" + name + "' from '" + *source + "'");
        // Told under the same condition by which saveKeptDisplay writes the entry: it has no name,
        // or no child has that name.
        for (const OP_KeptText::Display &display : myKeptText->getDisplays())
            if (display.name.empty() || !findChild(display.name.c_str()))
                out.push_back(display.name.empty()
                                  ? "a display statement" +
                                        (getParent() ? " of '" + name + "'" : std::string())
                                  : "the display entry of '" + keptName(display.name) + "'");
    }
    if (!isNetwork())
        return;
    for (auto it = beginChildren(); it != endChildren(); ++it)
        if (auto *child = dynamic_cast<const OP_Node *>(*it))
            child->describeKeptText(out);
}

// Puts just one level in front: "blur" kept in node "net" becomes "net/blur", however deep "net"
// lies. In the top node the name stays as it is.
std::string
OP_Node::keptName(const std::string &name) const
{
    if (!getParent() || !getName().buffer())
        return name;
    return std::string(getName().buffer()) + "/" + name;
}

// Unlike describeKeptText, this tells what writing the kept text back cannot restore: unreadable
// lines, names now taken and inputs whose source is gone.
void
OP_Node::collectKeptLosses(std::vector<std::string> &out) const
{
    if (myKeptText)
    {
        for (int line : myKeptText->getLost())
            out.push_back("the text from line " + std::to_string(line) +
                          (getParent() ? " of '" + std::string(getName().buffer()) + "'" : "") +
                          ", which could not be read");
        if (isNetwork())
            for (const OP_KeptText::Node &node : myKeptText->getNodes())
            {
                if (findChild(node.name.c_str()))
                    out.push_back("node '" + keptName(node.name) +
                                  "', whose name another node now has");
                // A source is present if it is a child or another kept block, since both go out
                // with the network.
                for (const std::string &source : node.inputs)
                    if (!findChild(source.c_str()) && !myKeptText->findNode(source))
                        out.push_back("the input of node '" + keptName(node.name) + "' from '" +
                                      source + "', which is no longer there");
            }
    }
    if (!isNetwork())
        return;
    for (auto it = beginChildren(); it != endChildren(); ++it)
        if (auto *child = dynamic_cast<const OP_Node *>(*it))
            child->collectKeptLosses(out);
}

// Agreement is looked up by the wording of each loss in this node's own kept text, even for losses
// further down. It must therefore be asked on the node where agreeKeptLosses was called.
void
OP_Node::describeKeptLosses(std::vector<std::string> &out) const
{
    std::vector<std::string> all;
    collectKeptLosses(all);
    for (std::string &part : all)
        if (!myKeptText || !myKeptText->isAgreed(part))
            out.push_back(std::move(part));
}

void
OP_Node::agreeKeptLosses()
{
    std::vector<std::string> all;
    collectKeptLosses(all);
    // Without losses keepText is not called, so no empty kept text is made.
    for (const std::string &part : all)
        keepText().agree(part);
}

// Entries that belong to kept blocks go out without a check of the children; the separate ones
// come after them.
bool
OP_Node::saveKeptDisplay(int indent, OS_Stream &os) const
{
    if (myKeptText)
        for (const OP_KeptText::Node &kept : myKeptText->getNodes())
            if (!kept.display.empty())
                OP_KeptText::writeText(os, indent, kept.display);
    // An entry for a node gives way to a node of that name made since.
    if (myKeptText)
        for (const OP_KeptText::Display &kept : myKeptText->getDisplays())
            if (kept.name.empty() || !findChild(kept.name.c_str()))
                OP_KeptText::writeText(os, indent, kept.text);
    return os.getError() == nullptr;
}

// Only a refused statement can be replaced, and only by a parameter that exists and is no longer
// at its default. A refused value for "size" is thus still written while "size" is at its default,
// and dropped once it has been set to something else.
bool
OP_Node::isKeptParmReplaced(const OP_KeptText::Parm &parm) const
{
    const PRM_Base *now = parm.refused ? findParm(parm.path.c_str()) : nullptr;
    return now && !now->isAtDefault();
}
