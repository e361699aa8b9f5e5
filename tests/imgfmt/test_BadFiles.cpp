// Files that are not a plug-in's own, cut short or damaged, files that ask
// for more than is allowed, and requests that do not fit the image.

#include "ImgfmtEnv.h"

#include <tiffio.h>
#include <zlib.h>

#include <cstring>

using namespace imgfmt;

namespace
{
class ImgfmtBadFiles : public Env
{
};

std::string
bigEndian32(uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
    return out;
}

std::string
little(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

// A little-endian TIFF of 8-bit grey whose directory comes right after the
// header and whose one Deflate strip follows it.
std::string
directoryFirstTiff(uint32_t width, uint32_t height, const std::string &strip)
{
    const int entries = 9;
    const uint32_t data = 8 + 2 + entries * 12 + 4;
    auto entry = [](uint16_t tag, uint16_t type, uint32_t value) {
        return little(tag, 2) + little(type, 2) + little(1, 4) +
               (type == 3 ? little(value, 2) + little(0, 2) : little(value, 4));
    };
    std::string out = "II" + little(42, 2) + little(8, 4) + little(entries, 2);
    out += entry(TIFFTAG_IMAGEWIDTH, 4, width);
    out += entry(TIFFTAG_IMAGELENGTH, 4, height);
    out += entry(TIFFTAG_BITSPERSAMPLE, 3, 8);
    out += entry(TIFFTAG_COMPRESSION, 3, COMPRESSION_ADOBE_DEFLATE);
    out += entry(TIFFTAG_PHOTOMETRIC, 3, PHOTOMETRIC_MINISBLACK);
    out += entry(TIFFTAG_STRIPOFFSETS, 4, data);
    out += entry(TIFFTAG_SAMPLESPERPIXEL, 3, 1);
    out += entry(TIFFTAG_ROWSPERSTRIP, 4, height);
    out += entry(TIFFTAG_STRIPBYTECOUNTS, 4, uint32_t(strip.size()));
    out += little(0, 4);
    return out + strip;
}

// A PNG chunk with its length and check sum.
std::string
chunk(const char *type, const std::string &data)
{
    std::string body = std::string(type, 4) + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()));
    return bigEndian32(uint32_t(data.size())) + body + bigEndian32(uint32_t(crc));
}
} // namespace

// Probing a plug-in with a file of the other format, or with anything else,
// answers null and leaves no message, no block and no open file behind.
TEST_F(ImgfmtBadFiles, ProbingAFileOfAnotherKindLeavesNoTrace)
{
    std::vector<unsigned char> pixels = pattern(6, 5, 3, 8, 2);
    ASSERT_TRUE(writeImage("tiff", path("a.tif"), 6, 5, 3, 8, pixels));
    ASSERT_TRUE(writeImage("png", path("a.png"), 6, 5, 3, 8, pixels));
    writeFile(path("empty"), "");
    writeFile(path("text"), "hello, this is not an image\n");
    std::vector<unsigned char> noise = pattern(300, 1, 1, 8, 99);
    writeFile(path("noise"), std::string(noise.begin(), noise.end()));
    // Right up to the first byte that tells: a TIFF's first two bytes, a
    // PNG's first seven.
    writeFile(path("almost.tif"), "II");
    writeFile(path("almost.png"), "\x89PNG\r\n\x1a");
    takeErrors();

    int blocks = trackedBlocks();
    int files = openFiles();
    struct Case
    {
        const char *format;
        const char *file;
    } cases[] = {{"tiff", "a.png"},   {"png", "a.tif"},        {"tiff", "empty"},
                 {"png", "empty"},    {"tiff", "text"},        {"png", "text"},
                 {"tiff", "noise"},   {"png", "noise"},        {"tiff", "almost.tif"},
                 {"png", "almost.png"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::string(c.format) + " " + c.file);
        FormatFile file;
        EXPECT_FALSE(file.openRead(c.format, path(c.file)));
        EXPECT_EQ(takeErrors(), std::vector<std::string>());
        EXPECT_EQ(trackedBlocks(), blocks);
        EXPECT_EQ(openFiles(), files);
    }
}

