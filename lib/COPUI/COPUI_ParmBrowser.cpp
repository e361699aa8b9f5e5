/*
 * Shows the nodes of a shared state as a tree of parameter toggles. Each node becomes a section
 * headed by its title, and addParms descends through the parameter groups, nesting one section per
 * group. A change of the state rebuilds the whole tree, while a parameter notification takes the
 * short way: the node's section is looked up, then the toggle in it, and only that toggle is set.
 * The ticks themselves live in the state, which the toggles are given along with their node and
 * parameter.
 */
#include "COPUI_ParmBrowser.h"

#include "COPUI_NotifyParmBrowser.h"
#include "COPUI_ParmNode.h"
#include "COPUI_ParmState.h"
#include "COPUI_ParmToggle.h"
#include "copui_BrowserTree.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "OP_ParmGroup.h"
#include "PRM_Decl.h"
#include "PRM_Id.h"
#include "PRM_List.h"
#include "PRM_StaticList.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Notify.h"

namespace {

// A missing parameter or declaration gives 0, no flag set: such a parameter is shown and such a
// group starts expanded.
unsigned
declFlags(const PRM_Base *parm)
{
    return parm && parm->getDecl() ? parm->getDecl()->getFlags() : 0;
}

// Groups start folded when their declaration asks for a header or a
// folded start (bits 26 and 27, or a display code of 7).
bool
startsFolded(const PRM_Base *group)
{
    const unsigned flags = declFlags(group);
    // All three low bits must be set for the last test: 7 and 15 pass, 6 does not.
    return (flags & (1u << 27)) || (flags & (1u << 26)) || (flags & 7u) == 7u;
}

// The toggle of the parameter within the section, depth first through the
// groups' sections.
COPUI_ParmToggle *
findToggle(UI_Feel *section, const PRM_Base *parm)
{
    // A section that is null or no container skips the loop and gives null.
    auto *container = dynamic_cast<UI_Container *>(section);
    for (int i = 0; container && i < container->getNumChildren(); ++i)
    {
        UI_Feel *child = container->getChild(i);
        if (auto *toggle = dynamic_cast<COPUI_ParmToggle *>(child))
        {
            // Compares pointers, not ids, so the parameter must be the same object the toggle was
            // made with. A group's toggle is found this way too, as the group is itself a
            // parameter.
            if (toggle->getParm() == parm)
                return toggle;
        }
        else if (auto *tree = dynamic_cast<SI_Hierarchy *>(child))
        {
            // The children of a hierarchy are sections again, as addParms nests them, so each is
            // searched the same way.
            for (int j = 0; j < tree->getNumChildren(); ++j)
                if (COPUI_ParmToggle *found = findToggle(tree->getChild(j), parm))
                    return found;
        }
    }
    return nullptr;
}

} // namespace

const MSG_Handlers<COPUI_ParmBrowser> COPUI_ParmBrowser::theHandlers = {
    MSG_Handlers<COPUI_ParmBrowser>::on<&COPUI_ParmBrowser::onStateChanged>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED),
    MSG_Handlers<COPUI_ParmBrowser>::on<&COPUI_ParmBrowser::onStateDeleted>(
        SI_Notify::getTable(), SI_Notify::STATE_DELETED),
    MSG_Handlers<COPUI_ParmBrowser>::on<&COPUI_ParmBrowser::onParmNotify>(
        COPUI_Notify::getTable(), COPUI_Notify::PARM_BROWSER_CHANGE),
};

COPUI_ParmBrowser::COPUI_ParmBrowser(COPUI_ParmState *state)
    : SI_ScrollFinite(nullptr, true, true), myState(state)
{
    copui_BrowserTree::setUp(*this, myState);
}

COPUI_ParmBrowser::~COPUI_ParmBrowser()
{
    copui_BrowserTree::leave(*this, myState);
}

MSG_Message *
COPUI_ParmBrowser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_ScrollFinite::handleMessage(msg); });
}

