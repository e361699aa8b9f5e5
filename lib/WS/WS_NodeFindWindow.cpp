/*
 * Lays out the search dialog, runs the searches and turns a picked row into a selection change and
 * centring requests. The value of the first menu decides both which criterion row the switcher
 * shows and which search runs. A search reads that row's control and puts the names found into the
 * query behind the chooser. A pick there changes the result value, and the interest in that value
 * leads to the selection. The window owns the menus, the query and the result value, and takes
 * them apart in a fixed order.
 */
#include "WS_NodeFindWindow.h"

#include "COPUI_NodeMenuGroup.h"
#include "COPUI_NodeMenuGroupList.h"
#include "COPUI_Request.h"
#include "OP_Node.h"
#include "OP_Operator.h"
#include "SI_Chooser.h"
#include "SI_Container.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "SI_OptionMenuButton.h"
#include "SI_Separator.h"
#include "SI_TextEditField.h"
#include "UI_Action.h"
#include "UI_LayoutHorizontal.h"
#include "UI_LayoutOverlap.h"
#include "UI_LayoutVertical.h"
#include "UI_Switcher.h"
#include "UI_Value.h"
#include "UT_String.h"
#include "WS_Action.h"
#include "WS_ActionNode.h"
#include "WS_NodeFind.h"
#include "WS_NodeFindMenu.h"
#include "WS_NodeFindQuery.h"

#include <algorithm>
#include <string>

// The two dialog buttons arrive as these actions; a message matching neither goes to the base
// class through the fallback in handleMessage.
const MSG_Handlers<WS_NodeFindWindow> WS_NodeFindWindow::theHandlers = {
    MSG_Handlers<WS_NodeFindWindow>::on<&WS_NodeFindWindow::onApply>(UI_Action::getTable(),
                                                                     UI_Action::CONFIRM_APPLY),
    MSG_Handlers<WS_NodeFindWindow>::on<&WS_NodeFindWindow::onCancel>(
        UI_Action::getTable(), UI_Action::CONFIRM_CANCEL),
};

namespace {
SI_Container *
row(int alignment, int spacing)
{
    auto *c = new SI_Container(true, SI_Looks::NONE,
                               new UI_LayoutHorizontal(alignment, 0, spacing, 0, false));
    c->setStretchHorizontal(true);
    return c;
}

SI_Container *
labelledMenu(const char *label, WS_NodeFindMenu *menu)
{
    SI_Container *c = row(5, 4);
    c->addChild(new SI_Label(label, SI_Looks::LABEL));
    c->addChild(new SI_OptionMenuButton(menu, 10));
    return c;
}
} // namespace

WS_NodeFindWindow::WS_NodeFindWindow(OP_Node *network, PJ_Project *project, int screen)
    : SI_DialogWindow("Find Nodes", APPLY | CANCEL, nullptr, screen, false),
      myNetwork(network),
      myProject(project)
{
    // Called from a constructor, this reaches the version of this class even if a derived class
    // overrides it.
    createWindow();
    build();
}

void
WS_NodeFindWindow::createWindow()
{
    // Once the window exists a further call does nothing, so its style and position are not set
    // again.
    if (getOwnWindow())
        return;
    setWindowStyle(STYLE_DECORATED);
    UI_TopLevelWindow::createWindow();
    centerOnScreen();
}

WS_NodeFindWindow::~WS_NodeFindWindow()
{
    // The chooser has to let go of the query, which is deleted further down.
    if (myChooser)
        myChooser->setQuery(nullptr);
    // The interests are withdrawn while the values still exist and before the feels go, so no
    // change during the teardown calls back into this window.
    if (myResult)
        myResult->removeInterest(this);
    if (myMenus[WS_NodeFindMenu::SEARCH_TYPE])
        myMenus[WS_NodeFindMenu::SEARCH_TYPE]->removeInterest(this);
    // The feels leave their values as they go, so they go first.
    removeAllChildren();
    for (WS_NodeFindMenu *&menu : myMenus)
    {
        delete menu;
        menu = nullptr;
    }
    // The query was built on the result value, so it is deleted before that value.
    delete myQuery;
    delete myResult;
}

