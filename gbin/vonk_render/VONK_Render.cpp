#include "VONK_Render.h"

#include "CMD_Manager.h"
#include "COP_Node.h"
#include "COP_ParmStd.h"
#include "COP_Plugin.h"
#include "COP_Resolutions.h"
#include "EXEC_Executioner.h"
#include "IM_Cache.h"
#include "IM_MetaMap.h"
#include "IM_Op.h"
#include "IM_Plugin.h"
#include "MSG_LockedQueue.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_SignalGenerator.h"
#include "MSG_Timer.h"
#include "OP_Action.h"
#include "OP_ActionRender.h"
#include "OP_Start.h"
#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "OS_Signal.h"
#include "OS_Tag.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_String.h"
#include "VONK_ProjectAccess.h"
#include "VONK_RenderStatus.h"
#include "XPR_Functions.h"

#include <cstdio>

#include <new>

namespace
{
void
printList(const char *title, const UT_ErrorList &errors)
{
    UT_CharString messages;
    errors.getMessages(messages);
    OSprintf("%s", title);
    OSprintf("%s\n", messages.buffer() ? messages.buffer() : "");
}
// The loader's reports, on standard error, as the interactive application
// shows them after a load.
void
printLoadErrors(const char *path, const UT_ErrorList &errors)
{
    UT_CharString messages;
    errors.getMessages(messages);
    std::fflush(stdout);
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
    : MCP(false),
      myProjects(projects ? projects : VONK_ProjectAccess::create())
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
VONK_Render::parseFrame(UT_Value &value, const char *format)
{
    const char *text = myOptions.getArgument();
    int n;
    if (!UTparseInt(text, &n))
    {
        OSprintf(format, text ? text : "");
        requestUsage();
        return false;
    }
    value = UT_Value(n);
    return true;
}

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
        return MCP::handleOption(code);
    case OPT_PROCESSORS:
    case OPT_TAG:
    {
        // An unreadable number ends the start with the usage, instead of
        // going on with the later options taken as the project file.
        const int processors = myProcessors;
        const int64_t tag = myTag;
        if (MCP::handleOption(code))
            return true;
        myProcessors = processors;
        myTag = tag;
        requestUsage();
        return false;
    }
    case OPT_ERROR:
        // The parser's report, then the usage.
        if (myOptionErrors && myOptionErrors->getNumErrors() > 0)
        {
            UT_CharString messages;
            myOptionErrors->getMessages(messages);
            OSprintf("%s\n", messages.buffer() ? messages.buffer() : "");
            myOptionErrors->clear();
        }
        return MCP::handleOption(code);
    default:
        return MCP::handleOption(code);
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

//---------------------------------------------------------------------------
// Start, post-start and stop.

bool
VONK_Render::start(int argc, char *argv[])
{
    // The parser reports bad options to the current list; handleOption
    // prints them before the usage.
    UT_ErrorList optionErrors;
    UT_ErrorMgr::get()->pushErrorList(&optionErrors);
    myOptionErrors = &optionErrors;
    bool based = startBase(argc, argv);
    myOptionErrors = nullptr;
    UT_ErrorMgr::get()->popErrorList();
    if (!based)
        return false;

    MCP_START(OS_Signal::start());
    MCP_START(OS_Env::start());
    MCP_START(OS_Directory::start( argv[0] ));
    MCP_START(UT_PopupHelpMgr::start());
    MCP_START(UT_DependencyMgr::start());
    if (myStarted &&
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::IMAGEREADER | PI_PluginMgr::IMAGEOP |
                                 PI_PluginMgr::NODE | PI_PluginMgr::FILEIMPORT |
                                 PI_PluginMgr::CURVEIO | PI_PluginMgr::EXPRESSION,
                             PI_PluginMgr::FileList()))
        startFailed("PI_PluginMgr::start( Uint32( PI_PluginMgr::DEVICE | "
                    "PI_PluginMgr::FILEMANAGER | PI_PluginMgr::IMAGEREADER | "
                    "PI_PluginMgr::IMAGEOP | PI_PluginMgr::NODE | PI_PluginMgr::FILEIMPORT | "
                    "PI_PluginMgr::CURVEIO | PI_PluginMgr::EXPRESSION ), "
                    "PI_PathCache::FileList() )");
    MCP_START(PI_BuiltIns::start());
    MCP_START(MSG_Name::start());
    MCP_START(MSG_Queue::start());
    MCP_START(MSG_Timer::start());
    MCP_START(MSG_LockedQueue::start());
    MCP_START(MSG_SignalGenerator::start());
    MCP_START(CMD_Manager::start());
    MCP_START(PREF_Manager::start());
    MCP_START(PI_PathCache::start());
    MCP_START(COP_Resolutions::start());
    MCP_START(COP_ParmStd::start());
    // Node plug-ins take the button hook while they load.
    MCP_START(COP_Plugin::registerFunctions());

    UT_ErrorList prefErrors;
    UT_ErrorList *prefErrList = &prefErrors;
    MCP_START(loadPreferences( prefErrList ));
    MCP_START(OS_Tag::start( PI_PathCache::get()->getDirectory( PI_PathCache::TEMP_DIR ), myTag, "VONK" ));
    // A plug-in that fails leaves its reports in the list; only a failure
    // of the loading itself ends the start, without a line of its own.
    if (myStarted && !MCP::loadPlugins(prefErrors))
        myStarted = false;

    MCP_START(IM_Op::start( myProcessors ));
    MCP_START(IM_Cache::start());
    MCP_START(IM_MetaMap::start());
    MCP_START(IM_Plugin::start());
    if (myStarted && !EXEC_Executioner::start())
        startFailed("EXEC_Executioner::start( myProcessors )");
    MCP_START(PRM_Creator::start());
    MCP_START(XPR_Functions::start());
    MCP_START(OP_Start::start());
    MCP_START(COP_Node::start());
    if (myStarted && !myProjects->startManager("group"))
        startFailed("PJ_Manager::start( \"group\" )");
    MCP_START(COP_Plugin::start());

    if (myStarted && prefErrors.getNumErrors() > 0)
        printList("Error Loading Preferences:\n", prefErrors);
    return myStarted;
}

bool
VONK_Render::postStart()
{
    // The batch programs load no hot keys and no node groups.
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);
    UT_ErrorMgr::get()->popErrorList();
    if (errors.getNumErrors() > 0)
        printList("Error Initializing Hot Keys and Node Groups:\n", errors);
    return myStarted;
}

