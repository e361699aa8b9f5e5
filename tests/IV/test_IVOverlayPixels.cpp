#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The built-in overlays on a real canvas, read back from the X server: the
// safe frames at 5 % and 10 % in from the displayed image's edges, the
// field chart's lines stretched by the frame's aspect, the profile's cross
// hair, the active area outside the data window and the wipe region's
// corners, left out on a narrow box. The
// boxes the frame overlays read from the viewer are checked without a
// server.

#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IV_ActiveAreaObject.h"
#include "IV_DockScrollArea.h"
#include "IV_FieldChartObject.h"
#include "IV_FullSizeObject.h"
#include "IV_ImgGenerator.h"
#include "IV_Overlay.h"
#include "IV_OverlayCreator.h"
#include "IV_ProfileObject.h"
#include "IV_ROIObject.h"
#include "IV_State.h"
#include "IV_VideoSafeObject.h"
#include "IV_WipeRegionObject.h"
#include "IV_ViewInfo.h"
#include "LO_RenderStyle.h"
#include "RE_Event.h"
#include "RE_ImageWindow.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_ColorPaletteOverlayGadget.h"
#include "UI_Container.h"
#include "UI_Event.h"

#include "IV_TestSupport.h"
#include "IV_WindowTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The built-in types exist for the test's length.
class IVOverlayTypes : public IV_StateFixture
{
protected:
    void SetUp() override
    {
        IV_StateFixture::SetUp();
        ASSERT_TRUE(IV_VideoSafeObject::registerType());
        ASSERT_TRUE(IV_ActiveAreaObject::registerType());
        ASSERT_TRUE(IV_FullSizeObject::registerType());
        ASSERT_TRUE(IV_FieldChartObject::registerType());
        ASSERT_TRUE(IV_ProfileObject::registerType());
    }
    void TearDown() override
    {
        waitUntil([&] { return idle(); });
        IV_VideoSafeObject::removeType();
        IV_ActiveAreaObject::removeType();
        IV_FullSizeObject::removeType();
        IV_FieldChartObject::removeType();
        IV_ProfileObject::removeType();
        IV_StateFixture::TearDown();
    }
    bool idle() { return IV_buffersIdle(state.get()); }
    // Buffer 0 shows a constant colour, 8 bits, with the data window.
    void source(const IM_Region &window, std::vector<float> rgba)
    {
        IM_ImgDesc desc(window, IM_BitDepth::UINT8, 4);
        auto *s = new IS_FakeSource(desc, rgba);
        fake = s;
        auto *g = new IV_ImgGenerator(state.get(), 0);
        g->setSource(s);
        g->setConverter(new IS_FakeConverter);
        state->setImageGenerator(g, 0);
    }

    IS_FakeSource *fake = nullptr;
};

} // namespace

// The active area lies one pixel outside the data window on every side and
// starts as the unit box; the full size falls back to the viewer's default
// size without an image.
TEST_F(IVOverlayTypes, FrameBoxesFollowTheImage)
{
    std::unique_ptr<IV_Overlay> area(IV_ActiveAreaObject::create(nullptr, state.get(),
                                                                 "activearea"));
    std::unique_ptr<IV_Overlay> full(IV_FullSizeObject::create(nullptr, state.get(),
                                                               "fullsize"));
    ASSERT_TRUE(area && full);
    EXPECT_STREQ(area->getOverlayName(), "activearea");
    EXPECT_EQ(area->getCreator(), IV_ActiveAreaObject::getCreator());
    auto *areaObject = dynamic_cast<IV_ActiveAreaObject *>(area->getChildren().at(0));
    auto *fullObject = dynamic_cast<IV_FullSizeObject *>(full->getChildren().at(0));
    ASSERT_TRUE(areaObject && fullObject);
    int x1, y1, x2, y2;
    areaObject->getBox(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({-1, 1, -1, 1}));
    int dw = 0, dh = 0;
    state->getDefaultImageSize(dw, dh);
    fullObject->getBox(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({-1, dw, -1, dh}));

    source(IM_Region(100, 50, 10, 20), {0, 0, 0, 1});
    areaObject->viewChanged();
    areaObject->getBox(x1, y1, x2, y2);
    EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({9, 110, 19, 70}));
    fullObject->viewChanged();
    fullObject->getBox(x1, y1, x2, y2);
    int fw = 0, fh = 0;
    ASSERT_TRUE(state->getImageGenerator(0)->getFullImageSize(fw, fh, state->getCurrentTime()));
    EXPECT_EQ(std::vector<int>({x1, x2, y1, y2}), std::vector<int>({-1, fw, -1, fh}));
}

