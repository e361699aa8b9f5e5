/*
 * Wraps an X font that is opened on first use, and measures and wraps text with it. The
 * constructor only checks that the server lists the name; font() does the loading, once, and every
 * metric goes through it. When no font is available the metrics fall back to fixed small values
 * instead of failing. RE_wrapText() breaks text by character widths, and RE_getWrappedTextSize()
 * runs it on copies with growing widths to find a size. The colour helpers at the end are
 * independent of fonts.
 */
#include "RE_Font.h"

#include "OS_Printf.h"
#include "RE_Server.h"
#include "RE_XLib.h"
#include "UT_Color.h"
#include "UT_String.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

// An X logical font description of fourteen fields, in which 12 is the pixel size. It ends in two
// wildcards, so latin1Name() applies to it as well.
const char *const RE_Font::theDefaultName = "-*-helvetica-medium-r-normal-*-12-*-*-*-*-*-*-*";

namespace {
const char theAny[] = "-*-*";
const char theLatin1[] = "-iso8859-1";

// Xlib answers a name ending in "-*-*" (any registry and encoding) with the
// font of the locale's character set when there is one, and reads its
// locale database to know that set the first time: several milliseconds of
// the start, before the first font. The program runs in the C locale, whose
// set is ISO 8859-1, so that font is asked for first; the name as given
// follows only when there is none. Empty when the name is not of that kind.
std::string
latin1Name(const char *name)
{
    // The sizeof counts the terminating zero, hence the 1 taken off. A name ending in "-*-*" has
    // those four characters replaced by "-iso8859-1"; a name that consists of nothing else is left
    // alone.
    const size_t length = std::strlen(name), tail = sizeof(theAny) - 1;
    if (length <= tail || std::strcmp(name + length - tail, theAny) != 0)
        return std::string();
    return std::string(name, length - tail) + theLatin1;
}

bool
listed(Display *display, const char *name)
{
    int count = 0;
    // One match is enough to prove that the name exists. The list belongs to Xlib and must go back
    // through XFreeFontNames().
    char **names = XListFonts(display, name, 1, &count);
    if (names)
        XFreeFontNames(names);
    return count > 0;
}

// Whether the server knows the name: a look-up in its list of names, which
// opens no font (a scaled size is made only when the font is opened).
bool
hasFont(Display *display, const char *name)
{
    const std::string latin1 = latin1Name(name);
    return (!latin1.empty() && listed(display, latin1.c_str())) || listed(display, name);
}

// XLoadQueryFont of the name, its ISO 8859-1 form first.
XFontStruct *
loadFont(Display *display, const char *name)
{
    const std::string latin1 = latin1Name(name);
    // Keeps the same order as hasFont(), so that a name accepted there is tried here in the same
    // two forms.
    if (!latin1.empty())
        if (XFontStruct *font = XLoadQueryFont(display, latin1.c_str()))
            return font;
    return XLoadQueryFont(display, name);
}
} // namespace

RE_Font::RE_Font(const char *name)
    : myName(name ? name : theDefaultName)
{
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    if (!display)
    {
        // Without a display this object never gets a font: font() sees the flag and keeps
        // returning null, even if a server appears later.
        myTried = true;
        return;
    }
    if (!hasFont(display, myName.buffer()))
    {
        OSprintf("Unable to load font '%s'\n", myName.buffer());
        // Replacing the name here means that font() goes straight to the default.
        myName = theDefaultName;
    }
}

RE_Font::~RE_Font()
{
    RE_Server *server = RE_Server::get();
    // XFreeFont() needs the connection, so nothing is released once the display is gone.
    if (myFont && server && server->getDisplay())
        XFreeFont(server->getDisplay(), RE_xlib(myFont));
    myFont = nullptr;
}

RE_XFontInfo *
RE_Font::font() const
{
    if (myTried)
        return myFont;
    // Set before the attempt, so a failure is remembered too and the server is not asked again for
    // each metric.
    myTried = true;
    RE_Server *server = RE_Server::get();
    Display *display = server ? server->getDisplay() : nullptr;
    if (!display)
        return nullptr;
    myFont = RE_handle(loadFont(display, myName.buffer()));
    // The comparison avoids a second try at the default font when that was the one that failed.
    if (!myFont && std::strcmp(myName.buffer(), theDefaultName) != 0)
    {
        // Listed but not opened: the default font stands in.
        OSprintf("Unable to load font '%s'\n", myName.buffer());
        myFont = RE_handle(loadFont(display, theDefaultName));
    }
    return myFont;
}

