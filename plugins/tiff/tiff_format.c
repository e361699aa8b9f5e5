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
#include "vonk_plugin.h"

#include "imgfmt_common.h"
#include "tiff_pieces.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <tiffio.h>

/* Rows per strip of a written file aim at strips of about this size. */
#define TIFF_WRITE_STRIP_BYTES (256 * 1024)
/* The strips or tiles coded at once on the worker pool hold about this
 * many bytes, compressed and not, so that memory stays near one frame. */
#define TIFF_BATCH_BYTES ((uint64_t)64 << 20)
/* and are at most this many, unless one row of tiles holds more. */
#define TIFF_BATCH_PIECES 4096
/* Past this many bytes of pixels a written file is a BigTIFF. */
#define TIFF_CLASSIC_LIMIT ((uint64_t)0xF0000000u)

typedef struct TiffHandle
{
    PI_OpenFile *file;
    TIFF *tif;
    int writing;
    char name[IMGFMT_NAME_SIZE];
    /* The first libtiff error since the last report. */
    char libraryError[IMGFMT_MESSAGE_SIZE];

    uint32_t width;
    uint32_t height;
    int channels;
    int bits;
    size_t sampleBytes;
    size_t pixelBytes;
    size_t rowBytes;

    /* Reading: bands are strips, or rows of tiles. */
    int tiled;
    int separate;
    uint32_t bandRows;
    uint32_t tileWidth;
    uint32_t tileHeight;
    /* Deflate pieces in this machine's byte order are decoded on the
     * worker pool, with this predictor. */
    int pieces;
    int predictor;
    int64_t band;             /* the band held in bandData, -1 for none */
    unsigned char *bandData;  /* rowBytes * bandRows, made by the first read */
    /* Deflate pieces read a row at a time: the bands aheadFirst to
     * aheadFirst + aheadCount - 1, decoded together on the worker pool
     * into aheadData (aheadBands bands' worth). */
    int64_t aheadFirst;
    uint32_t aheadCount;
    uint32_t aheadBands;
    unsigned char *aheadData;
    unsigned char *chunk;     /* one tile, or one strip of one plane */
    /* The Orientation tag: 1 keeps the stored rows and columns; any other
     * value has the image decoded whole, in stored order, and the requests
     * mapped onto it. 5 to 8 swap the width and height. */
    int orientation;
    unsigned char *whole;     /* rowBytes * height, stored order */
    tmsize_t chunkSize;

    /* Writing. */
    int failed;
    int uncompressed; /* strips are stored as given, in this machine's order */
    /* Deflate strips are encoded on the worker pool (pieces is set). */
    uint32_t rowsPerStrip;
    uint32_t nextRow;
    unsigned char *strip; /* rowBytes * rowsPerStrip */
} TiffHandle;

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

static toff_t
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
static void
tiffReport(TiffHandle *t, const char *reason)
{
    const char *text = t->libraryError[0] ? t->libraryError : reason;
    imgfmt_error("Unable to %s TIFF file '%s': %s", t->writing ? "write" : "read", t->name, text);
    t->libraryError[0] = '\0';
}

/* Reports a failure found by the plug-in itself. */
static void
tiffRefuse(TiffHandle *t, const char *reason)
{
    t->libraryError[0] = '\0';
    tiffReport(t, reason);
}

/* Reports a sound file of a kind this plug-in does not read. */
static void
tiffUnsupported(TiffHandle *t, const char *reason)
{
    t->libraryError[0] = '\0';
    imgfmt_unsupported("Unable to read TIFF file '%s': %s", t->name, reason);
}

static TIFF *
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

static void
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

static TiffHandle *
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

/* ----------------------------------------------------------------------
 * Reading.
 */

/* The files warned about so far, by a hash of their names, so that the
 * warning of a many-page file is given once however many frames read it.
 * Past the table's size every further file is warned about each time. */
#define TIFF_WARNED_FILES 1024
static uint64_t theWarnedFiles[TIFF_WARNED_FILES];
static int theWarnedCount;
static pthread_mutex_t theWarnedLock = PTHREAD_MUTEX_INITIALIZER;

/* 1 the first time it is asked about the file name. */
static int
tiffFirstWarning(const char *name)
{
    uint64_t hash = 14695981039346656037ull;
    int i, first = 1;
    for (; *name; ++name)
        hash = (hash ^ (unsigned char)*name) * 1099511628211ull;
    pthread_mutex_lock(&theWarnedLock);
    for (i = 0; i < theWarnedCount && first; ++i)
        first = theWarnedFiles[i] != hash;
    if (first && theWarnedCount < TIFF_WARNED_FILES)
        theWarnedFiles[theWarnedCount++] = hash;
    pthread_mutex_unlock(&theWarnedLock);
    return first;
}

/* The classic and big TIFF headers, in both byte orders. */
static int
tiffIsMagic(const unsigned char *bytes)
{
    if (bytes[0] == 'I' && bytes[1] == 'I')
        return (bytes[2] == 42 || bytes[2] == 43) && bytes[3] == 0;
    if (bytes[0] == 'M' && bytes[1] == 'M')
        return bytes[2] == 0 && (bytes[3] == 42 || bytes[3] == 43);
    return 0;
}

/* Checks that every strip or tile the directory declares lies inside the
 * file: libtiff sizes its read buffer by a strip's or tile's byte count, so
 * a count the file cannot hold is refused before anything is read. */
static int
tiffCheckStriles(TiffHandle *t)
{
    TIFF *tif = t->tif;
    const uint64_t size = (uint64_t)tiffSizeProc((thandle_t)t);
    const uint32_t count = t->tiled ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    uint32_t i;
    /* A device that cannot tell the file's length leaves libtiff's own
     * limit as the only bound. */
    if (size == 0)
        return 1;
    for (i = 0; i < count; ++i)
    {
        int error = 0;
        const uint64_t offset = TIFFGetStrileOffsetWithErr(tif, i, &error);
        const uint64_t bytes = error ? 0 : TIFFGetStrileByteCountWithErr(tif, i, &error);
        if (error || offset > size || bytes > size - offset)
        {
            char reason[IMGFMT_MESSAGE_SIZE];
            snprintf(reason, sizeof(reason),
                     "the file is damaged: its %s %u declares %llu bytes at byte %llu, past the "
                     "end of the file's %llu bytes",
                     t->tiled ? "tile" : "strip", (unsigned)i, (unsigned long long)bytes,
                     (unsigned long long)offset, (unsigned long long)size);
            if (error)
                snprintf(reason, sizeof(reason),
                         "the file is damaged: the place of its %s %u cannot be read",
                         t->tiled ? "tile" : "strip", (unsigned)i);
            tiffRefuse(t, reason);
            return 0;
        }
    }
    return 1;
}

