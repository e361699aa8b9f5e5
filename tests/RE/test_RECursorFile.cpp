// Cursor files in both forms and the choice between file and built-in
// pictures: no X server needed.

#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.
#include "RE_Cursor.h"
#include "RE_CursorFile.h"


#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {
class RECursorFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char templ[] = "/tmp/vonk-cursor.XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        myDir = templ;
        ASSERT_TRUE(RE_Cursor::createTable());
    }
    void TearDown() override
    {
        RE_Cursor::destroyTable();
        std::string cmd = "rm -rf '" + myDir + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
    }
    std::string write(const std::string &name, const std::string &text)
    {
        std::string path = myDir + "/" + name;
        std::ofstream(path) << text;
        return path;
    }
    // Loads the text, returning what was printed.
    std::string load(RE_CursorFile &file, const std::string &text, bool &ok)
    {
        std::string path = write("c", text);
        testing::internal::CaptureStdout();
        ok = file.load(path.c_str());
        std::string out = testing::internal::GetCapturedStdout();
        size_t at = out.find(path);
        if (at != std::string::npos)
            out.replace(at, path.size(), "P");
        return out;
    }
    static std::string words(int n, const char *word = "0000")
    {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += std::string(word) + (i % 8 == 7 ? "\n" : ", ");
        return s;
    }

    std::string myDir;
};
} // namespace

TEST_F(RECursorFile, NumericForm)
{
    // Bottom row first: the first word is the bottom row, pixel 0 (the
    // leftmost) in the most significant bit of the low byte.
    std::string text = "16 0 0\n0180" + std::string(", 0000") + "\n" + words(13) + "ffff\n\n";
    RE_CursorFile file;
    bool ok;
    EXPECT_EQ(load(file, text, ok), "");
    ASSERT_TRUE(ok);
    EXPECT_EQ(file.myWidth, 16);
    EXPECT_EQ(file.myHotX, 0);
    EXPECT_EQ(file.myHotY, 15);     // the bottom-left pixel
    // The bottom row (15): low byte 0x80 -> pixel 0, high byte 0x01 -> pixel 15.
    EXPECT_EQ(file.myBits[30], 0x01);
    EXPECT_EQ(file.myBits[31], 0x80);
    // The top row was the last word.
    EXPECT_EQ(file.myBits[0], 0xff);
    EXPECT_EQ(file.myBits[1], 0xff);
    EXPECT_EQ(file.myBits[2], 0x00);

    ASSERT_TRUE(load(file, "32 40 -3\n" + words(64), ok).empty());
    ASSERT_TRUE(ok);
    EXPECT_EQ(file.myBits.size(), 128u);
    EXPECT_EQ(file.myHotX, 31);     // hot spots are brought into the picture
    EXPECT_EQ(file.myHotY, 31);
}

TEST_F(RECursorFile, BadFilesFailWithTheirLine)
{
    struct Case
    {
        std::string text;
        const char *message;
    } cases[] = {
        {"x16 0 0\n", "P (line 1): Format error.\n"},
        {"16 0\n" + words(16), "P (line 1): Format error.\n"},
        {"0 0 0\n", "P (line 1): Invalid size\n"},
        // Sizes other than 16 and 32 would size the picture from the file.
        {"17 0 0\n" + words(19), "P (line 1): Format error.\n"},
        {"100000 0 0\n", "P (line 1): Format error.\n"},
        {"16 0 0\n" + words(15), "P (line 3): Format error.\n"},
        {"16 0 0\n" + words(16) + "0000\n", "P (line 4): Format error.\n"},
        {"16 0 0\n" + words(17), "P (line 4): Format error.\n"},
        {"16 0 0\n" + words(15) + "zz\n", "P (line 3): Format error.\n"},
        {"16 0 0\n" + words(15) + "10000\n", "P (line 3): Format error.\n"},
        {"#define c_width 16\n#define c_height 2\nstatic char c_bits[] = {\n0x01, 0x02, "
         "0x03,\n0x04};\n0x06\n",
         "P (line 6): Format error.\n"},
        {"#define c_width 16\n#define c_height 2\nstatic char c_bits[] = {\n0x01, 0x02, "
         "0x03,\n0x04\n};\n",
         "P (line 6): Format error.\n"},
        {"#define c_width 16\n#define c_height 2\nstatic char c_bits[] = {\n0x01, 0x02, "
         "0x03,\n",
         "P (line 4): Format error.\n"},
        {"#define c_width 16\n#define c_depth 2\n", "P (line 2): Format error.\n"},
        {"#include <x>\n", "P (line 1): Format error.\n"},
        {"#define c_width 16\n#define c_height 2\nno brace\n", "P (line 3): Format error.\n"},
        // X bitmaps are at most 64 x 64.
        {"#define c_width 65\n#define c_height 2\n{\n", "P (line 2): Format error.\n"},
        {"#define c_width 8\n#define c_height -2\n{\n", "P (line 2): Format error.\n"},
        {"#define c_width 8\n#define c_height 0\n{\n", ""},
        {"#define c_width 8\n{\n0x00\n", ""},
        {"", "P (line 1): Format error.\n"},
    };
    for (const Case &c : cases)
    {
        RE_CursorFile file;
        bool ok = true;
        EXPECT_EQ(load(file, c.text, ok), c.message) << c.text;
        EXPECT_FALSE(ok) << c.text;
    }
}

