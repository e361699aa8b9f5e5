// Image files as other tools write them, read by an image-in node and
// rendered by the built program: each kind is read (pixels against a decode
// made here or by tiff2rgba), refused as not supported with its reader's
// reason, or refused as damaged with the reason (in the time a header takes
// when its declared lengths run past its end).
// The files are made with the TIFF library's tools and a few bytes written
// here.

#include "VRProgramTest.h"
#include "VRTiff.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";
const int theWidth = 8, theHeight = 6;

std::string
bigEndian32(uint32_t value)
{
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i)
        out[size_t(i)] = char((value >> (24 - 8 * i)) & 0xFF);
    return out;
}

// A PNG chunk with its length and check sum.
std::string
pngChunk(const char *type, const std::string &data)
{
    const std::string body = std::string(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.data()), uInt(body.size()));
    return bigEndian32(uint32_t(data.size())) + body + bigEndian32(uint32_t(crc));
}

// 57 bytes: a sound 4 x 4 grey header, then an ancillary chunk of the type
// whose length says 0x3FFFFFFF bytes, of which the file holds 16.
std::string
lyingPng(const char *type)
{
    std::string header = bigEndian32(4) + bigEndian32(4) + std::string("\x08\x00\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           bigEndian32(0x3FFFFFFF) + type + std::string("key\0value\0abcdef", 16);
}

class RenderImageKinds : public VRProgramTest
{
protected:
    void SetUp() override
    {
        VRProgramTest::SetUp();
        // The source pixels: 8 x 6 RGB, every sample different.
        std::string rgb;
        for (int i = 0; i < theWidth * theHeight * 3; ++i)
            rgb += char(i * 5 % 256);
        std::ofstream(myDir + "/rgb.raw", std::ios::binary) << rgb;
        std::string grey(size_t(theWidth * theHeight), '\0');
        for (size_t i = 0; i < grey.size(); ++i)
            grey[i] = char(i * 5 % 256);
        std::ofstream(myDir + "/grey.raw", std::ios::binary) << grey;
        ASSERT_EQ(shell("raw2tiff -w 8 -l 6 -b 3 -d byte -p rgb rgb.raw rgb.tif"), 0);
    }

    int shell(const std::string &command) const
    {
        return system(("cd '" + myDir + "' && " + command + " >/dev/null 2>&1").c_str());
    }

    // Renders the file through an image-in node "src" into an 8-bit TIFF,
    // with the format named when one is given.
    VRResult render(const std::string &file, const std::string &format = "")
    {
        std::remove((myDir + "/out.0001.tif").c_str());
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "src = imagein(  )\n{\n  full.file_info.file_id: \""
            << file << "\";\n"
            << (format.empty() ? "" : "  full.file_info.user_format: " + format + ";\n")
            << "}\n"
               "out = imageout( src )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out.$F4.tif\";\n  conversion.bit_depth: \"native\";\n"
               "  range.begin: 1;\n  range.end: 1;\n}\n";
        return run(theRender, {"p.vonk"});
    }
};

// Displayed pixel (x, y) of the source as the Orientation tag says, from
// the tag's definition: where the stored 0th row and 0th column are shown.
struct Orientation
{
    int tag;
    std::function<void(int x, int y, int &row, int &column)> stored;
};

const int W = theWidth, H = theHeight;
const Orientation theOrientations[] = {
    {1, [](int x, int y, int &r, int &c) { r = y, c = x; }},
    {2, [](int x, int y, int &r, int &c) { r = y, c = W - 1 - x; }},
    {3, [](int x, int y, int &r, int &c) { r = H - 1 - y, c = W - 1 - x; }},
    {4, [](int x, int y, int &r, int &c) { r = H - 1 - y, c = x; }},
    // Row 0 at the left, column 0 at the top.
    {5, [](int x, int y, int &r, int &c) { r = x, c = y; }},
    // Row 0 at the right, column 0 at the top.
    {6, [](int x, int y, int &r, int &c) { r = H - 1 - x, c = y; }},
    // Row 0 at the right, column 0 at the bottom.
    {7, [](int x, int y, int &r, int &c) { r = H - 1 - x, c = W - 1 - y; }},
    // Row 0 at the left, column 0 at the bottom.
    {8, [](int x, int y, int &r, int &c) { r = x, c = W - 1 - y; }},
};

// Writes a width x height image of zero samples of the given kind, in one
// uncompressed strip, with the TIFF library.
bool
writeKind(const std::string &path, uint32_t width, uint32_t height, uint16_t samples,
          uint16_t bits, uint16_t format, uint16_t photometric)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, samples);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits);
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT, format);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, height);
    if (photometric == PHOTOMETRIC_SEPARATED)
        TIFFSetField(tif, TIFFTAG_INKSET, uint16_t(INKSET_CMYK));
    std::vector<unsigned char> zeros(TIFFStripSize(tif) > 0 ? size_t(TIFFStripSize(tif)) : 0);
    const bool ok = !zeros.empty() &&
                    TIFFWriteEncodedStrip(tif, 0, zeros.data(), tmsize_t(zeros.size())) >= 0;
    TIFFClose(tif);
    return ok;
}

} // namespace

