/*
 * Declares the user interface preferences with their defaults and ranges, and copies their current
 * values into plain fields. The path is from the template to the preference group, and from there
 * through prefChanged, which the constructor calls once and which reads every item again each time
 * it runs. Numbers are clamped on the way in, and an item that cannot be read gets a fallback. The
 * help browser is the exception: only its name is read there, and the program is searched for when
 * getHelpBrowser is first called, the result being kept until prefChanged next gets through.
 */
#include "UI_Settings.h"

#include <algorithm>

#include "OS_Printf.h"
#include "OS_Process.h"
#include "PI_PathCache.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Template.h"
#include "PREF_Value.h"
#include "PRM_DeclRange.h"

#include <cmath>
#include <type_traits>

namespace {

const char *const theGroupPath = "User Interface/Settings";
// This manager and the directory below belong together: they fill the two autosave fields at
// construction and again whenever the item cannot be read.
const char *const theAutosaveManager = "filemanager";
const char *const theAutosaveFallback = "~/.vonk/autosave/2.2";
// What opens a page in the desktop's own browser.
const char *const theDesktopOpener = "xdg-open";

// Every item is plain in the editor; numbers have a slider range whose
// minimum is a hard limit.
PREF_Template
item(const char *name, int type, const PRM_DeclDefault &def, const char *label,
     const PRM_DeclRange &range = PRM_DeclRange())
{
    return PREF_Template(name, label, type, def, range, PREF_Template::FLAGS_NONE);
}

// An int or float item with its slider range.
template <class T>
PREF_Template
rangedItem(const char *name, T def, T lo, T hi, const char *label)
{
    // The type of the literals picks the kind of item: 3, 1, 10 makes an int item, 0.5f, 0.01f,
    // 1.0f a float one. Mixing the two in one call does not compile, since T must be the same for
    // all three.
    int type = std::is_same<T, int>::value ? PREF_Template::INT : PREF_Template::FLOAT;
    return item(name, type, PRM_DeclDefault(def), label,
                PRM_DeclRange(UT_Value(lo), UT_Value(hi), true, false));
}

PREF_Template
makeTemplate()
{
    typedef PREF_Template T;
    // The names are the keys by which prefChanged and setHelpTagEnable find the items, and the
    // numeric and toggle defaults are repeated there as fallbacks. A renamed item or a new default
    // has to be changed in both places, such as the 60 of "Autosave Interval".
    PREF_Template::List items;
    items.push_back(rangedItem("Autosave Days To Keep", 7, 1, 30,
                            "How many days auto save file is preserved"));
    // One string carries both a manager name and a directory; prefChanged reads the item with
    // getPathWithManager into two separate fields.
    items.push_back(item("Autosave Directory", T::PATH,
                         PRM_DeclDefault("filemanager|~/.vonk/autosave"),
                         "Controls directory to put auto save files in"));
    items.push_back(item("Autosave Enable", T::TOGGLE, PRM_DeclDefault(true),
                         "Controls whether auto save is turned on"));
    items.push_back(rangedItem("Autosave Interval", 60, 10, 300,
                            "How long (seconds) between auto saves"));
    items.push_back(rangedItem("Autosaves To Keep", 20, 1, 100,
                            "How many auto save files to preserve"));
    items.push_back(rangedItem("Button Repeat Delay", 0.3f, 0.01f, 1.0f,
                              "Delay time (seconds) before buttons that repeat start repeating"));
    items.push_back(rangedItem("Button Repeat Speed", 0.1f, 0.01f, 1.0f,
                              "Once a button is repeating, how long (seconds) between repeats"));
    items.push_back(rangedItem("Double Click Timeout", 0.5f, 0.01f, 1.0f,
                              "Time (seconds) between clicks to count as a double click"));
    items.push_back(item("Help Browser", T::STRING, PRM_DeclDefault(""),
                         "Controls what web browser is used to launch help with"));
    items.push_back(item("Help Tag Enable", T::TOGGLE, PRM_DeclDefault(true),
                         "Controls whether help tags are turned on"));
    items.push_back(rangedItem("Help Tag Start Timeout", 1.0f, 0.01f, 2.0f,
                              "Delay time (seconds) before help tags appear"));
    items.push_back(rangedItem("Marking Menu Delay", 0.2f, 0.01f, 1.0f,
                              "Delay time (seconds) before marking menu appears"));
    items.push_back(rangedItem("Mouse Sensitivity", 3, 1, 10,
                            "Controls how close mouse hot spot needs to be to object"));
    items.push_back(rangedItem("Nudge Size (Large)", 4.0f, 0.0f, 20.0f,
                              "Large number of screen pixels to nudge"));
    items.push_back(rangedItem("Nudge Size (Small)", 1.0f, 0.0f, 4.0f,
                              "Small number of screen pixels to nudge"));
    items.push_back(rangedItem("Pan Size (Large)", 40.0f, 0.0f, 100.0f,
                              "Large number of screen pixels to pan"));
    items.push_back(rangedItem("Pan Size (Small)", 10.0f, 0.0f, 100.0f,
                              "Small number of screen pixels to pan"));
    items.push_back(rangedItem("Window Border Sensitivity", 10, 1, 20,
                            "Controls how far the mouse is allows to range before being  "
                            "'outside' a window (for autoscroll, etc.)"));
    return PREF_Template("Settings", "General User Interface Settings", T::GROUP, items,
                         PREF_Template::FLAGS_NONE);
}

// Null when there is no preference manager or it has no such group; callers test for it before
// reading or writing.
PREF_Group *
findSettingsGroup()
{
    PREF_Manager *mgr = PREF_Manager::get();
    return mgr ? mgr->findGroup(theGroupPath) : nullptr;
}

void
readInt(const PREF_Group *group, const char *name, int &field, int fallback)
{
    // Whatever a failed read may have left in the field is overwritten.
    if (!group->getInt(name, field))
        field = fallback;
    // A value set past its declared range (in a file, or typed) is read as
    // the nearer bound: an interval of 0 would re-arm its timer at once.
    double number = field;
    // The limits come from the item's own template, so they are declared once, in makeTemplate.
    // With a range of 10 to 300, an autosave interval of 0 is read as 10. When no item has this
    // name, the number stays as it is.
    if (const PREF_Value *value = group->findValue(name))
        if (value->getTemplate().clampToRange(number))
            field = int(std::lround(number));
}

// A time or a step that is not a finite number would reach timers and
// scroll positions: it counts as unreadable.
void
readFloat(const PREF_Group *group, const char *name, float &field, float fallback)
{
    float value = fallback;
    // The field is assigned once, after the check, so it never holds a NaN or an infinity even for
    // a moment: a double click timeout of NaN is read as 0.5.
    field = group->getFloat(name, value) && std::isfinite(value) ? value : fallback;
    double number = field;
    if (const PREF_Value *item = group->findValue(name))
        if (item->getTemplate().clampToRange(number))
            field = float(number);
}

void
readBool(const PREF_Group *group, const char *name, bool &field, bool fallback)
{
    if (!group->getBool(name, field))
        field = fallback;
}

// The full path of a program of the name in the system search path; empty
// when there is none (or no search path).
void
searchSystemPath(const UT_CharString &name, UT_CharString &path)
{
    // Cleared first, so that a failed search or a missing path cache cannot leave an earlier
    // result, which findHelpBrowser would take for a hit.
    path = UT_CharString();
    if (PI_PathCache *paths = PI_PathCache::get())
        paths->findFile(path, PI_PathCache::SYSTEM_PATH, name.buffer());
}

} // namespace