/* The name a user knows for a photometric interpretation this reader
 * does not read; null for those it reads. */
static const char *
tiffPhotometricName(uint16_t photometric, uint16_t compression)
{
    switch (photometric)
    {
    case PHOTOMETRIC_MINISWHITE:
        return "min-is-white grey";
    case PHOTOMETRIC_PALETTE:
        return "palette colour";
    case PHOTOMETRIC_MASK:
        return "a transparency mask";
    case PHOTOMETRIC_SEPARATED:
        return "CMYK (separated) colour";
    case PHOTOMETRIC_YCBCR:
        return compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG
                   ? "YCbCr JPEG"
                   : "YCbCr colour";
    case PHOTOMETRIC_CIELAB:
        return "CIE L*a*b* colour";
    case PHOTOMETRIC_ICCLAB:
        return "ICC L*a*b* colour";
    case PHOTOMETRIC_ITULAB:
        return "ITU L*a*b* colour";
    case PHOTOMETRIC_CFA:
        return "a colour filter array";
    case PHOTOMETRIC_LOGL:
        return "LogL colour";
    case PHOTOMETRIC_LOGLUV:
        return "LogLuv colour";
    default:
        return NULL;
    }
}

/* The kind of samples a user knows for a depth and sample format this
 * reader does not read, written into `kind`. */
static void
tiffSampleName(char *kind, size_t size, uint16_t bits, uint16_t format)
{
    switch (format)
    {
    case SAMPLEFORMAT_UINT:
    case SAMPLEFORMAT_VOID:
        snprintf(kind, size, "%u-bit samples", (unsigned)bits);
        break;
    case SAMPLEFORMAT_INT:
        snprintf(kind, size, "signed integer samples of %u bits", (unsigned)bits);
        break;
    case SAMPLEFORMAT_IEEEFP:
        if (bits == 16)
            snprintf(kind, size, "half float samples");
        else if (bits == 64)
            snprintf(kind, size, "double float samples");
        else
            snprintf(kind, size, "%u-bit float samples", (unsigned)bits);
        break;
    case SAMPLEFORMAT_COMPLEXINT:
        snprintf(kind, size, "complex integer samples of %u bits", (unsigned)bits);
        break;
    case SAMPLEFORMAT_COMPLEXIEEEFP:
        snprintf(kind, size, "complex float samples of %u bits", (unsigned)bits);
        break;
    default:
        snprintf(kind, size, "%u-bit samples of an unknown sample format", (unsigned)bits);
        break;
    }
}

/* Checks the image's kind against what this reader reads: 8-bit and
 * 16-bit unsigned or 32-bit float samples, grey (and alpha) or RGB (and
 * alpha). For any other kind the reason names it as a user knows it, with
 * the file's codes in brackets, and 0 is answered. */
static int
tiffDescribeKind(char *reason, size_t size, uint16_t photometric, uint16_t samples,
                 uint16_t bits, uint16_t format, uint16_t compression)
{
    const char *colour = tiffPhotometricName(photometric, compression);
    if (!(((bits == 8 || bits == 16) &&
           (format == SAMPLEFORMAT_UINT || format == SAMPLEFORMAT_VOID)) ||
          (bits == 32 && format == SAMPLEFORMAT_IEEEFP)))
    {
        char kind[128];
        tiffSampleName(kind, sizeof(kind), bits, format);
        snprintf(reason, size, "%s are not supported (bits per sample %u, sample format %u)",
                 kind, (unsigned)bits, (unsigned)format);
        return 0;
    }
    if (colour)
    {
        if (photometric == PHOTOMETRIC_YCBCR &&
            (compression == COMPRESSION_JPEG || compression == COMPRESSION_OJPEG))
            snprintf(reason, size,
                     "%s is not supported (photometric interpretation %u, compression %u)",
                     colour, (unsigned)photometric, (unsigned)compression);
        else
            snprintf(reason, size, "%s is not supported (photometric interpretation %u)", colour,
                     (unsigned)photometric);
        return 0;
    }
    if (samples < 1 || samples > 4)
    {
        snprintf(reason, size, "%u samples per pixel are not supported", (unsigned)samples);
        return 0;
    }
    if (photometric == PHOTOMETRIC_MINISBLACK && samples > 2)
    {
        snprintf(reason, size,
                 "grey with %u samples per pixel is not supported (photometric interpretation "
                 "%u)",
                 (unsigned)samples, (unsigned)photometric);
        return 0;
    }
    if (photometric == PHOTOMETRIC_RGB && samples < 3)
    {
        snprintf(reason, size,
                 "RGB with %u samples per pixel is not supported (photometric interpretation %u)",
                 (unsigned)samples, (unsigned)photometric);
        return 0;
    }
    if (photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_RGB)
    {
        snprintf(reason, size, "photometric interpretation %u is not supported",
                 (unsigned)photometric);
        return 0;
    }
    return 1;
}

/* Reads the directory's description and checks that it is one this reader
 * handles and that its sizes are within bounds; sets up the band buffers. */
