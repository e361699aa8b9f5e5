#ifndef NP_VarListTitle_h
#define NP_VarListTitle_h

#include "MSG_Address.h"
#include "SI_TextTitle.h"

class NP_List;

// The title of a layer: a press selects the layer (Shift adds, Ctrl
// toggles); it draws selected while the layer's selected flag is set.
class NP_VarListTitle : public SI_TextTitle
{
public:
    NP_VarListTitle(const char *text, UI_Value *selected, NP_List *layer);
    ~NP_VarListTitle() override;

    void titlePressed(RE_Event &event) override;

private:
    // The layer's widget by address: a press after it went does nothing.
    MSG_Address myLayer;
};

#endif
