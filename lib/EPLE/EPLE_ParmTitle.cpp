/*
 * Widens a list's shared name width to fit each name, and reports at least that width as its own,
 * which lines the names up.
 */
#include "EPLE_ParmTitle.h"

#include "EPLE_Parm.h"
#include "UI_Value.h"

#include <algorithm>

EPLE_ParmTitle::EPLE_ParmTitle(EPLE_Parm *entry)
    : COPUI_GroupEditorRowTitle(entry, nullptr, true), myEntry(entry)
{
    // Attached here, the name raises the shared width at once.
    setValue(entry->getName());
    setStretchHorizontal(false);
}

EPLE_ParmTitle::~EPLE_ParmTitle() = default;

void
EPLE_ParmTitle::raiseSharedWidth(int width)
{
    UI_Value *shared = myEntry->getNameWidth();
    // The width only grows here: a name of 80 raises 60 to 80, but one of 50 leaves it. Narrowing
    // takes the list's resetNameWidth().
    if (shared && width > shared->getInt())
    {
        shared->setInt(width);
        shared->changed(this, 1);
    }
}

void
EPLE_ParmTitle::valueChanged(int reason)
{
    // A new or attached name may be wider than the others.
    if (reason == 1 || reason == 5)
    {
        int width = 0, height = 0;
        // The base's size is that of this name alone; the override would mix in the shared width.
        COPUI_GroupEditorRowTitle::getNaturalSize(width, height);
        raiseSharedWidth(width);
    }
    COPUI_GroupEditorRowTitle::valueChanged(reason);
}

void
EPLE_ParmTitle::getNaturalSize(int &width, int &height)
{
    COPUI_GroupEditorRowTitle::getNaturalSize(width, height);
    raiseSharedWidth(width);
    if (UI_Value *shared = myEntry->getNameWidth())
        width = std::max(width, shared->getInt());
}
