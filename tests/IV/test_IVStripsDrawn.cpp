#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The viewer's strips on a real X window, with the built-in icons: what a
// new current time redraws (the canvas and the flipbook's scooter, and
// nothing else of the strips: every refresh of a widget without a window
// of its own reaches the top container with its area, which the test
// records), the room of the step and rate fields, and the wipe icon the
// type selector shows, found in the pixels read back.

#include "DOCK_Child.h"
#include "DOCK_ChildCreator.h"
#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IM_Img.h"
#include "SI_Container.h"
#include "IS_ImgGenerator.h"
#include "IV_Dock.h"
#include "IV_DockScrollArea.h"
#include "IV_DockStripFlipbook.h"
#include "IV_DockStripMain.h"
#include "IV_DockStripWipe.h"
#include "IV_DockWorkArea.h"
#include "IV_Notify.h"
#include "IV_State.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_Looks.h"
#include "IV_WipeSelect.h"
#include "RE_Icon.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "SI_TextEdit.h"
#include "UI_TextEdit.h"
#include "RE_Font.h"
#include "SI_UserTimeScooter.h"
#include "UI_Container.h"

#include "IV_WindowTestSupport.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// The top of the widgets: records every refresh that reaches it.
class RecordingTop : public UI_Container
{
public:
    RecordingTop(int width, int height) : UI_Container(nullptr, nullptr, width, height) {}
    void refresh(UI_RefreshMode mode, const RE_Rect *area = nullptr) override
    {
        myAreas.push_back(area ? *area : RE_Rect{0, 0, getRawPlacedWidth(), getRawPlacedHeight()});
        UI_Container::refresh(mode, area);
    }
    std::vector<RE_Rect> myAreas;
};

// The canvas, counting its refreshes (it draws into a window of its own).
class CountingCanvas : public IV_DockScrollArea
{
public:
    CountingCanvas(int width, int height) : IV_DockScrollArea(width, height) {}
    void refresh(UI_RefreshMode mode, const RE_Rect *area = nullptr) override
    {
        ++myCount;
        IV_DockScrollArea::refresh(mode, area);
    }
    int myCount = 0;
};

class IVStripsDrawn : public IV_WindowFixture
{
protected:
    void release() override
    {
        if (canvas)
            canvas->setState(nullptr);
        if (state)
            waitUntil([&] { return idle(); });
        top.reset();
        dock.reset();
    }
    bool idle() { return IV_buffersIdle(state); }
    void settle()
    {
        EXPECT_TRUE(waitUntil([&] {
            pump();
            return idle() && state->getConvertedImage(0) && state->getConvertedImage(1);
        }));
        pump();
    }
    // Buffer i of a constant colour, 8 bits, over frames 1 to 10.
    void source(int i, std::vector<float> rgba)
    {
        IM_ImgDesc desc(IM_Region(64, 48), IM_BitDepth::UINT8, 4);
        IS_ImgGenerator *g = state->getImageGenerator(i);
        g->setSource(new IS_FakeSource(desc, rgba));
        g->setConverter(new IS_FakeConverter);
    }
    DOCK_Child *strip(DOCK_ChildCreator *creator, const char *name, int y)
    {
        DOCK_Child *view = creator->create(name, dock.get(), false);
        view->updateChildBar();
        top->addChild(view);
        view->setGeometry(0, y, W, 40);
        return view;
    }

    const int W = 640, H = 360;
    IV_State *state = nullptr;
    std::unique_ptr<IV_Dock> dock;
    std::unique_ptr<RecordingTop> top;
    CountingCanvas *canvas = nullptr;
};

bool
inside(const RE_Rect &area, UI_Feel *feel)
{
    const int x = feel->getRawPlacedX(), y = feel->getRawPlacedY();
    return area.x >= x && area.y >= y && area.x + area.width <= x + feel->getRawPlacedWidth() &&
           area.y + area.height <= y + feel->getRawPlacedHeight();
}

} // namespace

TEST_F(IVStripsDrawn, ANewTimeRedrawsOnlyTheScooterAndTheCanvas)
{
    state = new IV_State;
    dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                     nullptr, true, true);
    source(0, {1, 0, 0, 1});
    source(1, {0, 0, 1, 1});
    top = std::make_unique<RecordingTop>(W, H);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
    canvas = new CountingCanvas(W, 200);
    top->addChild(canvas);
    canvas->setGeometry(0, 0, W, 200);
    strip(IV_DockStripMain::getCreator(), "main1", 200);
    auto *flipbook =
        dynamic_cast<IV_DockStripFlipbook *>(strip(IV_DockStripFlipbook::getCreator(), "flip1", 240));
    ASSERT_NE(flipbook, nullptr);
    strip(IV_DockStripWipe::getCreator(), "wipe1", 280);
    top->layout();
    top->setOpen(true);
    canvas->setState(state);
    for (int i = 0; i < 2; ++i)
        state->getImageGenerator(i)->update();
    state->setPlayRange(UT_FrameRange(UT_Frame(1.0f), UT_Frame(10.0f)));
    settle();
    SI_UserTimeScooter *scooter = flipbook->getScooter();
    ASSERT_NE(scooter, nullptr);
    ASSERT_GT(scooter->getRawPlacedWidth(), 0);

    top->myAreas.clear();
    canvas->myCount = 0;
    state->setCurrentTime(UT_Frame(5.0f));
    settle();
    EXPECT_GE(canvas->myCount, 1) << "the canvas shows the new frame";
    int scooterRefreshes = 0;
    for (const RE_Rect &area : top->myAreas)
    {
        EXPECT_TRUE(inside(area, scooter))
            << "refresh of (" << area.x << ", " << area.y << ", " << area.width << ", " << area.height
            << ") outside the scooter";
        scooterRefreshes += inside(area, scooter);
    }
    EXPECT_GE(scooterRefreshes, 1) << "the scooter shows the new time";
}

