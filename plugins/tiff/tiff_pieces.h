/*
 * The strips and tiles of a deflate-compressed TIFF file, decoded and
 * encoded at the same time on the host's worker pool. Each piece is
 * independent of the others: its compressed bytes, read or written by the
 * caller through libtiff, and its pixels, with the horizontal or floating-
 * point predictor applied to each of its rows.
 *
 * Only files in this machine's byte order (little-endian) take this path;
 * the reader and the writer keep libtiff's own for every other kind.
 */
#ifndef TIFF_PIECES_H
#define TIFF_PIECES_H

#include <stddef.h>
#include <stdint.h>

/* How the rows of a piece are stored. */
typedef struct TiffPieceLayout
{
    size_t rowBytes; /* bytes of one stored row of the piece */
    int samples;     /* samples per stored pixel: the predictor's stride */
    int sampleBytes; /* 1, 2 or 4 */
    int predictor;   /* 1 none, 2 horizontal, 3 floating point */
} TiffPieceLayout;

/* One piece to decode: its compressed bytes, and where its rows go. */
typedef struct TiffReadPiece
{
    const unsigned char *raw;
    size_t rawBytes;
    /* The decoded piece: storedRows rows of the layout's rowBytes. */
    unsigned char *decoded;
    uint32_t storedRows;
    /* Unless `to` is null (decoded is then the destination itself), the
     * rows firstRow to firstRow + rows - 1 and the columns firstColumn to
     * firstColumn + columns - 1 of the decoded piece are copied to `to`,
     * toStride bytes a row and toPixelBytes a pixel, each stored pixel's
     * placeBytes bytes at the start of the pixel. */
    unsigned char *to;
    size_t toStride;
    size_t toPixelBytes;
    size_t placeBytes;
    uint32_t firstRow, rows;
    uint32_t firstColumn, columns;
} TiffReadPiece;

/* One strip to encode: its rows, and room for its compressed bytes. */
typedef struct TiffWritePiece
{
    const unsigned char *rows;
    size_t stride;
    uint32_t count;
    unsigned char *work;   /* count rows of the layout's rowBytes */
    unsigned char *packed; /* packedCapacity bytes */
    size_t packedCapacity;
    size_t packedBytes;    /* set by the encoding */
} TiffWritePiece;

/* Whether this machine stores samples as little-endian TIFF files do. */
int tiffPiecesNativeLittle(void);

/* The compressed size that room must be made for, for `bytes` bytes. */
size_t tiffPiecesBound(size_t bytes);

/* Decodes the pieces on the worker pool; 1 when every one decoded. */
int tiffDecodePieces(const TiffPieceLayout *layout, TiffReadPiece *pieces, int count);

/* Encodes the strips on the worker pool (the same compression and
 * predictor as libtiff's deflate codec writes); 1 when every one was. */
int tiffEncodePieces(const TiffPieceLayout *layout, TiffWritePiece *pieces, int count);

#endif /* TIFF_PIECES_H */
