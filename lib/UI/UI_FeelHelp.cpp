// Help tags (the pop-up text a feel shows after the pointer rests on it),
// the help text of the status displays, and help files.

#include "UI_Feel.h"

#include "MSG_Timer.h"
#include "OS_Location.h"
#include "OS_Printf.h"
#include "OS_Process.h"
#include "OS_Time.h"
#include "PI_PathCache.h"
#include "RE_Event.h"
#include "UI_FeelState.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "UT_CharString.h"
#include "UT_PopupHelpMgr.h"

#include <cstring>
#include <string>

namespace {

// Without a settings object, help tags count as enabled.
bool
helpTagsEnabled()
{
    UI_Settings *settings = UI_Settings::get();
    return !settings || settings->getHelpTagEnable();
}

// While this is null, showHelpTag() opens nothing.
UI_Feel::HelpWindowMaker theHelpWindowMaker = nullptr;
// File names are appended with no separator, so the location has to end in a slash: "manual/" and
// "node.html" give "manual/node.html".
UT_CharString theManualLocation("http://localhost/vonk/2.2/manual/");

} // namespace

void
UI_Feel::setHelpWindowMaker(HelpWindowMaker maker)
{
    theHelpWindowMaker = maker;
}

void
UI_Feel::setManualLocation(const char *location)
{
    theManualLocation = UT_CharString(location ? location : "");
}

// Gives an empty string rather than null. The pointer is into the stored location, so it should
// not be kept across setManualLocation().
const char *
UI_Feel::getManualLocation()
{
    return theManualLocation.buffer() ? theManualLocation.buffer() : "";
}

// A null key, a missing manager and an empty text all give null, so callers need only one test.
const char *
UI_Feel::findPopupText(const char *key)
{
    UT_PopupHelpMgr *help = key ? UT_PopupHelpMgr::get() : nullptr;
    const char *text = help ? help->getPopupText(key) : nullptr;
    return text && *text ? text : nullptr;
}

// The text is looked up once, here; the tag does not follow later changes to the help texts.
void
UI_Feel::setHelpTag(const char *key)
{
    myHelpKey = key;
    myHelpTag = findPopupText(key);
}

void
UI_Feel::setHelpTextValue(UI_Value *value)
{
    UI_FeelState::get().setHelpTextValue(value);
}

UI_Value *
UI_Feel::getHelpTextValue()
{
    return UI_FeelState::get().getHelpTextValue();
}

const UI_Feel *
UI_Feel::getArmedHelpFeel()
{
    return UI_FeelState::get().getArmed();
}

// A timer id of 0 stands for no timer.
bool
UI_Feel::isHelpTimerRunning()
{
    return UI_FeelState::get().getHelpTimer() != 0;
}

// Picks two feels independently, each the nearest on the way up from this one: the one whose tag
// will pop up and the one whose help text is shown. A button without a tag inside a panel with one
// arms the panel, while the button's own help text is still used.
void
UI_Feel::armHelpTag()
{
    UI_FeelState &s = UI_FeelState::get();
    cancelHelpTag();
    s.setArmed(nullptr);
    // With tags disabled nothing is armed, and restartHelpTag() then starts no timer; the help
    // text below is chosen all the same.
    if (helpTagsEnabled())
        for (UI_Feel *f = this; f; f = f->myParent)
            if (f->getHelpTag() && *f->getHelpTag())
            {
                s.setArmed(f);
                break;
            }
    s.setHelpTextFeel(nullptr);
    for (UI_Feel *f = this; f; f = f->myParent)
        if (f->getHelpText())
        {
            // An empty help text counts as well and ends the search, so a feel can hide its
            // parent's text.
            s.setHelpTextFeel(f);
            break;
        }
}

// Relies on armHelpTag() having chosen the feel; with none chosen, the display is emptied.
void
UI_Feel::showHelpText()
{
    UI_Feel *feel = UI_FeelState::get().getHelpTextFeel();
    setHelpTextShown(feel ? feel->getHelpText() : "");
}

