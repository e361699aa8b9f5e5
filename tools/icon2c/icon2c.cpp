// icon2c: reads one 8-bit TIFF icon and appends it to a C source file as two
// size macros and an array of RGB bytes, so that the application can carry
// its icons inside the program.
//
//   icon2c <inputfilename> <iconfilename> <outputfilename>
//
// Exit status 0 when the icon was written, -1 otherwise. Every message goes
// to standard output.

#include <tiffio.h>

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace
{

// Longest icon name kept; longer names are cut with a warning.
const size_t theMaxIconNameLength = 255;

// One open input image.
struct IconImage
{
    int descriptor = -1;
    TIFF *tiff = nullptr;
    uint16_t photometric = PHOTOMETRIC_MINISBLACK;
    uint16_t orientation = ORIENTATION_TOPLEFT;
    uint32_t height = 0;
    uint32_t width = 0;
    uint16_t samples = 1;
    uint16_t bits = 1;
    uint16_t compression = COMPRESSION_NONE;
};

// ---------------------------------------------------------------------------
// File procedures handed to libtiff. The handle is the IconImage.

tmsize_t
iconRead(thandle_t handle, void *buffer, tmsize_t size)
{
    IconImage *image = static_cast<IconImage *>(handle);
    if (!image || image->descriptor < 0)
        return -1;

    // Regular files give everything in one read(), but a signal or a very
    // large request may cut it short: keep going until end of file.
    char *dst = static_cast<char *>(buffer);
    tmsize_t done = 0;
    while (done < size)
    {
        ssize_t n = ::read(image->descriptor, dst + done, size_t(size - done));
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return done > 0 ? done : -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

tmsize_t
iconWrite(thandle_t, void *, tmsize_t)
{
    printf("ERROR: Attempt to write to a read only file\n");
    return -1;
}

toff_t
iconSeek(thandle_t handle, toff_t offset, int whence)
{
    IconImage *image = static_cast<IconImage *>(handle);
    if (!image || image->descriptor < 0)
        return 0;
    return toff_t(::lseek(image->descriptor, off_t(offset), whence));
}

int
iconClose(thandle_t handle)
{
    IconImage *image = static_cast<IconImage *>(handle);
    if (image && image->descriptor >= 0)
    {
        ::close(image->descriptor);
        image->descriptor = -1;
    }
    return 1;
}

toff_t
iconSize(thandle_t handle)
{
    IconImage *image = static_cast<IconImage *>(handle);
    struct stat info;
    if (!image || image->descriptor < 0 || ::fstat(image->descriptor, &info) != 0)
        return toff_t(-1);
    return toff_t(info.st_size);
}

int
iconMap(thandle_t, void **, toff_t *)
{
    return 0;
}

void
iconUnmap(thandle_t, void *, toff_t)
{
}

void
iconError(const char *module, const char *fmt, va_list args)
{
    printf("TIFF ERROR: ");
    if (module)
        printf("%s: ", module);
    vprintf(fmt, args);
    printf("\n");
}

// ---------------------------------------------------------------------------
// Opening and reading the image.

void
closeImage(IconImage *image)
{
    if (!image)
        return;
    if (image->tiff)
    {
        TIFFFlush(image->tiff);
        TIFFClose(image->tiff);  // closes the descriptor through iconClose
        image->tiff = nullptr;
    }
    if (image->descriptor >= 0)
    {
        ::close(image->descriptor);
        image->descriptor = -1;
    }
    delete image;
}

IconImage *
openImage(const char *path)
{
    if (!path)
    {
        printf("No file specified for open\n");
        return nullptr;
    }

    IconImage *image = new (std::nothrow) IconImage;
    if (!image)
        return nullptr;

    image->descriptor = ::open(path, O_RDONLY);
    if (image->descriptor < 0)
    {
        printf("Unable to open file '%s' for read\n", path);
        closeImage(image);
        return nullptr;
    }

    image->tiff = TIFFClientOpen(path, "rm", image, iconRead, iconWrite, iconSeek,
                                 iconClose, iconSize, iconMap, iconUnmap);
    if (!image->tiff)
    {
        printf("Unable to alloc memory for the TIFF reader\n");
        closeImage(image);
        return nullptr;
    }

    TIFF *tif = image->tiff;
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &image->bits);
    if (image->bits != 8)
    {
        printf("Only 8 bit TIFF files are supported ('%s' is %d bit)\n", path,
               int(image->bits));
        closeImage(image);
        return nullptr;
    }

    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &image->samples);
    TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGEWIDTH, &image->width);
    TIFFGetFieldDefaulted(tif, TIFFTAG_IMAGELENGTH, &image->height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &image->compression);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PHOTOMETRIC, &image->photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &image->orientation);

    bool tiled = TIFFIsTiled(tif) != 0;
    if (image->orientation == ORIENTATION_BOTLEFT)
    {
        if (tiled)
        {
            printf("ORIENTATION_BOTLEFT tag is unsupported in tiled TIFF files "
                   "(in filename '%s')\n", path);
            closeImage(image);
            return nullptr;
        }
    }
    else if (image->orientation != ORIENTATION_TOPLEFT)
    {
        printf("Unsupported TIFF Orientation value '%u' in filename '%s'\n",
               unsigned(image->orientation), path);
        closeImage(image);
        return nullptr;
    }

    // A palette image holds one index per pixel, every other image three
    // samples: anything else would not fit the three bytes a pixel has in
    // the pixel buffer.
    bool palette = image->photometric == PHOTOMETRIC_PALETTE;
    if (palette ? image->samples != 1 : image->samples != 3)
    {
        printf("File '%s' is not a 3 channel TIFF file.\n", path);
        closeImage(image);
        return nullptr;
    }

    // Tiles are copied three bytes per pixel; palette indices in tiles are
    // not read.
    if (palette && tiled)
    {
        printf("Palette images are unsupported in tiled TIFF files "
               "(in filename '%s')\n", path);
        closeImage(image);
        return nullptr;
    }

    if (image->width == 0 || image->height == 0)
    {
        printf("File '%s' has no pixels\n", path);
        closeImage(image);
        return nullptr;
    }
    return image;
}

