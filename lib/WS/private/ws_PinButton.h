#ifndef ws_PinButton_h
#define ws_PinButton_h

#include "MSG_Address.h"
#include "SI_Button.h"

class UI_Value;

// The "Pin to" item of the tile menu for one view: a toggle item with a
// value of its own; choosing it hands the tile's node to that view. The
// tile is named by its address, so an item outliving its tile does
// nothing.
class ws_PinButton : public SI_Button
{
public:
    ws_PinButton(const char *viewName, const MSG_Address &tile, const MSG_Address &view);
    ~ws_PinButton() override;

    // Choosing the item hands the tile's node to the view.
    void setValueAndNotify(UI_Value &newValue, RE_Event *event, int reason) override;

    const MSG_Address &getView() const { return myView; }

private:
    UI_Value *myOwnValue;
    MSG_Address myTile;
    MSG_Address myView;
};

#endif
