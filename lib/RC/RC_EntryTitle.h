#ifndef RC_EntryTitle_h
#define RC_EntryTitle_h

#include "MSG_Address.h"
#include "SI_TextTitle.h"

class RC_RenderEntry;

// The title of one render-control entry: it shows the name of the entry's
// output node (the name value of the entry's panel state, not owned) and
// draws selected while the entry's selected value is set. A press selects
// the entry: Ctrl toggles it, Shift adds it, a plain press leaves it the
// only one selected.
class RC_EntryTitle : public SI_TextTitle
{
public:
    RC_EntryTitle(UI_Value *name, UI_Value *selected, RC_RenderEntry *entry);
    ~RC_EntryTitle() override;

    void titlePressed(RE_Event &event) override;

private:
    // The entry by address: a press after it went does nothing.
    MSG_Address myEntry;
};

#endif
