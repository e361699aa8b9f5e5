// The small host functions of the plug-in layer and the default evaluation
// contexts.

#include "MSG_Name.h"
#include "MSG_Queue.h"
#include "PI_DefaultContext.h"
#include "PI_HostFunctions.h"
#include "PI_PluginMgr.h"
#include "PI_Util.h"
#include "PRM_DeclList.h"
#include "UT_Color.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"
#include "UT_Value.h"
#include "pilutDefaultContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
// Each test runs with a started plug-in manager and its own error list on top of the stack, so
// reported messages land in myErrors. TearDown undoes the two steps in reverse order.
class PIUtilities : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
        UT_ErrorMgr::get()->pushErrorList(&myErrors);
    }
    void TearDown() override
    {
        UT_ErrorMgr::get()->popErrorList();
        PI_PluginMgr::stop();
    }
    // Reading also clears the list, so each check sees just what was reported since the last one.
    // A std::string can't be built from a null pointer, hence the test of buffer().
    std::string messages()
    {
        UT_CharString text;
        myErrors.getMessages(text);
        myErrors.clear();
        return text.buffer() ? text.buffer() : "";
    }
    UT_ErrorList myErrors;
};

// Declarations: "gain" at the top, a group "grp" holding "inner" and a
// second "gain" that the first one shadows.
PRM_DeclList
declarations()
{
    PRM_DeclList members;
    members.append(PRM_Decl(PRM_TYPE_FLOAT, 0, PRM_Name("inner", "Inner"), PRM_DeclDefault(2.5f),
                            PRM_DeclRange(), PRM_UI_NUMBER));
    // The defaults differ, 99 here and 7 at the top, so the value a lookup returns tells which
    // "gain" it found.
    members.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("gain", "Gain"), PRM_DeclDefault(99),
                            PRM_DeclRange(), PRM_UI_NUMBER));
    PRM_DeclList list;
    list.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("gain", "Gain"), PRM_DeclDefault(7),
                         PRM_DeclRange(), PRM_UI_NUMBER));
    list.append(PRM_Decl(PRM_TYPE_STATIC_LIST, 0, PRM_Name("grp", "Group"), new PRM_DeclList(members),
                         PRM_UI_BY_TYPE));
    return list;
}

std::string theIconName;
UT_Color theIconColor;
void
defineIcon(const char *name, const char *, const char *, const char *, const char *,
           const char *, const char *, const UT_Color &color)
{
    theIconName = name;
    theIconColor = color;
}
bool theAborted = false;
bool
abortCheck()
{
    return theAborted;
}
} // namespace

