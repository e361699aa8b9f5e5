/*
 * Paints an underlay from the colour and state last set on the look, working from the back
 * forwards: fill, handle bars, text, frame. The rectangle given to draw is the outer one; all but
 * the frame goes into the interior derived from it. Text and bars share one colour computed from
 * the fill, so changing the fill changes them too.
 */
#include "WS_UnderlayLook.h"

#include "LO_Attributes.h"
#include "LO_RenderStyle.h"
#include "RE_Render.h"

#include <algorithm>

namespace {
// Justification 4: the block and each line centred.
constexpr int JUSTIFY = 4;
constexpr int H_MARGIN = 3;
constexpr int V_MARGIN = 6;
constexpr unsigned LOOK_KIND = 163;
constexpr int BAR_LENGTH = 15;
constexpr int BAR_THICKNESS = 2;
} // namespace

WS_UnderlayLook::WS_UnderlayLook(LO_Attributes *attributes)
    : LO_Text("", attributes, H_MARGIN, V_MARGIN, JUSTIFY, LOOK_KIND)
{
    // Underlay notes are wrapped to the underlay's width.
    setPlain(false);
}

WS_UnderlayLook::~WS_UnderlayLook() = default;

UT_Color
WS_UnderlayLook::brighten(const UT_Color &color)
{
    UT_Color rgb = color;
    rgb.setType(UT_Color::RGB);
    float c[3];
    rgb.getValue(c[0], c[1], c[2]);
    // Each channel gains a third of its distance to 1: 0.4 becomes 0.6, and 1 stays 1.
    for (float &v : c)
        v = std::min(1.0f, v + (1.0f - v) / 3.0f);
    return UT_Color(UT_Color::RGB, c[0], c[1], c[2]);
}

UT_Color
WS_UnderlayLook::getTextColor() const
{
    UT_Color color = brighten(myColor);
    // A black fill gives channels of about 0.33 while pressed and 0.56 otherwise.
    if (!isPressed())
        color = brighten(color);
    return color;
}

std::vector<WS_Geometry::Rect>
WS_UnderlayLook::handleBars(int x, int y, int width, int height)
{
    std::vector<WS_Geometry::Rect> bars;
    if (width < HANDLE_MIN_SIZE || height < HANDLE_MIN_SIZE)
        return bars;
    const int L = BAR_LENGTH, T = BAR_THICKNESS;
    const int right = x + width, bottom = y + height;
    // An L at each corner, along its two edges.
    bars.push_back({x, y, T, L});
    bars.push_back({x, y, L, T});
    bars.push_back({right - T, y, T, L});
    bars.push_back({right - L, y, L, T});
    bars.push_back({x, bottom - L, T, L});
    bars.push_back({x, bottom - T, L, T});
    bars.push_back({right - T, bottom - L, T, L});
    bars.push_back({right - L, bottom - T, L, T});
    // A bar centred on the middle of each edge.
    const int mx = x + width / 2 - L / 2, my = y + height / 2 - L / 2;
    // At the minimum width of 76 the top bars cover offsets 0-14, 31-45 and 61-75, so they stay
    // apart.
    bars.push_back({mx, y, L, T});
    bars.push_back({mx, bottom - T, L, T});
    bars.push_back({x, my, T, L});
    bars.push_back({right - T, my, T, L});
    return bars;
}

void
WS_UnderlayLook::draw(RE_Render *r, int x, int y, int width, int height, void *data)
{
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();
    int ix, iy, iw, ih;
    getInterior(x, y, width, height, ix, iy, iw, ih);
    // Without a current style, or when disabled, the fill is skipped but bars, text and frame are
    // still drawn.
    if (style && isEnabled() && iw >= 1 && ih >= 1)
        style->fillBackground(r, getBevelType(), ix, iy, iw, ih, isEnabled(), isSelected(),
                              isLocated(), isPressed(), myColor);
    if (isSelected())
    {
        r->setColor(getTextColor());
        for (const WS_Geometry::Rect &bar : handleBars(ix, iy, iw, ih))
            r->fillRectI(bar.x, bar.y, bar.width, bar.height);
    }
    // The data pointer carries the note as a C string; null or empty draws no text.
    if (const char *text = static_cast<const char *>(data))
        if (*text && iw > 0 && ih > 0)
            LO_Text::draw(r, text, ix, iy, iw, ih, true);
    drawBevel(r, x, y, width, height);
}
