// TIFF files laid out in the ways other programs write them, made here with
// libtiff, read through the "tiff" plug-in whole and line by line.

#include "ImgfmtEnv.h"
#include "PI_PluginDevice.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

using namespace imgfmt;

namespace
{
// Builds TIFF files with libtiff in several layouts, reads them back through the "tiff" plug-in
// and compares the bytes with the generated pixels. makeTiff writes a file from a Layout, and
// gather cuts each strip or tile out of one interleaved image. Two registered devices forward to
// the built-in one, so a read can be tried with and without mapping while theBytesRead counts what
// passes through. registerCountingDevices must run before either device name is used, since it
// also sets theBuiltIn. Further tests check the writer's tags through libtiff and the exact
// messages for refused files.
class ImgfmtTiff : public Env
{
};

// Devices over the built-in one that count the bytes moved by read: "readonly"
// cannot map, "mapping" maps as the built-in device does.
const CPI_DeviceInfo *theBuiltIn = nullptr;
// Shared by both devices and not reset by them, so a test zeroes it before each read it wants to
// measure.
int64_t theBytesRead = 0;

// The handle is the built-in device's own, passed on unwrapped, so the other functions can give it
// straight back to that device.
void *countingOpen(PI_Metadata *md) { return theBuiltIn->open(md); }
void countingClose(void *h) { theBuiltIn->close(h); }
int countingIsOpen(void *h) { return theBuiltIn->isOpen(h); }
int64_t countingGetPosition(void *h) { return theBuiltIn->getPosition(h); }
int64_t
countingSetPosition(void *h, int64_t offset, unsigned char whence)
{
    return theBuiltIn->setPosition(h, offset, whence);
}
int countingLength(void *h, int64_t *size) { return theBuiltIn->length(h, size); }
int64_t
countingRead(void *h, void *buffer, int64_t count)
{
    int64_t n = theBuiltIn->read(h, buffer, count);
    // Only positive results count: an end of file adds nothing, and a negative error result would
    // lower the total.
    if (n > 0)
        theBytesRead += n;
    return n;
}
// Adds nothing to theBytesRead, so pixels fetched through a mapping would not show in the count.
const void *countingMap(void *h, int64_t *size) { return theBuiltIn->map(h, size); }

void
registerCountingDevices()
{
    // Has to be set before a device function runs, because each of them goes through this pointer.
    theBuiltIn = &PI_PluginMgr::get()->getDefaultDevice()->getInfo();
    for (bool mapping : {false, true})
    {
        CPI_DeviceInfo info = {};
        info.name = mapping ? "mapping" : "readonly";
        info.label = info.name;
        info.open = countingOpen;
        info.close = countingClose;
        info.isOpen = countingIsOpen;
        info.getPosition = countingGetPosition;
        info.setPosition = countingSetPosition;
        info.length = countingLength;
        info.read = countingRead;
        // The null entry is what makes "readonly" a device that cannot map; the two are otherwise
        // alike except for their names.
        info.map = mapping ? countingMap : nullptr;
        ASSERT_EQ(fpiRegisterDevice(&info), 1);
    }
}

// One row of the layout test. The tile sizes matter only when tiled is set and rowsPerStrip only
// when it is not. The test compares alpha for each row, so layouts without an extra sample keep it
// at 0.
struct Layout
{
    const char *label;
    int bits;
    int channels;
    bool tiled;
    bool separate;
    uint32_t rowsPerStrip; // strips; 0 leaves the tag out
    uint32_t tileWidth;
    uint32_t tileHeight;
    uint16_t compression;
    // 0 leaves the predictor tag out.
    uint16_t predictor;
    bool bigEndian;
    uint16_t alpha; // the extra sample kind of a 2- or 4-channel image
};

// Samples of one plane (or all, interleaved) of the rows and columns of a
// strip or tile, zero outside the image.
void
gather(const Layout &l, const std::vector<unsigned char> &pixels, uint32_t width,
       uint32_t height, uint32_t x0, uint32_t y0, uint32_t columns, uint32_t rows, int plane,
       std::vector<unsigned char> &out)
{
    size_t sample = size_t(sampleBytes(l.bits));
    // Size of one output step. If a sample takes 2 bytes, a 4-channel image gives 8 bytes per
    // pixel interleaved but 2 when the planes are separate.
    size_t perPixel = l.separate ? sample : sample * size_t(l.channels);
    // Clears what the previous chunk left in the reused vector and pads tiles that overhang the
    // image. With width 37 and tiles of 16, the third tile starts at column 32: 5 columns are
    // copied and 11 stay zero.
    out.assign(size_t(columns) * rows * perPixel, 0);
    for (uint32_t r = 0; r < rows && y0 + r < height; ++r)
        for (uint32_t c = 0; c < columns && x0 + c < width; ++c)
        {
            // The source is interleaved whatever layout the file gets, so the index counts whole
            // pixels of all channels; for separate planes the plane's offset is added in the copy
            // below.
            const unsigned char *from =
                &pixels[((size_t(y0 + r) * width + (x0 + c)) * size_t(l.channels)) * sample];
            unsigned char *to = &out[(size_t(r) * columns + c) * perPixel];
            if (l.separate)
                memcpy(to, from + size_t(plane) * sample, sample);
            else
                memcpy(to, from, perPixel);
        }
}

bool
makeTiff(const std::string &path, const Layout &l, uint32_t width, uint32_t height,
         const std::vector<unsigned char> &pixels)
{
    // The letter after "w" picks the byte order of the file. The chunks are still handed over in
    // the machine's own order, and libtiff swaps the samples when the two differ.
    TIFF *tif = TIFFOpen(path.c_str(), l.bigEndian ? "wb" : "wl");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(l.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(l.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT,
                 l.bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    // A 2-channel image is grey plus one extra sample, a 4-channel image RGB plus one; the extra
    // one is declared below.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 l.channels >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 l.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    // Must come before the predictor: libtiff knows that tag only once a codec that supports it
    // has been chosen.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
    if (l.predictor)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, l.predictor);
    if (l.channels == 2 || l.channels == 4)
    {
        // The tag takes a count and a pointer to an array, so the single kind is passed as an
        // array of one. libtiff checks the count against the samples per pixel, which therefore
        // have to be set already.
        uint16_t kind = l.alpha;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &kind);
    }
    int planes = l.separate ? l.channels : 1;
    std::vector<unsigned char> chunk;
    bool ok = true;
    if (l.tiled)
    {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, l.tileWidth);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, l.tileHeight);
        // Writes all tiles of one plane before the next. For 37 x 23 in tiles of 32 x 16 that is 2
        // x 2 tiles per plane, so 12 for three separate planes.
        for (int s = 0; s < planes; ++s)
            for (uint32_t y = 0; y < height; y += l.tileHeight)
                for (uint32_t x = 0; x < width; x += l.tileWidth)
                {
                    gather(l, pixels, width, height, x, y, l.tileWidth, l.tileHeight, s, chunk);
                    // After a failed write the remaining ones are skipped, but the loops still run
                    // out and the file is closed before false is returned.
                    ok = ok && TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x, y, 0, uint16_t(s)),
                                                    chunk.data(), tmsize_t(chunk.size())) >= 0;
                }
    }
    else
    {
        // Without the tag the whole image goes into a single strip, as TIFF's default for a
        // missing rows-per-strip tag expects.
        uint32_t rows = l.rowsPerStrip ? l.rowsPerStrip : height;
        if (l.rowsPerStrip)
            TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, l.rowsPerStrip);
        for (int s = 0; s < planes; ++s)
            for (uint32_t y = 0; y < height; y += rows)
            {
                // The last strip is cut short instead of padded, unlike a tile. 23 rows in strips
                // of 5 give five strips, the last starting at row 20 with 3 rows.
                uint32_t count = std::min(rows, height - y);
                gather(l, pixels, width, height, 0, y, width, count, s, chunk);
                ok = ok && TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, y, uint16_t(s)),
                                                 chunk.data(), tmsize_t(chunk.size())) >= 0;
            }
    }
    // Closing also writes the directory, so the file is not readable before this point.
    TIFFClose(tif);
    return ok;
}
} // namespace

