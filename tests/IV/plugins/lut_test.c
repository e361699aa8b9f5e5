/* The look-up-table plug-in of the viewer tests: "ivlut" rates float
 * images 20 and every other image 2; declares an integer "level", a float
 * "gain" by which it scales every value, a menu "curve", a file "table"
 * and a string "note" (which no display-converter panel shows); and each
 * time the host lets it set its values it asks for one thing only a node
 * can answer (its number of inputs) and adds one to "level". */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

static int theInstance;

static void *
testOpen(CPI_ImageDesc desc)
{
    (void)desc;
    return &theInstance;
}

static void
testClose(void *data)
{
    (void)data;
}

static int
testRate(void *data, CPI_ImageDesc desc)
{
    (void)data;
    return desc.bitsPerChannel == 32 ? 20 : 2;
}

static void
testProcess(void *data, CPI_ImageDesc desc)
{
    int inputs = 0, level = 0;
    (void)data;
    (void)desc;
    fpiGetNumInputs(&inputs);
    if (fpiGetInteger(&level, "level", 1.0f))
        fpiSetInteger(level + 1, "level", 1.0f, 0);
}

static void
testApply(void *data, float *dst, const float *src, int count, int channels)
{
    float gain = 1.0f;
    int i;
    (void)data;
    if (!fpiGetFloat(&gain, "gain", 1.0f))
        gain = 1.0f;
    for (i = 0; i < count * channels; ++i)
        dst[i] = src[i] * gain;
}

static const char *const theCurves[] = {"Linear", "Log", NULL};

static int
testInitialize(void)
{
    fpiAddInteger("level", "Level", 0, 0, 1000, 0, "", "");
    fpiAddFloat("gain", "Gain", 1.0f, 0.0f, 4.0f, 0, "", "");
    fpiAddMenu("curve", "Curve", 1, theCurves, "", "");
    fpiAddFile("table", "Table", "", "", "");
    fpiAddString("note", "Note", "", 0, 0, "", "");
    return 1;
}

static void *
testGetTable(void *data, int a, int b, int c, int d)
{
    (void)data;
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return 0;
}

static const CPI_LUTInfo theLUT = {
    "ivlut", "Viewer Test LUT", "Tests", "1.0", 0, 0, testInitialize, 0, testOpen,
    testClose, testRate, 0, testGetTable, testProcess, testApply};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterLUT(&theLUT);
}
