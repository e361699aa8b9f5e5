/*
 * Keeps a list of entries in step with the render list of the environment's project. Each entry is
 * held twice, in myEntries by node address for lookup and as a child of myList for display order,
 * and addEntry and removeEntry change both together. Project notifications arrive through
 * handleMessage and end in those two methods. Work on nodes goes the other way, as requests posted
 * to a network or to the render manager, so the list changes only once a notification comes back.
 */
#include "RC_RenderDialog.h"

#include "COPUI_Environment.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "COP_ImageOut.h"
#include "COP_Network.h"
#include "OP_Action.h"
#include "OP_ActionRender.h"
#include "OP_ActionTarget.h"
#include "OP_Node.h"
#include "PJ_Notify.h"
#include "PJ_NotifyNode.h"
#include "PJ_Project.h"
#include "PJ_RenderManager.h"
#include "RC_RenderEntry.h"
#include "SI_Button.h"
#include "SI_ScrollFinite.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"
#include "UI_ScrollFinite.h"

#include <algorithm>
#include <vector>

using Handlers = MSG_Handlers<RC_RenderDialog>;

const Handlers RC_RenderDialog::theHandlers = {
    Handlers::on<&RC_RenderDialog::onEntryAdded>(PJ_Notify::getTable(),
                                                 PJ_Notify::RENDER_ENTRY_ADDED),
    Handlers::on<&RC_RenderDialog::onEntryRemoved>(PJ_Notify::getTable(),
                                                   PJ_Notify::RENDER_ENTRY_REMOVED),
    Handlers::on<&RC_RenderDialog::onEntryChanged>(PJ_Notify::getTable(),
                                                   PJ_Notify::RENDER_ENTRY_CHANGED),
    Handlers::onThenBase<&RC_RenderDialog::onEnvironmentChange>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CHANGE),
    Handlers::onThenBase<&RC_RenderDialog::onEnvironmentClose>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CLOSE),
    Handlers::on<&RC_RenderDialog::onDelete>(UI_Action::getTable(), UI_Action::DELETE),
};

RC_RenderDialog::RC_RenderDialog(COPUI_Environment *environment)
    : SI_Container(true, 0, new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false)),
      myEnvironment(environment),
      myRender(0)
{
    myButton = new SI_Button("Render", 0, 0, 1, 0, 0, 2, 1);
    myButton->setValue(&myRender);
    myButton->setEnabled(false);
    // A press reaches renderPressed as a change of this value, not as a call from the button.
    myRender.addInterest(this, static_cast<UI_EventMethod>(&RC_RenderDialog::renderPressed));
    addChild(myButton);

    // The entries stack from the top at their own heights inside the
    // scroll area: a list stretched down the area would spread them over
    // its height.
    auto *area = new UI_ScrollFinite(new UI_LayoutVertical(UI_Layout::LEFT, 0, 0, 0, false),
                                     nullptr, 0, 0);
    myList = new SI_Container(true, 0, new UI_LayoutVertical(UI_Layout::LEFT, 4, 2, 0, false));
    area->addChild(myList);
    myScroll = new SI_ScrollFinite(area, true, true);
    myList->setStretchHorizontal(true);
    myList->setStretchVertical(false);
    myScroll->setStretchHorizontal(true);
    myScroll->setStretchVertical(true);
    addChild(myScroll);
    setStretchHorizontal(true);
    setStretchVertical(true);

    if (myEnvironment)
        myEnvironment->addListener(getAddress());
    // Comes last because addEntry needs both the list and the button.
    addProjectEntries();
}

// Entries are removed while the list and the button still exist, since removeEntry uses both.
// After a close notification myEnvironment is null, so the listener is not removed a second time.
RC_RenderDialog::~RC_RenderDialog()
{
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    myRender.removeInterest(this);
    removeAllEntries();
    // The button is bound to a value of this dialog: it goes first.
    removeChild(myButton);
    delete myButton;
    myButton = nullptr;
}

MSG_Message *
RC_RenderDialog::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

// With rows 420 wide in an area of 300 the result is 120; with rows 250 wide, 250 - 300 is
// negative and becomes 0. A list without a parent counts as shown at width 0, so its whole natural
// width is returned.
int
RC_RenderDialog::getMissingWidth()
{
    if (!myList)
        return 0;
    int width = 0, height = 0;
    myList->getNaturalSize(width, height);
    int shown = 0;
    if (UI_Feel *area = myList->getParent())
        shown = area->getRequestedWidth();
    return std::max(0, width - shown);
}

void
RC_RenderDialog::addProjectEntries()
{
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    PJ_RenderManager *render = project ? project->getRenderManager() : nullptr;
    if (render)
        for (const MSG_Address &node : render->getRenderList())
            addEntry(node);
    // Also reached without a project or with an empty render list, when no addEntry call has set
    // the button.
    updateButton();
}

void
RC_RenderDialog::addEntry(const MSG_Address &address)
{
    if (myEntries.count(address))
        return;
    // The lookup gives null for an address whose node is gone, and the cast gives null for a node
    // of another type; neither is listed.
    auto *node = dynamic_cast<COP_ImageOut *>(OP_Node::lookup(address));
    if (!node)
        return;
    auto *entry = new RC_RenderEntry(node, myEnvironment, getAddress());
    myEntries[address] = entry;
    myList->addChild(entry);
    myList->requestLayout();
    updateButton();
}

