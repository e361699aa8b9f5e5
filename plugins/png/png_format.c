/*
 * The "png" image format: reads and writes PNG files with libpng, through
 * the host's device layer.
 *
 * Reading gives 8-bit or 16-bit samples, 1 to 4 channels (grey, grey and
 * alpha, RGB, RGBA); palette images, grey below 8 bits and transparency
 * chunks are expanded to those. A palette image whose pixels use an entry
 * past its palette is damaged, and its read fails. PNG alpha is never premultiplied. Rows come
 * from the top; a row above the last one read starts the stream again, and
 * an interlaced file is decoded whole on its first read.
 *
 * Writing takes 8-bit and 16-bit samples, 1 to 4 channels, rows from the
 * top in one or more whole-width regions; float samples are refused, and
 * so are premultiplied colours (the host hands straight ones). The
 * writer's one parameter is the compression level.
 *
 * libpng reports errors by a long jump: every call into it runs inside
 * pngGuarded, whose frame holds the jump buffer's target.
 */
#define VONK_PLUGIN_IMPLEMENT
#include "vonk_plugin.h"

#include "imgfmt_common.h"

#include <png.h>
#include <stdio.h>
#include <string.h>

/* The most libpng may allocate for one ancillary chunk (a text, a profile,
 * a suggested palette), its decompressed form included, and the most
 * ancillary chunks of the kinds it keeps that one file may hold. */
#define PNG_CHUNK_MALLOC_MAX ((png_alloc_size_t)8 * 1024 * 1024)
#define PNG_CHUNK_CACHE_MAX 1000
/* The read buffer: a file of many small chunks is read a buffer at a time,
 * not a header, a body and a check sum at a time. */
#define PNG_READ_BUFFER ((size_t)64 * 1024)

typedef struct PngHandle
{
    PI_OpenFile *file;
    imgfmt_reader in; /* reading: every byte of the file comes through it */
    png_structp png;
    png_infop info;
    int writing;
    char name[IMGFMT_NAME_SIZE];
    /* The first libpng error since the last report. */
    char libraryError[IMGFMT_MESSAGE_SIZE];

    uint32_t width;
    uint32_t height;
    int channels;
    int bits;
    size_t pixelBytes;
    size_t rowBytes;

    /* Reading. */
    int interlaced;
    int broken;           /* libpng failed: start again before reading on */
    uint32_t nextRow;     /* the row libpng gives next */
    unsigned char *row;   /* one row of the file */
    unsigned char *whole; /* the decoded image of an interlaced file */

    /* Palette images: libpng gives their indices, one byte each, and the
     * plug-in looks them up, so that an index past the palette is seen. */
    int paletteSize;              /* 0 for other images */
    unsigned char colours[256][4]; /* RGBA of each entry */
    unsigned char *indices;       /* one row of indices */
    unsigned char *wholeIndices;  /* every row of an interlaced file */

    /* Writing. */
    int failed;
    int level;
} PngHandle;

static int
pngLittleEndian(void)
{
    const uint16_t one = 1;
    return *(const unsigned char *)&one == 1;
}

/* ----------------------------------------------------------------------
 * libpng's access to the file, through the device layer, and its errors.
 */
static void
pngReadData(png_structp png, png_bytep data, size_t length)
{
    PngHandle *p = (PngHandle *)png_get_io_ptr(png);
    if (imgfmt_reader_read(&p->in, data, (int64_t)length) != (int64_t)length)
        png_error(png, "the file ends early");
}

static void
pngWriteData(png_structp png, png_bytep data, size_t length)
{
    PngHandle *p = (PngHandle *)png_get_io_ptr(png);
    size_t done = 0;
    while (done < length)
    {
        int64_t wrote = fpiWrite(p->file, data + done, (int64_t)(length - done));
        if (wrote <= 0)
            png_error(png, "the device did not take every byte");
        done += (size_t)wrote;
    }
}

static void
pngFlushData(png_structp png)
{
    /* The device writes through at close; nothing is held here. */
    (void)png;
}

static void
pngErrorHandler(png_structp png, png_const_charp message)
{
    PngHandle *p = (PngHandle *)png_get_error_ptr(png);
    if (p && p->libraryError[0] == '\0')
        snprintf(p->libraryError, sizeof(p->libraryError), "%s", message ? message : "");
    png_longjmp(png, 1);
}

