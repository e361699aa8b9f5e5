/*
 * Collects the ready thumbnails of the visible frames in one image and draws the row or column of
 * frames from it. setAreas determines the visible range, updateStripImage fills the image and
 * notes in myFilled which frames got a picture, and draw copies the parts to the window through
 * drawThumbnail. myStripValid says whether the image still fits the generator, the frames and the
 * range; changes to these clear it, and the next draw rebuilds. The generator belongs to the feel
 * or container using the strip, which must clear the pointer here before deleting it.
 */
#include "SI_ThumbnailStrip.h"

#include "IM_Img.h"
#include "IM_Region.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_AttrCache.h"
#include "LO_RenderStyle.h"
#include "MSG_Address.h"
#include "RE_DisplayImg.h"
#include "RE_Font.h"
#include "RE_ImageBlit.h"
#include "RE_Render.h"
#include "UI_Feel.h"
#include "UT_CharString.h"
#include "UT_Color.h"
#include "UT_UserTime.h"

#include <algorithm>

SI_ThumbnailStrip::SI_ThumbnailStrip(bool vertical, bool showLabels)
    : myBlitter(new RE_ImageBlit), myVertical(vertical), myShowLabels(showLabels)
{
}

SI_ThumbnailStrip::~SI_ThumbnailStrip()
{
    deleteStripImage();
    delete myBlitter;
}

// The flags in myFilled describe parts of the image and go with it. myStripValid is left to the
// caller, since having no image can be the right result.
void
SI_ThumbnailStrip::deleteStripImage()
{
    delete myStripImage;
    myStripImage = nullptr;
    myFilled.clear();
}

bool
SI_ThumbnailStrip::replaceGenerator(IS_ThumbnailGenerator *&owned,
                                    IS_ThumbnailGenerator *generator,
                                    const MSG_Address &listener)
{
    // Passing the current generator must stop here, or it would be deleted and then kept. True
    // tells the caller to hand the new one to its strip.
    if (generator == owned)
        return false;
    if (owned)
    {
        owned->removeListener(listener);
        delete owned;
    }
    owned = generator;
    if (generator)
        generator->addListener(listener);
    return true;
}

void
SI_ThumbnailStrip::setGenerator(IS_ThumbnailGenerator *generator)
{
    if (generator == myGenerator)
        return;
    // Only the pointer changes; the old image stays until the next update or change of areas.
    myGenerator = generator;
    myStripValid = false;
}

void
SI_ThumbnailStrip::clearFrames()
{
    myFrames.clear();
    myStripValid = false;
}

void
SI_ThumbnailStrip::addFrame(const UT_Frame &frame)
{
    myFrames.push_back(frame);
    myStripValid = false;
}

void
SI_ThumbnailStrip::setDisplayMode(int mode)
{
    if (mode != myDisplayMode)
        myStripValid = false;
    myDisplayMode = mode;
}

void
SI_ThumbnailStrip::getThumbnailSize(int &w, int &h) const
{
    w = h = 0;
    if (myGenerator)
        myGenerator->getThumbnailSize(w, h);
}

void
SI_ThumbnailStrip::getStripSize(int &w, int &h) const
{
    int tw, th;
    getThumbnailSize(tw, th);
    // Counts all frames, not just the visible ones: five of 80 by 60 give 400 by 60 in a row and
    // 80 by 300 in a column.
    int n = getFrameCount();
    w = myVertical ? tw : tw * n;
    h = myVertical ? th * n : th;
}

// Frames are skipped from the front while they end before the visible
// area, and from the back while they start after it; a frame that only
// touches the visible area's edge is not visible.
void
SI_ThumbnailStrip::computeVisible(int &first, int &count) const
{
    first = 0;
    count = getFrameCount();
    // Without a generator there is no thumbnail size to cut by, so all frames count as visible.
    if (count == 0 || !myGenerator)
        return;
    if (myVisibleArea.width <= 0 || myVisibleArea.height <= 0)
    {
        count = 0;
        return;
    }
    int tw, th;
    myGenerator->getThumbnailSize(tw, th);
    const int step = myVertical ? th : tw;
    // Positions are 64 bits wide so that step times count cannot overflow an int in a long strip.
    long long p = myVertical ? myArea.y : myArea.x;
    const long long start = myVertical ? myVisibleArea.y : myVisibleArea.x;
    const long long end = start + (myVertical ? myVisibleArea.height : myVisibleArea.width);
    // With 10 frames of 80 from 0 and a visible part from 160 to 400, this loop drops frames 0 and
    // 1, the second because it ends exactly at 160. The next loop lowers the count from 8 to 3,
    // leaving frames 2, 3 and 4.
    while (count > 0 && p + step <= start)
    {
        ++first;
        --count;
        p += step;
    }
    while (count > 0 && p + (long long)step * count - step >= end)
        --count;
    // An empty range is reported as 0, 0 and not with a first frame past the end.
    if (count == 0)
        first = 0;
}

