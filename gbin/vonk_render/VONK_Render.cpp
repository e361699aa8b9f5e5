#include "VONK_Render.h"

#include "EXEC_Executioner.h"
#include "IM_Cache.h"
#include "MSG_Queue.h"
#include "OP_Action.h"
#include "OP_ActionRender.h"
#include "OS_Printf.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_String.h"
#include "VONK_BatchSignals.h"
#include "VONK_ProjectAccess.h"
#include "VONK_RenderStatus.h"

#include <cstdio>

#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The loader's reports, on standard error, under the file's name, as the
// interactive application shows them after a load. The project manager's
// own refusals (a file that is no project text, one that includes itself,
// damaged compressed data) begin with the file's name already: they stand
// alone, one line each.
void
printLoadErrors(const char *path, const UT_ErrorList &errors)
{
    const bool named = PJ_Manager::reportsNameTheFile(errors);
    UT_CharString messages;
    errors.getMessages(messages);
    std::fflush(stdout);
    if (named)
        std::fprintf(stderr, "%s\n", messages.buffer() ? messages.buffer() : "");
    else
        std::fprintf(stderr, "Error loading Vonk project file '%s':\n%s\n", path,
                     messages.buffer() ? messages.buffer() : "");
    std::fflush(stderr);
}
} // namespace

const UT_GetOptEntry VONK_Render::theOptions[] = {
    {"start", UT_GetOptBase::REQUIRED_ARG, OPT_START},
    {"end", UT_GetOptBase::REQUIRED_ARG, OPT_END},
    {"incr", UT_GetOptBase::REQUIRED_ARG, OPT_INCR},
    {"layer_set", UT_GetOptBase::REQUIRED_ARG, OPT_LAYER},
    {"global", UT_GetOptBase::REQUIRED_ARG, OPT_GLOBAL},
    {"tile", UT_GetOptBase::NO_ARG, OPT_TILE},
    {"terse", UT_GetOptBase::NO_ARG, OPT_TERSE},
    {nullptr, 0, 0},
};

VONK_Render::VONK_Render(VONK_ProjectAccess *projects)
    : myProjects(projects ? projects : VONK_ProjectAccess::create())
{
    myOptions.addOptions(theOptions, "s:e:i:L:G:Tt");
}

VONK_Render::~VONK_Render() = default;

bool
VONK_Render::create()
{
    MCP::deleteProgram();
    VONK_Render *program = new (std::nothrow) VONK_Render;
    MCP::setProgram(program);
    return program != nullptr;
}

VONK_Render *
VONK_Render::get()
{
    return dynamic_cast<VONK_Render *>(MCP::getProgram());
}

void
VONK_Render::deleteStatus()
{
    if (VONK_Render *program = get())
        program->myStatus.reset();
}

//---------------------------------------------------------------------------
// Options.


bool
VONK_Render::parseLayerValue(int &value, const char *text, const char *missing,
                             const char *unreadable)
{
    if (!text)
    {
        OSprintf("%s", missing);
        requestUsage();
        return false;
    }
    if (!UTparseInt(text, &value))
    {
        OSprintf(unreadable, text);
        requestUsage();
        return false;
    }
    return true;
}

bool
VONK_Render::handleOption(int code)
{
    switch (code)
    {
    case OPT_START:
        return parseFrame(myStart, "Start '%s' is not a frame number\n");
    case OPT_END:
        return parseFrame(myEnd, "End '%s' is not a frame number\n");
    case OPT_INCR:
        return parseFrame(myIncrement, "Increment '%s' is not an integer\n");
    case OPT_LAYER:
    {
        const char *arg = myOptions.getArgument();
        std::string name = arg ? arg : "";
        LayerRange range;
        // All three values are read, whatever the first ones were.
        const char *start = myOptions.getNextArgument();
        bool ok = parseLayerValue(range.start, start, "Set layer missing start.\n",
                                  "Start '%s' is not a frame number.\n");
        const char *end = myOptions.getNextArgument();
        ok = parseLayerValue(range.end, end, "Set layer missing end.\n",
                             "End '%s' is not a frame number.\n") && ok;
        const char *incr = myOptions.getNextArgument();
        ok = parseLayerValue(range.increment, incr, "Set layer missing increment.\n",
                             "Increment '%s' is not an integer.\n") && ok;
        myLayers[name] = range;
        myLayersGiven = true;
        return ok;
    }
    case OPT_GLOBAL:
    {
        const char *name = myOptions.getArgument();
        const char *value = myOptions.getNextArgument();
        myGlobals[name ? name : ""] = value ? value : "";
        return true;
    }
    case OPT_TILE:
        // Tiling also makes the progress terse.
        myTile = true;
        [[fallthrough]];
    case OPT_TERSE:
        myTerse = true;
        return VONK_Batch::handleOption(code);
    default:
        return VONK_Batch::handleOption(code);
    }
}

void
VONK_Render::printOptionHelp(UT_CharString &synopsis, UT_CharString &details)
{
    MCP::printOptionHelp(synopsis, details);
    synopsis.append(" [ --start <number> ]");
    synopsis.append(" [ --end <number> ]");
    synopsis.append(" [ --incr <number> ]");
    synopsis.append(" [ --layer <input name> <start> <end> <incr> ]");
    synopsis.append(" [ --global <global name> <global value> ]");
    synopsis.append(" [ --tile ]");
    synopsis.append(" file");
    details.append("  --start <number>              - Start frame applied to all inputs\n");
    details.append("  --end <number>                - End frame applied to all inputs\n");
    details.append("  --incr <number>               - Increment applied to all inputs\n");
    details.append("  --layer <name> <s> <e> <i>    - Render only one layer\n");
    details.append("  --global <name> <value>       - Remap global variables\n");
    details.append("  --tile                        - Use automatic tiling\n");
}