static void
pngWarningHandler(png_structp png, png_const_charp message)
{
    (void)png;
    (void)message;
}

/* Reports a failure inside libpng: its own text when it gave one, else
 * `reason`. */
static void
pngReport(PngHandle *p, const char *reason)
{
    const char *text = p->libraryError[0] ? p->libraryError : reason;
    imgfmt_error("Unable to %s PNG file '%s': %s", p->writing ? "write" : "read", p->name, text);
    p->libraryError[0] = '\0';
}

/* Reports a failure found by the plug-in itself. */
static void
pngRefuse(PngHandle *p, const char *reason)
{
    p->libraryError[0] = '\0';
    pngReport(p, reason);
}

typedef void (*PngWork)(PngHandle *p, void *argument);

/* Runs `work`, which calls libpng; 0 when libpng raised an error. */
static int
pngGuarded(PngHandle *p, PngWork work, void *argument)
{
    if (setjmp(png_jmpbuf(p->png)))
        return 0;
    work(p, argument);
    return 1;
}

static void
pngDropLibrary(PngHandle *p)
{
    if (!p->png)
        return;
    if (p->writing)
        png_destroy_write_struct(&p->png, p->info ? &p->info : NULL);
    else
        png_destroy_read_struct(&p->png, p->info ? &p->info : NULL, NULL);
    p->png = NULL;
    p->info = NULL;
}

static void
pngDestroy(PngHandle *p)
{
    pngDropLibrary(p);
    imgfmt_reader_end(&p->in);
    if (p->file)
        fpiClose(p->file);
    imgfmt_free(p->row);
    imgfmt_free(p->whole);
    imgfmt_free(p->indices);
    imgfmt_free(p->wholeIndices);
    imgfmt_free(p);
}

static PngHandle *
pngCreate(PI_OpenFile *file, PI_Metadata *fileData, int writing)
{
    PngHandle *p = (PngHandle *)imgfmt_calloc(sizeof(PngHandle));
    if (!p)
    {
        imgfmt_error("Unable to %s PNG file: out of memory", writing ? "write" : "read");
        fpiClose(file);
        return NULL;
    }
    p->file = file;
    p->writing = writing;
    if (!fpiGetFilename(fileData, p->name, sizeof(p->name)))
        p->name[0] = '\0';
    if (!writing && !imgfmt_reader_start(&p->in, file, PNG_READ_BUFFER))
    {
        imgfmt_error("Unable to read PNG file '%s': out of memory", p->name);
        pngDestroy(p);
        return NULL;
    }
    return p;
}

/* ----------------------------------------------------------------------
 * Reading.
 */
static int
pngIsSignature(PI_OpenFile *file)
{
    unsigned char signature[8];
    return imgfmt_read_fully(file, signature, 8) == 8 && png_sig_cmp(signature, 0, 8) == 0;
}

/* The same through the handle's reader, from the file's first byte. */
static int
pngReadsSignature(PngHandle *p)
{
    unsigned char signature[8];
    return imgfmt_reader_seek(&p->in, 0) && imgfmt_reader_read(&p->in, signature, 8) == 8 &&
           png_sig_cmp(signature, 0, 8) == 0;
}

/* A chunk header's four bytes as a number, most significant first. */
static uint32_t
pngBigEndian32(const unsigned char *bytes)
{
    return ((uint32_t)bytes[0] << 24) | ((uint32_t)bytes[1] << 16) | ((uint32_t)bytes[2] << 8) |
           (uint32_t)bytes[3];
}

/* Walks the chunks from just after the signature up to the first IDAT (or
 * IEND), and checks that each one's declared length lies inside the file.
 * libpng sizes a buffer by the length of every chunk before the pixels it
 * handles, so a length the file cannot hold is refused here, before libpng
 * reads it. The pixel data itself is read through a fixed buffer and is
 * bounded by the image size. Called just after the signature, and leaves
 * the file there; 0 with the reason written when the file is damaged. */
