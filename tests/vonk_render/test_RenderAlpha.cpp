// How alpha leaves the renderer: a premultiplied image (a TIFF of
// associated alpha) and a straight one (unassociated alpha) written by two
// image-out nodes of one project, to PNG and to TIFF, at 8 and 16 bits, and
// read back here with libpng and libtiff. PNG holds straight alpha: it gets
// the colours divided by the alpha, against a division made here (rounded
// to nearest, a tie to even, held at the top level, exact under zero or
// full alpha). TIFF says which alpha it holds: the pixels as they are and
// ExtraSamples 1 or 2. The renderer's own files read back keep what they
// mean.

#include "VRProgramTest.h"
#include "VRTiff.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace
{

const std::string theRender = std::string(VONK_BINARY_DIR) + "/gbin/bin/vonk_render";
const int theWidth = 7, theHeight = 5;

// An RGBA image of every kind of pixel: clear, opaque, the colour at a tie
// of the division, and pseudo-random ones whose colours (when
// premultiplied) are at most their alpha. The first pixel is
// (0, 32, 22, 64) in 8-bit levels.
VRTiff
makeSource(int bits, bool premultiplied)
{
    VRTiff t;
    t.width = theWidth;
    t.height = theHeight;
    t.channels = 4;
    t.bits = bits;
    const uint32_t top = bits == 8 ? 255u : 65535u;
    const uint32_t scale = bits == 8 ? 1u : 257u;
    uint32_t state = 12345u + uint32_t(bits);
    for (int i = 0; i < theWidth * theHeight; ++i)
    {
        state = state * 1664525u + 1013904223u;
        uint32_t a = (state >> 8) % (top + 1);
        if (i % 6 == 1)
            a = 0;
        else if (i % 6 == 2)
            a = top;
        uint32_t v[3];
        for (uint32_t &c : v)
        {
            state = state * 1664525u + 1013904223u;
            c = (state >> 8) % ((premultiplied ? a : top) + 1);
        }
        if (i == 0)
            v[0] = 0, v[1] = 32 * scale, v[2] = 22 * scale, a = 64 * scale;
        if (i == 3)
            v[0] = 1, v[1] = 1, v[2] = 1, a = 2;
        for (uint32_t c : v)
            t.v.push_back(c);
        t.v.push_back(a);
    }
    return t;
}

// The straight colours PNG must hold.
VRTiff
straightOf(const VRTiff &t)
{
    VRTiff s = t;
    const double top = t.bits == 8 ? 255.0 : 65535.0;
    for (size_t p = 0; p < s.v.size(); p += 4)
    {
        const double a = t.v[p + 3];
        if (a == 0.0 || a == top)
            continue;
        for (size_t c = 0; c < 3; ++c)
            s.v[p + c] = std::min(top, std::nearbyint(t.v[p + c] * top / a));
    }
    return s;
}

// Reads a PNG with libpng: its samples, rows top first.
bool
readPng(const std::string &path, VRTiff &t)
{
    FILE *in = fopen(path.c_str(), "rb");
    if (!in)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_byte> row;
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(in);
        return false;
    }
    png_init_io(png, in);
    png_read_info(png, info);
    t.width = int(png_get_image_width(png, info));
    t.height = int(png_get_image_height(png, info));
    t.channels = png_get_channels(png, info);
    t.bits = png_get_bit_depth(png, info);
    row.resize(png_get_rowbytes(png, info));
    t.v.clear();
    for (int y = 0; y < t.height; ++y)
    {
        png_read_row(png, row.data(), nullptr);
        for (int i = 0; i < t.width * t.channels; ++i)
            t.v.push_back(t.bits == 8 ? row[size_t(i)]
                                      : double(row[size_t(2 * i)] << 8 | row[size_t(2 * i + 1)]));
    }
    png_destroy_read_struct(&png, &info, nullptr);
    fclose(in);
    return true;
}

int
extraSamples(const std::string &path)
{
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    if (!tif)
        return -1;
    uint16_t count = 0;
    uint16_t *kinds = nullptr;
    const int kind = TIFFGetField(tif, TIFFTAG_EXTRASAMPLES, &count, &kinds) && count == 1
                         ? int(kinds[0])
                         : -1;
    TIFFClose(tif);
    return kind;
}

// The samples that differ, at most a few, for a failure's message.
std::string
differences(const VRTiff &got, const VRTiff &expected)
{
    if (got.width != expected.width || got.height != expected.height ||
        got.channels != expected.channels || got.v.size() != expected.v.size())
        return "a " + std::to_string(got.width) + "x" + std::to_string(got.height) + " image of " +
               std::to_string(got.channels) + " channels";
    std::string text;
    int shown = 0;
    for (size_t i = 0; i < got.v.size() && shown < 5; ++i)
        if (got.v[i] != expected.v[i])
        {
            ++shown;
            text += "pixel " + std::to_string(i / 4) + " channel " + std::to_string(i % 4) + ": " +
                    std::to_string(int(got.v[i])) + ", not " +
                    std::to_string(int(expected.v[i])) + "; ";
        }
    return text;
}

