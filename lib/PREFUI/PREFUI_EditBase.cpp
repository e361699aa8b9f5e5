/*
 * Ties an editor to one row of a list: edit stores the row and what is read from its value, and
 * the protected helpers send changes back to that row through the list.
 */
#include "PREFUI_EditBase.h"

#include "PREFUI_EditList.h"
#include "PREF_Value.h"
#include "SI_Looks.h"
#include "UI_Event.h"
#include "UI_LayoutVertical.h"

PREFUI_EditBase::PREFUI_EditBase()
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutVertical(UI_Layout::LEFT, 0, 2, 0, false))
{
}

PREFUI_EditBase::~PREFUI_EditBase() = default;

void
PREFUI_EditBase::edit(PREFUI_EditList *list, PREF_Value *value, int row, const char *text)
{
    myValue = value;
    myText = text ? text : "";
    myList = list;
    myRow = row;
    myHasValue = value != nullptr;
    myType = value ? value->getTemplate().getType() : 9;
    myKind = value ? value->getTemplate().getFlags() : 8;
}

void
PREFUI_EditBase::setValueText(const char *text)
{
    if (!myList)
        return;
    // Stored before the list is told, so that a notice sent during that call already finds
    // isShowing true for the new text.
    myText = text ? text : "";
    myList->setValueText(myRow, text);
}

bool
PREFUI_EditBase::isShowing(const PREFUI_EditList *list, int row, const PREF_Value *value,
                           const char *text) const
{
    // The value is compared by address only. A null text counts as "", matching how edit stores
    // it.
    return list && list == myList && row == myRow && value == myValue &&
           myText.compare(text ? text : "") == 0;
}

void
PREFUI_EditBase::renameItem(const char *name)
{
    if (myList)
        myList->setName(myRow, name);
}

void
PREFUI_EditBase::removeRow()
{
    if (myList)
        myList->removeItem(myRow);
}

bool
PREFUI_EditBase::isUserChange(const UI_Event *event)
{
    return event && event->getReason() == UI_VALUE_CHANGED;
}
