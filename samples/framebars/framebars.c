/*
 * framebars: a viewer overlay that masks the image to a 1.85:1 frame by
 * drawing two black bars, one over the bottom and one over the top of the
 * image. It keeps no state and handles no events.
 *
 * The host functions come from CPI_FuncPtrs.c, the one unit of this plug-in
 * that holds the host function pointers and cpiInitFuncPtrs.
 */
#include "vonk_plugin.h"

#include <stddef.h>

/* The overlay's drawing: both arguments are unused. The bars cover the
 * image below 1/3.7 and above 3/3.7 of its height, leaving the band of
 * 1/1.85 between them; the top bar reaches past the image's top edge. */
static void
OverlayRender(void *data, int id)
{
    (void)data;
    (void)id;
    fpiSetColor(0.0f, 0.0f, 0.0f);
    fpiDrawFilledRect(0.0f, 0.0f, 1.0f, 0.27027026f);
    fpiDrawFilledRect(0.0f, 0.8108108f, 1.0f, 1.0f);
}

static const CPI_OverlayInfo oinfo = {
    .name = "framebars",
    .label = "Mask 1:1.85",
    .vendor = "Tarnwick",
    .version = "2.2",
    .helpFile = NULL,
    .extra = NULL,
    .draw = OverlayRender,
    .text = NULL,
    .value = 0,
};

/* The host keeps the plug-in only when it accepts the overlay. */
CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterOverlay(&oinfo);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    fpiUnregisterOverlay("framebars");
}
