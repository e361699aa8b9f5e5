/*
 * Keeps one tree of curve toggles per node assigned to the shared CE_State, and alters those trees
 * as notices arrive through the handler table. The state's map from node to SI_Hierarchy records
 * what is listed, so addNode and removeNode change the map, the scroll area and the node's
 * listener together. buildTree descends through addParmList and addParm, which call each other for
 * nested lists. Structure changes end in rebuildNode, which removes and re-adds a single node.
 * myLabels holds plain pointers into the trees, so its entries must go before their tree is
 * deleted.
 */
#include "CE_DockAreaCurveBrowser.h"

#include "CE_AbsCurves.h"
#include "CE_CurveToggle.h"
#include "CE_Dock.h"
#include "CE_NodeEntry.h"
#include "CE_State.h"
#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "OP_NotifyParm.h"
#include "OP_NotifyReplace.h"
#include "OP_ParmGroup.h"
#include "OP_Selection.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PRM_AnimCurve.h"
#include "PRM_Decl.h"
#include "PRM_ExtraParms.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "PRM_Shape.h"
#include "PRM_StaticList.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "SI_Notify.h"
#include "SI_ScrollFinite.h"
#include "UI_Action.h"
#include "UI_ScrollFinite.h"
#include "UT_CharString.h"

#include <vector>

namespace
{

typedef MSG_Handlers<CE_DockAreaCurveBrowser> Handlers;

// A null parameter fails every cast and comes out as KIND_OTHER, which neither qualifying rule
// accepts.
int
kindOf(const PRM_Base *parm)
{
    if (dynamic_cast<const PRM_Parm *>(parm))
        return CE_DockAreaCurveBrowser::KIND_VALUE;
    if (dynamic_cast<const PRM_AnimCurve *>(parm) || dynamic_cast<const PRM_Shape *>(parm))
        return CE_DockAreaCurveBrowser::KIND_CURVE;
    return CE_DockAreaCurveBrowser::KIND_OTHER;
}

// The title row of a node's tree: the first child of its section.
CE_NodeEntry *
entryOf(SI_Hierarchy *item)
{
    // Relies on the nesting made by buildTree: the section is child 0 of the item, and the title
    // is child 0 of the section. The item is null for a node that is assigned without a tree, as
    // the destructor leaves it.
    auto *section = item ? dynamic_cast<SI_Expandable *>(item->getChild(0)) : nullptr;
    return section ? dynamic_cast<CE_NodeEntry *>(section->getChild(0)) : nullptr;
}

} // namespace

// Additions of list items, imports and spare parameters share one handler and their removals
// another, because only a removal can leave curves behind that have to be taken off the canvas.
const MSG_Handlers<CE_DockAreaCurveBrowser> CE_DockAreaCurveBrowser::theHandlers = {
    Handlers::on<&CE_DockAreaCurveBrowser::onSelection>(PJ_Notify::getTable(),
                                                        PJ_Notify::SELECTION_CHANGED),
    Handlers::on<&CE_DockAreaCurveBrowser::onEnvironmentChange>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CHANGE),
    Handlers::on<&CE_DockAreaCurveBrowser::onEnvironmentClose>(COPUI_Notify::getTable(),
                                                               COPUI_Notify::ENVIRONMENT_CLOSE),
    Handlers::on<&CE_DockAreaCurveBrowser::onNodeDeleted>(OP_Notify::getTable(),
                                                          OP_NOTIFY_DELETED),
    Handlers::on<&CE_DockAreaCurveBrowser::onNodeReplaced>(OP_Notify::getTable(),
                                                           OP_NOTIFY_REPLACE),
    Handlers::on<&CE_DockAreaCurveBrowser::onNodeRenamed>(OP_Notify::getTable(),
                                                          OP_NOTIFY_NAME_CHANGED),
    Handlers::on<&CE_DockAreaCurveBrowser::onStructureAdded>(OP_Notify::getTable(),
                                                             OP_NOTIFY_LIST_ITEM_ADDED),
    Handlers::on<&CE_DockAreaCurveBrowser::onStructureAdded>(OP_Notify::getTable(),
                                                             OP_NOTIFY_IMPORT_ADDED),
    Handlers::on<&CE_DockAreaCurveBrowser::onStructureAdded>(OP_Notify::getTable(),
                                                             OP_NOTIFY_SPARE_ADDED,
                                                             OP_NOTIFY_SPARE_MODIFIED),
    Handlers::on<&CE_DockAreaCurveBrowser::onStructureRemoved>(OP_Notify::getTable(),
                                                               OP_NOTIFY_LIST_ITEM_REMOVED),
    Handlers::on<&CE_DockAreaCurveBrowser::onStructureRemoved>(OP_Notify::getTable(),
                                                               OP_NOTIFY_IMPORT_REMOVED),
    Handlers::on<&CE_DockAreaCurveBrowser::onStructureRemoved>(OP_Notify::getTable(),
                                                               OP_NOTIFY_SPARE_REMOVED),
    Handlers::on<&CE_DockAreaCurveBrowser::onParmRenamed>(OP_Notify::getTable(),
                                                          OP_NOTIFY_LIST_ITEM_RENAMED),
    Handlers::on<&CE_DockAreaCurveBrowser::onParmRenamed>(OP_Notify::getTable(),
                                                          OP_NOTIFY_EXTRA_RENAMED),
    Handlers::on<&CE_DockAreaCurveBrowser::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
};

