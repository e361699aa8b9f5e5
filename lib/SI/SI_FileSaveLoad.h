#ifndef SI_FileSaveLoad_h
#define SI_FileSaveLoad_h

#include "MSG_Address.h"
#include "MSG_Handlers.h"
#include "UI_Object.h"
#include "UI_Value.h"
#include "UT_CharString.h"

class SI_Confirm;
class SI_FB_ExtensionList;
class SI_FB_InfoPanel;
class SI_FileAction;
class SI_FileActionPath;
class SI_FileBrowser;
class SI_FileNotify;
class UI_Action;
class UI_Event;
class UI_Feel;

// Runs one file command of a document owner (close, quit, new, open, open
// recent, import, revert, save, save as) from start to end: asks the owner
// whether the document must be saved first, asks the user through a
// Yes/No/Cancel question, lets the user pick a file in a file browser and
// tells the owner by "si_file_action" messages which step to carry out.
// The owner reports each step back with an "si_file_notify"; a cancel
// abandons the command, a done carries on with what is pending.
//
// Pending steps form a stack of two: the current step and the one pending
// before it. Answers act alike everywhere: Yes carries out the step in
// question, No skips it and carries on with the one before it, Cancel
// abandons the command. One command at a time: starts while a command runs
// are used up without effect.
class SI_FileSaveLoad : public UI_Object
{
public:
    // The extension list and the panel (either may be null) become the
    // browser's once it is made; until then they are the runner's.
    SI_FileSaveLoad(const char *name, SI_FB_ExtensionList *extensions, SI_FB_InfoPanel *panel,
                    bool compressRemembered, const MSG_Address &target, UI_Feel *parent);
    ~SI_FileSaveLoad() override;

    MSG_Message *handleMessage(MSG_Message *msg) override;

    bool isNew() const { return myStep == NEW_STEP; }
    bool isQuit() const { return myStep == QUIT_STEP; }
    bool isIdle() const { return myStep == NONE && mySavedStep == NONE; }
    int getStep() const { return myStep; }
    int getSavedStep() const { return mySavedStep; }

    SI_FileBrowser *getBrowser() const { return myBrowser; }
    SI_Confirm *getConfirm() const { return myConfirm; }
    UI_Value &getFileNameValue() { return myFileName; }

    static constexpr int NONE = 18;

private:
    static constexpr int QUIT_STEP = 12;
    static constexpr int NEW_STEP = 13;

    void reset();
    void push(int step, const char *path, const char *defaultName, bool untitled);
    void proceed();
    void restore();
    // Pushes the step, with the action's path when there is one, and asks
    // first whether the document is to be saved.
    void startAfterSave(int step, const char *reason, const SI_FileActionPath *action = nullptr);
    void startSave(int kind, const SI_FileActionPath &action);
    void askSave(const char *reason);
    // Asks the question with Yes, No and Cancel; the default button is the
    // bit (No where Yes would destroy a file or changes).
    void ask(const char *format, const char *a, const char *b, int defaultButton);
    void perform(int kind, const UT_CharString &path, const UT_CharString &defaultName,
                 bool untitled);
    void openBrowser(int kind, const UT_CharString &path, const UT_CharString &defaultName);
    void postPath(int kind, const UT_CharString &path, const UT_CharString &defaultName);
    bool fileExists(const char *path);
    void fileNameChanged(UI_Event *event);

    void onStartClose(const SI_FileAction &action);
    void onStartQuit(const SI_FileAction &action);
    void onStartNew(const SI_FileAction &action);
    void onStartOpen(const SI_FileActionPath &action);
    void onStartOpenMru(const SI_FileActionPath &action);
    void onStartImport(const SI_FileActionPath &action);
    void onStartRevert(const SI_FileActionPath &action);
    void onStartSave(const SI_FileActionPath &action);
    void onSaveSelect(const SI_FileActionPath &action);
    // The owner's report of a step: cancelled abandons the command, done
    // carries on with what is pending.
    void onCancelled(const SI_FileNotify &notice);
    void onDone(const SI_FileNotify &notice);
    bool fromConfirm(const UI_Action &action) const;
    bool fromBrowser(const UI_Action &action) const;
    bool onConfirmYes(const UI_Action &action);
    bool onConfirmNo(const UI_Action &action);
    bool onConfirmCancel(const UI_Action &action);
    bool onConfirmApply(const UI_Action &action);

    SI_FileBrowser *myBrowser = nullptr;
    SI_Confirm *myConfirm = nullptr;
    UI_Value myFileName;
    UT_CharString myFileManager;
    int myStep = NONE;
    int mySavedStep = NONE;
    UT_CharString myPath, mySavedPath;
    UT_CharString myDefaultName, mySavedDefaultName;
    bool myUntitled = false, mySavedUntitled = false;
    UT_CharString myName;
    SI_FB_ExtensionList *myExtensions;
    SI_FB_InfoPanel *myPanel;
    bool myCompressRemembered;
    MSG_Address myTarget;
    UI_Feel *myParent;

    static const MSG_Handlers<SI_FileSaveLoad> theHandlers;
};

#endif
