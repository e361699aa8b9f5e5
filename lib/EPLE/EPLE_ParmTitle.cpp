#include "EPLE_ParmTitle.h"

#include "EPLE_Parm.h"
#include "RE_Event.h"
#include "UI_Value.h"

#include <algorithm>

EPLE_ParmTitle::EPLE_ParmTitle(EPLE_Parm *entry)
    : SI_TextTitle(nullptr, entry->getSelectedValue(), true), myEntry(entry)
{
    setValue(entry->getName());
    setStretchHorizontal(false);
}

EPLE_ParmTitle::~EPLE_ParmTitle()
{
    setWatchedValue(nullptr);
}

void
EPLE_ParmTitle::raiseSharedWidth(int width)
{
    UI_Value *shared = myEntry->getNameWidth();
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
        SI_TextTitle::getNaturalSize(width, height);
        raiseSharedWidth(width);
    }
    SI_TextTitle::valueChanged(reason);
}

void
EPLE_ParmTitle::getNaturalSize(int &width, int &height)
{
    SI_TextTitle::getNaturalSize(width, height);
    raiseSharedWidth(width);
    if (UI_Value *shared = myEntry->getNameWidth())
        width = std::max(width, shared->getInt());
}

void
EPLE_ParmTitle::titlePressed(RE_Event &event)
{
    myEntry->select((event.getState() & RE_Event::SHIFT_KEY) != 0,
                    (event.getState() & RE_Event::CTRL_KEY) != 0);
}
