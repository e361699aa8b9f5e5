/*
 * Keeps a titled window, its dependants and an optional bound value in the same open state. open
 * and close carry a change to the dependants and the value, while valueChanged carries it the
 * other way; comparing before writing stops the two directions from chasing each other. Titles are
 * stored here whether or not the window is realised, and createWindow applies them later.
 * Dependants are not owned: an interest registered on each one lets interestDeleted drop it from
 * the list.
 */
#include "UI_TopLevelWindow.h"

#include "RE_Event.h"
#include "RE_FullWindow.h"
#include "RE_Server.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Value.h"
#include "UI_WindowCreator.h"

#include "UT_String.h"

#include <algorithm>
#include <cstdio>

namespace {

void
appendIndent(UT_CharString &out, int indent)
{
    for (int i = 0; i < indent; ++i)
        out.append("  ");
}

} // namespace

const MSG_Handlers<UI_TopLevelWindow> UI_TopLevelWindow::theHandlers = {
    MSG_Handlers<UI_TopLevelWindow>::on<&UI_TopLevelWindow::onClose>(UI_Action::getTable(),
                                                                     UI_Action::CLOSE),
    // A change of the interface preferences reaches every realised window.
    MSG_Handlers<UI_TopLevelWindow>::on<&UI_TopLevelWindow::onRefreshEvent>(
        RE_Event::getTable(), RE_Event::REFRESH),
};

UI_TopLevelWindow::UI_TopLevelWindow(const char *title, const char *iconTitle,
                                     UI_WindowCreator *creator, int screen, UI_Layout *layout,
                                     bool createNow)
    : UI_Window(screen, false, layout),
      myTitle(title ? title : ""),
      myIconTitle(iconTitle ? iconTitle : ""),
      myCreator(creator)
{
    // Virtual dispatch in a constructor stops at this class, so a createWindow overridden in a
    // derived class is not the one that runs here.
    if (createNow)
        createWindow();
}

UI_TopLevelWindow::~UI_TopLevelWindow()
{
    // The dependants are not deleted with the window, so each one must forget it first; otherwise
    // a dependant deleted later would notify an object that is gone.
    if (myDependants)
        for (UI_Feel *feel : *myDependants)
            feel->removeInterest(this);
    delete myDependants;
    myDependants = nullptr;
    myCreator = nullptr;
}

bool
UI_TopLevelWindow::onRefreshEvent(const RE_Event &event)
{
    // The null test comes first because an event without a window would otherwise compare equal to
    // a window that is not realised yet.
    if (!getOwnWindow() || event.getWindow() != getOwnWindow())
        return false;
    onRefresh();
    return true;
}

MSG_Message *
UI_TopLevelWindow::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Window::handleMessage(msg); });
}

bool
UI_TopLevelWindow::onClose(const UI_Action &)
{
    requestClose(nullptr);
    return true;
}

void
UI_TopLevelWindow::onRefresh()
{
    setLayoutValid(false);
    relayoutTop();
}

void
UI_TopLevelWindow::interestDeleted(UI_Object *deleted)
{
    if (myDependants)
    {
        // addDependant refuses duplicates, so one erase is enough. The pointer is only compared
        // here, as the object is already being deleted.
        auto it = std::find(myDependants->begin(), myDependants->end(), deleted);
        if (it != myDependants->end())
            myDependants->erase(it);
    }
    UI_Window::interestDeleted(deleted);
}

bool
UI_TopLevelWindow::getName(UT_CharString &out) const
{
    UT_CharString own;
    if (UI_Window::getName(own))
    {
        out = own;
        return true;
    }
    UI_Feel *first = getChild(0);
    return first && first->getName(out);
}

bool
UI_TopLevelWindow::getPath(UT_CharString &out, bool full) const
{
    UT_CharString own;
    if (UI_Window::getName(own))
        return UI_Window::getPath(out, full);
    // The fallback path is one level deep and ignores full: a first child named main gives /main.
    // An empty child name fails and leaves out untouched.
    UI_Feel *first = getChild(0);
    UT_CharString name;
    if (!first || !first->getName(name) || name.length() == 0)
        return false;
    out = UT_CharString("/");
    out.append(name.buffer());
    return true;
}

void
UI_TopLevelWindow::valueChanged(int reason)
{
    // Any nonzero number means open. When open or close then reaches setValueFromOpen, the value
    // already agrees, so no second notice goes out.
    if (getValue() && reason == UI_VALUE_CHANGED)
        setOpen(getValue()->getInt() != 0);
}

