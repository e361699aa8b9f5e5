/* A small uncompressed image format for the tests of the image input and
 * output nodes. A file is one text line
 *     VRAW <width> <height> <channels> <bits> <kind> <first> <last> <tag>
 * followed by the window's samples, top row first, 1 byte for up to 8 bits,
 * 2 (native order) for up to 16, 4 (float) for 32. <kind> is 0 linear,
 * 1 film log, 2 video; <first> and <last> are the sequence's first and
 * last image numbers.
 *   "rawvid"  declares video data (descriptor bit 13);
 *   "rawlog"  declares film-log data (descriptor bit 11).
 * Reader parameter "gain" (integer, default 1): every sample read is
 * multiplied by it. Writer parameter "tag" (integer, default 0): written
 * into the header, read at the frame being written.
 * It also registers the file manager "rawfm", whose records of a raw file
 * carry the sequence range written in its header (the built-in rules
 * serve everything else). */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Implements a raw image format as two readers sharing the same functions, plus a file manager.
   For reading, rawOpenRead parses the header and loads all samples into memory, and rawReadRegion
   copies windows out of them, applying the gain. For writing, rawOpenWrite only gathers the
   description, and rawWriteRegion puts out header and samples together, so the image must arrive
   in one call. A RawFile carries the state from either open to rawClose, which frees it.
   rawMetadata parses the header separately, without a RawFile. */
typedef struct RawFile
{
    PI_OpenFile *file;
    int width, height, channels, bits, kind;
    /* Used only when reading; tag is used only when writing. */
    int gain;
    int tag;
    /* Stays null in a file opened for writing, which makes rawReadRegion return 0. */
    unsigned char *samples; /* reading: the whole window */
    int64_t size;
    int isLog;
} RawFile;

static int
sampleBytes(int bits)
{
    /* Depths between the steps round up: 10 bits take 2 bytes, and anything above 16 takes 4 and
       is handled as a float. */
    return bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
}

static int
rawInitialize(int reading)
{
    /* Each direction gets only its own parameter: rawOpenRead asks for "gain", rawOpenWrite for
       "tag". */
    if (reading)
        fpiAddInteger("gain", "Gain", 1, 1, 4, 0, "Multiplies the samples read", NULL);
    else
        fpiAddInteger("tag", "Tag", 0, 0, 1000, 0, "Written into the header", NULL);
    return 1;
}

static int
rawCleanup(void)
{
    return 1;
}

static float
evalTime(PI_Metadata *file)
{
    float t = 1.0f;
    /* Falls back to time 1 when the file gives no evaluation time, whatever the failed call left
       in t. */
    if (!fpiGetParmEvalTime(file, &t))
        t = 1.0f;
    return t;
}

static void *
rawOpenRead(PI_Metadata *file, PI_Metadata *info)
{
    /* The zeroed structure lets the error path below free samples even if they were never
       allocated. */
    RawFile *raw = (RawFile *)calloc(1, sizeof(RawFile));
    char header[256];
    int n = 0, first = 1, last = 1, tag = 0;
    int64_t bytes;
    if (!raw)
        return NULL;
    raw->file = fpiOpen(file);
    if (!raw->file)
    {
        free(raw);
        return NULL;
    }
    memset(header, 0, sizeof(header));
    /* Reads byte by byte so that the position ends just after the newline, where the samples
       begin. At most 255 bytes are stored in the zeroed buffer, so it stays a terminated string
       for sscanf. */
    while (n < (int)sizeof(header) - 1 && fpiRead(raw->file, header + n, 1) == 1 &&
           header[n] != '\n')
        ++n;
    /* All eight numbers must be present. The limits also keep the size below within 64 bits: 65536
       * 65536 * 8 channels * 4 bytes is 2^37. */
    if (sscanf(header, "VRAW %d %d %d %d %d %d %d %d", &raw->width, &raw->height,
               &raw->channels, &raw->bits, &raw->kind, &first, &last, &tag) != 8 ||
        raw->width <= 0 || raw->height <= 0 || raw->width > 65536 || raw->height > 65536 ||
        raw->channels <= 0 || raw->channels > 8 || raw->bits <= 0 || raw->bits > 32)
    {
        fpiClose(raw->file);
        free(raw);
        return NULL;
    }
    /* The cast comes first so that the whole product is computed in 64 bits. */
    bytes = (int64_t)raw->width * raw->height * raw->channels * sampleBytes(raw->bits);
    raw->samples = (unsigned char *)malloc((size_t)bytes);
    /* A file with fewer samples than its header promises is refused, not partly loaded. */
    if (!raw->samples || fpiRead(raw->file, raw->samples, bytes) != bytes)
    {
        free(raw->samples);
        fpiClose(raw->file);
        free(raw);
        return NULL;
    }
    raw->size = bytes;
    raw->gain = 1;
    fpiGetInteger(&raw->gain, "gain", evalTime(file));
    /* The window is the full image, at offset 0. */
    fpiSetImageSize(info, raw->width, raw->height, raw->width, raw->height, 0, 0);
    fpiSetImageChannels(info, raw->channels);
    fpiSetImageBitDepth(info, raw->bits);
    fpiSetImageRangeStart(info, first);
    fpiSetImageRangeEnd(info, last);
    /* The kind in the header decides, not the format name the file was opened under, since both
       readers use this function. */
    if (raw->kind == 1)
        fpiSetImageIsLog(info, 1);
    else if (raw->kind == 2)
    {
        fpiSetImageIsVideo(info, 1);
        fpiSetImageVideoGamma(info, 2.2f);
    }
    return raw;
}

