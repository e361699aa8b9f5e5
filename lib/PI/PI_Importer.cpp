/*
 * Finds a file-importer plug-in by name, or takes its record, and turns the integer results of its
 * two callbacks into bool; a missing record or callback answers false, so callers cannot tell that
 * from a refusal by the plug-in.
 */
#include "PI_Importer.h"

#include "OS_Printf.h"
#include "PI_PluginFileImporter.h"
#include "PI_PluginMgr.h"

PI_Importer::PI_Importer(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr ? mgr->findFileImporter(name) : nullptr;
    if (!myRecord)
        OSprintf("File Importer Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
}

PI_Importer::PI_Importer(PI_PluginFileImporter *record)
    : myRecord(record)
{
}

PI_Importer::~PI_Importer() = default;

bool
PI_Importer::canImport(void *value, PI_OpenFile *file)
{
    return myRecord && myRecord->getInfo().canImport &&
           myRecord->getInfo().canImport(value, file) != 0;
}

bool
PI_Importer::import(void *value, PI_OpenFile *file)
{
    return myRecord && myRecord->getInfo().import && myRecord->getInfo().import(value, file) != 0;
}
