/*
 * Hands the general icons to the registry; start ignores the number registered.
 */
#include "ICON_DefaultIconMgr.h"

#include "ICON_Table.h"

bool
ICON_DefaultIconMgr::start()
{
    ICON_Table::registerRows(ICONdefaultTable);
    return true;
}

void
ICON_DefaultIconMgr::stop()
{
}
