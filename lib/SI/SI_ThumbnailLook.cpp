/*
 * Fits the thumbnail strip to the interface of a look. draw collects the theme's colours and the
 * window's screen, then lets the strip do the work; the strip calls back through LookFrame for the
 * interior, the box and the bevel.
 */
#include "SI_ThumbnailLook.h"

#include "LO_AttrCache.h"
#include "RE_Render.h"
#include "RE_BaseWindow.h"
#include "UT_Color.h"

// The look's own box (its background and bevel) and bevel.
class SI_ThumbnailLook::LookFrame : public SI_ThumbnailStrip::Frame
{
public:
    explicit LookFrame(SI_ThumbnailLook &look) : myLook(look) {}
    void getInterior(int x, int y, int w, int h, int &ix, int &iy, int &iw, int &ih) override
    {
        myLook.getInterior(x, y, w, h, ix, iy, iw, ih);
    }
    void drawBox(RE_Render &r, int x, int y, int w, int h) override
    {
        // The call names LO_Look on purpose: the virtual draw would lead back to the strip and
        // from there to this method without end.
        myLook.LO_Look::draw(&r, x, y, w, h, nullptr);
    }
    void drawFrame(RE_Render &r, int x, int y, int w, int h) override
    {
        myLook.drawBevel(&r, x, y, w, h);
    }

private:
    SI_ThumbnailLook &myLook;
};

SI_ThumbnailLook::SI_ThumbnailLook(bool vertical, LO_Attributes *attributes, unsigned kind)
    : LO_Look(attributes, kind), myStrip(vertical, false)
{
}

SI_ThumbnailLook::~SI_ThumbnailLook() = default;

void
SI_ThumbnailLook::getNaturalSize(int &width, int &height)
{
    // Three frames of 80 by 60 in a row with borders of 2 give 244 by 64. With a generator but no
    // frames, the strip's length is 0 and only the borders remain in that direction.
    width = height = 1;
    if (getGenerator())
        myStrip.getStripSize(width, height);
    int left, bottom, right, top;
    getBorders(left, bottom, right, top);
    width += left + right;
    height += top + bottom;
}

void
SI_ThumbnailLook::draw(RE_Render *r, int x, int y, int width, int height, void *)
{
    if (!r)
        return;
    UT_Color foreground, background;
    if (LO_AttrCache *theme = LO_AttrCache::get())
    {
        foreground = theme->getColor(LO_AttrCache::BASE_FOREGROUND);
        background = theme->getColor(LO_AttrCache::BASE_BACKGROUND);
    }
    // Without a window the screen is passed as -1.
    const int screen = r->getWindow() ? r->getWindow()->getScreen() : -1;
    LookFrame frame(*this);
    myStrip.draw(*r, frame, x, y, width, height, screen, foreground, background);
}
