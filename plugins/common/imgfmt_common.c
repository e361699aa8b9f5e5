/*
 * Wraps the host's message, allocation and file calls for the image formats, and checks pixel
 * requests against an open image. Sizes are multiplied by a product that saturates rather than
 * wraps, so a caller can compare the result with a limit before allocating. Small reads can go
 * through a buffered reader, whose start, read, seek and end functions share one state: the
 * buffer, its file offset and the next byte to give. Start must succeed before a read or seek, and
 * end releases the buffer but leaves the file open.
 */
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
    /* Cuts a longer message to 511 characters and still ends it with a null. */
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
    /* Where size_t has 32 bits, the cast below would drop the high bits and yield too small a
       block; such sizes are refused instead. */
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
        /* Dividing first detects overflow before it happens: with a result of 2^33 and a factor of
           2^31 the quotient is 2^33 - 1, so the product does not fit. The test for 0 avoids a
           division by zero. */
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
    /* The padding counts pixels, not bytes: width 100 with padding 4, at 3 channels of 16 bits,
       gives a stride of 104 x 6 = 624 bytes. */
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
        /* The end of the file and a device error both stop the loop, so callers compare the answer
           with what they asked for. */
        int64_t got = fpiRead(file, (char *)buffer + done, count - done);
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

int
imgfmt_reader_start(imgfmt_reader *reader, PI_OpenFile *file, size_t capacity)
{
    const int64_t position = fpiGetPosition(file);
    /* Zeroed before the allocation, so imgfmt_reader_end may also follow a failed start. */
    memset(reader, 0, sizeof(*reader));
    reader->buffer = (unsigned char *)imgfmt_alloc(capacity);
    if (!reader->buffer)
        return 0;
    reader->file = file;
    reader->capacity = capacity;
    reader->base = position > 0 ? position : 0;
    reader->known = position >= 0;
    return 1;
}

void
imgfmt_reader_end(imgfmt_reader *reader)
{
    imgfmt_free(reader->buffer);
    memset(reader, 0, sizeof(*reader));
}

int64_t
imgfmt_reader_read(imgfmt_reader *reader, void *target, int64_t count)
{
    unsigned char *to = (unsigned char *)target;
    int64_t done = 0;
    /* The device stands at base + filled throughout. */
    while (done < count)
    {
        size_t ready = reader->filled - reader->at;
        int64_t got;
        if (ready > 0)
        {
            size_t take = (int64_t)ready < count - done ? ready : (size_t)(count - done);
            memcpy(to + done, reader->buffer + reader->at, take);
            reader->at += take;
            done += (int64_t)take;
            continue;
        }
        /* The buffer is used up, so its start moves to where the device stands: base 0 with 65536
           bytes filled becomes base 65536. */
        reader->base += (int64_t)reader->filled;
        reader->filled = reader->at = 0;
        if (count - done >= (int64_t)reader->capacity)
        {
            /* A long piece goes straight to its target. */
            got = imgfmt_read_fully(reader->file, to + done, count - done);
            reader->base += got;
            done += got;
            break;
        }
        got = fpiRead(reader->file, reader->buffer, (int64_t)reader->capacity);
        if (got <= 0)
            break;
        reader->filled = (size_t)got;
    }
    return done;
}

int
imgfmt_reader_seek(imgfmt_reader *reader, int64_t offset)
{
    /* The end of the buffered bytes is included: there nothing is left to copy, and the next read
       refills from the device, which stands at that very offset. */
    if (reader->known && offset >= reader->base &&
        offset <= reader->base + (int64_t)reader->filled)
    {
        reader->at = (size_t)(offset - reader->base);
        return 1;
    }
    /* Dropped before the device moves, since the old bytes would no longer match the new base. */
    reader->filled = reader->at = 0;
    if (fpiSetPosition(reader->file, offset, 0) != offset)
    {
        /* Where the device stands is not known: the next read starts from
         * what it says. */
        const int64_t position = fpiGetPosition(reader->file);
        reader->base = position > 0 ? position : 0;
        reader->known = position >= 0;
        return 0;
    }
    reader->base = offset;
    reader->known = 1;
    return 1;
}
