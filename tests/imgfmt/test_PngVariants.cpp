// PNG files as other programs write them, made here with libpng, and what
// the "png" plug-in refuses to write.

#include "ImgfmtEnv.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <vector>

using namespace imgfmt;

namespace
{
class ImgfmtPng : public Env
{
};

// Writes rows of `bytesPerRow` with libpng, 16-bit samples taken as
// host-order words.
bool
makePng(const std::string &path, uint32_t width, uint32_t height, int depth, int colour,
        int interlace, const std::vector<unsigned char> &rows, size_t bytesPerRow,
        const std::vector<png_color> &palette = {}, const std::vector<png_byte> &alpha = {})
{
    FILE *out = fopen(path.c_str(), "wb");
    if (!out)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        return false;
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, width, height, depth, colour, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty())
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    if (!alpha.empty())
        png_set_tRNS(png, info, alpha.data(), int(alpha.size()), nullptr);
    png_write_info(png, info);
    if (depth == 16)
        png_set_swap(png);
    std::vector<png_bytep> pointers(height);
    for (uint32_t y = 0; y < height; ++y)
        pointers[y] = const_cast<png_bytep>(&rows[y * bytesPerRow]);
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(out);
    return true;
}
} // namespace

// Interlaced files are decoded whole on their first read; windows and lines
// come from that.
TEST_F(ImgfmtPng, InterlacedFilesReadAlike)
{
    const uint32_t width = 21, height = 19;
    struct Case
    {
        int depth;
        int colour;
        int channels;
    } cases[] = {{8, PNG_COLOR_TYPE_RGB, 3}, {16, PNG_COLOR_TYPE_GRAY_ALPHA, 2}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.channels);
        std::vector<unsigned char> pixels =
            pattern(int(width), int(height), c.channels, c.depth, unsigned(c.depth));
        size_t row = size_t(width) * size_t(c.channels) * size_t(c.depth / 8);
        std::string name = path("interlaced.png");
        ASSERT_TRUE(makePng(name, width, height, c.depth, c.colour, PNG_INTERLACE_ADAM7, pixels,
                            row));
        EXPECT_TRUE(readImage("png", name, false) == pixels);
        EXPECT_TRUE(readImage("png", name, true) == pixels);
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

// An interlaced file whose pixels fail to decode, and which can then not be
// read from its start again, fails every later read too: no read answers
// an image it never decoded.
TEST_F(ImgfmtPng, InterlacedFileThatBreaksKeepsFailing)
{
    const uint32_t width = 21, height = 19;
    std::vector<unsigned char> pixels = pattern(int(width), int(height), 3, 8, 5);
    std::string name = path("broken.png");
    ASSERT_TRUE(makePng(name, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7, pixels,
                        size_t(width) * 3));
    // Noise over the second half of the pixel data: the header reads, the
    // pixels do not.
    std::string bytes = readFile(name);
    for (size_t i = bytes.size() / 2; i < bytes.size() - 20; ++i)
        bytes[i] = char(bytes[i] * 31 + 7);
    writeFile(name, bytes);

    FormatFile file;
    ASSERT_TRUE(file.openRead("png", name));
    std::vector<unsigned char> out(pixels.size(), 0xAA);
    CPI_Image image = record(int(width), int(height), 0, 0, 3, 8, out.data());
    EXPECT_FALSE(file.readRegion(image));
    writeFile(name, "no longer a picture");
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(file.readRegion(image));
    }
    EXPECT_TRUE(out == std::vector<unsigned char>(pixels.size(), 0xAA));
    EXPECT_TRUE(file.close());
    EXPECT_EQ(takeErrors().size(), 3u);
}

