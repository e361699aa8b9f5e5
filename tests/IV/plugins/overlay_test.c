/* The overlay plug-in of the viewer tests: "overlay_test" draws a white
 * box over the middle quarter of the image, named 7 in the pick pass, and
 * appends one line per pointer call to the file named by
 * VONK_OVERLAY_TEST_LOG (nothing without it). */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <stdio.h>
#include <stdlib.h>

static int theInstance;

static void
logLine(const char *what, int id, float x, float y, int flags)
{
    const char *path = getenv("VONK_OVERLAY_TEST_LOG");
    FILE *file = path && *path ? fopen(path, "a") : NULL;
    if (!file)
        return;
    fprintf(file, "%s %d %.4f %.4f %d\n", what, id, x, y, flags);
    fclose(file);
}

static void *
testCreate(void)
{
    return &theInstance;
}

static void
testDestroy(void *data)
{
    (void)data;
}

static void
testDraw(void *data, int picking)
{
    (void)data;
    (void)picking;
    fpiStartNewObject(7);
    fpiSetColor(1.0f, 1.0f, 1.0f);
    fpiDrawFilledRect(0.25f, 0.25f, 0.5f, 0.5f);
}

static void
testPress(void *data, int id, float x, float y, int flags)
{
    (void)data;
    logLine("press", id, x, y, flags);
}

static void
testDrag(void *data, int id, float x, float y, int flags, int value)
{
    (void)data;
    (void)value;
    logLine("drag", id, x, y, flags);
}

static void
testRelease(void *data, int id, float x, float y, int flags)
{
    (void)data;
    logLine("release", id, x, y, flags);
}

static void
testMove(void *data, float x, float y)
{
    (void)data;
    logLine("move", 0, x, y, 0);
}

static const CPI_OverlayInfo theOverlay = {
    "overlay_test", "Overlay Test", "Tests", "1.0", NULL, NULL, NULL, NULL, testCreate,
    testDestroy, NULL, NULL, NULL, NULL, testDraw, testPress, testDrag, testRelease, NULL,
    testMove, NULL, "", 0};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterOverlay(&theOverlay);
}
