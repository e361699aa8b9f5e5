#include "imgfmt_common.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

void
imgfmt_error(const char *format, ...)
{
    char message[IMGFMT_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    fpiError(message);
}

void
imgfmt_unsupported(const char *format, ...)
{
    char message[IMGFMT_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    fpiWarning(message);
}

void
imgfmt_warning(const char *format, ...)
{
    char message[IMGFMT_MESSAGE_SIZE];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);
    fpiWarning(message);
}

void *
imgfmt_alloc(uint64_t size)
{
    if (size == 0 || size > SIZE_MAX)
        return NULL;
    return fpiInternalAlloc((size_t)size, __FILE__, __LINE__);
}

void *
imgfmt_calloc(uint64_t size)
{
    void *block = imgfmt_alloc(size);
    if (block)
        memset(block, 0, (size_t)size);
    return block;
}

void
imgfmt_free(void *block)
{
    if (block)
        fpiFree(block);
}

int
imgfmt_sample_bytes(int bits)
{
    switch (bits)
    {
    case 8:
        return 1;
    case 16:
        return 2;
    case 32:
        return 4;
    default:
        return 0;
    }
}

uint64_t
imgfmt_product(uint64_t a, uint64_t b, uint64_t c, uint64_t d)
{
    uint64_t factors[4] = {a, b, c, d};
    uint64_t result = 1;
    int i;
    for (i = 0; i < 4; ++i)
    {
        if (factors[i] != 0 && result > UINT64_MAX / factors[i])
            return UINT64_MAX;
        result *= factors[i];
    }
    return result;
}

int
imgfmt_get_int_parm(PI_Metadata *file, const char *name, int fallback)
{
    float time = 0.0f;
    int value = 0;
    if (!fpiGetParmEvalTime(file, &time))
        time = 0.0f;
    if (!fpiGetInteger(&value, name, time))
        return fallback;
    return value;
}

int
imgfmt_check_request(const CPI_Image *image, int width, int height, int channels, int bits,
                     size_t *stride, char *reason)
{
    if (!image || !image->data)
    {
        snprintf(reason, IMGFMT_MESSAGE_SIZE, "no pixels were given");
        return 0;
    }
    if (image->channels != channels || image->bitsPerChannel != bits)
    {
        snprintf(reason, IMGFMT_MESSAGE_SIZE,
                 "%d channels of %d bits were asked for, the image has %d channels of %d bits",
                 image->channels, image->bitsPerChannel, channels, bits);
        return 0;
    }
    /* Compared in 64 bits so that no sum of the request's words overflows. */
    if (image->width <= 0 || image->height <= 0 || image->x < 0 || image->y < 0 ||
        (int64_t)image->x + image->width > width || (int64_t)image->y + image->height > height)
    {
        snprintf(reason, IMGFMT_MESSAGE_SIZE,
                 "the region %dx%d at %d,%d does not lie inside the %dx%d image", image->width,
                 image->height, image->x, image->y, width, height);
        return 0;
    }
    if (image->rowPadding < 0)
    {
        snprintf(reason, IMGFMT_MESSAGE_SIZE, "the row padding %d is negative", image->rowPadding);
        return 0;
    }
    *stride = (size_t)((int64_t)image->width + image->rowPadding) * (size_t)channels *
              (size_t)imgfmt_sample_bytes(bits);
    return 1;
}

int64_t
imgfmt_read_fully(PI_OpenFile *file, void *buffer, int64_t count)
{
    int64_t done = 0;
    while (done < count)
    {
        int64_t got = fpiRead(file, (char *)buffer + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}
