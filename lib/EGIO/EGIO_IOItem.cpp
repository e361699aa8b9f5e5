/*
 * Builds a list row for one port of a child node and decides which rows may be dropped on it. The
 * item creates the label value, shares it with the title and deletes it itself; a null label
 * becomes an empty string.
 */
#include "EGIO_IOItem.h"

#include "COPUI_GroupEditorRowTitle.h"
#include "SI_Looks.h"
#include "UI_LayoutHorizontal.h"
#include "UI_Value.h"

EGIO_IOItem::EGIO_IOItem(OP_Node *node, int index, const char *label)
    : COPUI_GroupEditorRow(new UI_LayoutHorizontal(0, 0, 0, 0, false)),
      myNode(node),
      myIndex(index),
      myLabel(new UI_Value(label ? label : ""))
{
    auto *title = new COPUI_GroupEditorRowTitle(this, myLabel, false);
    title->setStretchHorizontal(true);
    addChild(title);
    setStretchHorizontal(true);
}

EGIO_IOItem::~EGIO_IOItem()
{
    // The label feel lets go of its value when the value goes.
    delete myLabel;
}

bool
EGIO_IOItem::dropped(EGIO_IOItem *other)
{
    return moveSelectionHere(other);
}

// A row of another class fails the cast and is refused.
bool
EGIO_IOItem::acceptsRow(const COPUI_GroupEditorRow &other) const
{
    auto *item = dynamic_cast<const EGIO_IOItem *>(&other);
    return item && item->isInput() == isInput();
}
