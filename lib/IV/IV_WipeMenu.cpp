#include "IV_WipeMenu.h"
#include "IV_State.h"
#include "SI_Looks.h"
#include "UI_Button.h"

namespace {

struct WipeItem
{
    const char *label;
    const char *icon;
    const char *command;
};

// In the order of the wipe types.
const WipeItem theItems[IV_WipeMenu::NUM_TYPES] = {
    {"Wipe Horizontal", "Wipe/Horizontal", "Set Wipe Mode Horizontal"},
    {"Wipe Vertical", "Wipe/Vertical", "Set Wipe Mode Vertical"},
    {"Wipe Top Diagonal", "Wipe/TopDiagonal", "Set Wipe Mode Top Diagonal"},
    {"Wipe Bottom Diagonal", "Wipe/BottomDiagonal", "Set Wipe Mode Bottom Diagonal"},
    {"Wipe Dissolve", "Wipe/Dissolve", "Set Wipe Mode Blend"},
    {"Wipe Diamond", "Wipe/Diamond", "Set Wipe Mode Diamond"},
    {"Wipe Iris", "Wipe/Iris", "Set Wipe Mode Iris"},
    {"Wipe Region", "Wipe/Region", "Set Wipe Mode Region"},
    {"No Wipe (Top Image)", "Wipe/None", "Set Wipe Mode Off"},
};

} // namespace

IV_WipeMenu::IV_WipeMenu() : SI_MenuStrip(0)
{
    // Plain command items with the icon beside the label, in the menu
    // item's look: a toggle's look kind has no icon-and-label form, and its
    // items would come out without a look and with no size.
    for (const WipeItem &item : theItems)
        addIconLabelItem(item.label, item.icon, IV_State::findCommand(item.command), 0, 0,
                         UI_Button::PUSH, SI_Looks::MENU_ITEM);
}

IV_WipeMenu::~IV_WipeMenu() = default;

const char *
IV_WipeMenu::getIconSet(int type)
{
    return type >= 0 && type < NUM_TYPES ? theItems[type].icon : "Wipe/None";
}

const char *
IV_WipeMenu::getItemLabel(int type)
{
    return type >= 0 && type < NUM_TYPES ? theItems[type].label : nullptr;
}

const char *
IV_WipeMenu::getCommandName(int type)
{
    return type >= 0 && type < NUM_TYPES ? theItems[type].command : nullptr;
}
