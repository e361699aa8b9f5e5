#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The canvas on a real X window, read back from the server: a red front
// and a blue reference image split by the wipe, the error box of failing
// buffers with its text inside it, and no text in a box too small for it.
// Run once with MIT-SHM and once on a server without it (the plain XImage
// path) through VONK_TEST_DISPLAY_NOSHM.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IS_Notify.h"
#include "IV_DockScrollArea.h"
#include "IV_ImgGenerator.h"
#include "IV_Settings.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_OverlayObject.h"
#include "IV_ViewInfo.h"
#include "IV_State.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_Queue.h"
#include "RE_FullscreenWindow.h"
#include "RE_ImageOp.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UT_FrameRange.h"

#include "UI_Color.h"

#include "IV_WindowTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <string>

namespace {

class IVCanvasPixels : public IV_StateFixture, public testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        const char *display = std::getenv(GetParam() ? "VONK_TEST_DISPLAY_NOSHM" : "DISPLAY");
        if (GetParam() && !display)
            GTEST_SKIP() << "no server without MIT-SHM (VONK_TEST_DISPLAY_NOSHM)";
        ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
        IV_StateFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UI_Event::registerType());
        ASSERT_TRUE(IV_startRendering(display));
    }
    void TearDown() override
    {
        if (canvas)
            canvas->setState(nullptr);
        top.reset();
        for (IS_FakeSource *s : sources)
        {
            s->myFails = false;
            s->myOpen = true;
        }
        LO_RenderStyle::deleteCurrent();
        if (RE_Server::get())
            waitUntil([&] { return idle(); });
        IV_stopRendering();
        UI_Event::unregisterType();
        IV_StateFixture::TearDown();
    }
    bool idle() { return IV_buffersIdle(state.get()); }
    // Buffer i shows a constant RGBA colour, 8 bits, of the size.
    void source(int i, int width, int height, std::vector<float> rgba)
    {
        IM_ImgDesc desc(IM_Region(width, height), IM_BitDepth::UINT8, 4);
        auto *s = new IS_FakeSource(desc, rgba);
        auto *g = new IV_ImgGenerator(state.get(), i);
        g->setSource(s);
        g->setConverter(new IS_FakeConverter);
        state->setImageGenerator(g, i);
        sources.push_back(s);
    }
    void show(int width, int height)
    {
        W = width;
        H = height;
        top = std::make_unique<UI_Container>(nullptr, nullptr, W, H);
        top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
        canvas = new IV_DockScrollArea(W, H);
        top->addChild(canvas);
        canvas->setGeometry(0, 0, W, H);
        top->layout();
        top->setOpen(true);
        canvas->setState(state.get());
        for (int i = 0; i < 2; ++i)
            if (IS_ImgGenerator *g = state->getImageGenerator(i))
                g->update();
    }
    // Until both buffers are done, then the canvas drawn and read back.
    std::vector<unsigned long> pixels(bool wantImages)
    {
        EXPECT_TRUE(waitUntil([&] {
            pump();
            if (!idle())
                return false;
            for (int i = 0; i < 2; ++i)
                if (wantImages && state->getImageGenerator(i) && !state->getConvertedImage(i))
                    return false;
            return true;
        }));
        pump();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        RE_ImageWindow *window = canvas->getImageWindow();
        EXPECT_NE(window, nullptr);
        return readBack(d, window->getXWindow(), W, H);
    }
    unsigned long at(const std::vector<unsigned long> &px, int x, int y) const
    {
        return px[size_t(y * W + x)] & 0xffffff;
    }

    int W = 0, H = 0;
    std::unique_ptr<UI_Container> top;
    IV_DockScrollArea *canvas = nullptr;
    std::vector<IS_FakeSource *> sources;
};

const unsigned long RED = 0xff0000, BLUE = 0x0000ff;

} // namespace

