/*
 * Turns compressed deflate pieces into pixels and pixels into compressed pieces, with the file
 * reads and writes left to the caller. A call wraps the layout and the piece array in a job on its
 * own stack and hands it to fpiRunParallel, which calls a band function with a range of piece
 * indices. Bands share only that job; each makes its own codec object and one-row scratch buffer.
 * Decoding inflates, undoes the predictor row by row, then copies the wanted window out; encoding
 * copies rows into a work buffer, applies the predictor there and compresses.
 */
#include "tiff_pieces.h"

#include "vonk_plugin.h"

#include <libdeflate.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>

/* libtiff's deflate codec asks libdeflate for one level above zlib's
 * default (6) for the same results; the writer stores what it would. */
#define TIFF_PIECES_LEVEL 7

int
tiffPiecesNativeLittle(void)
{
    /* The value 1 lies in memory as the bytes 1, 0 on a little-endian machine and 0, 1 on a
       big-endian one. */
    const uint16_t one = 1;
    unsigned char first;
    memcpy(&first, &one, 1);
    return first == 1;
}

size_t
tiffPiecesBound(size_t bytes)
{
    /* With no compressor given, libdeflate answers a bound that holds at every level. */
    return libdeflate_zlib_compress_bound(NULL, bytes);
}

/* ----------------------------------------------------------------------
 * Predictors, one row at a time. `scratch` holds a row for the floating-
 * point predictor, whose bytes are stored in planes, most significant
 * first.
 */
static void
tiffUndoPredictor(const TiffPieceLayout *l, unsigned char *row, unsigned char *scratch)
{
    const size_t stride = (size_t)l->samples;
    size_t i;
    if (l->predictor == 2 && l->sampleBytes == 1)
    {
        /* Going upwards makes the left neighbour an already restored value. With one sample per
           pixel, 10, 5, 250 becomes 10, 15, 9, since 265 wraps to 9. */
        for (i = stride; i < l->rowBytes; ++i)
            row[i] = (unsigned char)(row[i] + row[i - stride]);
    }
    else if (l->predictor == 2 && l->sampleBytes == 2)
    {
        const size_t count = l->rowBytes / 2;
        uint16_t *w = (uint16_t *)(void *)row;
        for (i = stride; i < count; ++i)
            w[i] = (uint16_t)(w[i] + w[i - stride]);
    }
    else if (l->predictor == 3)
    {
        const size_t bytes = (size_t)l->sampleBytes, count = l->rowBytes / bytes;
        size_t b;
        /* The differences run over the whole row of bytes, across the plane boundaries, so they
           are summed before the planes are taken apart. */
        for (i = stride; i < l->rowBytes; ++i)
            row[i] = (unsigned char)(row[i] + row[i - stride]);
        memcpy(scratch, row, l->rowBytes);
        /* With two 4-byte samples, bytes 0 to 3 of sample 0 come from scratch[6], [4], [2] and
           [0]: the most significant byte, from the first plane, lands last, as little-endian
           needs. */
        for (i = 0; i < count; ++i)
            for (b = 0; b < bytes; ++b)
                row[bytes * i + b] = scratch[(bytes - b - 1) * count + i];
    }
}

static void
tiffApplyPredictor(const TiffPieceLayout *l, unsigned char *row, unsigned char *scratch)
{
    const size_t stride = (size_t)l->samples;
    size_t i;
    if (l->predictor == 2 && l->sampleBytes == 1)
    {
        /* Going downwards keeps the left neighbour unchanged until it has been subtracted: 10, 15,
           9 becomes 10, 5, 250. The first pixel is stored as it is. */
        for (i = l->rowBytes; i-- > stride;)
            row[i] = (unsigned char)(row[i] - row[i - stride]);
    }
    else if (l->predictor == 2 && l->sampleBytes == 2)
    {
        const size_t count = l->rowBytes / 2;
        uint16_t *w = (uint16_t *)(void *)row;
        for (i = count; i-- > stride;)
            w[i] = (uint16_t)(w[i] - w[i - stride]);
    }
    else if (l->predictor == 3)
    {
        const size_t bytes = (size_t)l->sampleBytes, count = l->rowBytes / bytes;
        size_t b;
        memcpy(scratch, row, l->rowBytes);
        /* The bytes must be grouped into planes before they are differenced, the reverse of the
           order in tiffUndoPredictor. */
        for (i = 0; i < count; ++i)
            for (b = 0; b < bytes; ++b)
                row[(bytes - b - 1) * count + i] = scratch[bytes * i + b];
        for (i = l->rowBytes; i-- > stride;)
            row[i] = (unsigned char)(row[i] - row[i - stride]);
    }
}

/* ----------------------------------------------------------------------
 * Decoding.
 */

/* Inflates the piece's bytes into exactly `size` bytes: libdeflate for a
 * stream that holds just as many, zlib for one that holds more (as libtiff
 * reads it, the rest is ignored). */