bool
VONK_Render::startProjects(const char *networkType)
{
    return myProjects->startManager(networkType);
}

void
VONK_Render::stopProjects()
{
    myProjects->stopManager();
}

//---------------------------------------------------------------------------
// The run step.

void
VONK_Render::setGlobals(const char *project)
{
    PREF_Manager *prefs = PREF_Manager::get();
    if (!prefs || !project)
        return;
    std::string path = std::string(project) + "/Globals";
    PREF_Group *group = prefs->findGroup(path.c_str());
    if (!group)
        return;
    for (const auto &global : myGlobals)
        if (PREF_Value *value = group->findValue(global.first.c_str()))
            value->setString(global.second.c_str());
}

bool
VONK_Render::buildJobs(const char *project)
{
    MSG_Address manager;
    if (!myProjects->getRenderManager(project, manager))
        return false;
    if (myTile)
        myProjects->setRunMode(project, EXEC_Executioner::TILED_FRAMES);

    if (myLayersGiven)
    {
        for (const auto &layer : myLayers)
        {
            MSG_Address output;
            if (!myProjects->findOutput(project, layer.first.c_str(), output))
                return false;
            auto *job = new OP_ActionRender(OP_ACTION_RENDER_START);
            job->addTarget(manager);
            job->setStart(UT_Frame(float(layer.second.start)));
            job->setEnd(UT_Frame(float(layer.second.end)));
            job->setIncrement(UT_Frame(float(layer.second.increment)));
            job->setNode(output);
            myStatus->addJob(job);
        }
        return true;
    }

    auto *job = new OP_ActionRender(OP_ACTION_RENDER_START);
    job->addTarget(manager);
    if (myStart.getType() == UT_Value::INT)
        job->setStart(UT_Frame(float(myStart.getInt())));
    if (myEnd.getType() == UT_Value::INT)
        job->setEnd(UT_Frame(float(myEnd.getInt())));
    if (myIncrement.getType() == UT_Value::INT)
        job->setIncrement(UT_Frame(float(myIncrement.getInt())));
    myStatus->addJob(job);
    return true;
}

void
VONK_Render::loadProject(const char *project, UT_ErrorList &errors, bool &ok)
{
    ok = myProjects->loadProject(project, myProjectFile.buffer(), "filemanager");
    // What the load reported is printed under the file's name, whether the
    // load failed or not. A load that reported an error fails the job
    // before anything renders: a node, a parameter or a value it could not
    // take would be missing from the render or left at its default, and
    // such frames must never replace good ones.
    if (errors.getSeverity() >= UT_Error::WARNING)
    {
        printLoadErrors(myProjectFile.buffer(), errors);
        if (errors.getSeverity() >= UT_Error::ABORT)
            ok = false;
        errors.clear();
    }
    else if (!ok)
    {
        // A load that failed says so even when nothing was collected, as
        // the application's load dialog does.
        std::fflush(stdout);
        std::fprintf(stderr, "Error loading Vonk project file '%s':\nThe file could not be read\n",
                     myProjectFile.buffer());
        std::fflush(stderr);
    }
}

bool
VONK_Render::run()
{
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);

    myStatus.reset(new VONK_RenderStatus);
    myStatus->setTerse(myTerse);
    // A log (standard output not a terminal) gets one line per event.
    myStatus->setTerminal(isatty(STDOUT_FILENO) == 1);

    const char *file = myOptions.getNextArgument();
    myProjectFile = file ? file : "";
    // A batch render never shows its images again: the cache is not
    // serving an interactive session.
    if (IM_Cache *cache = IM_Cache::get())
        cache->setInteractive(false);

    bool ok = true;
    UT_CharString project;
    if (myProjectFile.isEmpty())
    {
        usage(true);
        ok = false;
    }
    if (ok)
        ok = myProjects->newProject(project);
    if (ok)
    {
        if (PI_PluginMgr *plugins = PI_PluginMgr::get())
            plugins->setProjectName(project.buffer());
        // A FIFO, a device or a folder would block the read or never end
        // it: only a regular file is opened.
        struct stat st;
        if (stat(myProjectFile.buffer(), &st) == 0 && !S_ISREG(st.st_mode))
        {
            std::fflush(stdout);
            std::fprintf(stderr, "Error loading Vonk project file '%s':\nIt is not a regular file\n",
                         myProjectFile.buffer());
            ok = false;
        }
        else
            loadProject(project.buffer(), errors, ok);
    }
    // A project that loaded but cannot be found again has nothing to render.
    if (ok)
        ok = myProjects->findProject(project.buffer());
    if (ok && !myGlobals.empty())
        setGlobals(project.buffer());
    if (ok)
    {
        myStatus->setQuitWhenDone(true);
        myStatus->watchProject(*myProjects, project.buffer());
        // The notifications of the load are handled before any render.
        if (MSG_Queue *queue = MSG_Queue::get())
        {
            queue->processGenerators();
            queue->dispatch(0);
        }
    }
    // A stop that came during the load or right after it was announced just
    // now: no job is posted, and the main loop only waits for the stop to
    // end.
    const bool stopped = VONK_BatchSignals::getSignal() != 0;
    if (ok && !stopped)
        ok = buildJobs(project.buffer());
    if (ok && !stopped)
    {
        myStatus->submitNext();
        ok = !myStatus->hasFailed();
    }

    if (!ok && errors.getNumErrors() > 0)
        UT_ErrorMgr::get()->reportErrors();
    UT_ErrorMgr::get()->popErrorList();
    return ok;
}
