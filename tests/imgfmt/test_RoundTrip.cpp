// Images written through each plug-in and read back through it, compared
// byte for byte, with the description each plug-in gives on open.

#include "ImgfmtEnv.h"

#include <cstring>
#include <filesystem>

using namespace imgfmt;

namespace
{
class ImgfmtRoundTrip : public Env
{
};

struct Described
{
    int full[2] = {0, 0};
    int size[2] = {0, 0};
    int offset[2] = {-1, -1};
    int channels = 0;
    int bits = 0;
    int premultiplied = -1;
};

Described
describe(PI_Metadata *info)
{
    Described d;
    EXPECT_TRUE(fpiGetImageSize(info, &d.full[0], &d.full[1], &d.size[0], &d.size[1],
                                &d.offset[0], &d.offset[1]));
    EXPECT_TRUE(fpiGetImageChannels(info, &d.channels));
    EXPECT_TRUE(fpiGetImageBitDepth(info, &d.bits));
    d.premultiplied = fpiGetImageIsPremultiplied(info);
    return d;
}
} // namespace

// Every depth and channel count each format holds, read whole and line by
// line from the top; odd sizes so that no row is a round number of bytes.
TEST_F(ImgfmtRoundTrip, EveryDepthAndChannelCount)
{
    const int width = 37, height = 23;
    struct Format
    {
        const char *name;
        const char *extension;
        std::vector<int> depths;
        // The alpha of a written file reads back as associated.
        bool associated;
    } formats[] = {{"tiff", "tif", {8, 16, 32}, true}, {"png", "png", {8, 16}, false}};
    for (const Format &format : formats)
    {
        for (int bits : format.depths)
        {
            for (int channels = 1; channels <= 4; ++channels)
            {
                std::string name = std::string(format.name) + "_" + std::to_string(bits) + "_" +
                                   std::to_string(channels) + "." + format.extension;
                SCOPED_TRACE(name);
                std::vector<unsigned char> pixels =
                    pattern(width, height, channels, bits, unsigned(bits * 10 + channels));
                ASSERT_TRUE(writeImage(format.name, path(name), width, height, channels, bits,
                                       pixels));

                FormatFile file;
                ASSERT_TRUE(file.openRead(format.name, path(name)));
                Described d = describe(file.info());
                EXPECT_EQ(d.full[0], width);
                EXPECT_EQ(d.full[1], height);
                EXPECT_EQ(d.size[0], width);
                EXPECT_EQ(d.size[1], height);
                EXPECT_EQ(d.offset[0], 0);
                EXPECT_EQ(d.offset[1], 0);
                EXPECT_EQ(d.channels, channels);
                EXPECT_EQ(d.bits, bits);
                bool alpha = channels == 2 || channels == 4;
                EXPECT_EQ(d.premultiplied, alpha && format.associated ? 1 : 0);
                EXPECT_TRUE(file.close());

                EXPECT_TRUE(readImage(format.name, path(name), false) == pixels);
                EXPECT_TRUE(readImage(format.name, path(name), true) == pixels);
                EXPECT_EQ(takeErrors(), std::vector<std::string>());
            }
        }
    }
}

// A window inside the image, into rows with padding that must stay
// untouched, then single lines in any order (a line above the last one
// read makes a stream format start again).
TEST_F(ImgfmtRoundTrip, WindowsAndLinesInAnyOrder)
{
    const int width = 29, height = 31, channels = 4, bits = 16;
    const size_t pixel = size_t(channels) * 2;
    std::vector<unsigned char> pixels = pattern(width, height, channels, bits, 7);
    for (const char *format : {"tiff", "png"})
    {
        SCOPED_TRACE(format);
        std::string name = path(std::string("window.") + format);
        ASSERT_TRUE(writeImage(format, name, width, height, channels, bits, pixels));

        FormatFile file;
        ASSERT_TRUE(file.openRead(format, name));
        const int x = 5, y = 7, w = 10, h = 9, padding = 3;
        std::vector<unsigned char> window(size_t(w + padding) * h * pixel, 0xAB);
        CPI_Image image = record(w, h, x, y, channels, bits, window.data(), padding);
        ASSERT_TRUE(file.readRegion(image));
        for (int r = 0; r < h; ++r)
        {
            const unsigned char *got = &window[size_t(r) * (w + padding) * pixel];
            const unsigned char *want = &pixels[(size_t(y + r) * width + x) * pixel];
            EXPECT_EQ(memcmp(got, want, w * pixel), 0) << "row " << r;
            for (size_t i = w * pixel; i < (w + padding) * pixel; ++i)
                EXPECT_EQ(got[i], 0xAB) << "row " << r;
        }

        for (int row : {20, 3, 30, 0, 0, 17, 18})
        {
            std::vector<unsigned char> line(size_t(width - 2) * pixel);
            CPI_Image one = record(width - 2, 1, 2, row, channels, bits, line.data());
            ASSERT_TRUE(file.readLines(one)) << row;
            EXPECT_EQ(memcmp(line.data(), &pixels[(size_t(row) * width + 2) * pixel], line.size()),
                      0)
                << row;
        }
        EXPECT_TRUE(file.close());
        EXPECT_EQ(takeErrors(), std::vector<std::string>());
    }
}

