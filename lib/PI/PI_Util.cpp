#include "PI_Util.h"

#include "PI_HostFunctions.h"
#include "PI_Plugin.h"
#include "PI_PluginMgr.h"
#include "PI_PluginSO.h"
#include "UT_ErrorMgr.h"

#include <cstdarg>
#include <cstring>

void
PIaddError(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addAbortV("PI", code, args);
    va_end(args);
}

void
PIaddWarning(int code, ...)
{
    va_list args;
    va_start(args, code);
    UT_ErrorMgr::get()->addWarningV("PI", code, args);
    va_end(args);
}

void
fpiError(const char *message)
{
    PIaddError(0, message ? message : "");
}

void
fpiWarning(const char *message)
{
    PIaddWarning(0, message ? message : "");
}

const char *
fpiGetLibraryName(const char *plugin)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_Plugin *record = mgr ? mgr->findPlugin(plugin) : nullptr;
    PI_PluginSO *library = record ? record->getLibrary() : nullptr;
    return library ? library->getPath() : nullptr;
}

const char *
fpiGetLibraryPath(const char *plugin)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    PI_Plugin *record = mgr ? mgr->findPlugin(plugin) : nullptr;
    PI_PluginSO *library = record ? record->getLibrary() : nullptr;
    return library ? library->getDirectory() : nullptr;
}

void
fpiRegisterNewProjectHandler(CPI_NewProjectFunc handler)
{
    if (PI_PluginMgr *mgr = PI_PluginMgr::get())
        mgr->addNewProjectHandler(handler);
}

char *
fpiGetUniqueNodeName()
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    if (!mgr)
        return nullptr;
    UT_CharString name;
    mgr->makeUniqueNodeName(name);
    size_t n = size_t(name.length()) + 1;
    char *copy = static_cast<char *>(fpiInternalAlloc(n, __FILE__, __LINE__));
    if (copy)
        memcpy(copy, name.buffer(), n);
    return copy;
}
