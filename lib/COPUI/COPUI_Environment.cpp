/*
 * Binds one current project to the environment's listeners and saves its changes at intervals.
 * setProject closes the old project, takes the new one and tells the listeners; the timer's notice
 * runs an autosave and then starts the next timer. Each save goes through writeAutosave, which
 * tries one folder; when the autosave directory fails, autosave and autosaveBeforeStop go on to
 * writeElsewhere. The last text saved and the queue of files in the autosave directory belong to
 * the current project and are cleared when it changes.
 */
#include "COPUI_Environment.h"

#include "COPUI_Action.h"
#include "COPUI_ActionProject.h"
#include "COPUI_Notify.h"
#include "COPUI_Request.h"
#include "MSG_Handlers.h"
#include "MSG_Reply.h"
#include "MSG_Timer.h"
#include "MSG_TimerNotify.h"
#include "OP_ReturnTarget.h"
#include "OP_Selection.h"
#include "OS_Date.h"
#include "OS_Directory.h"
#include "OS_Printf.h"
#include "OS_Tag.h"
#include "OS_Time.h"
#include "PI_FileID.h"
#include "PI_FileIDList.h"
#include "PI_FileMgr.h"
#include "PI_FileStream.h"
#include "PI_Metadata.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "SI_ColorPaletteCurve.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "SI_ColorPaletteOverlayOutline.h"
#include "SI_ColorPaletteUnderlay.h"
#include "SI_ErrorDialogMgr.h"
#include "UI_Feel.h"
#include "UI_Settings.h"
#include "UI_Value.h"
#include "UT_StrStream.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

const char *const theDirectoryFallback = "~/.vonk/autosave/2.2";
const char *const theFileManager = "filemanager";

// These defaults count only while there is no UI_Settings object; otherwise all four values come
// from it.
struct AutosaveSettings
{
    bool enable = true;
    int interval = 60;
    int toKeep = 20;
    int daysToKeep = 7;
};

AutosaveSettings
settings()
{
    AutosaveSettings s;
    if (const UI_Settings *ui = UI_Settings::get())
    {
        s.enable = ui->getAutosaveEnable();
        s.interval = ui->getAutosaveInterval();
        s.toKeep = ui->getAutosavesToKeep();
        s.daysToKeep = ui->getAutosaveDaysToKeep();
    }
    return s;
}

// Turns a null buffer into "", since a std::string must not be built from a null pointer.
std::string
str(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

// The text without its second line, which holds the save time and user.
std::string
withoutSaveLine(const char *text)
{
    // "a\nb\nc" gives "a\nc"; a text with fewer than two line ends comes back whole. The save time
    // would otherwise make an unchanged project look new at each autosave.
    std::string s(text ? text : "");
    size_t first = s.find('\n');
    size_t second = first == std::string::npos ? first : s.find('\n', first + 1);
    if (second == std::string::npos)
        return s;
    return s.substr(0, first + 1) + s.substr(second + 1);
}

// A base name that stays inside the autosave directory: no separator, no
// parent reference, no control byte, not empty.
bool
isPlainName(const std::string &name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    // Read as unsigned, so that bytes of 0x80 and up, as in UTF-8 names, do not turn negative and
    // count as control bytes.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f)
            return false;
    return true;
}

uint64_t
tagNumber()
{
    const OS_Tag *tag = OS_Tag::get();
    return tag ? tag->getTag() : 0;
}

// "<base>.auto<n>_<tag>.vonk": what autosaves are named, and all the
// clean-up may remove.
bool
isAutosaveName(const char *name)
{
    // Checks from the end backwards. For "shot.auto12_345.vonk" it steps over ".vonk", then the
    // digits 345, the underscore and the digits 12, and needs ".auto" right before them. Something
    // must stand in front of ".auto", so ".auto1_2.vonk" is refused.
    const char *end = name + strlen(name);
    const size_t extension = strlen(".vonk");
    if (size_t(end - name) <= extension || strcmp(end - extension, ".vonk") != 0)
        return false;
    const char *p = end - extension;
    const char *digitsEnd = p;
    while (p > name && p[-1] >= '0' && p[-1] <= '9')
        --p;
    if (p == digitsEnd || p == name || p[-1] != '_')
        return false;
    --p;
    digitsEnd = p;
    while (p > name && p[-1] >= '0' && p[-1] <= '9')
        --p;
    if (p == digitsEnd)
        return false;
    const size_t autoLength = strlen(".auto");
    return size_t(p - name) > autoLength && strncmp(p - autoLength, ".auto", autoLength) == 0;
}

// isDirectory is written only when the path exists, so callers set it to false beforehand.
bool
fileExists(PI_FileMgr &manager, const char *path, bool *isDirectory = nullptr)
{
    std::unique_ptr<PI_Metadata> info(manager.getFileInfo(path));
    if (!info)
        return false;
    if (isDirectory)
    {
        int dir = 0;
        *isDirectory = info->getInt32("IS_DIRECTORY", &dir) && dir;
    }
    return true;
}

} // namespace