void
UI_TopLevelWindow::createWindow()
{
    if (getOwnWindow())
        return;
    UI_Feel *parent = getParent();
    RE_Window *parentWindow = parent ? parent->getOwnWindow() : nullptr;
    // Realised at the placed rectangle, mapped when open (setWindow).
    setWindow(new RE_FullWindow(getWindowStyle(), getAddress(), getStoredScreen(),
                                parentWindow));
    RE_Window *window = getOwnWindow();
    if (isOpen())
        window->raise();
    if (myTitle.length() > 0)
        window->setTitle(myTitle.buffer());
    window->setIconTitle(getIconTitle());
}

void
UI_TopLevelWindow::open()
{
    UI_Window::open();
    // A copy is walked because setOpen may run code that adds or removes dependants, which would
    // invalidate iterators into the list itself.
    if (myDependants)
        for (UI_Feel *feel : std::vector<UI_Feel *>(*myDependants))
            feel->setOpen(true);
    setValueFromOpen(true);
    if (RE_Window *window = getOwnWindow())
        window->raise();
}

void
UI_TopLevelWindow::close()
{
    // Dependants close before the window itself, the reverse of the order in open.
    if (myDependants)
        for (UI_Feel *feel : std::vector<UI_Feel *>(*myDependants))
            feel->setOpen(false);
    UI_Window::close();
    setValueFromOpen(false);
}

void
UI_TopLevelWindow::setValueFromOpen(bool open)
{
    UI_Value *value = getValue();
    // The comparison is by open state, not by number: a value of 5 stays 5 when the window opens.
    // Naming this window as the source below keeps the notice from coming back to it.
    if (!value || (value->getInt() != 0) == open)
        return;
    value->setInt(open ? 1 : 0);
    value->changed(this, UI_VALUE_CHANGED);
}

void
UI_TopLevelWindow::setName(const char *name)
{
    UI_Window::setName(name);
}

void
UI_TopLevelWindow::requestClose(RE_Event *event)
{
    UI_Window::requestClose(event);
}

void
UI_TopLevelWindow::setTitle(const char *title)
{
    myTitle = UT_CharString(title ? title : "");
    if (RE_Window *window = getOwnWindow())
        window->setTitle(getTitle());
}

void
UI_TopLevelWindow::setIconTitle(const char *title)
{
    myIconTitle = UT_CharString(title ? title : "");
    if (RE_Window *window = getOwnWindow())
        window->setIconTitle(getIconTitle());
}

bool
UI_TopLevelWindow::writeLayout(int indent, UT_CharString &out)
{
    UI_Feel *root = getNumChildren() > 0 ? getChild(0) : nullptr;
    return !root || root->writeLayout(indent, out);
}

bool
UI_TopLevelWindow::writeLayoutHeader(int indent, UT_CharString &out)
{
    UT_CharString name;
    // The entry names the type it is opened with again; a window made
    // without a creator has none and cannot be written.
    if (!getName(name) || name.length() == 0 || !myCreator || !myCreator->getTypeName())
        return false;
    UT_CharString quoted;
    appendIndent(out, indent);
    out.append(UTquoteString(quoted, name.buffer()));
    out.append(" = ");
    out.append(UTquoteString(quoted, myCreator->getTypeName()));
    out.append("( ");
    // Four 32-bit numbers of at most 11 characters and three separators need 50 characters plus
    // the terminator, so they fit.
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, "%d, %d, %d, %d", getRequestedX(), getRequestedY(),
                  getRequestedWidth(), getRequestedHeight());
    out.append(numbers);
    // Screen 0 is left out: a window at 10, 20 of size 300 by 200 ends in "( 10, 20, 300, 200, 1
    // )" on screen 1 and in "( 10, 20, 300, 200 )" on screen 0.
    if (int screen = getScreen())
    {
        std::snprintf(numbers, sizeof numbers, ", %d", screen);
        out.append(numbers);
    }
    out.append(" )\n");
    appendIndent(out, indent);
    out.append("{\n");
    return true;
}

bool
UI_TopLevelWindow::restoreDefaultLayout()
{
    return true;
}

void
UI_TopLevelWindow::addDependant(UI_Feel *feel)
{
    if (!feel || isDependant(feel))
        return;
    if (!myDependants)
        myDependants = new std::vector<UI_Feel *>;
    myDependants->push_back(feel);
    // The interest makes the dependant's deletion arrive at interestDeleted; without it the list
    // would keep a dangling pointer.
    feel->addInterest(this);
}

void
UI_TopLevelWindow::removeDependant(UI_Feel *feel)
{
    if (!myDependants)
        return;
    auto it = std::find(myDependants->begin(), myDependants->end(), feel);
    if (it == myDependants->end())
        return;
    myDependants->erase(it);
    feel->removeInterest(this);
}

bool
UI_TopLevelWindow::isDependant(const UI_Feel *feel) const
{
    return myDependants
           && std::find(myDependants->begin(), myDependants->end(), feel) != myDependants->end();
}
