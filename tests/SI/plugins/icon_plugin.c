/*
 * A plug-in that defines one icon set and a second one with a transparent
 * colour of its own when it is loaded; it registers nothing else, so the
 * loader lets it go again.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

CPI_EXPORT int
rpiPluginInit(void)
{
    fpiDefineIcon("SI Plug/Icon", "plug.tiff", "", "", "plug_on.tiff", "", "", 255, 0, 255);
    fpiDefineIcon("SI Plug/Keyed", "keyed.tiff", "", "", "", "", "", 0, 0, 0);
    return 1;
}
