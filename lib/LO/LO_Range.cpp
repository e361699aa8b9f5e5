/*
 * Turns numbers into label texts and pixel positions for bars. Measuring and drawing both go
 * through valueText, so the widths in labelledSize and labelsFit belong to the very texts that
 * drawLabels shows.
 */
#include "LO_Range.h"

#include "RE_Font.h"
#include "RE_Render.h"
#include "UT_CharString.h"

#include <cmath>
#include <cstdio>

LO_Range::LO_Range(LO_Attributes *attributes, unsigned kind) : LO_Look(attributes, kind) {}

LO_Range::~LO_Range() = default;

void
LO_Range::valueText(float number, UT_CharString &out) const
{
    // The scale in single precision, as the labels have always been
    // rounded.
    float scale = std::pow(10.0f, float(myDecimals));
    // Halves round upward: with one decimal 2.25 becomes 23 and shows "2.3", while -2.25 becomes
    // -22 and shows "-2.2".
    double scaled = std::floor(double(number) * scale + 0.5);
    // Far beyond any label a bar shows; kept inside an int.
    if (!(scaled > -2147483648.0 && scaled < 2147483647.0))
        scaled = 0;
    // The negated test above catches NaN too, so this conversion stays within the range of an int.
    int n = int(scaled);
    char buffer[64];
    if (myDecimals > 0)
        std::snprintf(buffer, sizeof buffer, "%.*f", myDecimals > 30 ? 30 : myDecimals,
                      double(float(n) / scale));
    else
        std::snprintf(buffer, sizeof buffer, "%d", int(std::floor(n / scale + 0.5)));
    out = buffer;
}

bool
LO_Range::isDegenerate() const
{
    return std::fabs(myMaximum - myMinimum) < 0.00001f;
}

int
LO_Range::toPixel(float number, int width) const
{
    // The ends must differ, so check isDegenerate first. In a range of 0 to 10 over 200 pixels,
    // 2.5 lands on 50; a reversed range works as well, since both differences change sign.
    double p = std::floor(double(number - myMinimum) / double(myMaximum - myMinimum) * width + 0.5);
    // Written as a negation so that NaN also gives 0.
    if (!(p > 0))
        return 0;
    if (p > width)
        return width;
    return int(p);
}

void
LO_Range::drawLabels(RE_Render *r, int x, int y, int w, int h)
{
    // The narrowing comes before labelsFit, which expects the width of the label area and not that
    // of the interior.
    x += 2;
    w -= 4;
    if (w <= 0 || h <= 0 || !labelsFit(w))
        return;
    setForegroundColor(r);
    r->setFont(getFont());
    UT_CharString text;
    valueText(myMinimum, text);
    r->drawText(0, x, y, w, h, text.buffer());
    valueText(myMaximum, text);
    r->drawText(2, x, y, w, h, text.buffer());
}

bool
LO_Range::labelsFit(int width) const
{
    const RE_Font *font = getFont();
    if (!font)
        return true;
    UT_CharString text;
    valueText(myMinimum, text);
    int need = font->getStringWidth(text.buffer());
    valueText(myMaximum, text);
    need += font->getStringWidth(text.buffer());
    // The natural width holds both labels, 10 pixels and the borders; the
    // label area is 4 narrower.
    return need + 6 <= width;
}

void
LO_Range::labelledSize(int &width, int &height)
{
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width = left + right;
    height = top + bottom;
    if (const RE_Font *font = getFont())
    {
        UT_CharString text;
        valueText(myMinimum, text);
        width += font->getStringWidth(text.buffer());
        valueText(myMaximum, text);
        // Labels of 20 and 30 pixels ask for an interior of 60; less 4 that is 56, exactly the 50
        // + 6 that labelsFit needs.
        width += font->getStringWidth(text.buffer()) + 10;
        height += font->getHeight();
    }
}
