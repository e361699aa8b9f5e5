/*
 * Handles the selection of a row and its reordering by drag. The selected flag is a UI_Value
 * shared with the row's feels, and select() calls changed() after setting it so that they hear of
 * it. While a drag passes over, dragOver places the insertion line; on the drop, moveSelectionHere
 * has the list move its selected rows. Both compare the two rows' indices the same way, so the
 * rows land where the line was.
 */
#include "COPUI_GroupEditorRow.h"

#include "COPUI_GroupEditorList.h"
#include "SI_Looks.h"
#include "SI_TextTitleDND.h"
#include "UI_Value.h"

COPUI_GroupEditorRow::COPUI_GroupEditorRow(UI_Layout *layout)
    : SI_Container(true, SI_Looks::NONE, layout), mySelected(new UI_Value(0))
{
}

COPUI_GroupEditorRow::~COPUI_GroupEditorRow()
{
    // The row's feels let go of the flag when it goes.
    delete mySelected;
}

bool
COPUI_GroupEditorRow::isSelected() const
{
    return mySelected->getInt() != 0;
}

void
COPUI_GroupEditorRow::select(bool shift, bool ctrl)
{
    if (ctrl)
        mySelected->setInt(isSelected() ? 0 : 1);
    else
    {
        if (!shift && !(isSelected() && keepsSelection()))
            if (auto *parent = dynamic_cast<UI_Container *>(getParent()))
                for (int i = 0; i < parent->getNumChildren(); ++i)
                {
                    // Children of other kinds are passed over, and rows that were not selected are
                    // not told of a change.
                    auto *other = dynamic_cast<COPUI_GroupEditorRow *>(parent->getChild(i));
                    if (other && other != this && other->isSelected())
                    {
                        other->mySelected->setInt(0);
                        other->mySelected->changed(other, 1);
                    }
                }
        mySelected->setInt(1);
    }
    // Sent even when the flag was already 1, as after a plain press on a selected row.
    mySelected->changed(this, 1);
}

bool
COPUI_GroupEditorRow::moveSelectionHere(COPUI_GroupEditorRow *other)
{
    if (!other || other == this || other->getParent() != getParent() || !acceptsRow(*other))
        return false;
    auto *area = dynamic_cast<UI_Container *>(getParent());
    // The row's parent is the list's scroll area, so the list itself is one level further up.
    auto *list = area ? dynamic_cast<COPUI_GroupEditorList *>(area->getParent()) : nullptr;
    if (!list)
        return false;
    const int a = list->indexOfRow(this);
    const int b = list->indexOfRow(other);
    // With this row at 3 and only the other, at 1, selected, the target is 4; the list lowers it
    // to 3 as it takes the row out, and the row lands just below this one. With this row at 1 and
    // the other at 3, the target is 1, just above.
    list->moveSelectedTo(a >= b ? a + 1 : a);
    return true;
}

bool
COPUI_GroupEditorRow::acceptsRow(const COPUI_GroupEditorRow &) const
{
    return true;
}

COPUI_GroupEditorRow *
COPUI_GroupEditorRow::rowToTake(const MSG_Address &data) const
{
    // A feel of another kind becomes null here and is refused below.
    auto *other = dynamic_cast<COPUI_GroupEditorRow *>(UI_Feel::castFromAddress(data));
    if (!other || other == this || other->getParent() != getParent() || !acceptsRow(*other))
        return nullptr;
    return other;
}

UI_Feel *
COPUI_GroupEditorRow::dragOver(const MSG_Address &data, RE_Event &event, UI_DNDDraw *outline)
{
    COPUI_GroupEditorRow *other = rowToTake(data);
    auto *area = dynamic_cast<UI_Container *>(getParent());
    auto *list = area ? dynamic_cast<COPUI_GroupEditorList *>(area->getParent()) : nullptr;
    if (!other || !list)
        return SI_Container::dragOver(data, event, outline);
    if (auto *line = dynamic_cast<SI_TextTitleDND *>(outline))
    {
        // The same side that moveSelectionHere picks: above for index a, below for a + 1.
        line->setAbove(list->indexOfRow(this) < list->indexOfRow(other));
        // The line stays inside the list, one pixel beyond it above and
        // below.
        int x = 0, y = 0;
        list->toWindow(x, y);
        // A list at y 100 with height 200 gives bounds from 99 to 301.
        line->setBounds(x, y - 1, list->getPlacedWidth(), list->getPlacedHeight() + 2);
    }
    return this;
}

void
COPUI_GroupEditorRow::dropped(const MSG_Address &data, RE_Event &event)
{
    // Tested again with the rule dragOver uses, so a row that showed the line also takes the drop.
    if (COPUI_GroupEditorRow *other = rowToTake(data))
        moveSelectionHere(other);
    else
        SI_Container::dropped(data, event);
}