using COPUI_EnvironmentHandlers = MSG_Handlers<COPUI_Environment>;

const COPUI_EnvironmentHandlers COPUI_Environment::theHandlers = {
    COPUI_EnvironmentHandlers::on<&COPUI_Environment::onSetProject>(COPUI_Action::getTable(),
                                                                   COPUI_Action::SET_PROJECT),
    // The project's notices go on to the environment's listeners: those of
    // its render manager and those of its selection, time and settings.
    COPUI_EnvironmentHandlers::on<&COPUI_Environment::onForwardedProjectNotify>(
        PJ_Notify::getTable(), PJ_Notify::RENDER_PROGRESS, PJ_Notify::RENDER_ENTRY_CHANGED),
    COPUI_EnvironmentHandlers::on<&COPUI_Environment::onForwardedProjectNotify>(
        PJ_Notify::getTable(), PJ_Notify::SELECTION_CHANGED, PJ_Notify::PREVIEW_SIZE_CHANGED),
    COPUI_EnvironmentHandlers::on<&COPUI_Environment::onTimer>(MSG_TimerNotify::getTable(), 0),
};

// The project is optional, and a name the manager does not know leaves the environment without
// one.
COPUI_Environment::COPUI_Environment(const char *project) : myInterface(this)
{
    if (project)
        setProject(project);
}

COPUI_Environment::~COPUI_Environment()
{
    if (myProject)
    {
        // The name is copied because detachProject clears myProject, and the manager closes a
        // project by name.
        UT_CharString name(myProject->getName());
        detachProject();
        if (PJ_Manager *manager = PJ_Manager::get())
            manager->closeProject(name.buffer());
    }
    // close still sends through myInterface, so the owner is cleared after it.
    close();
    myInterface.clearOwner();
}

MSG_Message *
COPUI_Environment::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] { return static_cast<MSG_Message *>(nullptr); });
}

void
COPUI_Environment::onSetProject(const COPUI_ActionProject &action)
{
    setProject(action.getProjectName().buffer());
}

void
COPUI_Environment::onForwardedProjectNotify(const PJ_Notify &note)
{
    // The notice received is const, so a clone is sent on and deleted once the send returns.
    PJ_Notify *copy = note.clone();
    myInterface.sendToListeners(copy);
    delete copy;
}

void
COPUI_Environment::onTimer(const MSG_TimerNotify &note)
{
    // Ignores a notice that does not carry the id of the timer now running, such as one from a
    // timer that was stopped meanwhile.
    if (!myAutosaveTimer || note.getId() != myAutosaveTimer)
        return;
    // This timer has fired, so its id is dropped first: if autosave is now switched off, no new
    // timer starts and the id stays 0. The next interval counts from the end of this save.
    myAutosaveTimer = 0;
    autosave();
    startAutosaveTimer();
}