// The layout a file must have for its rows or tiles to be copied as below:
// libtiff's own size of a scanline or tile has to match the bytes the copy
// takes from it (subsampled or otherwise packed data does not).
bool
checkLayout(IconImage *image, bool separate, const char *path)
{
    TIFF *tif = image->tiff;
    uint64_t per_pixel = separate ? 1 : image->samples;
    bool ok;
    if (TIFFIsTiled(tif))
    {
        uint32_t tw = 0, tl = 0;
        TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
        TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);
        ok = tw > 0 && tl > 0
             && uint64_t(TIFFTileSize(tif)) == uint64_t(tw) * tl * per_pixel;
    }
    else
        ok = uint64_t(TIFFScanlineSize(tif)) == uint64_t(image->width) * per_pixel;
    if (!ok)
        printf("Unsupported sample layout in TIFF file '%s'\n", path);
    return ok;
}

bool
readTiles(IconImage *image, unsigned char *data, bool separate)
{
    TIFF *tif = image->tiff;
    const uint32_t w = image->width, h = image->height;
    uint32_t tw = 0, tl = 0;
    TIFFGetField(tif, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(tif, TIFFTAG_TILELENGTH, &tl);

    unsigned char *tile = static_cast<unsigned char *>(_TIFFmalloc(TIFFTileSize(tif)));
    if (!tile)
        return false;

    const size_t stride = size_t(w) * 3;
    bool ok = true;
    for (uint32_t y = 0; ok && y < h; y += tl)
    {
        const uint32_t rows = (h - y < tl) ? h - y : tl;
        for (uint32_t x = 0; ok && x < w; x += tw)
        {
            const uint32_t cols = (w - x < tw) ? w - x : tw;
            if (!separate)
            {
                if (TIFFReadTile(tif, tile, x, y, 0, 0) < 0)
                {
                    ok = false;
                    break;
                }
                for (uint32_t j = 0; j < rows; ++j)
                    memcpy(data + (y + j) * stride + size_t(x) * 3,
                           tile + size_t(j) * tw * 3, size_t(cols) * 3);
                continue;
            }
            for (uint16_t s = 0; s < 3; ++s)
            {
                if (TIFFReadTile(tif, tile, x, y, 0, s) < 0)
                {
                    ok = false;
                    break;
                }
                for (uint32_t j = 0; j < rows; ++j)
                {
                    unsigned char *dst = data + (y + j) * stride + size_t(x) * 3 + s;
                    const unsigned char *src = tile + size_t(j) * tw;
                    for (uint32_t i = 0; i < cols; ++i)
                        dst[i * 3] = src[i];
                }
            }
        }
    }
    _TIFFfree(tile);
    return ok;
}

bool
readStrips(IconImage *image, unsigned char *data, bool separate)
{
    TIFF *tif = image->tiff;
    const uint32_t w = image->width, h = image->height;
    const size_t stride = size_t(w) * 3;
    const bool flip = image->orientation == ORIENTATION_BOTLEFT;

    if (!separate)
    {
        for (uint32_t r = 0; r < h; ++r)
        {
            uint32_t row = flip ? h - 1 - r : r;
            if (TIFFReadScanline(tif, data + row * stride, r, 0) < 0)
                return false;
        }
        return true;
    }

    unsigned char *scan = static_cast<unsigned char *>(_TIFFmalloc(TIFFScanlineSize(tif)));
    if (!scan)
        return false;
    bool ok = true;
    for (uint16_t s = 0; ok && s < 3; ++s)
    {
        for (uint32_t r = 0; r < h; ++r)
        {
            if (TIFFReadScanline(tif, scan, r, s) < 0)
            {
                ok = false;
                break;
            }
            // Bottom-left files are turned over here as well, so that the
            // buffer is top to bottom whatever the planar configuration.
            uint32_t row = flip ? h - 1 - r : r;
            unsigned char *dst = data + row * stride + s;
            for (uint32_t i = 0; i < w; ++i)
                dst[i * 3] = scan[i];
        }
    }
    _TIFFfree(scan);
    return ok;
}

bool
readImage(IconImage *image, unsigned char *data, const char *path)
{
    if (!data || !image || !image->tiff)
    {
        printf("ERROR: NULL data received during read request\n");
        return false;
    }

    TIFF *tif = image->tiff;
    uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    // A single sample per pixel is laid out the same in both configurations.
    const bool separate = planar == PLANARCONFIG_SEPARATE && image->samples > 1;

    if (!checkLayout(image, separate, path))
        return false;

    bool ok = TIFFIsTiled(tif) ? readTiles(image, data, separate)
                               : readStrips(image, data, separate);
    if (!ok)
    {
        printf("Unable to read the image data of '%s'\n", path);
        return false;
    }

    const size_t count = size_t(image->width) * image->height;
    switch (image->photometric)
    {
    case PHOTOMETRIC_MINISWHITE:
        for (size_t i = 0; i < count * 3; ++i)
            data[i] = static_cast<unsigned char>(255 - data[i]);
        break;

    case PHOTOMETRIC_PALETTE:
    {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &red, &green, &blue))
        {
            printf("Could not retrieve TIFF colormaps\n");
            return false;
        }
        // Each row's indices are the first W bytes of its place in the
        // buffer; expand them from a copy so that no index is overwritten
        // before it is used.
        unsigned char *indices = static_cast<unsigned char *>(malloc(count * 3));
        if (!indices)
            return false;
        memcpy(indices, data, count * 3);
        const size_t stride = size_t(image->width) * 3;
        for (uint32_t y = 0; y < image->height; ++y)
        {
            const unsigned char *src = indices + y * stride;
            unsigned char *dst = data + y * stride;
            for (uint32_t x = 0; x < image->width; ++x)
            {
                unsigned idx = src[x];
                dst[x * 3 + 0] = static_cast<unsigned char>(red[idx] >> 8);
                dst[x * 3 + 1] = static_cast<unsigned char>(green[idx] >> 8);
                dst[x * 3 + 2] = static_cast<unsigned char>(blue[idx] >> 8);
            }
        }
        free(indices);
        break;
    }

    case PHOTOMETRIC_SEPARATED:
        printf("Found PHOTOMETRIC_SEPARATED, but that is a 4 channel format thing\n");
        return false;

    default:
        break;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Writing the source.

// The icon file name up to its last ".", with ".", "/" and "\" made "_".
std::string
iconName(const char *iconfilename)
{
    std::string name(iconfilename);
    size_t dot = name.rfind('.');
    if (dot != std::string::npos)
        name.erase(dot);
    if (name.size() > theMaxIconNameLength)
    {
        printf("WARNING: Truncating iconfilename\n");
        name.erase(theMaxIconNameLength);
    }
    for (char &c : name)
        if (c == '.' || c == '/' || c == '\\')
            c = '_';
    return name;
}

bool
writeSource(FILE *out, const char *inputpath, const std::string &name,
            const IconImage *image, const unsigned char *data)
{
    const char *n = name.c_str();
    fprintf(out, "// Filename: '%s'\n#define %s_SIZEX %ld\n#define %s_SIZEY %ld\n\n",
            inputpath, n, long(image->width), n, long(image->height));
    fprintf(out, "const unsigned char %s_data[] = \n{\n\t", n);

    // Five pixels to a line: the counter charges a nominal 15 characters per
    // pixel after a 4-column indent and breaks once it passes 77.
    const size_t count = size_t(image->width) * image->height;
    int column = 4;
    for (size_t i = 0; i < count; ++i)
    {
        const unsigned char *p = data + i * 3;
        if (i + 1 < count)
        {
            fprintf(out, "0x%x,0x%x,0x%x,", p[0], p[1], p[2]);
            column += 15;
        }
        else
            fprintf(out, "0x%x,0x%x,0x%x", p[0], p[1], p[2]);
        if (column > 77)
        {
            fprintf(out, "\n\t");
            column = 4;
        }
    }
    fprintf(out, "\n};\n\n");
    return fflush(out) == 0 && !ferror(out);
}

void
usage(const char *program)
{
    printf("\nUsage: %s <inputfilename> <iconfilename> <outputfilename>\n\n", program);
    printf("   <inputfilename>  - Full path to icon file to read\n");
    printf("   <iconfilename>   - File name for use in constructing #defines, etc.\n");
    printf("   <outputfilename> - Full path to output file name for data to be put in\n");
    printf("\n\n");
}

} // namespace

