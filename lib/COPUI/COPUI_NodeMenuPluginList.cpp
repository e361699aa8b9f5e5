/*
 * Fills a group with the types of the node plug-ins that the plug-in manager reports.
 */
#include "COPUI_NodeMenuPluginList.h"

#include "PI_PluginMgr.h"

COPUI_NodeMenuPluginList::COPUI_NodeMenuPluginList(const char *name)
    : COPUI_NodeMenuOperatorList(name)
{
}

COPUI_NodeMenuPluginList::~COPUI_NodeMenuPluginList() = default;

void
COPUI_NodeMenuPluginList::fill()
{
    PI_PluginMgr *manager = PI_PluginMgr::get();
    if (!manager)
        return;
    PI_Table::EntryList entries;
    manager->getNodeEntries(entries);
    // Each entry's first member is the type name; one the node table lacks is reported and left
    // out.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        addOperatorByName(it->first.buffer());
}
