/*
 * Shows the slots of the state's nodes as a tree of toggles and keeps it in step with the state. A
 * state change rebuilds the whole tree through copui_BrowserTree, while a changed tick comes
 * through onIONotify to update(), which sets a single toggle. update() finds that toggle by its
 * place in the tree, so it depends on the order in which addNode and addSlots add children.
 */
#include "COPUI_IOBrowser.h"

#include "COPUI_IONode.h"
#include "COPUI_IOState.h"
#include "COPUI_IOToggle.h"
#include "COPUI_NotifyIOBrowser.h"
#include "copui_BrowserTree.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "SI_Notify.h"

const MSG_Handlers<COPUI_IOBrowser> COPUI_IOBrowser::theHandlers = {
    MSG_Handlers<COPUI_IOBrowser>::on<&COPUI_IOBrowser::onStateChanged>(SI_Notify::getTable(),
                                                                        SI_Notify::STATE_CHANGED),
    MSG_Handlers<COPUI_IOBrowser>::on<&COPUI_IOBrowser::onStateDeleted>(SI_Notify::getTable(),
                                                                        SI_Notify::STATE_DELETED),
    MSG_Handlers<COPUI_IOBrowser>::on<&COPUI_IOBrowser::onIONotify>(
        COPUI_Notify::getTable(), COPUI_Notify::IO_BROWSER_CHANGE),
};

COPUI_IOBrowser::COPUI_IOBrowser(COPUI_IOState *state)
    : SI_ScrollFinite(nullptr, true, true), myState(state)
{
    copui_BrowserTree::setUp(*this, myState);
}

COPUI_IOBrowser::~COPUI_IOBrowser()
{
    copui_BrowserTree::leave(*this, myState);
}

MSG_Message *
COPUI_IOBrowser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_ScrollFinite::handleMessage(msg); });
}

void
COPUI_IOBrowser::onStateChanged(const SI_Notify &note)
{
    // Notes that fromState does not accept leave the tree as it is.
    if (copui_BrowserTree::fromState(myState, note))
        rebuild();
}

void
COPUI_IOBrowser::onStateDeleted(const SI_Notify &note)
{
    copui_BrowserTree::stateDeleted(*this, myState, note);
}

void
COPUI_IOBrowser::onIONotify(const COPUI_NotifyIOBrowser &note)
{
    if (!note.getNode())
        return;
    // Goes through the virtual methods, so a subclass can treat inputs and outputs differently.
    if (note.isInput())
        updateInput(note.getNode(), note.getIndex());
    else
        updateOutput(note.getNode(), note.getIndex());
}

void
COPUI_IOBrowser::rebuild()
{
    copui_BrowserTree::build(*this, myState);
}

void
COPUI_IOBrowser::addNode(OP_Node *node)
{
    SI_Expandable *section = new SI_Expandable();
    SI_Hierarchy *tree = new SI_Hierarchy(0, 0);
    // The title must be child 0, the inputs child 1 and the outputs child 2, because update()
    // picks the groups by these numbers.
    section->addChild(new COPUI_IONode(node));
    addInputs(node, section);
    addOutputs(node, section);
    tree->addChild(section);
    addChild(tree);
}

void
COPUI_IOBrowser::addInputs(OP_Node *node, SI_Expandable *parent)
{
    addSlots(node, parent, true);
}

void
COPUI_IOBrowser::addOutputs(OP_Node *node, SI_Expandable *parent)
{
    addSlots(node, parent, false);
}

void
COPUI_IOBrowser::addSlots(OP_Node *node, SI_Expandable *parent, bool input)
{
    SI_Expandable *section = new SI_Expandable();
    section->addChild(new SI_Label(input ? "Inputs" : "Outputs", 17));
    // A null node counts as having no slots, which leaves just the heading.
    const unsigned count = !node ? 0 : input ? node->getNumInputs() : node->getNumOutputs();
    // The heading is child 0, so the toggle of slot i is child i + 1.
    for (unsigned i = 0; i < count; ++i)
        section->addChild(new COPUI_IOToggle(myState, node, input, int(i)));
    SI_Hierarchy *tree = new SI_Hierarchy(0, 0);
    // The group is wrapped in a hierarchy of its own, so update() has to step through one more
    // level to reach the toggles.
    tree->addChild(section);
    section->setExpanded(true);
    parent->addChild(tree);
}

void
COPUI_IOBrowser::updateInput(OP_Node *node, int index)
{
    update(node, true, index);
}

void
COPUI_IOBrowser::updateOutput(OP_Node *node, int index)
{
    update(node, false, index);
}

void
COPUI_IOBrowser::update(OP_Node *node, bool input, int index)
{
    SI_Expandable *section = copui_BrowserTree::findNode<COPUI_IONode>(*this, node);
    // A node without a section has no toggle to set; the tick stays in the state, and a toggle
    // built later reads it from there.
    if (!myState || !section)
        return;
    // Read from the state and not from the note, so when several changes are waiting, each note
    // sets the newest value.
    const bool ticked = myState->isSelected(node, input, index);
    // The inputs' group is the second child, the outputs' the third.
    auto *group = dynamic_cast<SI_Hierarchy *>(section->getChild(input ? 1 : 2));
    auto *slots = group ? dynamic_cast<SI_Expandable *>(group->getChild(0)) : nullptr;
    // Starts after the heading. Slots are matched by their own index, so slot 2 is normally met at
    // j = 3.
    for (int j = 1; slots && j < slots->getNumChildren(); ++j)
    {
        auto *toggle = dynamic_cast<COPUI_IOToggle *>(slots->getChild(j));
        if (toggle && toggle->getIndex() == index)
        {
            // If the toggle reports this change to the state, select or deselect finds the tick
            // already as wanted and posts nothing, so the exchange ends there.
            copui_BrowserTree::setToggle(toggle->getToggleValue(), ticked, toggle);
            return;
        }
    }
}