TEST_F(RECursorFile, BitmapForm)
{
    RE_CursorFile file;
    bool ok;
    // The last token may run into the closing brace.
    std::string text = "#define c_width 10\n#define c_height 2\n#define c_x_hot 3\n"
                       "#define c_y_hot 1\nstatic unsigned char c_bits[] = {\n"
                       "   0x01, 0xff,\n   0x80, 0x00};\n\n";
    EXPECT_EQ(load(file, text, ok), "");
    ASSERT_TRUE(ok);
    EXPECT_EQ(file.myWidth, 10);
    EXPECT_EQ(file.myHeight, 2);
    EXPECT_EQ(file.myHotX, 3);
    EXPECT_EQ(file.myHotY, 1);
    EXPECT_EQ(file.myBits, (std::vector<unsigned char>{0x01, 0xff, 0x80, 0x00}));
}

TEST_F(RECursorFile, FilesAndBuiltInPictures)
{
    const RE_Cursor::Entry *cross = RE_Cursor::getEntry(3);
    ASSERT_NE(cross, nullptr);
    EXPECT_STREQ(cross->name, "Cross");
    const unsigned char crossBits[32] = {0x00, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
                                         0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0xfe, 0x3f,
                                         0x80, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00,
                                         0x80, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(cross->bits, crossBits, 32), 0);
    EXPECT_EQ(std::memcmp(cross->mask, crossBits, 32), 0);
    const char *names[] = {"arrowAll", "Wait"};
    EXPECT_STREQ(RE_Cursor::getEntry(0)->name, names[0]);
    EXPECT_STREQ(RE_Cursor::getEntry(33)->name, names[1]);
    EXPECT_EQ(RE_Cursor::getEntry(34), nullptr);
    EXPECT_EQ(RE_Cursor::getEntry(-1), nullptr);
    // Every built-in picture has something drawn, inside its mask, and a hot
    // spot in the picture.
    for (int n = 0; n < RE_Cursor::theNumCursors; ++n)
    {
        const RE_Cursor::Entry *e = RE_Cursor::getEntry(n);
        int set = 0;
        for (int i = 0; i < 32; ++i)
        {
            set += e->bits[i] != 0;
            EXPECT_EQ(e->bits[i] & ~e->mask[i], 0) << e->name;
        }
        EXPECT_GT(set, 0) << e->name;
        EXPECT_TRUE(e->hotX >= 0 && e->hotX < 16 && e->hotY >= 0 && e->hotY < 16) << e->name;
    }

    // No files: the built-in picture, mask and hot spot.
    RE_Cursor builtIn(5, -1);
    builtIn.loadPictures(nullptr, nullptr);
    EXPECT_EQ(builtIn.getBits(), RE_Cursor::getEntry(5)->bits);
    EXPECT_EQ(builtIn.getMask(), RE_Cursor::getEntry(5)->mask);
    EXPECT_EQ(builtIn.getHotX(), 8);
    EXPECT_FALSE(builtIn.ownsBits());

    // A 32 x 32 picture without a mask file: the built-in 16 x 16 mask is
    // dropped with a message and the picture is its own mask.
    std::string big = write("big.cursor", "32 1 2\n" + words(64, "ffff"));
    RE_Cursor file32(3, -1);
    testing::internal::CaptureStdout();
    file32.loadPictures(big.c_str(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Cross: Mask bitmap is not the same size as cursor\n");
    EXPECT_TRUE(file32.ownsBits());
    EXPECT_EQ(file32.getMask(), nullptr);
    EXPECT_EQ(file32.getWidth(), 32);
    EXPECT_EQ(file32.getHotY(), 29);

    // A file that fails: its message, then the built-in picture.
    std::string bad = write("bad.cursor", "Hello\n");
    RE_Cursor failed(3, -1);
    testing::internal::CaptureStdout();
    failed.loadPictures(bad.c_str(), bad.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              bad + " (line 1): Format error.\n" + bad + " (line 1): Format error.\n");
    EXPECT_EQ(failed.getBits(), cross->bits);
    EXPECT_EQ(failed.getMask(), cross->mask);
}