void
RC_RenderDialog::removeEntry(const MSG_Address &address)
{
    auto it = myEntries.find(address);
    if (it == myEntries.end())
        return;
    RC_RenderEntry *entry = it->second;
    // The list lets go of the entry before it is deleted, so it never holds a dangling child.
    myList->removeChild(entry);
    myList->requestLayout();
    delete entry;
    myEntries.erase(it);
    // Must follow the erase: the button's state is read from whether myEntries is empty.
    updateButton();
}

void
RC_RenderDialog::removeAllEntries()
{
    // The addresses are copied first because removeEntry erases from myEntries, which would
    // invalidate an iterator walking the map and a reference to its key.
    std::vector<MSG_Address> nodes;
    for (const auto &listed : myEntries)
        nodes.push_back(listed.first);
    for (const MSG_Address &node : nodes)
        removeEntry(node);
}

void
RC_RenderDialog::updateButton()
{
    if (!myButton)
        return;
    const bool any = !myEntries.empty();
    // Only the first entry added and the last one removed get past this test; going from two
    // entries to three redraws nothing.
    if (myButton->isEnabled() == any)
        return;
    myButton->setEnabled(any);
    myButton->refresh(UI_REFRESH_POSTED);
}

RC_RenderEntry *
RC_RenderDialog::findEntry(const MSG_Address &node) const
{
    auto it = myEntries.find(node);
    return it == myEntries.end() ? nullptr : it->second;
}

// The index counts children of the list, not map positions: the map is sorted by address, while
// the list keeps its own order. An index out of range gives null.
RC_RenderEntry *
RC_RenderDialog::getEntry(int index) const
{
    if (index < 0 || index >= myList->getNumChildren())
        return nullptr;
    return dynamic_cast<RC_RenderEntry *>(myList->getChild(index));
}

void
RC_RenderDialog::onEntryAdded(const PJ_NotifyNode &note)
{
    addEntry(note.getNodeAddress());
}

void
RC_RenderDialog::onEntryRemoved(const PJ_NotifyNode &note)
{
    removeEntry(note.getNodeAddress());
}

void
RC_RenderDialog::onEntryChanged(const PJ_NotifyNode &note)
{
    // A change to a node that is not listed is ignored; it does not add an entry.
    if (RC_RenderEntry *entry = findEntry(note.getNodeAddress()))
        entry->refresh();
}

void
RC_RenderDialog::onEnvironmentChange(const COPUI_Notify &)
{
    // Another project takes the place of the one listed: the entries of
    // the old one name nodes that are gone.
    removeAllEntries();
    // The project is asked for afresh, as no pointer to it is kept between calls.
    addProjectEntries();
}

void
RC_RenderDialog::onEnvironmentClose(const COPUI_Notify &)
{
    removeAllEntries();
    if (myEnvironment)
        myEnvironment->removeListener(getAddress());
    // With the pointer null, later calls find no project: a press on the button does nothing.
    myEnvironment = nullptr;
    updateButton();
}

bool
RC_RenderDialog::onDelete(const UI_Action &)
{
    deleteSelected();
    return true;
}

// Each selected entry gets a request of its own, addressed to the network that contains its node.
// An entry whose node is gone, or whose parent is not a COP_Network, is passed over and the rest
// are still handled. No entry is removed here; that is left to onEntryRemoved.
void
RC_RenderDialog::deleteSelected()
{
    for (int i = 0; i < myList->getNumChildren(); ++i)
    {
        auto *entry = dynamic_cast<RC_RenderEntry *>(myList->getChild(i));
        if (!entry || !entry->isSelected())
            continue;
        COP_ImageOut *node = entry->getNode();
        auto *network = node ? dynamic_cast<COP_Network *>(node->getParentNode()) : nullptr;
        if (!network)
            continue;
        COPUI_Request(getAddress())
            .post(new OP_ActionTarget(getAddress(), OP_ACTION_DELETE, node->getAddress()),
                  network->getAddress());
    }
}

// With A and B selected, a plain call for C leaves only C, add gives A, B and C, and toggle on A
// leaves B. Toggle wins when both flags are set.
void
RC_RenderDialog::selectEntry(RC_RenderEntry *entry, bool add, bool toggle)
{
    if (!entry)
        return;
    if (toggle)
    {
        entry->setSelected(!entry->isSelected());
        return;
    }
    // The entry itself is cleared too if it was selected, so its listeners hear it go off and then
    // on again.
    if (!add)
        for (int i = 0; i < myList->getNumChildren(); ++i)
            if (auto *other = dynamic_cast<RC_RenderEntry *>(myList->getChild(i)))
                other->setSelected(false);
    entry->setSelected(true);
}

void
RC_RenderDialog::renderPressed(UI_Event *event)
{
    // Other reasons for the event are dropped, so that only a real change of the value starts a
    // render.
    if (!event || event->getReason() != UI_VALUE_CHANGED)
        return;
    PJ_Project *project = myEnvironment ? myEnvironment->getProject() : nullptr;
    PJ_RenderManager *render = project ? project->getRenderManager() : nullptr;
    if (!render)
        return;
    COPUI_Request(getAddress())
        .post(new OP_ActionRender(getAddress(), OP_ACTION_RENDER_START), render->getAddress());
}
