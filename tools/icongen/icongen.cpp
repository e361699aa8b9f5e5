// icongen: writes the placeholder picture of one built-in icon as an 8-bit
// RGB TIFF, so that the icon tables are made at build time from the list of
// icon names and sizes and no binary icon is kept with the sources.
//
//   icongen <outputfile> <width> <height> <iconname>
//
// The picture is a one-pixel dark frame around diagonal stripes of two
// shades of a colour chosen from the icon's name: each icon's size shows on
// screen and neighbouring icons differ. No pixel is magenta, the icons'
// transparent colour. Exit status 0 when the file was written, 1 otherwise;
// messages go to standard error.

#include <tiffio.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{

// Icons are small; this bounds a mistyped size.
const long theMaxSize = 4096;

bool
parseSize(const char *text, long &value)
{
    char *end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= 1 && value <= theMaxSize;
}

// FNV-1a over the name's bytes.
uint32_t
hashName(const std::string &name)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : name)
    {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::vector<unsigned char>
makePicture(int width, int height, const std::string &name)
{
    const uint32_t h = hashName(name);
    // Components 64 to 191: green is never 0, so no pixel is the key colour.
    const unsigned char base[3] = { static_cast<unsigned char>(64 + (h & 0x7f)),
                                    static_cast<unsigned char>(64 + ((h >> 8) & 0x7f)),
                                    static_cast<unsigned char>(64 + ((h >> 16) & 0x7f)) };
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            unsigned char *p = &rgb[(size_t(y) * size_t(width) + size_t(x)) * 3];
            const bool frame = x == 0 || y == 0 || x == width - 1 || y == height - 1;
            const bool light = ((x + y) / 3) % 2 == 1;
            for (int c = 0; c < 3; ++c)
                p[c] = frame ? 24 : static_cast<unsigned char>(base[c] + (light ? 48 : 0));
        }
    return rgb;
}

bool
writeTiff(const char *path, int width, int height, const std::vector<unsigned char> &rgb)
{
    TIFF *tif = TIFFOpen(path, "w");
    if (!tif)
        return false;
    bool ok = TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width)) &&
              TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height)) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3)) &&
              TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8)) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB)) &&
              TIFFSetField(tif, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG)) &&
              TIFFSetField(tif, TIFFTAG_ORIENTATION, uint16_t(ORIENTATION_TOPLEFT)) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE)) &&
              TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    for (int y = 0; ok && y < height; ++y)
        ok = TIFFWriteScanline(tif, const_cast<unsigned char *>(&rgb[size_t(y) * size_t(width) * 3]),
                               uint32_t(y), 0) == 1;
    TIFFClose(tif);
    return ok;
}

} // namespace

int
main(int argc, char **argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "Usage: %s <outputfile> <width> <height> <iconname>\n",
                     argc > 0 ? argv[0] : "icongen");
        return 1;
    }
    long width = 0, height = 0;
    if (!parseSize(argv[2], width) || !parseSize(argv[3], height))
    {
        std::fprintf(stderr, "icongen: bad size '%s' x '%s' for icon '%s' (1 to %ld)\n", argv[2],
                     argv[3], argv[4], theMaxSize);
        return 1;
    }
    const std::vector<unsigned char> rgb = makePicture(int(width), int(height), argv[4]);
    if (!writeTiff(argv[1], int(width), int(height), rgb))
    {
        std::fprintf(stderr, "icongen: unable to write '%s'\n", argv[1]);
        return 1;
    }
    return 0;
}
