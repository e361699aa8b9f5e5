/*
 * The TIFF format plug-in's handle on one file, and what its reading,
 * writing and registration parts share.
 */
#ifndef TIFF_HANDLE_H
#define TIFF_HANDLE_H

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


/* The device layer's file as libtiff sees it, and a handle's life. */
toff_t tiffSizeProc(thandle_t handle);
TIFF *tiffOpenClient(TiffHandle *t, const char *mode);
TiffHandle *tiffCreate(PI_OpenFile *file, PI_Metadata *fileData, int writing);
void tiffDestroy(TiffHandle *t);

/* Reports: libtiff's failure, one the plug-in found, a kind it does not
 * read. */
void tiffReport(TiffHandle *t, const char *reason);
void tiffRefuse(TiffHandle *t, const char *reason);
void tiffUnsupported(TiffHandle *t, const char *reason);

/* Reading (tiff_read.c). */
void *tiffOpenRead(PI_Metadata *fileData, PI_Metadata *info);
int tiffReadRegion(void *handle, CPI_Image *image);

/* Writing (tiff_write.c), and the writer's compression choices. */
void *tiffOpenWrite(PI_Metadata *fileData, PI_Metadata *info);
int tiffWriteRegion(void *handle, CPI_Image *image);
extern const char *const tiffCompressionItems[];

#endif
