#include "LO_Attributes.h"

#include "RE_Font.h"
#include "RE_Render.h"

namespace {

const float theContrast = 0.2f;

} // namespace

void
LO_Attributes::setForeground(const UT_Color &color)
{
    myForeground = color;
    if (!myForeground.isClose(myBackground, theContrast))
        return;
    myBackground = myForeground;
    myBackground.invert();
    if (myForeground.isClose(myBackground, theContrast))
        myBackground = UT_Color(UT_Color::RGB, 1, 1, 1);
}

void
LO_Attributes::setBackground(const UT_Color &color)
{
    myBackground = color;
    if (!myBackground.isClose(myForeground, theContrast))
        return;
    myForeground = myBackground;
    myForeground.invert();
    if (myBackground.isClose(myForeground, theContrast))
        myForeground = UT_Color(UT_Color::RGB, 0, 0, 0);
}

void
LO_Attributes::setFontByName(const char *name)
{
    myFont = findFont(name);
}

RE_Font *
LO_Attributes::findFont(const char *name)
{
    // The font list answers a name the server lacks with the fallback font
    // (and remembers it), so the second lookup is only for a list that
    // gives nothing.
    RE_Font *font = name ? RE_Render::getFont(name) : nullptr;
    return font ? font : RE_Render::getFont(RE_Font::theDefaultName);
}
