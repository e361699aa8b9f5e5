/*
 * Tells a plug-in's host about a changed parameter, then the widget's listeners.
 */
#include "DC_ParmChange.h"

#include "PI_ParmBase.h"
#include "PI_PluginMgr.h"
#include "UI_Event.h"
#include "UI_Object.h"

void
DCtellParmChanged(UI_Object *widget, PI_ParmBase *host, PI_EvalContext *context,
                  PI_Plugin *record, const char *name, int reason)
{
    auto *event = new UI_Event(widget, nullptr, nullptr, nullptr, UI_Event::VALUE_CHANGE, reason);
    PI_PluginMgr *mgr = record ? PI_PluginMgr::get() : nullptr;
    // Kept so that a call made while another plug-in is current puts that one back afterwards.
    PI_Plugin *previous = mgr ? mgr->getCurrentPlugin() : nullptr;
    if (mgr)
        mgr->setCurrentPlugin(record);
    host->parmChanged(context, name);
    if (mgr)
        mgr->setCurrentPlugin(previous);
    // Posted last, so listeners run after the plug-in has reacted.
    widget->getInterface().postToListeners(event);
}