bool
CE_DockAreaCurveBrowser::qualifies(unsigned declFlags, int baseType, int kind)
{
    // Both conditions must hold: an animatable parameter that is also hidden gets no toggle, nor
    // does a visible one that cannot be animated.
    if (!(declFlags & PRM_FLAG_ANIMATE) || (declFlags & PRM_FLAG_HIDDEN))
        return false;
    if (kind == KIND_VALUE)
        return baseType != PRM_TYPE_SAMPLE_REMAP;
    // Curves and shapes pass whatever their base type is; KIND_OTHER never does.
    return kind == KIND_CURVE;
}

bool
CE_DockAreaCurveBrowser::qualifiesExtra(unsigned declFlags, int baseType, int kind)
{
    // Unlike qualifies(), this ignores the hidden flag, and it accepts only integer and float
    // values, so an extra curve or shape gets no toggle.
    return kind == KIND_VALUE && (declFlags & PRM_FLAG_ANIMATE) &&
           (baseType == PRM_TYPE_INT || baseType == PRM_TYPE_FLOAT);
}

bool
CE_DockAreaCurveBrowser::opensExpanded(unsigned listFlags)
{
    // Either of these two bits keeps the list closed, whatever the low bits say.
    if (listFlags & ((1u << 27) | (1u << 26)))
        return false;
    // Closed only when all three low bits are set: flags of 0x3 open the list, 0x7 do not.
    return (listFlags & 0x7u) != 0x7u;
}

// Delegates so that the one new scroll area can be both handed to DOCK_Child as its child and kept
// in myScroll.
CE_DockAreaCurveBrowser::CE_DockAreaCurveBrowser(DOCK_ChildCreator *creator, const char *name,
                                                 CE_Dock *dock)
    : CE_DockAreaCurveBrowser(creator, name, dock, new SI_ScrollFinite(nullptr, true, true))
{
}

CE_DockAreaCurveBrowser::CE_DockAreaCurveBrowser(DOCK_ChildCreator *creator, const char *name,
                                                 CE_Dock *dock, SI_ScrollFinite *scroll)
    : DOCK_Child(creator, name, dock, scroll), myDock(dock), myScroll(scroll)
{
    // The rows keep their own heights from the top of the view and scroll
    // there; only their width follows the view's.
    if (UI_ScrollFinite *area = myScroll ? myScroll->getScrollArea() : nullptr)
        area->setStretchVertical(false);
    myEnvironment = myDock ? myDock->getEnvironment() : nullptr;
    if (myEnvironment)
        myEnvironment->addListener(getAddress());
    myState = myDock ? myDock->getState() : nullptr;
    if (myState)
    {
        if (myState->isFollowingSelection())
        {
            // Nodes left over from an earlier browser are still assigned but have no tree here.
            // addNode would refuse them as already assigned, so they are cleared before the
            // selection is listed.
            myState->clearAssignedNodes();
            followSelection();
        }
        else
            rebuildAssigned();
    }
    if (myDock)
        myDock->setCurveBrowser(this);
}