TEST_F(ImgfmtTiff, StripsTilesPlanesCodecsAndByteOrders)
{
    // Neither size is a multiple of the tile sizes or strip heights below, so each layout cut into
    // several chunks ends in partly filled ones.
    const uint32_t width = 37, height = 23;
    registerCountingDevices();
    const Layout layouts[] = {
        {"strips of 5 rows", 8, 3, false, false, 5, 0, 0, COMPRESSION_NONE, 0, false, 0},
        {"one strip, no rows-per-strip tag", 16, 1, false, false, 0, 0, 0, COMPRESSION_NONE, 0,
         false, 0},
        {"separate planes in strips", 16, 4, false, true, 4, 0, 0, COMPRESSION_NONE, 0, false,
         EXTRASAMPLE_UNASSALPHA},
        {"tiles cut by the edges", 8, 4, true, false, 0, 16, 16, COMPRESSION_NONE, 0, false,
         EXTRASAMPLE_ASSOCALPHA},
        {"separate planes in tiles", 32, 3, true, true, 0, 32, 16, COMPRESSION_NONE, 0, false, 0},
        {"LZW with differencing", 16, 3, false, false, 7, 0, 0, COMPRESSION_LZW,
         PREDICTOR_HORIZONTAL, false, 0},
        {"Deflate floats in tiles", 32, 2, true, false, 0, 16, 16, COMPRESSION_ADOBE_DEFLATE,
         PREDICTOR_FLOATINGPOINT, false, EXTRASAMPLE_UNASSALPHA},
        {"big-endian 16 bits", 16, 2, false, false, 3, 0, 0, COMPRESSION_NONE, 0, true,
         EXTRASAMPLE_ASSOCALPHA},
        {"big-endian floats, PackBits", 32, 1, false, false, 6, 0, 0, COMPRESSION_PACKBITS, 0,
         true, 0},
    };
    for (const Layout &l : layouts)
    {
        SCOPED_TRACE(l.label);
        std::vector<unsigned char> pixels =
            pattern(int(width), int(height), l.channels, l.bits, unsigned(l.bits + l.channels));
        std::string name = path("layout.tif");
        ASSERT_TRUE(makeTiff(name, l, width, height, pixels));
        EXPECT_TRUE(readImage("tiff", name, false) == pixels);
        EXPECT_TRUE(readImage("tiff", name, true) == pixels);
        // A device that cannot map gives the same pixels through reads.
        EXPECT_TRUE(readImage("tiff", name, false, "readonly") == pixels);
        EXPECT_TRUE(readImage("tiff", name, true, "readonly") == pixels);

        // Opened once more because the comparisons above look only at pixels; the channel count,
        // depth and premultiplied flag are asked of the open file.
        FormatFile file;
        ASSERT_TRUE(file.openRead("tiff", name));
        int channels = 0, bits = 0;
        EXPECT_TRUE(fpiGetImageChannels(file.info(), &channels));
        EXPECT_TRUE(fpiGetImageBitDepth(file.info(), &bits));
        EXPECT_EQ(channels, l.channels);
        EXPECT_EQ(bits, l.bits);
        // Only associated alpha counts as premultiplied; unassociated alpha and images without
        // alpha must both report 0.
        EXPECT_EQ(fpiGetImageIsPremultiplied(file.info()),
                  l.alpha == EXTRASAMPLE_ASSOCALPHA ? 1 : 0);
        // Taken inside the loop, so a stray message is reported under the label of the layout that
        // caused it.
        EXPECT_EQ(takeErrors(), std::vector<std::string>());
    }
}

