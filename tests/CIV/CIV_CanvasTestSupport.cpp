/*
 * Works the viewer's canvas through a live X server and reads its pixels back. Pointer moves and
 * button presses are given to the server, which sends them back as ordinary events, and pump
 * delivers those to the widgets. shot repaints the canvas and returns its pixels, among which near
 * looks for a value made by pixelOf. A window must be open first, since the methods reach the
 * canvas through the dock.
 */
#include "CIV_CanvasTestSupport.h"

#include "COPUI_Request.h"
#include "RE_ImageWindow.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UT_Color.h"

#include <X11/extensions/XTest.h>

#include <cstdlib>

const char *
CIV_CanvasFixture::displayName() const
{
    const char *input = std::getenv("VONK_TEST_DISPLAY_INPUT");
    return input ? input : CIV_WindowFixture::displayName();
}

void
CIV_CanvasFixture::TearDown()
{
    // Taken back before the base teardown: a recorder local to the test body is gone by now, and
    // closing the dock could still make requests.
    COPUI_Request::setRecorder(nullptr);
    CIV_WindowFixture::TearDown();
}

void
CIV_CanvasFixture::pump()
{
    // Handling an event can post messages and a message can cause further events, so one round
    // might leave some waiting.
    for (int i = 0; i < 5; ++i)
    {
        RE_Server::get()->processEvents();
        dispatch();
    }
}

unsigned long
CIV_CanvasFixture::canvasWindow() const
{
    RE_ImageWindow *window = dock->getCanvas()->getImageWindow();
    return window ? window->getXWindow() : 0;
}

std::vector<unsigned long>
CIV_CanvasFixture::shot(int &w, int &h)
{
    Display *d = RE_Server::get()->getDisplay();
    IV_DockScrollArea *canvas = dock->getCanvas();
    for (int i = 0; i < 3; ++i)
    {
        pump();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        XSync(d, False);
    }
    w = canvas->getRawPlacedWidth();
    h = canvas->getRawPlacedHeight();
    return readBack(d, canvasWindow(), w, h);
}

void
CIV_CanvasFixture::moveTo(int x, int y)
{
    Display *d = RE_Server::get()->getDisplay();
    int rx = 0, ry = 0;
    ::Window child = 0;
    // XTest places the pointer in root window coordinates, so the canvas pixel is translated
    // first.
    XTranslateCoordinates(d, canvasWindow(), DefaultRootWindow(d), x, y, &rx, &ry, &child);
    XTestFakeMotionEvent(d, -1, rx, ry, 0);
    XSync(d, False);
    pump();
}

void
CIV_CanvasFixture::button(bool down)
{
    Display *d = RE_Server::get()->getDisplay();
    XTestFakeButtonEvent(d, 1, down ? True : False, 0);
    XSync(d, False);
    pump();
}

bool
CIV_CanvasFixture::near(const std::vector<unsigned long> &px, int w, int h, int x, int y,
                        unsigned long colour)
{
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
        {
            const int u = x + dx, v = y + dy;
            // Rows follow one another, so with w = 10 the pixel (1, 2) is entry 21. The mask drops
            // bits above the 24 of the colour.
            if (u >= 0 && v >= 0 && u < w && v < h && (px[size_t(v * w + u)] & 0xffffff) == colour)
                return true;
        }
    return false;
}

unsigned long
CIV_CanvasFixture::pixelOf(const UT_Color &colour)
{
    UT_Color c(colour);
    c.setType(UT_Color::RGB);
    // Adding 0.5 rounds to the nearest step: 0.5 becomes 128, so (1, 0.5, 0) gives 0xff8000.
    return (unsigned long)(c[0] * 255.0f + 0.5f) << 16 |
           (unsigned long)(c[1] * 255.0f + 0.5f) << 8 | (unsigned long)(c[2] * 255.0f + 0.5f);
}
