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
    window->startDrawTimer();
    myTimedWindow = window;
    // The fills go first; the image rectangles are put a strip of rows at
    // a time as a blit finishes them, so that the server copies one strip
    // while the next is drawn.
    RE_BaseDisplayImg *display = nullptr;
    bool listed = false;
    std::vector<int> background, backingA, backingB, image;
    auto list = [&]() {
        listed = true;
        // The clip within the display image, its y in image rows from the
        // bottom.
        RE_Rect clipRect = getClip();
        int clip[4];
        clip[2] = std::min(clipRect.width, display->getWidth());
        clip[3] = std::min(clipRect.height, display->getHeight());
        clip[0] = clipRect.x;
        clip[1] = display->getHeight() - clipRect.y - clip[3];
        if (!window->getBlitter().getDrawLists(background, backingA, backingB, image, clip))
            return;
        auto fill = [this](const std::vector<int> &rects) {
            for (size_t i = 0; i + 3 < rects.size(); i += 4)
                fillRectI(rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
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
    };
    // Window rows are the display image's memory rows. A streamed blit
    // calls this on whichever of its threads finished the rows, one call at
    // a time, while this thread waits in the blit.
    auto put = [&](int first, int count) {
        if (!listed)
            list();
        for (size_t i = 0; i + 3 < image.size(); i += 4)
        {
            const int y0 = std::max(image[i + 1], first);
            const int y1 = std::min(image[i + 1] + image[i + 3], first + count);
            if (y0 < y1)
                putImagePart(display, image[i], y0, image[i], y0, image[i + 2], y1 - y0);
        }
        if (RE_Server *server = RE_Server::get())
            server->flush();
    };
    bool streamed = false;
    window->updateDisplayImage([&](int first, int count) {
        streamed = true;
        display = window->getCurrentDisplayImage();
        put(first, count);
    });
    // Up to date already, or not blitted: the display image as it is.
    display = window->getCurrentDisplayImage();
    if (display && !streamed)
        put(0, display->getHeight());
}