// The profile's graph values: 8-bit samples over 255, float ones shifted
// up by 1 so that 0 lies on the line 1 and 1.0 on the reference line 2,
// and 0 outside the data window.
TEST_F(IVOverlayTypes, ProfileValuesAndReferenceLines)
{
    struct
    {
        int depth;
        float stored;
        float graph;
        float reference;
    } cases[] = {
        {IM_BitDepth::UINT8, 1.0f, 1.0f, 1.0f},
        {IM_BitDepth::UINT16, 0.5f, 32768.0f / 65535.0f, 1.0f},
        {IM_BitDepth::FLOAT32, 0.0f, 1.0f, 2.0f},
        {IM_BitDepth::FLOAT32, 1.0f, 2.0f, 2.0f},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.depth);
        IM_ImgDesc desc(IM_Region(4, 3, 10, 20), c.depth, 3);
        std::unique_ptr<IM_Img> image(IM_Img::create(desc, "profile"));
        ASSERT_TRUE(image);
        auto *p = static_cast<unsigned char *>(image->getPixelAddr(11, 21));
        if (c.depth == IM_BitDepth::UINT8)
            p[1] = 255;
        else if (c.depth == IM_BitDepth::UINT16)
        {
            const uint16_t v = 32768;
            std::memcpy(p + 2, &v, sizeof v);
        }
        else
            std::memcpy(p + 4, &c.stored, sizeof c.stored);
        EXPECT_NEAR(IV_ProfileObject::sample(*image, 1, 11, 21), c.graph, 1e-5);
        EXPECT_FLOAT_EQ(IV_ProfileObject::referenceLine(*image), c.reference);
        EXPECT_EQ(IV_ProfileObject::sample(*image, 1, 9, 21), 0.0f) << "left of the data";
        EXPECT_EQ(IV_ProfileObject::sample(*image, 1, 11, 23), 0.0f) << "above the data";
    }
}

