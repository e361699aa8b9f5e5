/*
 * Test plug-ins for the loader. One source, built once per variant:
 *
 *   PI_TEST_GOOD          registers the expression "testexpr"
 *   PI_TEST_NO_INIT_PTRS  has no cpiInitFuncPtrs
 *   PI_TEST_VERSION_1     stores interface version 1
 *   PI_TEST_VERSION_0     stores no version at all
 *   PI_TEST_NO_ENTRY      has no rpiPluginInit
 *   PI_TEST_INIT_FAILS    registers "failexpr", then answers 0
 *   PI_TEST_OVERLAY       registers only the overlay "testoverlay"
 *   PI_TEST_DUPLICATE     registers "testexpr" again, without clean-up
 *
 * The clean-up entries print a line so that the tests see them run.
 */
#if defined(PI_TEST_VERSION_1) || defined(PI_TEST_VERSION_0)
#define PI_TEST_OWN_INIT_PTRS
#endif

#if !defined(PI_TEST_NO_INIT_PTRS) && !defined(PI_TEST_OWN_INIT_PTRS)
#define VONK_PLUGIN_IMPLEMENT
#endif
#include "vonk_plugin.h"

#include <stdio.h>
#include <string.h>

#ifndef PI_TEST_DUPLICATE
static void
say(const char *text)
{
    fputs(text, stdout);
    fflush(stdout);
}
#endif

#ifdef PI_TEST_OWN_INIT_PTRS
CPI_EXPORT void
cpiInitFuncPtrs(const CPI_HostFunctions *table, int *version)
{
    (void)table;
#ifdef PI_TEST_VERSION_1
    *version = 1;
#else
    (void)version;
#endif
}
#endif

#if defined(PI_TEST_GOOD) || defined(PI_TEST_INIT_FAILS) || defined(PI_TEST_DUPLICATE)
static int
initExpression(void)
{
    return 1;
}

static int
cleanupExpression(void)
{
    return 1;
}

/* Sums its arguments into a metadata record and reads the sum back as
 * text through a tracked block: every host call goes through the table. */
static int
sumArguments(const float *arguments, int count, float *result)
{
    PI_Metadata *metadata = fpiCreateMetadata();
    float sum = 0.0f;
    char *text;
    int i, ok;
    for (i = 0; i < count; ++i)
        sum += arguments[i];
    fpiSetMetaFloat32(metadata, "sum", sum);
    text = (char *)fpiInternalAlloc(64, __FILE__, __LINE__);
    ok = fpiGetMetaString(metadata, "sum", text, 64) && fpiGetMetaFloat32(metadata, "sum", result);
    ok = ok && strcmp(text, "") != 0;
    fpiFree(text);
    fpiDeleteMetadata(metadata);
    return ok;
}

static const CPI_ExpressionInfo theExpression = {
#ifdef PI_TEST_INIT_FAILS
    "failexpr",
#else
    "testexpr",
#endif
    "Test Expression", "Tests", "1.0", NULL, NULL,
    initExpression, cleanupExpression, sumArguments,
    "sum(a, b, ...)", 1, 4};
#endif

#ifdef PI_TEST_OVERLAY
static void
drawOverlay(void *data, int id)
{
    (void)data;
    (void)id;
}

static const CPI_OverlayInfo theOverlay = {
    "testoverlay", "Test Overlay", "Tests", "1.0", NULL, NULL,
    NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
    drawOverlay,
    NULL, NULL, NULL, NULL, NULL, NULL,
    NULL, 0};
#endif

#ifndef PI_TEST_NO_ENTRY
CPI_EXPORT int
rpiPluginInit(void)
{
#if defined(PI_TEST_GOOD) || defined(PI_TEST_DUPLICATE)
    return fpiRegisterExpression(&theExpression);
#elif defined(PI_TEST_INIT_FAILS)
    fpiRegisterExpression(&theExpression);
    return 0;
#elif defined(PI_TEST_OVERLAY)
    return fpiRegisterOverlay(&theOverlay);
#else
    return 1;
#endif
}
#endif

#ifndef PI_TEST_DUPLICATE
CPI_EXPORT void
upiPluginCleanup(void)
{
#if defined(PI_TEST_GOOD)
    say("cleanup good\n");
    fpiUnregisterExpression("testexpr");
#elif defined(PI_TEST_INIT_FAILS)
    say("cleanup initfails\n");
#elif defined(PI_TEST_OVERLAY)
    say("cleanup overlay\n");
    fpiUnregisterOverlay("testoverlay");
#elif defined(PI_TEST_NO_ENTRY)
    say("cleanup noentry\n");
#else
    say("cleanup other\n");
#endif
}
#endif
