/*
 * Owns an editor window and its open value, and deletes both on request or once the value has
 * changed to 0; in the second case it then reports to its slot.
 */
#include "NP_EditorWindow.h"

#include "NP_EditorSlot.h"
#include "UI_Event.h"
#include "UI_Value.h"

NP_EditorWindow::NP_EditorWindow(NP_EditorSlot *slot, const MSG_Address &node)
    : mySlot(slot), myNode(node), myOpenValue(new UI_Value(0))
{
    myOpenValue->addInterest(this, static_cast<UI_EventMethod>(&NP_EditorWindow::openChanged));
}

NP_EditorWindow::~NP_EditorWindow()
{
    close();
}

void
NP_EditorWindow::close()
{
    UI_Object *window = myWindow;
    UI_Value *value = myOpenValue;
    // Clearing the members and dropping the interest come first, so a change made by the dying
    // window does not re-enter.
    myWindow = nullptr;
    myOpenValue = nullptr;
    if (value)
        value->removeInterest(this);
    delete window;
    delete value;
}

void
NP_EditorWindow::openChanged(UI_Event *event)
{
    if (!event || event->getReason() != UI_VALUE_CHANGED || !myOpenValue ||
        myOpenValue->getInt() != 0)
        return;
    close();
    if (mySlot)
        mySlot->closed(this);
}