void
COPUI_ParmBrowser::onStateChanged(const SI_Notify &note)
{
    // A notification that fromState turns down leaves the tree alone and spares the rebuild.
    if (copui_BrowserTree::fromState(myState, note))
        rebuild();
}

void
COPUI_ParmBrowser::onStateDeleted(const SI_Notify &note)
{
    copui_BrowserTree::stateDeleted(*this, myState, note);
}

void
COPUI_ParmBrowser::onParmNotify(const COPUI_NotifyParmBrowser &note)
{
    // The node is null in a notification made from the sub-type table rather than by a sender.
    OP_Node *node = note.getNode();
    if (!node)
        return;
    // The address only carries the parameter's id as a number, as COPUI_ParmState packs it; it is
    // turned back into an id and looked up on the node. An id the node does not know is ignored.
    if (PRM_Base *parm = node->findParm(PRM_Id(note.getParm().getValue())))
        updateParm(node, parm);
}

void
COPUI_ParmBrowser::rebuild()
{
    copui_BrowserTree::build(*this, myState);
}

void
COPUI_ParmBrowser::addNode(OP_Node *node)
{
    SI_Expandable *section = new SI_Expandable();
    SI_Hierarchy *tree = new SI_Hierarchy(0, 0);
    // The title goes in before the parameters so that it heads the section. updateParm later finds
    // the section by this title's type and node.
    section->addChild(new COPUI_ParmNode(node));
    // A null node or one without parameters still gets its section, holding the title alone.
    OP_ParmGroup *group = node ? node->getParmGroup() : nullptr;
    if (group && group->getParms())
        addParms(node, group->getParms(), section);
    tree->addChild(section);
    addChild(tree);
}

// The result tells the caller one level up whether its group has anything to show, so an empty
// group vanishes at any depth. A null list adds nothing and gives false.
bool
COPUI_ParmBrowser::addParms(OP_Node *node, PRM_List *list, SI_Expandable *parent)
{
    bool added = false;
    for (unsigned i = 0; list && i < list->getNumParms(); ++i)
    {
        PRM_Base *parm = list->getParm(i);
        if (auto *group = dynamic_cast<PRM_List *>(parm))
        {
            SI_Expandable *section = new SI_Expandable();
            // The group's own toggle goes in first to head the section. It does not count as
            // content: only the members decide below whether the section stays.
            section->addChild(new COPUI_ParmToggle(myState, node, group));
            SI_Hierarchy *tree = new SI_Hierarchy(0, 0);
            if (addParms(node, group, section))
            {
                // The section is attached only now that it has members, and the whole sub-tree
                // then goes to the parent.
                tree->addChild(section);
                section->setExpanded(!startsFolded(group));
                parent->addChild(tree);
                added = true;
            }
            else
            {
                // Neither object has been given to a parent yet, so both must be freed here, and
                // separately, since the section was not added to the tree.
                delete section;
                delete tree;
            }
        }
        else if (addParm(node, parm, parent))
            added = true;
    }
    return added;
}

bool
COPUI_ParmBrowser::addParm(OP_Node *node, PRM_Base *parm, SI_Expandable *parent)
{
    if (!parm || (declFlags(parm) & PRM_FLAG_HIDDEN))
        return false;
    parent->addChild(new COPUI_ParmToggle(myState, node, parm));
    return true;
}

void
COPUI_ParmBrowser::updateParm(OP_Node *node, PRM_Base *parm)
{
    if (!myState || !parm)
        return;
    // The notification says which parameter changed but not its new tick, so the state is asked.
    const bool ticked = myState->isSelected(node, parm->getId());
    // A node that is not in the tree gives a null section, and a parameter without a toggle, such
    // as a hidden one, gives a null toggle; both end here quietly.
    SI_Expandable *section = copui_BrowserTree::findNode<COPUI_ParmNode>(*this, node);
    if (COPUI_ParmToggle *toggle = section ? findToggle(section, parm) : nullptr)
        copui_BrowserTree::setToggle(toggle->getToggleValue(), ticked, toggle);
}