void
COPUI_Environment::setProject(const char *name)
{
    PJ_Manager *manager = PJ_Manager::get();
    PJ_Project *found = manager && name ? manager->findProject(name) : nullptr;
    if (!found)
    {
        OSprintf("Unknown project '%s': the current project stays\n", name ? name : "");
        return;
    }
    // Without this check, choosing the current project again would close it below and then go on
    // using it.
    if (found == myProject)
        return;

    if (myProject)
    {
        // Copied before detachProject clears myProject. The manager cannot be null here, since it
        // found the new project.
        UT_CharString old(myProject->getName());
        detachProject();
        manager->closeProject(old.buffer());
    }
    myProject = found;
    // The new project's first autosave must not be compared with the old project's text, nor may
    // its file limit remove the old project's files.
    myAutosavedText.clear();
    myAutosaveFiles.clear();
    startAutosaveTimer();
    myProject->addListener(getAddress());

    COPUI_Notify *note = new COPUI_Notify(getAddress(), COPUI_Notify::ENVIRONMENT_CHANGE);
    const char *projectName = myProject->getName().buffer();
    if (PI_PluginMgr *plugins = PI_PluginMgr::get())
        plugins->setProjectName(projectName);
    // The palettes keep their colours per project.
    SI_ColorPaletteCache *palettes[] = {
        SI_ColorPaletteOverlayGadget::get(), SI_ColorPaletteOverlayOutline::get(),
        SI_ColorPaletteUnderlay::get(), SI_ColorPaletteCurve::get()};
    for (SI_ColorPaletteCache *palette : palettes)
        if (palette)
            palette->setProjectName(projectName);
    // Posted last, after the plug-ins and palettes were given the new project name. Nothing here
    // deletes the posted note, unlike the clone sent in onForwardedProjectNotify.
    myInterface.postToListeners(note);
}

// Needs a current project; both callers check for one. It does not close the project, which is why
// they save its name first.
void
COPUI_Environment::detachProject()
{
    stopAutosaveTimer();
    myProject->removeListener(getAddress());
    myProject = nullptr;
}

void
COPUI_Environment::close()
{
    // Makes the closing work run once, although the destructor calls close again.
    if (myClosed)
        return;
    COPUI_Notify note(getAddress(), COPUI_Notify::ENVIRONMENT_CLOSE);
    removeOldAutosaves();
    // Sent and not posted: the note lives on the stack and is gone when this method returns.
    myInterface.sendToListeners(&note);
    myClosed = true;
}

void
COPUI_Environment::sendAndSelect(MSG_Message &msg, const MSG_Address &address)
{
    if (!myProject)
        return;
    auto target = MSG_Reply::as<OP_ReturnTarget>(COPUI_Request(getAddress()).query(msg, address));
    // Without an OP_ReturnTarget in the reply the selection stays as it was.
    if (target)
    {
        if (OP_Selection *selection = myProject->getSelection())
        {
            selection->clear();
            selection->add(target->getAddress());
            myProject->notifySelectionChanged();
        }
    }
}

// Reads the settings at each start, so a changed interval or switch takes effect with the next
// timer. Each timer serves one save; onTimer starts the following one.
void
COPUI_Environment::startAutosaveTimer()
{
    const AutosaveSettings s = settings();
    MSG_Timer *timer = MSG_Timer::get();
    if (!s.enable || !timer)
        return;
    OS_Time when;
    when.setToNow();
    when.add(s.interval, 0);
    myAutosaveTimer = timer->addTimer(getAddress(), when);
}

void
COPUI_Environment::stopAutosaveTimer()
{
    // A timer started before the preference was switched off still goes.
    if (myAutosaveTimer)
    {
        if (MSG_Timer *timer = MSG_Timer::get())
            timer->removeTimer(myAutosaveTimer);
        myAutosaveTimer = 0;
    }
    // Numbering starts again at 1 for the next project. The files already written stay on disk but
    // leave the queue, so the limit on kept files no longer touches them.
    if (settings().enable)
    {
        myAutosaveCounter = 0;
        myAutosaveFiles.clear();
    }
}

// Gives the directory together with the file manager that has to be used for it. Each of the two
// falls back by itself when its preference is missing or empty.
void
COPUI_Environment::getAutosaveDirectory(UT_CharString &directory, UT_CharString &fileManager) const
{
    const UI_Settings *ui = UI_Settings::get();
    const char *path = ui ? ui->getAutosaveDirectory() : nullptr;
    const char *manager = ui ? ui->getAutosaveFileManager() : nullptr;
    if (!path || !*path)
        path = theDirectoryFallback;
    fileManager = manager && *manager ? manager : theFileManager;
    UT_CharString expanded;
    PIexpandGlobalVars(path, expanded);
    PI_FileMgr(fileManager.buffer()).cleanPath(directory, expanded.buffer() ? expanded.buffer() : "");
}