static int
pngCheckChunkLengths(PngHandle *p, char *reason)
{
    int64_t size = 0;
    int64_t at = 8;
    /* A device that cannot tell the file's length leaves libpng's own
     * limits as the only bound. */
    if (!fpiFileLength(p->file, &size) || size <= 0)
        return 1;
    for (;;)
    {
        unsigned char header[8];
        uint32_t length;
        char type[5];
        if (!imgfmt_reader_seek(&p->in, at) || imgfmt_reader_read(&p->in, header, 8) != 8)
        {
            snprintf(reason, IMGFMT_MESSAGE_SIZE,
                     "the file ends at byte %lld, inside the header of a chunk", (long long)size);
            return 0;
        }
        length = pngBigEndian32(header);
        memcpy(type, header + 4, 4);
        type[4] = '\0';
        /* Length, type, data and check sum. */
        if (length > PNG_UINT_31_MAX || (int64_t)length > size - at - 12)
        {
            unsigned i;
            for (i = 0; i < 4; ++i)
                if (type[i] < 'A' || (type[i] > 'Z' && type[i] < 'a') || type[i] > 'z')
                    type[i] = '?';
            snprintf(reason, IMGFMT_MESSAGE_SIZE,
                     "the file is damaged: its %s chunk at byte %lld declares %u bytes, more "
                     "than the %lld bytes of the file hold",
                     type, (long long)at, (unsigned)length, (long long)size);
            return 0;
        }
        if (memcmp(type, "IDAT", 4) == 0 || memcmp(type, "IEND", 4) == 0)
            break;
        at += 12 + (int64_t)length;
    }
    if (!imgfmt_reader_seek(&p->in, 8))
    {
        snprintf(reason, IMGFMT_MESSAGE_SIZE, "the file cannot be read from its start again");
        return 0;
    }
    return 1;
}

static void
pngReadHeaderWork(PngHandle *p, void *argument)
{
    png_uint_32 width = 0, height = 0;
    int depth = 0, colour = 0, interlace = 0;
    (void)argument;
    png_set_read_fn(p->png, p, pngReadData);
    png_set_sig_bytes(p->png, 8);
    /* Sizes from the file are checked by libpng against these before it
     * allocates anything for the image. */
    png_set_user_limits(p->png, IMGFMT_MAX_DIMENSION, IMGFMT_MAX_DIMENSION);
    png_set_chunk_malloc_max(p->png, PNG_CHUNK_MALLOC_MAX);
    png_set_chunk_cache_max(p->png, PNG_CHUNK_CACHE_MAX);
    /* Only IHDR, PLTE, tRNS and the pixels make the image the plug-in
     * gives: every other chunk, known or not, is skipped over without being
     * decoded or kept (libpng would keep each text in a list it grows by
     * copying). The count of -1 asks for all but those. */
    png_set_keep_unknown_chunks(p->png, PNG_HANDLE_CHUNK_NEVER, NULL, -1);
    png_read_info(p->png, p->info);
    png_get_IHDR(p->png, p->info, &width, &height, &depth, &colour, &interlace, NULL, NULL);
    p->paletteSize = 0;
    if (colour == PNG_COLOR_TYPE_PALETTE)
    {
        png_colorp palette = NULL;
        png_bytep alpha = NULL;
        int entries = 0, opaque = 0, i;
        if (png_get_PLTE(p->png, p->info, &palette, &entries) != PNG_INFO_PLTE || entries < 1)
            png_error(p->png, "the palette is missing");
        if (!png_get_tRNS(p->png, p->info, &alpha, &opaque, NULL))
            alpha = NULL, opaque = 0;
        p->paletteSize = entries > 256 ? 256 : entries;
        for (i = 0; i < p->paletteSize; ++i)
        {
            p->colours[i][0] = palette[i].red;
            p->colours[i][1] = palette[i].green;
            p->colours[i][2] = palette[i].blue;
            p->colours[i][3] = alpha && i < opaque ? alpha[i] : 255;
        }
        /* Indices below 8 bits come one a byte. */
        png_set_packing(p->png);
        p->channels = alpha && opaque > 0 ? 4 : 3;
    }
    else
        png_set_expand(p->png);
    if (depth == 16 && pngLittleEndian())
        png_set_swap(p->png);
    p->interlaced = interlace != PNG_INTERLACE_NONE;
    if (p->interlaced)
        png_set_interlace_handling(p->png);
    png_read_update_info(p->png, p->info);
    p->width = width;
    p->height = height;
    if (p->paletteSize > 0)
    {
        /* libpng's rows are the indices; the image's rows are colours. */
        if (png_get_rowbytes(p->png, p->info) != width)
            png_error(p->png, "the palette indices are not one byte each");
        p->bits = 8;
        p->rowBytes = (size_t)width * (size_t)p->channels;
        return;
    }
    p->channels = png_get_channels(p->png, p->info);
    p->bits = png_get_bit_depth(p->png, p->info);
    p->rowBytes = png_get_rowbytes(p->png, p->info);
}

