#include "PI_PluginSO.h"

#include "UT_ErrorMgr.h"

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
    myFailure.clear();

    const char *path = myPath.buffer() ? myPath.buffer() : "";
    myLibrary = new OS_DynamicLibrary;
    if (!myLibrary->open(path))
    {
        const char *why = myLibrary->getError();
        UT_CharString reason("Unable to load so file '");
        reason.append(path);
        reason.append("': ");
        reason.append(why ? why : "Unknown error opening DSO");
        fail(reason);
        delete myLibrary;
        myLibrary = nullptr;
        return false;
    }

    auto init = reinterpret_cast<CPI_InitFuncPtrsFunc>(myLibrary->findSymbol("cpiInitFuncPtrs"));
    if (!init)
    {
        UT_CharString reason("Unable to find cpiInitFuncPtrs in file '");
        reason.append(path);
        reason.append("'- invalid plugin");
        fail(reason);
        close();
        return false;
    }

    PI_PluginMgr *mgr = PI_PluginMgr::get();
    init(mgr ? &mgr->getHostFunctions() : &PIgetHostFunctions(), &myVersion);
    if (myVersion != CPI_INTERFACE_VERSION)
    {
        UT_CharString reason("Unable to load plugin '");
        reason.append(path);
        reason.append("' because version ");
        reason.append(myVersion == 1 ? "2.0" : "1.0");
        reason.append(" plugins are not supported");
        fail(reason);
        close();
        return false;
    }

    auto reg = reinterpret_cast<CPI_PluginInitFunc>(myLibrary->findSymbol("rpiPluginInit"));
    if (!reg)
    {
        UT_CharString reason(path);
        reason.append(" is not a valid vonk plugin\nMissing rpiPluginInit!");
        fail(reason);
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
    {
        PI_PluginMgr *mgr = PI_PluginMgr::get();
        PI_PluginSO *previous = mgr ? mgr->getCleaningLibrary() : nullptr;
        if (mgr)
            mgr->setCleaningLibrary(this);
        cleanup();
        // The clean-up may have stopped the manager.
        if ((mgr = PI_PluginMgr::get()))
            mgr->setCleaningLibrary(previous);
    }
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

void
PI_PluginSO::fail(const UT_CharString &reason)
{
    const char *text = reason.buffer() ? reason.buffer() : "";
    // A caller's error list takes the reason to its own report (see
    // PI_PluginMgr::initialize); printed as well, it would show twice.
    UT_ErrorMgr *errors = UT_ErrorMgr::get();
    if (!errors || !errors->getErrorList())
        OSprintf("%s\n", text);
    myFailure = text;
}
