/*
 * Switches one text edit between two behaviours, label and editor, with isEditing() as the switch:
 * while the title has the focus, messages and most pointer events go to UI_TextEdit, otherwise to
 * UI_Feel or the title's own handling. Left presses are counted, a timer clears the count, and a
 * release with more than one press counted starts editing. A watched value only affects how the
 * title draws. The right-button menu is one object shared by all titles, while each title has its
 * own popper for it.
 */
#include "SI_TextTitle.h"

#include "CMD_Manager.h"
#include "LO_Text.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OS_Time.h"
#include "RE_Cursor.h"
#include "RE_Event.h"
#include "RE_Font.h"
#include "SI_Looks.h"
#include "SI_MenuStrip.h"
#include "SI_TextTitleDND.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Settings.h"
#include "UI_Value.h"

#include <algorithm>

namespace {

// Null until the first right press on an enabled title, and again after deleteMenu().
SI_MenuStrip *theMenu = nullptr;

LO_Look *
titleLook()
{
    SI_Looks *looks = SI_Looks::get();
    return looks ? looks->createTextLook(SI_Looks::LIST_AREA, "", 0) : nullptr;
}

} // namespace

// Consulted only while the title is not being edited.
const MSG_Handlers<SI_TextTitle> SI_TextTitle::theHandlers = {
    MSG_Handlers<SI_TextTitle>::on<&SI_TextTitle::onConfirmYes>(UI_Action::getTable(),
                                                               UI_Action::CONFIRM_YES),
    MSG_Handlers<SI_TextTitle>::on<&SI_TextTitle::onTimer>(MSG_TimerNotify::getTable(), 0),
};

SI_TextTitle::SI_TextTitle(const char *text, const char *dragText, UI_Value *watchedValue,
                           bool editOnDoubleClick)
    : SI_TextTitle(dragText, watchedValue, editOnDoubleClick)
{
    // The delegated constructor has finished by now. Titles built through it directly leave
    // myOwnValue null, which tells the destructor that the value is not theirs to delete.
    myOwnValue = new UI_Value(text ? text : "");
    setValue(myOwnValue);
}

SI_TextTitle::SI_TextTitle(const char *dragText, UI_Value *watchedValue,
                           bool editOnDoubleClick)
    : UI_TextEdit(1, false, 1, titleLook(), 0, 0),
      myDragText(dragText ? dragText : ""),
      myMenuPopper(this, UI_MenuPopper::CENTER_ON_POINTER),
      myEditOnDoubleClick(editOnDoubleClick)
{
    setWatchedValue(watchedValue);
}

// Ties to outside objects are cut first: the watched value must not call a destroyed title, nor a
// timer send to its address. The title's own value is detached before it is deleted, so the base
// class does not keep a dangling pointer.
SI_TextTitle::~SI_TextTitle()
{
    setWatchedValue(nullptr);
    stopClickTimer();
    delete myEditLook;
    myEditLook = nullptr;
    if (myOwnValue)
    {
        setValue(nullptr);
        delete myOwnValue;
        myOwnValue = nullptr;
    }
}

// ---- messages ----

MSG_Message *
SI_TextTitle::handleMessage(MSG_Message *msg)
{
    if (isEditing())
        return UI_TextEdit::handleMessage(msg);
    return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
}

// Starts editing from the keyboard; when one of the conditions fails, the action goes on to the
// base class.
MSG_Message *
SI_TextTitle::onConfirmYes(UI_Action *action)
{
    if (isEnabled() && myEditOnDoubleClick && isSelected())
    {
        startEditing();
        return nullptr;
    }
    return UI_Feel::handleMessage(action);
}

bool
SI_TextTitle::onTimer(const MSG_TimerNotify &notice)
{
    // Each press replaces the timer, so a late notice from an earlier one carries another id and
    // must not clear the newer count.
    if (!myClickTimer || notice.getId() != myClickTimer)
        return false;
    myClickCount = 0;
    myClickTimer = 0;
    return true;
}

void
SI_TextTitle::interestDeleted(UI_Object *deleted)
{
    // Otherwise setWatchedValue(nullptr) in the destructor would call removeInterest() on a
    // deleted object.
    if (deleted && deleted == myWatchedValue)
        myWatchedValue = nullptr;
    UI_TextEdit::interestDeleted(deleted);
}

void
SI_TextTitle::setWatchedValue(UI_Value *value)
{
    if (myWatchedValue)
        myWatchedValue->removeInterest(this);
    myWatchedValue = value;
    if (value)
        value->addInterest(this, static_cast<UI_EventMethod>(&SI_TextTitle::watchedChanged));
}

