#include "EPLE_ParmList.h"

#include "EPLE_Parm.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"

#include <vector>

EPLE_ParmList::EPLE_ParmList() : SI_ScrollFinite(nullptr, true, true), myNameWidth(new UI_Value(0))
{
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(SI_Looks::LIST_AREA));
    setStretchHorizontal(true);
    setStretchVertical(true);
}

EPLE_ParmList::~EPLE_ParmList()
{
    clearEntries();
    delete myNameWidth;
}

MSG_Message *
EPLE_ParmList::handleMessage(MSG_Message *msg)
{
    auto *action = dynamic_cast<UI_Action *>(msg);
    if (action && action->getSubType() == UI_Action::DELETE)
    {
        UI_Feel *top = this;
        while (top->getParent())
            top = top->getParent();
        if (top != this)
            getInterface().postMessage(new UI_Action(getAddress(), UI_Action::DELETE),
                                       top->getAddress());
        return nullptr;
    }
    return SI_ScrollFinite::handleMessage(msg);
}

int
EPLE_ParmList::getNumEntries() const
{
    UI_ScrollFinite *area = getScrollArea();
    return area ? area->getNumChildren() : 0;
}

EPLE_Parm *
EPLE_ParmList::getEntry(int index) const
{
    UI_ScrollFinite *area = getScrollArea();
    return area && index >= 0 && index < area->getNumChildren()
               ? dynamic_cast<EPLE_Parm *>(area->getChild(index))
               : nullptr;
}

int
EPLE_ParmList::indexOf(const EPLE_Parm *entry) const
{
    for (int i = 0; i < getNumEntries(); ++i)
        if (getEntry(i) == entry)
            return i;
    return -1;
}

void
EPLE_ParmList::appendEntry(EPLE_Parm *entry)
{
    addChild(entry);
}

void
EPLE_ParmList::deleteEntry(EPLE_Parm *entry)
{
    if (UI_ScrollFinite *area = getScrollArea())
        area->removeChild(entry);
    delete entry;
}

void
EPLE_ParmList::clearEntries()
{
    while (getNumEntries() > 0)
        deleteEntry(getEntry(getNumEntries() - 1));
}

void
EPLE_ParmList::moveSelectedTo(int index)
{
    UI_ScrollFinite *area = getScrollArea();
    if (!area)
        return;
    std::vector<EPLE_Parm *> moved;
    for (int i = 0; i < getNumEntries();)
    {
        EPLE_Parm *entry = getEntry(i);
        if (entry && entry->isSelected())
        {
            if (i < index)
                --index;
            area->removeChild(entry);
            moved.push_back(entry);
        }
        else
            ++i;
    }
    if (index > getNumEntries())
        index = getNumEntries();
    if (index < 0)
        index = 0;
    for (EPLE_Parm *entry : moved)
        area->insertChild(index++, entry);
    resetNameWidth();
    layout();
    redraw(false, false);
}

void
EPLE_ParmList::resetNameWidth()
{
    myNameWidth->setInt(0);
}
