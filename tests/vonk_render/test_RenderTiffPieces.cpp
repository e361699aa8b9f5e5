// TIFF files of every layout the reader decodes on the worker pool (deflate
// strips and tiles, contiguous or in planes, with each predictor) and of
// those it leaves to the TIFF library (LZW, none), read by an image-in node
// and written back by vonk_render in each compression: the samples written
// are those of the source, and a deflate file is the same bytes whatever
// the number of processors.

#include "VRProgramTest.h"
#include "VRTiff.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";
// Odd sizes: strips and tiles that end part of the way.
const int theWidth = 131, theHeight = 67, theChannels = 4;

// One way of storing the source on disk. The reader is meant to undo each of them, so the same
// samples are expected back whatever the row of the table.
struct Layout
{
    const char *label;
    uint16_t compression;
    // Zero leaves the tag alone, which differs from PREDICTOR_NONE: that value is written
    // explicitly, and only codecs with predictor support know the tag.
    uint16_t predictor; // 0: none set
    bool tiled;
    bool separate;
};

// The source samples at a depth: a gradient with noise, so that every
// predictor has work to do and no two neighbours are alike.
VRTiff
source(int bits)
{
    // Samples are appended by row, then pixel, then channel, and the final comparison walks both
    // images in this order.
    VRTiff t;
    t.width = theWidth;
    t.height = theHeight;
    t.channels = theChannels;
    t.bits = bits;
    // The fixed seed makes every call return identical samples; the unsigned multiplication below
    // wraps harmlessly at 32 bits.
    uint32_t seed = 12345;
    for (int y = 0; y < theHeight; ++y)
        for (int x = 0; x < theWidth; ++x)
            for (int c = 0; c < theChannels; ++c)
            {
                seed = seed * 1103515245u + 12345u;
                // Takes six bits from the middle of the state, giving 0 to 63.
                const int noise = int((seed >> 16) & 0x3F);
                if (bits == 8)
                    t.v.push_back(double((x * 2 + y + c * 40 + noise) & 0xFF));
                else if (bits == 16)
                    t.v.push_back(double((x * 500 + y * 3 + c * 9000 + noise * 37) & 0xFFFF));
                else
                    t.v.push_back(double(float(x - y) * 0.0625f + float(noise) / 64.0f - c));
            }
    return t;
}

// Writes the samples with the TIFF library in the layout.
bool
writeLayout(const std::string &path, const VRTiff &t, const Layout &l)
{
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    if (!tif)
        return false;
    const size_t bytes = size_t(t.bits / 8);
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(t.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(t.height));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, uint16_t(t.channels));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, uint16_t(t.bits));
    TIFFSetField(tif, TIFFTAG_SAMPLEFORMAT,
                 uint16_t(t.bits == 32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT));
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    // RGB accounts for three of the four channels, so the fourth has to be declared as an extra
    // sample, here premultiplied alpha.
    const uint16_t extra = EXTRASAMPLE_ASSOCALPHA;
    TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, uint16_t(1), &extra);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG,
                 l.separate ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG);
    // The compression must be set before the predictor, because the TIFF library registers the
    // predictor tag only when a codec that uses it is selected.
    TIFFSetField(tif, TIFFTAG_COMPRESSION, l.compression);
    if (l.predictor)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, l.predictor);
    // Tile sides must be multiples of 16. With 131 x 67 pixels, the last tile column holds 3 real
    // columns and the last tile row 3 real rows; strips of 5 rows make 14 strips, the last with 2
    // rows. A strip spans the full width, so the x0 loop then runs once.
    const uint32_t pieceWidth = l.tiled ? 32 : uint32_t(t.width);
    const uint32_t pieceHeight = l.tiled ? 16 : 5;
    if (l.tiled)
    {
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, pieceWidth);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, pieceHeight);
    }
    else
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, pieceHeight);
    // Separate planes are written one channel at a time with one sample per pixel; contiguous data
    // takes a single pass with all channels interleaved.
    const int planes = l.separate ? t.channels : 1;
    const int perPixel = l.separate ? 1 : t.channels;
    bool ok = true;
    for (int s = 0; ok && s < planes; ++s)
        for (uint32_t y0 = 0; ok && y0 < uint32_t(t.height); y0 += pieceHeight)
            for (uint32_t x0 = 0; ok && x0 < uint32_t(t.width); x0 += pieceWidth)
            {
                // A tile is always stored whole, even past the image's edge, while the last strip
                // is cut short: at y0 = 65 it has min(5, 2) = 2 rows.
                const uint32_t rows = l.tiled ? pieceHeight
                                              : std::min(pieceHeight, uint32_t(t.height) - y0);
                // The vector starts zeroed, so the part of an edge tile that the bounded loops
                // below never reach is written as zeros.
                std::vector<uint8_t> piece(size_t(pieceWidth) * rows * size_t(perPixel) * bytes);
                for (uint32_t r = 0; r < rows && y0 + r < uint32_t(t.height); ++r)
                    for (uint32_t x = 0; x < pieceWidth && x0 + x < uint32_t(t.width); ++x)
                        for (int c = 0; c < perPixel; ++c)
                        {
                            const int channel = l.separate ? s : c;
                            const double v = t.at(int(x0 + x), int(y0 + r), channel);
                            // Byte offset of the sample inside the piece. In a contiguous 16-bit
                            // tile, r = 1, x = 2, c = 3 gives ((1 * 32 + 2) * 4 + 3) * 2 = 278.
                            uint8_t *to =
                                piece.data() + ((size_t(r) * pieceWidth + x) * size_t(perPixel) +
                                                size_t(c)) * bytes;
                            if (t.bits == 8)
                                *to = uint8_t(v);
                            else if (t.bits == 16)
                            {
                                const uint16_t w = uint16_t(v);
                                std::memcpy(to, &w, 2);
                            }
                            else
                            {
                                const float f = float(v);
                                std::memcpy(to, &f, 4);
                            }
                        }
                // Both calls return -1 on failure, which clears ok and ends all three loops. The
                // plane number matters only for separate planes.
                if (l.tiled)
                    ok = TIFFWriteEncodedTile(tif, TIFFComputeTile(tif, x0, y0, 0, uint16_t(s)),
                                              piece.data(), tmsize_t(piece.size())) >= 0;
                else
                    ok = TIFFWriteEncodedStrip(tif, TIFFComputeStrip(tif, y0, uint16_t(s)),
                                               piece.data(), tmsize_t(piece.size())) >= 0;
            }
    // Closing writes the directory and frees the handle, so it also runs after a failed piece.
    TIFFClose(tif);
    return ok;
}