void
SI_TextTitle::watchedChanged(UI_Event *)
{
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

// A text 50 wide with a margin of 3 needs 50 + 6 + 4 = 60, so a width of 40 becomes 60 and one of
// 80 stays. With no font, no value or an empty text the width is untouched.
void
SI_TextTitle::widenToText(int &width) const
{
    RE_Font *font = getTextFont();
    const UI_Value *value = getValue();
    const char *text = value ? value->getString() : nullptr;
    if (font && text && *text)
        width = std::max(width, font->getStringWidth(text) + 2 * getMargin() + 4);
}

// ---- editing ----

void
SI_TextTitle::startEditing()
{
    // A click before editing does not count towards a double click after.
    myClickCount = 0;
    // The timer has to go before the focus arrives, because during editing its notice would no
    // longer reach onTimer().
    stopClickTimer();
    selectAll();
    setFocus(true);
}

// An id of 0 means that no timer is pending, so repeated calls are harmless.
void
SI_TextTitle::stopClickTimer()
{
    if (!myClickTimer)
        return;
    if (MSG_Timer *timer = MSG_Timer::get())
        timer->removeTimer(myClickTimer);
    myClickTimer = 0;
}

LO_Text *
SI_TextTitle::getTextLook()
{
    if (isEditing())
    {
        // Made on the first edit and kept until the destructor. If it cannot be made, the title's
        // ordinary look is used below.
        if (!myEditLook)
        {
            if (SI_Looks *looks = SI_Looks::get())
                myEditLook = dynamic_cast<LO_Text *>(
                    looks->createTextLook(SI_Looks::VALUE_FIELD, "", 0));
        }
        if (myEditLook)
        {
            myEditLook->setState(isEnabled(), isLocated(), isSelected(), isPressed(),
                                 isLocateSensitive(), isPressSensitive());
            return myEditLook;
        }
    }
    auto *look = dynamic_cast<LO_Text *>(getLook());
    if (!look)
        return nullptr;
    bool located = myWatchedValue ? false : isLocated();
    bool selected = myWatchedValue ? myWatchedValue->getInt() != 0 : isSelected();
    // The state is set on each call, so a change of the watched value shows at the next drawing.
    look->setState(isEnabled(), located, selected, isPressed(), isLocateSensitive(),
                   isPressSensitive());
    return look;
}

// ---- the pointer ----

void
SI_TextTitle::enter(RE_Event &event)
{
    if (isEditing())
        UI_TextEdit::enter(event);
    else
        UI_Feel::enter(event);
}

void
SI_TextTitle::mouseMove(RE_Event &event)
{
    if (isEditing())
        UI_TextEdit::mouseMove(event);
    else
        UI_Feel::mouseMove(event);
}

void
SI_TextTitle::leave(RE_Event &event)
{
    if (isEditing())
        UI_TextEdit::leave(event);
    else
        UI_Feel::leave(event);
}

void
SI_TextTitle::leftPress(RE_Event &event)
{
    if (isEditing())
    {
        UI_TextEdit::leftPress(event);
        return;
    }
    UI_Feel::leftPress(event);
    // Kept as the origin from which leftDrag() measures.
    myPressX = event.getX();
    myPressY = event.getY();
    if (!myEditOnDoubleClick)
    {
        titlePressed(event);
        return;
    }
    // Counted before titlePressed(), so that an implementation reading getClickCount() sees 2 on
    // the second press.
    myClickCount++;
    titlePressed(event);
    MSG_Timer *timer = MSG_Timer::get();
    if (!timer)
        return;
    // The wait restarts with each press. At a timeout of 0.5 seconds, presses at 0 and 0.3 count
    // as 2 and the count is cleared at 0.8, unless the release starts editing first.
    stopClickTimer();
    float seconds = 0.5f;
    if (UI_Settings *settings = UI_Settings::get())
        seconds = settings->getDoubleClickTimeout();
    OS_Time when = timer->getTime();
    when.addSeconds(seconds);
    myClickTimer = timer->addTimer(getAddress(), when);
}

void
SI_TextTitle::leftDrag(RE_Event &event)
{
    if (isEditing())
    {
        UI_TextEdit::leftDrag(event);
        return;
    }
    int dx = event.getX() - myPressX, dy = event.getY() - myPressY;
    // Compares squares, 16 being 4 times 4: a move of (4, 0) gives 16 and is not yet a drag, while
    // (3, 3) gives 18 and is. An empty drag text rules out dragging at any distance.
    if (myDragText.isEmpty() || dx * dx + dy * dy <= 16)
    {
        UI_Feel::leftDrag(event);
        return;
    }
    // The drag text travels as the name in the address, which serves as the drag's data.
    MSG_Address data;
    data.fromName(myDragText.buffer());
    beginDrag(event, data, SI_TextTitleDND::get(), nullptr, RE_Cursor::findNumber("arrowUpDown"),
              RE_Cursor::findNumber("DNDNoDrop"));
}

void
SI_TextTitle::leftRelease(RE_Event &event)
{
    if (isEditing())
    {
        UI_TextEdit::leftRelease(event);
        return;
    }
    // Titles that do not edit on double click never raise the count, so they never get past this
    // test.
    if (myClickCount > 1)
        startEditing();
    restartHelpTag(&event);
}

void
SI_TextTitle::rightPress(RE_Event &event)
{
    UI_Feel::rightPress(event);
    if (!isEnabled())
        return;
    if (!theMenu)
    {
        theMenu = new SI_MenuStrip(-1);
        CMD_Manager *commands = CMD_Manager::get();
        // Without a command manager the items are still added, each with a null command.
        for (const char *name : {"Cut", "Copy", "Paste", "Delete"})
            theMenu->addItem(name, commands ? commands->findCommand(nullptr, name) : nullptr);
    }
    if (!myMenuPopper.isOpen())
        myMenuPopper.popup(theMenu, event);
}

void
SI_TextTitle::rightRelease(RE_Event &event)
{
    UI_Feel::rightRelease(event);
    // Does not ask whether the title is enabled, so a menu opened before it was disabled still
    // gets its release.
    if (myMenuPopper.isOpen())
        myMenuPopper.release(event);
}

SI_MenuStrip *
SI_TextTitle::getMenu()
{
    return theMenu;
}

void
SI_TextTitle::deleteMenu()
{
    delete theMenu;
    // Cleared so that a later right press builds a new menu and a second call deletes nothing.
    theMenu = nullptr;
}