static int
tiffInflate(struct libdeflate_decompressor *d, const unsigned char *raw, size_t rawBytes,
            unsigned char *out, size_t size)
{
    z_stream z;
    int status;
    /* A null size pointer makes libdeflate succeed only when the output is exactly `size` bytes.
       Every other result, damaged data included, gets a second try through zlib from the start. */
    if (libdeflate_zlib_decompress(d, raw, rawBytes, out, size, NULL) == LIBDEFLATE_SUCCESS)
        return 1;
    /* Zeroed allocator fields make zlib use its own default allocation. */
    memset(&z, 0, sizeof(z));
    if (inflateInit(&z) != Z_OK)
        return 0;
    z.next_in = (Bytef *)(uintptr_t)raw;
    z.next_out = out;
    status = Z_OK;
    /* zlib counts in 32 bits: large pieces are fed in parts. */
    while (status == Z_OK && (z.total_out < size))
    {
        const size_t inLeft = rawBytes - (size_t)z.total_in;
        const size_t outLeft = size - (size_t)z.total_out;
        z.avail_in = inLeft > 0x40000000u ? 0x40000000u : (uInt)inLeft;
        z.avail_out = outLeft > 0x40000000u ? 0x40000000u : (uInt)outLeft;
        status = inflate(&z, Z_SYNC_FLUSH);
        if (status == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    /* The byte count decides, not the last status: a longer stream stops with output full, while
       one that ends early fails here. */
    return (size_t)z.total_out == size;
}

typedef struct TiffDecodeJob
{
    const TiffPieceLayout *layout;
    TiffReadPiece *pieces;
} TiffDecodeJob;

static int
tiffDecodeOne(const TiffPieceLayout *l, struct libdeflate_decompressor *d, TiffReadPiece *p,
              unsigned char *scratch)
{
    uint32_t r, c;
    /* The stream must yield all the stored rows, even when fewer are copied out. */
    if (!tiffInflate(d, p->raw, p->rawBytes, p->decoded, l->rowBytes * p->storedRows))
        return 0;
    if (l->predictor != 1)
        for (r = 0; r < p->storedRows; ++r)
            tiffUndoPredictor(l, p->decoded + (size_t)r * l->rowBytes, scratch);
    if (!p->to)
        return 1;
    for (r = 0; r < p->rows; ++r)
    {
        const unsigned char *from = p->decoded + (size_t)(p->firstRow + r) * l->rowBytes +
                                    (size_t)p->firstColumn * p->placeBytes;
        unsigned char *to = p->to + (size_t)r * p->toStride;
        /* A plane of separate samples has smaller stored pixels than the target. For 8-bit RGB,
           one byte is written every three, and the caller's offset in `to` keeps the planes apart. */
        if (p->placeBytes == p->toPixelBytes)
            memcpy(to, from, (size_t)p->columns * p->placeBytes);
        else
            for (c = 0; c < p->columns; ++c)
                memcpy(to + (size_t)c * p->toPixelBytes, from + (size_t)c * p->placeBytes,
                       p->placeBytes);
    }
    return 1;
}

static int
tiffDecodeBand(void *data, int first, int count)
{
    const TiffDecodeJob *job = (const TiffDecodeJob *)data;
    /* A decompressor serves one thread at a time, so a band makes one and reuses it for all its
       pieces. */
    struct libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    unsigned char *scratch = (unsigned char *)malloc(job->layout->rowBytes);
    int i, ok = d && scratch;
    for (i = first; ok && i < first + count; ++i)
        ok = tiffDecodeOne(job->layout, d, &job->pieces[i], scratch);
    free(scratch);
    if (d)
        libdeflate_free_decompressor(d);
    return ok;
}

int
tiffDecodePieces(const TiffPieceLayout *layout, TiffReadPiece *pieces, int count)
{
    TiffDecodeJob job;
    job.layout = layout;
    job.pieces = pieces;
    return fpiRunParallel(count, tiffDecodeBand, &job) == 1;
}

/* ----------------------------------------------------------------------
 * Encoding.
 */
typedef struct TiffEncodeJob
{
    const TiffPieceLayout *layout;
    TiffWritePiece *pieces;
} TiffEncodeJob;

static int
tiffEncodeBand(void *data, int first, int count)
{
    const TiffEncodeJob *job = (const TiffEncodeJob *)data;
    const TiffPieceLayout *l = job->layout;
    struct libdeflate_compressor *c = libdeflate_alloc_compressor(TIFF_PIECES_LEVEL);
    unsigned char *scratch = (unsigned char *)malloc(l->rowBytes);
    int i, ok = c && scratch;
    for (i = first; ok && i < first + count; ++i)
    {
        TiffWritePiece *p = &job->pieces[i];
        const size_t bytes = l->rowBytes * p->count;
        uint32_t r;
        for (r = 0; r < p->count; ++r)
        {
            unsigned char *row = p->work + (size_t)r * l->rowBytes;
            /* The caller's rows are const and may be padded, while the predictor works in place,
               so rows are packed into `work` first. */
            memcpy(row, p->rows + (size_t)r * p->stride, l->rowBytes);
            if (l->predictor != 1)
                tiffApplyPredictor(l, row, scratch);
        }
        p->packedBytes = libdeflate_zlib_compress(c, p->work, bytes, p->packed, p->packedCapacity);
        /* libdeflate answers 0 when the result does not fit in packedCapacity. */
        ok = p->packedBytes > 0;
    }
    free(scratch);
    if (c)
        libdeflate_free_compressor(c);
    return ok;
}

/* A band stops at its first failure and leaves packedBytes of its later pieces unset, so the sizes
   count only when this returns 1. */
int
tiffEncodePieces(const TiffPieceLayout *layout, TiffWritePiece *pieces, int count)
{
    TiffEncodeJob job;
    job.layout = layout;
    job.pieces = pieces;
    return fpiRunParallel(count, tiffEncodeBand, &job) == 1;
}
