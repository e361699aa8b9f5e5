#ifndef ws_ViewMenuStrip_h
#define ws_ViewMenuStrip_h

#include "SI_MenuStrip.h"

#include <vector>

class CMD_Command;
class WS_State;

// The toolbar's view menu: fit, the state switches as toggles, and the
// display modes of all or the selected tiles. The items are made anew each
// time the menu is shown, so the toggles show the switches of that moment.
class ws_ViewMenuStrip : public SI_MenuStrip
{
public:
    ws_ViewMenuStrip(WS_State *state, int screen);
    ~ws_ViewMenuStrip() override;

    void updateColumns() override;
    // Removes every item and adds the view menu.
    void buildItems();
    // The switch values shown: show_states, show_clones,
    // show_expressions, show_channels.
    const std::vector<UI_Value *> &getSwitchValues() const { return myValues; }

    // The command of that name, in the context when one is given, else in
    // any; null when there is none.
    static CMD_Command *findCommand(const char *name, const char *context = nullptr);

private:
    void clearValues();

    WS_State *myState;
    std::vector<UI_Value *> myValues;
};

#endif
