// The writers' one parameter each, read through the context that is
// current while the file is opened, and only then.

#include "ImgfmtEnv.h"

#include "PI_DefaultContext.h"
#include "PI_PluginImageReader.h"
#include "UT_Value.h"

#include <tiffio.h>

#include <cstring>

using namespace imgfmt;

namespace
{
class ImgfmtParameters : public Env
{
};

// Answers "compression" with a chosen value (the declared default when it
// is negative) and counts the questions.
class ChosenContext : public PI_DefaultContext
{
public:
    ChosenContext(const char *format, int value)
        : PI_DefaultContext(
              PI_PluginMgr::get()->findImageReader(format)->getOutputDeclarations()),
          myValue(value)
    {
    }

    bool getParmValue(UT_Value &value, const char *name, const UT_Frame &time) override
    {
        ++myCalls;
        if (strcmp(name, "compression") != 0)
            return false;
        if (myValue < 0)
            return PI_DefaultContext::getParmValue(value, name, time);
        value.setInt(myValue);
        return true;
    }

    int calls() const { return myCalls; }

private:
    int myValue;
    int myCalls = 0;
};

uint16_t
tiffTag(const std::string &path, uint32_t tag)
{
    TIFF *tif = TIFFOpen(path.c_str(), "r");
    uint16_t value = 0;
    if (tif)
    {
        TIFFGetFieldDefaulted(tif, tag, &value);
        TIFFClose(tif);
    }
    return value;
}
} // namespace

TEST_F(ImgfmtParameters, TiffCompressionMenu)
{
    struct Case
    {
        int value; // -1: the declared default
        int bits;
        uint16_t compression;
        uint16_t predictor;
    } cases[] = {
        {-1, 16, COMPRESSION_NONE, 0},
        {0, 16, COMPRESSION_NONE, 0},
        {1, 16, COMPRESSION_LZW, PREDICTOR_HORIZONTAL},
        {2, 8, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL},
        {1, 32, COMPRESSION_LZW, PREDICTOR_FLOATINGPOINT},
        {2, 32, COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT},
        {7, 8, COMPRESSION_NONE, 0}, // not a menu entry
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.value) + " " + std::to_string(c.bits));
        std::vector<unsigned char> pixels = pattern(45, 21, 3, c.bits, unsigned(c.value + 2));
        ChosenContext context("tiff", c.value);
        std::string name = path("packed.tif");
        ASSERT_TRUE(writeImage("tiff", name, 45, 21, 3, c.bits, pixels, -1, &context));
        EXPECT_EQ(context.calls(), 1);
        EXPECT_EQ(tiffTag(name, TIFFTAG_COMPRESSION), c.compression);
        // Only the compressing codecs know the predictor tag.
        if (c.compression != COMPRESSION_NONE)
        {
            EXPECT_EQ(tiffTag(name, TIFFTAG_PREDICTOR), c.predictor);
        }
        EXPECT_TRUE(readImage("tiff", name, true) == pixels);
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

TEST_F(ImgfmtParameters, PngCompressionLevel)
{
    // Smooth rows, which pack well at the higher levels.
    std::vector<unsigned char> pixels(size_t(64) * 64 * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<unsigned char>(i / 7);
    size_t sizes[3] = {0, 0, 0};
    int levels[3] = {0, -1, 9};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(levels[i]);
        ChosenContext context("png", levels[i]);
        std::string name = path("level.png");
        ASSERT_TRUE(writeImage("png", name, 64, 64, 3, 8, pixels, -1, &context));
        EXPECT_EQ(context.calls(), 1);
        sizes[i] = readFile(name).size();
        EXPECT_TRUE(readImage("png", name, false) == pixels);
    }
    // Level 0 stores; the default (6) and 9 pack.
    EXPECT_GT(sizes[0], pixels.size());
    EXPECT_LT(sizes[1], sizes[0] / 4);
    EXPECT_LE(sizes[2], sizes[1]);
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}

// Outside its open call a writer asks nothing: its parameters were read
// there. (The host prints a line for a question asked without a context.)
TEST_F(ImgfmtParameters, ReadOnlyWhileOpening)
{
    std::vector<unsigned char> pixels = pattern(10, 6, 4, 8, 1);
    for (const char *format : {"tiff", "png"})
    {
        SCOPED_TRACE(format);
        ChosenContext context(format, 1);
        FormatFile file;
        ASSERT_TRUE(file.openWrite(format, path(std::string("once.") + format), 10, 6, 4, 8, -1,
                                   &context));
        EXPECT_EQ(context.calls(), 1);
        testing::internal::CaptureStdout();
        CPI_Image image = record(10, 6, 0, 0, 4, 8, pixels.data());
        EXPECT_TRUE(file.writeRegion(image));
        EXPECT_TRUE(file.close());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(context.calls(), 1);

        // Readers declare nothing and ask nothing.
        EXPECT_EQ(PI_PluginMgr::get()->findImageReader(format)->getInputDeclarations().entries(),
                  0);
    }
    EXPECT_EQ(takeErrors(), std::vector<std::string>());
}
