#ifndef RE_Font_h
#define RE_Font_h

#include "UT_CharString.h"

#include <X11/Xlib.h>

// One loaded X core font. A name the server does not know is replaced by
// the default font, under the default font's name. The font list of the
// server makes and owns the fonts.
class RE_Font
{
public:
    // The font the program falls back to.
    static const char *const theDefaultName;

    // Loads the font on the server's display; on failure prints "Unable to
    // load font '%s'\n", takes the default name and loads that (holding no
    // X font when that fails too, or without a server). A null name is the
    // default font's.
    explicit RE_Font(const char *name);
    virtual ~RE_Font();

    RE_Font(const RE_Font &) = delete;
    RE_Font &operator=(const RE_Font &) = delete;

    const char *getName() const { return myName.buffer(); }
    XFontStruct *getFontStruct() const { return myFont; }
    // The X font id, 0 without a font.
    Font getFontId() const { return myFont ? myFont->fid : 0; }

private:
    UT_CharString myName;
    XFontStruct *myFont = nullptr;
};

#endif
