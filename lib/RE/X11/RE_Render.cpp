#include "RE_Render.h"

#include "RE_DisplayImg.h"
#include "RE_ImageWindow.h"
#include "RE_Server.h"
#include "RE_XLib.h"

#include <algorithm>
#include <vector>

namespace {
RE_Render *theRender = nullptr;
}

bool
RE_Render::start()
{
    if (!theRender)
        theRender = new RE_Render();
    return theRender != nullptr;
}

void
RE_Render::stop()
{
    delete theRender;
    theRender = nullptr;
}

RE_Render *
RE_Render::get()
{
    return theRender;
}

RE_Font *
RE_Render::getFont(const char *name)
{
    RE_Server *server = RE_Server::get();
    return server ? server->getFont(name) : nullptr;
}

RE_Render::~RE_Render() = default;

bool
RE_Render::begin(RE_BaseWindow *window, const RE_Rect &rect, bool includeInferiors)
{
    if (!RE_FloatRender::begin(window, rect, includeInferiors))
        return false;
    myTimedWindow = nullptr;
    int type = window->getType();
    if (type == 3 || type == 9)
        if (auto *image = dynamic_cast<RE_ImageWindow *>(window))
            paintImageWindow(image);
    return true;
}

void
RE_Render::end()
{
    if (myTimedWindow && !isPicking())
    {
        myTimedWindow->stopDrawTimer();
        myTimedWindow = nullptr;
    }
    RE_FloatRender::end();
}

void
RE_Render::paintImageWindow(RE_ImageWindow *window)
{
    RE_BaseDisplayImg *display = window->getDisplayImage();
    window->startDrawTimer();
    myTimedWindow = window;
    if (!display)
        return;
    // The clip within the display image, its y in image rows from the bottom.
    RE_Rect clipRect = getClip();
    int clip[4];
    clip[2] = std::min(clipRect.width, display->getWidth());
    clip[3] = std::min(clipRect.height, display->getHeight());
    clip[0] = clipRect.x;
    clip[1] = display->getHeight() - clipRect.y - clip[3];
    std::vector<int> background, backingA, backingB, image;
    if (!window->getDrawLists(background, backingA, backingB, image, clip))
        return;
    auto fill = [this](const std::vector<int> &list) {
        for (size_t i = 0; i + 3 < list.size(); i += 4)
            fillRectI(list[i], list[i + 1], list[i + 2], list[i + 3]);
    };
    pushColor(window->getBackgroundColor());
    fill(background);
    UT_Color color;
    window->getBackingColorA(color);
    setColor(color);
    fill(backingA);
    window->getBackingColorB(color);
    setColor(color);
    fill(backingB);
    popColor();
    for (size_t i = 0; i + 3 < image.size(); i += 4)
        putImagePart(display, image[i], image[i + 1], image[i], image[i + 1], image[i + 2],
                     image[i + 3]);
}