static int
tiffDescribe(TiffHandle *t, int *associatedAlpha)
{
    TIFF *tif = t->tif;
    char reason[IMGFMT_MESSAGE_SIZE];
    uint32_t width = 0, height = 0;
    uint16_t samples = 1, bits = 1, format = SAMPLEFORMAT_UINT;
    uint16_t planar = PLANARCONFIG_CONTIG, photometric = 0, compression = COMPRESSION_NONE;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint64_t bandBytes;

    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
    {
        tiffReport(t, "the image has no size");
        return 0;
    }
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &orientation);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric))
        photometric = samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;

    reason[0] = '\0';
    if (width < 1 || height < 1)
        snprintf(reason, sizeof(reason), "the image size %ux%u is out of range", (unsigned)width,
                 (unsigned)height);
    else if (planar != PLANARCONFIG_CONTIG && planar != PLANARCONFIG_SEPARATE)
        snprintf(reason, sizeof(reason), "planar configuration %u is not supported",
                 (unsigned)planar);
    else if (orientation < ORIENTATION_TOPLEFT || orientation > ORIENTATION_LEFTBOT)
        snprintf(reason, sizeof(reason), "the Orientation tag (274) has the value %u, not 1 to 8",
                 (unsigned)orientation);
    if (reason[0])
    {
        tiffRefuse(t, reason);
        return 0;
    }
    /* The rest describe sound files of kinds this reader does not read. */
    if (width > IMGFMT_MAX_DIMENSION || height > IMGFMT_MAX_DIMENSION)
        snprintf(reason, sizeof(reason),
                 "the image size %ux%u passes this reader's limit of %u pixels in width or "
                 "height",
                 (unsigned)width, (unsigned)height, (unsigned)IMGFMT_MAX_DIMENSION);
    else if (!tiffDescribeKind(reason, sizeof(reason), photometric, samples, bits, format,
                               compression))
        ;
    else if (!TIFFIsCODECConfigured(compression))
        snprintf(reason, sizeof(reason), "compression %u is not supported",
                 (unsigned)compression);
    if (reason[0])
    {
        tiffUnsupported(t, reason);
        return 0;
    }

    t->width = width;
    t->height = height;
    t->channels = samples;
    t->bits = bits;
    t->sampleBytes = (size_t)imgfmt_sample_bytes(bits);
    t->pixelBytes = t->sampleBytes * samples;
    t->rowBytes = t->pixelBytes * width;
    t->separate = planar == PLANARCONFIG_SEPARATE && samples > 1;
    t->tiled = TIFFIsTiled(tif);
    t->orientation = orientation;
    if (orientation != ORIENTATION_TOPLEFT &&
        imgfmt_product(t->rowBytes, height, 1, 1) > IMGFMT_MAX_BUFFER)
    {
        snprintf(reason, sizeof(reason),
                 "the Orientation tag (274) has the value %u, read only for images of at most "
                 "%llu bytes",
                 (unsigned)orientation, (unsigned long long)IMGFMT_MAX_BUFFER);
        tiffUnsupported(t, reason);
        return 0;
    }

    *associatedAlpha = 0;
    if (samples == 2 || samples == 4)
    {
        uint16_t count = 0;
        uint16_t *kinds = NULL;
        if (TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count > 0 && kinds)
            *associatedAlpha = kinds[0] == EXTRASAMPLE_ASSOCALPHA;
    }

    if (t->tiled)
    {
        uint32_t tileWidth = 0, tileHeight = 0;
        if (!TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tileWidth) ||
            !TIFFGetField(tif, TIFFTAG_TILELENGTH, &tileHeight) || tileWidth == 0 ||
            tileHeight == 0)
        {
            tiffReport(t, "the tile size is missing");
            return 0;
        }
        t->tileWidth = tileWidth;
        t->tileHeight = tileHeight;
        t->bandRows = tileHeight < height ? tileHeight : height;
        t->chunkSize = TIFFTileSize(tif);
    }
    else
    {
        uint32_t rows = 0;
        TIFFGetFieldDefaulted(tif, TIFFTAG_ROWSPERSTRIP, &rows);
        t->bandRows = rows == 0 || rows > height ? height : rows;
        t->chunkSize = t->separate ? TIFFStripSize(tif) : 0;
    }

    if (!tiffCheckStriles(t))
        return 0;

    /* Deflate strips and tiles stored as this machine stores samples, with
     * a predictor for their depth, are decoded here on the worker pool;
     * libtiff reads every other kind. */
    {
        uint16_t predictor = PREDICTOR_NONE, fill = FILLORDER_MSB2LSB;
        if (compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE)
            TIFFGetFieldDefaulted(tif, TIFFTAG_PREDICTOR, &predictor);
        TIFFGetFieldDefaulted(tif, TIFFTAG_FILLORDER, &fill);
        t->predictor = predictor;
        t->pieces = (compression == COMPRESSION_ADOBE_DEFLATE ||
                     compression == COMPRESSION_DEFLATE) &&
                    !TIFFIsByteSwapped(tif) && tiffPiecesNativeLittle() &&
                    fill == FILLORDER_MSB2LSB &&
                    (predictor == PREDICTOR_NONE ||
                     (predictor == PREDICTOR_HORIZONTAL && bits != 32) ||
                     (predictor == PREDICTOR_FLOATINGPOINT && bits == 32));
    }

    /* Every size below comes from the file: check it before it sizes a
     * buffer. A tile row holds whole tiles' worth of columns only up to
     * the image width; the rest of each tile is dropped. */
    bandBytes = imgfmt_product(t->rowBytes, t->bandRows, 1, 1);
    if (bandBytes > IMGFMT_MAX_BUFFER ||
        ((t->tiled || t->separate) &&
         (t->chunkSize <= 0 || (uint64_t)t->chunkSize > IMGFMT_MAX_BUFFER)))
    {
        tiffRefuse(t, t->tiled ? "the tiles are too large" : "the strips are too large");
        return 0;
    }
    /* The buffers are made by the first read: opening a file takes the
     * memory of its header alone. */
    return 1;
}

static void *
tiffOpenRead(PI_Metadata *fileData, PI_Metadata *info)
{
    unsigned char magic[4];
    TiffHandle *t;
    int associatedAlpha = 0;
    PI_OpenFile *file = fpiOpen(fileData);
    if (!file)
        return NULL;
    /* A file of another format is turned down without a word. */
    if (imgfmt_read_fully(file, magic, 4) != 4 || !tiffIsMagic(magic))
    {
        fpiClose(file);
        return NULL;
    }
    t = tiffCreate(file, fileData, 0);
    if (!t)
        return NULL;
    if (fpiSetPosition(file, 0, 0) != 0)
    {
        tiffReport(t, "the file cannot be read from its start");
        tiffDestroy(t);
        return NULL;
    }
    t->tif = tiffOpenClient(t, "r");
    if (!t->tif)
    {
        tiffReport(t, "the file cannot be opened");
        tiffDestroy(t);
        return NULL;
    }
    if (!tiffDescribe(t, &associatedAlpha))
    {
        tiffDestroy(t);
        return NULL;
    }
    if (!TIFFLastDirectory(t->tif) && tiffFirstWarning(t->name))
        imgfmt_warning("TIFF file '%s' holds more than one page: only the first is read, for "
                       "every frame",
                       t->name);
    if (t->orientation >= ORIENTATION_LEFTTOP)
        fpiSetImageSize(info, (int)t->height, (int)t->width, (int)t->height, (int)t->width, 0, 0);
    else
        fpiSetImageSize(info, (int)t->width, (int)t->height, (int)t->width, (int)t->height, 0, 0);
    fpiSetImageChannels(info, t->channels);
    fpiSetImageBitDepth(info, t->bits);
    fpiSetImageIsPremultiplied(info, associatedAlpha);
    return t;
}

