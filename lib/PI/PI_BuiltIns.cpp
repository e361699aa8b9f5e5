/*
 * Connects the built-in file manager, the built-in device and the project import hook to the
 * plug-in manager, and disconnects them again. start needs a plug-in manager to exist, while stop
 * copes without one.
 */
#include "PI_BuiltIns.h"

#include "FRD_Reader.h"
#include "Linux_DeviceFS.h"
#include "PI_FRDImporterContext.h"
#include "PI_PluginDevice.h"
#include "PI_PluginFM.h"
#include "PI_PluginMgr.h"
#include "Unix_FileManager.h"

bool
PI_BuiltIns::start()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return false;
    PI_PluginFM *manager = new PI_PluginFM(Unix_FileManager::getInfo());
    PI_PluginDevice *device = new PI_PluginDevice(Linux_DeviceFS::getInfo());
    if (!mgr->addFileManager(manager))
    {
        // The device was not handed to the manager yet, so it is still owned here.
        delete device;
        return false;
    }
    bool ok = mgr->addDevice(device);
    // The hook is set even when the device was refused.
    FRD_Reader::setImportHook(PI_FRDImporterContext::importFile);
    return ok;
}

void
PI_BuiltIns::stop()
{
    // A hook that someone else has set since is left in place.
    if (FRD_Reader::getImportHook() == PI_FRDImporterContext::importFile)
        FRD_Reader::setImportHook(nullptr);
    if (PI_PluginMgr *mgr = PI_PluginMgr::get())
    {
        mgr->removeFileManager("filemanager");
        mgr->removeDevice("filesystem");
    }
}
