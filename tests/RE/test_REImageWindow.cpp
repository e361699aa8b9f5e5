#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// Image windows: shared image copies and frames, the dirty flag of the
// settings and the display image that follows the window size, a failed
// blit retried, and the window painted by a render pass, read back and
// compared pixel by pixel with the placement worked out here. Full-screen
// windows: covering a screen, the stacking list.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "RE_DisplayImg.h"
#include "RE_FullscreenWindow.h"
#include "RE_ImageOp.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// An 8-bit RGB image whose pixels tell their place.
std::unique_ptr<IM_Img>
makeImage(int w, int h, int x, int y, std::vector<float> backing = {})
{
    IM_ImgDesc desc(IM_Region(w, h, x, y), IM_BitDepth::UINT8, 3);
    if (!backing.empty())
        desc.setBackingColor(backing);
    auto img = std::make_unique<IM_Img>(desc, "image window test");
    for (int py = y; py < y + h; ++py)
        for (int px = x; px < x + w; ++px)
        {
            uint8_t *p = static_cast<uint8_t *>(img->getPixelAddr(px, py));
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(px * 29 + py * 71 + c * 53 + 5);
        }
    return img;
}

class REImageWindow : public RE_Fixture
{
protected:
    void SetUp() override
    {
        RE_Fixture::SetUp();
        startServer();
    }
    void TearDown() override
    {
        myWindow.reset();
        myTop.reset();
        RE_Render::stop();
        RE_ImageOp::stop();
        RE_Fixture::TearDown();
    }
    // The red, green and blue bytes of a pixel of the default visual.
    static void bytesOf(unsigned long pixel, int rgb[3])
    {
        rgb[0] = int((pixel >> 16) & 0xff);
        rgb[1] = int((pixel >> 8) & 0xff);
        rgb[2] = int(pixel & 0xff);
    }

    // Starts the pool and the render, and opens an image window of that
    // size in a top-level window at the origin.
    RE_ImageWindow &openWindow(int width, int height)
    {
        EXPECT_TRUE(RE_ImageOp::start(2));
        EXPECT_TRUE(RE_Render::start());
        myTop = std::make_unique<TEST_TopWindow>(owner.address(), 0, 0, width, height);
        myTop->open(nullptr);
        myWindow = std::make_unique<RE_ImageWindow>(owner.address(), myTop.get());
        myWindow->open(myTop.get());
        EXPECT_NE(myWindow->getXWindow(), 0u);
        RE_Server::moveResizeWindow(myWindow.get(), 0, 0, width, height);
        XSync(dpy(), False);
        return *myWindow;
    }

    TEST_Owner owner;
    std::unique_ptr<TEST_TopWindow> myTop;
    std::unique_ptr<RE_ImageWindow> myWindow;
};
} // namespace