/* Spreads `count` samples of one plane into every pixel of an interleaved
 * row. */
static void
tiffInterleave(unsigned char *pixels, size_t pixelBytes, const unsigned char *plane,
               size_t sampleBytes, uint32_t count)
{
    uint32_t i;
    for (i = 0; i < count; ++i)
        memcpy(pixels + i * pixelBytes, plane + i * sampleBytes, sampleBytes);
}

static int
tiffReadStripBand(TiffHandle *t, uint32_t band, uint32_t firstRow, uint32_t rows,
                  unsigned char *target)
{
    if (!t->separate)
    {
        tmsize_t want = (tmsize_t)(t->rowBytes * rows);
        return TIFFReadEncodedStrip(t->tif, band, target, want) == want;
    }
    else
    {
        tmsize_t want = (tmsize_t)(t->sampleBytes * t->width * rows);
        int s;
        uint32_t r;
        if (want > t->chunkSize)
            return 0;
        for (s = 0; s < t->channels; ++s)
        {
            uint32_t strip = TIFFComputeStrip(t->tif, firstRow, (uint16_t)s);
            if (TIFFReadEncodedStrip(t->tif, strip, t->chunk, want) != want)
                return 0;
            for (r = 0; r < rows; ++r)
                tiffInterleave(target + r * t->rowBytes + s * t->sampleBytes, t->pixelBytes,
                               t->chunk + (size_t)r * t->width * t->sampleBytes, t->sampleBytes,
                               t->width);
        }
        return 1;
    }
}

static int
tiffReadTileBand(TiffHandle *t, uint32_t firstRow, uint32_t rows, unsigned char *target)
{
    int planes = t->separate ? t->channels : 1;
    size_t tilePixelBytes = t->separate ? t->sampleBytes : t->pixelBytes;
    size_t tileRowBytes = tilePixelBytes * t->tileWidth;
    uint32_t column;
    for (column = 0; column < t->width; column += t->tileWidth)
    {
        uint32_t columns = t->width - column < t->tileWidth ? t->width - column : t->tileWidth;
        int s;
        uint32_t r;
        /* A tile holds tileHeight rows; fewer than `rows` means the file's
         * tile size is not what libtiff computed. */
        if ((uint64_t)tileRowBytes * rows > (uint64_t)t->chunkSize)
            return 0;
        for (s = 0; s < planes; ++s)
        {
            uint32_t tile = TIFFComputeTile(t->tif, column, firstRow, 0, (uint16_t)s);
            if (TIFFReadEncodedTile(t->tif, tile, t->chunk, t->chunkSize) != t->chunkSize)
                return 0;
            for (r = 0; r < rows; ++r)
            {
                unsigned char *to = target + r * t->rowBytes + column * t->pixelBytes;
                const unsigned char *from = t->chunk + r * tileRowBytes;
                if (t->separate)
                    tiffInterleave(to + s * t->sampleBytes, t->pixelBytes, from, t->sampleBytes,
                                   columns);
                else
                    memcpy(to, from, columns * t->pixelBytes);
            }
        }
    }
    return 1;
}

/* Decodes band `band` into `target` (rowBytes per row), or into the band
 * buffer when `target` is null. */
static int
tiffLoadBand(TiffHandle *t, uint32_t band, unsigned char *target)
{
    uint32_t firstRow = band * t->bandRows;
    uint32_t rows = t->height - firstRow < t->bandRows ? t->height - firstRow : t->bandRows;
    int ok;
    if (!target)
    {
        if (t->band == (int64_t)band)
            return 1;
        t->band = -1;
        if (!t->bandData)
            t->bandData =
                (unsigned char *)imgfmt_alloc(imgfmt_product(t->rowBytes, t->bandRows, 1, 1));
        target = t->bandData;
    }
    if (t->chunkSize > 0 && !t->chunk)
        t->chunk = (unsigned char *)imgfmt_alloc((uint64_t)t->chunkSize);
    if (!target || (t->chunkSize > 0 && !t->chunk))
    {
        tiffRefuse(t, "out of memory");
        return 0;
    }
    ok = t->tiled ? tiffReadTileBand(t, firstRow, rows, target)
                  : tiffReadStripBand(t, band, firstRow, rows, target);
    if (!ok)
    {
        char reason[IMGFMT_MESSAGE_SIZE];
        snprintf(reason, sizeof(reason), "rows %u to %u cannot be decoded", (unsigned)firstRow,
                 (unsigned)(firstRow + rows - 1));
        tiffReport(t, reason);
        return 0;
    }
    if (target == t->bandData)
        t->band = band;
    return 1;
}

/* Decodes one batch of pieces: reads their bytes one after the other (a
 * libtiff handle serves one thread), then decodes them on the worker
 * pool. */
static int
tiffDecodeBatch(TiffHandle *t, const TiffPieceLayout *layout, TiffReadPiece *pieces,
                const uint32_t *indices, int count, uint64_t rawBytes, uint64_t decodedBytes)
{
    unsigned char *raw = (unsigned char *)imgfmt_alloc(rawBytes ? rawBytes : 1);
    unsigned char *decoded = decodedBytes ? (unsigned char *)imgfmt_alloc(decodedBytes) : NULL;
    unsigned char *nextRaw = raw, *nextDecoded = decoded;
    int i, ok = raw && (decoded || !decodedBytes);
    for (i = 0; ok && i < count; ++i)
    {
        TiffReadPiece *p = &pieces[i];
        const tmsize_t want = (tmsize_t)p->rawBytes;
        p->raw = nextRaw;
        nextRaw += p->rawBytes;
        if (!p->decoded)
        {
            p->decoded = nextDecoded;
            nextDecoded += layout->rowBytes * p->storedRows;
        }
        if (want > 0)
            ok = (t->tiled ? TIFFReadRawTile(t->tif, indices[i], (void *)p->raw, want)
                           : TIFFReadRawStrip(t->tif, indices[i], (void *)p->raw, want)) == want;
    }
    if (!raw || (decodedBytes && !decoded))
        snprintf(t->libraryError, sizeof(t->libraryError), "out of memory");
    else if (ok)
        ok = tiffDecodePieces(layout, pieces, count);
    imgfmt_free(raw);
    imgfmt_free(decoded);
    return ok;
}

