/*
 * Draws a cell as a filled rectangle with the colour's components on top. The base look gets no
 * text of its own; draw builds it from the colour last given to setColor.
 */
#include "PREFUI_ColorLook.h"

#include "RE_Render.h"
#include "UT_String.h"

#include <cmath>

PREFUI_ColorLook::PREFUI_ColorLook(LO_Attributes *attributes)
    : LO_Text(nullptr, attributes, 2, 1, 0, 0), myColor(UT_Color::RGB, 1, 0, 1)
{
}

PREFUI_ColorLook::~PREFUI_ColorLook() = default;

// Converted here once, so that draw can read elements 0 to 2 as red, green and blue.
void
PREFUI_ColorLook::setColor(const UT_Color &color)
{
    myColor = color;
    myColor.setType(UT_Color::RGB);
}

void
PREFUI_ColorLook::componentText(const UT_Color &color, UT_CharString &out)
{
    // setType converts in place, so a copy is used. A component of 0.5 gives 127.5 + 0.5, written
    // as 128.
    UT_Color rgb(color);
    rgb.setType(UT_Color::RGB);
    out = "";
    for (int i = 0; i < 3; ++i)
    {
        if (i)
            out.append(' ');
        out.append(UTintToText(int(std::floor(rgb[i] * 255.0f + 0.5f))));
    }
}

void
PREFUI_ColorLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    if (!r)
        return;
    r->setColor(myColor);
    r->fillRectI(x, y, width, height);
    // The numbers in black on light colours, in white on dark ones.
    float luma = 0.299f * myColor[0] + 0.587f * myColor[1] + 0.114f * myColor[2];
    // Yellow (1, 1, 0) has luma 0.886 and gets black numbers; blue (0, 0, 1) has 0.114 and gets
    // white.
    r->setColor(luma > 0.5f ? UT_Color(UT_Color::RGB, 0, 0, 0) : UT_Color(UT_Color::RGB, 1, 1, 1));
    UT_CharString text;
    componentText(myColor, text);
    LO_Text::draw(r, text.buffer(), x, y, width, height, true);
}
