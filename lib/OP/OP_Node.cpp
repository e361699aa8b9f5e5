/*
 * Gives a graph node its worksheet state, its name and path, and the lookups through which other
 * code walks its inputs, outputs and children. Action messages enter through handleMessage(),
 * which picks a small handler from a static table; the display handlers call the same setters as
 * direct callers, and those report a change through notifyDisplay(). Renaming and reparenting
 * share one order: take the old path and collect the readers of nodes below, change the node, then
 * rewrite references from old path to new. The child operations here only refuse, so recursive
 * walks enter a node only when isNetwork() is true.
 */
#include "OP_Node.h"

#include "MSG_Handlers.h"
#include "MSG_Queue.h"
#include "MSG_Router.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "OP_ActionSaveLoad.h"
#include "OP_ActionXY.h"
#include "OP_ConstEvalContext.h"
#include "OP_ExprContext.h"
#include "OP_NodePrivate.h"
#include "OP_Notify.h"
#include "OP_NotifyReplace.h"
#include "OP_NotifyTarget.h"
#include "OP_Operator.h"
#include "OP_ParmFinder.h"
#include "OP_ParmGroup.h"
#include "OP_SetEvalContext.h"
#include "OS_File.h"
#include "OS_Printf.h"
#include "PRM_Base.h"
#include "PRM_List.h"
#include "PRM_StaticList.h"
#include "UT_FileHeader.h"
#include "UT_String.h"
#include "UT_Value.h"

#include <algorithm>
#include <cmath>

// The context receives this before the node is constructed, which works because its constructor
// only stores the pointer.
OP_Node::OP_Node(const char *name, OP_Node *parent, OP_Operator *op)
    : OP_Exec(name, parent, op, new OP_ExprContext(this))
{
    setAsNode(this);
}

OP_Node::~OP_Node()
{
    MSG_Queue *queue = MSG_Queue::get();
    if (queue && queue->getRouter())
        queue->getRouter()->removeAliases(getAddress());
    // Cleared while this is still an OP_Node: getInputNode() takes its result from asNode(), and
    // once this body ends only the base parts are left.
    setAsNode(nullptr);
}

OP_Node *
OP_Node::lookup(const MSG_Address &address)
{
    // The cast turns both an unknown address and an object that is not an OP_Node into null.
    return dynamic_cast<OP_Node *>(OP_Base::lookup(address));
}

// ---------------------------------------------------------------- messages

using OP_NodeHandlers = MSG_Handlers<OP_Node>;

const OP_NodeHandlers OP_Node::theHandlers = {
    OP_NodeHandlers::on<&OP_Node::onSavePreset>(OP_Action::getTable(), OP_ACTION_SAVE_PRESET),
    OP_NodeHandlers::on<&OP_Node::onNodeMove>(OP_Action::getTable(), OP_ACTION_NODE_MOVE),
    OP_NodeHandlers::on<&OP_Node::onThumbnailOn>(OP_Action::getTable(), OP_ACTION_THUMBNAIL_ON),
    OP_NodeHandlers::on<&OP_Node::onThumbnailOff>(OP_Action::getTable(),
                                                  OP_ACTION_THUMBNAIL_OFF),
    OP_NodeHandlers::on<&OP_Node::onIconOn>(OP_Action::getTable(), OP_ACTION_ICON_ON),
    OP_NodeHandlers::on<&OP_Node::onIconOff>(OP_Action::getTable(), OP_ACTION_ICON_OFF),
    OP_NodeHandlers::on<&OP_Node::onTimelineStripOn>(OP_Action::getTable(),
                                                     OP_ACTION_TIMELINE_STRIP_ON),
    OP_NodeHandlers::on<&OP_Node::onTimelineStripOff>(OP_Action::getTable(),
                                                      OP_ACTION_TIMELINE_STRIP_OFF),
    OP_NodeHandlers::on<&OP_Node::onViewerAdd>(OP_Action::getTable(), OP_ACTION_VIEWER_ADD),
    OP_NodeHandlers::on<&OP_Node::onViewerRemove>(OP_Action::getTable(),
                                                  OP_ACTION_VIEWER_REMOVE),
};

MSG_Message *
OP_Node::handleMessage(MSG_Message *msg)
{
    // The lambda is the way on to the base class, for messages that no row of the table takes.
    return theHandlers.handle(*this, msg, [&] { return OP_Exec::handleMessage(msg); });
}

void
OP_Node::onSavePreset(const OP_ActionSaveLoad &save)
{
    // A preset is written only when someone asks for it now: replaying
    // recorded messages (undo, redo) never writes files.
    MSG_Undo *undo = MSG_Undo::get();
    if (!(undo && undo->isUndoingOrRedoing()))
        savePreset(save.getFileName().buffer());
}

