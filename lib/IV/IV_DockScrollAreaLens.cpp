// The canvas's MagniZoom lens: a square of "MagniZoom Size" pixels round
// the pointer showing the images "MagniZoom Factor" times larger, through a
// blitter of its own with the main blitter's channels and wipe.

#include "IV_DockScrollArea.h"

#include "LO_Attributes.h"
#include "LO_AttributesList.h"
#include "LO_RenderStyle.h"

#include "IV_Settings.h"
#include "IV_State.h"
#include "RE_DisplayImg.h"
#include "RE_ImageBlit.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"

#include <cmath>
#include <vector>

namespace {

// The lens's zoom on one axis: the main zoom times the factor.
int
lensZoom(int zoom, int factor)
{
    double scale = zoom >= 1 ? double(zoom) : 1.0 / double(-zoom);
    double p = scale * double(factor);
    int z = p >= 1.0 ? int(std::floor(p + 0.5)) : -int(std::floor(1.0 / p + 0.5));
    return z == 0 || z == -1 ? 1 : z;
}

} // namespace

void
IV_DockScrollArea::dropLens()
{
    delete myLensImage;
    myLensImage = nullptr;
    delete myLensBlit;
    myLensBlit = nullptr;
    myLensStale = true;
}

void
IV_DockScrollArea::lensPlace(int &x, int &y, int &size)
{
    IV_Settings *settings = IV_Settings::get();
    size = settings ? settings->getMagniZoomSize() : 0;
    int mx, my;
    myState->getMousePosition(mx, my);
    myState->imageToViewer(mx, my, true);
    x = mx - size / 2;
    y = my - size / 2;
}

void
IV_DockScrollArea::renderLens()
{
    RE_ImageWindow *window = getImageWindow();
    IV_Settings *settings = IV_Settings::get();
    if (!myState || !window || !settings)
        return;
    if (myLensImage && myLensBlit && !myLensStale)
        return;
    int lx, ly, size;
    lensPlace(lx, ly, size);
    if (size < 1)
        return;
    const int factor = std::max(1, settings->getMagniZoomFactor());
    if (!myLensBlit)
        myLensBlit = new RE_ImageBlit;
    if (!myLensImage)
        myLensImage = RE_BaseDisplayImg::create(size, size, window->getXScreen());
    if (!myLensImage)
        return;

    const RE_ImageBlit &main = window->getBlitter();
    myLensBlit->setChannelA(main.getChannelA());
    myLensBlit->setChannelB(main.getChannelB());
    myLensBlit->setLuminanceTypeA(main.getLuminanceTypeA());
    myLensBlit->setLuminanceTypeB(main.getLuminanceTypeB());
    myLensBlit->setWipeType(main.getWipeType());
    myLensBlit->setWipeAmount(main.getWipeAmount());
    myLensBlit->setBackgroundColor(main.getBackgroundColor());
    int mx = lx + size / 2, my = ly + size / 2;
    if (main.getWipeType() == 7)
    {
        int x, y, w, h;
        main.getWipeRegion(x, y, w, h);
        myLensBlit->setWipeRegion((x - mx) * factor + mx - lx, (y - my) * factor + my - ly,
                                  w * factor, h * factor);
    }
    // The main pan scaled about the pointer, in the lens's own pixels.
    int px = main.getPanX(), py = main.getPanY();
    int panX = int(std::floor(double(px - mx) * factor + mx + 0.5)) + factor / 2 - lx;
    int panY = int(std::floor(double(py - my) * factor + my + 0.5)) + factor / 2 - ly;
    myLensBlit->setPan(panX, panY);
    myLensBlit->setZoom(lensZoom(main.getZoomX(), factor), lensZoom(main.getZoomY(), factor));
    if (myLensBlit->blit(myLensImage, window->getImageA(), window->getFrameA(),
                         window->getImageB(), window->getFrameB(), nullptr))
        myLensStale = false;
}

void
IV_DockScrollArea::drawLens(RE_Render &r)
{
    renderLens();
    // A lens not blitted afresh may refer to images the window let go.
    if (!myLensImage || !myLensBlit || myLensStale)
        return;
    int lx, ly, size;
    lensPlace(lx, ly, size);
    int width, height;
    canvasSize(width, height);
    // Window pixels: the lens's top row.
    const int x = lx, y = height - (ly + size);
    RE_Rect clip = r.getClip();
    if (clip.width > 0 && clip.height > 0 &&
        (x >= clip.x + clip.width || y >= clip.y + clip.height || x + size <= clip.x ||
         y + size <= clip.y))
        return;

    std::vector<int> background, backingA, backingB, image;
    const int area[4] = {0, 0, size, size};
    myLensBlit->getDrawLists(background, backingA, backingB, image, area);
    auto fill = [&](const std::vector<int> &rects, const UT_Color &color) {
        r.pushColor(color);
        for (size_t i = 0; i + 3 < rects.size(); i += 4)
            r.fillRectI(x + rects[i], y + rects[i + 1], rects[i + 2], rects[i + 3]);
        r.popColor();
    };
    UT_Color a, b;
    myLensBlit->getBackingColorA(a);
    myLensBlit->getBackingColorB(b);
    fill(background, myLensBlit->getBackgroundColor());
    fill(backingA, a);
    fill(backingB, b);
    for (size_t i = 0; i + 3 < image.size(); i += 4)
        r.putImagePart(myLensImage, image[i], image[i + 1], x + image[i], y + image[i + 1],
                       image[i + 2], image[i + 3]);

    // The frame round the lens: the raised one-pixel frame of the current
    // style in the panel's colour (a plain outline without a style).
    UT_Color panel(UT_Color::RGB, 0.6f, 0.6f, 0.6f);
    if (LO_AttributesList *list = LO_AttributesList::get())
        if (LO_Attributes *attrs = list->getAttributes(0))
            panel = attrs->getBackground();
    r.pushColor(panel);
    if (LO_RenderStyle *style = LO_RenderStyle::getCurrent())
        style->drawBevel(&r, 6, x - 1, y - 1, size + 2, size + 2, true, false, false, false,
                         panel);
    else
        r.drawRectI(x - 1, y - 1, size + 1, size + 1);
    r.popColor();

    // The overlays again, magnified, clipped to the lens.
    r.pushClip(x, y, size, size);
    myState->setMagnifying(true);
    UI_ScrollInfinite::draw(r);
    myState->setMagnifying(false);
    r.popClip();
}
