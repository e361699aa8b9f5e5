#include "EGIO_IOList.h"

#include "EGIO_IOItem.h"
#include "SI_Looks.h"
#include "UI_Action.h"
#include "UI_ScrollFinite.h"

EGIO_IOList::EGIO_IOList() : SI_ScrollFinite(nullptr, true, true)
{
    if (SI_Looks *looks = SI_Looks::get())
        setLook(looks->getLook(SI_Looks::LIST_AREA));
    setStretchHorizontal(true);
    setStretchVertical(true);
}

EGIO_IOList::~EGIO_IOList() = default;

MSG_Message *
EGIO_IOList::handleMessage(MSG_Message *msg)
{
    auto *action = dynamic_cast<UI_Action *>(msg);
    if (action && action->getSubType() == UI_Action::DELETE)
    {
        if (UI_Feel *parent = getParent())
        {
            UI_Feel *top = parent;
            while (top->getParent())
                top = top->getParent();
            getInterface().postMessage(new UI_Action(getAddress(), UI_Action::DELETE),
                                       top->getAddress());
        }
        return nullptr;
    }
    return SI_ScrollFinite::handleMessage(msg);
}

int
EGIO_IOList::getNumItems() const
{
    UI_ScrollFinite *area = getScrollArea();
    return area ? area->getNumChildren() : 0;
}

EGIO_IOItem *
EGIO_IOList::getItem(int index) const
{
    UI_ScrollFinite *area = getScrollArea();
    return area && index >= 0 && index < area->getNumChildren()
               ? dynamic_cast<EGIO_IOItem *>(area->getChild(index))
               : nullptr;
}

int
EGIO_IOList::indexOf(const EGIO_IOItem *item) const
{
    for (int i = 0; i < getNumItems(); ++i)
        if (getItem(i) == item)
            return i;
    return -1;
}

void
EGIO_IOList::appendItem(EGIO_IOItem *item)
{
    addChild(item);
}

void
EGIO_IOList::deleteItem(EGIO_IOItem *item)
{
    if (UI_ScrollFinite *area = getScrollArea())
        area->removeChild(item);
    delete item;
}

void
EGIO_IOList::clearItems()
{
    while (getNumItems() > 0)
        deleteItem(getItem(getNumItems() - 1));
}

void
EGIO_IOList::moveSelectedTo(int index)
{
    UI_ScrollFinite *area = getScrollArea();
    if (!area)
        return;
    std::vector<EGIO_IOItem *> moved;
    for (int i = 0; i < getNumItems();)
    {
        EGIO_IOItem *item = getItem(i);
        if (item && item->isSelected())
        {
            if (i < index)
                --index;
            area->removeChild(item);
            moved.push_back(item);
        }
        else
            ++i;
    }
    if (index > getNumItems())
        index = getNumItems();
    if (index < 0)
        index = 0;
    for (EGIO_IOItem *item : moved)
        area->insertChild(index++, item);
    layout();
    redraw(false, false);
}
