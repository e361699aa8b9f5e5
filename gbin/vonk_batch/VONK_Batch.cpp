/*
 * Carries a batch program through its start, its post-start report and its stop. myStarted holds
 * the outcome along the start chain: the steps written out by hand test it before they run, and
 * start and postStart answer it. handleOption and parseFrame request the usage when a number
 * cannot be read, and stop reads that request to decide whether the managers are stopped or only
 * the base.
 */
#include "VONK_Batch.h"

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
#include "OP_Start.h"
#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "OS_Signal.h"
#include "VONK_BatchSignals.h"
#include "OS_Tag.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PREF_Manager.h"
#include "PRM_Creator.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "UT_String.h"
#include "UT_Value.h"
#include "XPR_Functions.h"

namespace
{
void
printList(const char *title, const UT_ErrorList &errors)
{
    UT_CharString messages;
    errors.getMessages(messages);
    OSprintf("%s", title);
    // %s must not get a null pointer, so a missing buffer prints as an empty line.
    OSprintf("%s\n", messages.buffer() ? messages.buffer() : "");
}
} // namespace

VONK_Batch::VONK_Batch() : MCP(false)
{
    myReportOptionErrors = true;
}

VONK_Batch::~VONK_Batch() = default;

bool
VONK_Batch::startProjects(const char *networkType)
{
    return PJ_Manager::start(networkType);
}

void
VONK_Batch::stopProjects()
{
    PJ_Manager::stop();
}

bool
VONK_Batch::parseFrame(UT_Value &value, const char *format)
{
    const char *text = myOptions.getArgument();
    int n;
    // On failure value is left as it was. format must hold one %s and no other conversion, since
    // the argument's text is all that is passed with it; a missing argument prints as empty text.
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
VONK_Batch::handleOption(int code)
{
    switch (code)
    {
    case OPT_PROCESSORS:
    case OPT_TAG:
    {
        // An unreadable number ends the start with the usage, instead of
        // going on with the later options taken as the program's file.
        const int processors = myProcessors;
        // The two options share this case, so both settings are saved, whichever of them is being
        // read.
        const int64_t tag = myTag;
        if (MCP::handleOption(code))
            return true;
        // Undoes whatever the failed parse stored: after "--processors 4", a later "--processors
        // x" leaves 4.
        myProcessors = processors;
        myTag = tag;
        requestUsage();
        return false;
    }
    default:
        return MCP::handleOption(code);
    }
}

//---------------------------------------------------------------------------
// Start, post-start and stop.

bool
VONK_Batch::start(int argc, char *argv[])
{
    // When the base fails, no manager below has been started.
    if (!startBase(argc, argv))
        return false;

    MCP_START(OS_Signal::start());
    MCP_START(OS_Env::start());
    MCP_START(OS_Directory::start( argv[0] ));
    MCP_START(UT_PopupHelpMgr::start());
    MCP_START(UT_DependencyMgr::start());
    // The flags choose the kinds of plug-in a batch program asks for. The text given to
    // startFailed is a plain literal, so a kind added to the flags has to be added there too.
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

    // One list takes the reports of the preferences and then those of the plug-ins. It is printed
    // at the end, and only when the whole chain succeeded.
    UT_ErrorList prefErrors;
    UT_ErrorList *prefErrList = &prefErrors;
    MCP_START(loadPreferences( prefErrList ));
    // The temporary directory tells its own failure, naming the folders.
    if (myStarted && !PI_PathCache::startTempDirectory(uint64_t(myTag), "VONK"))
        myStarted = false;
    // A plug-in that fails leaves its reports in the list; only a failure
    // of the loading itself ends the start, without a line of its own.
    if (myStarted && !MCP::loadPlugins(prefErrors))
        myStarted = false;

    // myProcessors is read here, so an option that changes it must have been handled earlier in
    // the chain.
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
    // A virtual step, undone by stopProjects in stop: a class that overrides one has to keep the
    // other matched to it.
    if (myStarted && !startProjects("group"))
        startFailed("PJ_Manager::start( \"group\" )");
    MCP_START(COP_Plugin::start());
    // This answers false without OS_Signal, which the chain starts first. Its handler also works
    // with the message queue and the executioner, so it comes after both.
    MCP_START(VONK_BatchSignals::start());

    // Reports alone do not fail the start: myStarted stays true and the program goes on.
    if (myStarted && prefErrors.getNumErrors() > 0)
        printList("Error Loading Preferences:\n", prefErrors);
    return myStarted;
}

bool
VONK_Batch::postStart()
{
    // The batch programs load no hot keys and no node groups.
    UT_ErrorList errors;
    // errors lives in this call only, so it must be popped before the method returns.
    UT_ErrorMgr::get()->pushErrorList(&errors);
    UT_ErrorMgr::get()->popErrorList();
    if (errors.getNumErrors() > 0)
        printList("Error Initializing Hot Keys and Node Groups:\n", errors);
    return myStarted;
}

void
VONK_Batch::stop()
{
    // myStarted plays no part here: after a start that broke off halfway, the stops below also run
    // for managers that never started. VONK_BatchSignals::stop, for one, returns at once in that
    // case.
    const bool managers = !isUsageRequested();
    if (managers)
    {
        // The handlers go first, so that a signal during the rest of the stop no longer reaches
        // code that submits work to the executioner.
        VONK_BatchSignals::stop();
        stopProjects();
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
    }
    // Runs in both cases, because startBase is the first step of start.
    stopBase();
}
