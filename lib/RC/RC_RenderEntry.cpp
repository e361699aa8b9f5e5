#include "RC_RenderEntry.h"

#include "COP_ImageOut.h"
#include "NP_NodeDialog.h"
#include "NP_State.h"
#include "OP_Node.h"
#include "OP_Notify.h"
#include "RC_EntryTitle.h"
#include "RC_RenderDialog.h"
#include "SI_Button.h"
#include "SI_Expandable.h"
#include "SI_Hierarchy.h"
#include "UI_Event.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutVertical.h"

const MSG_Handlers<RC_RenderEntry> RC_RenderEntry::theHandlers = {
    MSG_Handlers<RC_RenderEntry>::onThenBase<&RC_RenderEntry::onNodeEnabled>(
        OP_Notify::getTable(), OP_NOTIFY_DISABLED, OP_NOTIFY_ENABLED),
};

RC_RenderEntry::RC_RenderEntry(COP_ImageOut *node, COPUI_Environment *environment,
                               const MSG_Address &dialog)
    : SI_Container(true, 0, new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false)),
      myNode(node ? node->getAddress() : MSG_Address()),
      myDialog(dialog),
      myRenderOn(node && !node->isDisabled() ? 1 : 0),
      mySelected(0)
{
    // The panel shows this node only: it neither follows the selection nor
    // scrolls on its own inside the list.
    myState = new NP_State(environment);
    myState->setFollowSelection(false);
    myState->setEmbedded(true);
    myPanel = new NP_NodeDialog(myState, environment);
    myPanel->setNode(node);

    auto *row = new SI_Container(true, 0, new UI_LayoutHorizontal(UI_Layout::TOP, 0, 2, 0, false));
    myToggle = new SI_Button(nullptr, 2, 9, 0, 0, 0, 0, 0);
    myToggle->setValue(&myRenderOn);
    myTitle = new RC_EntryTitle(myState->getNameValue(), &mySelected, this);
    row->addChild(myToggle);
    row->addChild(myTitle);

    mySection = new SI_Expandable();
    mySection->addChild(row);
    mySection->addChild(myPanel);
    myItem = new SI_Hierarchy(0, 0);
    myItem->addChild(mySection);
    // Open at creation; the level gives the section its folded open-state
    // value when it takes it.
    mySection->setExpanded(true);
    addChild(myItem);
    // A title is as wide as it is given: the row takes the entry's width
    // and gives what the toggle leaves to the title.
    for (UI_Feel *feel : {static_cast<UI_Feel *>(this), static_cast<UI_Feel *>(myItem),
                          static_cast<UI_Feel *>(mySection), static_cast<UI_Feel *>(row),
                          static_cast<UI_Feel *>(myTitle)})
        feel->setStretchHorizontal(true);

    myRenderOn.addInterest(this, static_cast<UI_EventMethod>(&RC_RenderEntry::renderOnChanged));
    myState->getNameValue()->addInterest(this,
                                         static_cast<UI_EventMethod>(&RC_RenderEntry::nameChanged));
    if (node)
        node->addListener(getAddress());
}

RC_RenderEntry::~RC_RenderEntry()
{
    if (COP_ImageOut *node = getNode())
        node->removeListener(getAddress());
    myRenderOn.removeInterest(this);
    if (myState && myState->getNameValue())
        myState->getNameValue()->removeInterest(this);
    // The widgets go before the values and the state they show.
    removeChild(myItem);
    delete myItem;
    delete myState;
}

MSG_Message *
RC_RenderEntry::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

void
RC_RenderEntry::onNodeEnabled(const OP_Notify &)
{
    refresh();
}

RC_RenderEntry *
RC_RenderEntry::lookup(const MSG_Address &address)
{
    return dynamic_cast<RC_RenderEntry *>(UI_Object::lookup(address));
}

COP_ImageOut *
RC_RenderEntry::getNode() const
{
    return dynamic_cast<COP_ImageOut *>(OP_Node::lookup(myNode));
}

void
RC_RenderEntry::refresh()
{
    COP_ImageOut *node = getNode();
    const int on = node && !node->isDisabled() ? 1 : 0;
    if (myRenderOn.getInt() != on)
    {
        myRenderOn.setInt(on);
        // Told to the toggle, not back to this entry.
        myRenderOn.changed(this, UI_VALUE_CHANGED);
    }
    refresh(UI_REFRESH_POSTED);
}

void
RC_RenderEntry::setSelected(bool on)
{
    if (isSelected() == on)
        return;
    mySelected.setInt(on ? 1 : 0);
    mySelected.changed(nullptr, UI_VALUE_CHANGED);
}

void
RC_RenderEntry::select(bool add, bool toggle)
{
    if (auto *dialog = dynamic_cast<RC_RenderDialog *>(UI_Object::lookup(myDialog)))
        dialog->selectEntry(this, add, toggle);
}

void
RC_RenderEntry::renderOnChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    COP_ImageOut *node = getNode();
    if (!node)
        return;
    node->setDisabled(myRenderOn.getInt() == 0);
    // A node that cannot be disabled (one without inputs) keeps the toggle
    // on.
    refresh();
}

void
RC_RenderEntry::nameChanged(UI_Event *)
{
    refresh(UI_REFRESH_POSTED);
}