// Writes past the note check of setHelpTextShown(), so even an empty text replaces a note here.
void
UI_Feel::showPointerHelpText()
{
    UI_Feel *feel = UI_FeelState::get().getHelpTextFeel();
    const char *text = feel ? feel->getHelpText() : nullptr;
    UI_Value *value = getHelpTextValue();
    if (!value)
        return;
    const char *current = value->getString();
    // An unchanged text is not announced again, which spares the listeners a redraw on repeated
    // calls.
    if (current && std::strcmp(current, text ? text : "") == 0)
        return;
    value->setString(text ? text : "");
    value->changed(feel, UI_VALUE_CHANGED);
}

void
UI_Feel::setHelpTextShown(const char *text)
{
    UI_FeelState &s = UI_FeelState::get();
    UI_Value *value = s.getHelpTextValue();
    if (!value)
        return;
    // A note stays until there is a help text to show instead.
    if (s.isNoteShown())
    {
        // After a help message, the leave of the menu item passes "" and stops here, so the
        // message stays. Entering a feel with the text "Cut" gets past this, drops the note flag
        // and shows "Cut".
        if (!text || !*text)
            return;
        s.setNoteShown(false);
    }
    const char *current = value->getString();
    if (current && std::strcmp(current, text) == 0)
        return;
    value->setString(text);
    value->changed(this, UI_VALUE_CHANGED);
}

// Each motion without a button pushes the deadline back, so the tag appears only once the pointer
// has rested for the whole delay.
void
UI_Feel::restartHelpTag(RE_Event *event)
{
    UI_FeelState &s = UI_FeelState::get();
    if (!event || !s.getArmed() || event->isButtonDown() || !helpTagsEnabled())
        return;
    int x = event->getX(), y = event->getY();
    toWindow(x, y);
    // Kept in window coordinates, because mouseMove() compares against them and showHelpTag()
    // places the window by them.
    s.setHelpPosition(x, y);
    MSG_Timer *timer = MSG_Timer::get();
    if (!timer)
        return;
    // The earlier timer goes first, so that a single deadline is running when the new id is stored
    // below.
    if (s.getHelpTimer())
    {
        int id = s.getHelpTimer();
        timer->removeTimer(id);
        s.setHelpTimer(id);
    }
    float seconds = 1.0f;
    if (UI_Settings *settings = UI_Settings::get())
        seconds = settings->getHelpTagStartTimeout();
    OS_Time when;
    when.setToNow();
    when.addSeconds(seconds);
    // The notice goes to the armed feel, which may be an ancestor of the one under the pointer;
    // onTimer() there checks both the id and the arming.
    s.setHelpTimer(timer->addTimer(s.getArmed()->getAddress(), when));
}

// Runs on the armed feel, so the tag is its own. A tag already up is kept, and the maker may
// return null, hence the second test. The window belongs to the shared state until cancelHelpTag()
// deletes it.
void
UI_Feel::showHelpTag()
{
    UI_FeelState &s = UI_FeelState::get();
    if (!theHelpWindowMaker || s.getHelpWindow())
        return;
    s.setHelpWindow(theHelpWindowMaker(getHelpTag(), s.getHelpX(), s.getHelpY(), getScreen()));
    if (s.getHelpWindow())
        s.getHelpWindow()->open();
}

// Takes down the tag and its timer but leaves the feel armed, so the next motion can start the
// wait again.
void
UI_Feel::cancelHelpTag()
{
    UI_FeelState &s = UI_FeelState::get();
    if (UI_Feel *window = s.getHelpWindow())
    {
        // Forgotten before it is deleted, so code run by the deletion cannot find the window and
        // delete it twice.
        s.setHelpWindow(nullptr);
        delete window;
    }
    if (s.getHelpTimer())
    {
        int id = s.getHelpTimer();
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(id);
        // Cleared even without a timer service. A notice already queued then fails the id test in
        // onTimer() and shows nothing.
        s.setHelpTimer(0);
    }
}