/* Looks up one row of palette indices into `target` (rowBytes); an index
 * past the palette ends the read with libpng's error, which names the row
 * and the pixels that are past it. */
static void
pngLookUpRow(PngHandle *p, const unsigned char *indices, unsigned char *target, uint32_t row)
{
    uint32_t x, past = 0;
    int largest = 0;
    const size_t channels = (size_t)p->channels;
    for (x = 0; x < p->width; ++x, target += channels)
    {
        const int index = indices[x];
        if (index >= p->paletteSize)
        {
            ++past;
            largest = index > largest ? index : largest;
            memset(target, 0, channels);
            continue;
        }
        memcpy(target, p->colours[index], channels);
    }
    if (past > 0)
    {
        char reason[IMGFMT_MESSAGE_SIZE];
        snprintf(reason, sizeof(reason),
                 "the file is damaged: %u pixels of row %u use palette entries up to %d, past "
                 "the %d entries of its palette",
                 (unsigned)past, (unsigned)row, largest, p->paletteSize);
        png_error(p->png, reason);
    }
}

/* Reads the header from just after the signature; the file's description
 * lands in the handle. */
static int
pngStartRead(PngHandle *p)
{
    char reason[IMGFMT_MESSAGE_SIZE];
    if (!pngCheckChunkLengths(p, reason))
    {
        snprintf(p->libraryError, sizeof(p->libraryError), "%s", reason);
        return 0;
    }
    p->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, p, pngErrorHandler, pngWarningHandler);
    if (!p->png)
        return 0;
    p->info = png_create_info_struct(p->png);
    if (!p->info)
        return 0;
    if (!pngGuarded(p, pngReadHeaderWork, NULL))
        return 0;
    p->nextRow = 0;
    p->broken = 0;
    return 1;
}

/* Starts the stream again from the file's first byte. */
static int
pngRestart(PngHandle *p)
{
    uint32_t width = p->width, height = p->height;
    int channels = p->channels, bits = p->bits;
    pngDropLibrary(p);
    p->libraryError[0] = '\0';
    if (!pngReadsSignature(p) || !pngStartRead(p))
    {
        pngReport(p, "the file cannot be read from its start again");
        p->broken = 1;
        return 0;
    }
    if (p->width != width || p->height != height || p->channels != channels || p->bits != bits)
    {
        pngRefuse(p, "the file changed while it was open");
        p->broken = 1;
        return 0;
    }
    return 1;
}

static void *
pngOpenRead(PI_Metadata *fileData, PI_Metadata *info)
{
    PngHandle *p;
    char reason[IMGFMT_MESSAGE_SIZE];
    PI_OpenFile *file = fpiOpen(fileData);
    if (!file)
        return NULL;
    /* A file of another format is turned down without a word. */
    if (!pngIsSignature(file))
    {
        fpiClose(file);
        return NULL;
    }
    p = pngCreate(file, fileData, 0);
    if (!p)
        return NULL;
    if (!pngStartRead(p))
    {
        pngReport(p, "the file cannot be opened");
        pngDestroy(p);
        return NULL;
    }
    reason[0] = '\0';
    if (p->width < 1 || p->height < 1 || p->width > IMGFMT_MAX_DIMENSION ||
        p->height > IMGFMT_MAX_DIMENSION)
        snprintf(reason, sizeof(reason), "the image size %ux%u is out of range",
                 (unsigned)p->width, (unsigned)p->height);
    else if (p->channels < 1 || p->channels > 4 || (p->bits != 8 && p->bits != 16))
        snprintf(reason, sizeof(reason), "%d channels of %d bits are not supported",
                 p->channels, p->bits);
    else
    {
        p->pixelBytes = (size_t)p->channels * (size_t)imgfmt_sample_bytes(p->bits);
        if (p->rowBytes != p->pixelBytes * p->width)
            snprintf(reason, sizeof(reason), "the row size %zu is not what the header says",
                     p->rowBytes);
        else if (!(p->row = (unsigned char *)imgfmt_alloc(p->rowBytes)) ||
                 (p->paletteSize > 0 &&
                  !(p->indices = (unsigned char *)imgfmt_alloc(p->width))))
            snprintf(reason, sizeof(reason), "out of memory");
    }
    if (reason[0])
    {
        pngRefuse(p, reason);
        pngDestroy(p);
        return NULL;
    }
    fpiSetImageSize(info, (int)p->width, (int)p->height, (int)p->width, (int)p->height, 0, 0);
    fpiSetImageChannels(info, p->channels);
    fpiSetImageBitDepth(info, p->bits);
    fpiSetImageIsPremultiplied(info, 0);
    return p;
}

