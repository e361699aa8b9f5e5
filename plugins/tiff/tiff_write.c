/* The TIFF format plug-in: writing. */
#include "tiff_handle.h"

#include "imgfmt_common.h"
#include "tiff_pieces.h"

#include <pthread.h>
#include <stdio.h>
#include <string.h>
#include <tiffio.h>

/* The position of each label is the value that the switch in tiffOpenWrite tests: 1 is LZW, 2 is
   Deflate and any other value falls to no compression. Reordering the labels without changing the
   switch would write files with a compression the user did not pick. */
const char *const tiffCompressionItems[] = {"None", "LZW", "Deflate", NULL};

/* Gathers and checks the image description before opening the file, then derives the strip layout
   and the encoding path that tiffWriteRegion relies on. Once the handle exists, each failure
   reports through it first and destroys it afterwards. */
void *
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

    /* The name serves only the messages below, so failing to get it does not stop the write. */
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
    /* The limits come before any size arithmetic: a zero width would make rowBytes zero, and that
       is a divisor further down. */
    if (width < 1 || height < 1 || width > IMGFMT_MAX_DIMENSION || height > IMGFMT_MAX_DIMENSION ||
        channels < 1 || channels > 4 || !imgfmt_sample_bytes(bits))
    {
        imgfmt_error("Unable to write TIFF file '%s': %dx%d pixels of %d channels of %d bits "
                     "cannot be written",
                     name, width, height, channels, bits);
        return NULL;
    }
    /* Any nonzero value counts as premultiplied, and so does an image that lacks the entry. */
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
    /* These sizes describe packed rows: 1920 pixels of 4 channels at 16 bits give 2 bytes a
       sample, 8 a pixel and 15360 a row. */
    t->width = (uint32_t)width;
    t->height = (uint32_t)height;
    t->channels = channels;
    t->bits = bits;
    t->sampleBytes = (size_t)imgfmt_sample_bytes(bits);
    t->pixelBytes = t->sampleBytes * (size_t)channels;
    t->rowBytes = t->pixelBytes * (size_t)width;

    /* The mode must be chosen at opening, when the compressed size is still unknown, so the raw
       pixel size decides. "w8" makes libtiff write BigTIFF, whose 64-bit offsets reach past the 4
       GB of a classic file. */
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
    /* The predictor has to suit the sample format chosen above: floating point differencing for
       32-bit samples, horizontal differencing for integer ones. */
    if (compressionTag != COMPRESSION_NONE)
        predictor = bits == 32 ? PREDICTOR_FLOATINGPOINT : PREDICTOR_HORIZONTAL;
    /* With pieces set, tiffEncodeBatch compresses the strips itself; otherwise deflate goes
       through libtiff's own encoder, as LZW does. */
    t->pieces = compressionTag == COMPRESSION_ADOBE_DEFLATE && tiffPiecesNativeLittle();
    t->predictor = predictor;

    /* A row longer than TIFF_WRITE_STRIP_BYTES makes this division give 0. It is raised to 1
       because tiffWriteRegion divides by rowsPerStrip. */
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
    /* The predictor tag belongs to the codec, so libtiff accepts it only after the compression tag
       has been set. */
    if (ok && predictor != PREDICTOR_NONE)
        ok = TIFFSetField(tif, TIFFTAG_PREDICTOR, predictor);
    /* Two channels are grey with alpha and four are RGB with alpha; the extra sample must be
       declared because the photometric value covers just one or three. */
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
    /* Holds one full strip, enough because rows arrive in order and at most one strip is
       incomplete at a time. */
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
    /* Every slot has the size of a full strip, even for a shorter last one, so slot i starts at a
       plain multiple. */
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
        /* The last strip may be short: with 10 rows and 4 per strip, strip 2 starts at row 8 and
           holds 2. */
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
    /* Writing waits until the whole batch is encoded and stays on this thread, since a TIFF handle
       must not be used by several threads at once. */
    for (i = 0; ok && i < count; ++i)
    {
        const tmsize_t size = (tmsize_t)pieces[i].packedBytes;
        /* The bytes are already predicted and compressed, so the raw call stores them without
           running libtiff's codec again. */
        if (TIFFWriteRawStrip(t->tif, strip + i, pieces[i].packed, size) != size)
        {
            tiffReport(t, "the pixels cannot be written");
            ok = 0;
        }
    }
    imgfmt_free(pieces);
    imgfmt_free(work);
    imgfmt_free(packed);
    /* Makes tiffWriteRegion turn down all later calls, as strips of this batch may be absent from
       the file. */
    if (!ok)
        t->failed = 1;
    return ok;
}

/* Writes whole-width rows; each region starts where the last one ended,
 * the first at the top row. */
int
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
        /* nextRow lasts between calls, so a strip begun in one region can be completed by the
           next. With 10 rows, 4 per strip and nextRow 9: inStrip is 1, strip 2, stripStart 8 and
           stripRows 2. */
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
            /* Each strip needs a work and a packed buffer, hence the 2. The added 1 keeps the
               batch from being empty when a single strip exceeds the budget. */
            const uint32_t most = (uint32_t)(TIFF_BATCH_BYTES / (2 * each)) + 1;
            const uint32_t rowsLeft = (uint32_t)(image->height - r);
            uint32_t count = rowsLeft / t->rowsPerStrip, rows;
            /* Division drops a short last strip, which is added back when the region reaches the
               image's end. For 10 rows at 4 per strip, count goes from 2 to 3; if only the 2 last
               rows remain, it goes from 0 to 1. */
            if (count == 0 || (stripStart + rowsLeft >= t->height &&
                               stripStart + count * t->rowsPerStrip < t->height))
                ++count; /* the shorter last strip */
            /* Strips beyond the limit are taken by the next pass of the loop, which again starts
               on a strip boundary. */
            if (count > most)
                count = most;
            /* Clamped to the image, so 3 strips of 4 rows in a 10-row image advance by 10 and not
               12. */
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
        /* A strip completed in the buffer goes out as a batch of one; its stride is rowBytes
           because the rows were packed when copied. */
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
    /* Rows of an incomplete strip may still be waiting in t->strip here; they reach the file when
       a later region fills it. */
    return 1;
}

