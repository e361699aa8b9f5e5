// The main window's commands: the File and Edit requests that reach it,
// the project controller's file actions (new, open, import) and the
// requests it passes on to the environment and the project.

#include "CAP_Dock.h"

#include "CAP_Manager.h"

#include "CAP_ImportFootage.h"
#include "CAP_RetimingDialog.h"
#include "COPUI_Action.h"
#include "COPUI_ActionProject.h"
#include "COPUI_Environment.h"
#include "COP_Network.h"
#include "DOCK_Reader.h"
#include "EXEC_Executioner.h"
#include "MSG_Undo.h"
#include "OP_Action.h"
#include "PI_FileStream.h"
#include "PJ_Manager.h"
#include "PJ_Project.h"
#include "PJ_ProjectFile.h"
#include "PJ_RenderManager.h"
#include "SI_Confirm.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileAction.h"
#include "SI_FileActionPath.h"
#include "SI_FileBrowserPrefs.h"
#include "SI_FileNotify.h"
#include "SI_FileSaveLoad.h"
#include "UI_Action.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <string>
#include <vector>

void
CAP_Dock::onFileNew(const UI_Action &)
{
    startFileAction(SI_FileAction::START_NEW);
}

void
CAP_Dock::onFileOpen(const UI_Action &)
{
    startFileAction(SI_FileAction::START_OPEN);
}

void
CAP_Dock::onFileImport(const UI_Action &)
{
    startFileAction(SI_FileAction::START_IMPORT);
}

void
CAP_Dock::onFileClose(const UI_Action &)
{
    requestClose();
}

void
CAP_Dock::onFileSave(const UI_Action &)
{
    startFileAction(SI_FileAction::START_SAVE);
}

void
CAP_Dock::onFileSaveAs(const UI_Action &)
{
    startFileAction(SI_FileAction::SAVE_SELECT);
}

// Only a project read from a file or saved to one can go back to it.
void
CAP_Dock::onFileRevert(const UI_Action &)
{
    PJ_Project *project = getProject();
    if (project && project->getFilePath().length() > 0)
        startFileAction(SI_FileAction::START_REVERT);
}

void
CAP_Dock::onFileQuit(const UI_Action &)
{
    requestQuit();
}

void
CAP_Dock::onOtherEditAction(const UI_Action &)
{
}

// Yes and No answer the question about a file changed on disk; those of
// other questions go on.

bool
CAP_Dock::fromOverwriteConfirm(const UI_Action &action) const
{
    return myOverwriteConfirm && action.getSender() == myOverwriteConfirm->getAddress();
}

bool
CAP_Dock::fromLossConfirm(const UI_Action &action) const
{
    return myLossConfirm && action.getSender() == myLossConfirm->getAddress();
}

// The question about parts a save would lose is answered Yes (Return) to
// keep the file as it is, No to save all the same.
bool
CAP_Dock::onConfirmYes(const UI_Action &action)
{
    if (fromLossConfirm(action))
    {
        answerLoss(false);
        return true;
    }
    if (!fromOverwriteConfirm(action))
        return false;
    answerOverwrite(true);
    return true;
}

bool
CAP_Dock::onConfirmNo(const UI_Action &action)
{
    if (fromLossConfirm(action))
    {
        answerLoss(true);
        return true;
    }
    if (!fromOverwriteConfirm(action))
        return false;
    answerOverwrite(false);
    return true;
}

// Cancel of the question about parts a save would lose keeps the file; any
// other cancel that reaches the main window stops every job of the
// executioner.
void
CAP_Dock::onConfirmCancel(const UI_Action &action)
{
    if (fromLossConfirm(action))
    {
        answerLoss(false);
        return;
    }
    if (EXEC_Executioner *executioner = EXEC_Executioner::get())
        executioner->abortAll();
}

void
CAP_Dock::onUndo(const OP_Action &)
{
    MSG_Undo *undo = MSG_Undo::get();
    if (undo && undo->getNumUndoBlocks() > 0)
        undo->undo();
}

void
CAP_Dock::onRedo(const OP_Action &)
{
    MSG_Undo *undo = MSG_Undo::get();
    if (undo && undo->getNumRedoBlocks() > 0)
        undo->redo();
}

