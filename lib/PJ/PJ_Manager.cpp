/*
 * Keeps the open projects in a map by name and carries out the work on them: creating, loading,
 * importing, merging, saving and closing. start() registers the errors, message types and hot keys
 * before it makes the single manager, and stop() takes that manager down. Messages enter through
 * handleMessage(), where the handler table picks a method that calls the same public operations as
 * direct callers use. The operations that read or save look the project up by name and fail when
 * it is not in the map.
 */
#include "PJ_Manager.h"

#include "CMD_Manager.h"
#include "COP_Network.h"
#include "COP_Table.h"
#include "FRD_Reader.h"
#include "MSG_Handlers.h"
#include "MSG_Name.h"
#include "MSG_UndoDisabled.h"
#include "OS_Printf.h"
#include "PI_FileStream.h"
#include "PI_PluginMgr.h"
#include "PJ_Action.h"
#include "PJ_ActionFile.h"
#include "PJ_Network.h"
#include "PJ_NodeReader.h"
#include "PJ_Notify.h"
#include "PJ_Project.h"
#include "PJ_ProjectFile.h"
#include "PJ_Query.h"
#include "PJ_ReturnString.h"
#include "PJ_SubNetwork.h"
#include "PREF_Manager.h"
#include "PREF_Reader.h"
#include "UT_Error.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"

#include <cstring>

PJ_Manager *PJ_Manager::theManager = nullptr;

namespace {

// The position in this list is the error code: addAbort("PJ", 2, ...) gives the text about a file
// that includes itself. reportsNameTheFile() also depends on the order, so new texts belong at the
// end and must suit its test for codes from 2 up.
const char *const theErrors[] = {
    "Cannot find Image Out node '%s'.",
    "'%s' is not an Image Out node.",
    "Project file '%s' includes itself",
    "Project file '%s' could not be read: %s",
    "%s is not a Vonk project file",
    "%s is not a Vonk project file: it %s",
};

// Each text has to be one that PJ_Action::create() can read. The stepping forms carry a sample,
// here 1; the begin and end forms are the token alone.
const char *const theHotKeys[][2] = {
    {"Current Sample Back One", "pj_action set_current_sample_reverse 1"},
    {"Current Sample Forward One", "pj_action set_current_sample_forward 1"},
    {"Current Sample Beginning", "pj_action set_current_sample_begin"},
    {"Current Sample End", "pj_action set_current_sample_end"},
};

// The caller passes its own __LINE__ so that the report points there, and ends the reason with a
// newline because the format adds none.
void
notReached(int line, const char *reason)
{
    OSerrorPrintf("File %s, line %d should not have been reached:\n\t%s",
                  OSreportPath(__FILE__), line, reason);
}

} // namespace

bool
PJ_Manager::start(const char *networkType)
{
    UT_ErrorMgr::registerErrorTable("PJ", theErrors, int(sizeof(theErrors) / sizeof(*theErrors)));
    if (!PJ_Action::registerType() || !PJ_Query::registerType() || !PJ_Notify::registerType())
        return false;
    CMD_Manager *commands = CMD_Manager::get();
    if (!commands)
        return false;
    for (const auto &key : theHotKeys)
        if (!commands->registerCommand(key[0], nullptr, 0, key[1], false))
            return false;
    if (!COP_Table::get())
        return false;
    PJ_Network::registerType();
    PJ_SubNetwork::start();
    // A manager that already exists is kept, together with its network type; networkType then has
    // no effect.
    if (!theManager)
        theManager = new PJ_Manager(networkType);
    return theManager != nullptr;
}

void
PJ_Manager::stop()
{
    // The projects are destroyed while the message types are still registered and get() still
    // returns the manager. The types then go in the reverse of their order in start().
    delete theManager;
    theManager = nullptr;
    PJ_SubNetwork::stop();
    PJ_Notify::unregisterType();
    PJ_Query::unregisterType();
    PJ_Action::unregisterType();
}

PJ_Manager::PJ_Manager(const char *networkType)
    : myInterface(this), myNetworkType(networkType ? networkType : "")
{
    MSG_Name::addName("projects", getAddress());
}

PJ_Manager::~PJ_Manager()
{
    for (auto &entry : myProjects)
        delete entry.second;
    myProjects.clear();
    MSG_Name::removeName("projects");
}

