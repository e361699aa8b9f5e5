#include "IV_StateSelect.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "SI_DynMenuList.h"
#include "SI_Notify.h"
#include "UI_Event.h"

using IV_StateSelectHandlers = MSG_Handlers<IV_StateSelect>;

// Each kind of selector takes the viewer notices it shows in its own table.
const IV_StateSelectHandlers IV_StateSelect::theHandlers = {
    IV_StateSelectHandlers::on<&IV_StateSelect::onStateNotify>(SI_Notify::getTable(),
                                                               SI_Notify::STATE_CHANGED),
};

IV_StateSelect::IV_StateSelect(IV_State *state, SI_DynMenuList *menu, const char *label,
                               const char *iconSet, UI_Value *widthGroup)
    : SI_InsetMenuButton(label, iconSet, menu, widthGroup, 0, LABEL_WIDTH),
      myState(state),
      myMenu(menu)
{
    if (myState)
        myState->addListener(getAddress());
}

IV_StateSelect::~IV_StateSelect()
{
    if (myState)
        myState->removeListener(getAddress());
    // The button stops listening before the menu goes.
    setValue(nullptr);
    delete myMenu;
}

MSG_Message *
IV_StateSelect::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return SI_InsetMenuButton::handleMessage(msg); });
}

void
IV_StateSelect::onStateNotify(const SI_Notify &)
{
    stateNotified();
}

void
IV_StateSelect::valueChanged(int reason)
{
    if (reason == UI_VALUE_CHANGED && !myShowing && myState && getValue() == myMenu)
    {
        itemChosen(myMenu->getInt());
        // The menu held the pointer, so the button never heard it leave:
        // it is let go here, and drawn as an idle button again rather than
        // in the look of a button under the pointer.
        setLocated(false);
        setPressed(false);
    }
    SI_InsetMenuButton::valueChanged(reason);
}

void
IV_StateSelect::showItem(int item)
{
    if (myMenu->getInt() == item)
        return;
    myShowing = true;
    myMenu->setInt(item);
    myShowing = false;
    redraw();
}

void
IV_StateSelect::redraw()
{
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}
