/*
 * Draws and drives a small toggle whose open state is held twice, as the selected flag and as an
 * integer value. A press takes the grab; the release flips the flag, writes it to the value and
 * announces the change. A change made to the value elsewhere comes in through valueChanged, which
 * copies it into the flag. Drawing takes the open state from the flag alone, so the flag has to be
 * current before a redraw.
 */
#include "UI_Expander.h"

#include "LO_AttrCache.h"
#include "LO_RenderStyle.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "UI_Event.h"
#include "UI_Value.h"

namespace {

// The theme colour at the index, adjusted for the enabled state.
UT_Color
themeColor(int index, bool enabled)
{
    // Without a theme: a light fill and dark lines.
    float grey = index == LO_AttrCache::BASE_BACKGROUND ? 0.8f : 0.2f;
    UT_Color color(UT_Color::RGB, grey, grey, grey);
    if (LO_AttrCache *cache = LO_AttrCache::get())
        color = cache->getColor(index);
    if (LO_RenderStyle *style = LO_RenderStyle::getCurrent())
    {
        if (index == LO_AttrCache::BASE_BACKGROUND)
            style->adjustBackground(color, enabled, false, false, false);
        else
        {
            // A foreground is adjusted against the background it lies on; without a theme cache
            // the colour itself stands in for that background.
            UT_Color background = color;
            if (LO_AttrCache *cache = LO_AttrCache::get())
                background = cache->getColor(LO_AttrCache::BASE_BACKGROUND);
            style->adjustForeground(color, enabled, false, false, false, background);
        }
    }
    return color;
}

} // namespace

UI_Expander::UI_Expander(int style, int width, int height)
    : UI_Feel(nullptr, width, height), myStyle(style)
{
    setLocateSensitive(true);
    // UI_Feel::valueChanged ignores a feel without this flag, so a changed value would not redraw
    // the expander.
    setValueSensitive(true);
}

UI_Expander::~UI_Expander() = default;

void
UI_Expander::valueChanged(int reason)
{
    // Copied before the base asks for a redraw; 2 or -1 selects just as 1 does.
    if (getValue())
        setSelected(getValue()->getInt() != 0);
    UI_Feel::valueChanged(reason);
}

void
UI_Expander::getNaturalSize(int &width, int &height)
{
    width = 16;
    height = 16;
}

void
UI_Expander::enter(RE_Event &event)
{
    if (getValue())
        UI_Feel::enter(event);
}

void
UI_Expander::leftPress(RE_Event &)
{
    cancelHelpTag();
    setGrab(true);
}

void
UI_Expander::leftRelease(RE_Event &)
{
    // The grab goes first, so that a release outside, which returns below without flipping, does
    // not leave it held.
    if (getGrabFeel() == this)
        setGrab(false);
    if (!isLocated())
        return;
    setSelected(!isSelected());
    if (UI_Value *value = getValue())
    {
        value->setInt(isSelected() ? 1 : 0);
        value->changed(this, UI_VALUE_CHANGED);
    }
    // Asked for apart from the value, so that an expander without one is redrawn too.
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Expander::setStyle(int style)
{
    myStyle = style;
    setLayoutValidUp(false);
}

void
UI_Expander::setContinues(bool on)
{
    myContinues = on;
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
UI_Expander::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    // The raw getters below do not place the feel, so the rectangle is brought up to date here. In
    // a window of its own the drawing starts at 0, 0.
    place(true);
    int x = getOwnWindow() ? 0 : getRawPlacedX();
    int y = getOwnWindow() ? 0 : getRawPlacedY();
    int width = getRawPlacedWidth(), height = getRawPlacedHeight();
    bool enabled = isEnabled();
    UT_Color first = themeColor(LO_AttrCache::BASE_BACKGROUND, enabled);
    UT_Color second = themeColor(LO_AttrCache::BASE_FOREGROUND, enabled);
    LO_RenderStyle *style = LO_RenderStyle::getCurrent();

    if (getValue() && isLocated() && enabled && style)
        style->fillBackground(&r, 0, x, y, width, height, enabled, false, true, false,
                              first);
    // With x and y at 0 the open triangle has the corners (3, 4), (13, 4) and (8, 9), the closed
    // one (7, 3), (7, 13) and (12, 8). Without a value this style draws nothing.
    if (myStyle == ARROW && getValue())
    {
        int px[3], py[3];
        if (isSelected())
        {
            px[0] = x + 3, py[0] = y + 4;
            px[1] = x + 13, py[1] = y + 4;
            px[2] = x + 8, py[2] = y + 9;
        }
        else
        {
            px[0] = x + 7, py[0] = y + 3;
            px[1] = x + 7, py[1] = y + 13;
            px[2] = x + 12, py[2] = y + 8;
        }
        r.pushColor(first);
        r.beginPolygon(true);
        for (int i = 0; i < 3; ++i)
            r.vertexI(px[i], py[i]);
        r.endPolygon();
        r.popColor();
        r.pushColor(second);
        r.beginPolygonOutline();
        for (int i = 0; i < 3; ++i)
            r.vertexI(px[i], py[i]);
        r.endPolygon();
        r.popColor();
    }
    else if (myStyle == TREE)
    {
        int end = myContinues ? y + height : y + 6;
        r.pushColor(second);
        r.pushLineStyle(3);
        r.drawLineI(x + 6, y, x + 6, end);
        r.drawLineI(x + 6, end - 1, x + width, end - 1);
        r.popLineStyle();
        // Without a value only the connector shows. The horizontal stroke is drawn in both states;
        // the vertical one turns the minus into a plus while closed.
        if (getValue())
        {
            UT_Color fill = first;
            LO_RenderStyle::fillRect(&r, x + 2, y + 3, 8, 8, fill);
            LO_RenderStyle::drawRect(&r, x + 2, y + 3, 8, 8, second);
            r.drawLineI(x + 4, y + 7, x + 9, y + 7);
            if (!isSelected())
                r.drawLineI(x + 6, y + 5, x + 6, y + 10);
        }
        r.popColor();
    }
}
