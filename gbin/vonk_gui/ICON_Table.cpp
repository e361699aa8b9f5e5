#include "ICON_Table.h"

#include "OS_Printf.h"
#include "RE_BaseIcon.h"
#include "UT_Colors.h"

int
ICON_Table::registerRows(const ICON_TableRow *rows)
{
    int count = 0;
    for (const ICON_TableRow *row = rows; row && row->name; ++row)
    {
        // The registry answers true even for an icon it drops: whether it
        // kept this one shows in its cache.
        // The tables are compiled in: the icons read them in place.
        RE_BaseIcon::registerIcon(row->name, UT_MAGENTA, row->data, row->width, row->height,
                                  true);
        if (!RE_BaseIcon::findCachedIcon(row->name, UT_MAGENTA))
        {
            OSprintf("WARNING: Unable to register the built-in icon '%s'\n", row->name);
            break;
        }
        ++count;
    }
    return count;
}
