/*
 * The "cdi" image format: raw samples behind a small header, read back
 * exactly as they were written. It holds working images that must come
 * back with their values, channels and size unchanged, such as partial
 * sums kept between two passes over a sequence.
 *
 * Layout (little-endian):
 *   bytes 0-3    magic "VCDI"
 *   bytes 4-5    version, 1
 *   byte  6      channels, 1 to 4
 *   byte  7      bits per sample: 16 (unsigned) or 32 (float)
 *   bytes 8-11   width
 *   bytes 12-15  height
 *   bytes 16-19  flags: bit 0 log data, bit 1 video data
 *   bytes 20-23  0
 * then width x height pixels of interleaved samples, top row first.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include "imgfmt_common.h"

#include <stdio.h>
#include <string.h>

/* Also the file offset of the first pixel: cdiReadRegion adds it to each row's offset, and
   cdiOpenRead subtracts it from the file length to get the room left for pixels. */
#define CDI_HEADER_BYTES 24
#define CDI_VERSION 1
/* Reading tests these two bits by mask, so other set bits in the flags word do not make the open
   fail. */
#define CDI_FLAG_LOG 1u
#define CDI_FLAG_VIDEO 2u

/* One open image, made by cdiCreate and released by cdiDestroy. Reading and writing share the
   type, and each region function turns down a handle opened for the other direction. The size,
   depth and row layout are fixed once the open function returns. */
typedef struct CdiHandle
{
    PI_OpenFile *file;
    int writing;
    /* Set at the first failed region write and not cleared again: later writes answer 0 at once,
       and cdiClose then answers 0 without a second message. */
    int failed;
    char name[IMGFMT_NAME_SIZE];
    uint32_t width;
    uint32_t height;
    int channels;
    int bits;
    size_t sampleBytes;
    /* Rows are packed without padding: 1920 pixels of 3 channels at 16 bits take 1920 x 3 x 2 =
       11520 bytes. */
    size_t rowBytes;
    uint32_t nextRow; /* writing: the next row the file expects */
    /* Stays null on a little-endian host, so a non-null pointer doubles as the test for "samples
       must be swapped". */
    unsigned char *row; /* byte-order conversion of one row */
} CdiHandle;

static const unsigned char theMagic[4] = {'V', 'C', 'D', 'I'};

static int
cdiLittleEndian(void)
{
    /* The byte at the lowest address of a 16-bit 1 is 1 on a little-endian host and 0 on a
       big-endian one. */
    const uint16_t one = 1;
    return *(const unsigned char *)&one == 1;
}

static uint32_t
cdiGet32(const unsigned char *b)
{
    /* The casts come before the shifts because an unsigned char promotes to int, where shifting a
       byte of 0x80 or more by 24 would overflow. Built from values, the result is the same on any
       host: bytes 80 07 00 00 give 0x780, which is 1920. */
    return (uint32_t)b[0] | ((uint32_t)b[1] << 8) | ((uint32_t)b[2] << 16) | ((uint32_t)b[3] << 24);
}

static void
cdiPut32(unsigned char *b, uint32_t v)
{
    b[0] = (unsigned char)v;
    b[1] = (unsigned char)(v >> 8);
    b[2] = (unsigned char)(v >> 16);
    b[3] = (unsigned char)(v >> 24);
}

/* Reverses the bytes of every sample of a row in place. */
static void
cdiSwap(unsigned char *bytes, size_t count, size_t sampleBytes)
{
    /* The count is in bytes and must be a multiple of sampleBytes, or the last step would reach
       past the row. With 4-byte samples j takes 0 and 1, exchanging bytes 0 and 3, then 1 and 2. */
    size_t i, j;
    for (i = 0; i < count; i += sampleBytes)
        for (j = 0; j < sampleBytes / 2; ++j)
        {
            unsigned char t = bytes[i + j];
            bytes[i + j] = bytes[i + sampleBytes - 1 - j];
            bytes[i + sampleBytes - 1 - j] = t;
        }
}

static void
cdiDestroy(CdiHandle *c)
{
    /* Accepts null and a half-built handle, since cdiCreate zeroes the block and unset members are
       skipped. It closes the file too, so a caller that has a handle must not close the file
       itself. */
    if (!c)
        return;
    if (c->file)
        fpiClose(c->file);
    imgfmt_free(c->row);
    imgfmt_free(c);
}

static CdiHandle *
cdiCreate(PI_OpenFile *file, PI_Metadata *fileData, int writing)
{
    /* Takes over the open file from the caller: on failure it is closed here, which is why both
       open functions simply return NULL afterwards. */
    CdiHandle *c = (CdiHandle *)imgfmt_calloc(sizeof(CdiHandle));
    if (!c)
    {
        imgfmt_error("Unable to %s CDI file: out of memory", writing ? "write" : "read");
        fpiClose(file);
        return NULL;
    }
    c->file = file;
    c->writing = writing;
    if (!fpiGetFilename(fileData, c->name, sizeof(c->name)))
        c->name[0] = '\0';
    return c;
}