// The plug-in table offers no mapping: the pixels come through the
// device's read, whether or not the device could map the file.
TEST_F(ImgfmtTiff, PixelsComeThroughTheDevicesRead)
{
    registerCountingDevices();
    const int width = 64, height = 40;
    std::vector<unsigned char> pixels = pattern(width, height, 4, 16, 3);
    ASSERT_TRUE(writeImage("tiff", path("mapped.tif"), width, height, 4, 16, pixels));
    const int64_t imageBytes = int64_t(pixels.size());

    theBytesRead = 0;
    EXPECT_TRUE(readImage("tiff", path("mapped.tif"), false, "mapping") == pixels);
    // A lower bound, since the header and directory are read as well. The samples alone are 64 *
    // 40 * 4 * 2 = 20480 bytes, which assumes that the writer stores them uncompressed.
    EXPECT_GE(theBytesRead, imageBytes);
    // Without this reset the bytes of the first read would already satisfy the second check.
    theBytesRead = 0;
    EXPECT_TRUE(readImage("tiff", path("mapped.tif"), false, "readonly") == pixels);
    EXPECT_GE(theBytesRead, imageBytes);
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

// The writer's own files are read back by libtiff with the description
// they should carry.
TEST_F(ImgfmtTiff, WrittenTagsAsLibtiffReadsThem)
{
    std::vector<unsigned char> pixels = pattern(16, 9, 4, 32, 5);
    for (int premultiplied : {0, 1})
    {
        std::string name = path("tags.tif");
        ASSERT_TRUE(writeImage("tiff", name, 16, 9, 4, 32, pixels, premultiplied));
        TIFF *tif = TIFFOpen(name.c_str(), "r");
        ASSERT_NE(tif, nullptr);
        uint16_t samples = 0, bits = 0, format = 0, photometric = 0, count = 0;
        // Will point into memory owned by libtiff, valid only while the file is open, so it is
        // used before TIFFClose and not freed here.
        uint16_t *kinds = nullptr;
        EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_SAMPLESPERPIXEL, &samples));
        EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_BITSPERSAMPLE, &bits));
        EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_SAMPLEFORMAT, &format));
        EXPECT_TRUE(TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric));
        // Stops the test on failure, because kinds would still be null when it is indexed below.
        ASSERT_TRUE(TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds));
        EXPECT_EQ(samples, 4);
        EXPECT_EQ(bits, 32);
        EXPECT_EQ(format, SAMPLEFORMAT_IEEEFP);
        EXPECT_EQ(photometric, PHOTOMETRIC_RGB);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(kinds[0], premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);
        // One scanline: 16 pixels of 4 samples of 4 bytes, 256 bytes. TIFFReadScanline fills a
        // whole line without knowing the buffer's size, so this must match the image written
        // above.
        std::vector<unsigned char> row(16 * 4 * 4);
        for (uint32_t y = 0; y < 9; ++y)
        {
            ASSERT_EQ(TIFFReadScanline(tif, row.data(), y, 0), 1);
            EXPECT_EQ(memcmp(row.data(), &pixels[y * row.size()], row.size()), 0) << y;
        }
        TIFFClose(tif);
    }
}

