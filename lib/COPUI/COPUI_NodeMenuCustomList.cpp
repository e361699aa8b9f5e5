/*
 * Keeps no items of its own: the calls go to the one COPUI_CustomGroups catalogue, fetched anew
 * each time, and without a catalogue the list counts zero items and gives null labels and
 * commands.
 */
#include "COPUI_NodeMenuCustomList.h"

#include "COPUI_CustomGroups.h"

COPUI_NodeMenuCustomList::COPUI_NodeMenuCustomList(const char *name)
    : COPUI_NodeMenuGroupList(name)
{
}

COPUI_NodeMenuCustomList::~COPUI_NodeMenuCustomList() = default;

void
COPUI_NodeMenuCustomList::fill()
{
    if (COPUI_CustomGroups *groups = COPUI_CustomGroups::get())
        groups->scan();
}

void
COPUI_NodeMenuCustomList::clear()
{
}

void
COPUI_NodeMenuCustomList::sort()
{
    if (COPUI_CustomGroups *groups = COPUI_CustomGroups::get())
        groups->sort();
}

int
COPUI_NodeMenuCustomList::getNumItems() const
{
    COPUI_CustomGroups *groups = COPUI_CustomGroups::get();
    return groups ? groups->getNumEntries() : 0;
}

const char *
COPUI_NodeMenuCustomList::getItemLabel(int index) const
{
    COPUI_CustomGroups *groups = COPUI_CustomGroups::get();
    return groups ? groups->getEntryName(index) : nullptr;
}

// The null type is accepted by COPUI_NodeMenuStrip::canReplace(), so custom entries stay enabled
// in the strip's Shift mode as well.
OP_Operator *
COPUI_NodeMenuCustomList::getItemOperator(int) const
{
    return nullptr;
}

CMD_Command *
COPUI_NodeMenuCustomList::getItemCommand(int index) const
{
    COPUI_CustomGroups *groups = COPUI_CustomGroups::get();
    return groups ? groups->getEntryCommand(index) : nullptr;
}