CE_DockAreaCurveBrowser::~CE_DockAreaCurveBrowser()
{
    if (myState)
    {
        // The state keeps its nodes, but not the trees, which go with the
        // scroll area.
        for (OP_Node *node : myState->getAssignedNodeList())
        {
            node->removeListener(getAddress());
            // assignNode refuses a node that is already assigned, so replacing the tree pointer
            // with null takes an unassign first.
            myState->unassignNode(node);
            myState->assignNode(node, nullptr);
        }
    }
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // Another browser may have registered itself with the dock since, and its pointer must stay.
    if (myDock && myDock->getCurveBrowser() == this)
        myDock->setCurveBrowser(nullptr);
    myLabels.clear();
}

MSG_Message *
CE_DockAreaCurveBrowser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return DOCK_Child::handleMessage(msg); });
}

void
CE_DockAreaCurveBrowser::relayout()
{
    if (!myScroll)
        return;
    if (UI_ScrollFinite *area = myScroll->getScrollArea())
    {
        // Marked invalid first, so that layout() places the rows again after one was added,
        // removed or retitled.
        area->setLayoutValid(false);
        area->layout();
        // The rows drew themselves where they were first placed: the
        // whole list is drawn again where the layout put them.
        area->refresh(UI_REFRESH_POSTED);
    }
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
CE_DockAreaCurveBrowser::notifyState()
{
    if (myState)
        myState->sendNotify(myState->getAddress(), SI_Notify::STATE_CHANGED);
}

bool
CE_DockAreaCurveBrowser::addNode(OP_Node *node)
{
    if (!node || !myState || !myScroll)
        return false;
    auto *item = new SI_Hierarchy(0, 0);
    // The assignment doubles as the duplicate test. It comes before the tree is built, so a node
    // that is already listed costs only the empty item, and its existing tree is untouched.
    if (!myState->assignNode(node, item))
    {
        delete item;
        return false;
    }
    buildTree(node, item);
    myScroll->addChild(item);
    node->addListener(getAddress());
    relayout();
    return true;
}

bool
CE_DockAreaCurveBrowser::removeNode(OP_Node *node, bool removeCurves)
{
    if (!node || !myState)
        return false;
    const auto it = myState->getAssignedNodes().find(node->getAddress());
    if (it == myState->getAssignedNodes().end())
        return false;
    // Callers that rebuild the tree pass false, so the curves on show stay on the canvas while
    // their toggles are replaced.
    if (removeCurves)
        if (CE_AbsCurves *canvas = myState->getCanvas())
            canvas->removeNodeCurves(node);
    SI_Hierarchy *item = it->second;
    // The list titles of the tree go with it.
    for (auto label = myLabels.begin(); item && label != myLabels.end();)
    {
        bool inside = false;
        // Climbs from the title through its parents; meeting the item means the title lies in this
        // tree, however deeply its list is nested.
        for (UI_Feel *feel = label->second; feel && !inside; feel = feel->getParent())
            inside = feel == item;
        label = inside ? myLabels.erase(label) : std::next(label);
    }
    if (item && myScroll)
        myScroll->removeChild(item);
    // The state lets go of the item before it is deleted, so its map never holds a dangling tree.
    myState->unassignNode(node);
    node->removeListener(getAddress());
    delete item;
    relayout();
    notifyState();
    return true;
}

void
CE_DockAreaCurveBrowser::followSelection()
{
    // After the environment has closed there is no project, and the list stays as it is.
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    OP_Selection *selection = project ? project->getSelection() : nullptr;
    if (!selection || !myState)
        return;
    for (OP_Node *node : myState->getAssignedNodeList())
        if (!selection->contains(node->getAddress()))
            removeNode(node, true);
    // Nodes that were selected before are still assigned, so addNode refuses them and they keep
    // their trees and expansion. Addresses that no longer lead to a node are skipped.
    for (const MSG_Address &address : selection->getAddresses())
        if (OP_Node *node = OP_Node::lookup(address))
            addNode(node);
}

void
CE_DockAreaCurveBrowser::rebuildAssigned()
{
    if (!myState || !myScroll)
        return;
    // The nodes are assigned already, so addNode cannot be used here. Each is unassigned and
    // assigned again with its new item, and one relayout at the end serves them all.
    for (OP_Node *node : myState->getAssignedNodeList())
    {
        auto *item = new SI_Hierarchy(0, 0);
        myState->unassignNode(node);
        myState->assignNode(node, item);
        buildTree(node, item);
        myScroll->addChild(item);
        node->addListener(getAddress());
    }
    relayout();
}

void
CE_DockAreaCurveBrowser::buildTree(OP_Node *node, SI_Hierarchy *item)
{
    ++myTreeBuilds;
    auto *section = new SI_Expandable();
    // The title goes in before any parameter because entryOf looks for it as the first child.
    section->addChild(new CE_NodeEntry(node));
    if (OP_ParmGroup *group = node->getParmGroup())
    {
        if (PRM_StaticList *parms = group->getParms())
            addParmList(node, parms, section);
        if (group->getExtraParms())
            addExtraParms(node, section);
    }
    item->addChild(section);
    section->setExpanded(true);
}

int
CE_DockAreaCurveBrowser::addParm(OP_Node *node, PRM_Base *parm, SI_Expandable *section,
                                 bool extra)
{
    if (auto *list = dynamic_cast<PRM_List *>(parm))
    {
        auto *sub = new SI_Expandable();
        UT_CharString text;
        list->getLabel(text);
        auto *label = new SI_Label(text.buffer() ? text.buffer() : "", 17);
        sub->addChild(label);
        auto *tree = new SI_Hierarchy(0, 0);
        const int added = addParmList(node, list, sub);
        // A list without a single toggle, counting its nested lists, is dropped, title included.
        // The title enters myLabels only after this test, so the map never points into a discarded
        // section.
        if (added == 0)
        {
            delete sub;
            delete tree;
            return 0;
        }
        myLabels[list->getId()] = label;
        tree->addChild(sub);
        sub->setExpanded(opensExpanded(list->getDecl() ? list->getDecl()->getFlags() : 0));
        section->addChild(tree);
        return added;
    }
    const PRM_Decl *decl = parm ? parm->getDecl() : nullptr;
    if (!decl)
        return 0;
    const bool ok = extra ? qualifiesExtra(decl->getFlags(), decl->getBaseType(), kindOf(parm))
                          : qualifies(decl->getFlags(), decl->getBaseType(), kindOf(parm));
    if (!ok || !myState)
        return 0;
    // The counter runs on across nodes and is not reset by a rebuild: three toggles numbered 0, 1
    // and 2 come back as 3, 4 and 5 if their node is rebuilt next.
    section->addChild(
        new CE_CurveToggle(myEnvironment, myState->getCanvas(), node, parm, myColorCounter++));
    return 1;
}

// The count includes nested lists: two toggles plus a sublist with three give 5. Members always go
// by the main rule, even when the list itself is an extra parameter.
int
CE_DockAreaCurveBrowser::addParmList(OP_Node *node, PRM_List *list, SI_Expandable *section)
{
    int added = 0;
    for (unsigned i = 0; i < list->getNumParms(); ++i)
        added += addParm(node, list->getParm(i), section, false);
    return added;
}

int
CE_DockAreaCurveBrowser::addExtraParms(OP_Node *node, SI_Expandable *section)
{
    int added = 0;
    PRM_ExtraParms *extras = node->getParmGroup()->getExtraParms();
    for (unsigned i = 0; extras && i < extras->getNumEntries(); ++i)
    {
        PRM_Base *parm = extras->getEntry(i)->getParm();
        // An extra list is walked like a list of the main parameters.
        if (parm)
            added += addParm(node, parm, section, !dynamic_cast<PRM_List *>(parm));
    }
    return added;
}

CE_NodeEntry *
CE_DockAreaCurveBrowser::getNodeEntry(OP_Node *node) const
{
    return myState ? entryOf(myState->getAssignedItem(node)) : nullptr;
}

SI_Label *
CE_DockAreaCurveBrowser::getListLabel(const PRM_Id &list) const
{
    auto it = myLabels.find(list);
    return it == myLabels.end() ? nullptr : it->second;
}

OP_Node *
CE_DockAreaCurveBrowser::listenedNode(const OP_Notify &notify) const
{
    // The sender may have become unassigned or may no longer be found; either way the handlers get
    // null and do nothing.
    OP_Node *node = OP_Node::lookup(notify.getSender());
    if (!node || !myState || !myState->getAssignedNodes().count(node->getAddress()))
        return nullptr;
    return node;
}

void
CE_DockAreaCurveBrowser::rebuildNode(OP_Node *node)
{
    // The node must be removed first, since addNode refuses an assigned one. Its new tree is added
    // to the scroll area afresh, with newly numbered toggles.
    removeNode(node, false);
    addNode(node);
}

void
CE_DockAreaCurveBrowser::onSelection(const PJ_Notify &)
{
    if (myState && myState->isFollowingSelection())
        followSelection();
}

void
CE_DockAreaCurveBrowser::onEnvironmentChange(const COPUI_Notify &)
{
    if (myState && myState->isFollowingSelection())
        followSelection();
}

void
CE_DockAreaCurveBrowser::onEnvironmentClose(const COPUI_Notify &)
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // Cleared so that the destructor does not use the closed environment and followSelection finds
    // no project.
    myEnvironment = nullptr;
}

