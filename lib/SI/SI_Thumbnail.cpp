/*
 * Draws a row of thumbnails directly as a feel, leaving the frames, the strip image and the
 * copying to an SI_ThumbnailStrip. Placement changes only clear myLayoutValid; the next draw of
 * the open feel works out the areas again before the strip uses them. An image notice marks the
 * strip out of date and posts a refresh, so the image is rebuilt while drawing and not in the
 * message handler. The feel owns the generator, and the strip only points to it.
 */
#include "SI_Thumbnail.h"

#include "IS_Notify.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_AttrCache.h"
#include "LO_RenderStyle.h"
#include "MSG_Handlers.h"
#include "RE_Render.h"
#include "SI_Looks.h"
#include "UT_Color.h"

#include <algorithm>

// The box and frame of the feel's bevel kind in the theme's base
// background colour, through the current render style.
class SI_Thumbnail::BevelFrame : public SI_ThumbnailStrip::Frame
{
public:
    // The style is looked up once, as the frame object lives for a single draw. It may be null:
    // the interior is then the whole box and nothing is painted.
    BevelFrame(const SI_Thumbnail &feel, const UT_Color &background)
        : myFeel(feel), myBackground(background), myStyle(LO_RenderStyle::getCurrent())
    {
    }
    void getInterior(int x, int y, int w, int h, int &ix, int &iy, int &iw, int &ih) override
    {
        int left = 0, bottom = 0, right = 0, top = 0;
        if (myStyle)
            myStyle->getBorders(myFeel.getBevel(), left, bottom, right, top);
        ix = x + left;
        iy = y + top;
        // Borders wider than the box give 0, not a negative size: a width of 10 with borders of 6
        // and 6 would be -2. The strip takes 0 as having no room for thumbnails.
        iw = std::max(0, w - left - right);
        ih = std::max(0, h - top - bottom);
    }
    void drawBox(RE_Render &r, int x, int y, int w, int h) override
    {
        if (!myStyle || w <= 0 || h <= 0)
            return;
        int ix, iy, iw, ih;
        getInterior(x, y, w, h, ix, iy, iw, ih);
        // Only the interior is filled; the bevel is then drawn on the outer rectangle around it.
        if (iw > 0 && ih > 0)
            myStyle->fillBackground(&r, myFeel.getBevel(), ix, iy, iw, ih, myFeel.isEnabled(),
                                    false, false, false, myBackground);
        drawFrame(r, x, y, w, h);
    }
    void drawFrame(RE_Render &r, int x, int y, int w, int h) override
    {
        if (myStyle && w > 1 && h > 1)
            myStyle->drawBevel(&r, myFeel.getBevel(), x, y, w, h, myFeel.isEnabled(), false,
                               false, false, myBackground);
    }

private:
    const SI_Thumbnail &myFeel;
    UT_Color myBackground;
    LO_RenderStyle *myStyle;
};

namespace {

void
themeColors(UT_Color &foreground, UT_Color &background)
{
    // Without a theme both colours keep the values the caller passed in.
    if (LO_AttrCache *theme = LO_AttrCache::get())
    {
        foreground = theme->getColor(LO_AttrCache::BASE_FOREGROUND);
        background = theme->getColor(LO_AttrCache::BASE_BACKGROUND);
    }
}

} // namespace

const MSG_Handlers<SI_Thumbnail> SI_Thumbnail::theHandlers = {
    MSG_Handlers<SI_Thumbnail>::on<&SI_Thumbnail::onImageNotify>(
        IS_Notify::getTable(), IS_Notify::IMAGE_ERROR, IS_Notify::IMAGE_READY),
};

SI_Thumbnail::SI_Thumbnail(bool vertical, int bevel)
    : SI_Container(true, SI_Looks::NONE, nullptr), myBevel(bevel), myStrip(vertical, true)
{
    // The feel draws all of its area itself.
    setTransparent(false);
}

SI_Thumbnail::SI_Thumbnail(bool vertical, int bevel, bool flat, UI_Layout *layout)
    : SI_Container(flat, SI_Looks::NONE, layout), myBevel(bevel), myStrip(vertical, true)
{
    setTransparent(false);
}

SI_Thumbnail::~SI_Thumbnail()
{
    // Done in the destructor's body, while the strip and the feel's address still exist: the strip
    // drops its pointer, then the listener is removed and the generator deleted.
    setGenerator(nullptr);
}

MSG_Message *
SI_Thumbnail::handleMessage(MSG_Message *msg)
{
    // Messages the table does not take reach the container through the fallback.
    return theHandlers.handle(*this, msg, [&] { return SI_Container::handleMessage(msg); });
}

void
SI_Thumbnail::onImageNotify(const IS_Notify &)
{
    myStrip.invalidate();
    refresh(UI_REFRESH_POSTED);
}

void
SI_Thumbnail::setGenerator(IS_ThumbnailGenerator *generator)
{
    // The strip must let go first, because replaceGenerator deletes the old generator and the
    // strip would be left pointing to it. For the current generator neither step does anything.
    if (generator != myOwnedGenerator)
        myStrip.setGenerator(nullptr);
    if (SI_ThumbnailStrip::replaceGenerator(myOwnedGenerator, generator, getAddress()))
        myStrip.setGenerator(generator);
}

void
SI_Thumbnail::invalidatePlacement()
{
    SI_Container::invalidatePlacement();
    myLayoutValid = false;
}

bool
SI_Thumbnail::offsetPlacement(int dx, int dy)
{
    // The areas hold positions as well as sizes, so a plain move puts them out of date too.
    myLayoutValid = false;
    return SI_Container::offsetPlacement(dx, dy);
}

void
SI_Thumbnail::updateAreas()
{
    RE_Rect area, visible;
    SI_ThumbnailStrip::clipToParents(*this, area, visible);
    myStrip.setAreas(area, visible);
}

void
SI_Thumbnail::updateStripImage(RE_Render &)
{
    myStrip.updateStripImage(getScreen());
}

void
SI_Thumbnail::drawThumbnail(RE_Render &r, int, const UT_Color &foreground,
                            const UT_Color &background, int index, int x, int y, int sx, int sy,
                            int w, int h, bool label, bool outline)
{
    myStrip.drawThumbnail(r, foreground, background, index, x, y, sx, sy, w, h, label, outline);
}

void
SI_Thumbnail::draw(RE_Render &r)
{
    if (!isOpen())
        return;
    if (!myLayoutValid)
    {
        updateAreas();
        myLayoutValid = true;
    }
    // A picking pass goes to the container alone; the strip is neither updated nor painted.
    if (r.isPicking())
    {
        SI_Container::draw(r);
        return;
    }
    place(true);
    // In a window of its own the feel starts at 0, 0; otherwise its placed position counts.
    const int x = getOwnWindow() ? 0 : getRawPlacedX();
    const int y = getOwnWindow() ? 0 : getRawPlacedY();
    UT_Color foreground, background;
    themeColors(foreground, background);
    BevelFrame frame(*this, background);
    myStrip.draw(r, frame, x, y, getRawPlacedWidth(), getRawPlacedHeight(), getScreen(),
                 foreground, background);
    // The children come last, so that they lie over the strip.
    drawChildren(r);
}
