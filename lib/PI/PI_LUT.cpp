/*
 * Wraps a look-up-table plug-in: open() stores the handle the plug-in returns, and the other
 * callbacks receive it until close() resets it to null. parmChanged() and process() take a context
 * and make it current themselves, while the remaining calls leave that to the caller. Without a
 * record or callback the calls do nothing or return 0, false or null.
 */
#include "PI_LUT.h"

#include "OS_Printf.h"
#include "PI_ContextScope.h"
#include "PI_PluginLUT.h"
#include "PI_PluginMgr.h"
#include "pilutDefaultContext.h"

PI_LUT::PI_LUT(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr && name ? mgr->findLUT(name) : nullptr;
    if (!myRecord)
        OSprintf("LUT Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
}

PI_LUT::PI_LUT(PI_PluginLUT *record)
    : myRecord(record)
{
}

// The handle starts out null in the copy, so that two objects do not close the same one; the copy
// needs its own open().
PI_LUT::PI_LUT(const PI_LUT &other)
    : PI_ParmBase(), myRecord(other.myRecord)
{
}

PI_LUT::~PI_LUT() = default;

const CPI_LUTInfo *
PI_LUT::info() const
{
    return myRecord ? &myRecord->getInfo() : nullptr;
}

void
PI_LUT::parmChanged(PI_EvalContext *context, const char *name)
{
    if (!info() || !info()->parmChanged)
        return;
    // The scope object lives until the method returns, so it covers the plug-in call below.
    PI_ContextScope scope(context);
    info()->parmChanged(myData, name);
}

void
PI_LUT::open(const CPI_ImageDesc &desc)
{
    if (info() && info()->open)
        myData = info()->open(desc);
}

void
PI_LUT::close()
{
    if (!info() || !info()->close)
        return;
    info()->close(myData);
    myData = nullptr;
}

int
PI_LUT::rate(const CPI_ImageDesc &desc)
{
    return info() && info()->rate ? info()->rate(myData, desc) : 0;
}

void *
PI_LUT::getTable(int a, int b, int c, int d)
{
    return info() && info()->getTable ? info()->getTable(myData, a, b, c, d) : nullptr;
}

bool
PI_LUT::process(PI_EvalContext *context, const CPI_ImageDesc &desc)
{
    if (!info() || !info()->process)
        return false;
    PI_ContextScope scope(context);
    info()->process(myData, desc);
    return true;
}

void
PI_LUT::apply(float *dst, const float *src, int count, int channels)
{
    if (info() && info()->apply)
        info()->apply(myData, dst, src, count, channels);
}

PI_EvalContext *
PI_LUT::createContext()
{
    return myRecord ? new pilutDefaultContext(&myRecord->getDeclarations()) : nullptr;
}