namespace {

UI_Feel *
findTagged(UI_Feel *feel, const char *tag)
{
    if (feel->getHelpKey() && std::string(feel->getHelpKey()) == tag)
        return feel;
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            if (UI_Feel *found = findTagged(child, tag))
                return found;
    return nullptr;
}

} // namespace

// The step and rate fields have room for their digits: three and two.
TEST_F(IVStripsDrawn, TheStepAndRateFieldsShowTheirDigits)
{
    state = new IV_State;
    dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                     nullptr, true, true);
    top = std::make_unique<RecordingTop>(W, H);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
    DOCK_Child *flipbook = strip(IV_DockStripFlipbook::getCreator(), "flip1", 0);
    top->layout();
    top->setOpen(true);
    RE_Font *font = RE_Server::get()->getFont("fixed");
    ASSERT_NE(font, nullptr);
    const int digit = font->getCharWidth('0');
    for (const auto &c : {std::make_pair("flipbook_by", 3), std::make_pair("flipbook_fps", 2)})
    {
        auto *field = dynamic_cast<SI_TextEdit *>(findTagged(flipbook, c.first));
        ASSERT_NE(field, nullptr) << c.first;
        EXPECT_GE(field->getTextEdit()->getRawPlacedWidth(), c.second * digit) << c.first;
    }
}

namespace {

// Whether the icon's picture lies somewhere in the box of the pixels read
// back (where its mask is set).
bool
showsIcon(const std::vector<unsigned long> &px, int width, int bx, int by, int bw, int bh,
          const char *picture)
{
    RE_Icon *icon = RE_Icon::getIcon(picture, UT_Color(UT_Color::RGB, 1, 0, 1));
    if (!icon)
        return false;
    Display *d = RE_Server::get()->getDisplay();
    const int iw = icon->getWidth(), ih = icon->getHeight();
    XImage *image = XGetImage(d, icon->getPixmap(0), 0, 0, iw, ih, AllPlanes, ZPixmap);
    XImage *mask = icon->getMask(0)
                       ? XGetImage(d, icon->getMask(0), 0, 0, iw, ih, 1, XYPixmap)
                       : nullptr;
    bool found = false;
    for (int oy = by; oy + ih <= by + bh && !found; ++oy)
        for (int ox = bx; ox + iw <= bx + bw && !found; ++ox)
        {
            bool same = true;
            for (int y = 0; y < ih && same; ++y)
                for (int x = 0; x < iw && same; ++x)
                    if (!mask || XGetPixel(mask, x, y))
                        same = (px[size_t((oy + y) * width + ox + x)] & 0xffffff) ==
                               (XGetPixel(image, x, y) & 0xffffff);
            found = same;
        }
    XDestroyImage(image);
    if (mask)
        XDestroyImage(mask);
    return found;
}

} // namespace

// The wipe type selector shows the built-in picture of the type's icon.
TEST_F(IVStripsDrawn, TheWipeSelectorShowsThePictureOfTheType)
{
    LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    state = new IV_State;
    dock = std::make_unique<IV_Dock>("imageviewer1", nullptr, state, new IV_DockWorkArea,
                                     nullptr, true, true);
    top = std::make_unique<RecordingTop>(W, H);
    top->setWindow(new TEST_TopWindow(top->getAddress(), 0, 0, W, H));
    auto *wipe = dynamic_cast<IV_DockStripWipe *>(strip(IV_DockStripWipe::getCreator(), "wipe1", 0));
    ASSERT_NE(wipe, nullptr);
    top->layout();
    top->setOpen(true);
    IV_WipeSelect *select = wipe->getTypeSelect();
    ASSERT_NE(select, nullptr);
    // Both buffers hold an image: the strip is enabled and draws its icons
    // as they are.
    IM_ImgDesc desc(IM_Region(4, 4), IM_BitDepth::UINT8, 4);
    std::unique_ptr<IM_Img> image(IM_Img::create(desc, "converted"));
    ASSERT_TRUE(image);
    for (int i = 0; i < 2; ++i)
    {
        state->getImageGenerator(i)->setSource(new IS_FakeSource(desc, {0.5f}));
        state->setConvertedImage(image.get(), i);
    }
    pump();
    ASSERT_TRUE(wipe->getRow()->isEnabled());
    struct Case
    {
        int type;
        const char *shown;
        const char *other;
    } cases[] = {{4, "WipeDissolve.tiff", "WipeIris.tiff"},
                 {6, "WipeIris.tiff", "WipeDissolve.tiff"}};
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.shown);
        state->setWipeType(c.type);
        pump();
        top->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        std::vector<unsigned long> px = readBack(d, top->getOwnWindow()->getXWindow(), W, H);
        // The selector's box in the window.
        const int x = select->getRawPlacedX(), y = select->getRawPlacedY();
        const int w = select->getRawPlacedWidth(), h = select->getRawPlacedHeight();
        ASSERT_GT(w, 0);
        EXPECT_TRUE(showsIcon(px, W, x, y, w, h, c.shown));
        EXPECT_FALSE(showsIcon(px, W, x, y, w, h, c.other));
    }
}