void
SI_ThumbnailStrip::getVisibleFrames(int &first, int &count) const
{
    computeVisible(first, count);
}

void
SI_ThumbnailStrip::setAreas(const RE_Rect &area, const RE_Rect &visible)
{
    myArea = area;
    myVisibleArea = visible;
    int first, count;
    computeVisible(first, count);
    // Another count needs an image of another size, so the old one goes. When only the first frame
    // differs, the image can stay and be filled anew.
    if (count != myVisibleCount)
    {
        deleteStripImage();
        myStripValid = false;
    }
    else if (first != myFirstVisible)
        myStripValid = false;
    myFirstVisible = first;
    myVisibleCount = count;
    int tw, th;
    getThumbnailSize(tw, th);
    // The thumbnail size can change while the count does not, so the image is measured as well.
    if (myStripImage &&
        (myStripImage->getWidth() != (myVertical ? tw : tw * count) ||
         myStripImage->getHeight() != (myVertical ? th * count : th)))
    {
        deleteStripImage();
        myStripValid = false;
    }
}

void
SI_ThumbnailStrip::updateStripImage(int screen)
{
    if (myStripValid)
        return;
    // The strip stays invalid here, so each draw comes back to this test until there is a
    // generator.
    if (!myBlitter || !myGenerator)
    {
        deleteStripImage();
        return;
    }
    int first, count, tw, th;
    computeVisible(first, count);
    myGenerator->getThumbnailSize(tw, th);
    // Nothing to convert. The strip counts as valid without an image, which keeps later draws from
    // trying again until something changes.
    if (myFrames.empty() || myDisplayMode == 2 || myVisibleArea.width <= 0 ||
        myVisibleArea.height <= 0 || count == 0 || tw <= 0 || th <= 0)
    {
        deleteStripImage();
        myStripValid = true;
        return;
    }
    const int sw = myVertical ? tw : tw * count;
    const int sh = myVertical ? th * count : th;
    if (myStripImage && (myStripImage->getWidth() != sw || myStripImage->getHeight() != sh))
        deleteStripImage();
    if (!myStripImage)
    {
        myStripImage = RE_BaseDisplayImg::create(sw, sh, screen);
        // A failed creation leaves the strip invalid, and the next draw tries again.
        if (!myStripImage)
            return;
    }
    // A reused image may still hold pictures of other frames; clearing all flags keeps those from
    // being shown.
    myFilled.assign(size_t(count), false);
    for (int i = 0; i < count; ++i)
    {
        IM_Img *image = nullptr;
        UT_CharString error;
        // A frame that is not ready keeps its flag false, and the others go on.
        if (!myGenerator->getThumbnail(image, error, myFrames[size_t(first + i)]) || !image)
            continue;
        // Display coordinates grow upward: the first frame of a vertical
        // strip is its top one.
        const int px = myVertical ? 0 : i * tw;
        // With three visible frames 60 high, py is 120, 60 and 0.
        const int py = myVertical ? (count - 1 - i) * th : 0;
        // The picture's window is moved by the same px and py as place, so that both lie in the
        // strip's coordinates.
        IM_Region window = image->getWindow();
        window.setX(window.getX() + px);
        window.setY(window.getY() + py);
        image->setWindow(window);
        const IM_Region place(tw, th, px, py);
        if (myBlitter->blit(myStripImage, image, place, nullptr, IM_Region(), &place))
            myFilled[size_t(i)] = true;
        delete image;
    }
    // Valid even with frames missing: a later image notice makes the owner invalidate the strip,
    // and the next draw fills them in.
    myStripValid = true;
}

void
SI_ThumbnailStrip::getLabel(int index, UT_CharString &out) const
{
    out.clear();
    if (index >= 0 && index < getFrameCount())
        UT_UserTime::formatFrame(myTimeFormat, myFrames[size_t(index)], out);
}

void
SI_ThumbnailStrip::drawLabel(RE_Render &r, const UT_Color &foreground,
                             const UT_Color &background, int index, int x, int y, int w, int h)
{
    LO_AttrCache *theme = LO_AttrCache::get();
    // Without a theme or its base font there is no label.
    RE_Font *font = theme ? theme->getFont(LO_AttrCache::BASE_FONT) : nullptr;
    if (!font)
        return;
    UT_CharString text;
    getLabel(index, text);
    if (!text.buffer())
        return;
    RE_Font *previous = r.getCurrentFont();
    r.setFont(font);
    const int textWidth = font->getStringWidth(text.buffer());
    const int ascent = font->getAscent();
    r.pushColor(background);
    // The background box ends one pixel before the right edge: with x 0, w 80 and a text 30 wide
    // it covers 49 up to 79.
    r.fillRectI(x + w - textWidth - 1, y + h - ascent - 2, textWidth,
                ascent + font->getDescent() - 1);
    r.setColor(foreground);
    r.drawText(5, x + 1, y, w - 2, h - 2, text.buffer());
    r.popColor();
    r.setFont(previous);
}

