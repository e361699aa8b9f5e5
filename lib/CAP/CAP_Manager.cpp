#include "CAP_Manager.h"

#include "CAP_About.h"
#include "CAP_Dock.h"
#include "CAP_RenderingDialog.h"
#include "CIV_Dock.h"
#include "COPUI_ActionProject.h"
#include "COPUI_Environment.h"
#include "COPUI_Manager.h"
#include "COPUI_Notify.h"
#include "DOCK_Reader.h"
#include "MSG_Queue.h"
#include "OS_File.h"
#include "OS_Printf.h"
#include "OS_Signal.h"
#include "PJ_Manager.h"
#include "PI_FileID.h"
#include "PJ_Project.h"
#include "PREFUI_Editor.h"
#include "PREF_Manager.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FileBrowserPrefs.h"
#include "UI_WindowManager.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_FileHeader.h"
#include "UT_StrStream.h"

#include <unistd.h>

#include <set>
#include <sys/stat.h>
#include <string>

namespace
{
CAP_Manager *theManager = nullptr;

const char thePreferenceGroup[] = "User Interface";
const char thePreferenceTitle[] = "User Interface Preferences for Vonk";
const char thePreferenceFile[] = "Defaults.pref";

// The signals that end the application in order.
const int theShutdownSignals[] = {OS_Signal::HANGUP, OS_Signal::INTERRUPT,
                                  OS_Signal::TERMINATE, OS_Signal::QUIT};

// The collected messages, one per line.
void
showError(const std::string &text)
{
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showError(-1, text.c_str());
    else
        OSprintf("%s\n", text.c_str());
}

void
showInfo(const std::string &text)
{
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showInfo(-1, text.c_str());
    else
        OSprintf("%s\n", text.c_str());
}
} // namespace

const MSG_Handlers<CAP_Manager> CAP_Manager::theHandlers = {
    MSG_Handlers<CAP_Manager>::on<&CAP_Manager::onEnvironmentClose>(
        COPUI_Notify::getTable(), COPUI_Notify::ENVIRONMENT_CLOSE),
};

bool
CAP_Manager::start()
{
    if (theManager)
        return true;
    for (int kind : theShutdownSignals)
        OS_Signal::addHandler(kind, &CAP_Manager::signalHandler);
    if (!PREFUI_Editor::start())
        return false;
    if (!CIV_Dock::start())
        return false;
    if (!CAP_Dock::start())
        return false;
    if (!CAP_About::start())
        return false;
    theManager = new CAP_Manager();
    if (!theManager->myEnvironment)
        return false;
    return CAP_RenderingDialog::start();
}

void
CAP_Manager::stop()
{
    if (theManager)
    {
        // Windows still open (after a signal, or a start-up that failed
        // later) go before the environment they hold.
        theManager->myStopping = true;
        theManager->closeWindows();
    }
    CAP_RenderingDialog::stop();
    CAP_About::stop();
    CAP_Dock::stop();
    CIV_Dock::stop();
    PREFUI_Editor::stop();
    delete theManager;
    theManager = nullptr;
    for (int kind : theShutdownSignals)
        OS_Signal::removeHandler(kind, &CAP_Manager::signalHandler);
}

CAP_Manager *
CAP_Manager::get()
{
    return theManager;
}

CAP_Manager::CAP_Manager()
{
    PJ_Manager *projects = PJ_Manager::get();
    COPUI_Manager *ui = COPUI_Manager::get();
    UT_CharString name;
    if (!projects || !ui || !projects->newProject(name, nullptr))
        return;
    myEnvironment = ui->createEnvironment(name.buffer());
    if (!myEnvironment)
        return;
    // The creation's own reference goes again at once: the environment
    // lives as long as some main window holds it.
    myEnvironment->decrementRefCount();
    myEnvironment->addListener(getAddress());
}

CAP_Manager::~CAP_Manager()
{
    if (myEnvironment)
    {
        COPUI_Environment *environment = myEnvironment;
        myEnvironment = nullptr;
        environment->removeListener(getAddress());
        delete environment;
    }
}

MSG_Message *
CAP_Manager::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [&] { return UI_Object::handleMessage(msg); });
}

void
CAP_Manager::onEnvironmentClose(const COPUI_Notify &)
{
    if (!myEnvironment)
        return;
    myEnvironment->removeListener(getAddress());
    myEnvironment = nullptr;
    // Only the user's close of the last window keeps the preferences; a
    // signal or the stop after one does not.
    if (mySignalled || myStopping)
        return;
    savePreferences();
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->quit(0);
}

void
CAP_Manager::closeWindows()
{
    if (UI_WindowManager *windows = UI_WindowManager::get())
        windows->closeWindow(MSG_Address());
}

