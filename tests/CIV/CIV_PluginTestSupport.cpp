/*
 * Brings up the plug-in side of the viewer in dependency order and takes it down in reverse. The
 * flag ownMetaMap links the two functions: it tells the stop whether the start had to launch the
 * operation registry itself.
 */
#include "CIV_PluginTestSupport.h"

#include "IM_MetaMap.h"
#include "IM_Plugin.h"
#include "PI_BuiltIns.h"
#include "PI_PluginMgr.h"

#include <string>

testing::AssertionResult
CIV_startPlugins(bool &ownMetaMap)
{
    PI_PluginMgr::FileList list;
    list.push_back(UT_CharString(VONK_CIV_TEST_PLUGIN));
    // What the loader prints is held back and shown only in the failure message.
    testing::internal::CaptureStdout();
    const bool ok = PI_PluginMgr::start(PI_PluginMgr::OVERLAY | PI_PluginMgr::IMAGEOP, list) &&
                    PI_BuiltIns::start();
    const std::string out = testing::internal::GetCapturedStdout();
    if (!ok || !PI_PluginMgr::get()->findOverlay("civ_test"))
        return testing::AssertionFailure() << "civ_test did not load: " << out;
    ownMetaMap = !IM_MetaMap::get();
    if (ownMetaMap && !IM_MetaMap::start())
        return testing::AssertionFailure() << "the operation registry did not start";
    if (!IM_Plugin::start())
        return testing::AssertionFailure() << "the plug-in operations did not start";
    return testing::AssertionSuccess();
}

void
CIV_stopPlugins(bool ownMetaMap)
{
    // The plug-in operations stop while the registry and the plug-in manager still run.
    IM_Plugin::stop();
    if (ownMetaMap)
        IM_MetaMap::stop();
    testing::internal::CaptureStdout();
    PI_BuiltIns::stop();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
}