// ---------------------------------------------------------------------------
// Metrics

namespace {
const XCharStruct *
charInfo(const XFontStruct *font, unsigned c)
{
    if (!font || c < font->min_char_or_byte2 || c > font->max_char_or_byte2)
        return nullptr;
    // The table starts at the font's first character: with a minimum of 32, 'A' (65) is entry 33.
    // Xlib leaves per_char null when all characters share one size, and max_bounds then holds it.
    return font->per_char ? &font->per_char[c - font->min_char_or_byte2]
                          : &font->max_bounds;
}
} // namespace

RE_XID
RE_Font::getFontId() const
{
    return font() ? RE_xlib(font())->fid : 0;
}

int
RE_Font::spaceWidth() const
{
    const XCharStruct *space = charInfo(RE_xlib(font()), ' ');
    return space ? space->width : 0;
}

int
RE_Font::getStringWidth(const char *text) const
{
    if (!font() || !text || !*text)
        return 0;
    if (!RE_xlib(font())->per_char)
        return int(std::strlen(text)) * RE_xlib(font())->max_bounds.width;
    int widest = 0, sum = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; ++p)
    {
        unsigned c = *p;
        // A font whose first character lies above 9 has no glyph for a tab, which then counts as
        // eight spaces.
        if (c == '\t' && RE_xlib(font())->min_char_or_byte2 > 9)
            sum += 8 * spaceWidth();
        else if (c == '\n')
        {
            // The result is the widest line: with characters 6 wide, "ab\nc" gives 12 and 6, so
            // 12. The last line has no newline after it and is compared at the return.
            if (sum > widest)
                widest = sum;
            sum = 0;
        }
        else if (const XCharStruct *info = charInfo(RE_xlib(font()), c))
            sum += info->width;
        else
        {
            // Each unknown character is reported once per font object, then measured as the widest
            // glyph.
            if (!myReportedString.test(c))
            {
                myReportedString.set(c);
                OSprintf("getStringWidth: unknown char %c (0x%x)\n", c, c);
            }
            sum += RE_xlib(font())->max_bounds.width;
        }
    }
    return sum > widest ? sum : widest;
}

int
RE_Font::getCharWidth(int character) const
{
    // Keeps the low byte, so a character from a signed char works: -23 becomes 233.
    unsigned c = unsigned(character) & 0xFFu;
    if (!font() || c == 0 || c == '\n')
        return 0;
    if (!RE_xlib(font())->per_char)
        return RE_xlib(font())->min_bounds.width;
    if (c == '\t' && c < RE_xlib(font())->min_char_or_byte2)
        return 8 * spaceWidth();
    if (const XCharStruct *info = charInfo(RE_xlib(font()), c))
        return info->width;
    // Unlike in getStringWidth(), an unknown character counts as zero here, and it has its own
    // record of what was reported.
    if (!myReportedChar.test(c))
    {
        myReportedChar.set(c);
        OSprintf("RE_Font:: unknown char %c (0x%x)\n", c, c);
    }
    return 0;
}

int
RE_Font::getHeight() const
{
    // Without a font the height is 1, which agrees with an ascent of 1 and a descent of 0.
    return font() ? RE_xlib(font())->ascent + RE_xlib(font())->descent : 1;
}

int
RE_Font::getAscent() const
{
    return font() ? RE_xlib(font())->ascent : 1;
}

int
RE_Font::getDescent() const
{
    return font() ? RE_xlib(font())->descent : 0;
}

int
RE_Font::getMaxWidth() const
{
    return font() ? RE_xlib(font())->max_bounds.width : 0;
}

// ---------------------------------------------------------------------------
// Wrapping

