/* The node overlay plug-in of the compositing viewer tests: "civ_test" is
 * bound to nodes of the type "civ_test" (its binding text is given). It
 * draws a white box over the middle quarter of the image, named 5 in the
 * pick pass, and appends one line per call to the file named by
 * VONK_CIV_TEST_LOG (nothing without it):
 *   "draw <picking>"
 *   "press|drag|release <pick> <x> <y> <modifiers> <drag value>"
 *   "parm <name> <value> <viewer time>"
 *   "done <user data> <handles> <first handle> <width> <height>"
 * Its toolbar "cbar" holds the icon toggle "show" (while it is off the box
 * is not drawn) and the menu "mode".
 *
 * VONK_CIV_TEST_CALL names what a press asks of its context, the result
 * logged as "call <text> <result> <value>":
 *   "get <name>"        fpiGetInteger
 *   "set <name> <v>"    fpiSetInteger
 *   "chain"             an exec list over the node's output with one
 *                       "civ_test_invert", started with user data 42
 *
 * The image operation "civ_test_invert" (one input) inverts float and
 * 8-bit images; its private data is its serial number, and civTestLiveOps
 * answers how many blocks of it live. */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int theInstance;
static int theLiveOps;
static int theNextOp = 1;

CPI_EXPORT int
civTestLiveOps(void)
{
    return theLiveOps;
}

static FILE *
openLog(void)
{
    const char *path = getenv("VONK_CIV_TEST_LOG");
    return path && *path ? fopen(path, "a") : NULL;
}

static void
logPointer(const char *what, int id, float x, float y, int flags, int value)
{
    FILE *file = openLog();
    if (!file)
        return;
    fprintf(file, "%s %d %.4f %.4f %d %d\n", what, id, x, y, flags, value);
    fclose(file);
}

static void
logCall(const char *text, int result, int value)
{
    FILE *file = openLog();
    if (!file)
        return;
    fprintf(file, "call %s %d %d\n", text, result, value);
    fclose(file);
}

static void
chainDone(CPI_Image *image, void *userData, void **handles, int count, float frame)
{
    FILE *file = openLog();
    (void)frame;
    if (!file)
        return;
    fprintf(file, "done %d %d %d %d %d\n", (int)(intptr_t)userData, count,
            count > 0 && handles[0] ? *(int *)handles[0] : 0, image ? image->width : -1,
            image ? image->height : -1);
    fclose(file);
}

static void
runRequest(void)
{
    const char *call = getenv("VONK_CIV_TEST_CALL");
    char verb[16], name[64];
    int value = 0, n;
    if (!call || !*call)
        return;
    n = sscanf(call, "%15s %63s %d", verb, name, &value);
    if (n >= 2 && strcmp(verb, "get") == 0)
    {
        int got = -1, ok = fpiGetInteger(&got, name, 1.0f);
        logCall(call, ok, got);
    }
    else if (n == 3 && strcmp(verb, "set") == 0)
        logCall(call, fpiSetInteger(value, name, 1.0f, 1), value);
    else if (n >= 1 && strcmp(verb, "chain") == 0)
    {
        void *step, *input = 0;
        fpiCreateNewExecList();
        step = fpiAddImageOp("civ_test_invert", fpiCreatePrivateData("civ_test_invert"),
                             &input, 1);
        logCall(call, step != 0, 0);
        fpiStartExecution(chainDone, (void *)(intptr_t)42, step);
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
    FILE *file = openLog();
    (void)data;
    if (file)
    {
        fprintf(file, "draw %d\n", picking);
        fclose(file);
    }
    if (fpiGetInteger(&show, "cbar.show", 1.0f) && !show)
        return;
    fpiStartNewObject(5);
    fpiSetColor(1.0f, 1.0f, 1.0f);
    fpiDrawFilledRect(0.25f, 0.25f, 0.5f, 0.5f);
}

static void
testPress(void *data, int id, float x, float y, int flags)
{
    (void)data;
    logPointer("press", id, x, y, flags, 0);
    runRequest();
}

static void
testDrag(void *data, int id, float x, float y, int flags, int value)
{
    (void)data;
    logPointer("drag", id, x, y, flags, value);
}

static void
testRelease(void *data, int id, float x, float y, int flags)
{
    (void)data;
    logPointer("release", id, x, y, flags, 0);
}

static void
testParm(void *data, const char *name)
{
    int value = -1;
    FILE *file;
    (void)data;
    if (!fpiGetInteger(&value, name, 1.0f))
        value = -1000;
    file = openLog();
    if (file)
    {
        fprintf(file, "parm %s %d %.1f\n", name, value, fpiGetImageViewerTime());
        fclose(file);
    }
}

static const char *const theModes[] = {"Box", "Frame", NULL};

static int
testInitialize(void)
{
    fpiStartToolbar();
    fpiAddIconToggle("show", "Dock Pin Status", 1, 0, "", "");
    fpiAddMenu("mode", "Mode", 0, theModes, "", "");
    fpiEndToolbar("cbar", "Civ Test Bar", 1, 0, 0);
    return 1;
}

static const CPI_OverlayInfo theOverlay = {
    "civ_test", "Civ Test", "Tests", "1.0", NULL, NULL, testInitialize, NULL,
    testCreate, testDestroy, NULL, NULL, testParm, NULL, testDraw, testPress, testDrag,
    testRelease, NULL, NULL, NULL, "civ_test", 0};

/* The image operation's private data: a serial number. */
static void *
opCreate(void)
{
    int *serial = (int *)malloc(sizeof(int));
    if (serial)
        *serial = theNextOp++;
    ++theLiveOps;
    return serial;
}

static int
opDestroy(void *data)
{
    if (data)
        --theLiveOps;
    free(data);
    return 1;
}

static int
opLines(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    size_t samples, row, inRow;
    int line;
    (void)data;
    if (count != 1 || !inputs[0].data || result->bitsPerChannel != inputs[0].bitsPerChannel)
        return 1;
    samples = (size_t)result->width * (size_t)result->channels;
    row = (size_t)(result->width + result->rowPadding) * (size_t)result->channels;
    inRow = (size_t)(inputs[0].width + inputs[0].rowPadding) * (size_t)inputs[0].channels;
    for (line = 0; line < result->height && line < inputs[0].height; ++line)
    {
        size_t i;
        if (result->bitsPerChannel == 32)
        {
            float *r = (float *)result->data + (size_t)line * row;
            const float *s = (const float *)inputs[0].data + (size_t)line * inRow;
            for (i = 0; i < samples; ++i)
                r[i] = 1.0f - s[i];
        }
        else if (result->bitsPerChannel == 8)
        {
            unsigned char *r = (unsigned char *)result->data + (size_t)line * row;
            const unsigned char *s = (const unsigned char *)inputs[0].data + (size_t)line * inRow;
            for (i = 0; i < samples; ++i)
                r[i] = (unsigned char)(255 - s[i]);
        }
    }
    return 1;
}

static const CPI_ImageOpInfo theOp = {
    "civ_test_invert", "Civ Test Invert", "Tests", "1.0", NULL, NULL, opCreate, opDestroy,
    opLines, NULL, NULL, NULL, NULL, NULL, 1, 1, 0};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterOverlay(&theOverlay) && fpiRegisterImageOp(&theOp);
}
