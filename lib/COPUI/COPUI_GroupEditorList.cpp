/*
 * Keeps rows in order as the children of a scroll area, whose child order is the one record of the
 * row order. Lookups, deletion and moves go through getScrollArea() and treat a missing area as an
 * empty list. A delete action climbs to the topmost feel, and a drop on a row ends in
 * moveSelectedTo, which lifts the selected rows out and puts them back side by side.
 */
#include "COPUI_GroupEditorList.h"

#include "COPUI_GroupEditorRow.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_ScrollFinite.h"

#include <vector>

COPUI_GroupEditorList::COPUI_GroupEditorList() : SI_ScrollFinite(nullptr, true, true)
{
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(SI_Looks::LIST_AREA));
    setStretchHorizontal(true);
    setStretchVertical(true);
}

COPUI_GroupEditorList::~COPUI_GroupEditorList() = default;

const MSG_Handlers<COPUI_GroupEditorList> COPUI_GroupEditorList::theHandlers = {
    MSG_Handlers<COPUI_GroupEditorList>::on<&COPUI_GroupEditorList::onDelete>(
        UI_Action::getTable(), UI_Action::DELETE),
};

MSG_Message *
COPUI_GroupEditorList::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_ScrollFinite::handleMessage(msg); });
}

void
COPUI_GroupEditorList::onDelete(const UI_Action &)
{
    UI_Feel *top = this;
    while (top->getParent())
        top = top->getParent();
    // A list with no parent posts nothing; posting to itself would bring the same action back to
    // this handler again and again.
    if (top != this)
        getInterface().postMessage(new UI_Action(getAddress(), UI_Action::DELETE),
                                   top->getAddress());
}

int
COPUI_GroupEditorList::getNumRows() const
{
    UI_ScrollFinite *area = getScrollArea();
    return area ? area->getNumChildren() : 0;
}

UI_Feel *
COPUI_GroupEditorList::getRow(int index) const
{
    UI_ScrollFinite *area = getScrollArea();
    return area && index >= 0 && index < area->getNumChildren() ? area->getChild(index)
                                                                : nullptr;
}

int
COPUI_GroupEditorList::indexOfRow(const UI_Feel *row) const
{
    for (int i = 0; i < getNumRows(); ++i)
        if (getRow(i) == row)
            return i;
    return -1;
}

void
COPUI_GroupEditorList::appendRow(UI_Feel *row)
{
    addChild(row);
}

void
COPUI_GroupEditorList::deleteRow(UI_Feel *row)
{
    if (UI_ScrollFinite *area = getScrollArea())
        area->removeChild(row);
    delete row;
}

void
COPUI_GroupEditorList::clearRows()
{
    // Taking the last row each time leaves the indices of the others unchanged.
    while (getNumRows() > 0)
        deleteRow(getRow(getNumRows() - 1));
}

void
COPUI_GroupEditorList::moveSelectedTo(int index)
{
    UI_ScrollFinite *area = getScrollArea();
    if (!area)
        return;
    std::vector<UI_Feel *> moved;
    // The index advances only past a row that stays, since a removal brings the next row to the
    // same place.
    for (int i = 0; i < getNumRows();)
    {
        UI_Feel *row = getRow(i);
        auto *selectable = dynamic_cast<COPUI_GroupEditorRow *>(row);
        if (selectable && selectable->isSelected())
        {
            // A row taken from before the target shifts it down by one. With A B C D, A and C
            // selected and index 4, the target falls to 3 and then 2, and the list becomes B D A
            // C.
            if (i < index)
                --index;
            area->removeChild(row);
            moved.push_back(row);
        }
        else
            ++i;
    }
    // An index outside the list means its end or, when negative, its start.
    if (index > getNumRows())
        index = getNumRows();
    if (index < 0)
        index = 0;
    for (UI_Feel *row : moved)
        area->insertChild(index++, row);
    rowsMoved();
    layout();
    redraw(false, false);
}