// A file cut short anywhere after its signature fails with a message,
// either when it is opened or when its pixels are read; a damaged
// compressed stream fails its read the same way.
TEST_F(ImgfmtBadFiles, TruncatedAndDamagedFilesFailWithAMessage)
{
    const int width = 64, height = 48;
    std::vector<unsigned char> pixels = pattern(width, height, 4, 16, 4);
    ASSERT_TRUE(writeImage("tiff", path("whole.tif"), width, height, 4, 16, pixels));
    ASSERT_TRUE(writeImage("png", path("whole.png"), width, height, 4, 16, pixels));
    // A Deflate TIFF whose directory comes before its pixels, so that a cut
    // leaves the description readable.
    {
        std::vector<unsigned char> grey = pattern(width, height, 1, 8, 8);
        uLongf packedSize = compressBound(uLong(grey.size()));
        std::vector<unsigned char> packed(packedSize);
        ASSERT_EQ(compress(packed.data(), &packedSize, grey.data(), uLong(grey.size())), Z_OK);
        writeFile(path("deflate.tif"),
                  directoryFirstTiff(width, height, std::string(packed.begin(),
                                                                packed.begin() + long(packedSize))));
        ASSERT_TRUE(readImage("tiff", path("deflate.tif"), true) == grey);
    }
    takeErrors();

    int blocks = trackedBlocks();
    int files = openFiles();
    for (const char *source : {"whole.tif", "whole.png", "deflate.tif"})
    {
        std::string bytes = readFile(path(source));
        const char *format = strstr(source, ".png") ? "png" : "tiff";
        std::vector<size_t> lengths = {8, 9, 16, 33, 60, 100, bytes.size() / 3,
                                       bytes.size() / 2, bytes.size() - 40};
        std::vector<std::string> damaged;
        for (size_t length : lengths)
            damaged.push_back(bytes.substr(0, length));
        // Noise over the middle of the pixel data.
        std::string noisy = bytes;
        size_t middle = strstr(source, "deflate") ? bytes.size() - 200 : bytes.size() / 2;
        for (size_t i = 0; i < 64; ++i)
            noisy[middle + i] = char(noisy[middle + i] * 31 + 7);
        if (strcmp(source, "whole.tif") != 0) // raw samples hold any bytes
            damaged.push_back(noisy);

        // Every cut file is refused when it is opened: what its header
        // declares runs past its end. Noise opens, then fails in the read.
        int opened = 0;
        for (const std::string &bad : damaged)
        {
            SCOPED_TRACE(std::string(source) + " of " + std::to_string(bad.size()) + " bytes");
            std::string name = path(std::string("bad.") + format);
            writeFile(name, bad);
            FormatFile file;
            bool read = false;
            if (file.openRead(format, name))
            {
                ++opened;
                int w = 0, h = 0, c = 0, b = 0, dummy = 0;
                ASSERT_TRUE(fpiGetImageSize(file.info(), &w, &h, &dummy, &dummy, &dummy, &dummy));
                ASSERT_TRUE(fpiGetImageChannels(file.info(), &c));
                ASSERT_TRUE(fpiGetImageBitDepth(file.info(), &b));
                std::vector<unsigned char> out(size_t(w) * h * c * sampleBytes(b));
                CPI_Image image = record(w, h, 0, 0, c, b, out.data());
                read = file.readRegion(image);
                EXPECT_TRUE(file.close());
            }
            EXPECT_FALSE(read);
            std::vector<std::string> errors = takeErrors();
            ASSERT_EQ(errors.size(), 1u);
            std::string start = std::string("Unable to read ") + (format[0] == 'p' ? "PNG" : "TIFF") +
                                " file '" + name + "': ";
            EXPECT_EQ(errors[0].compare(0, start.size(), start), 0) << errors[0];
            EXPECT_EQ(trackedBlocks(), blocks);
            EXPECT_EQ(openFiles(), files);
        }
        // A PNG's pixels come in chunks read as the rows are: a cut past
        // its first pixel chunk shows only in the read.
        int expected = strcmp(source, "whole.tif") != 0 ? 1 : 0;
        if (format[0] == 'p')
        {
            const size_t idat = bytes.find("IDAT");
            ASSERT_NE(idat, std::string::npos);
            const size_t end = idat + 8 +
                               ((size_t(uint8_t(bytes[idat - 4])) << 24) |
                                (size_t(uint8_t(bytes[idat - 3])) << 16) |
                                (size_t(uint8_t(bytes[idat - 2])) << 8) | uint8_t(bytes[idat - 1])) +
                               4;
            for (size_t length : lengths)
                expected += length >= end ? 1 : 0;
        }
        EXPECT_EQ(opened, expected) << source;
    }
}

// Sizes that come from a file are checked before anything is allocated
// for them.
TEST_F(ImgfmtBadFiles, SizesFromTheFileAreCheckedFirst)
{
    // A TIFF that claims 2,000,000 x 3,000,000 pixels in one tiny strip.
    {
        TIFF *tif = TIFFOpen(path("huge.tif").c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(2000000));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(3000000));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(3000000));
        unsigned char zero = 0;
        ASSERT_GE(TIFFWriteRawStrip(tif, 0, &zero, 1), 0);
        TIFFClose(tif);
    }
    // A TIFF within the size limits whose one strip would need 4 GiB.
    {
        TIFF *tif = TIFFOpen(path("strip.tif").c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(65536));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(16384));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(32));
        TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(16384));
        unsigned char zero = 0;
        ASSERT_GE(TIFFWriteRawStrip(tif, 0, &zero, 1), 0);
        TIFFClose(tif);
    }
    // A PNG whose header claims one column more than the limit.
    {
        std::string ihdr = bigEndian32((1u << 20) + 1) + bigEndian32(10) + std::string("\x08\x02\0\0\0", 5);
        writeFile(path("huge.png"), std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
                                        chunk("IEND", ""));
    }
    takeErrors();
    int blocks = trackedBlocks();
    struct Case
    {
        const char *format;
        const char *file;
        const char *reason;
    } cases[] = {
        {"tiff", "huge.tif",
         "the image size 2000000x3000000 passes this reader's limit of 1048576 pixels in width "
         "or height"},
        {"tiff", "strip.tif", "the strips are too large"},
        {"png", "huge.png", "Invalid IHDR data"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.file);
        FormatFile file;
        EXPECT_FALSE(file.openRead(c.format, path(c.file)));
        std::string kind = c.format[0] == 'p' ? "PNG" : "TIFF";
        EXPECT_EQ(takeErrors(), std::vector<std::string>{"Unable to read " + kind + " file '" +
                                                         path(c.file) + "': " + c.reason});
        EXPECT_EQ(trackedBlocks(), blocks);
    }
}