/* Sizes the row of the handle's image; 0 when it is out of bounds. */
static int
cdiLayout(CdiHandle *c)
{
    uint64_t rowBytes;
    /* An unsupported depth gives 0 bytes and is refused below. imgfmt_product answers UINT64_MAX
       on overflow, which fails the same bound as an oversized row. Within the limits both callers
       check first, the widest row is 2^20 x 4 x 4 bytes, or 16 MiB. */
    c->sampleBytes = (size_t)imgfmt_sample_bytes(c->bits);
    rowBytes = imgfmt_product(c->width, (uint64_t)c->channels, c->sampleBytes, 1);
    if (!c->sampleBytes || rowBytes > IMGFMT_MAX_BUFFER)
        return 0;
    c->rowBytes = (size_t)rowBytes;
    if (!cdiLittleEndian() && c->sampleBytes > 1)
    {
        c->row = (unsigned char *)imgfmt_alloc(rowBytes);
        if (!c->row)
            return 0;
    }
    return 1;
}

/* ----------------------------------------------------------------------
 * Reading.
 */
static void *
cdiOpenRead(PI_Metadata *fileData, PI_Metadata *info)
{
    unsigned char header[CDI_HEADER_BYTES];
    int64_t length = 0;
    uint64_t pixels;
    uint32_t flags;
    CdiHandle *c;
    PI_OpenFile *file = fpiOpen(fileData);
    if (!file)
        return NULL;
    /* A file of another format is turned down without a word. */
    if (imgfmt_read_fully(file, header, 4) != 4 || memcmp(header, theMagic, 4) != 0)
    {
        /* No handle owns the file yet, so it is closed directly; after cdiCreate succeeds,
           cdiDestroy does that. */
        fpiClose(file);
        return NULL;
    }
    c = cdiCreate(file, fileData, 0);
    if (!c)
        return NULL;
    /* Continues where the magic ended, for the remaining 20 bytes; nothing moves the file position
       in between. */
    if (imgfmt_read_fully(file, header + 4, CDI_HEADER_BYTES - 4) != CDI_HEADER_BYTES - 4)
    {
        imgfmt_error("Unable to read CDI file '%s': the header is truncated", c->name);
        cdiDestroy(c);
        return NULL;
    }
    c->channels = header[6];
    c->bits = header[7];
    c->width = cdiGet32(header + 8);
    c->height = cdiGet32(header + 12);
    flags = cdiGet32(header + 16);
    /* cdiLayout stands last so that it runs on values already found in range. The version is put
       together low byte first, as in the file. */
    if ((header[4] | (header[5] << 8)) != CDI_VERSION || c->channels < 1 || c->channels > 4 ||
        (c->bits != 16 && c->bits != 32) || c->width < 1 || c->height < 1 ||
        c->width > IMGFMT_MAX_DIMENSION || c->height > IMGFMT_MAX_DIMENSION || !cdiLayout(c))
    {
        imgfmt_error("Unable to read CDI file '%s': version %d, %ux%u pixels of %d channels of "
                     "%d bits are not supported",
                     c->name, header[4] | (header[5] << 8), (unsigned)c->width,
                     (unsigned)c->height, c->channels, c->bits);
        cdiDestroy(c);
        return NULL;
    }
    pixels = imgfmt_product(c->rowBytes, c->height, 1, 1);
    /* The length is compared with the header size before the subtraction, which is unsigned and
       would wrap for a shorter file. An image of 4x2 pixels with 3 channels of 16 bits needs 24 +
       48 = 72 bytes; extra bytes at the end are accepted. */
    if (!fpiFileLength(file, &length) || length < CDI_HEADER_BYTES ||
        (uint64_t)length - CDI_HEADER_BYTES < pixels)
    {
        imgfmt_error("Unable to read CDI file '%s': the pixels are truncated", c->name);
        cdiDestroy(c);
        return NULL;
    }
    /* The description is filled in once every check has passed, so a refused file leaves it
       untouched. */
    fpiSetImageSize(info, (int)c->width, (int)c->height, (int)c->width, (int)c->height, 0, 0);
    fpiSetImageChannels(info, c->channels);
    fpiSetImageBitDepth(info, c->bits);
    fpiSetImageIsLog(info, (flags & CDI_FLAG_LOG) != 0);
    fpiSetImageIsVideo(info, (flags & CDI_FLAG_VIDEO) != 0);
    return c;
}

