/*
 * Checks the conversions between preference text and the values an editor works with, and the
 * choice of an editor page, without opening a window. Most cases run in one direction; colours and
 * keystrokes also go there and back. A refused number or on/off text leaves the caller's variable
 * alone, whereas a refused keystroke clears its outputs, so many checks start from a marker value
 * to tell the two apart.
 */
#include "PREFUI_Page.h"
#include "PREFUI_Text.h"
#include "UT_Color.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>

namespace {

// A null buffer counts as empty, and the std::string result makes EXPECT_EQ compare contents
// instead of pointers.
std::string
str(const UT_CharString &s)
{
    return s.buffer() ? s.buffer() : "";
}

} // namespace

// In these cases kinds 0 to 4 and 7 settle the page themselves: kind 2 gives the file page even
// for type 6, which under kind 8 is a colour. Kind 8 goes by the type, and the other kinds listed
// give the empty page.
TEST(PREFUIPage, ChoiceByEditorKindAndValueType)
{
    // kind, type, page
    const int table[][3] = {
        {0, 3, PREFUI_Page::FILE},      {1, 0, PREFUI_Page::FILE},
        {2, 6, PREFUI_Page::FILE},      {3, 3, PREFUI_Page::USERTIME},
        {4, 3, PREFUI_Page::HOTKEY},    {7, 3, PREFUI_Page::GLOBAL},
        {8, 0, PREFUI_Page::NUMBER},    {8, 1, PREFUI_Page::NUMBER},
        {8, 2, PREFUI_Page::BOOL},      {8, 3, PREFUI_Page::STRING},
        {8, 5, PREFUI_Page::STRING},    {8, 4, PREFUI_Page::FILE},
        {8, 6, PREFUI_Page::COLOR},     {8, 7, PREFUI_Page::EMPTY},
        {8, 9, PREFUI_Page::EMPTY},     {5, 0, PREFUI_Page::EMPTY},
        {6, 3, PREFUI_Page::EMPTY},     {9, 1, PREFUI_Page::EMPTY},
        {-1, 1, PREFUI_Page::EMPTY},
    };
    for (const auto &row : table)
        EXPECT_EQ(PREFUI_Page::choose(row[0], row[1]), row[2])
            << "kind " << row[0] << " type " << row[1];
}

TEST(PREFUIText, NumbersAreTruncatedOrPrintedAndRefusedWhenTheyDoNotFit)
{
    struct Case
    {
        int type;
        float value;
        const char *text; // null: refused
    };
    // Type 1 cuts toward zero, so -12.7 gives -12 and not -13. 3e9 lies outside the 32-bit integer
    // range, and infinity is refused even for type 0, which prints fractions.
    const Case cases[] = {
        {1, 12.7f, "12"}, {1, -12.7f, "-12"}, {0, 0.25f, "0.25"}, {0, 12.7f, "12.7"},
        {1, 3e9f, nullptr}, {1, -3e9f, nullptr}, {0, INFINITY, nullptr}, {1, NAN, nullptr},
    };
    for (const Case &c : cases)
    {
        // The marker shows that a refusal does not write to the output.
        UT_CharString out("untouched");
        bool ok = PREFUI_Text::numberText(c.type, c.value, out);
        EXPECT_EQ(ok, c.text != nullptr) << c.value;
        EXPECT_EQ(str(out), c.text ? c.text : "untouched") << c.value;
    }
    float f = 5.0f;
    // Reading stops after the leading number, so the trailing " px" does no harm.
    EXPECT_TRUE(PREFUI_Text::parseNumber("12.7 px", f));
    EXPECT_FLOAT_EQ(f, 12.7f);
    f = 5.0f;
    // 1e99 is a well-formed number but exceeds the largest float, about 3.4e38, so it is refused
    // like a word, and f keeps its 5.
    EXPECT_FALSE(PREFUI_Text::parseNumber("1e99", f));
    EXPECT_FALSE(PREFUI_Text::parseNumber("wide", f));
    EXPECT_FLOAT_EQ(f, 5.0f);
}

TEST(PREFUIText, OnOffTextsAndTimeStyles)
{
    int item = -1;
    ASSERT_TRUE(PREFUI_Text::parseBool("TRUE", item));
    EXPECT_STREQ(PREFUI_Text::boolLabel(item), "Value is ON");
    EXPECT_STREQ(PREFUI_Text::boolText(0), "off");
    EXPECT_STREQ(PREFUI_Text::boolText(1), "on");
    ASSERT_TRUE(PREFUI_Text::parseBool("0", item));
    EXPECT_EQ(item, 0);
    // 7 is no menu item, so finding it afterwards proves that the failed parse left the variable
    // alone.
    item = 7;
    EXPECT_FALSE(PREFUI_Text::parseBool("maybe", item));
    EXPECT_EQ(item, 7);

    EXPECT_EQ(PREFUI_Text::parseUserTime("timecode"), 3);
    EXPECT_EQ(PREFUI_Text::parseUserTime("nonsense"), 0);
    EXPECT_STREQ(PREFUI_Text::userTimeText(2), "edgecode");
    EXPECT_STREQ(PREFUI_Text::userTimeLabel(2), "Edge Code");
}