// Requests that do not fit the open image are refused with the reason;
// the handle stays usable.
TEST_F(ImgfmtBadFiles, RequestsThatDoNotFitAreRefused)
{
    const int width = 12, height = 10;
    std::vector<unsigned char> pixels = pattern(width, height, 3, 8, 6);
    for (const char *format : {"tiff", "png"})
    {
        SCOPED_TRACE(format);
        std::string kind = format[0] == 'p' ? "PNG" : "TIFF";
        std::string name = path(std::string("fit.") + format);
        ASSERT_TRUE(writeImage(format, name, width, height, 3, 8, pixels));
        std::string reading = "Unable to read " + kind + " file '" + name + "': ";
        std::string writing = "Unable to write " + kind + " file '" + name + "': ";

        FormatFile file;
        ASSERT_TRUE(file.openRead(format, name));
        std::vector<unsigned char> out(size_t(width) * height * 4 * 2);
        struct Case
        {
            CPI_Image image;
            std::string reason;
        } cases[] = {
            {record(width, height, 0, 0, 4, 8, out.data()),
             "4 channels of 8 bits were asked for, the image has 3 channels of 8 bits"},
            {record(width, height, 0, 0, 3, 16, out.data()),
             "3 channels of 16 bits were asked for, the image has 3 channels of 8 bits"},
            {record(width, 2, 0, 9, 3, 8, out.data()),
             "the region 12x2 at 0,9 does not lie inside the 12x10 image"},
            {record(4, 1, 9, 0, 3, 8, out.data()),
             "the region 4x1 at 9,0 does not lie inside the 12x10 image"},
            {record(width, 1, 0, -1, 3, 8, out.data()),
             "the region 12x1 at 0,-1 does not lie inside the 12x10 image"},
            {record(0, 1, 0, 0, 3, 8, out.data()),
             "the region 0x1 at 0,0 does not lie inside the 12x10 image"},
            {record(width, 1, 0, 0, 3, 8, out.data(), -1), "the row padding -1 is negative"},
            {record(width, 1, 0, 0, 3, 8, nullptr), "no pixels were given"},
        };
        for (Case &c : cases)
        {
            EXPECT_FALSE(file.readRegion(c.image));
            EXPECT_EQ(takeErrors(), std::vector<std::string>{reading + c.reason});
        }
        CPI_Image whole = record(width, height, 0, 0, 3, 8, out.data());
        EXPECT_TRUE(file.readRegion(whole));
        EXPECT_EQ(memcmp(out.data(), pixels.data(), pixels.size()), 0);
        EXPECT_TRUE(file.close());

        // Rows are written whole, from the top, in order; a file closed
        // early is reported.
        ASSERT_TRUE(file.openWrite(format, name, width, height, 3, 8));
        CPI_Image skip = record(width, 2, 0, 3, 3, 8, pixels.data());
        EXPECT_FALSE(file.writeRegion(skip));
        CPI_Image narrow = record(width - 1, 2, 1, 0, 3, 8, pixels.data());
        EXPECT_FALSE(file.writeRegion(narrow));
        CPI_Image top = record(width, 4, 0, 0, 3, 8, pixels.data());
        EXPECT_TRUE(file.writeRegion(top));
        EXPECT_FALSE(file.close());
        EXPECT_EQ(takeErrors(),
                  (std::vector<std::string>{
                      writing + "whole rows must be written from the top: row 0 is next, not 3",
                      writing + "whole rows must be written from the top: row 0 is next, not 0",
                      writing + "only 4 of 10 rows were written"}));

        // What the image metadata describes must be writable.
        EXPECT_FALSE(file.openWrite(format, name, 0, height, 3, 8));
        EXPECT_FALSE(file.openWrite(format, name, width, height, 5, 8));
        EXPECT_FALSE(file.openWrite(format, name, width, height, 3, 12));
        EXPECT_EQ(takeErrors(),
                  (std::vector<std::string>{
                      writing + "0x10 pixels of 3 channels of 8 bits cannot be written",
                      writing + "12x10 pixels of 5 channels of 8 bits cannot be written",
                      writing + "12x10 pixels of 3 channels of 12 bits cannot be written"}));
    }
}