static void
pngDecodeWholeWork(PngHandle *p, void *argument)
{
    int passes = png_set_interlace_handling(p->png);
    int pass;
    uint32_t r;
    (void)argument;
    if (p->paletteSize > 0)
    {
        for (pass = 0; pass < passes; ++pass)
            for (r = 0; r < p->height; ++r)
                png_read_row(p->png, p->wholeIndices + (size_t)r * p->width, NULL);
        for (r = 0; r < p->height; ++r)
            pngLookUpRow(p, p->wholeIndices + (size_t)r * p->width,
                         p->whole + (size_t)r * p->rowBytes, r);
    }
    else
        for (pass = 0; pass < passes; ++pass)
            for (r = 0; r < p->height; ++r)
                png_read_row(p->png, p->whole + (size_t)r * p->rowBytes, NULL);
    p->nextRow = p->height;
}

/* An interlaced file is decoded once, whole, into a buffer. */
static int
pngDecodeWhole(PngHandle *p)
{
    uint64_t bytes = imgfmt_product(p->rowBytes, p->height, 1, 1);
    int ok;
    if (bytes > IMGFMT_MAX_BUFFER)
    {
        pngRefuse(p, "the interlaced image is too large");
        return 0;
    }
    /* The stream starts again before the buffer is made: a buffer is only
     * kept once it holds the decoded image. */
    if (p->broken && !pngRestart(p))
        return 0;
    /* Passes after the first fill in rows already there: start from 0. */
    p->whole = (unsigned char *)imgfmt_calloc(bytes);
    if (p->whole && p->paletteSize > 0)
    {
        p->wholeIndices = (unsigned char *)imgfmt_calloc(imgfmt_product(p->width, p->height, 1, 1));
        if (!p->wholeIndices)
        {
            imgfmt_free(p->whole);
            p->whole = NULL;
        }
    }
    if (!p->whole)
    {
        pngRefuse(p, "out of memory");
        return 0;
    }
    ok = pngGuarded(p, pngDecodeWholeWork, NULL);
    /* The indices are looked up once the image is decoded. */
    imgfmt_free(p->wholeIndices);
    p->wholeIndices = NULL;
    if (!ok)
    {
        pngReport(p, "the pixels cannot be decoded");
        imgfmt_free(p->whole);
        p->whole = NULL;
        p->broken = 1;
        return 0;
    }
    return 1;
}

typedef struct PngRowRequest
{
    const CPI_Image *image;
    size_t stride;
} PngRowRequest;

static void
pngReadRowsWork(PngHandle *p, void *argument)
{
    const PngRowRequest *request = (const PngRowRequest *)argument;
    const CPI_Image *image = request->image;
    uint32_t first = (uint32_t)image->y;
    uint32_t end = first + (uint32_t)image->height;
    int packed = image->x == 0 && (uint32_t)image->width == p->width;
    unsigned char *target = (unsigned char *)image->data;
    size_t offset = (size_t)image->x * p->pixelBytes;
    size_t length = (size_t)image->width * p->pixelBytes;
    for (; p->nextRow < first; ++p->nextRow)
        png_read_row(p->png, p->paletteSize > 0 ? p->indices : p->row, NULL);
    for (; p->nextRow < end; ++p->nextRow, target += request->stride)
    {
        if (p->paletteSize > 0)
        {
            png_read_row(p->png, p->indices, NULL);
            pngLookUpRow(p, p->indices, packed ? target : p->row, p->nextRow);
            if (!packed)
                memcpy(target, p->row + offset, length);
        }
        else if (packed)
            png_read_row(p->png, target, NULL);
        else
        {
            png_read_row(p->png, p->row, NULL);
            memcpy(target, p->row + offset, length);
        }
    }
}

