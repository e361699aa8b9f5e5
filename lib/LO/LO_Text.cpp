/*
 * Measures and draws a justified string. The virtual draw fills the background, works out the
 * interior and hands the string to the other draw overload, which applies the margins, sets the
 * clip and takes the plain or the wrapping path; the bevel goes on last. Sizes are built in the
 * same layers: measureText adds the margins and computeSize the bevel borders.
 */
#include "LO_Text.h"

#include "RE_Font.h"
#include "RE_Render.h"
#include "UT_String.h"

#include <algorithm>

LO_Text::LO_Text(const char *text, LO_Attributes *attributes, int horizontalMargin,
                 int verticalMargin, int justification, unsigned kind)
    : LO_Look(attributes, kind),
      myJustification(justification),
      myHorizontalMargin(horizontalMargin),
      myVerticalMargin(verticalMargin)
{
    setText(text);
}

LO_Text::~LO_Text() = default;

void
LO_Text::setText(const char *text)
{
    myText = UT_CharString(text ? text : "");
}

const char *
LO_Text::getText() const
{
    return myText.buffer();
}

void
LO_Text::measureText(int &width, int &height, const char *text) const
{
    RE_getWrappedTextSize(width, height, text, myWrapWidth, getFont());
    width += 2 * myHorizontalMargin;
    height += 2 * myVerticalMargin;
}

void
LO_Text::computeSize(int &width, int &height, const char *text)
{
    measureText(width, height, text ? text : "");
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width += left + right;
    height += top + bottom;
}

void
LO_Text::getNaturalSize(int &width, int &height)
{
    computeSize(width, height, getText());
}

void
LO_Text::getTextArea(int x, int y, int width, int height, int &ax, int &ay, int &awidth,
                     int &aheight) const
{
    getInterior(x, y, width, height, ax, ay, awidth, aheight);
    ax += myHorizontalMargin;
    ay += myVerticalMargin;
    awidth = std::max(0, awidth - 2 * myHorizontalMargin);
    aheight = std::max(0, aheight - 2 * myVerticalMargin);
}

void
LO_Text::draw(RE_Render *r, const char *text, int x, int y, int width, int height,
              bool applyMargins)
{
    if (!text || !*text)
        return;
    if (applyMargins)
    {
        // A width of 100 with a horizontal margin of 4 leaves 92 pixels starting at x + 4; a width
        // of 8 leaves none and returns below.
        x += myHorizontalMargin;
        y += myVerticalMargin;
        width -= 2 * myHorizontalMargin;
        height -= 2 * myVerticalMargin;
    }
    if (width <= 0 || height <= 0)
        return;
    RE_Font *font = getFont();
    // The returns for missing text or room come before this push, and both paths below end at
    // popClip, so the clip stack stays balanced.
    r->pushClip(x, y, width, height);
    r->setFont(font);
    if (myPlain)
    {
        setForegroundColor(r);
        r->drawText(myJustification, x, y, width, height, text);
    }
    else
    {
        char *wrapped = nullptr;
        if (font && width < font->getStringWidth(text))
        {
            // Wrapping rewrites the string in place, so it works on a copy and the caller's text
            // stays untouched. The copy is deleted after the last drawText.
            wrapped = UTstrdup(text);
            int lines = 0;
            RE_wrapText(wrapped, lines, width, font);
        }
        const char *shown = wrapped ? wrapped : text;
        if (!isEnabled())
        {
            setDarkColor(r);
            r->drawText(myJustification, x + 1, y + 1, width, height, shown);
        }
        setForegroundColor(r);
        r->drawText(myJustification, x, y, width, height, shown);
        delete[] wrapped;
    }
    r->popClip();
}

void
LO_Text::fillUnselected(RE_Render *r, int x, int y, int width, int height)
{
    bool selected = isSelected();
    // The state is switched off for the fill alone and then put back, so the caller finds the look
    // as it was.
    setSelected(false);
    fillBackground(r, x, y, width, height);
    setSelected(selected);
}

void
LO_Text::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    const char *text = data ? static_cast<const char *>(data) : getText();
    fillBackground(r, x, y, width, height);
    if (text)
    {
        int ix, iy, iw, ih;
        getInterior(x, y, width, height, ix, iy, iw, ih);
        if (iw > 0 && ih > 0)
            draw(r, text, ix, iy, iw, ih, true);
    }
    drawBevel(r, x, y, width, height);
}