static int
rawReadRegion(void *data, CPI_Image *image)
{
    RawFile *raw = (RawFile *)data;
    int bytes, r, i, c;
    if (!raw || !raw->samples || image->channels != raw->channels)
        return 0;
    bytes = sampleBytes(raw->bits);
    /* Compares storage sizes, not depths: a 10-bit request on a 16-bit file passes, as both take 2
       bytes, while an 8-bit one is refused. */
    if (sampleBytes(image->bitsPerChannel) != bytes)
        return 0;
    for (r = 0; r < image->height; ++r)
    {
        int row = image->y + r;
        /* A region reaching outside the image fails here, after the rows before it have already
           been copied. */
        if (row < 0 || row >= raw->height)
            return 0;
        for (i = 0; i < image->width; ++i)
        {
            int col = image->x + i;
            if (col < 0 || col >= raw->width)
                return 0;
            for (c = 0; c < raw->channels; ++c)
            {
                /* Byte offset of a sample in the tightly packed image. With width 4, 3 channels
                   and 2 bytes, row 1, column 2, channel 1 gives ((4 + 2) * 3 + 1) * 2 = 38. */
                size_t from = (((size_t)row * raw->width + col) * raw->channels + c) * bytes;
                /* The padding is counted in pixels, not bytes, so it is added to the width before
                   multiplying by the channels. */
                size_t to = (((size_t)r * (image->width + image->rowPadding) + i) *
                                 raw->channels + c) * bytes;
                unsigned char *dst = (unsigned char *)image->data + to;
                const unsigned char *src = raw->samples + from;
                /* The product wraps instead of clamping: 200 with gain 2 is 400, stored as 144.
                   The 2-byte case wraps at 65536 in the same way. */
                if (bytes == 1)
                    *dst = (unsigned char)(*src * raw->gain);
                else if (bytes == 2)
                {
                    uint16_t v;
                    /* Copying through a local variable avoids relying on the alignment of either
                       buffer. */
                    memcpy(&v, src, 2);
                    v = (uint16_t)(v * raw->gain);
                    memcpy(dst, &v, 2);
                }
                else
                {
                    float v;
                    memcpy(&v, src, 4);
                    v *= (float)raw->gain;
                    memcpy(dst, &v, 4);
                }
            }
        }
    }
    return 1;
}

static void *
rawOpenWrite(PI_Metadata *file, PI_Metadata *info)
{
    RawFile *raw = (RawFile *)calloc(1, sizeof(RawFile));
    int full[2], window[4];
    if (!raw)
        return NULL;
    /* Only the window's size is kept; the full size and the offset are fetched because the call
       returns them together. */
    if (!fpiGetImageSize(info, &full[0], &full[1], &raw->width, &raw->height, &window[0],
                         &window[1]) ||
        !fpiGetImageChannels(info, &raw->channels) || !fpiGetImageBitDepth(info, &raw->bits))
    {
        free(raw);
        return NULL;
    }
    /* Log is asked first, so an image marked as both is written as kind 1. */
    raw->kind = fpiGetImageIsLog(info) ? 1 : fpiGetImageIsVideo(info) ? 2 : 0;
    raw->tag = 0;
    fpiGetInteger(&raw->tag, "tag", evalTime(file));
    /* Opened last, so the failures above have no file to close. */
    raw->file = fpiOpen(file);
    if (!raw->file)
    {
        free(raw);
        return NULL;
    }
    return raw;
}