bool
UI_Settings::start()
{
    if (get())
        return false;
    // Being static, the template is built on the first call that gets this far and outlives the
    // settings object, whose constructor takes it by reference.
    static const PREF_Template theTemplate = makeTemplate();
    return startOnce([&] { return new UI_Settings(theTemplate); });
}

UI_Settings::UI_Settings(const PREF_Template &groupTemplate)
    : PREF_Singleton(groupTemplate, "User Interface"), myAutosaveDirectory(theAutosaveFallback),
      myAutosaveFileManager(theAutosaveManager)
{
    // The autosave fields are initialized before this call because prefChanged returns early,
    // setting nothing, when the group is not found.
    prefChanged();
}

UI_Settings::~UI_Settings() = default;

void
UI_Settings::prefChanged()
{
    const PREF_Group *group = findSettingsGroup();
    // Without the group every field keeps its last value, and so does the browser already found.
    if (!group)
        return;
    readInt(group, "Mouse Sensitivity", myMouseSensitivity, 3);
    readFloat(group, "Double Click Timeout", myDoubleClickTimeout, 0.5f);
    readFloat(group, "Marking Menu Delay", myMarkingMenuDelay, 0.2f);
    readBool(group, "Help Tag Enable", myHelpTagEnable, true);
    readFloat(group, "Help Tag Start Timeout", myHelpTagStartTimeout, 1.0f);
    readFloat(group, "Button Repeat Delay", myButtonRepeatDelay, 0.3f);
    readFloat(group, "Button Repeat Speed", myButtonRepeatSpeed, 0.1f);
    readInt(group, "Window Border Sensitivity", myWindowBorderSensitivity, 10);
    readBool(group, "Autosave Enable", myAutosaveEnable, true);
    readInt(group, "Autosave Interval", myAutosaveInterval, 60);
    readInt(group, "Autosaves To Keep", myAutosavesToKeep, 20);
    readInt(group, "Autosave Days To Keep", myAutosaveDaysToKeep, 7);
    readFloat(group, "Nudge Size (Small)", myNudgeSizeSmall, 1.0f);
    readFloat(group, "Nudge Size (Large)", myNudgeSizeLarge, 4.0f);
    readFloat(group, "Pan Size (Small)", myPanSizeSmall, 10.0f);
    readFloat(group, "Pan Size (Large)", myPanSizeLarge, 40.0f);

    // The browser is looked for when help is first asked for.
    const char *fallback = OSgetDefaultBrowser();
    if (!group->getString("Help Browser", myHelpBrowserName) || myHelpBrowserName.isEmpty())
        myHelpBrowserName = fallback;
    // Tested after the default has been filled in, so the marker is recognized whether it came
    // from the item or from OSgetDefaultBrowser.
    if (myHelpBrowserName.compare("<System Default>") == 0)
        myHelpBrowserName = "";
    // Any pass through here drops the found browser, even when another item changed, so the next
    // getHelpBrowser searches again.
    myHelpBrowserSearched = false;
    myHelpBrowser = UT_CharString();

    if (!group->getPathWithManager("Autosave Directory", myAutosaveDirectory,
                                   myAutosaveFileManager))
    {
        // Both are reset together, so a manager from a failed read is never paired with the
        // fallback directory.
        myAutosaveFileManager = theAutosaveManager;
        myAutosaveDirectory = theAutosaveFallback;
    }
}

