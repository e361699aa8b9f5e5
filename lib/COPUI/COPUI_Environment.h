#ifndef COPUI_Environment_h
#define COPUI_Environment_h

#include "MSG_OwnedInterface.h"
#include "UT_CharString.h"

#include <deque>
#include <string>
#include <vector>

class COPUI_ActionProject;
class IM_Context;
class OP_Node;
class MSG_Message;
class MSG_TimerNotify;
class PJ_Notify;
class PJ_Project;
template <class Owner>
class MSG_Handlers;

// The project environment of the interactive program: the one object
// through which node editors reach the current project. It owns the
// project it shows, relays the project's notifications to its listeners,
// tells them "environment_change" and "environment_close", sends node
// creating actions and selects what they made, and autosaves the project
// on a one-shot timer.
//
// Autosave keeps the user's work without touching the project's own state:
// the project's changed flag stays as it is (close and quit still ask to
// save), a file this run did not write is never overwritten, only this
// run's files are rotated away, and the clean-up at close removes only old
// files of the autosave form "<base>.auto<n>_<tag>.vonk".
class COPUI_Environment
{
public:
    // With a name the project of that name becomes current.
    explicit COPUI_Environment(const char *project);
    virtual ~COPUI_Environment();

    COPUI_Environment(const COPUI_Environment &) = delete;
    COPUI_Environment &operator=(const COPUI_Environment &) = delete;

    const MSG_Address &getAddress() const { return myInterface.getAddress(); }

    // Makes the named project current, deleting the previous one. The
    // current project again changes nothing; a name the project manager
    // lacks keeps the current project, is reported and posts nothing.
    void setProject(const char *name);
    PJ_Project *getProject() const { return myProject; }

    void addListener(const MSG_Address &a) { myInterface.addListener(a); }
    void removeListener(const MSG_Address &a) { myInterface.removeListener(a); }
    bool hasListener(const MSG_Address &a) const { return myInterface.hasListener(a); }

    // Queries the message to the address at once (the caller keeps it);
    // when the reply names a node, the project's selection becomes that
    // node. Nothing without a project.
    void sendAndSelect(MSG_Message &msg, const MSG_Address &address);

    // One-line summaries of a node, an output and a connection, appended to
    // the text; nothing for a missing node. The output information gives
    // the frame range only with an environment that has a project.
    void describeNode(const IM_Context &context, OP_Node *node, UT_CharString &text) const;
    void describeOutput(const IM_Context &context, OP_Node *node, int output,
                        UT_CharString &text) const;
    void describeConnection(const IM_Context &context, OP_Node *source, int output,
                            OP_Node *destination, int input, UT_CharString &text) const;
    static void describeOutputInfo(const COPUI_Environment *environment,
                                   const IM_Context &context, OP_Node *node, int output,
                                   UT_CharString &text);

    void incrementViewerUpdates() { ++myViewerUpdates; }
    void decrementViewerUpdates() { --myViewerUpdates; }
    bool hasViewerUpdates() const { return myViewerUpdates != 0; }

    void incrementRefCount() { ++myRefCount; }
    void decrementRefCount() { --myRefCount; }
    int getRefCount() const { return myRefCount; }

    // The autosave of one timer period (the timer's notice calls it):
    // writes the next autosave file when the project changed since the last
    // one. Where the autosave directory cannot take it, the folders of the
    // autosave before a stop are tried; the first such file of the
    // environment is named on the status line and standard output. True
    // when a file was written.
    bool autosave();
    // The autosave before the program stops on a signal: where the autosave
    // directory cannot take it (a full disk, a folder that cannot be made),
    // the project's own folder and then the temporary folder are tried, and
    // the file written is named on standard error. False, with a line on
    // standard error naming every folder tried, when the changes could not
    // be written anywhere; true when they were or nothing was new.
    bool autosaveBeforeStop();
    // The name of autosave number n of the current project.
    void getAutosaveName(UT_CharString &name, unsigned n) const;
    // The expanded autosave directory and its file manager.
    void getAutosaveDirectory(UT_CharString &directory, UT_CharString &fileManager) const;
    // Removes the autosave files of the directory older than the day limit.
    void removeOldAutosaves() const;
    // The id of the pending autosave timer, 0 when none.
    int getAutosaveTimer() const { return myAutosaveTimer; }
    unsigned getAutosaveCounter() const { return myAutosaveCounter; }

    MSG_Message *handleMessage(MSG_Message *msg);

private:
    void startAutosaveTimer();
    void stopAutosaveTimer();
    void detachProject();
    void close();
    // Prints the line; the first failure of the environment also goes to
    // the error dialog.
    void autosaveFailed(const char *format, const char *name);
    enum class AutosaveOutcome { NOTHING, WRITTEN, FAILED };
    // Writes the next autosave file, into the autosave directory (null) or
    // into an existing folder given, which reports nothing and keeps the
    // file out of the rotation; the file written comes back.
    AutosaveOutcome writeAutosave(const char *folder, std::string &written);
    // Writes the autosave into the first of the project's own folder and
    // the temporary folder that takes it (none already in tried); every
    // folder tried is added to tried.
    AutosaveOutcome writeElsewhere(std::vector<std::string> &tried, std::string &written);

    static const MSG_Handlers<COPUI_Environment> theHandlers;
    void onSetProject(const COPUI_ActionProject &action);
    void onForwardedProjectNotify(const PJ_Notify &note);
    void onTimer(const MSG_TimerNotify &note);

    MSG_OwnedInterface<COPUI_Environment> myInterface;
    PJ_Project *myProject = nullptr;
    int myRefCount = 0;
    int myViewerUpdates = 0;
    bool myClosed = false;
    int myAutosaveTimer = 0;
    unsigned myAutosaveCounter = 0;
    // The project text of the last autosave, without its save line: a
    // period whose text is the same writes nothing.
    std::string myAutosavedText;
    // The files this run wrote for the current project, oldest first.
    std::deque<std::string> myAutosaveFiles;
    bool myAutosaveFailureShown = false;
    // The timed autosaves written outside the autosave directory, oldest
    // first (kept to the same number), and whether one was named yet.
    std::deque<std::string> myElsewhereFiles;
    bool myElsewhereShown = false;
};

#endif
