#ifndef CAP_Dock_h
#define CAP_Dock_h

#include "DOCK_Dock.h"
#include "MSG_Handlers.h"

#include <string>

class COPUI_Environment;
class OS_Stream;
class DOCK_DockCreator;
class PJ_Project;
class COPUI_Action;
class OP_Action;
class PJ_ActionFile;
class SI_FileAction;
class UI_Action;
class SI_FileActionPath;
class SI_FileQuery;
class SI_Confirm;
class SI_FileSaveLoad;
class UI_TopLevelWindow;
class UI_WindowCreator;

// The contents of a main window (window type "mainwindow"): a dock of
// kind 8 with a tiled work area. Every main window shows the current
// project and holds one reference to the project's environment, taken when
// it is made and released when it goes; the last main window to go thus
// closes the environment, which ends the application. Its title names the
// project's file. A close request of the window closes it at once while
// another main window shares the environment; the last one first asks
// whether a modified project is to be saved.
class CAP_Dock : public DOCK_Dock
{
public:
    // The dock kind of main windows.
    static constexpr int theDockKind = 8;

    // The creation flags of the window manager (UI_WindowCreator): the
    // first main window is a primary one, every further one a secondary
    // one, whose default layouts are the "Rest" ones.
    CAP_Dock(const char *name, DOCK_DockCreator *creator, int flags);
    ~CAP_Dock() override;

    // The window type "mainwindow" (its dock creator and window creator),
    // the shell's pop-up help and the window commands "Add New Window" and,
    // with more than one screen, "Add New Window Screen " and the screen's
    // number from 1; false when a creator cannot be made.
    static bool start();
    static void stop();
    static DOCK_DockCreator *getDockCreator();
    static UI_WindowCreator *getWindowCreator();

    MSG_Message *handleMessage(MSG_Message *msg) override;
    // Opens the dock, then names the project's file in the title.
    void open() override;
    // Every view and strip goes; the main menu then comes back.
    void closeAllChildren() override;
    // Closes the view; a further main window whose last view that was
    // (only strips such as its menu bar are left) closes with it, while
    // another main window holds the project.
    void closeChild(const UI_WindowActionTarget &request) override;

    // "VONK : " and the path, or "Untitled" for an empty or null path, on
    // the top-level window above the dock.
    virtual void setTitle(const char *path);

    // What the window's quit and close requests do.
    void requestQuit();
    void requestClose();

    COPUI_Environment *getEnvironment() const { return myEnvironment; }
    // The environment's project; null without either.
    PJ_Project *getProject() const;
    SI_FileSaveLoad *getFileController() const { return myFiles; }
    // The controller of File > Import, made with the project controller.
    SI_FileSaveLoad *getImportController() const { return myImports; }

    // Opens a file of the File menu's recent entries, through the project
    // controller's save-before-closing question.
    void openRecent(const char *path);
    // Writes the "%% Windows" section: every open window's layout entry,
    // with the state lines of its views, and the statements of the
    // project's window section its load could not take, at their place.
    bool saveWindows(OS_Stream &os);

private:
    static UI_TopLevelWindow *createWindow(UI_WindowCreator *creator, const char *name,
                                           int screen, int openFlags);
    static DOCK_Dock *createDock(DOCK_DockCreator *creator, const char *name, int flags);

    UI_TopLevelWindow *findTopLevel() const;
    void openMainMenu();
    void makeControllers();
    // Hands the project-file controller the start of a file command.
    void startFileAction(int kind);
    // Tells the controller whose request is being answered (the project
    // controller when it is none of the two) how it went.
    void notifyController(int kind);
    // Remembers which controller a file action came from.
    void answering(const SI_FileAction &action);
    // Asks the window manager to close this window.
    void closeThisWindow();

    // The File menu's requests.
    void onFileNew(const UI_Action &action);
    void onFileOpen(const UI_Action &action);
    void onFileImport(const UI_Action &action);
    void onFileClose(const UI_Action &action);
    void onFileSave(const UI_Action &action);
    void onFileSaveAs(const UI_Action &action);
    void onFileRevert(const UI_Action &action);
    void onFileQuit(const UI_Action &action);
    void onOtherEditAction(const UI_Action &action);
    bool fromOverwriteConfirm(const UI_Action &action) const;
    bool fromLossConfirm(const UI_Action &action) const;
    bool onConfirmYes(const UI_Action &action);
    bool onConfirmNo(const UI_Action &action);
    void onConfirmCancel(const UI_Action &action);
    void onUndo(const OP_Action &action);
    void onRedo(const OP_Action &action);
    // The render manager's reply, if any.
    MSG_Message *onRenderStart(MSG_Message *msg);
    void onImportFootage(MSG_Message *msg);
    void onRetimeFootage(MSG_Message *msg);
    MSG_Message *onEnvironmentAction(MSG_Message *msg);
    // A custom node file merged into the project; errors are shown.
    void onMergeCustom(const PJ_ActionFile &action);
    // Every other project request goes to the project.
    MSG_Message *onProjectAction(MSG_Message *msg);
    void onNew(const SI_FileAction &action);
    void onOpenFrom(const SI_FileActionPath &action);
    void onOpenFromRecent(const SI_FileAction &action);
    void onImportFrom(const SI_FileActionPath &action);
    // Makes a new project current; true when the environment took it.
    bool setProject(const char *name);
    void load(const char *path, const char *fileManager, bool import);
    // Whether the file opens for reading (a project file as text); what
    // stops it goes to the error list being collected.
    static bool canOpen(const char *path, const char *fileManager, bool import);
    MSG_Message *onSaveBeforeClosing(const SI_FileQuery &query);
    void onClose(const SI_FileAction &action);
    void onQuit(const SI_FileAction &action);
    void onSaveTo(const SI_FileActionPath &action);
    // Before a save over the project's own file: when the file changed on
    // disk since it was read or last written here, asks whether to
    // overwrite it and keeps the save for the answer; true when it asked.
    bool askOverwriteChanged(const SI_FileActionPath &action);
    // The answer: Yes saves as asked, No cancels the save (the project
    // stays modified).
    void answerOverwrite(bool yes);
    // Before a save of a project that loaded with errors: when it holds
    // parts it could not read that the save cannot keep, asks whether to
    // save all the same, naming them, and keeps the save for the answer;
    // true when it asked.
    bool askBeforeLosing(const SI_FileActionPath &action);
    // The answer: save (those parts are not asked about again), or keep
    // the file as it is.
    void answerLoss(bool save);
    // Every open window's layout entry, as the window section holds it.
    bool windowLayout(std::string &out) const;
    void holdSave(const SI_FileActionPath &action);

    static const MSG_Handlers<CAP_Dock> theHandlers;

    COPUI_Environment *myEnvironment = nullptr;
    SI_FileSaveLoad *myFiles = nullptr;
    SI_FileSaveLoad *myImports = nullptr;
    MSG_Address myAnswering;
    std::string myRecentPath;
    // The question of a save over a file changed on disk, and the save it
    // holds back: its sender, path, default name and file manager.
    SI_Confirm *myOverwriteConfirm = nullptr;
    MSG_Address myHeldSender;
    std::string myHeldPath, myHeldDefaultName, myHeldManager;
    bool myOverwriteAgreed = false;
    // The question of a save that would lose parts the load could not read.
    SI_Confirm *myLossConfirm = nullptr;
    bool myLossAgreed = false;
};

#endif
