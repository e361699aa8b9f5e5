/* The TIFF format plug-in: reading. */
#include "tiff_handle.h"

#include "imgfmt_common.h"
#include "tiff_pieces.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <tiffio.h>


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

void *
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
int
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