void
OP_Node::onNodeMove(const OP_ActionXY &xy)
{
    // A move records nothing by itself: the worksheet records the move a
    // drag ends as one step. When undo or redo replays such a step, the
    // move back is recorded, so that the step can be redone (or undone
    // again).
    MSG_Undo *undo = MSG_Undo::get();
    if (undo && undo->isUndoingOrRedoing())
        undoAdd(getAddress(), new OP_ActionXY(getAddress(), OP_ACTION_NODE_MOVE, myX, myY));
    // This must follow the record above, which reads myX and myY as the old place. With the node
    // at (1, 2), an undo that replays a move to (0, 0) records (1, 2) first, then moves.
    setXY(xy.getX(), xy.getY());
}

// ---------------------------------------------------------------- display

void
OP_Node::notifyDisplay()
{
    auto *note = new OP_NotifyTarget(getAddress(), OP_NOTIFY_DISPLAY_CHANGED, getAddress());
    delete handleMessage(note);
    interface().postToListeners(note);
}

bool
OP_Node::setXY(float x, float y)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return false;
    // Compared before the members are overwritten. The new numbers are stored even when they are
    // near the old ones, and the position counts as set from then on; only the notification is
    // skipped.
    bool same = near(myX, x) && near(myY, y);
    myX = x;
    myY = y;
    myPositionSet = true;
    if (!same)
        notifyDisplay();
    return true;
}

bool
OP_Node::setSize(float width, float height)
{
    if (!std::isfinite(width) || !std::isfinite(height))
        return false;
    bool same = near(myWidth, width) && near(myHeight, height);
    myWidth = width;
    myHeight = height;
    if (!same)
        notifyDisplay();
    return true;
}

void
OP_Node::setThumbnail(bool on)
{
    if (on == myThumbnail)
        return;
    myThumbnail = on;
    // Thumbnail and icon exclude each other, so turning one on clears the other directly rather
    // than through its setter, and listeners get one notification for both changes. Turning one
    // off does not bring the other back.
    if (on)
        myIcon = false;
    notifyDisplay();
}

void
OP_Node::setIcon(bool on)
{
    if (on == myIcon)
        return;
    myIcon = on;
    if (on)
        myThumbnail = false;
    notifyDisplay();
}

void
OP_Node::setTimeline(bool on)
{
    if (on == myTimeline)
        return;
    myTimeline = on;
    notifyDisplay();
}

void
OP_Node::addViewer()
{
    // Only the step from no viewer to one changes isInViewer(), so further viewers are counted
    // without a notification. Each addViewer() needs its own removeViewer().
    if (++myViewerCount == 1)
        notifyDisplay();
}

void
OP_Node::removeViewer()
{
    if (--myViewerCount == 0)
        notifyDisplay();
}

// ---------------------------------------------------------------- naming

bool
OP_Node::setName(const char *text)
{
    if (!text || !*text)
        return false;
    UT_CharString name(text);
    makeValidName(name);
    // Compared after makeValidName(), so a text that becomes the present name once made valid
    // succeeds without touching any reference.
    if (name.compare(getName()) == 0)
        return true;
    // Siblings are checked before the rename, while the parent still finds this node under its old
    // name. A node without a parent skips the check.
    if (OP_Node *parent = getParent())
        parent->makeUniqueChildName(getName().buffer(), name);
    UT_CharString oldPath = getFullPath();
    // The parameters that read the nodes below a group, found while their
    // paths still lead to them.
    std::vector<PRM_Base *> readers;
    if (isNetwork())
        collectChildReaders(readers);
    renameNode(name.buffer());
    UT_CharString newPath = getFullPath();
    // The search for a free name can lead back to the node's own old name; the path is then
    // unchanged and there is nothing to rewrite or announce.
    if (oldPath.compare(newPath) == 0)
        return true;
    // This covers the parameters that depend on this node's own ones. Those that read nodes
    // further down were collected above, since their references contain this node's path as well.
    renamePathRefs(oldPath.buffer(), newPath.buffer());
    for (PRM_Base *reader : readers)
        reader->updateReferences(oldPath.buffer(), newPath.buffer(), "", "");
    // Consumers are told one message per connection, so a node fed by two outputs gets two.
    // Connections that are not nodes are passed over.
    for (unsigned k = 0; k < getNumOutputs(); ++k)
        for (OP_Connections *consumer : *getOutputList(k))
            if (dynamic_cast<OP_Node *>(consumer))
                interface().postMessage(
                    new OP_NotifyTarget(getAddress(), OP_NOTIFY_NAME_CHANGED, getAddress()),
                    consumer->getAddress());
    return true;
}

bool
OP_Node::makeUniqueChildName(const char *oldName, UT_CharString &name)
{
    while (findChild(name.buffer()))
    {
        // The name found may belong to the node being renamed, which does not clash with itself.
        // Without this test a node could not keep its own name. A null oldName makes every
        // existing child a clash.
        if (oldName && name.compare(oldName) == 0)
            break;
        UTincrementName(name);
    }
    return false;
}

