#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Font metrics against Xlib's own width computation, the messages about
// characters a font lacks, word wrapping and text box sizes, and the bevel
// shades.

#include "RE_Font.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UT_Color.h"

#include <X11/Xatom.h>

#include <cstring>
#include <string>

namespace {
class REText : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
    }
    // Xlib's width of a single line without tabs.
    static int xWidth(RE_Font *font, const char *text)
    {
        return XTextWidth(RE_xlib(font->getFontStruct()), text, int(std::strlen(text)));
    }
};

TEST_F(REText, WidthsOfFixedAndHelvetica)
{
    for (const char *name : { "fixed", RE_Font::theDefaultName })
    {
        SCOPED_TRACE(name);
        RE_Font *font = RE_Server::get()->getFont(name);
        ASSERT_NE(font, nullptr);
        XFontStruct *fs = RE_xlib(font->getFontStruct());
        ASSERT_NE(fs, nullptr);
        EXPECT_STREQ(font->getName(), name);
        EXPECT_EQ(font->getHeight(), fs->ascent + fs->descent);
        EXPECT_EQ(font->getDescent(), fs->descent);
        EXPECT_EQ(font->getMaxWidth(), fs->max_bounds.width);
        EXPECT_EQ(font->getStringWidth(nullptr), 0);
        EXPECT_EQ(font->getStringWidth(""), 0);
        for (const char *text : { "Hello, World", "i", "WWW mmm" })
            EXPECT_EQ(font->getStringWidth(text), xWidth(font, text)) << text;
        // Two lines: the wider one, whichever comes first.
        EXPECT_EQ(font->getStringWidth("ab\nWWWWW"), xWidth(font, "WWWWW"));
        EXPECT_EQ(font->getStringWidth("WWWWW\nab"), xWidth(font, "WWWWW"));
        for (char c : { 'W', 'i', ' ' })
        {
            char one[2] = { c, 0 };
            EXPECT_EQ(font->getCharWidth(c), xWidth(font, one)) << c;
        }
        EXPECT_EQ(font->getCharWidth(0), 0);
        EXPECT_EQ(font->getCharWidth('\n'), 0);
        // A tab is 8 spaces when the font starts above the tab's code, else
        // its own metrics (Xlib would put the default character there).
        int tab = fs->min_char_or_byte2 > 9 ? 8 * xWidth(font, " ")
                  : fs->per_char ? fs->per_char[9 - fs->min_char_or_byte2].width
                                 : fs->max_bounds.width;
        EXPECT_EQ(font->getCharWidth('\t'), tab);
        EXPECT_EQ(font->getStringWidth("a\tb"), xWidth(font, "ab") + tab);
    }
}

namespace {
// The full name the server gives a loaded font (its FONT property).
std::string
fullName(Display *d, XFontStruct *fs)
{
    unsigned long atom = 0;
    if (!fs || !XGetFontProperty(fs, XA_FONT, &atom))
        return "";
    char *name = XGetAtomName(d, Atom(atom));
    std::string out = name ? name : "";
    if (name)
        XFree(name);
    return out;
}
} // namespace