/* Reads the request's window; its y is the index of its top row, counted
 * from the top of the image. Lines and regions are read alike. */
static int
pngReadRegion(void *handle, CPI_Image *image)
{
    PngHandle *p = (PngHandle *)handle;
    char reason[IMGFMT_MESSAGE_SIZE];
    PngRowRequest request;
    if (!p || p->writing || !p->file)
        return 0;
    if (!imgfmt_check_request(image, (int)p->width, (int)p->height, p->channels, p->bits,
                              &request.stride, reason))
    {
        pngRefuse(p, reason);
        return 0;
    }
    request.image = image;
    if (p->interlaced)
    {
        const unsigned char *source;
        unsigned char *target = (unsigned char *)image->data;
        int r;
        if (!p->whole && !pngDecodeWhole(p))
            return 0;
        source = p->whole + (size_t)image->y * p->rowBytes + (size_t)image->x * p->pixelBytes;
        for (r = 0; r < image->height; ++r)
            memcpy(target + (size_t)r * request.stride, source + (size_t)r * p->rowBytes,
                   (size_t)image->width * p->pixelBytes);
        return 1;
    }
    if ((p->broken || (uint32_t)image->y < p->nextRow) && !pngRestart(p))
        return 0;
    if (!pngGuarded(p, pngReadRowsWork, &request))
    {
        pngReport(p, "the pixels cannot be decoded");
        p->broken = 1;
        return 0;
    }
    return 1;
}

/* ----------------------------------------------------------------------
 * Writing.
 */
static void
pngWriteHeaderWork(PngHandle *p, void *argument)
{
    static const int colours[5] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA,
                                   PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
    (void)argument;
    png_set_write_fn(p->png, p, pngWriteData, pngFlushData);
    png_set_IHDR(p->png, p->info, p->width, p->height, p->bits, colours[p->channels],
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(p->png, p->level);
    png_write_info(p->png, p->info);
    if (p->bits == 16 && pngLittleEndian())
        png_set_swap(p->png);
}

static void *
pngOpenWrite(PI_Metadata *fileData, PI_Metadata *info)
{
    int fullWidth = 0, fullHeight = 0, width = 0, height = 0, x = 0, y = 0;
    int channels = 0, bits = 0, level;
    char name[IMGFMT_NAME_SIZE];
    PI_OpenFile *file;
    PngHandle *p;

    /* Parameters are read here, while the host's context is current. */
    level = imgfmt_get_int_parm(fileData, "compression", 6);
    if (level < 0 || level > 9)
        level = 6;

    if (!fpiGetFilename(fileData, name, sizeof(name)))
        name[0] = '\0';
    if (!fpiGetImageSize(info, &fullWidth, &fullHeight, &width, &height, &x, &y) ||
        !fpiGetImageChannels(info, &channels) || !fpiGetImageBitDepth(info, &bits))
    {
        imgfmt_error("Unable to write PNG file '%s': the image size, channels or depth is not "
                     "known",
                     name);
        return NULL;
    }
    if (bits == 32)
    {
        imgfmt_error("Unable to write PNG file '%s': PNG cannot hold float samples", name);
        return NULL;
    }
    if (width < 1 || height < 1 || width > IMGFMT_MAX_DIMENSION || height > IMGFMT_MAX_DIMENSION ||
        channels < 1 || channels > 4 || (bits != 8 && bits != 16))
    {
        imgfmt_error("Unable to write PNG file '%s': %dx%d pixels of %d channels of %d bits "
                     "cannot be written",
                     name, width, height, channels, bits);
        return NULL;
    }

    /* PNG's alpha is straight by definition. The host divides the colours
     * of a premultiplied image by its alpha for a format that says so
     * (CPI_CAP_STRAIGHT_ALPHA); one that hands premultiplied colours all the
     * same is refused rather than written as if they were straight. */
    if ((channels == 2 || channels == 4) && fpiGetImageIsPremultiplied(info))
    {
        imgfmt_error("Unable to write PNG file '%s': PNG stores straight alpha, and the "
                     "image's colours are premultiplied",
                     name);
        return NULL;
    }

    file = fpiOpen(fileData);
    if (!file)
        return NULL;
    p = pngCreate(file, fileData, 1);
    if (!p)
        return NULL;
    p->width = (uint32_t)width;
    p->height = (uint32_t)height;
    p->channels = channels;
    p->bits = bits;
    p->pixelBytes = (size_t)channels * (size_t)imgfmt_sample_bytes(bits);
    p->rowBytes = p->pixelBytes * (size_t)width;
    p->level = level;
    p->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, p, pngErrorHandler,
                                     pngWarningHandler);
    if (p->png)
        p->info = png_create_info_struct(p->png);
    if (!p->png || !p->info || !pngGuarded(p, pngWriteHeaderWork, NULL))
    {
        pngReport(p, "the file cannot be created");
        pngDestroy(p);
        return NULL;
    }
    return p;
}

