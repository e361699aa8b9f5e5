// The "cdi" working-image format: exact round trips of 16-bit and float
// samples with 1 to 4 channels, files of other formats turned down, and
// damaged files refused with a message.

#include "ImgfmtEnv.h"

#include <cstring>

using namespace imgfmt;

namespace
{
// Drives the "cdi" plug-in through shared test helpers: images come from pattern, are stored with
// writeImage and read back through FormatFile or readImage. Damaged inputs are made by patching
// bytes of a good file, so those cases depend on the exact header layout. Messages gather until
// takeErrors collects them, so it is called before a stretch whose messages are to be judged.
class ImgfmtCdi : public Env
{
};
} // namespace

TEST_F(ImgfmtCdi, RoundTripsEveryDepthAndChannelCount)
{
    // Unequal sides let the size checks below catch a swapped width and height.
    const int width = 37, height = 23;
    const int files = openFiles();
    for (int bits : {16, 32})
        for (int channels = 1; channels <= 4; ++channels)
        {
            const std::string name =
                path("p_" + std::to_string(bits) + "_" + std::to_string(channels) + ".cdi");
            SCOPED_TRACE(name);
            // The seed differs for each combination, 161 to 164 and 321 to 324, so pixels left
            // from another pass would not match.
            std::vector<unsigned char> pixels =
                pattern(width, height, channels, bits, unsigned(bits * 10 + channels));
            if (bits == 32)
            {
                // Values no 16-bit or rounded store keeps: sums beyond
                // 65535, fractions, negatives.
                float *f = reinterpret_cast<float *>(pixels.data());
                // Even the smallest image here has 37 * 23 = 851 samples, so these three always
                // exist.
                f[0] = 261888.0f;
                f[1] = -0.125f;
                f[2] = 1.0e-7f;
            }
            ASSERT_TRUE(writeImage("cdi", name, width, height, channels, bits, pixels));
            // Header and raw samples, nothing else.
            EXPECT_EQ(readFile(name).size(), 24 + pixels.size());
            FormatFile file;
            ASSERT_TRUE(file.openRead("cdi", name));
            int full[2], size[2], offset[2], c = 0, b = 0;
            ASSERT_TRUE(fpiGetImageSize(file.info(), &full[0], &full[1], &size[0], &size[1],
                                        &offset[0], &offset[1]));
            ASSERT_TRUE(fpiGetImageChannels(file.info(), &c));
            ASSERT_TRUE(fpiGetImageBitDepth(file.info(), &b));
            EXPECT_EQ(size[0], width);
            EXPECT_EQ(size[1], height);
            EXPECT_EQ(c, channels);
            EXPECT_EQ(b, bits);
            ASSERT_TRUE(file.close());
            // Both ways of reading must give the same bytes, including the three special floats.
            EXPECT_EQ(readImage("cdi", name, false), pixels);
            EXPECT_EQ(readImage("cdi", name, true), pixels);
        }
    EXPECT_EQ(trackedBlocks(), 0);
    // Compared with the count at the start, not with zero, since the process may already hold
    // files open.
    EXPECT_EQ(openFiles(), files);
}

TEST_F(ImgfmtCdi, RefusesDepthsItDoesNotStore)
{
    std::vector<unsigned char> pixels = pattern(4, 3, 3, 8, 1);
    EXPECT_FALSE(writeImage("cdi", path("eight.cdi"), 4, 3, 3, 8, pixels));
    std::vector<std::string> errors = takeErrors();
    // Stops the test here when no message came, because errors[0] below needs one.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("cannot be written"), std::string::npos) << errors[0];
}

TEST_F(ImgfmtCdi, OtherFormatsAreTurnedDownSilently)
{
    const int files = openFiles();
    std::vector<unsigned char> pixels = pattern(6, 5, 3, 16, 2);
    ASSERT_TRUE(writeImage("tiff", path("a.tif"), 6, 5, 3, 16, pixels));
    ASSERT_TRUE(writeImage("png", path("a.png"), 6, 5, 3, 16, pixels));
    writeFile(path("text"), "VCD");
    takeErrors();
    for (const char *name : {"a.tif", "a.png", "text"})
    {
        SCOPED_TRACE(name);
        // Declared inside the loop, so it is destroyed before the open files are counted.
        FormatFile file;
        EXPECT_FALSE(file.openRead("cdi", path(name)));
        EXPECT_TRUE(takeErrors().empty());
    }
    EXPECT_EQ(openFiles(), files);
}

TEST_F(ImgfmtCdi, DamagedFilesGiveAnError)
{
    const int files = openFiles();
    std::vector<unsigned char> pixels = pattern(5, 4, 2, 32, 3);
    ASSERT_TRUE(writeImage("cdi", path("good.cdi"), 5, 4, 2, 32, pixels));
    // 24 header bytes and 5 * 4 * 2 * 4 = 160 bytes of samples, 184 in all. Each copy below alters
    // one header field, so a refusal can be traced to that field.
    const std::string good = readFile(path("good.cdi"));
    std::string wrongVersion = good;
    wrongVersion[4] = 2;
    std::string fiveChannels = good;
    fiveChannels[6] = 5;
    std::string eightBits = good;
    eightBits[7] = 8;
    std::string huge = good;
    // Byte 11 is the high byte of a little-endian width: 5 becomes 0x7f000005, or 2130706437.
    huge[11] = 0x7f; // width far beyond the limit
    std::string zeroHeight = good;
    // The height fills bytes 12 to 15, so all four are cleared.
    std::memset(&zeroHeight[12], 0, 4);
    struct
    {
        const char *name;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"header.cdi", good.substr(0, 10), "the header is truncated"},
        {"pixels.cdi", good.substr(0, good.size() - 1), "the pixels are truncated"},
        {"noPixels.cdi", good.substr(0, 24), "the pixels are truncated"},
        {"version.cdi", wrongVersion, "are not supported"},
        {"channels.cdi", fiveChannels, "are not supported"},
        {"bits.cdi", eightBits, "are not supported"},
        {"huge.cdi", huge, "are not supported"},
        {"zero.cdi", zeroHeight, "are not supported"},
    };
    // Drops anything reported so far, so errors[0] in the first case comes from its own openRead.
    takeErrors();
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        writeFile(path(c.name), c.bytes);
        FormatFile file;
        EXPECT_FALSE(file.openRead("cdi", path(c.name)));
        std::vector<std::string> errors = takeErrors();
        ASSERT_FALSE(errors.empty());
        // Looks for a part of the message only, so text around it may change freely.
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
    EXPECT_EQ(trackedBlocks(), 0);
    EXPECT_EQ(openFiles(), files);
}