const char *
UI_Settings::getHelpBrowser()
{
    if (!myHelpBrowserSearched)
    {
        // Set before the search and whatever its outcome, so a failed search is not repeated, nor
        // its message printed again, on each request for help.
        myHelpBrowserSearched = true;
        findHelpBrowser();
    }
    return orNull(myHelpBrowser);
}

// Lists the names in the order findHelpBrowser tries them, but without looking in the search path,
// so a name here may have no program behind it.
std::vector<std::string>
UI_Settings::getHelpBrowserCandidates() const
{
    std::vector<std::string> names;
    auto add = [&](const char *name) {
        // Null and empty names are skipped and a repeated one keeps its first place: if the chosen
        // browser is xdg-open, it is listed once, at the front.
        if (name && *name && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    add(myHelpBrowserName.buffer());
    add(OSgetDefaultBrowser());
    add(OSgetFallbackBrowser());
    add(theDesktopOpener);
    return names;
}

void
UI_Settings::findHelpBrowser()
{
    const char *fallback = OSgetDefaultBrowser();
    // A copy, because name is overwritten by each alternative below while myHelpBrowserName must
    // keep the user's choice for getHelpBrowserCandidates.
    UT_CharString name = myHelpBrowserName;
    myHelpBrowser = UT_CharString();
    if (!name.isEmpty())
        searchSystemPath(name, myHelpBrowser);
    if (!myHelpBrowser.isEmpty())
        return;

    // The chosen browser is not there: say so, and try the default, the
    // alternate and the desktop's opener in turn.
    bool given = !name.isEmpty();
    // The line is left open here and finished at the end, once it is known whether an alternative
    // was found. The flag is taken before name is overwritten, so both halves are printed or
    // neither is.
    if (given)
        OSprintf("Unable to find help browser '%s' in path", name.buffer());
    // When the choice was the default itself, it has just been searched for in vain and is not
    // tried twice.
    if (name.compare(fallback) != 0)
    {
        name = fallback;
        searchSystemPath(name, myHelpBrowser);
    }
    for (const char *other : {OSgetFallbackBrowser(), theDesktopOpener})
    {
        // Leaving before name is assigned keeps it on the browser that was found, which the
        // message below prints.
        if (!myHelpBrowser.isEmpty())
            break;
        name = other;
        searchSystemPath(name, myHelpBrowser);
    }
    if (given)
    {
        if (!myHelpBrowser.isEmpty())
            OSprintf(", using alternate browser '%s'\n", name.buffer());
        else
            OSprintf("\n");
    }
}

void
UI_Settings::setHelpTagEnable(bool enable)
{
    // Only the group is written; myHelpTagEnable follows when prefChanged next reads it. Without
    // the group the call does nothing.
    if (PREF_Group *group = findSettingsGroup())
        group->setBool("Help Tag Enable", enable);
}