class RenderAlpha : public VRProgramTest
{
protected:
    // Renders the image-in node of the file through two image-out nodes,
    // one to PNG and one to TIFF, each of the depth read.
    VRResult render(const std::string &file, const std::string &png, const std::string &tiff)
    {
        auto out = [](const char *name, const char *format, const std::string &to) {
            return std::string(name) + " = imageout( src )\n{\n  path.format: " + format +
                   ";\n  path.file_id: \"" + to +
                   "\";\n  conversion.bit_depth: \"native\";\n"
                   "  range.begin: 1;\n  range.end: 1;\n}\n";
        };
        std::ofstream(myDir + "/p.vonk")
            << "version 2.2 \"01-May-2002\";\n"
               "src = imagein(  )\n{\n  full.file_info.file_id: \""
            << file << "\";\n}\n"
            << out("topng", "png", png) << out("totiff", "tiff", tiff);
        return run(theRender, {"p.vonk"});
    }
};

} // namespace

// Each source written to both formats, and the written files read again
// by the renderer and written once more.
TEST_F(RenderAlpha, EachFormatHoldsWhatTheImageMeans)
{
    struct Case
    {
        int bits;
        bool premultiplied;
    } cases[] = {{8, true}, {16, true}, {8, false}, {16, false}};
    for (const Case &c : cases)
    {
        const std::string tag =
            std::to_string(c.bits) + (c.premultiplied ? "_premultiplied" : "_straight");
        SCOPED_TRACE(tag);
        const VRTiff source = makeSource(c.bits, c.premultiplied);
        ASSERT_TRUE(VRwriteTiff(myDir + "/" + tag + ".tif", source, !c.premultiplied));
        const VRResult r = render(tag + ".tif", tag + ".$F4.png", tag + ".$F4.tif");
        ASSERT_EQ(r.status, 0) << r.output;

        // PNG: straight colours, the alpha as it was.
        const VRTiff straight = c.premultiplied ? straightOf(source) : source;
        VRTiff png;
        ASSERT_TRUE(readPng(myDir + "/" + tag + ".0001.png", png));
        EXPECT_EQ(png.bits, c.bits);
        EXPECT_EQ(differences(png, straight), "") << "the PNG";
        if (c.premultiplied && c.bits == 8)
        {
            EXPECT_EQ(std::vector<double>(png.v.begin(), png.v.begin() + 4),
                      (std::vector<double>{0, 128, 88, 64}));
        }

        // TIFF: the pixels as they are, the alpha said to be associated or
        // not; the PNG written beside it did not change the image.
        VRTiff tiff;
        ASSERT_TRUE(VRreadTiff(myDir + "/" + tag + ".0001.tif", tiff));
        EXPECT_EQ(differences(tiff, source), "") << "the TIFF";
        EXPECT_EQ(extraSamples(myDir + "/" + tag + ".0001.tif"),
                  c.premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);

        // The renderer's PNG reads back straight: to TIFF as it is, with
        // unassociated alpha, and to PNG unchanged.
        const VRResult fromPng = render(tag + ".0001.png", "again_" + tag + ".$F4.png",
                                        "again_" + tag + ".$F4.tif");
        ASSERT_EQ(fromPng.status, 0) << fromPng.output;
        VRTiff back;
        ASSERT_TRUE(VRreadTiff(myDir + "/again_" + tag + ".0001.tif", back));
        EXPECT_EQ(differences(back, straight), "") << "the PNG read back, to TIFF";
        EXPECT_EQ(extraSamples(myDir + "/again_" + tag + ".0001.tif"), EXTRASAMPLE_UNASSALPHA);
        ASSERT_TRUE(readPng(myDir + "/again_" + tag + ".0001.png", back));
        EXPECT_EQ(differences(back, straight), "") << "the PNG read back, to PNG";

        // The renderer's TIFF reads back as it was written: a premultiplied
        // one reaches PNG divided by its alpha once.
        const VRResult fromTiff = render(tag + ".0001.tif", "twice_" + tag + ".$F4.png",
                                         "twice_" + tag + ".$F4.tif");
        ASSERT_EQ(fromTiff.status, 0) << fromTiff.output;
        ASSERT_TRUE(readPng(myDir + "/twice_" + tag + ".0001.png", back));
        EXPECT_EQ(differences(back, straight), "") << "the TIFF read back, to PNG";
        EXPECT_EQ(extraSamples(myDir + "/twice_" + tag + ".0001.tif"),
                  c.premultiplied ? EXTRASAMPLE_ASSOCALPHA : EXTRASAMPLE_UNASSALPHA);
    }
}