MSG_Message *
CAP_Dock::onRenderStart(MSG_Message *msg)
{
    if (PJ_Project *project = getProject())
        if (PJ_RenderManager *render = project->getRenderManager())
            return render->handleMessage(msg);
    return nullptr;
}

void
CAP_Dock::onImportFootage(MSG_Message *)
{
    if (myEnvironment)
        CAP_ImportFootage::openFor(getAddress(), myEnvironment, this);
}

void
CAP_Dock::onRetimeFootage(MSG_Message *)
{
    if (myEnvironment)
        CAP_RetimingDialog::openFor(getAddress(), myEnvironment, this);
}

MSG_Message *
CAP_Dock::onEnvironmentAction(MSG_Message *msg)
{
    return myEnvironment ? myEnvironment->handleMessage(msg) : nullptr;
}

void
CAP_Dock::openRecent(const char *path)
{
    makeControllers();
    myRecentPath = path ? path : "";
    PJ_Project *project = getProject();
    getInterface().postMessage(
        new SI_FileActionPath(getAddress(), SI_FileAction::START_OPEN_MRU,
                              project ? project->getFilePath().buffer() : "", "untitled.vonk",
                              project ? project->getFileManager().buffer() : "", false),
        myFiles->getAddress());
}

bool
CAP_Dock::setProject(const char *name)
{
    if (!myEnvironment)
        return false;
    COPUI_ActionProject use(getAddress(), COPUI_ActionProject::SET_PROJECT, name);
    getInterface().sendMessage(&use, myEnvironment->getAddress());
    return true;
}

void
CAP_Dock::onNew(const SI_FileAction &action)
{
    answering(action);
    PJ_Manager *projects = PJ_Manager::get();
    UT_CharString name;
    if (projects && projects->newProject(name, nullptr) && setProject(name.buffer()))
    {
        setTitle(nullptr);
        notifyController(SI_FileNotify::DONE_NEW);
    }
    else
        notifyController(SI_FileNotify::CANCEL_NEW);
}

void
CAP_Dock::onOpenFrom(const SI_FileActionPath &action)
{
    answering(action);
    load(action.getPath(), action.getFileManager(), false);
}

void
CAP_Dock::onOpenFromRecent(const SI_FileAction &action)
{
    answering(action);
    const std::string path = myRecentPath;
    load(path.c_str(), "filemanager", false);
    if (SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get())
        prefs->addRecentFile(path.c_str());
}

void
CAP_Dock::onImportFrom(const SI_FileActionPath &action)
{
    answering(action);
    load(action.getPath(), action.getFileManager(), true);
}

void
CAP_Dock::load(const char *path, const char *fileManager, bool import)
{
    PJ_Manager *projects = PJ_Manager::get();
    const std::string file = path ? path : "";
    const char *manager = fileManager && *fileManager ? fileManager : "filemanager";
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    UT_CharString name;
    bool loaded = false, converted = false;
    // Making the new project the current one closes the current one: that
    // waits until the file is known to open, so that a file that cannot be
    // opened (gone, unreadable, no text) leaves the current project open.
    const bool opens = canOpen(file.c_str(), manager, import);
    if (opens && projects && projects->newProject(name, file.c_str()) &&
        setProject(name.buffer()))
    {
        DOCK_Reader windows;
        loaded = import ? projects->importProject(name.buffer(), file.c_str(), manager, &windows)
                        : projects->loadProject(name.buffer(), file.c_str(), manager, &windows,
                                                &converted, false);
    }
    UT_ErrorMgr::get()->popErrorList();
    SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get();
    if (errors.getSeverity() >= 2 || !loaded)
    {
        std::string text = CAP_Manager::loadReport(errors);
        if (text.empty())
            text = "The file could not be read";
        // A refusal of the whole file names it itself, in one line.
        if (!PJ_Manager::reportsNameTheFile(errors))
            text = "Error loading Vonk project file '" + file + "':\n" + text;
        if (dialogs)
            dialogs->showError(getScreen(), text.c_str());
        if (!opens)
        {
            // The current project, its title and its file stay as they were.
            notifyController(SI_FileNotify::CANCEL_OPEN);
            return;
        }
    }
    else if (converted && dialogs)
        dialogs->showInfo(getScreen(), ("Project file '" + file +
                                           "':\nconverted from an older version of Vonk\n")
                                              .c_str());
    setTitle(file.c_str());
    notifyController(SI_FileNotify::DONE_OPEN);
}