// Returns the file's raw bytes, or an empty string when it cannot be opened.
std::string
contents(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class RenderTiffPieces : public VRProgramTest
{
protected:
    // Reads in.tif and writes out.0001.tif in the compression (0 none,
    // 1 LZW, 2 deflate) at the file's own depth.
    VRResult render(int compression, int processors)
    {
        // Removes the previous run's image, so that a run which writes nothing cannot pass on an
        // old result.
        std::remove((myDir + "/out.0001.tif").c_str());
        // The stream is a temporary, closed at the end of this statement, so the project is
        // complete on disk before the program starts.
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "src = imagein(  )\n{\n  full.file_info.file_id: \"in.tif\";\n}\n"
               "out = imageout( src )\n{\n  path.format: tiff;\n"
               "  path.file_id: \"out.$F4.tif\";\n  format_specific.tiff.compression: "
            << compression
            << ";\n  conversion.bit_depth: \"native\";\n"
               "  range.begin: 1;\n  range.end: 1;\n}\n";
        return run(theRender, {"--processors", std::to_string(processors), "p.vonk"});
    }
};

} // namespace

TEST_F(RenderTiffPieces, EveryLayoutReadsAndWritesItsSamples)
{
    // Eight layouts, three depths and three output compressions make 72 runs of the program.
    const Layout layouts[] = {
        {"none", COMPRESSION_NONE, 0, false, false},
        {"lzw", COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false, false},
        {"deflate", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, false, false},
        {"deflate predictor", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, false, false},
        {"deflate tiles", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, true, false},
        {"deflate planes", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, false, true},
        {"deflate tiled planes", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, true, true},
        {"old deflate", COMPRESSION_DEFLATE, PREDICTOR_HORIZONTAL, false, false},
    };
    for (int bits : {8, 16, 32})
    {
        const VRTiff samples = source(bits);
        // Taken by value, so that changing the predictor for floats leaves the table intact.
        for (Layout layout : layouts)
        {
            // Floats take the floating-point predictor.
            if (bits == 32 && layout.predictor == PREDICTOR_HORIZONTAL)
                layout.predictor = PREDICTOR_FLOATINGPOINT;
            ASSERT_TRUE(writeLayout(myDir + "/in.tif", samples, layout)) << layout.label;
            for (int compression : {0, 1, 2})
            {
                SCOPED_TRACE(std::string(layout.label) + ", " + std::to_string(bits) +
                             " bits, written in compression " + std::to_string(compression));
                const VRResult r = render(compression, 4);
                ASSERT_EQ(r.status, 0) << r.output;
                VRTiff out;
                ASSERT_TRUE(VRreadTiff(myDir + "/out.0001.tif", out));
                ASSERT_EQ(out.width, theWidth);
                ASSERT_EQ(out.height, theHeight);
                ASSERT_EQ(out.channels, theChannels);
                ASSERT_EQ(out.bits, bits);
                // Counting mismatches gives one failure per image instead of up to 35108. The size
                // checks above must pass first, since out.v is indexed by the source's sample
                // count.
                size_t wrong = 0;
                for (size_t i = 0; i < samples.v.size(); ++i)
                    wrong += std::memcmp(&out.v[i], &samples.v[i], sizeof(double)) != 0;
                EXPECT_EQ(wrong, 0u);
            }
        }
    }
}

TEST_F(RenderTiffPieces, DeflateBytesDoNotDependOnTheProcessors)
{
    for (int bits : {8, 16, 32})
    {
        SCOPED_TRACE(bits);
        const Layout layout = {"deflate", COMPRESSION_ADOBE_DEFLATE, PREDICTOR_NONE, false, false};
        ASSERT_TRUE(writeLayout(myDir + "/in.tif", source(bits), layout));
        // Holds the one-processor file as the reference for this depth; empty means not yet set,
        // which is why an empty output has to be rejected before it is stored.
        std::string first;
        for (int processors : {1, 3, 8})
        {
            const VRResult r = render(2, processors);
            ASSERT_EQ(r.status, 0) << r.output;
            const std::string bytes = contents(myDir + "/out.0001.tif");
            ASSERT_FALSE(bytes.empty());
            if (first.empty())
                first = bytes;
            // Compared as a boolean so that a mismatch does not print two binary files.
            EXPECT_TRUE(bytes == first) << processors << " processors";
        }
    }
}