TEST_P(IVCanvasPixels, WipeSplitsFrontAndReference)
{
    // Images larger than the canvas so that both cover it wherever the pan
    // puts them.
    source(0, 400, 300, {1, 0, 0, 1});
    source(1, 400, 300, {0, 0, 1, 1});
    state->setWipeType(0);
    state->setWipeValue(0.5f);
    show(80, 60);
    std::vector<unsigned long> px = pixels(true);
    ASSERT_EQ(px.size(), size_t(W * H));
    // The reference on the left of the split, the front on the right.
    for (int y : {0, H / 2, H - 1})
    {
        EXPECT_EQ(at(px, 0, y), BLUE) << y;
        EXPECT_EQ(at(px, W / 2 - 1, y), BLUE) << y;
        EXPECT_EQ(at(px, W / 2, y), RED) << y;
        EXPECT_EQ(at(px, W - 1, y), RED) << y;
    }

    // Amount 0 shows the front alone.
    state->setWipeValue(0.0f);
    px = pixels(true);
    EXPECT_EQ(at(px, 0, 0), RED);
    EXPECT_EQ(at(px, W - 1, H - 1), RED);
}

TEST_P(IVCanvasPixels, OnlyEightBitImagesReachTheBlitter)
{
    source(0, 400, 300, {1, 0, 0, 1});
    show(80, 60);
    pixels(true);
    ASSERT_NE(canvas->getImageWindow()->getImageA(), nullptr);
    // A converted image of floats would be shown as its raw bytes: the
    // canvas keeps it from the window.
    IM_ImgDesc desc(IM_Region(400, 300), IM_BitDepth::FLOAT32, 4);
    std::unique_ptr<IM_Img> floats(IM_Img::create(desc, "floats"));
    ASSERT_TRUE(floats);
    state->setConvertedImage(floats.get(), 0);
    std::vector<unsigned long> px = pixels(true);
    EXPECT_EQ(canvas->getImageWindow()->getImageA(), nullptr);
    EXPECT_NE(at(px, W / 2, H / 2), RED);
}

