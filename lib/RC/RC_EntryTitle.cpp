#include "RC_EntryTitle.h"

#include "RC_RenderEntry.h"
#include "RE_Event.h"
#include "UI_Event.h"

RC_EntryTitle::RC_EntryTitle(UI_Value *name, UI_Value *selected, RC_RenderEntry *entry)
    : SI_TextTitle(nullptr, selected, false),
      myEntry(entry ? entry->getAddress() : MSG_Address())
{
    setValue(name);
    // The text shown is taken from the value when it changes: once now.
    valueChanged(UI_VALUE_CHANGED);
}

RC_EntryTitle::~RC_EntryTitle()
{
    // The name value belongs to the entry's panel state.
    setValue(nullptr);
}

void
RC_EntryTitle::titlePressed(RE_Event &event)
{
    if (RC_RenderEntry *entry = RC_RenderEntry::lookup(myEntry))
        entry->select(event.isShiftDown(), event.isCtrlDown());
}
