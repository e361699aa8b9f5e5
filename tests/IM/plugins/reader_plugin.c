/* Image readers for the tests of the engine's image read operation:
 *   "imread"       reads regions and lines;
 *   "imreadwhole"  reads whole regions only.
 * Both take their description and their pixels from the control record
 * whose address the file record carries (reader_test.h) and log every
 * request into it. */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include "reader_test.h"

#include <stdint.h>
#include <string.h>

/* Both readers serve pixels from a ReaderTest record that the file's metadata points to. Opening
   turns the stored address into the handle, and the region and line callbacks pass it to deliver,
   which logs the request and writes the pattern. The record belongs to the test: closing only
   counts, so it must outlive the handle. */
static void *
openRead(PI_Metadata *file, PI_Metadata *info)
{
    int64_t address = 0;
    if (!fpiGetMetaInt64(file, "TEST_READER", &address) || !address)
        return NULL;
    ReaderTest *t = (ReaderTest *)(intptr_t)address;
    t->opens++;
    /* Each property is reported only when the record asks for it, so a test can open a file that
       leaves some out. */
    if (t->hasSize)
        fpiSetImageSize(info, t->fullWidth, t->fullHeight, t->width, t->height, t->x, t->y);
    if (t->hasChannels)
        fpiSetImageChannels(info, t->channels);
    if (t->hasBits)
        fpiSetImageBitDepth(info, t->bits);
    if (t->premultiplied)
        fpiSetImageIsPremultiplied(info, 1);
    if (t->subSupport)
        fpiSetImageSubSupport(info, 1);
    return t;
}

/* Logs the request and writes the pattern; 0 for the failing call. */
static int
deliver(ReaderTest *t, CPI_Image *image, int lines)
{
    /* The count goes on when the log is full, and a call that fails is logged like the others. */
    int n = t->calls++;
    if (n < READER_TEST_LOG)
    {
        ReaderTestRequest *r = &t->log[n];
        r->lines = lines;
        r->words[0] = image->width;
        r->words[1] = image->height;
        r->words[2] = image->x;
        r->words[3] = image->y;
        r->words[4] = image->channels;
        r->words[5] = image->rowPadding;
        r->words[6] = image->bitsPerChannel;
    }
    /* failCall counts from 1: with 2, the second call fails before any pixel is written. With 0,
       no call fails. */
    if (t->failCall == n + 1)
        return 0;
    /* Counted in samples: width 5, rowPadding 3 and 4 channels give 32. */
    size_t stride = (size_t)(image->width + image->rowPadding) * (size_t)image->channels;
    for (int i = 0; i < image->height; ++i)
        for (int j = 0; j < image->width; ++j)
            for (int c = 0; c < image->channels; ++c)
            {
                size_t at = (size_t)i * stride + (size_t)j * (size_t)image->channels + (size_t)c;
                /* Taken from image coordinates, not the place in the buffer, so a pixel gets the
                   same level however the reads are divided. */
                int level = READER_TEST_LEVEL(image->x + j, image->y + i, c);
                /* Level 100 is written as 0.4, 25700 or 100. The factor 257 takes 255 to 65535. */
                if (image->bitsPerChannel == 32)
                    ((float *)image->data)[at] = (float)level / 250.0f;
                else if (image->bitsPerChannel == 16)
                    ((uint16_t *)image->data)[at] = (uint16_t)(level * 257);
                else
                    ((unsigned char *)image->data)[at] = (unsigned char)level;
            }
    return 1;
}

static int
readRegion(void *handle, CPI_Image *image)
{
    return deliver((ReaderTest *)handle, image, 0);
}

static int
readLines(void *handle, CPI_Image *image)
{
    return deliver((ReaderTest *)handle, image, 1);
}

static int
closeFile(void *handle)
{
    ((ReaderTest *)handle)->closes++;
    return 1;
}

static int
initialize(int reading)
{
    (void)reading;
    return 1;
}

static int
cleanup(void)
{
    return 1;
}

/* The second entry has NULL in place of readLines and sets bit 8 as well in its flags. */
static const CPI_ImageReaderInfo theReaders[] = {
    {"imread", "Recording reader", "Tests", "1.0", NULL, NULL, initialize, cleanup, NULL, openRead,
     readRegion, readLines, NULL, NULL, NULL, closeFile, NULL, 1u, "imt"},
    {"imreadwhole", "Recording whole reader", "Tests", "1.0", NULL, NULL, initialize, cleanup,
     NULL, openRead, readRegion, NULL, NULL, NULL, NULL, closeFile, NULL, 1u | (1u << 8), "imw"},
};

CPI_EXPORT int
rpiPluginInit(void)
{
    for (size_t i = 0; i < sizeof(theReaders) / sizeof(theReaders[0]); ++i)
        if (!fpiRegisterImageReader(&theReaders[i]))
            return 0;
    return 1;
}