// Palette images, grey below 8 bits and transparency chunks are expanded to
// the plain channel layouts.
TEST_F(ImgfmtPng, PalettesAndSmallDepthsExpand)
{
    std::vector<png_color> palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    std::vector<unsigned char> indices = {0, 1, 2, 1, 2, 0};
    std::string name = path("palette.png");
    ASSERT_TRUE(makePng(name, 3, 2, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, indices, 3,
                        palette));
    std::vector<unsigned char> rgb;
    for (unsigned char i : indices)
        rgb.insert(rgb.end(), {palette[i].red, palette[i].green, palette[i].blue});
    EXPECT_TRUE(readImage("png", name, false) == rgb);

    // With a transparency chunk the palette gains an alpha channel.
    ASSERT_TRUE(makePng(name, 3, 2, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, indices, 3,
                        palette, {255, 128, 0}));
    std::vector<unsigned char> rgba;
    const unsigned char alpha[3] = {255, 128, 0};
    for (unsigned char i : indices)
        rgba.insert(rgba.end(), {palette[i].red, palette[i].green, palette[i].blue, alpha[i]});
    EXPECT_TRUE(readImage("png", name, true) == rgba);

    // Two-bit grey: 0, 1, 2, 3 become 0, 85, 170, 255.
    std::vector<unsigned char> packed = {0x1B}; // 00 01 10 11
    ASSERT_TRUE(makePng(name, 4, 1, 2, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, packed, 1));
    EXPECT_TRUE(readImage("png", name, false) == (std::vector<unsigned char>{0, 85, 170, 255}));
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

// Chunks the plug-in does not use are skipped, however many: private ones
// before the palette, texts after its transparency, which still gives the
// alpha.
TEST_F(ImgfmtPng, ManySkippedChunksAroundThePalette)
{
    const std::string name = path("chunks.png");
    FILE *out = fopen(name.c_str(), "wb");
    ASSERT_NE(out, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_color palette[2] = {{10, 20, 30}, {40, 50, 60}};
    png_byte alpha[2] = {255, 77};
    char key[] = "Comment", text[] = "one of many";
    char body[] = "private bytes";
    std::vector<png_text> texts(2000);
    for (png_text &t : texts)
    {
        memset(&t, 0, sizeof(t));
        t.compression = PNG_TEXT_COMPRESSION_NONE;
        t.key = key;
        t.text = text;
    }
    std::vector<png_unknown_chunk> privates(2000);
    for (png_unknown_chunk &u : privates)
    {
        memset(&u, 0, sizeof(u));
        memcpy(u.name, "prIv", 5);
        u.data = reinterpret_cast<png_bytep>(body);
        u.size = sizeof(body);
        u.location = PNG_HAVE_IHDR;
    }
    png_bytep row = nullptr;
    unsigned char indices[2] = {1, 0};
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        fclose(out);
        FAIL() << "libpng could not write the file";
    }
    png_init_io(png, out);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 2);
    png_set_tRNS(png, info, alpha, 2, nullptr);
    png_set_text(png, info, texts.data(), int(texts.size()));
    png_set_unknown_chunks(png, info, privates.data(), int(privates.size()));
    png_write_info(png, info);
    row = indices;
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    fclose(out);
    EXPECT_TRUE(readImage("png", name, false) ==
                (std::vector<unsigned char>{40, 50, 60, 77, 10, 20, 30, 255}));
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

// PNG holds no float samples: the writer says so through the host and
// leaves no file behind.
TEST_F(ImgfmtPng, RefusesFloatSamples)
{
    int blocks = trackedBlocks();
    for (int channels = 1; channels <= 4; ++channels)
    {
        std::string name = path("float.png");
        FormatFile file;
        EXPECT_FALSE(file.openWrite("png", name, 8, 8, channels, 32));
        EXPECT_EQ(takeErrors(), std::vector<std::string>{"Unable to write PNG file '" + name +
                                                         "': PNG cannot hold float samples"});
        struct stat st;
        EXPECT_NE(stat(name.c_str(), &st), 0);
    }
    EXPECT_EQ(trackedBlocks(), blocks);
}