bool
PJ_Manager::newProject(UT_CharString &name, const char *filePath)
{
    name = "project1";
    while (findProject(name.buffer()))
        UTincrementName(name);
    COP_Table *table = COP_Table::get();
    OP_Node *node = table ? table->createNode(myNetworkType.buffer(), nullptr, name.buffer())
                          : nullptr;
    // A node of another type gives null here, and is deleted below so that it does not stay behind
    // without a project.
    COP_Network *network = dynamic_cast<COP_Network *>(node);
    if (!network)
    {
        delete node;
        return false;
    }
    PJ_Project *project = new PJ_Project(name.buffer(), network, filePath);
    if (PI_PluginMgr *plugins = PI_PluginMgr::get())
        plugins->callNewProjectHandlers(name.buffer());
    // From here the manager owns the project, until closeProject() or the destructor deletes it.
    // The entry is made after the plug-in handlers have run.
    myProjects[name.buffer()] = project;
    return true;
}

PJ_Project *
PJ_Manager::findProject(const char *name) const
{
    auto it = myProjects.find(name ? name : "");
    return it == myProjects.end() ? nullptr : it->second;
}

bool
PJ_Manager::closeProject(const char *name)
{
    auto it = myProjects.find(name ? name : "");
    if (it == myProjects.end())
        return false;
    // The map holds plain pointers, so erasing the entry alone would not free the project.
    delete it->second;
    myProjects.erase(it);
    return true;
}

bool
PJ_Manager::loadProject(const char *name, const char *path, const char *fileManager,
                        FRD_WindowReader *windows, bool *converted, bool untitled)
{
    // Set before the first early return, so that a caller sees false whenever the load fails.
    if (converted)
        *converted = false;
    PJ_ProjectFile file;
    PJ_ProjectFile::Result opened = file.open(path, fileManager);
    if (opened == PJ_ProjectFile::BEING_READ)
        UT_ErrorMgr::get()->addAbort("PJ", 2, path ? path : "");
    if (opened != PJ_ProjectFile::OPENED)
        return false;
    PJ_Project *project = findProject(name);
    if (!project)
        return false;
    project->setFileManager(fileManager);

    // A load fills a new project: there is no state before it to go back
    // to, so it records nothing (the read of a large project would
    // otherwise keep a record for every node it made). The undo list is
    // left as it is.
    bool older = false;
    bool isProject = false;
    bool ok;
    {
        MSG_UndoDisabled noUndo;
        ok = project->read(*file.getStream(), windows, &older, &isProject) &&
             file.checkComplete(path);
    }
    // A text with no version statement and no node (an empty file, one of
    // zero bytes) is refused rather than opened as an empty project.
    if (ok && !isProject)
    {
        UT_ErrorMgr::get()->addAbort("PJ", 4, path ? path : "");
        return false;
    }
    // A current file read under its own path gives false here and has its changes cleared below.
    // An older file gives true and stays changed, as does an untitled load, which also loses its
    // path.
    if (ok)
        project->setSaveAs(older || untitled);
    if (converted)
        *converted = ok && older;
    // A load that failed part way leaves what it read as changes, so that
    // closing the project still asks before discarding them.
    if (untitled)
        project->setFilePath(nullptr);
    else if (ok && !older)
    {
        project->clearChanged();
        project->setModified(false);
    }
    if (ok && !untitled)
        project->noteDiskStamp();
    return ok;
}

// Codes 0 and 1 concern Image Out nodes, so one of them, or a report of another type, makes the
// answer false. An empty list also gives false.
bool
PJ_Manager::reportsNameTheFile(const UT_ErrorList &reports)
{
    for (int i = 0; i < reports.getNumErrors(); ++i)
    {
        const UT_Error *report = reports.getError(i);
        const char *type = report->getType().buffer();
        const int code = report->getCode();
        if (!type || std::strcmp(type, "PJ") != 0 || code < 2)
            return false;
    }
    return reports.getNumErrors() > 0;
}

bool
PJ_Manager::importProject(const char *name, const char *path, const char *fileManager,
                          FRD_WindowReader *windows)
{
    PI_FileStream file;
    if (!file.openRead(path, fileManager))
        return false;
    PJ_Project *project = findProject(name);
    if (!project)
        return false;
    project->setFileManager(fileManager);
    PREF_Manager *prefs = PREF_Manager::get();
    PREF_Reader prefReader(prefs ? prefs->findGroup(project->getName().buffer()) : nullptr);
    prefReader.setProjectRoot(true);
    bool ok;
    {
        // Records nothing, as a load does.
        MSG_UndoDisabled noUndo;
        PJ_NodeReader reader(project);
        ok = FRD_Reader::importFile(path, fileManager, file, &reader, &prefReader, windows);
    }
    // The project came from a foreign file, so it is marked as a successful load of an older
    // project file is. Its changes are not cleared.
    if (ok)
        project->setSaveAs(true);
    return ok;
}