TEST_F(REImageWindow, DirtyFlagAndDisplayImage)
{
    RE_ImageWindow win(owner.address(), nullptr);
    EXPECT_EQ(win.getType(), 3);
    EXPECT_TRUE(win.isDirty());
    EXPECT_EQ(win.getDisplayImage(), nullptr) << "no size yet";

    // Without the display-image pool the blit fails: the window stays
    // dirty and the next request tries again.
    win.geometryChanged(0, 0, 20, 10);
    RE_BaseDisplayImg *display = win.getDisplayImage();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getWidth(), 20);
    EXPECT_EQ(display->getHeight(), 10);
    EXPECT_TRUE(win.isDirty());
    EXPECT_TRUE(win.isDirty());
    ASSERT_TRUE(RE_ImageOp::start(2));
    EXPECT_EQ(win.getDisplayImage(), display);
    EXPECT_FALSE(win.isDirty());

    // Each setter marks the window dirty only for a new value.
    struct Case
    {
        const char *name;
        std::function<void()> same, changed;
    };
    const UT_Color grey(UT_Color::RGB, 0.5f, 0.5f, 0.5f);
    const Case cases[] = {
        {"channel A", [&] { win.setChannelA(RE_ImageBlit::VIEW_COLOR); }, [&] { win.setChannelA(1); }},
        {"luminance A", [&] { win.setLuminanceTypeA(0); }, [&] { win.setLuminanceTypeA(2); }},
        {"channel B", [&] { win.setChannelB(RE_ImageBlit::VIEW_COLOR); },
         [&] { win.setChannelB(RE_ImageBlit::VIEW_LUMINANCE); }},
        {"luminance B", [&] { win.setLuminanceTypeB(0); }, [&] { win.setLuminanceTypeB(1); }},
        {"wipe type", [&] { win.setWipeType(8); }, [&] { win.setWipeType(0); }},
        {"wipe amount", [&] { win.setWipeAmount(0.000001f); }, [&] { win.setWipeAmount(0.5f); }},
        {"wipe amount again", [&] { win.setWipeAmount(0.500001f); },
         [&] { win.setWipeAmount(0.5001f); }},
        {"wipe region", [&] { win.setWipeRegion(0, 0, 0, 0); },
         [&] { win.setWipeRegion(1, 2, 3, 4); }},
        {"pan", [&] { win.setPan(0, 0); }, [&] { win.setPan(0, 3); }},
        {"zoom (0 is 1)", [&] { win.setZoom(0, 1); }, [&] { win.setZoom(1, -2); }},
        {"background", [&] { win.setBackgroundColor(UT_Color()); },
         [&] { win.setBackgroundColor(grey); }},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.name);
        c.same();
        EXPECT_FALSE(win.isDirty());
        c.changed();
        EXPECT_TRUE(win.isDirty());
        win.getDisplayImage();
        EXPECT_FALSE(win.isDirty());
        c.changed();
        EXPECT_FALSE(win.isDirty()) << "the same value twice";
    }
    EXPECT_EQ(win.getZoomY(), -2);
    EXPECT_EQ(win.getBackgroundColor(), grey);

    // The display image follows the size: kept for the same size, made
    // again for another.
    win.geometryChanged(5, 5, 20, 10);
    EXPECT_FALSE(win.isDirty());
    EXPECT_EQ(win.getDisplayImage(), display);
    win.geometryChanged(5, 5, 30, 10);
    EXPECT_TRUE(win.isDirty());
    display = win.getDisplayImage();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->getWidth(), 30);
    EXPECT_FALSE(win.isDirty());
    win.geometryChanged(0, 0, 0, 0);
    EXPECT_EQ(win.getDisplayImage(), nullptr);
    EXPECT_TRUE(win.isDirty());
}

TEST_F(REImageWindow, ImagesAreSharedCopies)
{
    RE_ImageWindow win(owner.address(), nullptr);
    auto a = makeImage(6, 4, 2, 1);
    auto b = makeImage(3, 3, -1, 0);
    win.setImages(a.get(), b.get());
    ASSERT_NE(win.getImageA(), nullptr);
    EXPECT_NE(win.getImageA(), a.get());
    EXPECT_EQ(win.getImageA()->getData(), a->getData());
    EXPECT_EQ(win.getImageB()->getData(), b->getData());
    // Frames from the origin to the far corner of the data window.
    EXPECT_EQ(win.getFrameA(), IM_Region(8, 5, 0, 0));
    EXPECT_EQ(win.getFrameB(), IM_Region(2, 3, 0, 0));

    // The copies keep the pixels when the images given go.
    const uint8_t want = *static_cast<const uint8_t *>(a->getPixelAddr(7, 4));
    a.reset();
    b.reset();
    EXPECT_EQ(*static_cast<const uint8_t *>(win.getImageA()->getPixelAddr(7, 4)), want);

    // Its own copy given back, and a null image with its empty frame.
    win.setImages(win.getImageA(), IM_Region(20, 10, 0, 0), nullptr, IM_Region(1, 1, 0, 0));
    ASSERT_NE(win.getImageA(), nullptr);
    EXPECT_EQ(*static_cast<const uint8_t *>(win.getImageA()->getPixelAddr(7, 4)), want);
    EXPECT_EQ(win.getFrameA(), IM_Region(20, 10, 0, 0));
    EXPECT_EQ(win.getImageB(), nullptr);
    win.setImages(nullptr, nullptr);
    EXPECT_EQ(win.getImageA(), nullptr);
    EXPECT_TRUE(win.getFrameA().isEmpty());
}

