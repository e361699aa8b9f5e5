#include "COPUI_IOBrowser.h"

#include "COPUI_IONode.h"
#include "COPUI_IOState.h"
#include "COPUI_IOToggle.h"
#include "COPUI_NotifyIOBrowser.h"
#include "MSG_Handlers.h"
#include "OP_Node.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_Notify.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"

const MSG_Handlers<COPUI_IOBrowser> COPUI_IOBrowser::theHandlers = {
    MSG_Handlers<COPUI_IOBrowser>::on<&COPUI_IOBrowser::onStateNotify>(
        SI_Notify::getTable(), SI_Notify::STATE_CHANGED, SI_Notify::STATE_DELETED),
    MSG_Handlers<COPUI_IOBrowser>::on<&COPUI_IOBrowser::onIONotify>(
        COPUI_Notify::getTable(), COPUI_Notify::IO_BROWSER_CHANGE),
    // Every other node-UI notification counts as handled.
    MSG_Handlers<COPUI_IOBrowser>::on<&COPUI_IOBrowser::onOtherNotify>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CHANGE, COPUI_Notify::NO_TYPE),
};

COPUI_IOBrowser::COPUI_IOBrowser(COPUI_IOState *state)
    : SI_ScrollFinite(nullptr, true, true), myState(state)
{
    if (myState)
        myState->addListener(getAddress());
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(3));
    setLayoutNatural(true, true);
    setNatural(true, true);
    if (UI_ScrollFinite *area = getScrollArea())
        area->setLayoutNatural(false, false);
}

COPUI_IOBrowser::~COPUI_IOBrowser()
{
    if (myState)
        myState->removeListener(getAddress());
}

MSG_Message *
COPUI_IOBrowser::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_ScrollFinite::handleMessage(msg); });
}

void
COPUI_IOBrowser::onStateNotify(const SI_Notify &note)
{
    if (!myState || note.getSender() != myState->getAddress())
        return;
    if (note.getSubType() == SI_Notify::STATE_DELETED)
    {
        myState = nullptr;
        if (UI_ScrollFinite *area = getScrollArea())
            area->removeAllChildren();
        return;
    }
    rebuild();
}

void
COPUI_IOBrowser::onIONotify(const COPUI_NotifyIOBrowser &note)
{
    if (!note.getNode())
        return;
    if (note.isInput())
        updateInput(note.getNode(), note.getIndex());
    else
        updateOutput(note.getNode(), note.getIndex());
}

void
COPUI_IOBrowser::onOtherNotify(const COPUI_Notify &)
{
}

void
COPUI_IOBrowser::rebuild()
{
    UI_ScrollFinite *area = getScrollArea();
    if (!area)
        return;
    area->removeAllChildren();
    if (!myState)
        return;
    for (const auto &entry : myState->getNodes())
        addNode(entry.second);
}

void
COPUI_IOBrowser::addNode(OP_Node *node)
{
    SI_Expandable *section = new SI_Expandable();
    SI_Hierarchy *tree = new SI_Hierarchy(0, 0);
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
    const unsigned count = !node ? 0 : input ? node->getNumInputs() : node->getNumOutputs();
    for (unsigned i = 0; i < count; ++i)
        section->addChild(new COPUI_IOToggle(myState, node, input, int(i)));
    SI_Hierarchy *tree = new SI_Hierarchy(0, 0);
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
    UI_ScrollFinite *area = getScrollArea();
    if (!myState || !area)
        return;
    const bool ticked = myState->isSelected(node, input, index);
    for (int i = 0; i < area->getNumChildren(); ++i)
    {
        auto *tree = dynamic_cast<SI_Hierarchy *>(area->getChild(i));
        auto *section = tree ? dynamic_cast<SI_Expandable *>(tree->getChild(0)) : nullptr;
        auto *title = section ? dynamic_cast<COPUI_IONode *>(section->getChild(0)) : nullptr;
        if (!title || title->getNode() != node)
            continue;
        // The inputs' group is the second child, the outputs' the third.
        auto *group = dynamic_cast<SI_Hierarchy *>(section->getChild(input ? 1 : 2));
        auto *slots = group ? dynamic_cast<SI_Expandable *>(group->getChild(0)) : nullptr;
        for (int j = 1; slots && j < slots->getNumChildren(); ++j)
        {
            auto *toggle = dynamic_cast<COPUI_IOToggle *>(slots->getChild(j));
            if (!toggle || toggle->getIndex() != index)
                continue;
            UI_Value *value = toggle->getToggleValue();
            if ((value->getInt() != 0) != ticked)
            {
                value->setInt(ticked ? 1 : 0);
                value->changed(toggle, 1);
            }
            return;
        }
        return;
    }
}
