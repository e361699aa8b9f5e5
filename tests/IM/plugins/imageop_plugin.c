/* Image operations for the tests and benchmarks of the engine's plug-in
 * operation:
 *   "iminvert"  threadable, over the common window: result = 1 - input
 *               (float and 8-bit);
 *   "imlines"   threadable, full result, no inputs: writes each line's
 *               number and its band's y and height into channels 0-2;
 *   "imfull"    threadable, full result, one input: copies the lines the
 *               input record holds and writes -1 on the others;
 *   "imexec"    single-threaded, with an execute callback that calls the
 *               region services its private data asks for;
 *   "imfail"    threadable, no inputs: the band holding line 0 raises an
 *               error and fails.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include "imageop_test.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The line callbacks fill bands: data points at the band's first line, which is line y of the
   image, and successive lines lie rowSamples apart. That step counts samples, not bytes, so data
   is cast to its sample type before the step is added. A callback returns 1 when its band is done
   and 0 when it refuses or fails. The "imexec" callbacks also share one ImExecData record, passed
   as data: it tells them what to do and takes their answers. The table theOps ties the callbacks
   to their operations, and rpiPluginInit hands it to the host. */
static size_t
rowSamples(const CPI_Image *image)
{
    return (size_t)(image->width + image->rowPadding) * (size_t)image->channels;
}

/* Line i of the result is paired with line i of the input, and the result's width sets how many
   samples are read. This relies on both images covering the same window with the same channels;
   the depth is compared first. */
static int
invertLines(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    (void)data;
    if (count != 1 || result->bitsPerChannel != inputs[0].bitsPerChannel)
        return 0;
    /* Padding is left out here but counted in rowSamples. With width 10, rowPadding 2 and 4
       channels, 40 samples are written and the lines start 48 apart. */
    size_t samples = (size_t)result->width * (size_t)result->channels;
    for (int line = 0; line < result->height; ++line)
    {
        /* Asked before each line, so an abort ends the band between two lines; the lines written
           so far stay in the result. */
        if (fpiIsProcessingAborted())
            return 0;
        if (result->bitsPerChannel == 32)
        {
            float *r = (float *)result->data + (size_t)line * rowSamples(result);
            const float *s = (const float *)inputs[0].data + (size_t)line * rowSamples(&inputs[0]);
            for (size_t i = 0; i < samples; ++i)
                r[i] = 1.0f - s[i];
        }
        else if (result->bitsPerChannel == 8)
        {
            unsigned char *r = (unsigned char *)result->data + (size_t)line * rowSamples(result);
            const unsigned char *s =
                (const unsigned char *)inputs[0].data + (size_t)line * rowSamples(&inputs[0]);
            /* Full level 255 stands for 1, so the subtraction is exact in integers: 0 becomes 255
               and 200 becomes 55. */
            for (size_t i = 0; i < samples; ++i)
                r[i] = (unsigned char)(255 - s[i]);
        }
        else
            return 0;
    }
    return 1;
}

static int
numberLines(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    (void)data;
    (void)inputs;
    /* Each pixel gets three floats, so a result with fewer channels is refused; channels past the
       third keep what they held. */
    if (count != 0 || result->bitsPerChannel != 32 || result->channels < 3)
        return 0;
    for (int line = 0; line < result->height; ++line)
    {
        float *r = (float *)result->data + (size_t)line * rowSamples(result);
        for (int x = 0; x < result->width; ++x)
        {
            float *p = r + (size_t)x * (size_t)result->channels;
            p[0] = (float)(result->y + line);
            p[1] = (float)result->y;
            p[2] = (float)result->height;
        }
    }
    return 1;
}

static int
fullLines(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    (void)data;
    if (count != 1 || result->bitsPerChannel != 32 || inputs[0].bitsPerChannel != 32 ||
        result->channels != inputs[0].channels)
        return 0;
    const CPI_Image *in = &inputs[0];
    /* The smaller width keeps the copy from reading past the input's line or writing past the
       result's. */
    int width = result->width < in->width ? result->width : in->width;
    size_t samples = (size_t)result->width * (size_t)result->channels;
    for (int line = 0; line < result->height; ++line)
    {
        float *r = (float *)result->data + (size_t)line * rowSamples(result);
        int l = result->y + line;
        /* The whole line is set to -1 before the copy, so lines the input lacks, and pixels beyond
           a narrower input, keep that mark. */
        for (size_t i = 0; i < samples; ++i)
            r[i] = -1.0f;
        if (in->data && l >= in->y && l < in->y + in->height)
        {
            /* The offset counts from the input's own first line, since its y may differ from the
               band's. Both lines are taken from their left ends, without regard to x. */
            const float *s = (const float *)in->data + (size_t)(l - in->y) * rowSamples(in);
            memcpy(r, s, (size_t)width * (size_t)in->channels * sizeof(float));
        }
    }
    return 1;
}

static int
failLines(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    (void)data;
    (void)inputs;
    (void)count;
    if (result->y <= 0 && result->y + result->height > 0)
    {
        char text[64];
        snprintf(text, sizeof(text), "band of lines %d to %d failed", result->y,
                 result->y + result->height - 1);
        fpiError(text);
        return 0;
    }
    return 1;
}

/* "imexec" */

static void *
execCreate(void)
{
    /* Zeroed memory means no actions and a line count of 0 until a test fills the record in. */
    ImExecData *d = (ImExecData *)calloc(1, sizeof(ImExecData));
    return d;
}

static int
execDestroy(void *data)
{
    free(data);
    return 1;
}

