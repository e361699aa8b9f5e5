// VONK_GUI: the start chains and the stop sequence.
#include "VONK_GUI.h"

#include "CE_AttributesList.h"
#include "CE_BuiltIns.h"
#include "CE_Dock.h"
#include "CMD_Manager.h"
#include "COPUI_AttributesList.h"
#include "COPUI_Manager.h"
#include "COPUI_NodeMenuGroup.h"
#include "COP_Node.h"
#include "COP_ParmStd.h"
#include "COP_Plugin.h"
#include "COP_Resolutions.h"
#include "DOCK_AttributesList.h"
#include "DOCK_Dock.h"
#include "EXEC_Executioner.h"
#include "GE_Editor.h"
#include "ICON_DefaultIconMgr.h"
#include "ICON_NodeIconMgr.h"
#include "IM_Cache.h"
#include "IM_MetaMap.h"
#include "IM_Op.h"
#include "IM_Plugin.h"
#include "IS_Notify.h"
#include "IV_BuiltIns.h"
#include "IV_Dock.h"
#include "IV_Settings.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_LockedQueue.h"
#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "MSG_SignalGenerator.h"
#include "MSG_Timer.h"
#include "NP_Dock.h"
#include "OP_Start.h"
#include "OS_Directory.h"
#include "OS_Env.h"
#include "OS_Printf.h"
#include "OS_Signal.h"
#include "OS_Tag.h"
#include "PI_BuiltIns.h"
#include "PI_PathCache.h"
#include "PI_PluginMgr.h"
#include "PJ_Manager.h"
#include "PREF_Manager.h"
#include "PRM_Creator.h"
#include "RC_Dock.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "SI_ErrorDialogMgr.h"
#include "SI_FontManager.h"
#include "SI_Icons.h"
#include "SI_Start.h"
#include "TL_AttributesList.h"
#include "TL_Dock.h"
#include "TL_Preferences.h"
#include "UI_HotKeyMgr.h"
#include "UI_Settings.h"
#include "UI_WindowManager.h"
#include "UT_DependencyMgr.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_PopupHelpMgr.h"
#include "WS_Action.h"
#include "WS_AttributesList.h"
#include "WS_Dock.h"
#include "WS_Preferences.h"
#include "XPR_Functions.h"

#include <memory>
#include <string>

bool
VONK_GUI::start(int argc, char *argv[])
{
    if (!startBase(argc, argv))
        return false;

    UT_ErrorList prefErrors;
    myPrefErrors = &prefErrors;
    startServices();
    // The looks draw in the classic style whatever happened above.
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    startViews();
    showPreferenceErrors();
    startEditors();
    myPrefErrors = nullptr;
    return myStarted;
}

bool
VONK_GUI::startServices()
{
    MCP_START(OS_Signal::start());
    // A save past the file-size limit (a quota) is a failed save, told
    // with its file and leaving the old file, not the program killed with
    // the user's work.
    OS_Signal::ignoreFileSizeSignal(true);
    MCP_START(OS_Env::start());
    if (myStarted && !OS_Directory::start(myArgv[0]))
        startFailed("OS_Directory::start( argv[0] )");
    MCP_START(UT_PopupHelpMgr::start());
    MCP_START(UT_DependencyMgr::start());
    MCP_START(COP_Plugin::registerFunctions());
    if (myStarted &&
        !PI_PluginMgr::start(PI_PluginMgr::DEVICE | PI_PluginMgr::FILEMANAGER |
                                 PI_PluginMgr::IMAGEREADER | PI_PluginMgr::IMAGEOP |
                                 PI_PluginMgr::LUT | PI_PluginMgr::NODE | PI_PluginMgr::OVERLAY |
                                 PI_PluginMgr::FILEIMPORT | PI_PluginMgr::CURVEIO |
                                 PI_PluginMgr::EXPRESSION,
                             PI_PluginMgr::FileList()))
        startFailed("PI_PluginMgr::start( Uint32( PI_PluginMgr::DEVICE | "
                    "PI_PluginMgr::FILEMANAGER | PI_PluginMgr::IMAGEREADER | "
                    "PI_PluginMgr::IMAGEOP | PI_PluginMgr::LUT | PI_PluginMgr::NODE | "
                    "PI_PluginMgr::OVERLAY | PI_PluginMgr::FILEIMPORT | "
                    "PI_PluginMgr::CURVEIO | PI_PluginMgr::EXPRESSION ), "
                    "PI_PathCache::FileList() )");
    MCP_START(PI_BuiltIns::start());
    MCP_START(MSG_Name::start());
    MCP_START(MSG_Queue::start());
    MCP_START(MSG_Timer::start());
    MCP_START(MSG_LockedQueue::start());
    // Caught signals wake the loop; their callbacks run on the main thread.
    MCP_START(MSG_SignalGenerator::start());
    MCP_START(CMD_Manager::start());
    MCP_START(PREF_Manager::start());
    MCP_START(PI_PathCache::start());
    // The X layer: the server (which starts the icon registry), the
    // display images' workers, the renderer.
    if (myStarted && !RE_Server::start(myDisplay.isEmpty() ? nullptr : myDisplay.buffer()))
        startFailed("RE_Server::start( myDisplay.c_str() )");
    MCP_START(RE_ImageOp::start( myProcessors ));
    MCP_START(RE_Render::start());
    MCP_START(UI_Settings::start());
    MCP_START(UI_HotKeyMgr::start());
    MCP_START(ICON_DefaultIconMgr::start());
    MCP_START(ICON_NodeIconMgr::start());
    MCP_START(SI_FontManager::start());
    MCP_START(SI_Icons::start());
    MCP_START(SI_Start::startPrefs());
    MCP_START(LO_AttrCache::start());
    MCP_START(LO_AttributesList::start());
    MCP_START(DOCK_AttributesList::start());
    MCP_START(IV_Settings::start());
    MCP_START(COPUI_AttributesList::start());
    MCP_START(COPUI_NodeMenuGroup::start());
    MCP_START(WS_Action::start());
    MCP_START(WS_AttributesList::start());
    MCP_START(TL_AttributesList::start());
    MCP_START(TL_Preferences::start());
    MCP_START(CE_AttributesList::start());
    MCP_START(WS_Preferences::start());
    MCP_START(COP_Resolutions::start());
    MCP_START(COP_ParmStd::start());
    UT_ErrorList *prefErrList = myPrefErrors;
    MCP_START(loadPreferences( prefErrList ));
    // The temporary directory tells its own failure, naming the folders.
    if (myStarted && !PI_PathCache::startTempDirectory(uint64_t(myTag), "VONK"))
        myStarted = false;
    // Plug-ins that fail to load leave their reports with the preference
    // errors and never end the start: none at all is a start too.
    if (myStarted)
        MCP::loadPlugins(*myPrefErrors);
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
    MCP_START(PJ_Manager::start( "group" ));
    MCP_START(COP_Plugin::start());
    MCP_START(UI_WindowManager::start());
    return myStarted;
}