/* Reads the request's window; its y is the index of its top row. */
static int
cdiReadRegion(void *handle, CPI_Image *image)
{
    CdiHandle *c = (CdiHandle *)handle;
    char reason[IMGFMT_MESSAGE_SIZE];
    size_t stride = 0, pixelBytes, bytes;
    unsigned char *target;
    int r;
    if (!c || c->writing)
        return 0;
    if (!imgfmt_check_request(image, (int)c->width, (int)c->height, c->channels, c->bits,
                              &stride, reason))
    {
        imgfmt_error("Unable to read CDI file '%s': %s", c->name, reason);
        return 0;
    }
    /* Windows may be asked for in any order, because each row is located by its absolute offset
       and no read position is kept in the handle. */
    pixelBytes = c->sampleBytes * (size_t)c->channels;
    bytes = (size_t)image->width * pixelBytes;
    target = (unsigned char *)image->data;
    for (r = 0; r < image->height; ++r, target += stride)
    {
        /* Worked out in 64 bits, since a file within the limits can reach 2^44 bytes. With 4
           pixels a row of 6 bytes each, the pixel at x 2, y 1 lies at 24 + 24 + 12 = 60. */
        int64_t offset = CDI_HEADER_BYTES + (int64_t)(image->y + r) * (int64_t)c->rowBytes +
                         (int64_t)image->x * (int64_t)pixelBytes;
        if (fpiSetPosition(c->file, offset, 0) != offset ||
            imgfmt_read_fully(c->file, target, (int64_t)bytes) != (int64_t)bytes)
        {
            imgfmt_error("Unable to read CDI file '%s': row %d cannot be read", c->name,
                         image->y + r);
            return 0;
        }
        /* Swapped in place in the caller's buffer; c->row serves purely as the flag here, and the
           padding after the row is left alone. */
        if (c->row)
            cdiSwap(target, bytes, c->sampleBytes);
    }
    return 1;
}

/* ----------------------------------------------------------------------
 * Writing.
 */
static void *
cdiOpenWrite(PI_Metadata *fileData, PI_Metadata *info)
{
    int fullWidth = 0, fullHeight = 0, width = 0, height = 0, x = 0, y = 0;
    int channels = 0, bits = 0;
    unsigned char header[CDI_HEADER_BYTES];
    char name[IMGFMT_NAME_SIZE];
    uint32_t flags = 0;
    PI_OpenFile *file;
    CdiHandle *c;

    /* Fetched into a local buffer because the refusals below need the name before a handle exists. */
    if (!fpiGetFilename(fileData, name, sizeof(name)))
        name[0] = '\0';
    if (!fpiGetImageSize(info, &fullWidth, &fullHeight, &width, &height, &x, &y) ||
        !fpiGetImageChannels(info, &channels) || !fpiGetImageBitDepth(info, &bits))
    {
        imgfmt_error("Unable to write CDI file '%s': the image size, channels or depth is "
                     "not known",
                     name);
        return NULL;
    }
    /* Checked before fpiOpen, so an image the format cannot hold is refused without opening the
       destination. */
    if (width < 1 || height < 1 || width > IMGFMT_MAX_DIMENSION || height > IMGFMT_MAX_DIMENSION ||
        channels < 1 || channels > 4 || (bits != 16 && bits != 32))
    {
        imgfmt_error("Unable to write CDI file '%s': %dx%d pixels of %d channels of %d bits "
                     "cannot be written",
                     name, width, height, channels, bits);
        return NULL;
    }
    if (fpiGetImageIsLog(info))
        flags |= CDI_FLAG_LOG;
    if (fpiGetImageIsVideo(info))
        flags |= CDI_FLAG_VIDEO;

    file = fpiOpen(fileData);
    if (!file)
        return NULL;
    c = cdiCreate(file, fileData, 1);
    if (!c)
        return NULL;
    c->width = (uint32_t)width;
    c->height = (uint32_t)height;
    c->channels = channels;
    c->bits = bits;
    /* The size, channels and depth were checked above, so what can still fail is the allocation of
       the swap row. */
    if (!cdiLayout(c))
    {
        imgfmt_error("Unable to write CDI file '%s': out of memory", name);
        cdiDestroy(c);
        return NULL;
    }
    memcpy(header, theMagic, 4);
    header[4] = CDI_VERSION;
    header[5] = 0;
    header[6] = (unsigned char)channels;
    header[7] = (unsigned char)bits;
    cdiPut32(header + 8, c->width);
    cdiPut32(header + 12, c->height);
    cdiPut32(header + 16, flags);
    cdiPut32(header + 20, 0);
    /* The header goes out first and leaves the file at the first pixel. cdiWriteRegion relies on
       this, as it appends without setting a position. */
    if (fpiWrite(file, header, CDI_HEADER_BYTES) != CDI_HEADER_BYTES)
    {
        imgfmt_error("Unable to write CDI file '%s': the header cannot be written", name);
        cdiDestroy(c);
        return NULL;
    }
    return c;
}