void
CE_DockAreaCurveBrowser::onNodeDeleted(const OP_Notify &notify)
{
    OP_Node *node = listenedNode(notify);
    if (!node || !removeNode(node, true) || !myState)
        return;
    // Once the last assigned node is deleted, the editor goes back to following the selection, and
    // the state's listeners are told of the changed flag.
    if (myState->getAssignedNodes().empty() && !myState->isFollowingSelection())
    {
        myState->setFollowingSelection(true);
        notifyState();
    }
}

void
CE_DockAreaCurveBrowser::onNodeReplaced(const OP_NotifyReplace &notify)
{
    // The notice names the old node as its target, so that is looked up instead of the sender. The
    // replacement is listed only if the old node was.
    OP_Node *old = OP_Node::lookup(notify.getTarget());
    if (!old || !removeNode(old, true))
        return;
    if (OP_Node *replacement = OP_Node::lookup(notify.getReplacement()))
        addNode(replacement);
}

void
CE_DockAreaCurveBrowser::onNodeRenamed(const OP_Notify &notify)
{
    OP_Node *node = listenedNode(notify);
    CE_NodeEntry *entry = node ? getNodeEntry(node) : nullptr;
    if (!entry)
        return;
    entry->setNodeName(node->getName().buffer());
    notifyState();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
CE_DockAreaCurveBrowser::onStructureAdded(const OP_Notify &notify)
{
    if (OP_Node *node = listenedNode(notify))
        rebuildNode(node);
}

void
CE_DockAreaCurveBrowser::onStructureRemoved(const OP_Notify &notify)
{
    OP_Node *node = listenedNode(notify);
    if (!node)
        return;
    // Curves of removed parameters go before the rebuild, which leaves the canvas alone. Those of
    // the remaining parameters stay shown. The state is known to exist here, because listenedNode
    // returns no node without it.
    if (CE_AbsCurves *canvas = myState->getCanvas())
        canvas->removeStaleCurves(node);
    rebuildNode(node);
}

void
CE_DockAreaCurveBrowser::onParmRenamed(const OP_NotifyParm &notify)
{
    OP_Node *node = listenedNode(notify);
    // Only list titles are in myLabels, so a renamed single parameter ends here without a change.
    SI_Label *label = getListLabel(notify.getParmId());
    if (!node || !label || !node->getParmGroup())
        return;
    UT_CharString text;
    node->getParmGroup()->getLabelOfId(notify.getParmId(), text);
    label->setText(text.buffer() ? text.buffer() : "");
    label->setLayoutValidUp(false);
    relayout();
}

void
CE_DockAreaCurveBrowser::onDelete(const UI_Action &action)
{
    if (!myState)
        return;
    for (OP_Node *node : myState->getAssignedNodeList())
    {
        CE_NodeEntry *entry = getNodeEntry(node);
        // The action may come from the title row itself or from its close button.
        if (entry && (action.getSender() == entry->getAddress() ||
                      action.getSender() == entry->getCloseAddress()))
        {
            removeNode(node, true);
            // Removing the node deletes the entry and changes the assigned nodes, so the search
            // must not go on.
            return;
        }
    }
}