bool
RE_wrapText(char *text, int &lines, int width, const RE_Font *font)
{
    // Wraps in place by turning whitespace into newlines, so the text must be writable but never
    // grows. The result is false when some word is too long for the width; wrapping still goes on,
    // so lines covers the whole text.
    bool fits = true;
    lines = 0;
    if (!text || !font)
    {
        lines = 1;
        return fits;
    }
    char *line = text;
    for (;;)
    {
        // Reached for empty text, and when a break replaced the last character; both count as one
        // empty line.
        if (!*line)
        {
            ++lines;
            return fits;
        }
        int sum = 0;
        char *p = line;
        char *overflow = nullptr;
        for (; *p; ++p)
        {
            if (*p == '\n')
            {
                ++lines;
                // Moving the line start past the newline keeps the backward search below from
                // crossing into the previous line.
                line = p + 1;
                sum = 0;
                continue;
            }
            sum += font->getCharWidth(static_cast<unsigned char>(*p));
            // A line must stay strictly below the width: with width 30 and characters 6 wide, four
            // fit and the fifth overflows.
            if (sum >= width)
            {
                overflow = p;
                break;
            }
        }
        if (!overflow)
        {
            ++lines;
            return fits;
        }
        char *brk = nullptr;
        // The search starts at the overflowing character, so a space that itself overflows can
        // become the break. It stops short of the line's first character, which would leave an
        // empty line. For "aaa bbb" at width 30 the overflow is the first 'b', and the space
        // before it is replaced.
        for (char *q = overflow; q > line; --q)
            if (std::isspace(static_cast<unsigned char>(*q)))
            {
                brk = q;
                break;
            }
        if (!brk)
        {
            fits = false;
            // The long word is left whole and the break goes to the first whitespace after it. If
            // that is already a newline it is rewritten as itself and counted once.
            for (char *q = overflow; *q; ++q)
                if (std::isspace(static_cast<unsigned char>(*q)))
                {
                    brk = q;
                    break;
                }
            if (!brk)
            {
                ++lines;
                return fits;
            }
        }
        *brk = '\n';
        ++lines;
        line = brk + 1;
    }
}

void
RE_getWrappedTextSize(int &width, int &height, const char *text, int maximum, const RE_Font *font)
{
    int fontHeight = font ? font->getHeight() : 1;
    if (!text || !*text || !font)
    {
        width = 0;
        height = fontHeight;
        return;
    }
    width = font->getStringWidth(text);
    // A negative maximum stands for the screen width.
    if (maximum < 0)
    {
        RE_Server *server = RE_Server::get();
        maximum = server ? server->getScreenWidth(-1) : 0;
    }
    int breaks = 0;
    for (const char *p = text; *p; ++p)
        breaks += *p == '\n';
    if (width < maximum)
    {
        height = fontHeight * (1 + breaks);
        return;
    }
    // With no trial width below the maximum the text keeps its own lines.
    int lines = 1 + breaks;
    // Tries 10, 20, 30 and so on, and takes the first width at which each word fits, so the result
    // is narrow and tall. For "hello world" with characters 6 wide and maximum 60, the full 66 is
    // too wide, 30 fails as the word is not below it, and 40 succeeds with two lines.
    int w = 10;
    for (; w < maximum; w += 10)
    {
        // Wrapping writes into its text, so each trial needs a fresh copy.
        char *copy = UTstrdup(text);
        bool fits = RE_wrapText(copy, lines, w, font);
        delete[] copy;
        if (fits)
            break;
    }
    width = w;
    height = fontHeight * lines;
}

// ---------------------------------------------------------------------------
// Shades

void
RE_brightenColor(UT_Color &color)
{
    color.setType(UT_Color::HSV);
    float h, s, v;
    color.getValue(h, s, v);
    // A grey has no saturation to lower, so only its value moves, and light greys go down to stay
    // distinguishable: 0.5 becomes 0.65, 0.8 also becomes 0.65.
    if (std::fabs(s) < 0.00001f)
        v = v > 0.75f ? v - 0.15f : v + 0.15f;
    else
    {
        // Bright colours gain a quarter of their value, dark ones less: 0.8 gains 0.2, 0.4 gains
        // 0.08. Saturation falls by 0.3 of that gain but not below zero.
        float d = v > 0.5f ? v * 0.25f : v * (v * 0.5f);
        v += d;
        s = s > 0.3f * d ? s - 0.3f * d : 0.0f;
    }
    color.setValue(h, s, v);
}

void
RE_mixColor(UT_Color &color, const UT_Color &other)
{
    // The other colour is const, so a copy is scaled. The result is three quarters of it and one
    // quarter of the first, taken in RGB: 0.4 mixed with 0.8 gives 0.1 + 0.6 = 0.7.
    UT_Color copy = other;
    copy.setType(UT_Color::RGB);
    color.setType(UT_Color::RGB);
    copy.scale(0.75f);
    color.scale(0.25f);
    color += copy;
}

void
RE_fadeColor(UT_Color &color, const UT_Color &other)
{
    // Weights of 0.35 and 0.65 add up to 1, so 0.2 faded towards 0.6 gives 0.07 + 0.39 = 0.46.
    // Unlike RE_mixColor(), no colour type is set here.
    UT_Color copy = other;
    copy.scale(0.65f);
    color.scale(0.35f);
    color += copy;
}