static void
pngWriteRowsWork(PngHandle *p, void *argument)
{
    const PngRowRequest *request = (const PngRowRequest *)argument;
    const unsigned char *source = (const unsigned char *)request->image->data;
    int r;
    /* libpng copies each row before it filters it: the caller's pixels are
     * never changed. */
    for (r = 0; r < request->image->height; ++r, source += request->stride)
    {
        png_write_row(p->png, source);
        ++p->nextRow;
    }
}

/* Writes whole-width rows; each region starts where the last one ended,
 * the first at the top row. */
static int
pngWriteRegion(void *handle, CPI_Image *image)
{
    PngHandle *p = (PngHandle *)handle;
    char reason[IMGFMT_MESSAGE_SIZE];
    PngRowRequest request;
    if (!p || !p->writing || !p->png || p->failed)
        return 0;
    if (!imgfmt_check_request(image, (int)p->width, (int)p->height, p->channels, p->bits,
                              &request.stride, reason))
    {
        pngRefuse(p, reason);
        return 0;
    }
    if (image->x != 0 || (uint32_t)image->width != p->width ||
        (uint32_t)image->y != p->nextRow)
    {
        snprintf(reason, sizeof(reason),
                 "whole rows must be written from the top: row %u is next, not %d",
                 (unsigned)p->nextRow, image->y);
        pngRefuse(p, reason);
        return 0;
    }
    request.image = image;
    if (!pngGuarded(p, pngWriteRowsWork, &request))
    {
        p->failed = 1;
        pngReport(p, "the pixels cannot be written");
        return 0;
    }
    return 1;
}

static void
pngWriteEndWork(PngHandle *p, void *argument)
{
    (void)argument;
    png_write_end(p->png, NULL);
}

static int
pngClose(void *handle)
{
    PngHandle *p = (PngHandle *)handle;
    int ok = 1;
    if (!p)
        return 0;
    if (p->writing && p->png)
    {
        if (p->failed)
            ok = 0;
        else if (p->nextRow != p->height)
        {
            char reason[IMGFMT_MESSAGE_SIZE];
            snprintf(reason, sizeof(reason), "only %u of %u rows were written",
                     (unsigned)p->nextRow, (unsigned)p->height);
            pngRefuse(p, reason);
            ok = 0;
        }
        else if (!pngGuarded(p, pngWriteEndWork, NULL))
        {
            pngReport(p, "the file cannot be completed");
            ok = 0;
        }
    }
    pngDestroy(p);
    return ok;
}

/* ----------------------------------------------------------------------
 * Registration.
 */
static int
pngInitialize(int reading)
{
    /* Clamped to 0 to 9 at both ends. */
    if (!reading)
        fpiAddInteger("compression", "Compression Level", 6, 0, 9, 0x10 | 0x20,
                      "zlib compression level: 0 stores, 9 packs hardest", NULL);
    return 1;
}

static int
pngCleanup(void)
{
    return 1;
}

/* Writes whole regions; is handed straight colours. */
#define PNG_CAPABILITIES (CPI_CAP_WRITES_REGIONS | CPI_CAP_STRAIGHT_ALPHA)

static const CPI_ImageReaderInfo thePngFormat = {
    "png", "PNG", "Vonk", "1.0", NULL, NULL,
    pngInitialize, pngCleanup, NULL,
    pngOpenRead, pngReadRegion, pngReadRegion,
    pngOpenWrite, pngWriteRegion, NULL,
    pngClose, NULL,
    PNG_CAPABILITIES, "png"};

CPI_EXPORT int
rpiPluginInit(void)
{
    return fpiRegisterImageReader(&thePngFormat);
}

CPI_EXPORT void
upiPluginCleanup(void)
{
    fpiUnregisterImageReader("png");
}