void
COPUI_Environment::getAutosaveName(UT_CharString &name, unsigned n) const
{
    UT_CharString directory, manager;
    getAutosaveDirectory(directory, manager);
    // Stays "untitled" for a project without a file, a path that cannot be split or a name that
    // isPlainName refuses. A project file "shot.vonk" with n 3 and tag 77 gives
    // "shot.auto3_77.vonk" in the autosave directory.
    std::string base = "untitled";
    if (myProject && !myProject->getFilePath().isEmpty() &&
        !myProject->getFileManager().isEmpty())
    {
        UT_CharString dir, file;
        if (PI_FileMgr(myProject->getFileManager().buffer())
                .splitPath(dir, file, myProject->getFilePath().buffer()))
        {
            std::string found = file.isEmpty() ? str(dir) : str(file);
            size_t cut = found.find(".vonk");
            if (cut != std::string::npos)
                found.erase(cut);
            if (isPlainName(found))
                base = found;
        }
    }
    PI_FileMgr(manager.buffer()).makePath(name, directory.buffer(), base.c_str());
    // isAutosaveName tests for this exact pattern; if the two drift apart, the clean-up no longer
    // recognises the files.
    name.append(".auto");
    name.append(std::to_string(n).c_str());
    name.append('_');
    name.append(std::to_string(tagNumber()).c_str());
    name.append(".vonk");
}

// The format must hold one %s for the name. Each failure is printed, but the flag lets only the
// first one open a dialog, so a fault that returns with each timer does not keep interrupting the
// user.
void
COPUI_Environment::autosaveFailed(const char *format, const char *name)
{
    OSprintf(format, name);
    if (myAutosaveFailureShown)
        return;
    myAutosaveFailureShown = true;
    // The dialog takes finished text, so the name is put in by hand and the line end cut off.
    std::string text = format;
    size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, name);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showWarning(-1, text.c_str());
}

// A null folder means the autosave directory; any other is used with the default file manager.
// NOTHING means there was nothing new to save and is no failure, so callers look for another
// folder only on FAILED.
COPUI_Environment::AutosaveOutcome
COPUI_Environment::writeAutosave(const char *folder, std::string &written)
{
    if (!myProject || !myProject->isNetworkChanged())
        return AutosaveOutcome::NOTHING;
    UT_StrStream os;
    // The project is written to memory first, so an error here leaves no partial file and uses up
    // no number.
    if (!myProject->write(0, &os) || os.getError() || !os.getString())
        return AutosaveOutcome::FAILED;
    // Only the comparison uses the shortened text; the file gets the full one.
    std::string text = withoutSaveLine(os.getString());
    // Nothing new since the last autosave.
    if (text == myAutosavedText)
        return AutosaveOutcome::NOTHING;

    // Another folder (the stop's fallbacks) reports nothing here: the
    // caller names every folder it tried.
    const bool own = folder == nullptr;
    UT_CharString directory, managerName;
    getAutosaveDirectory(directory, managerName);
    if (!own)
    {
        directory = folder;
        managerName = theFileManager;
    }
    PI_FileMgr manager(managerName.buffer());
    bool isDirectory = false;
    // Only the autosave directory is created when missing; a fallback folder has to exist already.
    if (fileExists(manager, directory.buffer(), &isDirectory))
    {
        if (!isDirectory)
        {
            if (own)
                autosaveFailed("Autosave dir isn't a directory ( %s )\n", directory.buffer());
            return AutosaveOutcome::FAILED;
        }
    }
    else if (!own || !manager.makeDirectory(directory.buffer(), true, true))
    {
        if (own)
            autosaveFailed("Couldn't create autosave dir ( %s )\n", directory.buffer());
        return AutosaveOutcome::FAILED;
    }

    // A file of that name that this run did not write (a crashed run with
    // the same tag) is kept: the next free number is taken.
    UT_CharString name;
    do
    {
        // Raised before use, so the first number is 1. The limit in the loop condition keeps the
        // counter from wrapping round to 0 and searching without end.
        ++myAutosaveCounter;
        getAutosaveName(name, myAutosaveCounter);
        if (!own)
        {
            // The name was built for the autosave directory; its file part is kept and joined to
            // the fallback folder.
            UT_CharString dir, file;
            manager.splitPath(dir, file, name.buffer());
            manager.makePath(name, directory.buffer(), file.buffer());
        }
    } while (fileExists(manager, name.buffer()) && myAutosaveCounter < 0xFFFFFFFFu);

    PI_FileStream file;
    bool done = file.openWrite(name.buffer(), managerName.buffer());
    if (done)
        done = file.write(os.getString(), int64_t(strlen(os.getString()))) ==
               int64_t(strlen(os.getString()));
    // close stands first in the expression so that it runs even after a failed write, and its own
    // failure counts as well.
    done = file.close() && done;
    if (!done)
    {
        if (own)
            autosaveFailed("Couldn't create autosave file '%s'\n", name.buffer());
        return AutosaveOutcome::FAILED;
    }
    // Remembered only after a complete write, so changes that could not be saved are tried again
    // the next time.
    myAutosavedText = text;
    written = str(name);
    if (!own)
        return AutosaveOutcome::WRITTEN;
    // Only files in the autosave directory enter this queue; autosave keeps a second one for the
    // fallback folders.
    myAutosaveFiles.push_back(written);
    const AutosaveSettings s = settings();
    // With a limit of 20, the 21st file removes the oldest. A limit of 0 or less removes nothing.
    while (s.toKeep > 0 && myAutosaveFiles.size() > size_t(s.toKeep))
    {
        manager.removeFile(myAutosaveFiles.front().c_str());
        myAutosaveFiles.pop_front();
    }
    return AutosaveOutcome::WRITTEN;
}

