/*
 * The "tiff" image format: reads and writes TIFF files with libtiff, through
 * the host's device layer.
 *
 * Reading: 8-bit and 16-bit unsigned or 32-bit float samples, 1 to 4
 * channels (grey, grey and alpha, RGB, RGBA; the alpha associated or not as
 * the file's extra-sample tag says), stored in strips or tiles, contiguous
 * or in separate planes, in any of the eight orientations the Orientation
 * tag names. Rows are numbered from the top of the image. The
 * file is decoded one band at a time (a strip, or a row of tiles), and the
 * last band is kept, so that rows asked for one after the other from the
 * top decode each band once.
 *
 * Writing: the same depths and channel counts, in contiguous strips, rows
 * given from the top in one or more whole-width regions; the writer's one
 * parameter chooses the compression.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "tiff_handle.h"

/* ----------------------------------------------------------------------
 * libtiff's access to the file, through the device layer.
 */
static tmsize_t
tiffReadProc(thandle_t handle, void *buffer, tmsize_t size)
{
    TiffHandle *t = (TiffHandle *)handle;
    if (size <= 0)
        return 0;
    return (tmsize_t)imgfmt_read_fully(t->file, buffer, (int64_t)size);
}

static tmsize_t
tiffWriteProc(thandle_t handle, void *buffer, tmsize_t size)
{
    TiffHandle *t = (TiffHandle *)handle;
    tmsize_t done = 0;
    while (done < size)
    {
        int64_t wrote = fpiWrite(t->file, (const char *)buffer + done, (int64_t)(size - done));
        if (wrote <= 0)
            break;
        done += (tmsize_t)wrote;
    }
    return done;
}

static toff_t
tiffSeekProc(thandle_t handle, toff_t offset, int whence)
{
    TiffHandle *t = (TiffHandle *)handle;
    int64_t position = fpiSetPosition(t->file, (int64_t)offset, whence);
    return position < 0 ? (toff_t)-1 : (toff_t)position;
}

static int
tiffCloseProc(thandle_t handle)
{
    /* The device is closed with the handle, after libtiff is done. */
    (void)handle;
    return 0;
}

toff_t
tiffSizeProc(thandle_t handle)
{
    TiffHandle *t = (TiffHandle *)handle;
    int64_t size = 0;
    if (!fpiFileLength(t->file, &size) || size < 0)
        return 0;
    return (toff_t)size;
}

/* Files are read through the device's read function: the plug-in table
 * offers no mapping, so libtiff is told that nothing is mapped. */
static int
tiffMapProc(thandle_t handle, void **base, toff_t *size)
{
    (void)handle;
    (void)base;
    (void)size;
    return 0;
}

static void
tiffUnmapProc(thandle_t handle, void *base, toff_t size)
{
    (void)handle;
    (void)base;
    (void)size;
}

/* libtiff's errors are kept with the handle and reported once, with the
 * file's name, where the operation fails; its warnings are dropped. */
static int
tiffErrorHandler(TIFF *tif, void *user, const char *module, const char *format, va_list args)
{
    TiffHandle *t = (TiffHandle *)user;
    (void)tif;
    (void)module;
    if (t && t->libraryError[0] == '\0')
        vsnprintf(t->libraryError, sizeof(t->libraryError), format, args);
    return 1;
}

static int
tiffWarningHandler(TIFF *tif, void *user, const char *module, const char *format, va_list args)
{
    (void)tif;
    (void)user;
    (void)module;
    (void)format;
    (void)args;
    return 1;
}

/* Reports a failure inside libtiff: libtiff's own text when it gave one,
 * else `reason`. */
void
tiffReport(TiffHandle *t, const char *reason)
{
    const char *text = t->libraryError[0] ? t->libraryError : reason;
    imgfmt_error("Unable to %s TIFF file '%s': %s", t->writing ? "write" : "read", t->name, text);
    t->libraryError[0] = '\0';
}

