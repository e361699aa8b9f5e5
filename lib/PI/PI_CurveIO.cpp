/*
 * Drives a curve-file plug-in through the callbacks of its record. An open call stores the
 * plug-in's handle, the import or export calls pass it back, and close gives it up. A missing
 * record or callback makes a call return false instead of crashing.
 */
#include "PI_CurveIO.h"

#include "OS_Printf.h"
#include "PI_HostFunctions.h"
#include "PI_PluginCurveIO.h"
#include "PI_PluginMgr.h"

PI_CurveIO::PI_CurveIO(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr ? mgr->findCurveIO(name) : nullptr;
    if (!myRecord)
        OSprintf("Curve IO Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
}

PI_CurveIO::PI_CurveIO(PI_PluginCurveIO *record)
    : myRecord(record)
{
}

PI_CurveIO::~PI_CurveIO()
{
    // The plug-in's close is not called here, so a file must be closed before this point.
    myRecord = nullptr;
    myHandle = nullptr;
}

bool
PI_CurveIO::openImport(PI_Metadata *file, PI_CurveIDList *ids)
{
    if (!myRecord || !myRecord->getInfo().openImport)
        return false;
    // The old handle is overwritten, so a file opened earlier must be closed first.
    myHandle = myRecord->getInfo().openImport(file, ids);
    return myHandle != nullptr;
}

bool
PI_CurveIO::importCurve(const char *id, UT_CharString &result)
{
    if (!myRecord || !myRecord->getInfo().importCurve)
    {
        fpiError("No import function provided!");
        return false;
    }
    if (!myHandle)
        return false;
    char *text = myRecord->getInfo().importCurve(myHandle, id);
    if (!text)
        return false;
    result = text;
    // The plug-in hands over the text, which is released with fpiFree after the assignment; on the
    // failure paths result stays as it was.
    fpiFree(text);
    return true;
}

bool
PI_CurveIO::openExport(PI_Metadata *file, PI_CurveIDList *ids)
{
    if (!myRecord || !myRecord->getInfo().openExport)
        return false;
    myHandle = myRecord->getInfo().openExport(file, ids);
    return myHandle != nullptr;
}

bool
PI_CurveIO::exportCurve(const char *id, const char *curve)
{
    if (!myHandle || !myRecord || !myRecord->getInfo().exportCurve)
        return false;
    return myRecord->getInfo().exportCurve(myHandle, id, curve) != 0;
}

bool
PI_CurveIO::close()
{
    bool ok = false;
    if (myHandle && myRecord && myRecord->getInfo().close)
        ok = myRecord->getInfo().close(myHandle) != 0;
    // The handle is dropped even when the plug-in reports failure, so a second close returns false
    // without calling it.
    myHandle = nullptr;
    return ok;
}