void
VONK_Render::stop()
{
    const bool managers = !isUsageRequested();
    if (managers)
    {
        myProjects->stopManager();
        COP_Node::stop();
        OP_Start::stop();
        XPR_Functions::stop();
        PRM_Creator::stop();
        EXEC_Executioner::stop();
        IM_Plugin::stop();
        IM_MetaMap::stop();
        IM_Cache::stop();
        IM_Op::stop();
        COP_ParmStd::stop();
        COP_Resolutions::stop();
        PI_PathCache::stop();
        PREF_Manager::stop();
        CMD_Manager::stop();
        MSG_SignalGenerator::stop();
        MSG_LockedQueue::stop();
        MSG_Timer::stop();
        MSG_Queue::stop();
        MSG_Name::stop();
        PI_BuiltIns::stop();
        PI_PluginMgr::stop();
        UT_DependencyMgr::stop();
        UT_PopupHelpMgr::stop();
    }
    OS_Directory::stop();
    if (managers)
    {
        OS_Tag::stop();
        OS_Env::stop();
        OS_Signal::stop();
    }
    UT_ErrorMgr::stop();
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
        myProjects->setRunMode(project, 256);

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

bool
VONK_Render::run()
{
    UT_ErrorList errors;
    UT_ErrorMgr::get()->pushErrorList(&errors);

    myStatus.reset(new VONK_RenderStatus);
    myStatus->setTerse(myTerse);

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
        ok = myProjects->loadProject(project.buffer(), myProjectFile.buffer(), "filemanager");
        // What the load reported is shown before anything renders when the
        // project loaded all the same: a node it dropped would otherwise be
        // missing from the render without a word. A failed load reports at
        // the end of the run as before.
        if (ok && errors.getSeverity() >= UT_Error::WARNING)
        {
            printLoadErrors(myProjectFile.buffer(), errors);
            errors.clear();
        }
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
    if (ok)
        ok = buildJobs(project.buffer());
    if (ok)
    {
        myStatus->submitNext();
        ok = !myStatus->hasFailed();
    }

    if (!ok && errors.getNumErrors() > 0)
        UT_ErrorMgr::get()->reportErrors();
    UT_ErrorMgr::get()->popErrorList();
    return ok;
}