static int
cdiWriteBytes(CdiHandle *c, const unsigned char *bytes, size_t count)
{
    /* Loops over short writes; a result of 0 or less ends the attempt, which keeps a stuck device
       from looping forever. */
    size_t done = 0;
    while (done < count)
    {
        int64_t wrote = fpiWrite(c->file, bytes + done, (int64_t)(count - done));
        if (wrote <= 0)
            return 0;
        done += (size_t)wrote;
    }
    return 1;
}

/* Writes whole rows; each region starts where the last one ended, the
 * first at the top row. */
static int
cdiWriteRegion(void *handle, CPI_Image *image)
{
    CdiHandle *c = (CdiHandle *)handle;
    char reason[IMGFMT_MESSAGE_SIZE];
    size_t stride = 0;
    const unsigned char *source;
    int r;
    if (!c || !c->writing || c->failed)
        return 0;
    if (!imgfmt_check_request(image, (int)c->width, (int)c->height, c->channels, c->bits,
                              &stride, reason))
    {
        imgfmt_error("Unable to write CDI file '%s': %s", c->name, reason);
        c->failed = 1;
        return 0;
    }
    /* Rows are appended in file order, so a gap, a repeated row or a partial width would shift the
       pixels that follow. The request check has already ruled out a negative y, so the cast keeps
       its value. */
    if (image->x != 0 || (uint32_t)image->width != c->width || (uint32_t)image->y != c->nextRow)
    {
        imgfmt_error("Unable to write CDI file '%s': whole rows must be written from the top: "
                     "row %u is next, not %d",
                     c->name, (unsigned)c->nextRow, image->y);
        c->failed = 1;
        return 0;
    }
    source = (const unsigned char *)image->data;
    /* Without swapping or padding the region is one contiguous block and goes out in a single
       call. Otherwise the rows go one by one, stepping over the padding by the stride. */
    if (!c->row && stride == c->rowBytes)
    {
        if (!cdiWriteBytes(c, source, c->rowBytes * (size_t)image->height))
            c->failed = 1;
    }
    else
        for (r = 0; r < image->height && !c->failed; ++r, source += stride)
        {
            const unsigned char *bytes = source;
            if (c->row)
            {
                /* Swapping a copy keeps the caller's pixels unchanged. */
                memcpy(c->row, source, c->rowBytes);
                cdiSwap(c->row, c->rowBytes, c->sampleBytes);
                bytes = c->row;
            }
            if (!cdiWriteBytes(c, bytes, c->rowBytes))
                c->failed = 1;
        }
    if (c->failed)
    {
        imgfmt_error("Unable to write CDI file '%s': the pixels cannot be written", c->name);
        return 0;
    }
    /* Advanced once the whole region is written. The request check keeps y + height within the
       image, so nextRow cannot pass the image height. */
    c->nextRow += (uint32_t)image->height;
    return 1;
}

static int
cdiClose(void *handle)
{
    CdiHandle *c = (CdiHandle *)handle;
    int ok = 1;
    if (!c)
        return 0;
    /* A file with missing rows counts as a failure even when each write succeeded. The message is
       skipped after an earlier failure, which was reported when it happened. */
    if (c->writing && (c->failed || c->nextRow != c->height))
    {
        if (!c->failed)
            imgfmt_error("Unable to write CDI file '%s': only %u of %u rows were written",
                         c->name, (unsigned)c->nextRow, (unsigned)c->height);
        ok = 0;
    }
    /* Runs on success and failure alike, so the handle is gone after this call whatever the
       answer. */
    cdiDestroy(c);
    return ok;
}

/* ----------------------------------------------------------------------
 * Registration.
 */
static int
cdiInitialize(int reading)
{
    (void)reading;
    return 1;
}

static int
cdiCleanup(void)
{
    return 1;
}

/* Writes whole regions. */
#define CDI_CAPABILITIES CPI_CAP_WRITES_REGIONS

/* Static, so the pointer given to the host outlives rpiPluginInit. cdiReadRegion fills two
   neighbouring entries, as a single line is just a region of height 1. */
static const CPI_ImageReaderInfo theCdiFormat = {
    "cdi", "CDI", "Vonk", "1.0", NULL, NULL,
    cdiInitialize, cdiCleanup, NULL,
    cdiOpenRead, cdiReadRegion, cdiReadRegion,
    cdiOpenWrite, cdiWriteRegion, NULL,
    cdiClose, NULL,
    CDI_CAPABILITIES, "cdi"};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterImageReader(&theCdiFormat);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    /* The name must match the first entry of theCdiFormat. */
    fpiUnregisterImageReader("cdi");
}