// A font is the one Xlib's own look-up of the name picks in the program's
// (C) locale, names of any registry and encoding included, opened when
// first used, and a name the server lacks still falls back to the default
// font.
TEST_F(REText, FontsAreXlibsChoiceForTheName)
{
    Display *d = dpy();
    for (const char *name :
         { RE_Font::theDefaultName, "-*-helvetica-bold-r-normal-*-12-*-*-*-*-*-*-*",
           "-*-helvetica-medium-r-normal-*-8-*-*-*-*-*-*-*",
           "-*-helvetica-medium-r-normal-*-6-*-*-*-*-*-*-*", "-*-courier-*-*-*-*-*", "fixed",
           "-*-fixed-medium-r-normal-*-13-*-*-*-*-*-iso8859-1" })
    {
        SCOPED_TRACE(name);
        RE_Font font(name);
        ASSERT_NE(font.getFontStruct(), nullptr);
        EXPECT_STREQ(font.getName(), name);
        XFontStruct *expected = XLoadQueryFont(d, name);
        ASSERT_NE(expected, nullptr);
        const std::string got = fullName(d, RE_xlib(font.getFontStruct()));
        EXPECT_FALSE(got.empty());
        EXPECT_EQ(got, fullName(d, expected));
        EXPECT_EQ(RE_xlib(font.getFontStruct())->ascent, expected->ascent);
        XFreeFont(d, expected);
    }
    // Opened when first used: the name is only looked up before (one
    // list request for each form of it).
    {
        XSync(d, False);
        const unsigned long before = XNextRequest(d);
        RE_Font scaled("-*-helvetica-medium-r-normal-*-7-*-*-*-*-*-*-*");
        EXPECT_LE(XNextRequest(d) - before, 2ul);
        const unsigned long listed = XNextRequest(d);
        EXPECT_GT(scaled.getHeight(), 1);
        EXPECT_GT(XNextRequest(d), listed);
        const unsigned long opened = XNextRequest(d);
        EXPECT_NE(scaled.getFontId(), 0u);
        EXPECT_EQ(scaled.getStringWidth("Node"),
                  XTextWidth(RE_xlib(scaled.getFontStruct()), "Node", 4));
        EXPECT_EQ(XNextRequest(d), opened);
    }
    testing::internal::CaptureStdout();
    RE_Font missing("-*-nosuchfamily-medium-r-normal-*-12-*-*-*-*-*-*-*");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed,
              "Unable to load font '-*-nosuchfamily-medium-r-normal-*-12-*-*-*-*-*-*-*'\n");
    EXPECT_STREQ(missing.getName(), RE_Font::theDefaultName);
    EXPECT_NE(missing.getFontStruct(), nullptr);
}

TEST_F(REText, UnknownCharactersReportedOncePerFont)
{
    // The cursor font ends well before code 0xf0.
    RE_Font *font = RE_Server::get()->getFont("cursor");
    XFontStruct *fs = RE_xlib(font->getFontStruct());
    ASSERT_NE(fs, nullptr);
    ASSERT_LT(fs->max_char_or_byte2, 0xf0u);
    const char text[] = { '\xf0', '\x02', '\xf0', 0 };
    testing::internal::CaptureStdout();
    int width = font->getStringWidth(text);
    for (int i = 0; i < 3; ++i)
    {
        font->getStringWidth("\xf0");
        EXPECT_EQ(font->getCharWidth(0xf0), 0);
    }
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(width, 2 * fs->max_bounds.width + fs->per_char[2 - fs->min_char_or_byte2].width);
    EXPECT_EQ(out, "getStringWidth: unknown char \xf0 (0xf0)\n"
                   "RE_Font:: unknown char \xf0 (0xf0)\n");
}

TEST_F(REText, WrappingAndBoxSizes)
{
    RE_Font *font = RE_Server::get()->getFont("fixed");
    ASSERT_NE(font, nullptr);
    const int cw = font->getCharWidth('a');
    ASSERT_EQ(cw, font->getCharWidth(' '));
    struct Case
    {
        const char *text;
        int width;          // in characters
        const char *wrapped;
        int lines;
        bool fits;
    };
    const Case cases[] = {
        { "aaa bbb ccc", 8, "aaa bbb\nccc", 2, true },      // overflow on the space
        { "aaa bbb ccc", 6, "aaa\nbbb\nccc", 3, true },
        { "aaa bbb ccc", 20, "aaa bbb ccc", 1, true },
        { "aa\nbbbb cc", 6, "aa\nbbbb\ncc", 3, true },
        { "abcdefghij", 4, "abcdefghij", 1, false },        // one word, too wide
        { "abcdefgh ij", 4, "abcdefgh\nij", 2, false },     // broken after the word
        { "", 4, "", 1, true },
    };
    for (const Case &c : cases)
    {
        char buffer[64];
        std::strcpy(buffer, c.text);
        int lines = -1;
        EXPECT_EQ(RE_wrapText(buffer, lines, c.width * cw, font), c.fits) << c.text;
        EXPECT_STREQ(buffer, c.wrapped) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }

    const int h = font->getHeight();
    int width = -1, height = -1;
    RE_getWrappedTextSize(width, height, "", 100, font);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, h);
    // Narrower than the maximum: its own width and lines.
    RE_getWrappedTextSize(width, height, "ab\ncdef", 100, font);
    EXPECT_EQ(width, 4 * cw);
    EXPECT_EQ(height, 2 * h);
    // One word wider than the maximum: the first multiple of 10 not below it.
    RE_getWrappedTextSize(width, height, "abcdefghijklmnop", 45, font);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, h);
    // Words that fit: the first trial width at which every word fits.
    RE_getWrappedTextSize(width, height, "aaaa bbbb cccc", 5 * cw + 1, font);
    EXPECT_EQ(width % 10, 0);
    EXPECT_GT(width, 4 * cw);
    EXPECT_LE(width, 5 * cw + 10);
    EXPECT_EQ(height, 3 * h);
    // A negative maximum is the default screen's width.
    RE_getWrappedTextSize(width, height, "aaaa bbbb", -1, font);
    EXPECT_EQ(width, 9 * cw);
}

