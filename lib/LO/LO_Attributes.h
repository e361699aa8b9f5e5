#ifndef LO_Attributes_h
#define LO_Attributes_h

#include "UT_Color.h"

class RE_Font;

// The attribute set of a look: foreground, background and bevel colours,
// bevel type and font. A plain record, copied by value; the font belongs to
// the display's font list.
//
// Setting the foreground or the background keeps the two apart: when they
// come within 0.2 of each other in any one component, the other colour
// becomes the inverse of the one just set, and when that is still close,
// white (for a new foreground) or black (for a new background).
class LO_Attributes
{
public:
    LO_Attributes() = default;

    void setForeground(const UT_Color &color);
    void setBackground(const UT_Color &color);
    void setBevelColor(const UT_Color &color) { myBevelColor = color; }
    void setBevelType(int type) { myBevelType = type; }
    void setFont(RE_Font *font) { myFont = font; }
    // The font of that X name from the display's font list, else the
    // 12-pixel medium helvetica; null without a display.
    void setFontByName(const char *name);

    const UT_Color &getForeground() const { return myForeground; }
    const UT_Color &getBackground() const { return myBackground; }
    const UT_Color &getBevelColor() const { return myBevelColor; }
    int getBevelType() const { return myBevelType; }
    RE_Font *getFont() const { return myFont; }

    // The font of that name, else the medium helvetica; null without a
    // display.
    static RE_Font *findFont(const char *name);

private:
    UT_Color myForeground;
    UT_Color myBackground;
    UT_Color myBevelColor;
    int myBevelType = 0;
    RE_Font *myFont = nullptr;
};

#endif