bool
CAP_Dock::canOpen(const char *path, const char *fileManager, bool import)
{
    if (import)
    {
        PI_FileStream probe;
        return probe.openRead(path, fileManager);
    }
    PJ_ProjectFile probe;
    return probe.open(path, fileManager) == PJ_ProjectFile::OPENED;
}

bool
CAP_Dock::askOverwriteChanged(const SI_FileActionPath &action)
{
    if (myOverwriteAgreed)
    {
        myOverwriteAgreed = false;
        return false;
    }
    PJ_Project *project = getProject();
    // Only a save over the project's own file can lose another's change;
    // a save under a new name was asked about by the file browser.
    if (!project || project->getFilePath().compare(action.getPath()) != 0 ||
        !project->changedOnDisk(action.getPath()))
        return false;
    holdSave(action);
    if (!myOverwriteConfirm)
        myOverwriteConfirm =
            new SI_Confirm(SI_DialogWindow::YES | SI_DialogWindow::NO, getAddress(), nullptr, 2);
    myOverwriteConfirm->setMessage("%s has changed on disk since it was opened. Overwrite it?",
                                   myHeldPath.c_str());
    // Yes would lose the other change: No is the default.
    myOverwriteConfirm->setDefaultButton(SI_DialogWindow::NO);
    myOverwriteConfirm->setOpen(true);
    return true;
}

void
CAP_Dock::answerOverwrite(bool yes)
{
    if (myHeldPath.empty())
        return;
    SI_FileActionPath held(myHeldSender, SI_FileAction::SAVE_TO, myHeldPath.c_str(),
                           myHeldDefaultName.c_str(), myHeldManager.c_str(), false);
    myHeldPath.clear();
    if (!yes)
    {
        // The project keeps its changes and stays modified; a loss agreed
        // to for this save is asked about again next time.
        myLossAgreed = false;
        answering(held);
        notifyController(SI_FileNotify::CANCEL_SAVE);
        return;
    }
    myOverwriteAgreed = true;
    onSaveTo(held);
}

void
CAP_Dock::holdSave(const SI_FileActionPath &action)
{
    myHeldSender = action.getSender();
    myHeldPath = action.getPath();
    myHeldDefaultName = action.getDefaultName();
    myHeldManager = action.getFileManager();
}

bool
CAP_Dock::askBeforeLosing(const SI_FileActionPath &action)
{
    if (myLossAgreed)
        return false;
    PJ_Project *project = getProject();
    std::vector<std::string> lost;
    if (project && project->getNetwork())
        project->getNetwork()->describeKeptLosses(lost);
    if (project)
        project->describeKeptLosses(lost);
    std::string layout;
    if (project && !project->getKeptWindows().empty() && windowLayout(layout))
        project->getKeptWindows().describeLosses(layout, lost);
    if (lost.empty())
        return false;
    std::string parts;
    for (const std::string &part : lost)
        parts += "\n  " + part;
    holdSave(action);
    if (!myLossConfirm)
        myLossConfirm =
            new SI_Confirm(SI_DialogWindow::YES | SI_DialogWindow::NO, getAddress(), nullptr, 2);
    // Return answers Yes: the answer that loses nothing.
    myLossConfirm->setMessage("Saving %s loses what could not be read when it was loaded:%s\n"
                              "Keep the file as it is? Yes keeps it, No saves all the same.",
                              myHeldPath.c_str(), parts.c_str());
    myLossConfirm->setOpen(true);
    return true;
}

void
CAP_Dock::answerLoss(bool save)
{
    if (myHeldPath.empty())
        return;
    SI_FileActionPath held(myHeldSender, SI_FileAction::SAVE_TO, myHeldPath.c_str(),
                           myHeldDefaultName.c_str(), myHeldManager.c_str(), false);
    myHeldPath.clear();
    if (!save)
    {
        // The file stays as it is; the project keeps its changes.
        answering(held);
        notifyController(SI_FileNotify::CANCEL_SAVE);
        return;
    }
    myLossAgreed = true;
    onSaveTo(held);
}
