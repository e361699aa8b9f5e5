#ifndef CAP_Manager_h
#define CAP_Manager_h

#include "MSG_Handlers.h"
#include "UI_Object.h"

#include <string>

class UT_ErrorList;
class COPUI_Environment;
class COPUI_Notify;

// The application shell's one manager. Its start sets up the shell's
// pieces (the preference editor, the compositing viewer, the main-window
// type, the About window, the render progress dialog), makes the first
// project and its environment, and routes the hang-up, interrupt, terminate
// and quit signals to an orderly end. The manager listens to the environment but holds no
// reference to it: the main windows do. When the last of them lets the
// environment go, the manager saves the user-interface preferences into
// "Defaults.pref" and ends the main loop with 0.
//
// Such a signal only marks itself and wakes the main loop (the signal
// layer's pipe); on the main thread the manager then autosaves unsaved
// changes, closes every window and ends the loop with 0, without saving the
// preferences. A second signal of the same kind ends the program at once.
// Main thread only.
class CAP_Manager : public UI_Object
{
public:
    // The shell's pieces and the manager, in order; false at the first
    // step that fails, with nothing printed (the entry prints the line).
    static bool start();
    // Undoes the start in reverse. Any window still open is closed first,
    // so that no main window outlives the environment it holds.
    static void stop();
    static CAP_Manager *get();
    // The messages of a project load for its error dialog: each distinct
    // line once, in the order first reported.
    static std::string loadReport(const UT_ErrorList &errors);

    ~CAP_Manager() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    // Replaces the current project with the file at the path (the window
    // sections it holds reopen their windows); untitled keeps the project
    // without a file name. Load problems and a conversion from an older
    // version are shown in dialogs.
    void loadProject(const char *path, bool untitled);
    // Writes the "User Interface" preferences into "Defaults.pref" of the
    // per-user directory "Preferences", replacing the old file only when
    // everything was written. Problems are printed; false after one.
    bool savePreferences();

    // What a shutdown signal does, on the main thread (the signal layer's
    // callback): an autosave of unsaved changes, every window closes, the
    // loop ends with 0, or with 1 when the changes could be autosaved
    // nowhere; the kind's route is dropped.
    static void signalHandler(int kind);
    // Whether a signal ended the application.
    bool wasSignalled() const { return mySignalled; }
    // Whether a signal ended it with unsaved changes that no autosave kept.
    bool lostChanges() const { return myLostChanges; }

private:
    CAP_Manager();

    void onEnvironmentClose(const COPUI_Notify &note);
    void closeWindows();

    static const MSG_Handlers<CAP_Manager> theHandlers;

    COPUI_Environment *myEnvironment = nullptr;
    // Set by a signal and by stop: the environment's close then saves
    // nothing.
    bool mySignalled = false;
    bool myStopping = false;
    bool myLostChanges = false;
};

#endif