void
OP_Node::setParent(OP_Node *parent)
{
    // The path contains the parents' names, so moving the node changes it as a rename does. Path
    // and readers have to be taken before OP_Exec::setParent(), after which the old path can no
    // longer be asked for.
    UT_CharString oldPath = getFullPath();
    std::vector<PRM_Base *> readers;
    if (isNetwork())
        collectChildReaders(readers);
    OP_Exec::setParent(parent);
    UT_CharString newPath = getFullPath();
    if (oldPath.compare(newPath) != 0)
    {
        renamePathRefs(oldPath.buffer(), newPath.buffer());
        for (PRM_Base *reader : readers)
            reader->updateReferences(oldPath.buffer(), newPath.buffer(), "", "");
    }
}

void
OP_Node::renamePathRefs(const char *oldPath, const char *newPath)
{
    // The empty names leave the parameter part of each reference alone; only the node path
    // changes.
    if (OP_ParmGroup *group = getParmGroup())
        group->notifyDependentsRenamed(oldPath, newPath, "", "");
}

// The parameter and its members, with every parameter that depends on
// one of them, once each.
static void
opCollectReaders(PRM_Base *parm, std::vector<PRM_Base *> &out)
{
    if (!parm)
        return;
    // Dependents that are not parameters are left out by the cast. The search through out keeps a
    // parameter that reads several members from being rewritten more than once.
    if (UT_DependencyMgr *mgr = UT_DependencyMgr::get())
    {
        UT_DependencyMgr::SlaveSet slaves;
        mgr->getSlaves(parm->getDependencyKey(), slaves);
        for (UT_DependencyMgr::Slave *slave : slaves)
            if (auto *reader = dynamic_cast<PRM_Base *>(slave))
                if (std::find(out.begin(), out.end(), reader) == out.end())
                    out.push_back(reader);
    }
    // A reader may depend on a single member and not on the list, so each member's own key is
    // asked for too, at any depth of nesting.
    if (auto *list = dynamic_cast<PRM_List *>(parm))
        for (unsigned i = 0; i < list->getNumParms(); ++i)
            opCollectReaders(list->getParm(i), out);
}

// Call this only on a network, since beginChildren() stops the program on a plain node. This
// node's own parameters are not looked at, only those of the nodes below it.
void
OP_Node::collectChildReaders(std::vector<PRM_Base *> &out)
{
    for (auto it = beginChildren(); it != endChildren(); ++it)
    {
        OP_Node *child = *it;
        if (OP_ParmGroup *group = child->getParmGroup())
            opCollectReaders(group->getParms(), out);
        if (child->isNetwork())
            child->collectChildReaders(out);
    }
}

// The counterpart of renamePathRefs(): the same path is passed as old and new, so only the
// parameter name in the references changes.
void
OP_Node::renameParmRef(const char *path, const char *oldName, const char *newName)
{
    if (OP_ParmGroup *group = getParmGroup())
        group->notifyDependentsRenamed(path, path, oldName, newName);
}

// Rewrites references held by this node's own parameters, where renameParmRef() goes to the
// dependents. Ids that match no parameter are skipped.
void
OP_Node::renameRefsInParms(const std::vector<PRM_Id> &parms, const char *path,
                           const char *oldName, const char *newName)
{
    for (const PRM_Id &id : parms)
        if (PRM_Base *parm = findParm(id))
            parm->renameReferences(path, path, oldName, newName);
}

// ---------------------------------------------------------------- contexts

PRM_ParmFinder *
OP_Node::createParmFinder()
{
    // The finder starts at the topmost node, so it is not limited to what lies below this one.
    OP_Node *root = this;
    while (root->getParent())
        root = root->getParent();
    return new OP_ParmFinder(root);
}

XPR_EvalContext *
OP_Node::createExprContext()
{
    return new OP_ExprContext(this);
}

OP_SetEvalContext *
OP_Node::createSetEvalContext(bool keyFlag)
{
    OP_ParmGroup *group = getParmGroup();
    return new OP_SetEvalContext(group ? group->getParms() : nullptr, this, keyFlag);
}

OP_ConstEvalContext *
OP_Node::createConstEvalContext()
{
    OP_ParmGroup *group = getParmGroup();
    return new OP_ConstEvalContext(group ? group->getParms() : nullptr, this);
}

// ---------------------------------------------------------------- children

void
OP_Node::noChildren(const char *reason, int line) const
{
    // The caller passes its own line so that the report points at the refused operation. As this
    // never returns, the callers below need no return value.
    OSnotReached(__FILE__, line, "%s", reason);
}

bool
OP_Node::isNetwork() const
{
    return false;
}