/* Decodes the rows firstRow to endRow - 1, columns x to x + width - 1,
 * into target (stride bytes a row), a batch of strips or tiles at a time
 * on the worker pool. Whole strips of whole packed rows are decoded
 * straight into the target. */
static int
tiffDecodeWindow(TiffHandle *t, uint32_t firstRow, uint32_t endRow, uint32_t x, uint32_t width,
                 unsigned char *target, size_t stride)
{
    const int planes = t->separate ? t->channels : 1;
    const uint32_t pieceWidth = t->tiled ? t->tileWidth : t->width;
    const uint32_t storedRows = t->tiled ? t->tileHeight : t->bandRows;
    const uint32_t across = t->tiled ? (t->width + t->tileWidth - 1) / t->tileWidth : 1;
    const uint32_t firstBand = firstRow / t->bandRows, endBand = (endRow - 1) / t->bandRows + 1;
    const uint64_t perBand = (uint64_t)across * (uint64_t)planes;
    const uint64_t capacity = perBand > TIFF_BATCH_PIECES ? perBand : TIFF_BATCH_PIECES;
    TiffPieceLayout layout;
    TiffReadPiece *pieces;
    uint32_t *indices;
    uint32_t band, batchStart = firstBand;
    uint64_t rawBytes = 0, decodedBytes = 0;
    int count = 0, ok = 1;

    layout.samples = t->separate ? 1 : t->channels;
    layout.sampleBytes = (int)t->sampleBytes;
    layout.rowBytes = (size_t)pieceWidth * (size_t)layout.samples * t->sampleBytes;
    layout.predictor = t->predictor;
    pieces = (TiffReadPiece *)imgfmt_alloc(capacity * sizeof(TiffReadPiece));
    indices = (uint32_t *)imgfmt_alloc(capacity * sizeof(uint32_t));
    if (!pieces || !indices)
    {
        imgfmt_free(pieces);
        imgfmt_free(indices);
        tiffRefuse(t, "out of memory");
        return 0;
    }
    for (band = firstBand; ok && band < endBand; ++band)
    {
        const uint32_t bandStart = band * t->bandRows;
        const uint32_t bandEnd =
            t->height - bandStart < t->bandRows ? t->height : bandStart + t->bandRows;
        const uint32_t r0 = firstRow > bandStart ? firstRow : bandStart;
        const uint32_t r1 = endRow < bandEnd ? endRow : bandEnd;
        uint32_t column;
        int s;
        if ((uint64_t)count + perBand > capacity)
        {
            ok = tiffDecodeBatch(t, &layout, pieces, indices, count, rawBytes, decodedBytes);
            batchStart = band;
            count = 0;
            rawBytes = decodedBytes = 0;
            if (!ok)
                break;
        }
        for (column = 0; column < across; ++column)
        {
            const uint32_t c0 = column * pieceWidth;
            const uint32_t c1 = t->width - c0 < pieceWidth ? t->width : c0 + pieceWidth;
            const uint32_t from = x > c0 ? x : c0, to = x + width < c1 ? x + width : c1;
            if (to <= from)
                continue;
            for (s = 0; s < planes; ++s)
            {
                TiffReadPiece *p = &pieces[count];
                const uint32_t rows = t->tiled ? storedRows : bandEnd - bandStart;
                const uint32_t index =
                    t->tiled ? TIFFComputeTile(t->tif, c0, bandStart, 0, (uint16_t)s)
                             : TIFFComputeStrip(t->tif, bandStart, (uint16_t)s);
                int error = 0;
                memset(p, 0, sizeof(*p));
                p->rawBytes = (size_t)TIFFGetStrileByteCountWithErr(t->tif, index, &error);
                p->storedRows = rows;
                p->firstRow = r0 - bandStart;
                p->rows = r1 - r0;
                p->firstColumn = from - c0;
                p->columns = to - from;
                p->toStride = stride;
                p->toPixelBytes = t->pixelBytes;
                p->placeBytes = t->separate ? t->sampleBytes : t->pixelBytes;
                p->to = target + (size_t)(r0 - firstRow) * stride +
                        (size_t)(from - x) * t->pixelBytes + (size_t)s * t->sampleBytes;
                if (error)
                    ok = 0;
                if (!t->tiled && !t->separate && p->firstRow == 0 && p->rows == rows &&
                    x == 0 && width == t->width && stride == t->rowBytes)
                {
                    p->decoded = p->to;
                    p->to = NULL;
                }
                else
                    decodedBytes += (uint64_t)layout.rowBytes * rows;
                rawBytes += p->rawBytes;
                indices[count++] = index;
            }
        }
        if (ok && (rawBytes + decodedBytes >= TIFF_BATCH_BYTES || band + 1 == endBand))
        {
            ok = tiffDecodeBatch(t, &layout, pieces, indices, count, rawBytes, decodedBytes);
            batchStart = band + 1;
            count = 0;
            rawBytes = decodedBytes = 0;
        }
    }
    imgfmt_free(pieces);
    imgfmt_free(indices);
    if (!ok)
    {
        char reason[IMGFMT_MESSAGE_SIZE];
        const uint32_t failedStart = batchStart * t->bandRows;
        snprintf(reason, sizeof(reason), "rows %u to %u cannot be decoded",
                 (unsigned)(failedStart > firstRow ? failedStart : firstRow),
                 (unsigned)(endRow - 1));
        tiffReport(t, reason);
    }
    return ok;
}

/* The first row of band `band`, decoded with the bands around it on the
 * worker pool: those after it when rows are asked for from the top, those
 * before it when they are asked for from the bottom. Null on failure,
 * reported. */