TEST(REShades, BrightenMixFade)
{
    struct Case
    {
        UT_Color in;
        float s, v;
    };
    const Case cases[] = {
        { UT_Color(UT_Color::HSV, 0, 0, 0.5f), 0, 0.65f },
        { UT_Color(UT_Color::RGB, 1, 1, 1), 0, 0.85f },
        { UT_Color(UT_Color::HSV, 120, 0.8f, 0.8f), 0.8f - 0.3f * 0.2f, 1.0f },
        { UT_Color(UT_Color::HSV, 120, 0.8f, 0.4f), 0.8f - 0.3f * 0.08f, 0.48f },
        { UT_Color(UT_Color::HSV, 120, 0.01f, 0.8f), 0, 1.0f },
    };
    for (const Case &c : cases)
    {
        UT_Color color = c.in;
        RE_brightenColor(color);
        EXPECT_EQ(color.getType(), UT_Color::HSV);
        EXPECT_NEAR(color[1], c.s, 1e-5);
        EXPECT_NEAR(color[2], c.v, 1e-5);
    }

    UT_Color a(UT_Color::HSV, 0, 1, 1);      // red
    RE_mixColor(a, UT_Color(UT_Color::RGB, 0, 0, 1));
    EXPECT_EQ(a.getType(), UT_Color::RGB);
    EXPECT_NEAR(a[0], 0.25f, 1e-5);
    EXPECT_NEAR(a[1], 0, 1e-5);
    EXPECT_NEAR(a[2], 0.75f, 1e-5);

    UT_Color b(UT_Color::RGB, 1, 0, 0);
    RE_fadeColor(b, UT_Color(UT_Color::RGB, 0, 0, 1));
    EXPECT_NEAR(b[0], 0.35f, 1e-5);
    EXPECT_NEAR(b[2], 0.65f, 1e-5);
    // In HSV only the value is scaled, and no conversion to RGB happens.
    UT_Color c(UT_Color::HSV, 0, 0, 0.4f);
    RE_fadeColor(c, UT_Color(UT_Color::HSV, 0, 0, 0.8f));
    EXPECT_EQ(c.getType(), UT_Color::HSV);
    EXPECT_NEAR(c[2], 0.35f * 0.4f + 0.65f * 0.8f, 1e-5);
}

// Without a loaded font: 0 wide, 1 high.
TEST(REShades, FontWithoutServer)
{
    RE_Font font("no-such-font");
    EXPECT_EQ(RE_xlib(font.getFontStruct()), nullptr);
    EXPECT_EQ(font.getStringWidth("abc"), 0);
    EXPECT_EQ(font.getCharWidth('a'), 0);
    EXPECT_EQ(font.getHeight(), 1);
    EXPECT_EQ(font.getDescent(), 0);
    int lines = 0;
    char text[] = "a b";
    EXPECT_TRUE(RE_wrapText(text, lines, 10, &font));
    EXPECT_EQ(lines, 1);
}
} // namespace
