/* The overlay plug-in of the viewer tests: "overlay_test" draws a white
 * box over the middle quarter of the image, named 7 in the pick pass, and
 * appends one line per pointer, parameter and button call to the file
 * named by VONK_OVERLAY_TEST_LOG (nothing without it).
 *
 * Its toolbars: "otbar" holds one parameter of every widget code a toolbar
 * shows (icon toggle "show", menu "mode", button strip "side", icon button
 * strip "pick", icon button "snap", button "reset"); "otmix" a plain toggle
 * (which no toolbar shows), a menu and a button; "otdup" two controls on
 * the name "dup". While "otbar" is open, "show" off hides the box.
 *
 * VONK_OVERLAY_TEST_CALL names one request the press function and every
 * button function make of their context, its result logged:
 *   "refuse <n>"      the n-th node-only request (0 to 16, table below)
 *   "get <name>"      fpiGetInteger
 *   "set <name> <v>"  fpiSetInteger
 *   "enable <name> <v>" fpiEnableParameter, then fpiCanSetParameter */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int theInstance;

static FILE *
openLog(void)
{
    const char *path = getenv("VONK_OVERLAY_TEST_LOG");
    return path && *path ? fopen(path, "a") : NULL;
}

static void
logLine(const char *what, int id, float x, float y, int flags)
{
    FILE *file = openLog();
    if (!file)
        return;
    fprintf(file, "%s %d %.4f %.4f %d\n", what, id, x, y, flags);
    fclose(file);
}

static void
logText(const char *what, const char *name, int value)
{
    FILE *file = openLog();
    if (!file)
        return;
    fprintf(file, "%s %s %d\n", what, name, value);
    fclose(file);
}

static int
refuse(int which)
{
    void *blob = 0;
    int64_t size = 0;
    unsigned char flag = 0;
    int a = 7, b = 7;
    CPI_ImageDesc desc;
    memset(&desc, 0, sizeof desc);
    switch (which)
    {
    case 0: return fpiSetSequenceParmRange(1, 10);
    case 1: return fpiGetSequenceParmRange(&a, &b);
    case 2: return fpiIsParmUserSet("mode");
    case 3: return fpiGetNumInputs(&a);
    case 4: return fpiAddInput();
    case 5: return fpiRemoveInput(0);
    case 6: return fpiAddVarListGroup("list", "group");
    case 7: return fpiRemoveVarListGroup("list", 0);
    case 8: return fpiMoveVarListGroup("list", 0, 1);
    case 9: return fpiGetVarListSize("list", &a);
    case 10: return fpiIsInputConnected(0);
    case 11: return fpiGetGlobalFrameRange(&a, &b) || a != 0 || b != 0;
    case 12: return fpiGetInputContext(&desc, 0, 1.0f);
    case 13: return fpiGetInputFullSize(&a, &b, 0, 1.0f);
    case 14: return fpiGetInputRange(&a, &b, 0);
    case 15: return fpiSetBinary("x", 1, 0, "otbar.blob");
    case 16: return fpiGetBinary(&blob, &size, &flag, "otbar.blob");
    default: return -1;
    }
}

/* The request of VONK_OVERLAY_TEST_CALL, when there is one. */
static void
runRequest(void)
{
    const char *call = getenv("VONK_OVERLAY_TEST_CALL");
    char verb[16], name[64];
    int value = 0, n = 0;
    if (!call || !*call)
        return;
    n = sscanf(call, "%15s %63s %d", verb, name, &value);
    if (n >= 2 && strcmp(verb, "refuse") == 0)
        logText("refused", name, refuse(atoi(name)));
    else if (n >= 2 && strcmp(verb, "get") == 0)
    {
        int got = -1, ok = fpiGetInteger(&got, name, 1.0f);
        logText("got", name, ok ? got : -1000);
    }
    else if (n == 3 && strcmp(verb, "set") == 0)
        logText("set", name, fpiSetInteger(value, name, 1.0f, 1));
    else if (n == 3 && strcmp(verb, "enable") == 0)
    {
        fpiEnableParameter(name, value);
        logText("canset", name, fpiCanSetParameter(name, 1.0f));
    }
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
    int show = 1;
    (void)data;
    (void)picking;
    if (fpiGetInteger(&show, "otbar.show", 1.0f) && !show)
        return;
    fpiStartNewObject(7);
    fpiSetColor(1.0f, 1.0f, 1.0f);
    fpiDrawFilledRect(0.25f, 0.25f, 0.5f, 0.5f);
}

static void
testPress(void *data, int id, float x, float y, int flags)
{
    (void)data;
    logLine("press", id, x, y, flags);
    runRequest();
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

static void
testParm(void *data, const char *name)
{
    int value = -1;
    if (data != &theInstance)
        logText("stranger", name, 0);
    if (!fpiGetInteger(&value, name, 1.0f))
        value = -1000;
    logText("parm", name, value);
}

static void
testButton(const char *toolbar, const char *button, float frame, void *data)
{
    FILE *file = openLog();
    if (file)
    {
        fprintf(file, "button %s %s %.1f %d\n", toolbar, button, frame, data == &theInstance);
        fclose(file);
    }
    runRequest();
}

static const char *const theModes[] = {"Box", "Frame", NULL};
static const char *const theSides[] = {"Left", "Right", NULL};
static const char *const theIcons[] = {"Title/Close", "Scroll/Center", NULL};

static int
testInitialize(void)
{
    fpiStartToolbar();
    fpiAddIconToggle("show", "Dock Pin Status", 1, 0, "", "");
    fpiAddMenu("mode", "Mode", 1, theModes, "", "");
    fpiAddButtonStrip("side", "Side", 0, 0, theSides, "", "");
    fpiAddIconButtonStrip("pick", "Pick", 1, 0, theIcons, "", "");
    fpiAddIconButton("snap", "Snap", "File Browser/Launch", testButton, 0, "", "");
    fpiAddButton("reset", "Reset", testButton, 0, "", "");
    fpiEndToolbar("otbar", "Overlay Test Bar", 1, 0, 0);

    fpiStartToolbar();
    fpiAddToggle("plain", "Plain", 0, 0, "", "");
    fpiAddMenu("choice", "Choice", 0, theModes, "", "");
    fpiAddButton("go", "Go", testButton, 0, "", "");
    fpiEndToolbar("otmix", "Overlay Test Mix", 0, 1, 0);

    fpiStartToolbar();
    fpiAddButtonStrip("dup", "First", 0, 0, theSides, "", "");
    fpiAddIconToggle("dup", "Dock Pin Status", 0, 0, "", "");
    fpiEndToolbar("otdup", "Overlay Test Dup", 2, 0, 1);
    return 1;
}

static const CPI_OverlayInfo theOverlay = {
    "overlay_test", "Overlay Test", "Tests", "1.0", NULL, NULL, testInitialize, NULL,
    testCreate, testDestroy, NULL, NULL, testParm, NULL, testDraw, testPress, testDrag,
    testRelease, NULL, testMove, NULL, "", 0};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterOverlay(&theOverlay);
}
