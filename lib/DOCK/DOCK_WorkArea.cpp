/*
 * Pops up a window menu on the background, registers the work area's name for messages, and lays
 * out children without moving them. The menu is built at the first right press and kept; the work
 * area holds an interest in it, so a menu deleted elsewhere is forgotten and built anew at the
 * next press. The registered name is remembered in myMessageName, and it is given back when the
 * name changes or the work area goes.
 */
#include "DOCK_WorkArea.h"

#include "DOCK_Dock.h"
#include "DOCK_Looks.h"
#include "MSG_Address.h"
#include "MSG_Name.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "RE_Event.h"
#include "SI_MenuStrip.h"
#include "UT_ClassName.h"

DOCK_WorkArea::DOCK_WorkArea(DOCK_Dock *dock)
    : DOCK_Container(dock, true, 0, nullptr), myMenuPopper(this, UI_MenuPopper::AT_POINTER)
{
    if (DOCK_Looks *looks = DOCK_Looks::get())
        if (LO_Look *look = looks->getLook(7))
            setLook(look);
}

DOCK_WorkArea::~DOCK_WorkArea()
{
    myMenuPopper.popdown();
    if (myWindowMenu)
    {
        // The interest ends before the delete, so that this deletion does not call back into
        // interestDeleted during destruction.
        myWindowMenu->removeInterest(this);
        delete myWindowMenu;
        myWindowMenu = nullptr;
    }
    forgetMessageName();
}

SI_MenuStrip *
DOCK_WorkArea::createWindowMenu()
{
    auto *menu = new SI_MenuStrip(getScreen());
    if (DOCK_Dock *dock = getDock())
        dock->buildWindowMenu(menu, true, true, nullptr);
    return menu;
}

void
DOCK_WorkArea::interestDeleted(UI_Object *deleted)
{
    if (deleted && deleted == myWindowMenu)
        myWindowMenu = nullptr;
    DOCK_Container::interestDeleted(deleted);
}

void
DOCK_WorkArea::rightPress(RE_Event &event)
{
    if (!isEnabled())
        return;
    if (!myWindowMenu)
    {
        myWindowMenu = createWindowMenu();
        if (myWindowMenu)
            myWindowMenu->addInterest(this);
    }
    if (myWindowMenu && !myMenuPopper.isOpen())
        myMenuPopper.popup(myWindowMenu, event);
    setPressed(true);
}

void
DOCK_WorkArea::rightRelease(RE_Event &event)
{
    // Unlike the press, the release does not ask whether the work area is enabled, so the pressed
    // state is undone even if it was disabled in between.
    myMenuPopper.release(event);
    setPressed(false);
}

UI_Feel *
DOCK_WorkArea::findFeel(RE_Event &event, int &detail)
{
    UI_Feel *found = UI_Container::findFeel(event, detail);
    // A hit on the work area itself is held back until the menu has been asked, since the
    // background would otherwise take the menu's events.
    if (found && found != this)
        return found;
    if (UI_Feel *menu = myMenuPopper.forwardEvent(event, detail))
        return menu;
    return found;
}

void
DOCK_WorkArea::close()
{
    myMenuPopper.popdown();
    DOCK_Container::close();
}

void
DOCK_WorkArea::forgetMessageName()
{
    if (myMessageName.isEmpty())
        return;
    MSG_Address named;
    // Another object may have registered the same name since; the entry is removed only while it
    // still leads to this work area.
    if (named.fromName(myMessageName.buffer()) && named == getAddress())
        MSG_Name::removeName(myMessageName.buffer());
    myMessageName = UT_CharString();
}

void
DOCK_WorkArea::setName(const char *name)
{
    // In a dock inside another dock's view the name is only the work
    // area's own: the names for messages belong to the windows' docks.
    DOCK_Dock *dock = getDock();
    if (dock && dock->isEmbedded())
    {
        DOCK_Container::setName(name);
        return;
    }
    // The old name goes first, also when the new one is null or empty; the work area then has no
    // name for messages.
    forgetMessageName();
    DOCK_Container::setName(name);
    if (name && *name)
    {
        MSG_Name::addName(name, getAddress());
        myMessageName = name;
    }
}

bool
DOCK_WorkArea::getPath(UT_CharString &out, bool full) const
{
    if (DOCK_Dock *dock = getDock())
        return dock->getPath(out, full);
    return DOCK_Container::getPath(out, full);
}

void
DOCK_WorkArea::layout()
{
    const int n = getNumChildren();
    // The layout trace is for debugging: only VONK_DEBUG_LAYOUT asks for it.
    bool trace = false;
    if (OS_Env *env = OS_Env::get())
        env->isSet("VONK_DEBUG_LAYOUT", trace);
    if (trace)
        OSwarningPrintf("DOCK_WorkArea::layoutContents %d children:\n", n);
    // The earlier state is kept and handed back to endLayout below.
    const bool was = beginLayout();
    for (int i = 0; i < n; ++i)
    {
        UI_Feel *child = getChild(i);
        if (trace)
            OSwarningPrintf("laying out child '%s'\n", className(child).c_str());
        if (!child)
            continue;
        // If either side is below 1, both are replaced by the natural size: a child of 0 by 50
        // loses its 50 too. Other children keep their size.
        if (child->getRequestedWidth() < 1 || child->getRequestedHeight() < 1)
        {
            int w = 0, h = 0;
            child->getNaturalSize(w, h);
            child->setSize(w, h);
        }
        child->layout();
    }
    setLayoutValid(true);
    endLayout(was);
}

void
DOCK_WorkArea::getNaturalSize(int &width, int &height)
{
    // The plain feel's size, not the one of the children.
    UI_Feel::getNaturalSize(width, height);
}