TEST_F(PIUtilities, TextsNumbersAndImages)
{
    // A trailing F or f is cut off and gives 1 when a number stands before it; a p after a number
    // is cut too but gives 0. "halF" and a lone "F" come back whole.
    struct Fraction
    {
        const char *text;
        int fraction;
        const char *rest;
    } fractions[] = {{"0.5F", 1, "0.5"}, {"100p", 0, "100"}, {"halF", 0, "halF"},
                     {"F", 0, "F"},      {"2f", 1, "2"},     {"", 0, ""}};
    for (const Fraction &f : fractions)
    {
        char *rest = nullptr;
        EXPECT_EQ(fpiCheckSizeForFraction(f.text, &rest), f.fraction) << f.text;
        ASSERT_NE(rest, nullptr);
        EXPECT_STREQ(rest, f.rest);
        fpiFree(rest);
    }
    char *rest = reinterpret_cast<char *>(1);
    EXPECT_EQ(fpiCheckSizeForFraction(nullptr, &rest), 0);
    EXPECT_EQ(rest, nullptr);

    float ones[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
    char text[32];
    // Nine entries of "1 " take 18 characters and the terminator one more, so 19 bytes are just
    // enough. The 2 by 3 kernel is refused for its shape, as its text would need 13 of the 32
    // bytes.
    EXPECT_EQ(fpiKernelToString(ones, 3, 3, text, 19), 1);
    EXPECT_STREQ(text, "1 1 1 1 1 1 1 1 1 ");
    EXPECT_EQ(fpiKernelToString(ones, 3, 3, text, 18), 0);
    EXPECT_EQ(fpiKernelToString(ones, 2, 3, text, 32), 0);

    // Halves round upwards, not away from zero: -2.5 gives -2. A value beyond the int range is
    // held at the largest int.
    EXPECT_EQ(fpiRound(2.5f), 3);
    EXPECT_EQ(fpiRound(-2.5f), -2);
    EXPECT_EQ(fpiRound(1e20f), 2147483647);
    // 1.0f has the bits 0x3f800000, which a little-endian host stores lowest byte first; after the
    // swap 0x3f comes first in memory.
    float swapped = fpiSwapFloat(1.0f);
    unsigned char bytes[4];
    memcpy(bytes, &swapped, 4);
    EXPECT_EQ(bytes[0], 0x3f);
    EXPECT_EQ(bytes[1], 0x80);
    EXPECT_EQ(fpiSwapFloat(swapped), 1.0f);
    EXPECT_EQ(fpiIsLittleEndian(), 1);
    EXPECT_EQ(fpiPatternMatch("img.0001.tif", "img.*.tif"), 1);
    EXPECT_EQ(fpiPatternMatch("IMG.tif", "img.*"), 0);

    // A 2 x 2 image of four 8-bit channels, one row of padding pixels.
    unsigned char pixels[2 * 3 * 4];
    // Channel c holds 200 + c, so a changed sample shows which channel was touched. rowPadding
    // stays 0 until the table calls are done, so they see 16 packed bytes of the 24.
    for (int i = 0; i < int(sizeof(pixels)); ++i)
        pixels[i] = static_cast<unsigned char>(200 + i % 4);
    CPI_Image image = {};
    image.width = 2;
    image.height = 2;
    image.x = 10;
    image.y = 20;
    image.channels = 4;
    image.bitsPerChannel = 8;
    image.data = pixels;
    unsigned char table[256];
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<unsigned char>(255 - i);
    fpiApplyLut8(&image, table, 2);
    EXPECT_EQ(pixels[0], 200);
    EXPECT_EQ(pixels[2], 255 - 202);
    EXPECT_EQ(pixels[6], 255 - 202);
    EXPECT_EQ(pixels[3], 203);
    fpiApplyLut8(&image, table, 4); // no such channel: nothing happens
    // A channel of -1 means all channels, so sample 0 goes from 200 to 55.
    fpiApplyLut8(&image, table, -1);
    EXPECT_EQ(pixels[0], 55);
    fpiApplyLut16(&image, nullptr, -1);
    EXPECT_EQ(messages(), "cpiApplyLut16 called with a 8-bit image");

    image.rowPadding = 1;
    EXPECT_EQ(fpiGetLine(&image, 21), pixels + 12);
    EXPECT_EQ(fpiGetPixel(&image, 11, 21), pixels + 16);
    EXPECT_EQ(fpiGetLine(nullptr, 0), nullptr);
}

// Tables change the samples of the window only: the extra pixels at the end
// of each row are skipped, so the rows below start where fpiGetLine says.
template <typename Sample>
void
checkTableOnPaddedImage(int bits, int channel)
{
    // A row holds (3 + 2) * 2 = 10 samples, the first 6 of them in the window. The samples written
    // below run from 10 to 55, so they fit in 8 bits, and none equals the pad value 7.
    const int width = 3, height = 3, channels = 2, padding = 2;
    const Sample pad = Sample(7);
    std::vector<Sample> pixels(size_t((width + padding) * height * channels), pad);
    CPI_Image image = {};
    image.width = width;
    image.height = height;
    image.x = 4;
    image.y = -1;
    image.channels = channels;
    image.rowPadding = padding;
    image.bitsPerChannel = bits;
    image.data = pixels.data();
    for (int y = 0; y < height; ++y)
    {
        Sample *row = static_cast<Sample *>(fpiGetLine(&image, image.y + y));
        for (int i = 0; i < width * channels; ++i)
            row[i] = Sample(10 + y * 20 + i);
    }
    std::vector<Sample> table(size_t(1) << bits);
    // The size is even and 6i + 3 is odd, so 7i + 3 can't equal i modulo the size. A pad sample
    // wrongly sent through the table would turn from 7 into 52.
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = Sample((i * 7 + 3) % table.size()); // never table[s] == s
    // Both branches are compiled for either Sample type, so the casts are needed even in the
    // branch that isn't taken. bits must match the size of Sample.
    if (bits == 8)
        fpiApplyLut8(&image, reinterpret_cast<const unsigned char *>(table.data()), channel);
    else
        fpiApplyLut16(&image, reinterpret_cast<const unsigned short *>(table.data()), channel);

    for (int y = 0; y < height; ++y)
    {
        const Sample *row = &pixels[size_t(y * (width + padding) * channels)];
        for (int i = 0; i < (width + padding) * channels; ++i)
        {
            // For channel 1, row 1: sample 3 held 33 and must now be table[33] = 234, sample 2
            // keeps 32, and samples 6 to 9 keep 7.
            SCOPED_TRACE(testing::Message() << bits << "-bit channel " << channel << " row " << y
                                            << " sample " << i);
            if (i >= width * channels)
                EXPECT_EQ(row[i], pad);
            else if (channel < 0 || i % channels == channel)
                EXPECT_EQ(row[i], table[size_t(10 + y * 20 + i)]);
            else
                EXPECT_EQ(row[i], Sample(10 + y * 20 + i));
        }
    }
}

TEST_F(PIUtilities, LookupTablesSkipExtraPixelsOfEachRow)
{
    for (int channel : {-1, 0, 1})
    {
        checkTableOnPaddedImage<unsigned char>(8, channel);
        checkTableOnPaddedImage<unsigned short>(16, channel);
    }
    EXPECT_EQ(messages(), "");
}

TEST_F(PIUtilities, HooksProjectNamesAndLibraries)
{
    // With no hook installed the answer is 1, as if processing were aborted; the hook's own answer
    // replaces it.
    EXPECT_EQ(fpiIsProcessingAborted(), 1);
    PIsetAbortCheckHook(abortCheck);
    EXPECT_EQ(fpiIsProcessingAborted(), 0);
    theAborted = true;
    EXPECT_EQ(fpiIsProcessingAborted(), 1);
    PIsetAbortCheckHook(nullptr);

    fpiDefineIcon("ignored", "", "", "", "", "", "", 0, 0, 0);
    PIsetDefineIconHook(defineIcon);
    fpiDefineIcon("", "", "", "", "", "", "", 0, 0, 0);
    EXPECT_EQ(theIconName, "");
    // Colour bytes are scaled by 1/255, so 51 becomes 0.2.
    fpiDefineIcon("eye", "a", "b", "c", "d", "e", "f", 255, 0, 51);
    EXPECT_EQ(theIconName, "eye");
    EXPECT_EQ(theIconColor.getType(), UT_Color::RGB);
    EXPECT_FLOAT_EQ(theIconColor[0], 1.0f);
    EXPECT_FLOAT_EQ(theIconColor[2], 0.2f);
    PIsetDefineIconHook(nullptr);

    EXPECT_STREQ(fpiGetProjectName(), "");
    EXPECT_EQ(messages(), "Current Project Name is unavailable");
    PI_PluginMgr::get()->setProjectName("show");
    EXPECT_STREQ(fpiGetProjectName(), "show");

    // Names are numbered from 1, and each is a string the caller must release with fpiFree.
    char *first = fpiGetUniqueNodeName();
    char *second = fpiGetUniqueNodeName();
    EXPECT_STREQ(first, "node1");
    EXPECT_STREQ(second, "node2");
    fpiFree(first);
    fpiFree(second);

    EXPECT_EQ(fpiGetLibraryName("nothing"), nullptr);
    char tmp[16] = "x";
    fpiGetTmpDirectory(tmp, sizeof(tmp));
    EXPECT_STREQ(tmp, "");
    EXPECT_EQ(fpiFindLocalFile(tmp, sizeof(tmp), "*.so", 0, 0), 0);
    EXPECT_EQ(messages(), "");
}

TEST_F(PIUtilities, DefaultContextsAnswerTheirDeclarations)
{
    // The message layer is started before the contexts are made, and the inner block destroys them
    // before MSG_Queue::stop runs.
    ASSERT_TRUE(MSG_Name::start());
    ASSERT_TRUE(MSG_Queue::start());
    {
        PRM_DeclList list = declarations();
        PI_DefaultContext context(list);
        pilutDefaultContext lut(&list);
        // PI_DefaultContext looks inside groups too, while pilutDefaultContext answers for the top
        // level alone, so "inner" is found by the first one only. A value of 0 marks rows whose
        // value isn't compared.
        struct Case
        {
            const char *name;
            bool found, lutFound;
            float value;
        } cases[] = {{"gain", true, true, 7.0f}, {"inner", true, false, 2.5f},
                     {"grp", true, true, 0.0f},   {"none", false, false, 0.0f}};
        for (const Case &c : cases)
            for (float time : {1.0f, 500.0f})
            {
                UT_Value value(-1.0f);
                EXPECT_EQ(context.getParmValue(value, c.name, time), c.found) << c.name;
                UT_Value lutValue(-1.0f);
                EXPECT_EQ(lut.getParmValue(lutValue, c.name, time), c.lutFound) << c.name;
                if (c.found && c.value != 0.0f)
                {
                    EXPECT_EQ(value.getType() == UT_Value::INT ? float(value.getInt())
                                                               : value.getFloat(),
                              c.value)
                        << c.name;
                }
            }

        int start = 5, end = 5;
        EXPECT_FALSE(context.getSequenceParmRange(start, end));
        EXPECT_EQ(start, 0);
        EXPECT_FALSE(context.addInput());
        PI_EvalContext *copy = context.clone();
        UT_Value value;
        EXPECT_TRUE(copy->getParmValue(value, "inner", 1.0f));
        delete copy;
        // Braces are needed here: with parentheses the line would declare a function instead of an
        // object.
        PI_DefaultContext empty{PRM_DeclList()};
        EXPECT_FALSE(empty.getParmValue(value, "gain", 1.0f));

        // The first two messages end without a newline and run together, so the order of these
        // calls fixes the expected text. canSetParameter and isParmUserSet print nothing.
        testing::internal::CaptureStdout();
        EXPECT_TRUE(lut.canSetParameter("gain", 1.0f));
        EXPECT_FALSE(lut.isParmUserSet("gain"));
        EXPECT_FALSE(lut.addInput());
        EXPECT_FALSE(lut.getGlobalFrameRange(start, end));
        EXPECT_FALSE(lut.setParmValue(UT_Value(1), "gain", 1.0f, true));
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "LUT plugins don't have inputs!LUT plugins cannot get the global frame range!"
                  "Set parm value should NOT be called here\n");

        // With a context current, the project name is the context's.
        PI_PluginMgr::get()->pushContext(&context);
        EXPECT_STREQ(fpiGetProjectName(), "");
        PI_PluginMgr::get()->popContext();
        EXPECT_EQ(messages(), "Current Project Name is unavailable");

        UT_CharString name;
        EXPECT_TRUE(context.getName(name));
        EXPECT_STREQ(name.buffer(), "evalctxt");
        MSG_Address address;
        // An empty path leads to the context itself; a word that names no child fails.
        EXPECT_TRUE(context.findChild(MSG_WordList(), address));
        EXPECT_TRUE(address == context.getAddress());
        EXPECT_FALSE(context.findChild(MSG_WordList{"x"}, address));
    }
    MSG_Queue::stop();
}
