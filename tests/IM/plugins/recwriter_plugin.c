/* An image-format plug-in for the tests of the image writing operation. It
 * logs every call with the file name, the image metadata and the image
 * records it is given, can fail any one call, and writes through the
 * host's file layer: "REC\n" on open, then for each image one line
 * "<width>x<height>\n" followed by the window's pixel bytes, rows top
 * first without padding.
 *   "recwriter"  one image per file;
 *   "recmulti"   declares several frames per file.
 * It also registers the file manager "plainfm", which offers neither
 * temporary names nor renaming (the host's built-in rules serve the rest).
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include "recwriter_test.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static RecwControl theControl;

CPI_EXPORT RecwControl *
recwriterControl(void)
{
    return &theControl;
}

typedef struct RecwHandle
{
    PI_OpenFile *file;
} RecwHandle;

/* Logs a call of that kind; false when it is the call that fails. */
static RecwCall *
logCall(int kind, int *ok)
{
    static RecwCall overflow;
    int n = ++theControl.calls;
    RecwCall *call = n <= RECW_MAX_CALLS ? &theControl.log[n - 1] : &overflow;
    memset(call, 0, sizeof(*call));
    call->kind = kind;
    *ok = theControl.failAt != n;
    return call;
}

static int
recInitialize(int reading)
{
    (void)reading;
    return 1;
}

static int
recCleanup(void)
{
    return 1;
}

static void *
recOpenWrite(PI_Metadata *file, PI_Metadata *info)
{
    int ok;
    RecwCall *call = logCall(RECW_OPEN, &ok);
    int *w = call->info;
    RecwHandle *handle;
    if (!fpiGetFilename(file, call->file, RECW_NAME_SIZE))
        call->file[0] = '\0';
    if (!fpiGetMetaString(info, "IMG_FORMAT", call->format, (int)sizeof(call->format)))
        call->format[0] = '\0';
    fpiGetImageSize(info, &w[0], &w[1], &w[2], &w[3], &w[4], &w[5]);
    fpiGetImageChannels(info, &w[6]);
    fpiGetImageBitDepth(info, &w[7]);
    fpiGetImageRangeStart(info, &w[8]);
    fpiGetImageRangeEnd(info, &w[9]);
    fpiGetImageRangeIncr(info, &w[10]);
    if (!fpiGetMetaInt32(info, "IMG_ISPREMULT", &w[11]))
        w[11] = -1;
    if (!ok)
        return NULL;
    handle = (RecwHandle *)calloc(1, sizeof(RecwHandle));
    if (!handle)
        return NULL;
    handle->file = fpiOpen(file);
    if (!handle->file || fpiWrite(handle->file, "REC\n", 4) != 4)
    {
        if (handle->file)
            fpiClose(handle->file);
        free(handle);
        return NULL;
    }
    return handle;
}

static int
recWriteRegion(void *data, CPI_Image *image)
{
    RecwHandle *handle = (RecwHandle *)data;
    int ok, bytes, y;
    char line[64];
    size_t row, stride;
    RecwCall *call = logCall(RECW_WRITE, &ok);
    call->image = *image;
    if (!ok || !handle || !image->data)
        return 0;
    bytes = image->bitsPerChannel / 8;
    snprintf(line, sizeof(line), "%dx%d\n", image->width, image->height);
    if (fpiWrite(handle->file, line, (int64_t)strlen(line)) != (int64_t)strlen(line))
        return 0;
    row = (size_t)image->width * (size_t)image->channels * (size_t)bytes;
    stride = (size_t)(image->width + image->rowPadding) * (size_t)image->channels * (size_t)bytes;
    for (y = 0; y < image->height; ++y)
    {
        const char *p = (const char *)image->data + stride * (size_t)y;
        if (fpiWrite(handle->file, p, (int64_t)row) != (int64_t)row)
            return 0;
    }
    return 1;
}

static int
recSetFrame(void *data, int frame)
{
    int ok;
    RecwCall *call = logCall(RECW_FRAME, &ok);
    (void)data;
    call->frame = frame;
    return ok;
}

static int
recClose(void *data)
{
    RecwHandle *handle = (RecwHandle *)data;
    int ok;
    logCall(RECW_CLOSE, &ok);
    if (handle)
    {
        fpiClose(handle->file);
        free(handle);
    }
    return ok;
}

static const CPI_ImageReaderInfo theSingle = {
    "recwriter", "Recording writer", "Tests", "1.0", NULL, NULL,
    recInitialize, recCleanup, NULL,
    NULL, NULL, NULL,
    recOpenWrite, recWriteRegion, NULL,
    recClose, recSetFrame,
    1u << 9, "rec"};

static const CPI_ImageReaderInfo theMulti = {
    "recmulti", "Recording writer of several frames", "Tests", "1.0", NULL, NULL,
    recInitialize, recCleanup, NULL,
    NULL, NULL, NULL,
    recOpenWrite, recWriteRegion, NULL,
    recClose, recSetFrame,
    (1u << 9) | (1u << 7), "recm"};

static int
plainList(void *data, PI_FileIDList *directories, PI_FileIDList *files, const char *path,
          int flags, CPI_FileFilterFunc filter)
{
    (void)data, (void)directories, (void)files, (void)path, (void)flags, (void)filter;
    return 0;
}

static PI_Metadata *
plainMetadata(void *data, const char *name, float time)
{
    PI_Metadata *metadata = fpiCreateMetadata();
    (void)data, (void)time;
    if (metadata)
        fpiSetFilename(metadata, name);
    return metadata;
}

static const CPI_FileManagerInfo thePlainFM = {
    "plainfm", "File manager without temporary names", "Tests", "1.0", NULL, NULL,
    NULL, NULL, plainList, plainMetadata,
    NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterImageReader(&theSingle) && fpiRegisterImageReader(&theMulti) &&
           fpiRegisterFileManager(&thePlainFM);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    fpiUnregisterImageReader("recwriter");
    fpiUnregisterImageReader("recmulti");
    fpiUnregisterFileManager("plainfm");
}