TEST_F(REImageWindow, RenderPaintsBackgroundBackingAndImage)
{
    constexpr int W = 40, H = 30;
    RE_ImageWindow &win = openWindow(W, H);
    ASSERT_NE(win.getXWindow(), 0u);

    // Data 10 x 8 at (3, 2) in a frame 16 x 12, shown with a pan of (5, 4).
    auto img = makeImage(10, 8, 3, 2, {0.2f, 0.4f, 0.6f});
    win.setImages(img.get(), IM_Region(16, 12, 0, 0), nullptr, IM_Region());
    win.setPan(5, 4);
    const UT_Color red(UT_Color::RGB, 1.0f, 0.0f, 0.0f);
    win.setBackgroundColor(red);
    UT_Color backing;

    // Reads the back buffer and checks each pixel against the placement.
    auto check = [&](const int background[3], const RE_Rect *only) {
        XImage *got = XGetImage(dpy(), win.getBackPixmap(), 0, 0, W, H, AllPlanes, ZPixmap);
        ASSERT_NE(got, nullptr);
        win.getBackingColorA(backing);
        const int back[3] = {int(backing[0] * 255 + 0.5f), int(backing[1] * 255 + 0.5f),
                             int(backing[2] * 255 + 0.5f)};
        int wrong = 0;
        for (int wy = 0; wy < H; ++wy)
            for (int x = 0; x < W; ++x)
            {
                if (only && (x < only->x || x >= only->x + only->width || wy < only->y ||
                             wy >= only->y + only->height))
                    continue;
                // Display rows count from the bottom; display = image + pan.
                int ix = x - 5, iy = (H - 1 - wy) - 4;
                int want[3];
                if (ix >= 3 && ix < 13 && iy >= 2 && iy < 10)
                    for (int c = 0; c < 3; ++c)
                        want[c] = uint8_t(ix * 29 + iy * 71 + c * 53 + 5);
                else if (ix >= 0 && ix < 16 && iy >= 0 && iy < 12)
                    for (int c = 0; c < 3; ++c)
                        want[c] = back[c];
                else
                    for (int c = 0; c < 3; ++c)
                        want[c] = background[c];
                int have[3];
                bytesOf(XGetPixel(got, x, wy), have);
                bool ok = true;
                for (int c = 0; c < 3; ++c)
                    ok = ok && std::abs(have[c] - want[c]) <= 1;
                if (!ok && ++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << wy << ": " << have[0] << " "
                                  << have[1] << " " << have[2] << " instead of " << want[0]
                                  << " " << want[1] << " " << want[2];
            }
        EXPECT_EQ(wrong, 0);
        XDestroyImage(got);
    };

    RE_Render *r = RE_Render::get();
    ASSERT_TRUE(r->begin(&win, RE_Rect(), false));
    EXPECT_FALSE(win.getDrawTime().isNever());
    r->end();
    XSync(dpy(), False);
    EXPECT_FALSE(win.isDirty());
    EXPECT_GE(win.getDrawTime().getSeconds(), 0);
    EXPECT_LT(win.getDrawTime().getSeconds(), 60) << "the elapsed time, not a date";
    const int redBytes[3] = {255, 0, 0};
    check(redBytes, nullptr);

    // A pass with a clip rectangle repaints only inside it, at the same
    // places.
    win.setBackgroundColor(UT_Color(UT_Color::RGB, 0.0f, 0.0f, 1.0f));
    const RE_Rect clip{12, 5, 20, 14};
    ASSERT_TRUE(r->begin(&win, clip, false));
    r->end();
    XSync(dpy(), False);
    const int blueBytes[3] = {0, 0, 255};
    check(blueBytes, &clip);
    const RE_Rect topRows{0, 0, W, 5};
    check(redBytes, &topRows);
}

// Shrinking paints every displayed column of the data window, each the
// average of its box of source pixels, also when the data window does not
// start on a multiple of the factor: the boxes then fall one column short
// and the last column repeats the last box instead of keeping what the
// previous pass left there.
TEST_F(REImageWindow, ShrinkPaintsEveryDataColumn)
{
    constexpr int W = 40, H = 30;
    RE_ImageWindow &win = openWindow(W, H);
    ASSERT_NE(win.getXWindow(), 0u);
    RE_Render *r = RE_Render::get();

    struct Case
    {
        int x, zoom;
    };
    for (const Case &c : {Case{1, -2}, Case{1, -4}, Case{3, -2}})
    {
        SCOPED_TRACE("data at x " + std::to_string(c.x) + ", zoom " + std::to_string(c.zoom));
        // Red tells the column (x 5), green the row (y 8).
        IM_ImgDesc desc(IM_Region(W, H, c.x, 0), IM_BitDepth::UINT8, 3);
        IM_Img img(desc, "shrink test");
        for (int py = 0; py < H; ++py)
            for (int px = c.x; px < c.x + W; ++px)
            {
                uint8_t *p = static_cast<uint8_t *>(img.getPixelAddr(px, py));
                p[0] = uint8_t(px * 5);
                p[1] = uint8_t(py * 8);
                p[2] = 77;
            }
        win.setImages(&img, IM_Region(c.x + W, H, 0, 0), nullptr, IM_Region());
        for (int zoom : {1, c.zoom})
        {
            win.setZoom(zoom, zoom);
            ASSERT_TRUE(r->begin(&win, RE_Rect(), false));
            r->end();
        }
        XSync(dpy(), False);
        XImage *got = XGetImage(dpy(), win.getBackPixmap(), 0, 0, W, H, AllPlanes, ZPixmap);
        ASSERT_NE(got, nullptr);

        // The display columns of the data window and the source box each
        // shows: n columns from every n-th from the first (the last box at
        // most) over n rows, averaged (rounded half up).
        const int n = -c.zoom;
        const int first = c.x / n, end = (c.x + W + n - 1) / n;
        const int rows = (H + n - 1) / n;
        const int lastBox = c.x + (W - 1) / n * n;
        int wrong = 0;
        for (int dy = 0; dy < rows; ++dy)
        {
            const int wy = H - 1 - dy;
            for (int dx = first; dx < end; ++dx)
            {
                int have[3];
                bytesOf(XGetPixel(got, dx, wy), have);
                const int x0 = std::min(c.x + (dx - first) * n, lastBox);
                const int x1 = std::min(x0 + n, c.x + W), y0 = dy * n, y1 = std::min(y0 + n, H);
                const int area = (x1 - x0) * (y1 - y0);
                int red = 0, green = 0;
                for (int py = y0; py < y1; ++py)
                    for (int px = x0; px < x1; ++px)
                    {
                        red += px * 5;
                        green += py * 8;
                    }
                red = (red + area / 2) / area;
                green = (green + area / 2) / area;
                if ((have[0] != red || have[1] != green || have[2] != 77) && ++wrong <= 5)
                    ADD_FAILURE() << "display column " << dx << " row " << dy << ": " << have[0]
                                  << " " << have[1] << " " << have[2] << " instead of the box from "
                                  << x0 << ", " << y0 << " (" << red << " " << green << " 77)";
            }
        }
        EXPECT_EQ(wrong, 0);
        XDestroyImage(got);
        win.setImages(nullptr, IM_Region(), nullptr, IM_Region());
    }
}

TEST_F(REImageWindow, FullscreenCoversItsScreen)
{
    RE_Server *s = RE_Server::get();
    ASSERT_GE(s->getNumScreens(), 2);
    RE_FullscreenWindow full(owner.address(), nullptr, 1);
    EXPECT_EQ(full.getType(), 9);
    full.open(nullptr);
    ASSERT_NE(full.getXWindow(), 0u);
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(dpy(), full.getXWindow(), &attributes));
    EXPECT_TRUE(attributes.override_redirect);
    EXPECT_EQ(attributes.root, RootWindow(dpy(), 1));
    EXPECT_EQ(attributes.width, s->getScreenWidth(1));
    EXPECT_EQ(attributes.height, s->getScreenHeight(1));
    XSizeHints size{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(dpy(), full.getXWindow(), &size, &supplied));
    EXPECT_EQ(size.min_width, attributes.width);
    EXPECT_EQ(size.max_height, attributes.height);
    XClassHint hint{};
    ASSERT_TRUE(XGetClassHint(dpy(), full.getXWindow(), &hint));
    EXPECT_STREQ(hint.res_class, "Vonk");
    XFree(hint.res_name);
    XFree(hint.res_class);

    full.show();
    XSync(dpy(), False);
    EXPECT_TRUE(full.isViewable());
    EXPECT_EQ(RE_Window::getStackList(1), std::vector<RE_Window *>{&full});
    full.hide();
    XSync(dpy(), False);
    EXPECT_FALSE(full.isViewable());
    EXPECT_TRUE(RE_Window::getStackList(1).empty());
    full.hide();
    full.show();
    EXPECT_EQ(RE_Window::getStackList(1).size(), 1u);
}