namespace {

class IVOverlayPixels : public IVOverlayTypes
{
protected:
    void SetUp() override
    {
        const char *display = std::getenv("DISPLAY");
        ASSERT_NE(display, nullptr) << "these tests need an X server (scripts/test.sh)";
        IVOverlayTypes::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(UI_Event::registerType());
        ASSERT_TRUE(IV_startRendering(display));
        // The frame and handle colours come from the gadget palette, at its
        // defaults in a project of the test's own.
        ASSERT_TRUE(SI_ColorPaletteOverlayGadget::start());
        SI_ColorPaletteOverlayGadget::get()->setProjectName("OverlayPixels");
    }
    void TearDown() override
    {
        if (canvas)
            canvas->setState(nullptr);
        top.reset();
        LO_RenderStyle::deleteCurrent();
        if (RE_Server::get())
            waitUntil([&] { return idle(); });
        IV_stopRendering();
        SI_ColorPaletteOverlayGadget::stop();
        UI_Event::unregisterType();
        IVOverlayTypes::TearDown();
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
        state->getImageGenerator(0)->update();
    }
    // Once the image is in, the canvas with the overlay drawn and read back.
    std::vector<unsigned long> pixels(IV_Overlay *overlay)
    {
        if (overlay)
        {
            canvas->addOverlay(overlay);
            canvas->setLayoutValid(false);
            canvas->layout();
        }
        EXPECT_TRUE(waitUntil([&] {
            pump();
            return idle() && state->getConvertedImage(0);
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
        if (x < 0 || y < 0 || x >= W || y >= H)
            return 0x1000000;
        return px[size_t(y * W + x)] & 0xffffff;
    }
    // Whether a pixel within two of (x, y) has the colour: the mapping
    // of a frame coordinate and the line's own placement each round.
    bool near(const std::vector<unsigned long> &px, int x, int y, unsigned long color) const
    {
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (at(px, x + dx, y + dy) == color)
                    return true;
        return false;
    }
    void drop(IV_Overlay *overlay)
    {
        canvas->removeChild(overlay);
        delete overlay;
    }

    int W = 0, H = 0;
    std::unique_ptr<UI_Container> top;
    IV_DockScrollArea *canvas = nullptr;
};

const unsigned long WHITE = 0xffffff;

} // namespace

// Title safe at 10 % and action safe at 5 % from each edge of the
// displayed image on a 400 x 300 canvas, and nothing white between them.
TEST_F(IVOverlayPixels, VideoSafeFramesLieAtFiveAndTenPercent)
{
    source(IM_Region(300, 200), {0, 0, 0, 1});
    show(400, 300);
    std::vector<unsigned long> plain = pixels(nullptr);
    IV_Overlay *overlay = IV_VideoSafeObject::create(nullptr, state.get(), "video_safe");
    ASSERT_NE(overlay, nullptr);
    std::vector<unsigned long> px = pixels(overlay);
    const IV_ViewInfo &view = state->getViewInfo();
    ASSERT_EQ(view.myDisplayWidth, 300);
    auto where = [&](float u, float v) {
        int x = 0, y = 0;
        view.unitToViewer(u, v, x, y);
        return std::make_pair(x, y);
    };
    for (float m : {0.05f, 0.1f})
    {
        SCOPED_TRACE(m);
        // The left and right edges at a third of the height, the bottom and
        // top edges at a third of the width.
        auto left = where(m, 0.33f), right = where(1 - m, 0.33f);
        auto bottom = where(0.33f, m), topEdge = where(0.33f, 1 - m);
        EXPECT_TRUE(near(px, left.first, left.second, WHITE));
        EXPECT_TRUE(near(px, right.first, right.second, WHITE));
        EXPECT_TRUE(near(px, bottom.first, bottom.second, WHITE));
        EXPECT_TRUE(near(px, topEdge.first, topEdge.second, WHITE));
        EXPECT_NE(at(plain, left.first, left.second), WHITE);
    }
    // Between the two frames and at the image's edge: the image.
    for (float m : {0.0f, 0.075f})
    {
        auto p = where(m + 0.002f, 0.33f);
        EXPECT_EQ(at(px, p.first, p.second), at(plain, p.first, p.second)) << m;
    }
    auto centre = where(0.5f, 0.5f);
    EXPECT_TRUE(near(px, centre.first, centre.second, WHITE)) << "centre mark";
    drop(overlay);
}

// The field chart's centre lines cross at the frame's centre; its chart
// units are frame widths on both axes, so that the 2.35 frame line lies
// at 0.5 + 1.5 x 0.2031 of the height of a 3:2 frame, and the camera's
// top line beyond it.
TEST_F(IVOverlayPixels, FieldChartLinesFollowTheFrameAspect)
{
    source(IM_Region(300, 200), {0, 0, 0, 1});
    show(400, 300);
    std::vector<unsigned long> plain = pixels(nullptr);
    IV_Overlay *overlay = IV_FieldChartObject::create(nullptr, state.get(), "field_chart");
    std::vector<unsigned long> px = pixels(overlay);
    auto *object = dynamic_cast<IV_FieldChartObject *>(overlay->getChildren().at(0));
    ASSERT_NE(object, nullptr);
    EXPECT_NEAR(object->frameAspect(), 1.5f, 1e-4);
    const IV_ViewInfo &view = state->getViewInfo();
    auto white = [&](float u, float v) {
        int x = 0, y = 0;
        view.unitToViewer(u, v, x, y);
        return near(px, x, y, WHITE);
    };
    EXPECT_TRUE(white(0.5f, 0.7f)) << "vertical centre line";
    EXPECT_TRUE(white(0.3f, 0.5f)) << "horizontal centre line";
    const float wide = 0.5f + 1.5f * 0.95486104f / 2 * 0.42553192f;
    EXPECT_TRUE(white(0.2f, wide)) << "2.35 top line";
    EXPECT_TRUE(white(0.2f, 1 - wide)) << "2.35 bottom line";
    // Between the centre line and the 2.35 line: the image.
    int x = 0, y = 0;
    view.unitToViewer(0.2f, 0.62f, x, y);
    EXPECT_EQ(at(px, x, y), at(plain, x, y));
    EXPECT_NE(at(plain, x, y), WHITE);
    drop(overlay);
}

// The field chart's scale labels "2" to "12" beside the ticks of its
// horizontal axis: each box right of a tick, above the axis, and its
// mirror left of the centre hold white text, and the two-digit labels
// "10" to "12" are wider than the one-digit ones.
TEST_F(IVOverlayPixels, FieldChartScaleLabelsRunFromTwoToTwelve)
{
    source(IM_Region(960, 600), {0, 0, 0, 1});
    show(1000, 700);
    IV_Overlay *overlay = IV_FieldChartObject::create(nullptr, state.get(), "field_chart");
    std::vector<unsigned long> px = pixels(overlay);
    const IV_ViewInfo &view = state->getViewInfo();
    ASSERT_EQ(view.myDisplayWidth, 960);
    int cx = 0, cy = 0;
    view.unitToViewer(0.5f, 0.5f, cx, cy);
    const float step = 960.0f / 24;
    // White columns of the text boxes, from 3 pixels off the tick, over
    // the 20 rows above the axis (one more each way for the text's own
    // placement).
    auto columns = [&](int x0, int x1) {
        int n = 0;
        for (int x = x0; x < x1; ++x)
            for (int y = cy - 42; y < cy - 1; ++y)
                if (at(px, x, y) == WHITE)
                {
                    ++n;
                    break;
                }
        return n;
    };
    std::vector<int> right, left;
    for (int i = 1; i <= 11; ++i)
    {
        SCOPED_TRACE(i + 1);
        const int tick = int(std::lround(i * step));
        right.push_back(columns(cx + tick + 2, cx + tick + int(step) - 1));
        left.push_back(columns(cx - tick - int(step) + 2, cx - tick - 1));
        EXPECT_GT(right.back(), 0) << "right of the centre";
        EXPECT_GT(left.back(), 0) << "left of the centre";
    }
    for (int i = 8; i < 11; ++i)
        for (int j = 0; j < 8; ++j)
        {
            EXPECT_GT(right[size_t(i)], right[size_t(j)]) << i + 2 << " against " << j + 2;
            EXPECT_GT(left[size_t(i)], left[size_t(j)]) << i + 2 << " against " << j + 2;
        }
    drop(overlay);
}

// The profile's cross hair: white one pixel right of and above the
// pointer, black on it, across the whole canvas; the graphs of a grey
// image lie along the left and bottom edges.
TEST_F(IVOverlayPixels, ProfileCrossHairFollowsThePointer)
{
    source(IM_Region(300, 200), {0.5f, 0.5f, 0.5f, 1});
    show(400, 300);
    std::vector<unsigned long> plain = pixels(nullptr);
    state->setMousePosition(100, 80);
    IV_Overlay *overlay = IV_ProfileObject::create(nullptr, state.get(), "image_profile");
    std::vector<unsigned long> px = pixels(overlay);
    int wx = 100, wy = 80;
    state->imageToViewer(wx, wy, false);
    const int row = H - 1 - wy;
    const int y0 = std::max(0, row - 60);
    const unsigned long grey = at(plain, wx, y0);
    ASSERT_NE(grey, WHITE);
    EXPECT_TRUE(near(px, wx + 1, y0, WHITE)) << "white column";
    EXPECT_TRUE(near(px, wx, y0, 0)) << "black column";
    EXPECT_TRUE(near(px, wx + 60, row - 1, WHITE)) << "white row";
    EXPECT_EQ(at(px, wx + 60, row - 30), at(plain, wx + 60, row - 30)) << "off the hair";
    drop(overlay);
}

// The active area's line lies one window pixel outside the data window at
// 1:1, over the background around the image.
TEST_F(IVOverlayPixels, ActiveAreaFramesTheDataWindow)
{
    source(IM_Region(100, 50, 10, 20), {1, 0, 0, 1});
    show(400, 300);
    pixels(nullptr);
    IV_Overlay *overlay = IV_ActiveAreaObject::create(nullptr, state.get(), "activearea");
    std::vector<unsigned long> px = pixels(overlay);
    // The same view without the overlay.
    canvas->removeChild(overlay);
    std::vector<unsigned long> plain = pixels(nullptr);
    canvas->addOverlay(overlay);
    int lx = 9, ly = 40, rx = 110, ry = 40;
    state->imageToViewer(lx, ly, false);
    state->imageToViewer(rx, ry, false);
    const int row = H - 1 - ly;
    // The line is dashed, and its far side may round a pixel or two out.
    auto changedNear = [&](int x) {
        for (int dy = -10; dy <= 10; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (at(px, x + dx, row + dy) != at(plain, x + dx, row + dy))
                    return true;
        return false;
    };
    EXPECT_TRUE(changedNear(lx)) << "left edge";
    EXPECT_TRUE(changedNear(rx)) << "right edge";
    EXPECT_EQ(at(px, (lx + rx) / 2, row), at(plain, (lx + rx) / 2, row)) << "inside";
    EXPECT_EQ(at(px, (lx + rx) / 2, row), 0xff0000u) << "the image inside";
    drop(overlay);
}

// A wipe region narrower than 56 pixels shows its edges over their full
// length and no corners; a wide one has corner arms along its edges and
// its edges stop short of the corners.
TEST_F(IVOverlayPixels, NarrowWipeRegionHasEdgesAndNoCorners)
{
    source(IM_Region(400, 300), {0, 0, 0, 1});
    show(401, 301);
    struct
    {
        float width;
        bool corners;
    } cases[] = {{0.1f, false}, {0.5f, true}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.width);
        const float region[4] = {0.25f, 0.25f, c.width, 0.5f};
        state->setWipeRegion(region);
        const std::vector<unsigned long> plain = pixels(nullptr);
        auto *overlay = IV_WipeRegionObject::create(nullptr, state.get(), "wipeRegion");
        auto *object = dynamic_cast<IV_WipeRegionObject *>(overlay->getChildren().at(0));
        ASSERT_NE(object, nullptr);
        std::vector<unsigned long> px = pixels(overlay);
        int x0, yTop, x1, yBottom;
        object->toPixels(0.25f, 0.75f, x0, yTop);
        object->toPixels(0.25f + c.width, 0.25f, x1, yBottom);
        auto drawn = [&](int x, int y) {
            for (int d = -1; d <= 1; ++d)
                if (at(px, x + d, y) != at(plain, x + d, y) ||
                    at(px, x, y + d) != at(plain, x, y + d))
                    return true;
            return false;
        };
        // The left edge 24 pixels below the corner, past the corner's arm
        // of 20: drawn unless the corner inset of 28 keeps the edge off.
        EXPECT_EQ(drawn(x0, yTop + 24), !c.corners) << "edge near the corner";
        EXPECT_TRUE(drawn(x0, (yTop + yBottom) / 2)) << "edge middle";
        // The corner's arm along the top edge, 10 pixels in.
        EXPECT_EQ(drawn(x0 + 10, yTop), c.corners || x1 - x0 > 20) << "top near the corner";
        drop(overlay);
    }
}

// Pointer moves over drawn overlays only redraw them: a hundred moves over
// the profile and the region editor ask for no new image.
TEST_F(IVOverlayPixels, PointerMovesOverOverlaysRegenerateNoImage)
{
    ASSERT_TRUE(IV_ROIObject::registerType());
    source(IM_Region(300, 200), {0.5f, 0.5f, 0.5f, 1});
    show(400, 300);
    pixels(nullptr);
    IV_Overlay *profile = IV_ProfileObject::create(nullptr, state.get(), "image_profile");
    IV_Overlay *roi = IV_ROIObject::create(nullptr, state.get(), "roi");
    canvas->addOverlay(roi);
    pixels(profile);
    ASSERT_NE(fake, nullptr);
    const int builds = fake->myBuilds;
    EXPECT_GT(builds, 0) << "the image shown was built";
    auto *editor = dynamic_cast<IV_OverlayObject *>(roi->getChildren().at(0));
    ASSERT_NE(editor, nullptr);
    for (int i = 0; i < 100; ++i)
    {
        RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, 0, 50 + i, 60 + i % 7);
        e.setData(int(IV_OverlayObject::makePick(1 + i % 3, i % 4)));
        editor->mouseMove(e);
        state->setMousePosition(50 + i, 60);
        pump();
    }
    pixels(nullptr);
    EXPECT_EQ(fake->myBuilds, builds);
    drop(profile);
    drop(roi);
    IV_ROIObject::removeType();
}