static const unsigned char *
tiffAheadBand(TiffHandle *t, uint32_t band)
{
    const uint32_t bands = (t->height + t->bandRows - 1) / t->bandRows;
    const size_t bandBytes = t->rowBytes * t->bandRows;
    uint32_t first, count, endRow;
    if (t->aheadFirst >= 0 && band >= (uint64_t)t->aheadFirst &&
        band < (uint64_t)t->aheadFirst + t->aheadCount)
        return t->aheadData + (size_t)(band - (uint32_t)t->aheadFirst) * bandBytes;
    if (!t->aheadData)
    {
        uint64_t most = TIFF_BATCH_BYTES / bandBytes;
        if (most < 1)
            most = 1;
        t->aheadBands = most < bands ? (uint32_t)most : bands;
        t->aheadData = (unsigned char *)imgfmt_alloc((uint64_t)t->aheadBands * bandBytes);
        if (!t->aheadData)
        {
            tiffRefuse(t, "out of memory");
            return NULL;
        }
    }
    count = t->aheadBands;
    if (t->aheadFirst >= 0 && band < (uint64_t)t->aheadFirst)
        first = band + 1 >= count ? band + 1 - count : 0;
    else
        first = band;
    if (first + count > bands)
        count = bands - first;
    endRow = (first + count) * t->bandRows < t->height ? (first + count) * t->bandRows : t->height;
    t->aheadFirst = -1;
    if (!tiffDecodeWindow(t, first * t->bandRows, endRow, 0, t->width, t->aheadData, t->rowBytes))
        return NULL;
    t->aheadFirst = first;
    t->aheadCount = count;
    return t->aheadData + (size_t)(band - first) * bandBytes;
}

/* Reads the request's window from an image whose Orientation tag is not
 * 1: the image, decoded whole in stored order on the first read, is mapped
 * as the tag says. Displayed pixel (x, y), counted from the top left, is
 * stored pixel (row, column):
 *   1 (y, x)          2 (y, W-1-x)         3 (H-1-y, W-1-x)   4 (H-1-y, x)
 *   5 (x, y)          6 (H-1-x, y)         7 (H-1-x, W-1-y)   8 (x, W-1-y)
 * with W and H the stored width and height. */
static int
tiffReadOriented(TiffHandle *t, CPI_Image *image)
{
    const int transposed = t->orientation >= ORIENTATION_LEFTTOP;
    const uint32_t shownWidth = transposed ? t->height : t->width;
    const uint32_t shownHeight = transposed ? t->width : t->height;
    char reason[IMGFMT_MESSAGE_SIZE];
    size_t stride = 0;
    int x, y;
    if (!imgfmt_check_request(image, (int)shownWidth, (int)shownHeight, t->channels, t->bits,
                              &stride, reason))
    {
        tiffRefuse(t, reason);
        return 0;
    }
    if (!t->whole)
    {
        uint32_t band, bands = (t->height + t->bandRows - 1) / t->bandRows;
        t->whole = (unsigned char *)imgfmt_alloc(imgfmt_product(t->rowBytes, t->height, 1, 1));
        if (!t->whole)
        {
            tiffRefuse(t, "out of memory");
            return 0;
        }
        if (t->pieces)
        {
            if (!tiffDecodeWindow(t, 0, t->height, 0, t->width, t->whole, t->rowBytes))
            {
                imgfmt_free(t->whole);
                t->whole = NULL;
                return 0;
            }
        }
        else
            for (band = 0; band < bands; ++band)
                if (!tiffLoadBand(t, band, t->whole + (size_t)band * t->bandRows * t->rowBytes))
                {
                    imgfmt_free(t->whole);
                    t->whole = NULL;
                    return 0;
                }
    }
    for (y = 0; y < image->height; ++y)
    {
        unsigned char *to = (unsigned char *)image->data + (size_t)y * stride;
        const uint32_t sy = (uint32_t)(image->y + y);
        for (x = 0; x < image->width; ++x, to += t->pixelBytes)
        {
            const uint32_t sx = (uint32_t)(image->x + x);
            uint32_t row = 0, column = 0;
            switch (t->orientation)
            {
            case ORIENTATION_TOPRIGHT:
                row = sy, column = t->width - 1 - sx;
                break;
            case ORIENTATION_BOTRIGHT:
                row = t->height - 1 - sy, column = t->width - 1 - sx;
                break;
            case ORIENTATION_BOTLEFT:
                row = t->height - 1 - sy, column = sx;
                break;
            case ORIENTATION_LEFTTOP:
                row = sx, column = sy;
                break;
            case ORIENTATION_RIGHTTOP:
                row = t->height - 1 - sx, column = sy;
                break;
            case ORIENTATION_RIGHTBOT:
                row = t->height - 1 - sx, column = t->width - 1 - sy;
                break;
            case ORIENTATION_LEFTBOT:
                row = sx, column = t->width - 1 - sy;
                break;
            default:
                row = sy, column = sx;
                break;
            }
            memcpy(to, t->whole + (size_t)row * t->rowBytes + (size_t)column * t->pixelBytes,
                   t->pixelBytes);
        }
    }
    return 1;
}

/* Reads the request's window; its y is the index of its top row, counted
 * from the top of the image. Lines and regions are read alike. */
