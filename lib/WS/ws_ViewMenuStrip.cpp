/*
 * Fills the view menu with entries bound to commands that are looked up by name. Each
 * updateColumns call goes through buildItems, which drops the old items and values, takes a
 * snapshot of the switches in WS_State and creates fresh toggles from it. The strip owns those
 * values through myValues, and they must outlive the items that point at them.
 */
#include "ws_ViewMenuStrip.h"

#include "CMD_Command.h"
#include "CMD_Manager.h"
#include "SI_MenuButton.h"
#include "UI_Button.h"
#include "UI_Value.h"
#include "WS_State.h"

#include <cstring>

namespace {
CMD_Command *
command(const char *name)
{
    return ws_ViewMenuStrip::findCommand(name);
}

// Pairs the text shown with the command name to look up; the two differ, as in "Show Icons" and
// "Set all Icon".
struct Item
{
    const char *label;
    const char *command;
};
} // namespace

CMD_Command *
ws_ViewMenuStrip::findCommand(const char *name, const char *context)
{
    CMD_Manager *manager = CMD_Manager::get();
    // A null manager or name ends the loop before its first pass. Names must match exactly, the
    // first match wins, and a command without a context never matches when one is asked for.
    for (int i = 0; manager && name && i < manager->getNumCommands(); ++i)
        if (CMD_Command *c = manager->getCommand(i))
            if (c->getName() && std::strcmp(c->getName(), name) == 0 &&
                (!context || (c->getContext() && std::strcmp(c->getContext(), context) == 0)))
                return c;
    return nullptr;
}

ws_ViewMenuStrip::ws_ViewMenuStrip(WS_State *state, int screen)
    : SI_MenuStrip(screen), myState(state)
{
}

ws_ViewMenuStrip::~ws_ViewMenuStrip()
{
    // Left to the base destructor, the items would still exist while their values were being
    // deleted.
    clearItems();
    clearValues();
}

void
ws_ViewMenuStrip::clearValues()
{
    for (UI_Value *value : myValues)
        delete value;
    myValues.clear();
}

void
ws_ViewMenuStrip::updateColumns()
{
    // Rebuilding comes first so that the base class works on the new items. Pointers taken earlier
    // from getSwitchValues are invalid afterwards.
    buildItems();
    SI_MenuStrip::updateColumns();
}

void
ws_ViewMenuStrip::buildItems()
{
    // The items leave their values as they go, so they go first.
    clearItems();
    clearValues();
    const int screen = getScreen();
    addItem("Fit all nodes in view", command("Fit"));
    // The order here fixes the indices into myValues used below: 0 states, 1 clones, 2
    // expressions, 3 channels. A null state shows every switch as off.
    const bool on[4] = {myState && myState->getShowStates(), myState && myState->getShowClones(),
                        myState && myState->getShowExpressions(),
                        myState && myState->getShowChannels()};
    for (bool b : on)
        myValues.push_back(new UI_Value(b ? 1 : 0));
    addItem("Show States", command("Toggle Show States"), UI_Button::TOGGLE, 0, myValues[0]);

    // The nested toggles use values held by this strip's myValues, not by the nested strip.
    auto *links = new SI_MenuStrip(screen);
    links->addItem("Show Clone Links", command("Toggle Show Clone Links"), UI_Button::TOGGLE, 0,
                   myValues[1]);
    links->addItem("Show Expression Links", command("Toggle Show Expression Links"),
                   UI_Button::TOGGLE, 0, myValues[2]);
    links->addItem("Show Channels", command("Toggle Show Channels"), UI_Button::TOGGLE, 0,
                   myValues[3]);
    appendItem(new SI_MenuButton("Connection Display", links, 14, true));

    const Item all[] = {{"Show Thumbnails", "Set all Thumbnail"},
                        {"Show Icons", "Set all Icon"},
                        {"Node Only", "Set all Node Only"}};
    auto *allMenu = new SI_MenuStrip(screen);
    for (const Item &item : all)
        allMenu->addItem(item.label, command(item.command));
    appendItem(new SI_MenuButton("All Node Display", allMenu, 14, true));

    // The labels repeat those of the menu for all nodes; only the command names tell the two sets
    // apart.
    const Item selected[] = {{"Show Thumbnails", "Set selected Thumbnail"},
                             {"Show Icons", "Set selected Icon"},
                             {"Node Only", "Set selected Node Only"}};
    auto *selectedMenu = new SI_MenuStrip(screen);
    for (const Item &item : selected)
        selectedMenu->addItem(item.label, command(item.command));
    appendItem(new SI_MenuButton("Selected Node Display", selectedMenu, 14, true));
}