TEST_P(IVCanvasPixels, ZoomTwoDoublesACheckerboard)
{
    source(0, 400, 300, {0, 0, 0, 1});
    show(80, 60);
    pixels(true);
    // The front buffer's image becomes a checkerboard of single pixels.
    IM_ImgDesc desc(IM_Region(400, 300), IM_BitDepth::UINT8, 4);
    std::unique_ptr<IM_Img> checker(IM_Img::create(desc, "checker"));
    ASSERT_TRUE(checker);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
        {
            auto *p = static_cast<unsigned char *>(checker->getPixelAddr(x, y));
            unsigned char v = (x + y) % 2 ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    state->setConvertedImage(checker.get(), 0);

    // Runs of one colour along the middle row and down the middle column:
    // one pixel long at 1:1, two at zoom 2.
    auto runs = [&](const std::vector<unsigned long> &px, bool across) {
        std::vector<int> lengths;
        int n = across ? W : H, run = 1;
        for (int i = 1; i < n; ++i)
        {
            unsigned long a = across ? at(px, i - 1, H / 2) : at(px, W / 2, i - 1);
            unsigned long b = across ? at(px, i, H / 2) : at(px, W / 2, i);
            if (a == b)
                ++run;
            else
            {
                lengths.push_back(run);
                run = 1;
            }
        }
        // The first and last runs may be cut by the edges.
        if (lengths.size() > 2)
            lengths = std::vector<int>(lengths.begin() + 1, lengths.end());
        return std::set<int>(lengths.begin(), lengths.end());
    };
    std::vector<unsigned long> px = pixels(true);
    EXPECT_EQ(runs(px, true), std::set<int>{1});
    EXPECT_EQ(runs(px, false), std::set<int>{1});
    state->setZoomFactor(2, 2);
    px = pixels(true);
    EXPECT_EQ(runs(px, true), std::set<int>{2});
    EXPECT_EQ(runs(px, false), std::set<int>{2});
    EXPECT_EQ(canvas->getImageWindow()->getZoomX(), 2);
}

TEST_P(IVCanvasPixels, BothBuffersFailingShowTheReferenceError)
{
    source(0, 400, 300, {1, 0, 0, 1});
    source(1, 400, 300, {0, 0, 1, 1});
    for (IS_FakeSource *s : sources)
        s->myFails = true;
    show(200, 160);
    std::vector<unsigned long> px = pixels(false);
    ASSERT_EQ(px.size(), size_t(W * H));
    std::string text = canvas->getErrorText();
    EXPECT_EQ(text.rfind("ERROR in reference buffer:\n", 0), 0u) << text;
    EXPECT_EQ(text.find("front"), std::string::npos);

    // The outline at (W/4 - 1, H/4 - 1) stands out from the outside colour.
    const int x0 = W / 4 - 1, y0 = H / 4 - 1, bw = 3 * W / 4 - W / 4, bh = 3 * H / 4 - H / 4;
    unsigned long outside = at(px, 2, 2);
    EXPECT_NE(at(px, x0, y0), outside);
    EXPECT_EQ(at(px, x0, y0), at(px, x0 + bw, y0 + bh / 2));
    // Text pixels (anything but the outside colour within the line's
    // inner edge) lie inside the box; beyond the line's outer edge there is
    // nothing but the outside colour.
    int inside = 0, beyond = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
        {
            if (at(px, x, y) == outside)
                continue;
            if (x > x0 + 2 && x < x0 + bw - 2 && y > y0 + 2 && y < y0 + bh - 2)
                ++inside;
            else if (x < x0 - 2 || x > x0 + bw + 2 || y < y0 - 2 || y > y0 + bh + 2)
                ++beyond;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(beyond, 0);
}

TEST_P(IVCanvasPixels, BufferWaitingForUpdateSaysWhyUntilUpdated)
{
    // A front buffer whose update mode takes no change by itself: no image,
    // no error, and the box gives the reason rather than its heading alone.
    source(0, 400, 300, {1, 0, 0, 1});
    IS_ImgGenerator *front = state->getImageGenerator(0);
    front->setChangeMask(0);
    show(200, 160);
    pixels(false);
    EXPECT_EQ(state->getConvertedImage(0), nullptr);
    EXPECT_EQ(canvas->getErrorText(),
              std::string("ERROR in front buffer:\n") + IV_DockScrollArea::theWaitsForUpdate);

    // Updated, it shows its image and no box.
    front->forceUpdate();
    std::vector<unsigned long> px = pixels(true);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_EQ(canvas->getErrorText(), "");
    EXPECT_EQ(at(px, W / 2, H / 2), RED);

    // A failure of the next update is told as it is, not as a wait.
    sources[0]->myFails = true;
    front->markChanged(IS_ImgGenerator::CHANGED_SOURCE, IS_Notify::wholeTime());
    front->forceUpdate();
    pixels(false);
    const std::string text = canvas->getErrorText();
    EXPECT_EQ(text.rfind("ERROR in front buffer:\n", 0), 0u) << text;
    EXPECT_EQ(text.find(IV_DockScrollArea::theWaitsForUpdate), std::string::npos) << text;
    EXPECT_GT(text.size(), std::string("ERROR in front buffer:\n").size()) << text;
}

TEST_P(IVCanvasPixels, BufferStillComputingSaysSo)
{
    // The first image held back (as a render's frames hold the workers):
    // the box says it is being computed, then the image replaces it.
    source(0, 400, 300, {1, 0, 0, 1});
    sources[0]->myGated = true;
    show(200, 160);
    EXPECT_TRUE(waitUntil([&] {
        pump();
        return sources[0]->myRuns > 0;
    }));
    EXPECT_EQ(state->getConvertedImage(0), nullptr);
    EXPECT_EQ(canvas->getErrorText(),
              std::string("ERROR in front buffer:\n") + IV_DockScrollArea::theComputing);
    sources[0]->myOpen = true;
    std::vector<unsigned long> px = pixels(true);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_EQ(canvas->getErrorText(), "");
    EXPECT_EQ(at(px, W / 2, H / 2), RED);
}

TEST_P(IVCanvasPixels, SmallBoxHasNoText)
{
    source(0, 400, 300, {1, 0, 0, 1});
    sources[0]->myFails = true;
    // A 20 x 20 canvas: the box is 10 x 10.
    show(20, 20);
    std::vector<unsigned long> px = pixels(false);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_EQ(canvas->getErrorText().rfind("ERROR in front buffer:\n", 0), 0u);
    unsigned long outside = at(px, 0, 0), outline = at(px, W / 4 - 1, H / 4 - 1);
    EXPECT_NE(outline, outside);
    std::map<unsigned long, int> colours;
    for (unsigned long p : px)
        ++colours[p & 0xffffff];
    EXPECT_EQ(colours.size(), 2u);
}

TEST_P(IVCanvasPixels, FullScreenCentresAndKeepsEachModesZoom)
{
    source(0, 400, 300, {1, 0, 0, 1});
    show(80, 60);
    pixels(true);
    auto view = [&] {
        int px, py, zx, zy;
        state->getImagePan(px, py);
        state->getZoomFactor(false, zx, zy);
        return std::vector<int>{px, py, zx, zy};
    };
    state->setZoomFactor(2, 2);
    state->setImagePan(5, 7);
    const std::vector<int> windowed = view();
    Display *d = RE_Server::get()->getDisplay();
    const int screenW = DisplayWidth(d, DefaultScreen(d));
    const int screenH = DisplayHeight(d, DefaultScreen(d));

    std::vector<int> full;
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        state->setFullscreen(true);
        RE_FullscreenWindow *window = canvas->getFullscreenWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(canvas->getImageWindow(), window);
        int x, y, w, h;
        window->getGeometry(x, y, w, h);
        EXPECT_EQ(std::vector<int>({x, y, w, h}), std::vector<int>({0, 0, screenW, screenH}));
        EXPECT_TRUE(canvas->hasKeyboardGrab());
        int vw, vh;
        state->getViewerSize(vw, vh);
        EXPECT_EQ(vw, screenW);
        EXPECT_EQ(vh, screenH);
        // Full screen keeps its own zoom (1:1 at first) and centres the
        // image on the screen at it; its pan of last time is not kept.
        IM_Region shown;
        ASSERT_TRUE(state->getImageScreenBox(shown, 0));
        EXPECT_NEAR(shown.getX() + shown.getWidth() / 2.0, screenW / 2.0, 1.0);
        EXPECT_NEAR(shown.getY() + shown.getHeight() / 2.0, screenH / 2.0, 1.0);
        int zx, zy;
        state->getZoomFactor(false, zx, zy);
        if (round == 0)
        {
            EXPECT_EQ(std::vector<int>({zx, zy}), (std::vector<int>{1, 1}));
            state->setZoomFactor(-2, -2);
            state->setImagePan(3, -4);
            full = view();
        }
        else
            EXPECT_EQ(std::vector<int>({zx, zy}), std::vector<int>(full.begin() + 2, full.end()));
        // The full-screen window shows the front image where the state
        // puts it (rows counted upwards).
        canvas->refresh(UI_REFRESH_NOW);
        XSync(d, False);
        IM_Region box;
        ASSERT_TRUE(state->getImageScreenBox(box, 0));
        int cx = box.getX() + box.getWidth() / 2;
        int cy = screenH - 1 - (box.getY() + box.getHeight() / 2);
        ASSERT_TRUE(cx >= 0 && cx < screenW && cy >= 0 && cy < screenH) << cx << "," << cy;
        XImage *image = XGetImage(d, window->getXWindow(), cx, cy, 1, 1, AllPlanes, ZPixmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(XGetPixel(image, 0, 0) & 0xffffff, RED);
        XDestroyImage(image);

        state->setFullscreen(false);
        EXPECT_EQ(canvas->getFullscreenWindow(), nullptr);
        EXPECT_FALSE(canvas->hasKeyboardGrab());
        EXPECT_EQ(view(), windowed);
        state->getViewerSize(vw, vh);
        EXPECT_EQ(vw, 80);
        EXPECT_EQ(vh, 60);
    }
}

TEST_P(IVCanvasPixels, FullScreenEventsMoveTheMouse)
{
    source(0, 400, 300, {1, 0, 0, 1});
    show(80, 60);
    pixels(true);
    state->setFullscreen(true);
    RE_FullscreenWindow *window = canvas->getFullscreenWindow();
    ASSERT_NE(window, nullptr);
    int screenH = 0, x, y, w;
    window->getGeometry(x, y, w, screenH);

    // Motion over the full-screen window: the image pixel under it.
    RE_Event motion(MSG_Address{}, RE_Event::MOTION, window, 0, 300, 200);
    canvas->handleMessage(&motion);
    int mx, my;
    state->getMousePosition(mx, my);
    int ex = 300, ey = screenH - 1 - 200;
    state->viewerToImage(ex, ey, true);
    EXPECT_EQ(mx, ex);
    EXPECT_EQ(my, ey);
    // The canvas's own window is not looked at while full screen.
    RE_Event other(MSG_Address{}, RE_Event::MOTION, canvas->getOwnWindow(), 0, 10, 10);
    canvas->handleMessage(&other);
    state->getMousePosition(x, y);
    EXPECT_EQ(x, mx);
    EXPECT_EQ(y, my);
    state->setFullscreen(false);
}

// While full screen a deferred refresh posts one redraw of the damage,
// which draws from the queue; an immediate one draws at once.
TEST_P(IVCanvasPixels, FullScreenDeferredRefreshDrawsFromTheQueue)
{
    source(0, 400, 300, {1, 0, 0, 1});
    source(1, 400, 300, {0, 0, 1, 1});
    state->setWipeType(0);
    state->setWipeValue(0.0f);
    show(80, 60);
    pixels(true);
    state->setFullscreen(true);
    RE_FullscreenWindow *window = canvas->getFullscreenWindow();
    ASSERT_NE(window, nullptr);
    canvas->refresh(UI_REFRESH_NOW);
    EXPECT_FALSE(window->isRedrawPosted());
    Display *d = RE_Server::get()->getDisplay();
    // The middle of the image (rows counted upwards).
    IM_Region box;
    ASSERT_TRUE(state->getImageScreenBox(box, 0));
    int x, y, w, h;
    window->getGeometry(x, y, w, h);
    const int cx = box.getX() + box.getWidth() / 2;
    const int cy = h - 1 - (box.getY() + box.getHeight() / 2);
    auto centre = [&] {
        XSync(d, False);
        XImage *image = XGetImage(d, window->getXWindow(), cx, cy, 1, 1, AllPlanes, ZPixmap);
        unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xffffff : 0;
        if (image)
            XDestroyImage(image);
        return pixel;
    };
    EXPECT_EQ(centre(), RED);

    // The wipe's notice asks for a deferred redraw: nothing is drawn yet.
    state->setWipeValue(1.0f);
    EXPECT_TRUE(window->isRedrawPosted());
    canvas->refresh(UI_REFRESH_POSTED);
    EXPECT_EQ(centre(), RED);
    pump();
    EXPECT_FALSE(window->isRedrawPosted());
    EXPECT_EQ(centre(), BLUE);
    state->setFullscreen(false);
}

TEST_P(IVCanvasPixels, FullScreenCursorStack)
{
    show(40, 30);
    state->setFullscreen(true);
    ASSERT_NE(canvas->getFullscreenWindow(), nullptr);
    UI_Container a(nullptr, nullptr, 1, 1), b(nullptr, nullptr, 1, 1);
    EXPECT_EQ(canvas->getFullscreenCursor(), -1);
    canvas->setCursor(2, a.getAddress());
    canvas->pushCursor(5, b.getAddress());
    EXPECT_EQ(canvas->getFullscreenCursor(), 5);
    canvas->setCursor(7, b.getAddress());
    EXPECT_EQ(canvas->getFullscreenCursor(), 7);
    canvas->popCursor();
    EXPECT_EQ(canvas->getFullscreenCursor(), 2);
    // The canvas learns of a cursor owner's deletion: its entries go and
    // the next one shows.
    auto *c = new UI_Container(nullptr, nullptr, 1, 1);
    const MSG_Address cAddress = c->getAddress();
    canvas->pushCursor(9, cAddress);
    canvas->pushCursor(11, cAddress);
    EXPECT_EQ(c->getInterface().getNumListeners(), 1) << "on the owner's list once";
    EXPECT_EQ(canvas->getFullscreenCursor(), 11);
    delete c;
    EXPECT_EQ(canvas->getFullscreenCursor(), 2);
    // Popped entries leave the owner's list with their last one.
    canvas->pushCursor(4, b.getAddress());
    EXPECT_EQ(b.getInterface().getNumListeners(), 1);
    canvas->popCursor();
    EXPECT_EQ(b.getInterface().getNumListeners(), 0);
    canvas->popCursor();
    EXPECT_EQ(canvas->getFullscreenCursor(), -1);
    EXPECT_EQ(a.getInterface().getNumListeners(), 0);
    // Leaving full screen empties the stack and the owners' lists.
    canvas->pushCursor(3, a.getAddress());
    state->setFullscreen(false);
    EXPECT_EQ(a.getInterface().getNumListeners(), 0);
}

TEST_P(IVCanvasPixels, CloseAndCancelLeaveFullScreenOnly)
{
    show(40, 30);
    struct
    {
        int type;
        bool taken;
    } cases[] = {{UI_Action::CLOSE, true}, {UI_Action::CONFIRM_CANCEL, true},
                 {UI_Action::QUIT, false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.type);
        state->setFullscreen(true);
        ASSERT_NE(canvas->getFullscreenWindow(), nullptr);
        UI_Action action(c.type);
        canvas->handleMessage(&action);
        EXPECT_FALSE(state->getFullscreen());
        EXPECT_EQ(canvas->getFullscreenWindow(), nullptr);
        EXPECT_EQ(canvas->getParent(), top.get());
    }
    // Not full screen, close is not the canvas's.
    UI_Action close(UI_Action::CLOSE);
    canvas->handleMessage(&close);
    EXPECT_EQ(canvas->getParent(), top.get());
}

TEST_P(IVCanvasPixels, MagniZoomLensFramesThePointer)
{
    source(0, 400, 300, {1, 0, 0, 1});
    show(200, 160);
    pixels(true);
    const int size = IV_Settings::get()->getMagniZoomSize();
    ASSERT_GT(size, 4);
    ASSERT_LT(size, 140);
    // The pointer over the canvas pixel (100, 80), rows counted upwards.
    int ix = 100, iy = 80;
    state->viewerToImage(ix, iy, true);
    state->setMousePosition(ix, iy);
    int cx = ix, cy = iy;
    state->imageToViewer(cx, cy, true);
    state->setMagniZoom(true);
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    std::vector<unsigned long> px = pixels(true);
    ASSERT_EQ(px.size(), size_t(W * H));
    EXPECT_TRUE(canvas->hasLens());
    // In window rows: the lens spans size pixels round the pointer, its
    // raised frame just outside: light on the left and top, dark on the
    // right and bottom.
    const int left = cx - size / 2, top = H - (cy - size / 2 + size);
    const unsigned long light = at(px, left - 1, top + size / 2);
    const unsigned long dark = at(px, left + size, top + size / 2);
    EXPECT_NE(light, dark);
    EXPECT_NE(light, RED);
    EXPECT_NE(dark, RED);
    EXPECT_GT(light & 0xff, dark & 0xff);
    EXPECT_EQ(at(px, left + size / 2, top - 1), light);
    EXPECT_EQ(at(px, left + size / 2, top + size), dark);
    EXPECT_EQ(at(px, left + size / 2, top - 2), RED) << "a frame of one pixel";
    EXPECT_EQ(at(px, left + size / 2, top + size / 2), RED);
    EXPECT_EQ(at(px, left - 4, top + size / 2), RED);
    EXPECT_EQ(at(px, left + size + 4, top + size / 2), RED);

    // Over single-pixel stripes the lens shows stripes "MagniZoom Factor"
    // pixels wide, and the canvas beside it stripes of one.
    IM_ImgDesc desc(IM_Region(400, 300), IM_BitDepth::UINT8, 4);
    std::unique_ptr<IM_Img> stripes(IM_Img::create(desc, "stripes"));
    ASSERT_TRUE(stripes);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x)
        {
            auto *p = static_cast<unsigned char *>(stripes->getPixelAddr(x, y));
            p[0] = x % 2 ? 255 : 0;
            p[1] = p[2] = 0;
            p[3] = 255;
        }
    state->setConvertedImage(stripes.get(), 0);
    px = pixels(true);
    auto runs = [&](int x0, int x1, int y) {
        std::set<int> lengths;
        int run = 0;
        bool first = true;
        for (int x = x0 + 1; x < x1; ++x)
        {
            ++run;
            if (at(px, x, y) != at(px, x - 1, y))
            {
                if (!first)
                    lengths.insert(run);
                first = false;
                run = 0;
            }
        }
        return lengths;
    };
    const int factor = IV_Settings::get()->getMagniZoomFactor();
    EXPECT_EQ(runs(left + 2, left + size - 2, top + size / 2), std::set<int>{factor});
    EXPECT_EQ(runs(0, left - 4, top + size / 2), std::set<int>{1});

    // Off: the lens goes and the image shows where it was.
    state->setMagniZoom(false);
    px = pixels(true);
    EXPECT_FALSE(canvas->hasLens());
    EXPECT_EQ(at(px, left - 1, top + size / 2), RED);
    LO_RenderStyle::deleteCurrent();
}

namespace {

// Draws one green text in a box of frame coordinates.
class TextObject : public IV_OverlayObject
{
public:
    TextObject(IV_State *state, int alignment) : IV_OverlayObject(state), myAlignment(alignment)
    {
    }
    void draw(RE_Render &r) override
    {
        if (RE_Server::get())
            r.setFont(RE_Server::get()->getFont("fixed"));
        r.pushColor(UT_Color(UT_Color::RGB, 0, 1, 0));
        drawFrameText(r, myAlignment, 0.1f, 0.1f, 0.8f, 0.8f, "Hi");
        r.popColor();
    }

private:
    int myAlignment;
};

IV_Overlay *
noOverlay(UI_Object *, IV_State *, const char *)
{
    return nullptr;
}

} // namespace

TEST_P(IVCanvasPixels, OverlayTextLiesInItsFrameBox)
{
    // A 120 x 100 image on a 160 x 140 canvas, all of it on screen.
    source(0, 120, 100, {0, 0, 0, 1});
    show(160, 140);
    pixels(true);
    IV_OverlayCreator creator("Text", "text", noOverlay);
    struct
    {
        int alignment;
        const char *where;
    } cases[] = {{0, "middle"}, {3, "bottom"}, {6, "top"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.where);
        auto *overlay = new IV_Overlay(state.get(), &creator);
        overlay->addChild(new TextObject(state.get(), c.alignment));
        canvas->addOverlay(overlay);
        canvas->setLayoutValid(false);
        canvas->layout();
        std::vector<unsigned long> px = pixels(true);
        // The box in window pixels, where the image lies now.
        const IV_ViewInfo &view = state->getViewInfo();
        int bx0, by0, bx1, by1;
        view.unitToViewer(0.1f, 0.9f, bx0, by0);
        view.unitToViewer(0.9f, 0.1f, bx1, by1);
        ASSERT_GT(bx1 - bx0, 30);
        ASSERT_GT(by1 - by0, 30);
        int inside = 0, beyond = 0, top = H, bottom = -1;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (at(px, x, y) == 0x00ff00)
                {
                    bool in = x >= bx0 && x <= bx1 && y >= by0 && y <= by1;
                    (in ? inside : beyond)++;
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GT(inside, 5);
        EXPECT_EQ(beyond, 0);
        // Where in the box the text sits, rows counted from the top.
        const int third = (by1 - by0) / 3;
        if (c.alignment == 6)
            EXPECT_LT(top, by0 + third);
        else if (c.alignment == 3)
            EXPECT_GT(bottom, by1 - third);
        else
        {
            EXPECT_GT(top, by0 + 2);
            EXPECT_LT(bottom, by1 - 2);
        }
        canvas->removeChild(overlay);
        delete overlay;
    }
}

INSTANTIATE_TEST_SUITE_P(Shm, IVCanvasPixels, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool> &info) {
                             return info.param ? "PlainXImage" : "SharedMemory";
                         });

TEST_P(IVCanvasPixels, RectanglePickDrawsItsDragBox)
{
    source(0, 64, 64, {1, 0, 0, 1});
    show(80, 80);
    std::vector<unsigned long> before = pixels(true);
    const unsigned long inside = at(before, 40, 40);
    ASSERT_EQ(at(before, 20, 20), inside);
    UI_Color color;
    color.setPickStyle(0);
    auto pick = [&](int phase, int wx, int wy) {
        RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, 0, wx, wy);
        canvas->pickNotify(color.getAddress(), phase, e);
        XSync(RE_Server::get()->getDisplay(), False);
        return readBack(RE_Server::get()->getDisplay(), canvas->getImageWindow()->getXWindow(),
                        W, H);
    };
    // The box follows the pointer: its edges differ from the image, its
    // inside does not, and the box of the press is gone after the drag.
    pick(3, 20, 20);
    // A mark put on the window behind the canvas's back: a drag that drew
    // the images again would cover it.
    Display *d = RE_Server::get()->getDisplay();
    const Window xw = canvas->getImageWindow()->getXWindow();
    GC gc = XCreateGC(d, xw, 0, nullptr);
    XSetForeground(d, gc, 0x00ff00);
    XFillRectangle(d, xw, gc, 4, 4, 4, 4);
    XFreeGC(d, gc);
    std::vector<unsigned long> px = pick(2, 50, 45);
    EXPECT_EQ(at(px, 5, 5), 0x00ff00ul) << "the drag drew the box alone";
    // (x, y, on the box's outline)
    const struct
    {
        int x, y;
        bool edge;
    } places[] = {{20, 30, true},  {50, 30, true},  {35, 45, true},
                  {35, 32, false}, {51, 30, false}, {35, 46, false}};
    for (const auto &p : places)
        EXPECT_EQ(at(px, p.x, p.y) != inside, p.edge) << p.x << ", " << p.y;
    px = pick(2, 30, 30);
    EXPECT_NE(at(px, 30, 25), inside);
    EXPECT_EQ(at(px, 50, 30), inside);
    // Released: the whole canvas drawn again without it.
    pick(1, 30, 30);
    px = pixels(true);
    EXPECT_EQ(at(px, 30, 25), inside);
    EXPECT_EQ(at(px, 20, 25), inside);
    EXPECT_EQ(at(px, 5, 5), at(before, 5, 5));
}

