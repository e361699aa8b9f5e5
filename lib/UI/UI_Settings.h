#ifndef UI_Settings_h
#define UI_Settings_h

#include <string>
#include <vector>

#include "PREF_Singleton.h"
#include "UT_CharString.h"

class PREF_Group;

// The general interface settings, "User Interface/Settings", as typed
// fields that feels and editors read at the moment of use: pick tolerance,
// double-click and repeat timing, help tags, the help browser, autosave,
// and the nudge and pan steps. Every change of the group re-reads all of
// them; a value that is missing or does not read leaves its field at its
// fallback.
//
// The help browser is looked for in the system search path when help is
// first asked for after a read of the group (a start does not walk the
// path): the one the user chose, else the platform's default browser, else
// its alternate, else the desktop's opener ("xdg-open"). A chosen browser
// that is not there is reported on the terminal at the first request after
// every re-read.
//
// One instance, between start and stop. Main thread only.
class UI_Settings : public PREF_Singleton<UI_Settings>
{
public:
    // Declares the group below "User Interface" and makes the instance;
    // true when it was made (false when it already exists).
    static bool start();

    ~UI_Settings() override;

    // Re-reads every field.
    void prefChanged() override;

    int getMouseSensitivity() const { return myMouseSensitivity; }
    float getDoubleClickTimeout() const { return myDoubleClickTimeout; }
    float getMarkingMenuDelay() const { return myMarkingMenuDelay; }
    // The full path of the help browser, searched for at the first call
    // after a read; null when none was found.
    const char *getHelpBrowser();
    // The programs looked for, in order: the chosen browser, the default
    // and alternate browsers and the desktop's opener.
    std::vector<std::string> getHelpBrowserCandidates() const;
    bool getHelpTagEnable() const { return myHelpTagEnable; }
    float getHelpTagStartTimeout() const { return myHelpTagStartTimeout; }
    float getButtonRepeatDelay() const { return myButtonRepeatDelay; }
    float getButtonRepeatSpeed() const { return myButtonRepeatSpeed; }
    int getWindowBorderSensitivity() const { return myWindowBorderSensitivity; }
    bool getAutosaveEnable() const { return myAutosaveEnable; }
    int getAutosaveInterval() const { return myAutosaveInterval; }
    int getAutosavesToKeep() const { return myAutosavesToKeep; }
    int getAutosaveDaysToKeep() const { return myAutosaveDaysToKeep; }
    const char *getAutosaveDirectory() const { return orNull(myAutosaveDirectory); }
    const char *getAutosaveFileManager() const { return orNull(myAutosaveFileManager); }
    float getNudgeSizeSmall() const { return myNudgeSizeSmall; }
    float getNudgeSizeLarge() const { return myNudgeSizeLarge; }
    float getPanSizeSmall() const { return myPanSizeSmall; }
    float getPanSizeLarge() const { return myPanSizeLarge; }

    // Sets "Help Tag Enable" in the group; the field follows when the
    // group's change notice has been handled. Nothing without the group.
    static void setHelpTagEnable(bool enable);

private:
    explicit UI_Settings(const PREF_Template &groupTemplate);

    static const char *orNull(const UT_CharString &s) { return s.isEmpty() ? nullptr : s.buffer(); }
    void findHelpBrowser();

    int myMouseSensitivity = 3;
    float myDoubleClickTimeout = 0.5f;
    float myMarkingMenuDelay = 0.2f;
    // The name read from the group ("" for the system default) and, once
    // searched for, its full path.
    UT_CharString myHelpBrowserName;
    bool myHelpBrowserSearched = false;
    UT_CharString myHelpBrowser;
    bool myHelpTagEnable = true;
    float myHelpTagStartTimeout = 1.0f;
    float myButtonRepeatDelay = 0.3f;
    float myButtonRepeatSpeed = 0.1f;
    int myWindowBorderSensitivity = 10;
    bool myAutosaveEnable = true;
    int myAutosaveInterval = 60;
    int myAutosavesToKeep = 20;
    int myAutosaveDaysToKeep = 7;
    UT_CharString myAutosaveDirectory;
    UT_CharString myAutosaveFileManager;
    float myNudgeSizeSmall = 1.0f;
    float myNudgeSizeLarge = 4.0f;
    float myPanSizeSmall = 10.0f;
    float myPanSizeLarge = 40.0f;
};

#endif
