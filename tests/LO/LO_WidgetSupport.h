#ifndef LO_WidgetSupport_h
#define LO_WidgetSupport_h

// What the widget-look tests share: the draw fixture with one attribute set
// (black on a grey background, no bevel unless asked) and the pixels of its
// shades on the test window, and readers of drawn pixels.

#include "LO_Attributes.h"
#include "LO_ClassicStyle.h"
#include "LO_TestSupport.h"
#include "RE_Render.h"

#include <functional>
#include <set>
#include <vector>

class LO_WidgetFixture : public LO_DrawFixture
{
protected:
    void SetUp() override
    {
        LO_DrawFixture::SetUp();
        if (HasFatalFailure())
            return;
        setLook(0.5f, 0);
    }

    void setLook(float background, int bevelType)
    {
        attributes.setForeground(UT_Color(UT_Color::RGB, 0, 0, 0));
        attributes.setBackground(UT_Color(UT_Color::RGB, background, background, background));
        attributes.setBevelColor(UT_Color(UT_Color::RGB, background, background, background));
        attributes.setBevelType(bevelType);
    }

    // The pixel of a shade of the attribute set's background.
    unsigned long shade(int which)
    {
        auto *style = static_cast<LO_ClassicStyle *>(LO_RenderStyle::getCurrent());
        return pixelOf(style->getColorCacheItem(attributes.getBackground())[which]);
    }
    unsigned long background() { return shade(LO_ClassicStyle::ColorCacheItem::BASE); }
    unsigned long light() { return shade(LO_ClassicStyle::ColorCacheItem::LIGHT); }
    unsigned long dark() { return shade(LO_ClassicStyle::ColorCacheItem::DARK); }
    unsigned long black() { return pixelOf(UT_Color(UT_Color::RGB, 0, 0, 0)); }

    // The window's pixels after drawing on white.
    std::vector<unsigned long> drawn(const std::function<void()> &paint)
    {
        beginWhite();
        paint();
        return endAndRead();
    }
    // The columns from x0 to x1 of row y whose pixel is p.
    static std::vector<int> columnsOf(const std::vector<unsigned long> &pixels, int y, int x0,
                                      int x1, unsigned long p)
    {
        std::vector<int> out;
        for (int x = x0; x <= x1; ++x)
            if (at(pixels, x, y) == p)
                out.push_back(x);
        return out;
    }
    static std::vector<int> rowsOf(const std::vector<unsigned long> &pixels, int x, int y0,
                                   int y1, unsigned long p)
    {
        std::vector<int> out;
        for (int y = y0; y <= y1; ++y)
            if (at(pixels, x, y) == p)
                out.push_back(y);
        return out;
    }
    static int count(const std::vector<unsigned long> &pixels, unsigned long p)
    {
        int n = 0;
        for (unsigned long v : pixels)
            n += v == p;
        return n;
    }
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> out;
        for (int i = from; i <= to; ++i)
            out.push_back(i);
        return out;
    }

    LO_Attributes attributes;
};

#endif