// Rows may come in several whole-width regions, each where the last ended
// (wide rows, so that the bands and the writer's strips fall differently);
// the caller's pixels are never changed by the encoders.
TEST_F(ImgfmtRoundTrip, RowsWrittenInBands)
{
    const int width = 4000, height = 50, channels = 3, bits = 8;
    const size_t row = size_t(width) * channels;
    std::vector<unsigned char> pixels = pattern(width, height, channels, bits, 3);
    for (const char *format : {"tiff", "png"})
    {
        SCOPED_TRACE(format);
        std::string name = path(std::string("bands.") + format);
        FormatFile file;
        ASSERT_TRUE(file.openWrite(format, name, width, height, channels, bits));
        std::vector<unsigned char> copy = pixels;
        for (int top : {0, 1, 17, 40})
        {
            int bottom = top == 0 ? 1 : top == 1 ? 17 : top == 17 ? 40 : height;
            CPI_Image band =
                record(width, bottom - top, 0, top, channels, bits, &copy[row * size_t(top)]);
            ASSERT_TRUE(file.writeRegion(band)) << top;
        }
        EXPECT_TRUE(file.close());
        EXPECT_TRUE(copy == pixels);
        EXPECT_TRUE(readImage(format, name, false) == pixels);
        EXPECT_EQ(takeErrors(), std::vector<std::string>());
    }
}

// The writer stores the association of alpha it is told; unspecified, the
// alpha is associated, as the system's images are premultiplied by default.
TEST_F(ImgfmtRoundTrip, TiffAlphaAssociationAsWritten)
{
    std::vector<unsigned char> pixels = pattern(8, 4, 4, 8, 1);
    for (int premultiplied : {-1, 0, 1})
    {
        SCOPED_TRACE(premultiplied);
        std::string name = path("alpha.tif");
        ASSERT_TRUE(writeImage("tiff", name, 8, 4, 4, 8, pixels, premultiplied));
        FormatFile file;
        ASSERT_TRUE(file.openRead("tiff", name));
        EXPECT_EQ(fpiGetImageIsPremultiplied(file.info()), premultiplied == 0 ? 0 : 1);
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

// png holds straight alpha: colours said to be premultiplied under an
// alpha are refused with the reason and leave no file; without an alpha,
// or said to be straight, they are written as they are.
TEST_F(ImgfmtRoundTrip, PngRefusesPremultipliedColours)
{
    for (int channels = 1; channels <= 4; ++channels)
        for (int premultiplied : {0, 1})
        {
            SCOPED_TRACE(std::to_string(channels) + " channels, premultiplied " +
                         std::to_string(premultiplied));
            const std::vector<unsigned char> pixels = pattern(5, 3, channels, 8, 3);
            const std::string name = path("alpha" + std::to_string(channels) +
                                          std::to_string(premultiplied) + ".png");
            const bool refused = premultiplied && (channels == 2 || channels == 4);
            EXPECT_EQ(writeImage("png", name, 5, 3, channels, 8, pixels, premultiplied),
                      !refused);
            if (refused)
            {
                EXPECT_EQ(takeErrors(), std::vector<std::string>{
                                            "Unable to write PNG file '" + name +
                                            "': PNG stores straight alpha, and the image's "
                                            "colours are premultiplied"});
                EXPECT_FALSE(std::filesystem::exists(name));
            }
            else
            {
                EXPECT_TRUE(readImage("png", name, false) == pixels);
                EXPECT_EQ(takeErrors(), std::vector<std::string>());
            }
        }
}