TEST_F(RenderImageKinds, EachKindIsReadOrRefusedWithItsReason)
{
    VRTiff source;
    ASSERT_TRUE(VRreadTiff(myDir + "/rgb.tif", source));

    // Read: every orientation, stored in strips and in tiles, shown as the
    // tag says; tiff2rgba is the second opinion for the four it turns.
    for (const Orientation &o : theOrientations)
        for (const char *layout : {"-s -r 2", "-t -w 16 -l 16"})
        {
            const std::string name = "o" + std::to_string(o.tag) + ".tif";
            SCOPED_TRACE(name + " " + layout);
            ASSERT_EQ(shell(std::string("tiffcp -c lzw ") + layout + " rgb.tif " + name +
                            " && tiffset -s 274 " + std::to_string(o.tag) + " " + name),
                      0);
            const VRResult r = render(name);
            ASSERT_EQ(r.status, 0) << r.output;
            VRTiff out;
            ASSERT_TRUE(VRreadTiff(myDir + "/out.0001.tif", out));
            const bool transposed = o.tag >= 5;
            ASSERT_EQ(out.width, transposed ? H : W);
            ASSERT_EQ(out.height, transposed ? W : H);
            ASSERT_EQ(out.channels, 3);
            int wrong = 0;
            for (int y = 0; y < out.height; ++y)
                for (int x = 0; x < out.width; ++x)
                {
                    int row = 0, column = 0;
                    o.stored(x, y, row, column);
                    for (int ch = 0; ch < 3; ++ch)
                        wrong += out.at(x, y, ch) != source.at(column, row, ch);
                }
            EXPECT_EQ(wrong, 0);
            if (!transposed)
            {
                ASSERT_EQ(shell("tiff2rgba -c none " + name + " rgba.tif"), 0);
                VRTiff rgba;
                ASSERT_TRUE(VRreadTiff(myDir + "/rgba.tif", rgba));
                wrong = 0;
                for (int y = 0; y < H; ++y)
                    for (int x = 0; x < W; ++x)
                        for (int ch = 0; ch < 3; ++ch)
                            wrong += out.at(x, y, ch) != rgba.at(x, y, ch);
                EXPECT_EQ(wrong, 0);
            }
        }

    // Refused: sound files of kinds the reader does not read say so, with
    // the reader's reason, whether or not the project names the format.
    std::ofstream(myDir + "/bits.pbm", std::ios::binary)
        << "P4\n8 6\n" << std::string("\x81\x42\x24\x18\x24\x42", 6);
    const struct
    {
        const char *file;
        const char *make;
        const char *reason;
    } unsupported[] = {
        {"palette.tif", "tiffmedian -c lzw rgb.tif palette.tif",
         "palette colour is not supported (photometric interpretation 3)"},
        {"miniswhite.tif", "raw2tiff -w 8 -l 6 -b 1 -d byte -p miniswhite grey.raw miniswhite.tif",
         "min-is-white grey is not supported (photometric interpretation 0)"},
        {"bits.tif", "ppm2tiff -c lzw bits.pbm bits.tif",
         "1-bit samples are not supported (bits per sample 1, sample format 1)"},
        {"fax3.tif", "ppm2tiff bits.pbm b.tif && tiffcp -c g3 b.tif fax3.tif",
         "1-bit samples are not supported (bits per sample 1, sample format 1)"},
        {"fax4.tif", "ppm2tiff bits.pbm b.tif && tiffcp -c g4 b.tif fax4.tif",
         "1-bit samples are not supported (bits per sample 1, sample format 1)"},
        {"ycbcr.tif", "tiffcp -c jpeg -r 8 rgb.tif ycbcr.tif",
         "YCbCr JPEG is not supported (photometric interpretation 6, compression 7)"},
        {"cmyk.tif", "raw2tiff -w 6 -l 6 -b 4 -d byte -p cmyk rgb.raw cmyk.tif",
         "CMYK (separated) colour is not supported (photometric interpretation 5)"},
        {"double.tif", "raw2tiff -w 2 -l 3 -b 1 -d double -p minisblack rgb.raw double.tif",
         "double float samples are not supported (bits per sample 64, sample format 3)"},
        {"double_be.tif", "raw2tiff -w 2 -l 3 -b 1 -d double -p minisblack rgb.raw d.tif && "
                          "tiffcp -B d.tif double_be.tif",
         "double float samples are not supported (bits per sample 64, sample format 3)"},
        // Made here: a kind, then its file.
        {"bits2.tif", "", "2-bit samples are not supported (bits per sample 2, sample format 1)"},
        {"bits4.tif", "", "4-bit samples are not supported (bits per sample 4, sample format 1)"},
        {"bits10.tif", "",
         "10-bit samples are not supported (bits per sample 10, sample format 1)"},
        {"bits12.tif", "",
         "12-bit samples are not supported (bits per sample 12, sample format 1)"},
        {"half.tif", "", "half float samples are not supported (bits per sample 16, sample format 3)"},
        {"signed.tif", "",
         "signed integer samples of 16 bits are not supported (bits per sample 16, sample "
         "format 2)"},
        {"wide.tif", "",
         "the image size 1048577x1 passes this reader's limit of 1048576 pixels in width or "
         "height"},
    };
    const struct
    {
        const char *file;
        uint32_t width;
        uint16_t bits, format;
    } made[] = {
        {"bits2.tif", 8, 2, SAMPLEFORMAT_UINT},     {"bits4.tif", 8, 4, SAMPLEFORMAT_UINT},
        {"bits10.tif", 8, 10, SAMPLEFORMAT_UINT},   {"bits12.tif", 8, 12, SAMPLEFORMAT_UINT},
        {"half.tif", 8, 16, SAMPLEFORMAT_IEEEFP},   {"signed.tif", 8, 16, SAMPLEFORMAT_INT},
        {"wide.tif", (1u << 20) + 1, 8, SAMPLEFORMAT_UINT},
    };
    for (const auto &m : made)
        ASSERT_TRUE(writeKind(myDir + "/" + m.file, m.width, 1, 1, m.bits, m.format,
                              PHOTOMETRIC_MINISBLACK))
            << m.file;
    for (const auto &c : unsupported)
        for (const std::string format : {"", "tiff"})
        {
            SCOPED_TRACE(std::string(c.file) + " format " + format);
            if (c.make[0])
            {
                ASSERT_EQ(shell(c.make), 0);
            }
            const VRResult r = render(c.file, format);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.output.find(std::string("Unable to read TIFF file '") + c.file +
                                    "': " + c.reason + "\n"),
                      std::string::npos)
                << r.output;
            EXPECT_NE(r.output.find(std::string("The file '") + c.file +
                                    "' is not supported: it is an image of a kind no reader "
                                    "reads in node 'src'"),
                      std::string::npos)
                << r.output;
            EXPECT_EQ(r.output.find("damaged"), std::string::npos) << r.output;
        }

    // Damaged: lengths that run past the end of the file are refused when
    // the file is opened, before anything is sized by them.
    for (const char *type : {"iTXt", "pCAL", "sCAL", "sPLT", "tEXt", "zTXt"})
    {
        SCOPED_TRACE(type);
        const std::string bytes = lyingPng(type), name = std::string(type) + ".png";
        ASSERT_EQ(bytes.size(), 57u);
        std::ofstream(myDir + "/" + name, std::ios::binary) << bytes;
        const VRResult r = render(name);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("Unable to read PNG file '" + name +
                                "': the file is damaged: its " + type +
                                " chunk at byte 33 declares 1073741823 bytes, more than the 57 "
                                "bytes of the file hold\n"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("The file '" + name +
                                "' is damaged: it cannot be read as an image in node 'src'"),
                  std::string::npos)
            << r.output;
    }
    // A palette of one entry, with 1,984 of the 4,096 pixels past it: no
    // colour of the file's, so not read as black.
    {
        std::string rows;
        for (int y = 0; y < 64; ++y)
        {
            rows += '\0';
            for (int x = 0; x < 64; ++x)
                rows += char(x < 31 ? 1 : 0);
        }
        uLongf packedSize = compressBound(uLong(rows.size()));
        std::string packed(packedSize, '\0');
        ASSERT_EQ(compress(reinterpret_cast<Bytef *>(&packed[0]), &packedSize,
                           reinterpret_cast<const Bytef *>(rows.data()), uLong(rows.size())),
                  Z_OK);
        packed.resize(packedSize);
        std::ofstream(myDir + "/overrun.png", std::ios::binary)
            << std::string("\x89PNG\r\n\x1a\n", 8) +
                   pngChunk("IHDR", bigEndian32(64) + bigEndian32(64) +
                                        std::string("\x08\x03\x00\x00\x00", 5)) +
                   pngChunk("PLTE", "\x10\x20\x30") + pngChunk("IDAT", packed) +
                   pngChunk("IEND", "");
        const VRResult r = render("overrun.png");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("Rendering failed: Unable to read PNG file 'overrun.png': the "
                                "file is damaged: 31 pixels of row 0 use palette entries up to "
                                "1, past the 1 entries of its palette"),
                  std::string::npos)
            << r.output;
    }
    // A compressed strip whose byte count says 1 GiB.
    {
        ASSERT_EQ(shell("tiffcp -c lzw rgb.tif lzw.tif"), 0);
        std::fstream file(myDir + "/lzw.tif", std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // raw2tiff and tiffcp write little-endian files with the directory
        // at the offset in bytes 4 to 7; entry 279 holds the count.
        auto le = [&bytes](size_t at, int n) {
            uint32_t v = 0;
            for (int i = n - 1; i >= 0; --i)
                v = v << 8 | uint8_t(bytes[at + size_t(i)]);
            return v;
        };
        ASSERT_EQ(bytes.substr(0, 2), "II");
        const size_t directory = le(4, 4);
        bool patched = false;
        for (uint32_t i = 0; i < le(directory, 2); ++i)
        {
            const size_t entry = directory + 2 + 12 * i;
            if (le(entry, 2) == 279 && le(entry + 4, 4) == 1)
            {
                file.seekp(std::streamoff(entry + 2));
                file.write("\x04\x00\x01\x00\x00\x00\xFF\xFF\xFF\x3F", 10);
                patched = true;
            }
        }
        file.close();
        ASSERT_TRUE(patched);
        const VRResult r = render("lzw.tif");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.output.find("Unable to read TIFF file 'lzw.tif': the file is damaged: its "
                                "strip 0 declares 1073741823 bytes at byte 8, past the end of "
                                "the file's"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find("The file 'lzw.tif' is damaged: it cannot be read as an image in "
                                "node 'src'"),
                  std::string::npos)
            << r.output;
    }
}

// A file of two pages is read as its first, for every frame, and the
// render says so once, with what the load told.
TEST_F(RenderImageKinds, PagesAfterTheFirstAreSaidOnce)
{
    ASSERT_EQ(shell("tiffcp rgb.tif rgb.tif two.tif"), 0);
    myCaptureErrors = true;
    const VRResult r = render("two.tif");
    EXPECT_EQ(r.status, 0) << r.output << r.errors;
    const std::string said =
        "TIFF file 'two.tif' holds more than one page: only the first is read, for every frame";
    const std::string all = r.output + r.errors;
    const size_t at = all.find(said);
    EXPECT_NE(at, std::string::npos) << all;
    EXPECT_EQ(all.find(said, at + 1), std::string::npos) << "said twice:\n" << all;
    EXPECT_NE(r.output.find("Rendering complete"), std::string::npos) << all;
    EXPECT_TRUE(std::ifstream(myDir + "/out.0001.tif").good());
}
