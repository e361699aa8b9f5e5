#include "CE_ScrollLook.h"

#include "CE_AttributesList.h"
#include "CE_Viewport.h"
#include "LO_Attributes.h"
#include "RE_Font.h"
#include "RE_Render.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

// The least room between two time labels.
constexpr int theLabelGap = 8;

} // namespace

CE_ScrollLook::CE_ScrollLook(bool vertical, CE_Viewport *viewport)
    : LO_Look(CE_AttributesList::getSet(CE_AttributesList::AXIS), 7),
      myVertical(vertical),
      myViewport(viewport)
{
    const RE_Font *font = getFont();
    int labelWidth = 0, textHeight = 0;
    if (font)
    {
        textHeight = font->getAscent() + font->getDescent();
        labelWidth = vertical ? getNumberWidth(4) : getDigitsWidth(5);
    }
    // The slots along the time axis are as wide as a frame number of
    // three digits with the gap the drawing keeps between labels (longer
    // numbers take a larger step when drawn); the value labels' width has
    // no bearing on them. Five digits' slots left a graph of 200 pixels
    // with two labels.
    if (myViewport)
    {
        const int across = vertical || !font ? 0 : getDigitsWidth(3) + theLabelGap;
        myViewport->raiseTickSpacing(across, textHeight);
    }
    myNaturalWidth = labelWidth + 12;
    myNaturalHeight = textHeight + 16;
}

CE_ScrollLook::~CE_ScrollLook() = default;

void
CE_ScrollLook::getNaturalSize(int &width, int &height)
{
    width = std::max(myNaturalWidth, getValueLabelsWidth() + 12);
    height = myNaturalHeight;
}

int
CE_ScrollLook::getValueLabelsWidth() const
{
    const RE_Font *font = getFont();
    if (!myVertical || !myViewport || !font)
        return 0;
    float step;
    int decimals;
    myViewport->getValueStep(step, decimals);
    if (!(std::fabs(step) >= 0.00001f))
        return 0;
    float top, bottom;
    myViewport->getValueRange(top, bottom);
    // The labels of largest magnitude are those next to the range's ends.
    int widest = 0;
    char text[64];
    for (float v : {top, bottom, top + step, bottom - step})
    {
        std::snprintf(text, sizeof(text), "%.*f", decimals,
                      double(std::floor(v / step + 0.5f) * step));
        widest = std::max(widest, font->getStringWidth(text));
    }
    return widest;
}

void
CE_ScrollLook::draw(RE_Render *r, int x, int y, int w, int h, void *)
{
    if (!r)
        return;
    const UT_Color dark(UT_Color::RGB, 0.1f, 0.1f, 0.1f);
    r->setColor(dark);
    r->fillRectI(x, y, w, h);
    RE_Font *font = getFont();
    if (!myViewport || !font)
        return;
    r->setFont(font);
    UT_Color light(UT_Color::RGB, 0.9f, 0.9f, 0.9f);
    if (!isEnabled())
        light.lerp(dark, 0.5f);
    r->setColor(light);
    float step;
    int decimals;
    char text[64];
    const int N = myNaturalHeight;
    const int L = myVertical ? w : myNaturalWidth;
    if (myVertical)
    {
        myViewport->getValueStep(step, decimals);
        if (std::fabs(step) < 0.00001f)
            return;
        float top, bottom;
        myViewport->getValueRange(top, bottom);
        const float first = std::floor(top / step + 0.5f) * step;
        const int limit = myViewport->getPixelHeight() + 3;
        for (int k = 0; k < limit; ++k)
        {
            const float v = first - float(k) * step;
            if (!(v >= bottom - step))
                break;
            int px, py;
            myViewport->toPixel(0.0f, v, px, py);
            std::snprintf(text, sizeof(text), "%.*f", decimals, double(v));
            r->drawText(2, x, y + py - N / 2 - 1, w - 11, N + 2, text);
            r->drawLineI(x + L - 10, y + py, x + L, y + py);
        }
        r->drawLineI(x + w - 1, y, x + w - 1, y + h);
        return;
    }
    myViewport->getTimeStep(step, decimals);
    if (std::fabs(step) < 0.00001f)
        return;
    float start, end;
    myViewport->getTimeRange(start, end);
    // Labels wider than the tick spacing allows (long frame numbers) take
    // a larger step, so that no two run together.
    const int pixels = myViewport->getPixelWidth();
    for (int tries = 0; tries < 16 && pixels > 0 && end > start; ++tries)
    {
        int widest = 0;
        for (float t : {start, end, -std::fabs(start), std::fabs(end)})
        {
            std::snprintf(text, sizeof(text), "%.*f", decimals,
                          double(std::floor(t / step + 0.5f) * step));
            widest = std::max(widest, font->getStringWidth(text));
        }
        const float apart = step * float(pixels) / (end - start);
        if (apart >= float(widest + theLabelGap))
            break;
        CE_Viewport::chooseStep(step * 2.0f, step, decimals);
    }
    const float first = std::floor(start / step + 0.5f) * step;
    const int limit = myViewport->getPixelWidth() + 3;
    const int textHeight = font->getAscent() + font->getDescent();
    for (int k = 0; k < limit; ++k)
    {
        const float t = first + float(k) * step;
        if (!(t < end + step))
            break;
        int px, py;
        myViewport->toPixel(t, 0.0f, px, py);
        std::snprintf(text, sizeof(text), "%.*f", decimals, double(t));
        const int tw = font->getStringWidth(text);
        // A label that would run past an end of the axis is left out
        // rather than cut, which would show another number.
        if (px - tw / 2 - 1 >= 0 && px - tw / 2 + tw + 1 <= w)
            r->drawText(7, x + px - tw / 2 - 1, y + 9, tw + 2, textHeight, text);
        r->drawLineI(x + px, y, x + px, y + 10);
    }
    r->drawLineI(x, y, x + w, y);
}