void
SI_ThumbnailStrip::drawThumbnail(RE_Render &r, const UT_Color &foreground,
                                 const UT_Color &background, int index, int x, int y, int sx,
                                 int sy, int w, int h, bool label, bool outline)
{
    if (myFrames.empty() || index < 0 || index >= getFrameCount())
        return;
    if (myGenerator)
    {
        int first, count;
        computeVisible(first, count);
        // A frame outside the visible range gets no picture, outline or label.
        if (index < first || index >= first + count)
            return;
        IM_Img *image = nullptr;
        UT_CharString error;
        const int place = index - first;
        // A picture only where the strip was filled for the frame: a frame
        // that became ready after the strip was made waits for the next.
        if (myGenerator->getThumbnail(image, error, myFrames[size_t(index)]) && image &&
            myStripImage && size_t(place) < myFilled.size() && myFilled[size_t(place)])
        {
            // The image starts at the first visible frame, so the offset counts from there: with
            // first 2 and w 80, frame 4 is found at 160.
            int px = (myVertical ? 0 : place * w) + sx;
            int py = (myVertical ? place * h : 0) + sy;
            // The copy is cut to what the image holds. If nothing is left, the outline is drawn
            // instead.
            int cw = std::min(w, myStripImage->getWidth() - px);
            int ch = std::min(h, myStripImage->getHeight() - py);
            if (px >= 0 && py >= 0 && cw > 0 && ch > 0)
            {
                r.putImagePart(myStripImage, px, py, x, y, cw, ch);
                // The picture takes the place of the outline; the label is still drawn over it.
                outline = false;
            }
        }
        // The picture was fetched only to learn whether the frame is ready; the pixels shown come
        // from the strip image.
        delete image;
    }
    if (outline)
        LO_RenderStyle::drawRect(&r, x, y, w, h, foreground);
    if (label)
        drawLabel(r, foreground, background, index, x, y, w, h);
}

void
SI_ThumbnailStrip::draw(RE_Render &r, Frame &frame, int x, int y, int w, int h, int screen,
                        const UT_Color &foreground, const UT_Color &background)
{
    int ix, iy, iw, ih;
    frame.getInterior(x, y, w, h, ix, iy, iw, ih);
    if (iw <= 0 || ih <= 0)
    {
        frame.drawBox(r, x, y, w, h);
        return;
    }
    updateStripImage(screen);
    // Without an image just the box is drawn, with no outlines or labels, as in display mode 2.
    if (!myStripImage)
    {
        frame.drawBox(r, x, y, w, h);
        return;
    }
    int tw, th, sw, sh;
    getThumbnailSize(tw, th);
    getStripSize(sw, sh);
    // Centred; a strip larger than the interior starts before it.
    const int ox = (iw - sw) / 2;
    // An interior of 300 and a strip of 400 give -50, so the clip below cuts 50 at each end.
    const int oy = (ih - sh) / 2;
    if (sw < iw || sh < ih)
        frame.drawBox(r, x, y, w, h);
    // Keeps thumbnails and labels off the frame's borders.
    r.pushClip(ix, iy, iw, ih);
    int px = ix + ox, py = iy + oy;
    // Goes through all frames to keep the positions right; drawThumbnail skips those out of sight.
    for (int i = 0; i < getFrameCount(); ++i)
    {
        drawThumbnail(r, foreground, background, i, px, py, 0, 0, tw, th, myShowLabels, true);
        if (myVertical)
            py += th;
        else
            px += tw;
    }
    r.popClip();
    // The frame lies outside the interior, so it can only be drawn once the clip is gone.
    frame.drawFrame(r, x, y, w, h);
}

bool
SI_ThumbnailStrip::clipToParents(UI_Feel &feel, RE_Rect &area, RE_Rect &visible)
{
    const bool own = feel.getOwnWindow() != nullptr;
    area = RE_Rect{own ? 0 : feel.getPlacedX(), own ? 0 : feel.getPlacedY(),
                   feel.getPlacedWidth(), feel.getPlacedHeight()};
    if (feel.getVisibleRect(visible))
        return true;
    // A feel that cannot be seen gets an empty visible part at its own origin, for which
    // computeVisible finds no frames. The callers pass it on without testing the result, so it
    // must be set in this case too.
    visible = RE_Rect{area.x, area.y, 0, 0};
    return false;
}