/* Reports a failure found by the plug-in itself. */
void
tiffRefuse(TiffHandle *t, const char *reason)
{
    t->libraryError[0] = '\0';
    tiffReport(t, reason);
}

/* Reports a sound file of a kind this plug-in does not read. */
void
tiffUnsupported(TiffHandle *t, const char *reason)
{
    t->libraryError[0] = '\0';
    imgfmt_unsupported("Unable to read TIFF file '%s': %s", t->name, reason);
}

TIFF *
tiffOpenClient(TiffHandle *t, const char *mode)
{
    TIFF *tif;
    TIFFOpenOptions *options = TIFFOpenOptionsAlloc();
    if (!options)
        return NULL;
    TIFFOpenOptionsSetErrorHandlerExtR(options, tiffErrorHandler, t);
    TIFFOpenOptionsSetWarningHandlerExtR(options, tiffWarningHandler, t);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options, (tmsize_t)IMGFMT_MAX_BUFFER);
    tif = TIFFClientOpenExt(t->name, mode, (thandle_t)t, tiffReadProc, tiffWriteProc,
                            tiffSeekProc, tiffCloseProc, tiffSizeProc, tiffMapProc,
                            tiffUnmapProc, options);
    TIFFOpenOptionsFree(options);
    return tif;
}

void
tiffDestroy(TiffHandle *t)
{
    if (t->tif)
        TIFFClose(t->tif);
    if (t->file)
        fpiClose(t->file);
    imgfmt_free(t->bandData);
    imgfmt_free(t->aheadData);
    imgfmt_free(t->chunk);
    imgfmt_free(t->strip);
    imgfmt_free(t->whole);
    imgfmt_free(t);
}

TiffHandle *
tiffCreate(PI_OpenFile *file, PI_Metadata *fileData, int writing)
{
    TiffHandle *t = (TiffHandle *)imgfmt_calloc(sizeof(TiffHandle));
    if (!t)
    {
        imgfmt_error("Unable to %s TIFF file: out of memory", writing ? "write" : "read");
        fpiClose(file);
        return NULL;
    }
    t->file = file;
    t->writing = writing;
    t->band = -1;
    t->aheadFirst = -1;
    if (!fpiGetFilename(fileData, t->name, sizeof(t->name)))
        t->name[0] = '\0';
    return t;
}

static int
tiffClose(void *handle)
{
    TiffHandle *t = (TiffHandle *)handle;
    int ok = 1;
    if (!t)
        return 0;
    if (t->writing && t->tif)
    {
        if (t->failed)
            ok = 0;
        else if (t->nextRow != t->height)
        {
            char reason[IMGFMT_MESSAGE_SIZE];
            snprintf(reason, sizeof(reason), "only %u of %u rows were written",
                     (unsigned)t->nextRow, (unsigned)t->height);
            tiffRefuse(t, reason);
            ok = 0;
        }
        else if (TIFFFlush(t->tif) != 1)
        {
            tiffReport(t, "the file cannot be completed");
            ok = 0;
        }
    }
    tiffDestroy(t);
    return ok;
}

/* ----------------------------------------------------------------------
 * Registration.
 */
static int
tiffInitialize(int reading)
{
    if (!reading)
        fpiAddMenu("compression", "Compression", 0, tiffCompressionItems,
                   "How the pixels are compressed", NULL);
    return 1;
}

static int
tiffCleanup(void)
{
    return 1;
}

/* Writes whole regions. */
#define TIFF_CAPABILITIES CPI_CAP_WRITES_REGIONS

static const CPI_ImageReaderInfo theTiffFormat = {
    "tiff", "TIFF", "Vonk", "1.0", NULL, NULL,
    tiffInitialize, tiffCleanup, NULL,
    tiffOpenRead, tiffReadRegion, tiffReadRegion,
    tiffOpenWrite, tiffWriteRegion, NULL,
    tiffClose, NULL,
    TIFF_CAPABILITIES, "tif;tiff"};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterImageReader(&theTiffFormat);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    fpiUnregisterImageReader("tiff");
}
