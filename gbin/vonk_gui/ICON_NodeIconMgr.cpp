/*
 * Hands the node icons to the registry; start ignores the number registered.
 */
#include "ICON_NodeIconMgr.h"

#include "ICON_Table.h"

bool
ICON_NodeIconMgr::start()
{
    ICON_Table::registerRows(ICONnodeTable);
    return true;
}

void
ICON_NodeIconMgr::stop()
{
}