void
WS_NodeFindWindow::build()
{
    // The loop numbers are those of the Kind enum, which is why the array can be indexed by kind.
    for (int kind = 0; kind < 4; ++kind)
        myMenus[kind] = new WS_NodeFindMenu(kind);
    myResult = new UI_Value("");
    myQuery = new WS_NodeFindQuery(myResult);

    auto *top = new SI_Container(true, 2, new UI_LayoutHorizontal(5, 0, 0, 0, false));
    top->setStretchHorizontal(true);
    top->setStretchVertical(true);

    auto *column = new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(1, 0, 0, 0, false));
    column->setStretchVertical(true);
    auto *criteria =
        new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(2, 0, 4, 0, false));
    criteria->setStretchHorizontal(true);
    SI_Container *kindRow = labelledMenu("Search by.. ", myMenus[WS_NodeFindMenu::SEARCH_TYPE]);
    criteria->addChild(kindRow);
    criteria->addChild(new SI_Separator(false));

    mySwitcher = new UI_Switcher(new UI_LayoutOverlap(2, 0, 0), nullptr, 0, 0);
    mySwitcher->setStretchHorizontal(true);
    // The rows go into the switcher in the order of the search kinds: name 0, type 1, category 2,
    // status 3. The switcher is driven by the search menu's value, so another order would show the
    // wrong criterion. The cases in search() use the same numbers.
    SI_Container *nameRow = row(5, 4);
    myNameField = new SI_TextEditField("Find node(s) named : ", nullptr, 0, 18);
    myNameField->setTextWidth(10);
    myNameField->setStretchHorizontal(true);
    nameRow->addChild(myNameField);
    mySwitcher->addChild(nameRow);
    mySwitcher->addChild(labelledMenu("Find nodes of type : ", myMenus[WS_NodeFindMenu::NODE_TYPE]));
    mySwitcher->addChild(labelledMenu("Find nodes of type : ", myMenus[WS_NodeFindMenu::CATEGORY]));
    mySwitcher->addChild(labelledMenu("Find nodes which are : ", myMenus[WS_NodeFindMenu::STATUS]));
    // The switcher shows the row of the chosen search kind.
    mySwitcher->setValue(myMenus[WS_NodeFindMenu::SEARCH_TYPE]);
    criteria->addChild(mySwitcher);

    column->addChild(new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(1, 0, 0, 0, false)));
    column->addChild(criteria);
    column->addChild(new SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(1, 0, 0, 0, false)));
    top->addChild(column);

    myChooser = new SI_Chooser(10, myQuery, true, true);
    myChooser->setStretchHorizontal(true);
    myChooser->setStretchVertical(true);
    top->addChild(myChooser);
    addChild(top);
    buildButtonRow();

    // The callbacks are hooked up after the controls they use have been made.
    myMenus[WS_NodeFindMenu::SEARCH_TYPE]->addInterest(
        this, static_cast<UI_EventMethod>(&WS_NodeFindWindow::kindChanged));
    myResult->addInterest(this, static_cast<UI_EventMethod>(&WS_NodeFindWindow::resultPicked));

    int width, height;
    // All children are in place by now, so the size covers them: contents needing 350 by 420 give
    // a window of 400 by 420.
    getNaturalSize(width, height);
    setSize(width, height);
    // The window was first centred before it had this size, so it is centred again.
    centerOnScreen();
}

MSG_Message *
WS_NodeFindWindow::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_DialogWindow::handleMessage(msg); });
}

void
WS_NodeFindWindow::getNaturalSize(int &width, int &height)
{
    SI_DialogWindow::getNaturalSize(width, height);
    width = std::max(width, 400);
    height = std::max(height, 300);
}

const char *
WS_NodeFindWindow::getButtonLabel(int bit) const
{
    // Only the labels change; the buttons keep their apply and cancel bits, and the handlers rely
    // on the matching actions.
    if (bit == APPLY)
        return "Find";
    if (bit == CANCEL)
        return "Done";
    return SI_DialogWindow::getButtonLabel(bit);
}