// Files this reader does not handle are refused with a message that says
// why, and nothing is left behind.
TEST_F(ImgfmtTiff, RefusesWhatItCannotRepresent)
{
    // The reason is the complete text after the file name, matched exactly, so a change in the
    // reader's wording has to be made here too.
    struct Case
    {
        const char *label;
        uint16_t samples;
        uint16_t bits;
        uint16_t format;
        uint16_t photometric;
        const char *reason;
    } cases[] = {
        {"five channels", 5, 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_RGB,
         "5 samples per pixel are not supported"},
        {"32-bit integers", 1, 32, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK,
         "32-bit samples are not supported (bits per sample 32, sample format 1)"},
        {"signed 16 bits", 1, 16, SAMPLEFORMAT_INT, PHOTOMETRIC_MINISBLACK,
         "signed integer samples of 16 bits are not supported (bits per sample 16, sample "
         "format 2)"},
        {"grey with three samples", 3, 8, SAMPLEFORMAT_UINT, PHOTOMETRIC_MINISBLACK,
         "grey with 3 samples per pixel is not supported (photometric interpretation 1)"},
    };
    // Taken before the loop and compared after it, so a block or file kept by one refused open
    // shows up.
    int blocks = trackedBlocks();
    int files = openFiles();
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.label);
        std::string name = path("odd.tif");
        TIFF *tif = TIFFOpen(name.c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 4u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, c.samples);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, c.bits);
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, c.format);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, c.photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        // RGB accounts for three of the five samples; the other two are declared as extra samples
        // of unspecified kind.
        if (c.samples == 5)
        {
            uint16_t kinds[2] = {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_UNSPECIFIED};
            TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(2), kinds);
        }
        // 4 x 2 pixels: five 8-bit samples need 40 bytes, one 32-bit sample needs 32. With no
        // rows-per-strip tag, both rows lie in strip 0.
        std::vector<unsigned char> zeros(size_t(4) * 2 * c.samples * c.bits / 8);
        ASSERT_GE(TIFFWriteEncodedStrip(tif, 0, zeros.data(), tmsize_t(zeros.size())), 0);
        TIFFClose(tif);

        // Declared inside the loop so that it is destroyed before the block and file counts are
        // compared.
        FormatFile file;
        EXPECT_FALSE(file.openRead("tiff", name));
        // Compares the whole list, so a second message fails the test just as a missing one does.
        EXPECT_EQ(takeErrors(),
                  std::vector<std::string>{"Unable to read TIFF file '" + name + "': " + c.reason});
    }
    EXPECT_EQ(trackedBlocks(), blocks);
    EXPECT_EQ(openFiles(), files);
}