TEST(PREFUIText, ColoursAreEditedAsRGBAndKeepTheirSpace)
{
    float rgb[3];
    int space = -1;
    UT_CharString out;

    ASSERT_TRUE(PREFUI_Text::parseColor("RGB 1 0 0", rgb, space));
    EXPECT_EQ(space, UT_Color::RGB);
    // The second argument is the old text. It tells which colour space to write in, since the
    // three components alone do not say.
    PREFUI_Text::colorText(rgb, "RGB 1 0 0", out);
    EXPECT_EQ(str(out), "RGB 1.00000000 0.00000000 0.00000000");

    // HSV hue 120 at half saturation and full value: green shown as RGB,
    // and an edit that darkens it is written back in HSV, same hue.
    ASSERT_TRUE(PREFUI_Text::parseColor("HSV 120 0.5 1", rgb, space));
    EXPECT_EQ(space, UT_Color::HSV);
    EXPECT_NEAR(rgb[0], 0.5f, 1e-5);
    EXPECT_NEAR(rgb[1], 1.0f, 1e-5);
    EXPECT_NEAR(rgb[2], 0.5f, 1e-5);
    // The largest component is 0.5 and the smallest 0.25, which makes value 0.5 and saturation
    // 0.25 / 0.5 = 0.5, with green still leading at hue 120.
    const float darker[3] = {0.25f, 0.5f, 0.25f};
    PREFUI_Text::colorText(darker, "HSV 120 0.5 1", out);
    UT_Color back;
    ASSERT_TRUE(back.fromString(out.buffer()));
    EXPECT_EQ(back.getType(), UT_Color::HSV);
    EXPECT_NEAR(back[0], 120.0f, 1e-3);
    EXPECT_NEAR(back[1], 0.5f, 1e-5);
    EXPECT_NEAR(back[2], 0.5f, 1e-5);

    // A grey in HSV, unchanged, keeps its text and so its hue.
    ASSERT_TRUE(PREFUI_Text::parseColor("HSV 200 0 0.5", rgb, space));
    // Three equal components carry no hue, so the 200 can only come from the old text. The numbers
    // are still rewritten with eight decimals.
    PREFUI_Text::colorText(rgb, "HSV 200 0 0.5", out);
    EXPECT_EQ(str(out), "HSV 200.00000000 0.00000000 0.50000000");

    EXPECT_FALSE(PREFUI_Text::parseColor("purple", rgb, space));
}

TEST(PREFUIText, FileValuesAndBrowserModes)
{
    UT_CharString out;
    PREFUI_Text::fileCell("filemanager|/tmp", out);
    EXPECT_EQ(str(out), "/tmp (filemgr: filemanager)");
    // Exactly one bar is required. With none or with two the cell becomes empty, and the result of
    // the previous call is not left in the output.
    PREFUI_Text::fileCell("/tmp", out);
    EXPECT_EQ(str(out), "");
    PREFUI_Text::fileCell("a|b|c", out);
    EXPECT_EQ(str(out), "");
    PREFUI_Text::joinFile("filemanager", "/home", out);
    EXPECT_EQ(str(out), "filemanager|/home");

    // kind, directory only (file list and "File:" off), manager fixed
    const int modes[][3] = {{0, 1, 0}, {1, 0, 1}, {2, 1, 1}, {8, 0, 0}, {3, 0, 0}};
    for (const auto &m : modes)
    {
        bool dir = false, fixed = false;
        PREFUI_Text::browserMode(m[0], dir, fixed);
        EXPECT_EQ(dir, bool(m[1])) << m[0];
        EXPECT_EQ(fixed, bool(m[2])) << m[0];
    }
}

TEST(PREFUIText, Keystrokes)
{
    bool ctrl, shift, alt;
    UT_CharString key, out;
    ASSERT_TRUE(PREFUI_Text::parseHotKey("CA-F5", ctrl, shift, alt, key));
    EXPECT_TRUE(ctrl);
    EXPECT_FALSE(shift);
    EXPECT_TRUE(alt);
    EXPECT_EQ(str(key), "F5");
    PREFUI_Text::composeHotKey(ctrl, shift, alt, key.buffer(), out);
    EXPECT_EQ(str(out), "CA-F5");
    PREFUI_Text::composeHotKey(ctrl, true, alt, key.buffer(), out);
    EXPECT_EQ(str(out), "CSA-F5");
    // A modifier without a key is no keystroke, so the result is empty, not "C-".
    PREFUI_Text::composeHotKey(true, false, false, "", out);
    EXPECT_EQ(str(out), "");
    // The letters may come in any order when read.
    ASSERT_TRUE(PREFUI_Text::parseHotKey("AC-x", ctrl, shift, alt, key));
    EXPECT_TRUE(ctrl && alt && !shift);

    // The four fail for different reasons: no text at all, no dash and key, an unknown key name,
    // and a letter that is no modifier.
    for (const char *bad : {"", "C", "C-NOSUCHKEY", "CQ-F5"})
    {
        // The flags start as true, and key still holds "x" from the parse above on the first pass,
        // so the checks show that a failure clears them.
        ctrl = shift = alt = true;
        EXPECT_FALSE(PREFUI_Text::parseHotKey(bad, ctrl, shift, alt, key)) << bad;
        EXPECT_FALSE(ctrl || shift || alt) << bad;
        EXPECT_EQ(str(key), "") << bad;
    }

    // For display an empty modifier part is accepted, so "-a" reads "a". An unknown letter gives a
    // message, while a text without a dash gives nothing.
    const char *display[][2] = {
        {"CSA-F5", "Ctrl-Shift-Alt-F5"}, {"-a", "a"}, {"Q-a", "Unparseable hot key"}, {"C", ""}};
    for (const auto &d : display)
    {
        PREFUI_Text::hotKeyDisplay(d[0], out);
        EXPECT_EQ(str(out), d[1]) << d[0];
    }
}
