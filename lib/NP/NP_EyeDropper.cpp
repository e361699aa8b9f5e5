/*
 * Turns a completed click into a colour pick run by the receiving feel. leftRelease() prepares the
 * event and the shared colour, then hands over with beginPick(); release() later draws the button
 * up again. Since other buttons use the same colour, its settings are applied at the click and not
 * when the button is built.
 */
#include "NP_EyeDropper.h"

#include "NP_Base.h"
#include "NP_Expandable.h"
#include "NP_Hierarchy.h"
#include "NP_ParmCreator.h"
#include "NP_ParmEyeDropperMenu.h"
#include "NP_State.h"
#include "PRM_Decl.h"
#include "PRM_Parm.h"
#include "RE_Event.h"
#include "SI_Looks.h"
#include "UI_Color.h"

NP_EyeDropper::NP_EyeDropper(UI_Feel *receiver, NP_ParmEyeDropperMenu *menu)
    : SI_IconButton("Eye Dropper", nullptr, 0,
                    menu ? SI_Looks::INSET_BUTTON : SI_Looks::BUTTON, 0, 0, 0, 0),
      myReceiver(receiver), myMenu(menu)
{
}

NP_EyeDropper::~NP_EyeDropper() = default;

void
NP_EyeDropper::setPickSettings()
{
    UI_Color *color = NP_ParmCreator::getEyeDropperColor();
    if (!color)
        return;
    if (myMenu)
    {
        // The index stays 0 when the menu's parameter is no PRM_Parm; without a state it is read
        // at frame 1.
        int index = 0;
        auto *parm = dynamic_cast<PRM_Parm *>(myMenu->getParm());
        if (parm)
            parm->getInt(index, myMenu->getState() ? myMenu->getState()->getCurrentTime()
                                                   : UT_Frame(1.0f));
        int kind = 2, statistic = 4;
        NP_ParmEyeDropperMenu::pickSettings(index, kind, statistic);
        color->setPickStyle(kind);
        color->setPickMode(statistic);
        return;
    }
    color->setPickStyle(1);
    auto *level = dynamic_cast<NP_Hierarchy *>(myReceiver);
    NP_Expandable *widget = level ? level->getWidget() : nullptr;
    const unsigned flags = widget && widget->getDecl() ? widget->getDecl()->getFlags() : 0u;
    if (flags & PRM_FLAG_COLOR_DROP)
        color->setPickMode(1);
    else if (flags & PRM_FLAG_COLOR_DROP2)
        color->setPickMode(2);
}

void
NP_EyeDropper::release()
{
    setPressed(false);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
NP_EyeDropper::leftRelease(RE_Event &event)
{
    // Asked before the base class handles the release, which ends the press.
    const bool mine = UI_Button::getPressedButton() == this;
    SI_IconButton::leftRelease(event);
    if (!mine || !myReceiver || !isLocated())
        return;
    RE_Event pick(event);
    int x = event.getX(), y = event.getY();
    // The receiver has its own origin, so the point goes from this button to window coordinates
    // and from there to the receiver's. Only the copied event is changed.
    toWindow(x, y);
    myReceiver->toLocal(x, y);
    pick.setX(x);
    pick.setY(y);
    pick.setType(10);
    // Pressed again after the base release, to stay so while the pick runs.
    setPressed(true);
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
    setPickSettings();
    if (UI_Color *color = NP_ParmCreator::getEyeDropperColor())
        myReceiver->beginPick(pick, color->getAddress(), 7, 8, 9);
}