int
main(int argc, char *argv[])
{
    if (argc != 4)
    {
        usage(argv[0]);
        return -1;
    }
    const char *inputpath = argv[1];
    const char *iconfilename = argv[2];
    const char *outputpath = argv[3];

    TIFFSetErrorHandler(iconError);
    TIFFSetWarningHandler(nullptr);

    struct stat info;
    if (::stat(inputpath, &info) != 0)
    {
        printf("File '%s' does not appear to exist\n\n", inputpath);
        return -1;
    }

    FILE *out = fopen(outputpath, "a");
    if (!out)
    {
        printf("Unable to open '%s' for append write\n\n", outputpath);
        return -1;
    }

    int status = -1;
    IconImage *image = openImage(inputpath);
    if (image)
    {
        // Three bytes per pixel; a size that does not fit is a failed
        // allocation.
        const size_t w = image->width, h = image->height;
        unsigned char *data = nullptr;
        if (h <= SIZE_MAX / 3 / w)
            data = static_cast<unsigned char *>(malloc(w * h * 3));
        if (data && readImage(image, data, inputpath))
        {
            if (writeSource(out, inputpath, iconName(iconfilename), image, data))
                status = 0;
            else
                printf("Unable to write to '%s'\n", outputpath);
        }
        free(data);
        closeImage(image);
    }

    if (fclose(out) != 0 && status == 0)
    {
        printf("Unable to write to '%s'\n", outputpath);
        status = -1;
    }
    return status;
}