static int
rawWriteRegion(void *data, CPI_Image *image)
{
    RawFile *raw = (RawFile *)data;
    char header[256];
    int bytes, r, len;
    size_t row, stride;
    if (!raw || !image->data)
        return 0;
    bytes = sampleBytes(image->bitsPerChannel);
    /* The size and depth come from the region itself, and the sequence range is fixed at 1 to 1. A
       33 x 17 linear image of four 16-bit channels with tag 0 gives "VRAW 33 17 4 16 0 1 1 0". */
    len = snprintf(header, sizeof(header), "VRAW %d %d %d %d %d 1 1 %d\n", image->width,
                   image->height, image->channels, image->bitsPerChannel, raw->kind, raw->tag);
    if (fpiWrite(raw->file, header, len) != len)
        return 0;
    row = (size_t)image->width * (size_t)image->channels * (size_t)bytes;
    /* The stride steps over the padding that row leaves out of the file. For 10 pixels padded by
       2, with 3 channels of 2 bytes, 60 of every 72 bytes are written. */
    stride = (size_t)(image->width + image->rowPadding) * (size_t)image->channels * (size_t)bytes;
    for (r = 0; r < image->height; ++r)
        if (fpiWrite(raw->file, (const char *)image->data + stride * (size_t)r, (int64_t)row) !=
            (int64_t)row)
            return 0;
    return 1;
}

static int
rawClose(void *data)
{
    RawFile *raw = (RawFile *)data;
    /* Accepts null, and a writer's null samples pass through free harmlessly. */
    if (raw)
    {
        if (raw->file)
            fpiClose(raw->file);
        free(raw->samples);
        free(raw);
    }
    return 1;
}

/* Reads regions (bit 8), writes regions (bit 9). */
#define RAW_REGIONS ((1u << 8) | (1u << 9))

static const CPI_ImageReaderInfo theVideo = {
    "rawvid", "Raw video test", "Tests", "1.0", NULL, NULL,
    rawInitialize, rawCleanup, NULL,
    rawOpenRead, rawReadRegion, NULL,
    rawOpenWrite, rawWriteRegion, NULL,
    rawClose, NULL,
    RAW_REGIONS | (1u << 13), "rvid"};

/* Differs from theVideo only in name, label, descriptor bit and extension. The entries are
   positional, so they must follow the order of the structure. */
static const CPI_ImageReaderInfo theLog = {
    "rawlog", "Raw film-log test", "Tests", "1.0", NULL, NULL,
    rawInitialize, rawCleanup, NULL,
    rawOpenRead, rawReadRegion, NULL,
    rawOpenWrite, rawWriteRegion, NULL,
    rawClose, NULL,
    RAW_REGIONS | (1u << 11), "rlog"};

static int
rawList(void *data, PI_FileIDList *directories, PI_FileIDList *files, const char *path,
        int flags, CPI_FileFilterFunc filter)
{
    (void)data, (void)directories, (void)files, (void)path, (void)flags, (void)filter;
    return 0;
}

static PI_Metadata *
rawMetadata(void *data, const char *name, float time)
{
    PI_Metadata *metadata = fpiCreateMetadata();
    FILE *file;
    char header[256];
    int w, h, c, b, k, first, last, tag;
    (void)data, (void)time;
    if (!metadata)
        return NULL;
    fpiSetFilename(metadata, name);
    /* This is the file layer itself: it looks at the file directly. */
    file = fopen(name, "rb");
    /* A file that cannot be opened still yields a record, carrying just its name; null is returned
       only when the record itself cannot be created. */
    if (!file)
        return metadata;
    memset(header, 0, sizeof(header));
    /* Nothing could be read, for instance from an empty file: the empty string makes the match
       below fail. */
    if (!fgets(header, (int)sizeof(header), file))
        header[0] = '\0';
    fclose(file);
    /* Requires all eight numbers although only the range is used, so a file with another or an
       incomplete header gets no range. */
    if (sscanf(header, "VRAW %d %d %d %d %d %d %d %d", &w, &h, &c, &b, &k, &first, &last,
               &tag) == 8)
    {
        fpiSetImageRangeStart(metadata, first);
        fpiSetImageRangeEnd(metadata, last);
    }
    return metadata;
}

static const CPI_FileManagerInfo theRawFM = {
    "rawfm", "File manager of sequence ranges", "Tests", "1.0", NULL, NULL,
    NULL, NULL, rawList, rawMetadata,
    NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL};

CPI_EXPORT int
rpiPluginInit(void)
{
    /* Stops at the first registration that fails and then returns 0. */
    return fpiRegisterImageReader(&theVideo) && fpiRegisterImageReader(&theLog) &&
           fpiRegisterFileManager(&theRawFM);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    /* These names must match the first entries of the descriptors registered above. */
    fpiUnregisterImageReader("rawvid");
    fpiUnregisterImageReader("rawlog");
    fpiUnregisterFileManager("rawfm");
}
