/*
 * Builds the looping button's menu from a fixed table and keeps the button in step with the state.
 * A play behaviour notice passes through the handler table to update(), which turns the behaviour
 * into a table index. That one index gives both the value held in the shared choice and the
 * button's icon. The menu works on the same choice object, so the choice has to be made before the
 * menu and deleted after it.
 */
#include "IV_PlaybackLoopingSelect.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "UI_Button.h"
#include "UI_Value.h"

#include <cstring>

namespace {

struct LoopItem
{
    const char *icon;
    const char *command;
};

// In the order of the play behaviours.
const LoopItem theItems[] = {
    {"LoopStop", "Set Play Mode Loop Once"},
    {"Loop", "Set Play Mode Loop"},
    {"LoopBounce", "Set Play Mode Bounce"},
};
// Bounds every index into theItems, so it has to change together with the table's rows.
constexpr int NUM_ITEMS = 3;

// Items are added in table order, so the index that update() stores in the choice is also the
// item's position in the menu.
SI_MenuStrip *
makeMenu(UI_Value *choice)
{
    auto *menu = new SI_MenuStrip(choice, 0);
    for (const LoopItem &item : theItems)
        menu->addIconItem(item.icon,
                          IV_State::findCommand(item.command));
    return menu;
}

} // namespace

const MSG_Handlers<IV_PlaybackLoopingSelect> IV_PlaybackLoopingSelect::theHandlers = {
    MSG_Handlers<IV_PlaybackLoopingSelect>::on<&IV_PlaybackLoopingSelect::onPlayBehaviorChanged>(
        IV_Notify::getTable(), IV_Notify::PLAY_BEHAVIOR),
};

IV_PlaybackLoopingSelect::IV_PlaybackLoopingSelect(IV_State *state)
    : UI_MenuButton(nullptr, 3, UI_Button::PUSH, false, false, nullptr, 0, 0),
      myState(state),
      myChoice(new UI_Value(-1))
{
    // The choice is already built here, as members are initialised before the constructor's body
    // runs.
    setMenu(makeMenu(myChoice));
    if (myState)
        myState->addListener(getAddress());
    // Takes over the behaviour the state has now, without waiting for a notice.
    update();
}

IV_PlaybackLoopingSelect::~IV_PlaybackLoopingSelect()
{
    // The state must not keep the address of a deleted button.
    if (myState)
        myState->removeListener(getAddress());
    // The menu watches the choice: it goes first.
    if (UI_MenuStrip *menu = getMenu())
    {
        // Detached before the delete, so that the button never holds a pointer to a dead menu.
        setMenu(nullptr);
        delete menu;
    }
    delete myChoice;
}

const char *
IV_PlaybackLoopingSelect::getItemIconSet(int item)
{
    return item >= 0 && item < NUM_ITEMS ? theItems[item].icon : nullptr;
}

const char *
IV_PlaybackLoopingSelect::getItemCommand(int item)
{
    return item >= 0 && item < NUM_ITEMS ? theItems[item].command : nullptr;
}

int
IV_PlaybackLoopingSelect::getItem() const
{
    return myChoice->getInt();
}

MSG_Message *
IV_PlaybackLoopingSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_MenuButton::handleMessage(msg); });
}

void
IV_PlaybackLoopingSelect::onPlayBehaviorChanged(const IV_Notify &)
{
    update();
}

void
IV_PlaybackLoopingSelect::valueChanged(int reason)
{
    UI_MenuButton::valueChanged(reason);
    if (reason == UI_VALUE_NEW)
        update();
}

// Behaviour 2 selects item 2 and the icon "LoopBounce"; a behaviour of 7, or no state, selects
// item 0 and "LoopStop". The choice starts at -1 and the icon name at null, so the first call sets
// both.
void
IV_PlaybackLoopingSelect::update()
{
    const int behavior = myState ? myState->getPlayBehavior() : 0;
    const int item = behavior >= 0 && behavior < NUM_ITEMS ? behavior : 0;
    bool changed = false;
    if (myChoice->getInt() != item)
    {
        myChoice->setInt(item);
        changed = true;
    }
    const char *set = theItems[item].icon;
    if (!myIconSet || std::strcmp(myIconSet, set) != 0)
    {
        // Keeping the bare pointer is enough, because the names are string literals in a constant
        // table.
        myIconSet = set;
        SI_Looks *looks = SI_Looks::get();
        if (LO_Look *look = looks ? looks->createIconLook(SI_Looks::BUTTON, set) : nullptr)
            setLook(look);
        changed = true;
    }
    // A call that changed nothing asks for no redraw.
    if (changed && isOpen())
        refresh(UI_REFRESH_POSTED);
}