namespace {

// A handle drawn only into the pick image: a square round the frame point
// (0.75, 0.25), handle 1, sub-id 7. Its press handler notes the pick.
class HandleObject : public IV_OverlayObject
{
public:
    explicit HandleObject(IV_State *state) : IV_OverlayObject(state)
    {
        setPickRendered(true);
        setPressHandlers<HandleObject>(1, &HandleObject::pressed, nullptr, nullptr);
    }
    void draw(RE_Render &r) override
    {
        if (!r.isPicking())
            return;
        pushPickName(r, 1, 7);
        r.fillRect(0.7f, 0.2f, 0.1f, 0.1f);
    }
    void pressed(RE_Event &event) { myPicks.push_back(pickValue(event)); }
    std::vector<uint32_t> myPicks;
};

} // namespace

// While full screen the pointer finds the overlays' handles where the
// full-screen window shows them, far outside the canvas's own window.
TEST_P(IVCanvasPixels, FullScreenPressesReachTheHandleUnderThePointer)
{
    source(0, 400, 300, {1, 0, 0, 1});
    show(80, 60);
    pixels(true);
    IV_OverlayCreator creator("Handle", "handle", noOverlay);
    auto *overlay = new IV_Overlay(state.get(), &creator);
    auto *handle = new HandleObject(state.get());
    overlay->addChild(handle);
    canvas->addOverlay(overlay);
    state->setFullscreen(true);
    RE_FullscreenWindow *window = canvas->getFullscreenWindow();
    ASSERT_NE(window, nullptr);
    pump();
    canvas->refresh(UI_REFRESH_NOW);
    int x, y;
    state->getViewInfo().unitToViewer(0.75f, 0.25f, x, y);
    ASSERT_TRUE(x > 80 || y > 60) << "outside the canvas's own window: " << x << ", " << y;
    auto press = [&](int px, int py) {
        RE_Event down(MSG_Address(), RE_Event::LEFT_PRESS, window, 0, px, py);
        canvas->handleMessage(&down);
        RE_Event up(MSG_Address(), RE_Event::LEFT_RELEASE, window, 0, px, py);
        canvas->handleMessage(&up);
        pump();
    };
    press(x, y);
    ASSERT_EQ(handle->myPicks.size(), 1u);
    EXPECT_EQ(handle->myPicks[0], IV_OverlayObject::makePick(1, 7));
    // Beside the handle nothing is picked.
    press(x + 40, y + 40);
    EXPECT_EQ(handle->myPicks.size(), 1u);
    state->setFullscreen(false);
}
