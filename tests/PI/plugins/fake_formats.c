/*
 * A test plug-in of file formats: four image readers, two curve formats and
 * two file importers. None reads a real format; each records its name in
 * the file's metadata entry "TRIED" when it is tried, and accepts the file
 * only when the entry "ACCEPT" names it, so that the tests see the order in
 * which candidates are tried. A rejecting reader raises an error first.
 *
 *   reader    extensions   capability bits     trial priority
 *   rdA       tif;tiff     0                   2
 *   rdB       TIF          15                  1
 *   rdC       png          15, 16              0
 *   rdD       exr          0                   2
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <string.h>

static void
noteTried(PI_Metadata *file, const char *me)
{
    char tried[1024] = "";
    fpiGetMetaString(file, "TRIED", tried, sizeof(tried));
    if (tried[0])
        strncat(tried, " ", sizeof(tried) - strlen(tried) - 1);
    strncat(tried, me, sizeof(tried) - strlen(tried) - 1);
    fpiSetMetaString(file, "TRIED", tried);
}

static int
accepts(PI_Metadata *file, const char *me)
{
    char accept[64] = "";
    fpiGetMetaString(file, "ACCEPT", accept, sizeof(accept));
    return strcmp(accept, me) == 0;
}

/* The accepting reader reads the first bytes through the device the file
 * manager named, and reports them with its name. */
static void *
openImage(const char *me, PI_Metadata *file, PI_Metadata *info)
{
    char head[16] = "";
    PI_OpenFile *opened;
    noteTried(file, me);
    if (!accepts(file, me))
    {
        fpiError("rejected");
        return 0;
    }
    opened = fpiOpen(file);
    if (opened)
    {
        fpiRead(opened, head, sizeof(head) - 1);
        fpiClose(opened);
    }
    fpiSetMetaString(info, "READER", me);
    fpiSetMetaString(info, "HEAD", head);
    return (void *)me;
}

static void *openA(PI_Metadata *file, PI_Metadata *info) { return openImage("rdA", file, info); }
static void *openB(PI_Metadata *file, PI_Metadata *info) { return openImage("rdB", file, info); }
static void *openC(PI_Metadata *file, PI_Metadata *info) { return openImage("rdC", file, info); }
static void *openD(PI_Metadata *file, PI_Metadata *info) { return openImage("rdD", file, info); }

static int initReader(int reading) { (void)reading; return 1; }
static int cleanupReader(void) { return 1; }
static int closeReader(void *handle) { return handle != 0; }

static int
registerReader(const char *name, void *(*open)(PI_Metadata *, PI_Metadata *),
               unsigned capabilities, const char *extensions)
{
    CPI_ImageReaderInfo info;
    memset(&info, 0, sizeof(info));
    info.name = name;
    info.label = name;
    info.initialize = initReader;
    info.cleanup = cleanupReader;
    info.openRead = open;
    info.close = closeReader;
    info.capabilities = capabilities ? capabilities : 1u;
    info.extensions = extensions;
    return fpiRegisterImageReader(&info);
}

/* Curve formats: the accepting one lists two curves. */
static void *
openCurves(const char *me, PI_Metadata *file, PI_CurveIDList *ids)
{
    noteTried(file, me);
    fpiAddCurveIDToList(ids, me);
    if (!accepts(file, me))
        return 0;
    fpiAddCurveIDToList(ids, "c2");
    return (void *)me;
}

static void *openCrvA(PI_Metadata *file, PI_CurveIDList *ids) { return openCurves("crvA", file, ids); }
static void *openCrvB(PI_Metadata *file, PI_CurveIDList *ids) { return openCurves("crvB", file, ids); }
static int initCurves(void) { return 1; }
static int closeCurves(void *handle) { return handle != 0; }

static int
registerCurves(const char *name, void *(*open)(PI_Metadata *, PI_CurveIDList *),
               const char *extensions)
{
    CPI_CurveIOInfo info;
    memset(&info, 0, sizeof(info));
    info.name = name;
    info.label = name;
    info.initialize = initCurves;
    info.cleanup = initCurves;
    info.openImport = open;
    info.close = closeCurves;
    info.extensions = extensions;
    return fpiRegisterCurveIO(&info);
}

/* Importers recognise a file by its first four bytes. */
static int
startsWith(PI_OpenFile *file, const char *magic)
{
    char head[4];
    return fpiRead(file, head, 4) == 4 && memcmp(head, magic, 4) == 0;
}

static int canImportA(void *value, PI_OpenFile *file) { (void)value; return startsWith(file, "AAAA"); }
static int canImportB(void *value, PI_OpenFile *file) { (void)value; return startsWith(file, "BBBB"); }
/* The import reads the file from its start again. */
static int importB(void *value, PI_OpenFile *file) { (void)value; return startsWith(file, "BBBB"); }
static int initImporter(void) { return 1; }

static int
registerImporter(const char *name, int (*test)(void *, PI_OpenFile *), const char *extensions)
{
    CPI_FileImporterInfo info;
    memset(&info, 0, sizeof(info));
    info.name = name;
    info.label = name;
    info.initialize = initImporter;
    info.cleanup = initImporter;
    info.canImport = test;
    info.import = importB;
    info.extensions = extensions;
    return fpiRegisterFileImporter(&info);
}

CPI_EXPORT int
rpiPluginInit(void)
{
    return registerReader("rdA", openA, 0, "tif;tiff") &&
           registerReader("rdB", openB, 1u << 15, "TIF") &&
           registerReader("rdC", openC, (1u << 15) | (1u << 16), "png") &&
           registerReader("rdD", openD, 0, "exr") && registerCurves("crvA", openCrvA, "crv") &&
           registerCurves("crvB", openCrvB, "crv;kc") &&
           registerImporter("impA", canImportA, "imp") &&
           registerImporter("impB", canImportB, "imp");
}