bool
PJ_Manager::mergeFile(const char *name, const char *path, const char *fileManager)
{
    PJ_ProjectFile file;
    PJ_ProjectFile::Result opened = file.open(path, fileManager);
    if (opened == PJ_ProjectFile::BEING_READ)
        UT_ErrorMgr::get()->addAbort("PJ", 2, path ? path : "");
    if (opened != PJ_ProjectFile::OPENED)
        return false;
    PJ_Project *project = findProject(name);
    if (!project)
        return false;
    // Unlike loadProject(), this neither disables undo nor clears the changed state, because the
    // project had contents before the merge.
    return project->read(*file.getStream(), nullptr, nullptr) && file.checkComplete(path);
}

bool
PJ_Manager::saveProject(const char *name, const char *path)
{
    PJ_Project *project = findProject(name);
    if (!project || !project->save(path))
        return false;
    // Reached only after a successful write, so a failed save leaves the project counted as
    // changed.
    project->markSaved();
    project->noteDiskStamp();
    return true;
}

bool
PJ_Manager::saveProjectToStream(const char *name, const char *path, OS_Stream *stream)
{
    PJ_Project *project = findProject(name);
    if (!project || !project->saveToStream(stream, path))
        return false;
    project->markSaved();
    return true;
}

using PJ_ManagerHandlers = MSG_Handlers<PJ_Manager>;

// onSave() takes a PJ_ActionFile, so SAVE must keep that class in the sub-type table of PJ_Action.
// SAVE_SELECTION, for example, has no entry of its own here and ends in onOtherAction().
const PJ_ManagerHandlers PJ_Manager::theHandlers = {
    PJ_ManagerHandlers::on<&PJ_Manager::onClose>(PJ_Action::getTable(), PJ_Action::CLOSE),
    PJ_ManagerHandlers::on<&PJ_Manager::onSave>(PJ_Action::getTable(), PJ_Action::SAVE),
    // What else reaches the manager is reported as not for it.
    PJ_ManagerHandlers::endsHere<&PJ_Manager::onOtherAction>(PJ_Action::getTable()),
    PJ_ManagerHandlers::on<&PJ_Manager::onNew>(PJ_Query::getTable(), PJ_Query::NEW),
    PJ_ManagerHandlers::endsHere<&PJ_Manager::onOtherQuery>(PJ_Query::getTable()),
};

MSG_Message *
PJ_Manager::handleMessage(MSG_Message *msg)
{
    return theHandlers.handle(*this, msg, [] {
        notReached(__LINE__, "Unknown message type\n");
        return static_cast<MSG_Message *>(nullptr);
    });
}

void
PJ_Manager::onClose(const PJ_Action &action)
{
    closeProject(action.getProjectName().buffer());
}

void
PJ_Manager::onSave(const PJ_ActionFile &file)
{
    saveProject(file.getProjectName().buffer(), file.getFileName().buffer());
}

void
PJ_Manager::onOtherAction(const PJ_Action &)
{
    notReached(__LINE__, "Unknown Project action\n");
}

MSG_Message *
PJ_Manager::onNew(const PJ_Query &)
{
    UT_CharString name;
    if (!newProject(name, nullptr))
        return nullptr;
    // The reply carries the name that was chosen, which the sender could not know beforehand; a
    // failed creation gives null instead.
    return new PJ_ReturnString(getAddress(), PJ_Return::PROJECT, name.buffer());
}

MSG_Message *
PJ_Manager::onOtherQuery(const PJ_Query &)
{
    notReached(__LINE__, "Unknown Project action\n");
    return nullptr;
}

bool
PJ_Manager::getName(UT_CharString &out) const
{
    out = "projects";
    return true;
}

bool
PJ_Manager::findChild(const MSG_WordList &path, MSG_Address &out)
{
    if (path.empty())
    {
        out = getAddress();
        return true;
    }
    // The first word picks the project and the rest goes on to it: "project1", "project1", "a"
    // leaves "project1", "a". The empty path was dealt with above, so begin() + 1 is valid.
    PJ_Project *project = path[0] ? findProject(path[0]) : nullptr;
    return project && project->findChild(MSG_WordList(path.begin() + 1, path.end()), out);
}
