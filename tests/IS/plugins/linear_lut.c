/* The look-up-table plug-in of the image-source tests: "islinear" rates
 * every image description 1 and passes values through unchanged, so that a
 * converter with an 8-bit result maps 0..1 linearly onto 0..255. */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <string.h>

static int theInstance;

static void *
linearOpen(CPI_ImageDesc desc)
{
    (void)desc;
    return &theInstance;
}

static void
linearClose(void *data)
{
    (void)data;
}

static int
linearRate(void *data, CPI_ImageDesc desc)
{
    (void)data;
    (void)desc;
    return 1;
}

static void
linearApply(void *data, float *dst, const float *src, int count, int channels)
{
    (void)data;
    if (dst != src)
        memcpy(dst, src, sizeof(float) * (size_t)count * (size_t)channels);
}

static int
linearInitialize(void)
{
    return 1;
}

static void *
linearGetTable(void *data, int a, int b, int c, int d)
{
    (void)data;
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return NULL;
}

static const CPI_LUTInfo theLUT = {
    "islinear", "Linear", "Tests", "1.0", NULL, NULL, linearInitialize, NULL, linearOpen,
    linearClose, linearRate, NULL, linearGetTable, NULL, linearApply};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterLUT(&theLUT);
}