static int
tiffReadRegion(void *handle, CPI_Image *image)
{
    TiffHandle *t = (TiffHandle *)handle;
    char reason[IMGFMT_MESSAGE_SIZE];
    size_t stride = 0;
    unsigned char *target;
    uint32_t row, end;
    if (!t || t->writing || !t->tif)
        return 0;
    if (t->orientation != ORIENTATION_TOPLEFT)
        return tiffReadOriented(t, image);
    if (!imgfmt_check_request(image, (int)t->width, (int)t->height, t->channels, t->bits,
                              &stride, reason))
    {
        tiffRefuse(t, reason);
        return 0;
    }
    target = (unsigned char *)image->data;
    row = (uint32_t)image->y;
    end = row + (uint32_t)image->height;
    /* A request of more than one band is decoded on the worker pool; rows
     * asked for one at a time keep the band they come from. */
    if (t->pieces && end > row && (end - 1) / t->bandRows > row / t->bandRows)
        return tiffDecodeWindow(t, row, end, (uint32_t)image->x, (uint32_t)image->width, target,
                                stride);
    while (row < end)
    {
        uint32_t band = row / t->bandRows;
        uint32_t bandStart = band * t->bandRows;
        uint32_t bandEnd = bandStart + t->bandRows < t->height ? bandStart + t->bandRows
                                                               : t->height;
        uint32_t stop = bandEnd < end ? bandEnd : end;
        /* Whole contiguous strips that land on packed, whole rows of the
         * request are decoded straight into it. */
        if (!t->tiled && !t->separate && row == bandStart && stop == bandEnd &&
            image->x == 0 && (uint32_t)image->width == t->width && stride == t->rowBytes &&
            t->band != (int64_t)band)
        {
            if (!tiffLoadBand(t, band, target))
                return 0;
            target += (size_t)(stop - row) * stride;
            row = stop;
            continue;
        }
        if (t->pieces)
        {
            const unsigned char *rows = tiffAheadBand(t, band);
            if (!rows)
                return 0;
            for (; row < stop; ++row, target += stride)
                memcpy(target,
                       rows + (size_t)(row - bandStart) * t->rowBytes +
                           (size_t)image->x * t->pixelBytes,
                       (size_t)image->width * t->pixelBytes);
            continue;
        }
        if (!tiffLoadBand(t, band, NULL))
            return 0;
        for (; row < stop; ++row, target += stride)
            memcpy(target,
                   t->bandData + (size_t)(row - bandStart) * t->rowBytes +
                       (size_t)image->x * t->pixelBytes,
                   (size_t)image->width * t->pixelBytes);
    }
    return 1;
}

/* ----------------------------------------------------------------------
 * Writing.
 */
static const char *const theCompressionItems[] = {"None", "LZW", "Deflate", NULL};

static void *
tiffOpenWrite(PI_Metadata *fileData, PI_Metadata *info)
{
    int fullWidth = 0, fullHeight = 0, width = 0, height = 0, x = 0, y = 0;
    int channels = 0, bits = 0, premultiplied = 1, compression;
    uint16_t sampleFormat, compressionTag, predictor = PREDICTOR_NONE;
    char name[IMGFMT_NAME_SIZE];
    PI_OpenFile *file;
    TiffHandle *t;
    TIFF *tif;
    uint64_t pixelBytes;
    int ok;

    /* Parameters are read here, while the host's context is current. */
    compression = imgfmt_get_int_parm(fileData, "compression", 0);

    if (!fpiGetFilename(fileData, name, sizeof(name)))
        name[0] = '\0';
    if (!fpiGetImageSize(info, &fullWidth, &fullHeight, &width, &height, &x, &y) ||
        !fpiGetImageChannels(info, &channels) || !fpiGetImageBitDepth(info, &bits))
    {
        imgfmt_error("Unable to write TIFF file '%s': the image size, channels or depth is "
                     "not known",
                     name);
        return NULL;
    }
    if (width < 1 || height < 1 || width > IMGFMT_MAX_DIMENSION || height > IMGFMT_MAX_DIMENSION ||
        channels < 1 || channels > 4 || !imgfmt_sample_bytes(bits))
    {
        imgfmt_error("Unable to write TIFF file '%s': %dx%d pixels of %d channels of %d bits "
                     "cannot be written",
                     name, width, height, channels, bits);
        return NULL;
    }
    if (fpiGetMetaInt32(info, "IMG_ISPREMULT", &premultiplied))
        premultiplied = premultiplied != 0;
    else
        premultiplied = 1;

    file = fpiOpen(fileData);
    if (!file)
        return NULL;
    t = tiffCreate(file, fileData, 1);
    if (!t)
        return NULL;
    t->width = (uint32_t)width;
    t->height = (uint32_t)height;
    t->channels = channels;
    t->bits = bits;
    t->sampleBytes = (size_t)imgfmt_sample_bytes(bits);
    t->pixelBytes = t->sampleBytes * (size_t)channels;
    t->rowBytes = t->pixelBytes * (size_t)width;

    pixelBytes = imgfmt_product(t->rowBytes, (uint64_t)height, 1, 1);
    t->tif = tif = tiffOpenClient(t, pixelBytes > TIFF_CLASSIC_LIMIT ? "w8" : "w");
    if (!tif)
    {
        tiffReport(t, "the file cannot be created");
        tiffDestroy(t);
        return NULL;
    }

    sampleFormat = bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT;
    switch (compression)
    {
    case 1:
        compressionTag = COMPRESSION_LZW;
        break;
    case 2:
        compressionTag = COMPRESSION_ADOBE_DEFLATE;
        break;
    default:
        compressionTag = COMPRESSION_NONE;
        break;
    }
    t->uncompressed = compressionTag == COMPRESSION_NONE;
    if (compressionTag != COMPRESSION_NONE)
        predictor = bits == 32 ? PREDICTOR_FLOATINGPOINT : PREDICTOR_HORIZONTAL;
    t->pieces = compressionTag == COMPRESSION_ADOBE_DEFLATE && tiffPiecesNativeLittle();
    t->predictor = predictor;

    t->rowsPerStrip = (uint32_t)(TIFF_WRITE_STRIP_BYTES / t->rowBytes);
    if (t->rowsPerStrip < 1)
        t->rowsPerStrip = 1;
    if (t->rowsPerStrip > t->height)
        t->rowsPerStrip = t->height;

    ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, t->width) &&
         TIFFSetField(tif, TIFFTAG_IMAGELENGTH, t->height) &&
         TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, (uint16_t)channels) &&
         TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, (uint16_t)bits) &&
         TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, sampleFormat) &&
         TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
         TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                      channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK) &&
         TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
         TIFFSetField(tif, TIFFTAG_COMPRESSION, compressionTag) &&
         TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, t->rowsPerStrip);
    if (ok && predictor != PREDICTOR_NONE)
        ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, predictor);
    if (ok && (channels == 2 || channels == 4))
    {
        uint16_t alpha = premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA;
        ok = TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, (uint16_t)1, &alpha);
    }
    if (!ok)
    {
        tiffReport(t, "the image description cannot be stored");
        tiffDestroy(t);
        return NULL;
    }
    t->strip = (unsigned char *)imgfmt_alloc((uint64_t)t->rowBytes * t->rowsPerStrip);
    if (!t->strip)
    {
        tiffReport(t, "out of memory");
        tiffDestroy(t);
        return NULL;
    }
    return t;
}

/* Encodes `count` whole strips from `strip` on, their rows `stride` bytes
 * apart from `source`, on the worker pool, and writes them in strip order.
 * The batch's memory is that of its strips, twice. */