void
CAP_Manager::signalHandler(int kind)
{
    // The signal layer calls this on the main thread, from the main loop.
    // The route of this kind goes at once: a second signal of the kind gets
    // its default action and ends the program without waiting for the
    // orderly stop.
    OS_Signal::removeHandler(kind, &CAP_Manager::signalHandler);
    if (theManager)
    {
        theManager->mySignalled = true;
        // Unsaved changes are kept in an autosave before the windows go.
        if (theManager->myEnvironment && !theManager->myEnvironment->autosaveBeforeStop())
            theManager->myLostChanges = true;
        theManager->closeWindows();
    }
    if (MSG_Queue *queue = MSG_Queue::get())
        queue->quit(theManager && theManager->myLostChanges ? 1 : 0);
}

std::string
CAP_Manager::loadReport(const UT_ErrorList &errors)
{
    UT_CharString text;
    errors.getMessages(text);
    const std::string all = text.buffer() ? text.buffer() : "";
    // A node asked again and again while the project is read reports the
    // same line each time: each distinct line is shown once, in order.
    std::string report;
    std::set<std::string> seen;
    size_t start = 0;
    while (start < all.size())
    {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(start, end - start);
        if (!line.empty() && seen.insert(line).second)
            report += (report.empty() ? "" : "\n") + line;
        start = end + 1;
    }
    return report;
}

void
CAP_Manager::loadProject(const char *path, bool untitled)
{
    // A FIFO, a device or a folder would block the read or never end it:
    // only a regular file is opened.
    UT_CharString expanded;
    PIexpandGlobalVars(path ? path : "", expanded);
    struct stat st;
    if (path && *path && expanded.buffer() &&
        (stat(expanded.buffer(), &st) != 0 || !S_ISREG(st.st_mode)))
    {
        showError(std::string("Error loading Vonk project file '") + path +
                  "':\nIt is not a regular file");
        return;
    }
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    PJ_Manager *projects = PJ_Manager::get();
    UT_CharString name;
    bool loaded = false, converted = false, made = false;
    if (myEnvironment && projects && projects->newProject(name, path))
    {
        made = true;
        // The environment takes the new project and lets the old one go.
        COPUI_ActionProject use(getAddress(), COPUI_ActionProject::SET_PROJECT, name.buffer());
        getInterface().sendMessage(&use, myEnvironment->getAddress());
        DOCK_Reader windows;
        loaded = projects->loadProject(name.buffer(), path, "filemanager", &windows, &converted,
                                       untitled);
    }
    UT_ErrorMgr::get()->popErrorList();
    if (!made)
        return;

    const std::string file = path ? path : "";
    if (errors.getSeverity() >= 2 || !loaded)
    {
        std::string messages = loadReport(errors);
        // A load that failed says so even when nothing was collected.
        if (messages.empty())
            messages = "The file could not be read";
        // A refusal of the whole file names it itself, in one line.
        showError(PJ_Manager::reportsNameTheFile(errors)
                      ? messages
                      : "Error loading Vonk project file '" + file + "':\n" + messages);
    }
    else if (converted)
        showInfo("Project file '" + file + "':\nconverted from an older version of Vonk\n");
    // A project opened by name (from the command line) is a recent file
    // as one opened through the browser is: by its whole path.
    if (loaded && !untitled && !file.empty())
        if (SI_FileBrowserPrefs *prefs = SI_FileBrowserPrefs::get())
        {
            std::string whole = file;
            char here[4096];
            if (whole[0] != '/' && getcwd(here, sizeof here))
                whole = std::string(here) + "/" + whole;
            prefs->addRecentFile(whole.c_str());
        }
}

bool
CAP_Manager::savePreferences()
{
    UT_CharString directory;
    if (!OSgetUserDirectory(directory, "Preferences"))
    {
        OSprintf("Couldn't get or create user save dir for Preferences\n");
        return false;
    }
    std::string path = directory.buffer() ? directory.buffer() : "";
    if (!path.empty() && path.back() != '/')
        path += '/';
    path += thePreferenceFile;

    PREF_Manager *prefs = PREF_Manager::get();
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    UT_StrStream text;
    UT_CharString header;
    UTmakeFileHeader(thePreferenceTitle, header);
    text << header;
    bool saved = prefs && prefs->saveGroup(thePreferenceGroup, false, false, 0, text);
    UT_CharString why;
    if (saved)
    {
        const char *data = text.getString();
        saved = OSreplaceFile(path.c_str(), data ? data : "", size_t(text.getSize()), why);
    }
    UT_ErrorMgr::get()->popErrorList();
    if (!saved)
    {
        std::string messages = loadReport(errors);
        if (why.buffer() && why.length() > 0)
            messages += (messages.empty() ? "" : "\n") + std::string(why.buffer());
        OSprintf("Error saving preferences to '%s':\n", path.c_str());
        OSprintf("%s\n", messages.c_str());
    }
    return saved;
}