static int
execLines(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    ImExecData *d = (ImExecData *)data;
    (void)inputs;
    (void)count;
    if (result->bitsPerChannel != 32)
        return 0;
    for (int line = 0; line < result->height; ++line)
    {
        float *r = (float *)result->data + (size_t)line * rowSamples(result);
        for (size_t i = 0; i < (size_t)result->width * (size_t)result->channels; ++i)
            r[i] = 0.25f;
    }
    /* Added without a lock, so bands of one instance must not run at the same time. */
    d->linesRun += result->height;
    return 1;
}

/* The four numbers come as width, height, x, y, the order of the record's windows; the other
   fields are left at 0. */
static void
setDesc(CPI_ImageDesc *desc, const int *w)
{
    memset(desc, 0, sizeof(*desc));
    desc->width = w[0];
    desc->height = w[1];
    desc->x = w[2];
    desc->y = w[3];
}

/* The actions run in a fixed order, computing first, so copies and fills come after the computed
   lines. Only the answer of fpiCompute decides the return value; the others are just recorded. An
   action not asked for leaves its old answer in place. */
static int
execExecute(void *data, CPI_Image *result, CPI_Image *inputs, int count)
{
    ImExecData *d = (ImExecData *)data;
    (void)result;
    (void)inputs;
    (void)count;
    int ok = 1;
    if (d->actions & IMEXEC_COMPUTE)
        ok &= (d->answers[0] = fpiCompute(0));
    /* The image wraps the record's own bytes without copying them. Its rowPadding stays 0, so the
       rows of 4 RGBA pixels lie 16 bytes apart. */
    CPI_Image buffer;
    memset(&buffer, 0, sizeof(buffer));
    buffer.width = IMEXEC_BUFFER_SIZE;
    buffer.height = IMEXEC_BUFFER_SIZE;
    buffer.x = d->bufferX;
    buffer.y = d->bufferY;
    buffer.channels = 4;
    buffer.bitsPerChannel = 8;
    buffer.pixelRatio = 1.0f;
    buffer.data = d->buffer;
    if (d->actions & IMEXEC_COPY)
        d->answers[1] = fpiCopyRegion(d->region, &buffer);
    if (d->actions & IMEXEC_COPY_OUTSIDE)
        d->answers[2] = fpiCopyOutsideRegion(d->region, &buffer);
    if (d->actions & IMEXEC_FILL_INSIDE)
        d->answers[3] = fpiSetColorInsideRegion(d->region, 0.5f, 0.5f, 0.5f, 0.5f);
    if (d->actions & IMEXEC_FILL_OUTSIDE)
        d->answers[4] = fpiSetColorOutsideRegion(d->region, 0.75f, 0.75f, 0.75f, 0.75f);
    if (d->actions & IMEXEC_INTERSECT)
    {
        CPI_ImageDesc a, b, r;
        setDesc(&a, d->windowA);
        setDesc(&b, d->windowB);
        /* The description starts from the values already in the record, so fields the call leaves
           alone return to it unchanged. */
        setDesc(&r, d->intersection);
        d->answers[5] = fpiIntersectRegions(a, b, &r);
        d->intersection[0] = r.width;
        d->intersection[1] = r.height;
        d->intersection[2] = r.x;
        d->intersection[3] = r.y;
    }
    return ok;
}

/* Asks input 0 for one more pixel on each side: a width of 10 at x 0 becomes 12 at x -1. Other
   inputs get 0 and no description. */
static int
execInputDesc(void *data, CPI_ImageDesc *needed, CPI_ImageDesc wanted, int input)
{
    (void)data;
    if (input != 0)
        return 0;
    *needed = wanted;
    needed->x -= 1;
    needed->y -= 1;
    needed->width += 2;
    needed->height += 2;
    return 1;
}

static int
execResultDesc(void *data, CPI_ImageDesc *result, CPI_ImageDesc *inputs, int count)
{
    ImExecData *d = (ImExecData *)data;
    (void)inputs;
    (void)count;
    /* The record is tested for null before its actions are read. */
    if (!d || !(d->actions & IMEXEC_RESULT_DESC))
        return 0;
    result->width = 4;
    result->height = 2;
    result->x = 0;
    result->y = 0;
    result->channels = 4;
    result->bitsPerChannel = 32;
    return 1;
}

/* Entries are filled by position, so each NULL holds the place of a callback and cannot be dropped
   without shifting those after it. */
static const CPI_ImageOpInfo theOps[] = {
    {"iminvert", "Invert", "Tests", "1.0", NULL, NULL, NULL, NULL, invertLines, NULL, NULL, NULL,
     NULL, NULL, 1, 1, 0},
    {"imlines", "Line Numbers", "Tests", "1.0", NULL, NULL, NULL, NULL, numberLines, NULL, NULL,
     NULL, NULL, NULL, 0, 1, 1},
    {"imfull", "Full Result", "Tests", "1.0", NULL, NULL, NULL, NULL, fullLines, NULL, NULL, NULL,
     NULL, NULL, 1, 1, 1},
    {"imexec", "Execute", "Tests", "1.0", NULL, NULL, execCreate, execDestroy, execLines,
     execInputDesc, execResultDesc, execExecute, NULL, NULL, 2, 0, 0},
    {"imfail", "Failing Band", "Tests", "1.0", NULL, NULL, NULL, NULL, failLines, NULL, NULL, NULL,
     NULL, NULL, 0, 1, 0},
};

CPI_EXPORT int
rpiPluginInit(void)
{
    /* Stops at the first operation the host refuses; those registered before it are not taken back
       here. */
    for (size_t i = 0; i < sizeof(theOps) / sizeof(theOps[0]); ++i)
        if (!fpiRegisterImageOp(&theOps[i]))
            return 0;
    return 1;
}
