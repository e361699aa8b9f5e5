/*
 * Forwards the viewer's overlay events to the callbacks in the plug-in's CPI_OverlayInfo table,
 * handing each the private data that the create callback returned. Every forwarder asks info() for
 * the table, which is null when no record was found, and skips a callback the plug-in left null,
 * so an overlay without a plug-in does nothing. The record is read again on each call, the
 * destructor's included, so it must outlive this object.
 */
#include "PI_Overlay.h"

#include "OS_Printf.h"
#include "PI_ContextScope.h"
#include "PI_PluginMgr.h"
#include "PI_PluginOverlay.h"

PI_Overlay::PI_Overlay(const char *name)
{
    PI_PluginMgr *mgr = PI_PluginMgr::get();
    myRecord = mgr && name ? mgr->findOverlay(name) : nullptr;
    // A failed lookup is only reported: the object can still be called, and getPlugin() returns
    // null.
    if (!myRecord)
        OSprintf("Overlay Plugin '%s' doesn't exist or is invalid\n", name ? name : "");
    create();
}

PI_Overlay::PI_Overlay(PI_PluginOverlay *record)
    : myRecord(record)
{
    create();
}

PI_Overlay::~PI_Overlay()
{
    // Must come before myRecord is cleared, because info() reaches the table through it.
    if (info() && info()->destroy)
        info()->destroy(myData);
    myData = nullptr;
    myRecord = nullptr;
}

const CPI_OverlayInfo *
PI_Overlay::info() const
{
    return myRecord ? &myRecord->getInfo() : nullptr;
}

void
PI_Overlay::create()
{
    // Without a create callback the private data stays null, and the other callbacks still run
    // with that null.
    myData = info() && info()->create ? info()->create() : nullptr;
}

void
PI_Overlay::parmChanged(PI_EvalContext *context, const char *name)
{
    if (!info() || !info()->parmChanged)
        return;
    // The scope holds the context until the callback has returned.
    PI_ContextScope scope(context);
    info()->parmChanged(myData, name);
}

void
PI_Overlay::imageChanged(const CPI_ImageDesc &desc, float time)
{
    if (info() && info()->imageChanged)
        info()->imageChanged(myData, desc, time);
}

void
PI_Overlay::sizeChanged(const CPI_ImageDesc &desc, float time)
{
    if (info() && info()->sizeChanged)
        info()->sizeChanged(myData, desc, time);
}

void
PI_Overlay::viewChanged(const CPI_ImageDesc &desc, float time)
{
    if (info() && info()->viewChanged)
        info()->viewChanged(myData, desc, time);
}

void
PI_Overlay::draw(int id)
{
    if (info() && info()->draw)
        info()->draw(myData, id);
}

void
PI_Overlay::leftPress(int id, float x, float y, int flags)
{
    if (info() && info()->leftPress)
        info()->leftPress(myData, id, x, y, flags);
}

void
PI_Overlay::leftDrag(int id, float x, float y, int flags, int value)
{
    if (info() && info()->leftDrag)
        info()->leftDrag(myData, id, x, y, flags, value);
}

void
PI_Overlay::leftRelease(int id, float x, float y, int flags)
{
    if (info() && info()->leftRelease)
        info()->leftRelease(myData, id, x, y, flags);
}

void
PI_Overlay::pointerEnter(int id, float x, float y)
{
    if (info() && info()->pointerEnter)
        info()->pointerEnter(myData, id, x, y);
}

void
PI_Overlay::pointerMove(float x, float y)
{
    if (info() && info()->pointerMove)
        info()->pointerMove(myData, x, y);
}

void
PI_Overlay::pointerLeave(float x, float y)
{
    if (info() && info()->pointerLeave)
        info()->pointerLeave(myData, x, y);
}