// True when a file was written in whichever folder; false both when there was nothing to save and
// when each folder failed.
bool
COPUI_Environment::autosave()
{
    std::string written;
    const AutosaveOutcome outcome = writeAutosave(nullptr, written);
    if (outcome != AutosaveOutcome::FAILED)
        return outcome == AutosaveOutcome::WRITTEN;
    // The autosave directory said why it failed; the changes go where the
    // autosave before a stop would put them.
    UT_CharString directory, managerName;
    getAutosaveDirectory(directory, managerName);
    // Listing the autosave directory as tried keeps writeElsewhere from using it again, and puts
    // it at the front for the message below.
    std::vector<std::string> tried = {str(directory)};
    if (writeElsewhere(tried, written) != AutosaveOutcome::WRITTEN)
        return false;
    myElsewhereFiles.push_back(written);
    const AutosaveSettings s = settings();
    while (s.toKeep > 0 && myElsewhereFiles.size() > size_t(s.toKeep))
    {
        // Removed with the default file manager because writeAutosave uses that one for fallback
        // folders.
        PI_FileMgr(theFileManager).removeFile(myElsewhereFiles.front().c_str());
        myElsewhereFiles.pop_front();
    }
    // The user is told once where the files go; later saves to a fallback folder are silent.
    if (!myElsewhereShown)
    {
        myElsewhereShown = true;
        const std::string text = "The autosave directory ( " + tried.front() +
                                 " ) could not take the unsaved changes: they are in '" +
                                 written + "'";
        OSprintf("%s\n", text.c_str());
        if (UI_Value *status = UI_Feel::getHelpTextValue())
        {
            status->setString(text.c_str());
            status->changed(nullptr, UI_VALUE_CHANGED);
        }
    }
    return true;
}

// Tries the project's own folder, then the temporary one, and stops at the first that takes the
// file. Each folder used is added to tried, from which the caller can name them all.
COPUI_Environment::AutosaveOutcome
COPUI_Environment::writeElsewhere(std::vector<std::string> &tried, std::string &written)
{
    std::vector<std::string> folders;
    if (myProject && !myProject->getFilePath().isEmpty())
    {
        UT_CharString dir, file;
        char cwd[4096];
        // A bare file name has no directory part, so the working directory stands in, or "." when
        // that cannot be read.
        if (PI_FileMgr(theFileManager).splitPath(dir, file, myProject->getFilePath().buffer()))
            folders.push_back(!dir.isEmpty()                       ? str(dir)
                              : getcwd(cwd, sizeof(cwd)) != nullptr ? std::string(cwd)
                                                                    : std::string("."));
    }
    // The temporary folder of the preferences (not the per-process one,
    // which goes with the program).
    const PI_PathCache *paths = PI_PathCache::get();
    const char *temp = paths ? paths->getDirectory(PI_PathCache::TEMP_DIR) : nullptr;
    if (!temp || !*temp)
        temp = OS_Directory::getTempDirectory();
    if (temp && *temp)
        folders.emplace_back(temp);
    for (const std::string &folder : folders)
    {
        // The paths are compared as text, so two spellings of one folder are both tried.
        if (std::find(tried.begin(), tried.end(), folder) != tried.end())
            continue;
        tried.push_back(folder);
        if (writeAutosave(folder.c_str(), written) == AutosaveOutcome::WRITTEN)
            return AutosaveOutcome::WRITTEN;
    }
    return AutosaveOutcome::FAILED;
}

