/* The look-up-table plug-in of the display-converter tests: "dcrefuse"
 * asks its evaluation context, while the host lets it set its defaults,
 * for everything only a node can answer, and sets its integer "refused" to
 * the number of those requests that were refused (the frame-range request
 * counts only when it also gave 0 and 0). */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

static int theInstance;

static void *
refuseOpen(CPI_ImageDesc desc)
{
    (void)desc;
    return &theInstance;
}

static void
refuseClose(void *data)
{
    (void)data;
}

static void
refuseProcess(void *data, CPI_ImageDesc desc)
{
    void *blob = 0;
    int64_t size = 0;
    unsigned char flag = 0;
    int a = 0, b = 0, start = 7, end = 7, refused = 0;
    CPI_ImageDesc input = desc;
    (void)data;
    refused += !fpiSetBinary("x", 1, 0, "blob");
    refused += !fpiGetBinary(&blob, &size, &flag, "blob");
    refused += !fpiSetSequenceParmRange(1, 10);
    refused += !fpiGetSequenceParmRange(&a, &b);
    refused += !fpiIsParmUserSet("refused");
    refused += !fpiGetNumInputs(&a);
    refused += !fpiAddInput();
    refused += !fpiRemoveInput(0);
    refused += !fpiAddVarListGroup("list", "group");
    refused += !fpiRemoveVarListGroup("list", 0);
    refused += !fpiMoveVarListGroup("list", 0, 1);
    refused += !fpiGetVarListSize("list", &a);
    refused += !fpiIsInputConnected(0);
    refused += !fpiGetGlobalFrameRange(&start, &end) && start == 0 && end == 0;
    refused += !fpiGetInputContext(&input, 0, 1.0f);
    refused += !fpiGetInputFullSize(&a, &b, 0, 1.0f);
    refused += !fpiGetInputRange(&a, &b, 0);
    fpiSetFloat((float)refused, "refused", 1.0f, 0);
}

static void
refuseApply(void *data, float *dst, const float *src, int count, int channels)
{
    int i;
    (void)data;
    for (i = 0; i < count * channels; ++i)
        dst[i] = src[i];
}

static int
refuseInitialize(void)
{
    fpiAddInteger("refused", "Refused", 0, 0, 100, 0, "", "");
    return 1;
}

static void *
refuseGetTable(void *data, int a, int b, int c, int d)
{
    (void)data;
    (void)a;
    (void)b;
    (void)c;
    (void)d;
    return 0;
}

static const CPI_LUTInfo theLUT = {
    "dcrefuse", "Refuse", "Tests", "1.0", 0, 0, refuseInitialize, 0, refuseOpen,
    refuseClose, 0, 0, refuseGetTable, refuseProcess, refuseApply};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterLUT(&theLUT);
}
