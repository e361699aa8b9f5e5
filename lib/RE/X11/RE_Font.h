#ifndef RE_Font_h
#define RE_Font_h

#include "RE_XTypes.h"
#include "UT_CharString.h"

#include <bitset>

class UT_Color;

// One loaded X core font. A name the server does not know is replaced by
// the default font, under the default font's name. The font list of the
// server makes and owns the fonts.
class RE_Font
{
public:
    // The font the program falls back to.
    static const char *const theDefaultName;

    // The font of that name on the server's display; for a name the server
    // does not list prints "Unable to load font '%s'\n" and takes the
    // default name (holding no X font when that fails too, or without a
    // server). A null name is the default font's. The X font is opened when
    // first used (a scaled size costs the server milliseconds).
    explicit RE_Font(const char *name);
    virtual ~RE_Font();

    RE_Font(const RE_Font &) = delete;
    RE_Font &operator=(const RE_Font &) = delete;

    const char *getName() const { return myName.buffer(); }
    RE_XFontInfo *getFontStruct() const { return font(); }
    // The X font id, 0 without a font.
    RE_XID getFontId() const;

    // Widths from the font's own metrics (no server request). Characters
    // are unsigned bytes; one the font lacks is reported once per font and
    // character. A font that could not be loaded at all measures 0 wide and
    // 1 high.
    //
    // The width of the widest line; a tab counts 8 spaces when the font
    // starts above the tab code, a missing character the maximum width.
    int getStringWidth(const char *text) const;
    // The width of one character: 0 for code 0, a line break and a missing
    // character.
    int getCharWidth(int character) const;
    int getHeight() const;
    int getAscent() const;
    int getDescent() const;
    int getMaxWidth() const;

private:
    int spaceWidth() const;
    // The X font, opened at the first call.
    RE_XFontInfo *font() const;

    UT_CharString myName;
    mutable RE_XFontInfo *myFont = nullptr;
    mutable bool myTried = false;
    mutable std::bitset<256> myReportedString;
    mutable std::bitset<256> myReportedChar;
};

// Writes line breaks into text where it must wrap to stay narrower than
// width, counting the lines; false when a word alone is as wide or wider.
bool RE_wrapText(char *text, int &lines, int width, const RE_Font *font);
// The size of a box for the text, wrapped at a multiple of 10 pixels when
// it is not narrower than maximum (a negative maximum: the default screen's
// width).
void RE_getWrappedTextSize(int &width, int &height, const char *text, int maximum,
                           const RE_Font *font);

// Bevel shades. A lighter shade (the colour ends in HSV).
void RE_brightenColor(UT_Color &color);
// color = 0.25 color + 0.75 other, in RGB.
void RE_mixColor(UT_Color &color, const UT_Color &other);
// color = 0.35 color + 0.65 other, each scaled in its own colour space.
void RE_fadeColor(UT_Color &color, const UT_Color &other);

#endif
