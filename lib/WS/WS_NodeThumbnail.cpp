// A tile's thumbnail: the picture of the node's image at the project's
// current sample, made by a thumbnail generator over the node's image and
// shown below the name, left of the outputs, at zoom 1.

#include "WS_Node.h"

#include "COPUI_ImgSource.h"
#include "IM_Context.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_AttrCache.h"
#include "LO_Icon.h"
#include "LO_IconDescription.h"
#include "LO_RenderStyle.h"
#include "OP_Node.h"
#include "PJ_Project.h"
#include "RE_Font.h"
#include "RE_Icon.h"
#include "RE_Render.h"
#include "WS_AttributesList.h"
#include "WS_Network.h"
#include "WS_Preferences.h"
#include "WS_State.h"

#include <algorithm>

typedef WS_TileGeometry G;

G::Rect
WS_Node::pictureArea(const G::Rect &interior) const
{
    WS_Preferences::Sizes s;
    const int fontSize = myNetwork ? myNetwork->getNameFontSize() : s.nodeH;
    LO_AttrCache *cache = LO_AttrCache::get();
    const RE_Font *font = cache ? cache->getScaledFont(fontSize) : nullptr;
    WS_State *state = myNetwork ? myNetwork->getState() : nullptr;
    const int strip = !state || state->getShowStates()
                          ? (myNetwork ? myNetwork->getStateMarkSize() : 6)
                          : 0;
    const int column = myNetwork ? myNetwork->getOutputWidth() : 10;
    return G::pictureArea(interior, column, font ? font->getHeight() : 0, strip);
}

void
WS_Node::getThumbnailRoom(int &width, int &height) const
{
    width = height = 0;
    if (!myNode)
        return;
    // The unzoomed tile: thumbnails show at zoom 1 only.
    const G::Rect body = G::body(computeRect());
    int left = BORDER, bottom = BORDER, right = BORDER, top = BORDER;
    if (const LO_RenderStyle *style = LO_RenderStyle::getCurrent())
        style->getBorders(BEVEL, left, bottom, right, top);
    const G::Rect in{body.x + left, body.y + top, body.width - left - right,
                     body.height - top - bottom};
    const G::Rect area = pictureArea(in);
    width = area.width;
    height = area.height;
    // The thumbnail takes the place of the type's icon: the size of the
    // largest of the icon's pictures (as the render style measures an icon
    // in any colour), within the area. A type without an icon, or whose
    // icon has no pictures, leaves the area. The icon look's own pictures
    // are read rather than the style's cache, whose entries would outlive
    // the icon catalogue's descriptions at shut-down.
    if (myIcon)
    {
        int iw = 0, ih = 0;
        for (int state = 0; state < LO_IconDescription::NUM_STATES; ++state)
            if (const RE_Icon *icon = myIcon->getIcon(state))
            {
                iw = std::max(iw, icon->getWidth());
                ih = std::max(ih, icon->getHeight());
            }
        if (iw > 0 && ih > 0)
        {
            width = std::min(width, iw);
            height = std::min(height, ih);
        }
    }
}

void
WS_Node::updateThumbnail()
{
    int width = 0, height = 0;
    if (myNode && myNode->isThumbnail())
        getThumbnailRoom(width, height);
    if (width <= 0 || height <= 0)
    {
        if (getGenerator())
        {
            setGenerator(nullptr);
            clearFrames();
            if (isOpen())
                refresh(UI_REFRESH_POSTED);
        }
        return;
    }
    IS_ThumbnailGenerator *generator = getGenerator();
    if (!generator)
    {
        generator = new IS_ThumbnailGenerator();
        generator->setSource(new COPUI_ImgSource(myNode));
        setGenerator(generator);
    }
    int tw = 0, th = 0;
    generator->getThumbnailSize(tw, th);
    if (tw != width || th != height)
        generator->setThumbnailSize(width, height);
    PJ_Project *project = myNetwork ? myNetwork->getProject() : nullptr;
    const UT_Frame frame = project ? project->getCurrentSample() : UT_Frame();
    generator->setContext(IM_Context(frame));
    // One frame: the current sample's.
    clearFrames();
    addFrame(frame);
    getStrip().invalidate();
    if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

void
WS_Node::refreshThumbnail()
{
    if (myNode && getGenerator())
        updateThumbnail();
    else if (isOpen())
        refresh(UI_REFRESH_POSTED);
}

bool
WS_Node::drawThumbnailIn(RE_Render &r, const G::Rect &area)
{
    IS_ThumbnailGenerator *generator = getGenerator();
    if (!generator || getFrameCount() == 0 || area.width <= 0 || area.height <= 0)
        return false;
    int tw = 0, th = 0;
    generator->getThumbnailSize(tw, th);
    if (tw <= 0 || th <= 0)
        return false;
    const G::Rect at = G::centred(area, std::min(tw, area.width), std::min(th, area.height));
    const RE_Rect place{at.x, at.y, tw, th};
    getStrip().setAreas(place, place);
    updateStripImage(r);
    // Until the picture is ready its place shows as an outline.
    WS_AttributesList *list = WS_AttributesList::get();
    const UT_Color outline = list ? list->getTextColor() : myTextColor;
    drawThumbnail(r, BEVEL, outline, myBodyColor, 0, at.x, at.y, 0, 0, at.width, at.height,
                  false, true);
    return true;
}