// True also when there was nothing new to save, unlike autosave; false means that changes are
// lost.
bool
COPUI_Environment::autosaveBeforeStop()
{
    std::string written;
    if (writeAutosave(nullptr, written) != AutosaveOutcome::FAILED)
        return true;
    UT_CharString directory, managerName;
    getAutosaveDirectory(directory, managerName);
    std::vector<std::string> tried = {str(directory)};
    if (writeElsewhere(tried, written) == AutosaveOutcome::WRITTEN)
    {
        OSwarningPrintf("The autosave directory ( %s ) could not take the unsaved changes: "
                        "they are in '%s'\n",
                        tried.front().c_str(), written.c_str());
        return true;
    }
    std::string list;
    // Three folders give "a, b or c", two give "a or b".
    for (size_t i = 0; i < tried.size(); ++i)
        list += (i == 0 ? "" : i + 1 == tried.size() ? " or " : ", ") + tried[i];
    OSwarningPrintf("The unsaved changes are lost: no autosave could be written in %s\n",
                  list.c_str());
    return false;
}

// Goes by name and age, not by the queues, so it also removes autosaves that earlier runs left in
// the directory. Fallback folders are not searched.
void
COPUI_Environment::removeOldAutosaves() const
{
    UT_CharString directory, managerName;
    getAutosaveDirectory(directory, managerName);
    PI_FileMgr manager(managerName.buffer());
    bool isDirectory = false;
    if (!fileExists(manager, directory.buffer(), &isDirectory) || !isDirectory)
        return;
    PI_FileIDList directories, files;
    if (!manager.listDirectory(directories, files, directory.buffer(), 0, nullptr))
        return;
    OS_Time now;
    now.setToNow();
    // With 7 days the cutoff lies 604800 seconds before now; with 0 it is now itself. The days are
    // widened to 64 bits before the multiplication so that a large setting does not overflow an
    // int.
    const int64_t cutoff = now.getSeconds() - int64_t(settings().daysToKeep) * 86400;
    for (int i = 0; i < files.size(); ++i)
    {
        const char *file = files.get(i);
        UT_CharString extension;
        if (!file || !manager.getExtension(extension, file) || str(extension) != "vonk" ||
            !isAutosaveName(file))
            continue;
        UT_CharString path;
        if (!manager.makePath(path, directory.buffer(), file))
            continue;
        std::unique_ptr<PI_Metadata> info(manager.getFileInfo(path.buffer()));
        if (!info)
            continue;
        struct tm when = {};
        // A file that lacks one of these fields has no usable date and is kept.
        if (!info->getInt32("LASTMOD_DAY", &when.tm_mday) ||
            !info->getInt32("LASTMOD_MONTH", &when.tm_mon) ||
            !info->getInt32("LASTMOD_YEAR", &when.tm_year) ||
            !info->getInt32("LASTMOD_HOUR", &when.tm_hour) ||
            !info->getInt32("LASTMOD_MINUTE", &when.tm_min) ||
            !info->getInt32("LASTMOD_SECONDS", &when.tm_sec) ||
            !info->getInt32("LASTMOD_IS_DST", &when.tm_isdst))
            continue;
        // struct tm counts years from 1900, so 2024 becomes 124.
        when.tm_year -= 1900;
        const int64_t stamp = OS_Date::localToSeconds(when);
        // NO_DATE is tested apart, so a date that could not be converted is not taken for an old
        // one.
        if (stamp != OS_Date::NO_DATE && stamp < cutoff)
            manager.removeFile(path.buffer());
    }
}