// Unlike a plain cancel, this also stops later motion from starting the timer until armHelpTag()
// picks a feel again.
void
UI_Feel::disarmHelpTag()
{
    cancelHelpTag();
    UI_FeelState::get().setArmed(nullptr);
}

// Tries the help path first, then a name that is itself a web or ftp location, then the manual
// location. The last serves only when no help path is set: with a path set, a file missing from it
// is reported and nothing opens.
void
UI_Feel::openHelpFile()
{
    const char *name = getHelpFile();
    if (!name)
        return;
    UT_CharString location;
    PI_PathCache *paths = PI_PathCache::get();
    UT_CharString found;
    if (paths)
        paths->findFile(found, PI_PathCache::HELP_PATH, name);
    if (found.length() > 0)
    {
        location = UT_CharString("file://");
        location.append(found.buffer());
    }
    else if (std::strncmp(name, "http:", 5) == 0 || std::strncmp(name, "ftp:", 4) == 0)
        location = UT_CharString(name);
    else if (!paths || !paths->hasSearchPath(PI_PathCache::HELP_PATH))
    {
        location = UT_CharString(getManualLocation());
        location.append(name);
    }
    else
    {
        OSprintf("Help file '%s' could not be found\n", name);
        return;
    }
    showHelpLocation(location.buffer());
}

void
UI_Feel::openManual()
{
    UT_CharString found;
    if (PI_PathCache *paths = PI_PathCache::get())
        paths->findFile(found, PI_PathCache::HELP_PATH, "index.html");
    UT_CharString location;
    if (found.length() > 0)
    {
        location = UT_CharString("file://");
        location.append(found.buffer());
    }
    else
        location = UT_CharString(getManualLocation());
    showHelpLocation(location.buffer());
}

// Returns true only if a browser was started; an unreachable location alone does not make it
// false.
bool
UI_Feel::showHelpLocation(const char *location)
{
    const std::string where = location ? location : "";
    UI_Settings *settings = UI_Settings::get();
    const char *browser = settings ? settings->getHelpBrowser() : nullptr;
    std::string message, why, unreachable;
    bool shown = false;
    // A location that cannot be reached is still handed to the browser (it
    // may know a way this check does not), and the user hears both.
    if (!OSlocationReachable(where.c_str(), why))
        unreachable = where + " cannot be reached: " + why;
    if (browser && *browser)
    {
        shown = OSlaunchBrowser(where.c_str(), browser, &why);
        if (shown)
            message = "Help: opened " + where + " with " + browser;
        else
            message = "Help: " + std::string(browser) + " could not be started to show " +
                      where + ": " + why;
        if (!unreachable.empty())
            message += "; " + unreachable;
    }
    else
    {
        // Nothing to run: the user hears which programs were looked for.
        std::string tried;
        if (settings)
            for (const std::string &name : settings->getHelpBrowserCandidates())
                tried += (tried.empty() ? "'" : ", '") + name + "'";
        // What cannot be reached comes first: the status line is narrow.
        message = unreachable.empty() ? std::string() : "Help: " + unreachable + "; ";
        message += unreachable.empty() ? "No help browser could be started"
                                       : "no help browser could be started";
        if (!tried.empty())
            message += " (tried " + tried + ")";
        // The unreachable part already names the location, so it is added only when that part is
        // absent.
        if (unreachable.empty())
            message += " to show " + where;
    }
    // A browser that could not show it is the user's to choose.
    if (!shown)
        message += "; choose a help browser in Edit > Preferences... (User Interface, Settings, "
                   "Help Browser)";
    OSprintf("%s\n", message.c_str());
    // The menu item that asked closes after this: the note outlives its
    // leave.
    if (UI_Value *status = getHelpTextValue())
    {
        // Written directly, since setHelpTextShown() would drop the note flag. The flag is set
        // last and keeps the empty text of the coming leave from wiping the message.
        status->setString(message.c_str());
        status->changed(nullptr, UI_VALUE_CHANGED);
        UI_FeelState::get().setNoteShown(true);
    }
    return shown;
}