void
WS_NodeFindWindow::addListener(const MSG_Address &address)
{
    // Addresses are kept unique, otherwise a listener added twice would get two centring requests
    // for one pick.
    if (std::find(myListeners.begin(), myListeners.end(), address) == myListeners.end())
        myListeners.push_back(address);
}

void
WS_NodeFindWindow::removeListener(const MSG_Address &address)
{
    // remove() moves the kept addresses forward and erase() cuts off the rest; an unknown address
    // changes nothing.
    myListeners.erase(std::remove(myListeners.begin(), myListeners.end(), address),
                      myListeners.end());
}

void
WS_NodeFindWindow::setPattern(const char *text)
{
    if (myNameField)
        myNameField->setText(text);
}

void
WS_NodeFindWindow::search()
{
    // Stays empty when there is no network or no type is chosen, so the earlier results are
    // replaced by an empty list and not left standing.
    std::vector<std::string> found;
    if (myNetwork)
    {
        switch (myMenus[WS_NodeFindMenu::SEARCH_TYPE]->getInt())
        {
        case 0:
        {
            UT_CharString text;
            myNameField->getText(text);
            found = WS_NodeFind::byName(myNetwork, text.buffer() ? text.buffer() : "");
            break;
        }
        case 1:
            if (const char *type = myMenus[WS_NodeFindMenu::NODE_TYPE]->getChosenName())
                found = WS_NodeFind::byType(myNetwork, type);
            break;
        case 2:
        {
            // The labels of the types the chosen node-menu group offers.
            std::vector<std::string> labels;
            const char *name = myMenus[WS_NodeFindMenu::CATEGORY]->getChosenName();
            COPUI_NodeMenuGroup *groups = COPUI_NodeMenuGroup::get();
            // The conditional covers the whole test, so findGroup runs only with both a name and
            // the group list. Without a group the labels stay empty and nothing is found.
            if (COPUI_NodeMenuGroupList *group = name && groups ? groups->findGroup(name) : nullptr)
                for (int i = 0; i < group->getNumItems(); ++i)
                    if (const char *label = group->getItemLabel(i))
                        labels.emplace_back(label);
            found = WS_NodeFind::byCategory(myNetwork, labels);
            break;
        }
        case 3:
            found = WS_NodeFind::byStatus(myNetwork, myMenus[WS_NodeFindMenu::STATUS]->getInt());
            break;
        default: break;
        }
    }
    myQuery->setEntries(found);
    // The chooser is given the query again because its rows have changed, and goes back to the top
    // because the old scroll position belonged to the earlier list.
    myChooser->setQuery(myQuery);
    myChooser->scrollToStart();
}

void
WS_NodeFindWindow::pickResult(const char *name)
{
    if (!myNetwork || !myProject || !name || !*name)
        return;
    // The list may be older than the network: if the node was renamed or deleted since the search,
    // the pick fails and the listeners are told nothing.
    if (!WS_NodeFind::pick(myNetwork, myProject, name))
        return;
    const COPUI_Request request(getAddress());
    // Each listener gets a message object of its own, carrying the node's name.
    for (const MSG_Address &listener : myListeners)
        request.post(new WS_ActionNode(getAddress(), WS_Action::CENTER_ON_NODE, name), listener);
}

void
WS_NodeFindWindow::onApply(const UI_Action &)
{
    search();
}

void
WS_NodeFindWindow::onCancel(const UI_Action &)
{
    close();
}

void
WS_NodeFindWindow::kindChanged(UI_Event *)
{
    // Another row is now the one to show, so the switcher has to be laid out again.
    if (mySwitcher)
        mySwitcher->setLayoutValid(false);
}

void
WS_NodeFindWindow::resultPicked(UI_Event *)
{
    // An empty value is refused by pickResult, so clearing the result selects nothing.
    pickResult(myResult ? myResult->getString() : nullptr);
}
