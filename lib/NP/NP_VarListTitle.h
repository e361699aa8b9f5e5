#ifndef NP_VarListTitle_h
#define NP_VarListTitle_h

#include "MSG_Address.h"
#include "SI_TextTitle.h"

class NP_List;

// The title of a layer: a press selects the layer (Shift adds, Ctrl
// toggles); it draws selected while the layer's selected flag is set. A
// named layer's title shows the name value and edits it on a double click
// (or Return while selected).
class NP_VarListTitle : public SI_TextTitle
{
public:
    // A fixed text.
    NP_VarListTitle(const char *text, UI_Value *selected, NP_List *layer);
    // The text of the string value (not owned), editable.
    NP_VarListTitle(UI_Value *name, UI_Value *selected, NP_List *layer);
    ~NP_VarListTitle() override;

    void titlePressed(RE_Event &event) override;
    // As wide as the layer's name.
    void getNaturalSize(int &width, int &height) override;

private:
    // The layer's widget by address: a press after it went does nothing.
    MSG_Address myLayer;
};

#endif