static int
tiffEncodeBatch(TiffHandle *t, uint32_t strip, const unsigned char *source, size_t stride,
                uint32_t count)
{
    const size_t stripBytes = t->rowBytes * t->rowsPerStrip;
    const size_t bound = tiffPiecesBound(stripBytes);
    TiffPieceLayout layout;
    TiffWritePiece *pieces = (TiffWritePiece *)imgfmt_alloc((uint64_t)count * sizeof(TiffWritePiece));
    unsigned char *work = (unsigned char *)imgfmt_alloc((uint64_t)count * stripBytes);
    unsigned char *packed = (unsigned char *)imgfmt_alloc((uint64_t)count * bound);
    uint32_t i;
    int ok = pieces && work && packed;
    layout.rowBytes = t->rowBytes;
    layout.samples = t->channels;
    layout.sampleBytes = (int)t->sampleBytes;
    layout.predictor = t->predictor;
    for (i = 0; ok && i < count; ++i)
    {
        TiffWritePiece *p = &pieces[i];
        const uint32_t start = (strip + i) * t->rowsPerStrip;
        p->rows = source + (size_t)i * t->rowsPerStrip * stride;
        p->stride = stride;
        p->count = t->height - start < t->rowsPerStrip ? t->height - start : t->rowsPerStrip;
        p->work = work + (size_t)i * stripBytes;
        p->packed = packed + (size_t)i * bound;
        p->packedCapacity = bound;
        p->packedBytes = 0;
    }
    if (!ok)
        tiffRefuse(t, "out of memory");
    else if (!(ok = tiffEncodePieces(&layout, pieces, (int)count)))
        tiffRefuse(t, "the pixels cannot be compressed");
    for (i = 0; ok && i < count; ++i)
    {
        const tmsize_t size = (tmsize_t)pieces[i].packedBytes;
        if (TIFFWriteRawStrip(t->tif, strip + i, pieces[i].packed, size) != size)
        {
            tiffReport(t, "the pixels cannot be written");
            ok = 0;
        }
    }
    imgfmt_free(pieces);
    imgfmt_free(work);
    imgfmt_free(packed);
    if (!ok)
        t->failed = 1;
    return ok;
}

/* Writes whole-width rows; each region starts where the last one ended,
 * the first at the top row. */
static int
tiffWriteRegion(void *handle, CPI_Image *image)
{
    TiffHandle *t = (TiffHandle *)handle;
    char reason[IMGFMT_MESSAGE_SIZE];
    size_t stride = 0;
    const unsigned char *source;
    int r;
    if (!t || !t->writing || !t->tif || t->failed)
        return 0;
    if (!imgfmt_check_request(image, (int)t->width, (int)t->height, t->channels, t->bits,
                              &stride, reason))
    {
        tiffRefuse(t, reason);
        return 0;
    }
    if (image->x != 0 || (uint32_t)image->width != t->width ||
        (uint32_t)image->y != t->nextRow)
    {
        snprintf(reason, sizeof(reason),
                 "whole rows must be written from the top: row %u is next, not %d",
                 (unsigned)t->nextRow, image->y);
        tiffRefuse(t, reason);
        return 0;
    }
    source = (const unsigned char *)image->data;
    r = 0;
    while (r < image->height)
    {
        uint32_t inStrip = t->nextRow % t->rowsPerStrip;
        uint32_t strip = t->nextRow / t->rowsPerStrip;
        uint32_t stripStart = strip * t->rowsPerStrip;
        uint32_t stripRows = t->height - stripStart < t->rowsPerStrip ? t->height - stripStart
                                                                     : t->rowsPerStrip;
        tmsize_t size;
        /* A whole uncompressed strip of packed rows goes to the file
         * straight from the caller's pixels: stored as it is, it is never
         * changed. */
        if (t->uncompressed && inStrip == 0 && stride == t->rowBytes &&
            (uint32_t)(image->height - r) >= stripRows)
        {
            size = (tmsize_t)((size_t)stripRows * t->rowBytes);
            if (TIFFWriteRawStrip(t->tif, strip, (void *)source, size) != size)
            {
                t->failed = 1;
                tiffReport(t, "the pixels cannot be written");
                return 0;
            }
            t->nextRow += stripRows;
            r += (int)stripRows;
            source += (size_t)stripRows * stride;
            continue;
        }
        /* Whole deflate strips are encoded from the caller's pixels, a
         * batch at a time on the worker pool. */
        if (t->pieces && inStrip == 0 && (uint32_t)(image->height - r) >= stripRows)
        {
            const uint64_t each = (uint64_t)t->rowBytes * t->rowsPerStrip;
            const uint32_t most = (uint32_t)(TIFF_BATCH_BYTES / (2 * each)) + 1;
            const uint32_t rowsLeft = (uint32_t)(image->height - r);
            uint32_t count = rowsLeft / t->rowsPerStrip, rows;
            if (count == 0 || (stripStart + rowsLeft >= t->height &&
                               stripStart + count * t->rowsPerStrip < t->height))
                ++count; /* the shorter last strip */
            if (count > most)
                count = most;
            rows = stripStart + count * t->rowsPerStrip > t->height ? t->height - stripStart
                                                                    : count * t->rowsPerStrip;
            if (!tiffEncodeBatch(t, strip, source, stride, count))
                return 0;
            t->nextRow += rows;
            r += (int)rows;
            source += (size_t)rows * stride;
            continue;
        }
        /* Otherwise rows gather in the strip buffer, which libtiff may
         * change while it encodes; the caller's pixels are never touched. */
        memcpy(t->strip + (size_t)inStrip * t->rowBytes, source, t->rowBytes);
        ++t->nextRow;
        ++r;
        source += stride;
        if (inStrip + 1 == stripRows && t->pieces)
        {
            if (!tiffEncodeBatch(t, strip, t->strip, t->rowBytes, 1))
                return 0;
        }
        else if (inStrip + 1 == stripRows)
        {
            size = (tmsize_t)((size_t)stripRows * t->rowBytes);
            if (TIFFWriteEncodedStrip(t->tif, strip, t->strip, size) != size)
            {
                t->failed = 1;
                tiffReport(t, "the pixels cannot be written");
                return 0;
            }
        }
    }
    return 1;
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
        fpiAddMenu("compression", "Compression", 0, theCompressionItems,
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
