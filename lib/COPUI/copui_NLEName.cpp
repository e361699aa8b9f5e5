/*
 * Keeps a row's selection as a 0 or 1 in a value the row watches, and changes it when the title is
 * pressed. Other rows are found as siblings under the same parent, so the rows of one list must be
 * its direct children.
 */
#include "copui_NLEName.h"

#include "RE_Event.h"
#include "UI_Container.h"
#include "UI_Value.h"

copui_NLEName::copui_NLEName(const char *name)
    : SI_TextTitle(name, nullptr, nullptr, true), mySelected(new UI_Value(0))
{
    setWatchedValue(mySelected);
    setLayoutNatural(true, false);
}

copui_NLEName::~copui_NLEName()
{
    // The base must stop watching the value before it is deleted.
    setWatchedValue(nullptr);
    delete mySelected;
}

bool
copui_NLEName::isRowSelected() const
{
    return mySelected->getInt() != 0;
}

void
copui_NLEName::titlePressed(RE_Event &event)
{
    // Ctrl is tested first, so Ctrl with Shift flips the row as Ctrl alone does.
    if (event.getState() & RE_Event::CTRL_KEY)
        mySelected->setInt(isRowSelected() ? 0 : 1);
    else
    {
        // A plain press on a selected row keeps the others: with A and B selected, pressing B
        // leaves both, while pressing C clears them and selects C.
        if (!(event.getState() & RE_Event::SHIFT_KEY) && !isRowSelected())
        {
            auto *list = dynamic_cast<UI_Container *>(getParent());
            for (int i = 0; list && i < list->getNumChildren(); ++i)
            {
                auto *row = dynamic_cast<copui_NLEName *>(list->getChild(i));
                if (row && row != this && row->isRowSelected())
                {
                    row->mySelected->setInt(0);
                    row->mySelected->changed(row, 1);
                }
            }
        }
        if (!isRowSelected())
            mySelected->setInt(1);
    }
    mySelected->changed(this, 1);
}