void
VONK_GUI::startViews()
{
    MCP_START(SI_Start::start());
    MCP_START(DOCK_Dock::start());
    MCP_START(IV_BuiltIns::start());
    MCP_START(IS_Notify::start());
    MCP_START(IV_Dock::start());
    MCP_START(CE_Dock::start());
    MCP_START(CE_BuiltIns::start());
}

void
VONK_GUI::showPreferenceErrors()
{
    if (!myStarted || !myPrefErrors || myPrefErrors->getNumErrors() == 0)
        return;
    UT_CharString messages;
    myPrefErrors->getMessages(messages);
    std::string text = "Error Loading Preferences:\n";
    text += messages.buffer() ? messages.buffer() : "";
    if (SI_ErrorDialogMgr *dialogs = SI_ErrorDialogMgr::get())
        dialogs->showMessage(-1, text.c_str());
}

void
VONK_GUI::startEditors()
{
    MCP_START(COPUI_Manager::start());
    MCP_START(GE_Editor::start());
    MCP_START(NP_Dock::start());
    // The render-control view's step; it does nothing until the view
    // exists.
    MCP_START(RC_Dock::start());
    MCP_START(WS_Dock::start());
    MCP_START(TL_Dock::start());
}

void
VONK_GUI::stop()
{
    const bool managers = !isUsageRequested();
    if (managers)
    {
        if (UI_WindowManager *windows = UI_WindowManager::get())
            windows->closeWindow(MSG_Address());
        // The executioner's thread goes first: its requests hold image
        // operations of modules started after it (the viewer's look-up
        // tables), which a request still queued or running would free after
        // those modules were gone. The running request is stopped early: no
        // image is wanted any more.
        if (EXEC_Executioner *executioner = EXEC_Executioner::get())
            executioner->abortAll();
        EXEC_Executioner::stop();
        // Every other module stops in the reverse of its start order, so
        // that none outlives a module it uses: the editors, the views, the
        // style, then the services (the base stops its own last).
        TL_Dock::stop();
        WS_Dock::stop();
        RC_Dock::stop();
        NP_Dock::stop();
        GE_Editor::stop();
        COPUI_Manager::stop();

        CE_BuiltIns::stop();
        CE_Dock::stop();
        IV_Dock::stop();
        IS_Notify::stop();
        IV_BuiltIns::stop();
        DOCK_Dock::stop();
        SI_Start::stop();

        LO_RenderStyle::deleteCurrent();

        UI_WindowManager::stop();
        PJ_Manager::stop();
        COP_Node::stop();
        OP_Start::stop();
        XPR_Functions::stop();
        PRM_Creator::stop();
        IM_Plugin::stop();
        IM_MetaMap::stop();
        IM_Cache::stop();
        IM_Op::stop();
        COP_ParmStd::stop();
        COP_Resolutions::stop();
        WS_Preferences::stop();
        CE_AttributesList::stop();
        TL_Preferences::stop();
        TL_AttributesList::stop();
        WS_AttributesList::stop();
        WS_Action::stop();
        COPUI_NodeMenuGroup::stop();
        COPUI_AttributesList::stop();
        IV_Settings::stop();
        DOCK_AttributesList::stop();
        LO_AttributesList::stop();
        LO_AttrCache::stop();
        SI_Start::stopPrefs();
        SI_Icons::stop();
        SI_FontManager::stop();
        ICON_NodeIconMgr::stop();
        ICON_DefaultIconMgr::stop();
        UI_HotKeyMgr::stop();
        UI_Settings::stop();
        RE_Render::stop();
        RE_ImageOp::stop();
        RE_Server::stop();
    }
    stopBase();
}
