#include "EGIO_IOItem.h"

#include "EGIO_IOList.h"
#include "SI_Label.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_ScrollFinite.h"
#include "UI_Value.h"

EGIO_IOItem::EGIO_IOItem(OP_Node *node, int index, const char *label)
    : SI_Container(true, SI_Looks::NONE, new UI_LayoutHorizontal(0, 0, 0, 0, false)),
      myNode(node),
      myIndex(index),
      myLabel(new UI_Value(label ? label : "")),
      mySelected(new UI_Value(0))
{
    auto *title = new SI_Label(myLabel, SI_Looks::LABEL);
    title->setStretchHorizontal(true);
    addChild(title);
    setStretchHorizontal(true);
}

EGIO_IOItem::~EGIO_IOItem()
{
    // The label feel lets go of its value when the value goes.
    delete myLabel;
    delete mySelected;
}

bool
EGIO_IOItem::isSelected() const
{
    return mySelected->getInt() != 0;
}

void
EGIO_IOItem::select(bool shift, bool ctrl)
{
    if (ctrl)
        mySelected->setInt(isSelected() ? 0 : 1);
    else
    {
        if (!shift && !isSelected())
        {
            if (UI_Container *parent = dynamic_cast<UI_Container *>(getParent()))
            {
                for (int i = 0; i < parent->getNumChildren(); ++i)
                {
                    auto *other = dynamic_cast<EGIO_IOItem *>(parent->getChild(i));
                    if (other && other != this && other->isSelected())
                    {
                        other->mySelected->setInt(0);
                        other->mySelected->changed(this, 1);
                    }
                }
            }
        }
        mySelected->setInt(1);
    }
    mySelected->changed(this, 1);
}

bool
EGIO_IOItem::dropped(EGIO_IOItem *other)
{
    if (!other || other == this || other->isInput() != isInput() ||
        other->getParent() != getParent())
        return false;
    UI_Container *area = dynamic_cast<UI_Container *>(getParent());
    auto *list = area ? dynamic_cast<EGIO_IOList *>(area->getParent()) : nullptr;
    if (!list)
        return false;
    const int a = list->indexOf(this);
    const int b = list->indexOf(other);
    list->moveSelectedTo(a >= b ? a + 1 : a);
    return true;
}