bool
OP_Node::isGroup() const
{
    return false;
}

OP_Node *
OP_Node::createChild(const char *, const char *)
{
    noChildren("Nodes cannot have other nodes", __LINE__);
}

void
OP_Node::addChild(OP_Node *)
{
    noChildren("Nodes cannot have other nodes", __LINE__);
}

void
OP_Node::removeChild(OP_Node *)
{
    noChildren("Nodes cannot have other nodes", __LINE__);
}

int
OP_Node::getNumChildren() const
{
    noChildren("Nodes do not have children", __LINE__);
}

OP_NodeChildren::iterator
OP_Node::beginChildren()
{
    noChildren("Nodes do not have children", __LINE__);
}

OP_NodeChildren::iterator
OP_Node::endChildren()
{
    noChildren("Nodes do not have children", __LINE__);
}

OP_NodeChildren::const_iterator
OP_Node::beginChildren() const
{
    noChildren("Nodes do not have children", __LINE__);
}

OP_NodeChildren::const_iterator
OP_Node::endChildren() const
{
    noChildren("Nodes do not have children", __LINE__);
}

OP_Node *
OP_Node::findChild(const char *) const
{
    noChildren("Nodes do not have children", __LINE__);
}

// Uses up one name per level: for "a", "b" it finds child a, which gets the list "b" and finds b,
// which gets an empty list and gives its address. On a failure along the way out keeps its old
// value.
bool
OP_Node::findAddress(const MSG_WordList &names, MSG_Address &out) const
{
    if (names.empty())
    {
        out = getAddress();
        return true;
    }
    if (!isNetwork() || !names[0])
        return false;
    OP_Node *child = findChild(names[0]);
    return child && child->findAddress(MSG_WordList(names.begin() + 1, names.end()), out);
}

void
OP_Node::refreshParms()
{
    if (isNetwork())
        for (auto it = beginChildren(); it != endChildren(); ++it)
            (*it)->refreshParms();
    // The flags are updated on each call, even when the parameters were not marked.
    if (myParmsDirty)
        refreshMainParms();
    myParmsDirty = false;
    updateParmFlags();
}

void
OP_Node::findChildren(const std::function<bool(OP_Node *)> &test, std::vector<OP_Node *> &out)
{
    if (!isNetwork())
        return;
    // A child that passes hides what is below it: if network a passes, a/b is not tested. The node
    // itself is never tested, and results are appended to what out already holds.
    for (auto it = beginChildren(); it != endChildren(); ++it)
    {
        if (test(*it))
            out.push_back(*it);
        else if ((*it)->isNetwork())
            (*it)->findChildren(test, out);
    }
}

// ---------------------------------------------------------------- graph

OP_Node *
OP_Node::getInputNode(unsigned index) const
{
    const OP_Connections *input = getInput(index);
    return input ? input->asNode() : nullptr;
}

OP_Node *
OP_Node::getInputNode(unsigned index, unsigned &output) const
{
    // For an index past the last input, output keeps the caller's value, so set it beforehand. For
    // a valid slot it is written even when the node is null.
    OP_Node *node = getInputNode(index);
    if (index < getNumInputs())
        output = getInputOutputIndex(index);
    return node;
}

unsigned
OP_Node::getNumOutputConnections(unsigned output) const
{
    const OP_NodeList *list = getOutputList(output);
    return list ? unsigned(list->size()) : 0;
}

OP_Node *
OP_Node::getOutputNode(unsigned output, unsigned position) const
{
    // Null means either a position past the end or a consumer that is not an OP_Node, so a loop up
    // to getNumOutputConnections() has to expect null on the way.
    const OP_NodeList *list = getOutputList(output);
    return list && position < list->size() ? dynamic_cast<OP_Node *>((*list)[position])
                                           : nullptr;
}

unsigned
OP_Node::getNumExportedOutputConnections(unsigned output) const
{
    const OP_NodeList *list = getExportedOutputNodes(output);
    return list ? unsigned(list->size()) : 0;
}

OP_Node *
OP_Node::getExportedOutputNode(unsigned output, unsigned position) const
{
    const OP_NodeList *list = getExportedOutputNodes(output);
    return list && position < list->size() ? dynamic_cast<OP_Node *>((*list)[position])
                                           : nullptr;
}

void
OP_Node::notifyDeleted()
{
    // The message lives on the stack, so it has to be sent before returning; a posted message must
    // be allocated, as in notifyDisplay().
    OP_NotifyTarget note(getAddress(), OP_NOTIFY_DELETED, getAddress());
    interface().sendToListeners(&note);
}

void
OP_Node::notifyReplaced(const MSG_Address &other)
{
    OP_NotifyReplace note(getAddress(), OP_NOTIFY_REPLACE, getAddress(), other);
    interface().sendToListeners(&note);
}
