#include "PI_PluginSO.h"

#include "OS_Directory.h"
#include "OS_DynamicLibrary.h"
#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "vonk_plugin.h"

PI_PluginSO::PI_PluginSO(const char *path)
    : myPath(path)
{
    OS_Directory dir(path);
    dir.setPath("..");
    myDirectory = dir.getPath();
}

PI_PluginSO::~PI_PluginSO()
{
    unload();
}

bool
PI_PluginSO::load()
{
    if (myLibrary)
        return true;

    const char *path = myPath.buffer() ? myPath.buffer() : "";
    myLibrary = new OS_DynamicLibrary;
    if (!myLibrary->open(path))
    {
        const char *why = myLibrary->getError();
        OSprintf("Unable to load so file '%s': %s\n", path, why ? why : "Unknown error opening DSO");
        delete myLibrary;
        myLibrary = nullptr;
        return false;
    }

    auto init = reinterpret_cast<CPI_InitFuncPtrsFunc>(myLibrary->findSymbol("cpiInitFuncPtrs"));
    if (!init)
    {
        OSprintf("Unable to find cpiInitFuncPtrs in file '%s'- invalid plugin\n", path);
        close();
        return false;
    }

    PI_PluginMgr *mgr = PI_PluginMgr::get();
    init(mgr ? &mgr->getHostFunctions() : &PIgetHostFunctions(), &myVersion);
    if (myVersion != CPI_INTERFACE_VERSION)
    {
        OSprintf("Unable to load plugin '%s' because version %s plugins are not supported\n", path,
                 myVersion == 1 ? "2.0" : "1.0");
        close();
        return false;
    }

    auto reg = reinterpret_cast<CPI_PluginInitFunc>(myLibrary->findSymbol("rpiPluginInit"));
    if (!reg)
    {
        OSprintf("%s is not a valid vonk plugin\nMissing rpiPluginInit!\n", path);
        unload();
        return false;
    }

    // Kept only when the plug-in succeeded and registered something that
    // this program accepts.
    if (reg() != 1 || myLiveRecords <= 0)
    {
        unload();
        return false;
    }
    return true;
}

void
PI_PluginSO::unload()
{
    if (!myLibrary)
        return;
    auto cleanup =
        reinterpret_cast<CPI_PluginCleanupFunc>(myLibrary->findSymbol("upiPluginCleanup"));
    if (cleanup)
        cleanup();
    close();
}

void
PI_PluginSO::close()
{
    if (!myLibrary)
        return;
    // Records still linked here (a plug-in that failed after registering,
    // or whose clean-up left records behind) would keep callbacks into
    // closed code: they go first.
    if (myLiveRecords > 0)
        if (PI_PluginMgr *mgr = PI_PluginMgr::get())
            mgr->removeLibraryRecords(this);
    // A failed close only leaves its text in the library's error.
    myLibrary->close();
    delete myLibrary;
    myLibrary = nullptr;
}
