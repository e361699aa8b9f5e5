#include <gtest/gtest.h>
// Before the X headers, whose macros clash with its names.

// The whole viewer dock in a window of its own, with its default layout,
// as a user opens it: where its tools, strips and image show, read back
// from the window's pixels.

#include "DOCK_Dock.h"
#include "DOCK_DockingArea.h"
#include "DOCK_DockingAreaContainer.h"
#include "DOCK_DockingAreaResizer.h"
#include "IM_BitDepth.h"
#include "IM_Img.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_Dock.h"
#include "IV_DockAreaTools.h"
#include "IV_DockScrollArea.h"
#include "IV_DockStripFlipbook.h"
#include "IV_DockStripMain.h"
#include "IV_DockStripWipe.h"
#include "IV_DockWorkArea.h"
#include "IV_State.h"
#include "IV_StateSelect.h"
#include "IV_Tool.h"
#include "IV_ToolConverter.h"
#include "LO_ClassicStyle.h"
#include "LO_RenderStyle.h"
#include "MSG_MessageFactory.h"
#include "RE_ImageWindow.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "SI_Expandable.h"
#include "SI_Label.h"
#include "SI_Slider.h"
#include "SI_UserTimeScooter.h"
#include "UI_Container.h"
#include "UI_Value.h"

#include "IV_WindowTestSupport.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

class IVDockShown : public IV_WindowFixture
{
protected:
    void SetUp() override
    {
        IV_WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(DOCK_Dock::start());
        LO_RenderStyle::setCurrent(new LO_ClassicStyle());
    }
    void release() override
    {
        if (state)
            waitUntil([&] { return idle(); });
        top.reset();
        DOCK_Dock::stop();
    }
    bool idle() { return IV_buffersIdle(state); }
    void open()
    {
        state = new IV_State;
        dock = openDock(top, state, W, H);
        pump();
    }

    // The top window's pixels once everything is drawn.
    std::vector<unsigned long> shot()
    {
        pump();
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        pump();
        refreshAll(top.get());
        XSync(d, False);
        return readBack(d, top->getOwnWindow()->getXWindow(), W, H);
    }

    // Every window redrawn whole, each before the windows inside it.
    static void refreshAll(UI_Feel *feel)
    {
        if (feel->getOwnWindow())
            feel->refresh(UI_REFRESH_NOW);
        if (auto *container = dynamic_cast<UI_Container *>(feel))
            for (UI_Feel *child : container->getChildren())
                refreshAll(child);
    }

    const int W = 800, H = 600;
    IV_State *state = nullptr;
    IV_Dock *dock = nullptr;
    std::unique_ptr<UI_Container> top;
};

// The feel's box in the top window's coordinates.
RE_Rect
boxInTop(UI_Feel *feel, UI_Feel *top)
{
    RE_Rect box{feel->getRawPlacedX(), feel->getRawPlacedY(), feel->getRawPlacedWidth(),
                feel->getRawPlacedHeight()};
    // A feel with a window of its own is placed in its parent's window.
    RE_Window *own = feel->getOwnWindow() && feel->getParent() ? feel->getParent()->getWindow()
                                                              : feel->getWindow();
    if (!own || own == top->getOwnWindow())
        return box;
    Display *d = RE_Server::get()->getDisplay();
    int x = 0, y = 0;
    ::Window child = 0;
    XTranslateCoordinates(d, own->getXWindow(), top->getOwnWindow()->getXWindow(), box.x, box.y,
                          &x, &y, &child);
    box.x = x;
    box.y = y;
    return box;
}

template <class T>
T *
findFeel(UI_Feel *feel)
{
    if (auto *found = dynamic_cast<T *>(feel))
        return found;
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            if (T *found = findFeel<T>(child))
                return found;
    return nullptr;
}

// The label of the text inside the feel, or null.
SI_Label *
findLabel(UI_Feel *feel, const char *text)
{
    if (auto *label = dynamic_cast<SI_Label *>(feel))
        if (label->getText() && std::string(label->getText()) == text)
            return label;
    if (auto *container = dynamic_cast<UI_Container *>(feel))
        for (UI_Feel *child : container->getChildren())
            if (SI_Label *found = findLabel(child, text))
                return found;
    return nullptr;
}

// Whether the box of the pixels holds more than one colour: something is
// drawn there beyond a plain background.
bool
drawnIn(const std::vector<unsigned long> &px, int width, const RE_Rect &box)
{
    if (box.width <= 0 || box.height <= 0)
        return false;
    const unsigned long first = px[size_t(box.y * width + box.x)] & 0xffffff;
    for (int y = box.y; y < box.y + box.height; ++y)
        for (int x = box.x; x < box.x + box.width; ++x)
            if ((px[size_t(y * width + x)] & 0xffffff) != first)
                return true;
    return false;
}

} // namespace

// The tool area on the right takes the room of its docking area beside the
// resizer bar, and the display-conversion tool's section shows its label.
TEST_F(IVDockShown, TheToolsShowAtTheWidthOfTheirArea)
{
    open();
    DOCK_DockingArea *area = findFeel<DOCK_DockingArea>(dock);
    ASSERT_NE(area, nullptr);
    ASSERT_EQ(area->getSide(), 8);
    DOCK_DockingAreaContainer *container = area->getContainer();
    const int barWidth = area->getResizer()->getRawPlacedWidth();
    EXPECT_EQ(container->getRawPlacedWidth(), area->getRawPlacedWidth() - barWidth);
    ASSERT_EQ(container->getNumChildren(), 1);
    UI_Feel *tools = container->getChild(0);
    // Inside the container, within its border of 2 and up to it.
    EXPECT_GE(tools->getRequestedX(), 0);
    EXPECT_LE(tools->getRequestedX() + tools->getRequestedWidth(),
              container->getRawPlacedWidth());
    EXPECT_GE(tools->getRequestedWidth(), container->getRawPlacedWidth() - 8);

    // The section of "Display Conversion", seen in the window.
    SI_Label *label = findLabel(tools, "Display Conversion");
    ASSERT_NE(label, nullptr);
    const std::vector<unsigned long> px = shot();
    ASSERT_FALSE(px.empty());
    const RE_Rect box = boxInTop(label, top.get());
    const RE_Rect areaBox = boxInTop(container, top.get());
    EXPECT_GE(box.x, areaBox.x);
    EXPECT_LE(box.x + std::min(box.width, 40), areaBox.x + areaBox.width);
    EXPECT_TRUE(drawnIn(px, W, {box.x, box.y, std::min(box.width, 40), box.height}))
        << "the label's first letters are drawn at (" << box.x << ", " << box.y << ")";
}

// A new viewer makes its display-conversion tool once: the tool area shows
// that very tool, expanded it is drawn inside the area, and closing the
// area hands it back to the dock.
TEST_F(IVDockShown, TheDefaultDisplayConversionToolIsMadeOnceAndShown)
{
    open();
    auto *area = findFeel<IV_DockAreaTools>(dock);
    ASSERT_NE(area, nullptr);
    int conversions = 0;
    IV_Tool *shown = nullptr;
    for (IV_Tool *tool : area->getTools())
        if (tool->getCreator() == IV_ToolConverter::getCreator())
        {
            ++conversions;
            shown = tool;
        }
    for (IV_Tool *tool : dock->getKeptTools())
        conversions += tool->getCreator() == IV_ToolConverter::getCreator();
    EXPECT_EQ(conversions, 1);
    ASSERT_NE(shown, nullptr);

    // The section unfolds as its expander's click does.
    SI_Label *title = findLabel(area, "Display Conversion");
    ASSERT_NE(title, nullptr);
    auto *section = dynamic_cast<SI_Expandable *>(title->getParent());
    ASSERT_NE(section, nullptr);
    section->setExpanded(true);
    EXPECT_EQ(shown->getExpandValue()->getInt(), 1);
    pump();
    top->setLayoutValid(false);
    top->layout();
    const std::vector<unsigned long> px = shot();
    ASSERT_FALSE(px.empty());
    const RE_Rect box = boxInTop(shown, top.get());
    const RE_Rect areaBox = boxInTop(area, top.get());
    ASSERT_GT(box.width, 0);
    ASSERT_GT(box.height, 0);
    EXPECT_GE(box.x, areaBox.x);
    EXPECT_GE(box.y, areaBox.y);
    EXPECT_LT(box.x, areaBox.x + areaBox.width);
    EXPECT_LT(box.y + box.height, areaBox.y + areaBox.height);
    const int w = std::min(box.width, areaBox.x + areaBox.width - box.x);
    EXPECT_TRUE(drawnIn(px, W, {box.x, box.y, w, box.height}));
}

// The wipe and flipbook strips take the width of the docking strip: the
// wipe slider gets the room its two 120-pixel buffer names leave, and the
// scooter's time slider the room beside the fields.
TEST_F(IVDockShown, TheWipeSliderAndTheScooterTakeTheFreeWidth)
{
    open();
    auto *wipe = findFeel<IV_DockStripWipe>(dock);
    auto *flipbook = findFeel<IV_DockStripFlipbook>(dock);
    ASSERT_NE(wipe, nullptr);
    ASSERT_NE(flipbook, nullptr);
    UI_Feel *strip = wipe->getParent();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(flipbook->getParent(), strip);
    EXPECT_EQ(wipe->getRawPlacedWidth(), strip->getRawPlacedWidth());
    EXPECT_EQ(flipbook->getRawPlacedWidth(), strip->getRawPlacedWidth());

    UI_Feel *slider = wipe->getSlider();
    ASSERT_NE(slider, nullptr);
    // Everything of the row but the slider keeps its natural width: the
    // two names, "Wipe", the type selector and the title bar take less
    // than 340 pixels of the 800.
    EXPECT_GE(slider->getRawPlacedWidth(), W - 340);
    EXPECT_EQ(wipe->getFrontLabel()->getRawPlacedWidth(), 120);
    EXPECT_EQ(wipe->getReferenceLabel()->getRawPlacedWidth(), 120);
    // The reference name ends at the strip's right end.
    const RE_Rect reference = boxInTop(wipe->getReferenceLabel(), top.get());
    EXPECT_GE(reference.x + reference.width, W - 8);
    EXPECT_GE(flipbook->getScooter()->getRawPlacedWidth(), W / 2);

    // The slider's frame is drawn along its whole width.
    const std::vector<unsigned long> px = shot();
    ASSERT_FALSE(px.empty());
    const RE_Rect box = boxInTop(slider, top.get());
    EXPECT_TRUE(drawnIn(px, W, {box.x + box.width / 2 - 20, box.y, 40, box.height}));
}

// A new viewer shows its first image in the middle of the canvas, at 1:1,
// "go home" brings it back there after a pan, and an image of another
// frame size is centred again, whether or not the user moved the view.
TEST_F(IVDockShown, ANewViewerShowsItsImageCentred)
{
    open();
    IM_ImgDesc desc(IM_Region(64, 48), IM_BitDepth::UINT8, 4);
    IS_ImgGenerator *g = state->getImageGenerator(0);
    ASSERT_NE(g, nullptr);
    g->setSource(new IS_FakeSource(desc, {1, 0, 0, 1}));
    g->setConverter(new IS_FakeConverter);
    g->update();
    ASSERT_TRUE(waitUntil([&] {
        pump();
        return idle() && state->getConvertedImage(0);
    }));
    IV_DockScrollArea *canvas = dock->getCanvas();
    ASSERT_NE(canvas, nullptr);
    const int cw = canvas->getRawPlacedWidth(), ch = canvas->getRawPlacedHeight();
    ASSERT_GT(cw, 64);
    ASSERT_GT(ch, 48);

    // The red pixels' box in the canvas's window.
    auto redBox = [&](RE_Rect &box) {
        shot();
        canvas->fullUpdate();
        canvas->redraw(true, false);
        Display *d = RE_Server::get()->getDisplay();
        XSync(d, False);
        std::vector<unsigned long> px =
            readBack(d, canvas->getImageWindow()->getXWindow(), cw, ch);
        int x0 = cw, y0 = ch, x1 = -1, y1 = -1;
        for (int y = 0; y < ch && !px.empty(); ++y)
            for (int x = 0; x < cw; ++x)
                if ((px[size_t(y * cw + x)] & 0xffffff) == 0xff0000)
                {
                    x0 = std::min(x0, x);
                    y0 = std::min(y0, y);
                    x1 = std::max(x1, x);
                    y1 = std::max(y1, y);
                }
        box = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    };
    RE_Rect box;
    redBox(box);
    EXPECT_EQ(box.width, 64);
    EXPECT_EQ(box.height, 48);
    EXPECT_NEAR(box.x, (cw - 64) / 2, 1);
    EXPECT_NEAR(box.y, (ch - 48) / 2, 1);

    // Moved away, then home.
    state->setImagePan(5, 5);
    pump();
    redBox(box);
    EXPECT_EQ(box.x, 5);
    std::unique_ptr<MSG_Message> home(MSG_MessageFactory::createMessage("ui_action go_home"));
    ASSERT_TRUE(home);
    dock->handleMessage(home.get());
    pump();
    redBox(box);
    EXPECT_NEAR(box.x, (cw - 64) / 2, 1);
    EXPECT_NEAR(box.y, (ch - 48) / 2, 1);

    // An image of another frame size is centred at the zoom in use, also
    // after a pan of the user's own.
    auto show = [&](int w, int h) {
        g->setSource(new IS_FakeSource(IM_ImgDesc(IM_Region(w, h), IM_BitDepth::UINT8, 4),
                                       {1, 0, 0, 1}));
        g->update();
        return waitUntil([&] {
            pump();
            const IM_Img *image = state->getConvertedImage(0);
            return idle() && image && image->getWindow().getWidth() == w;
        });
    };
    ASSERT_TRUE(show(32, 24));
    redBox(box);
    EXPECT_EQ(box.width, 32);
    EXPECT_NEAR(box.x, (cw - 32) / 2, 1);
    EXPECT_NEAR(box.y, (ch - 24) / 2, 1);
    state->setImagePan(5, 5);
    pump();
    ASSERT_TRUE(show(64, 48));
    redBox(box);
    EXPECT_EQ(box.width, 64);
    EXPECT_NEAR(box.x, (cw - 64) / 2, 1);
    EXPECT_NEAR(box.y, (ch - 48) / 2, 1);
}

// The main strip's inset selectors draw the chosen item of their menu, as
// every inset menu button on a dynamic list does: the channel selector's
// text changes from "RGB" to "Blue" with the channel, the zoom selector's
// from "Normal" to "2 X" with the zoom, while the icon stays.
TEST_F(IVDockShown, TheSelectorsDrawTheirChosenItems)
{
    open();
    IM_ImgDesc desc(IM_Region(16, 16), IM_BitDepth::UINT8, 3);
    IS_ImgGenerator *g = state->getImageGenerator(0);
    g->setSource(new IS_FakeSource(desc, {0.5f, 0.5f, 0.5f}));
    g->setConverter(new IS_FakeConverter);
    g->update();
    ASSERT_TRUE(waitUntil([&] {
        pump();
        return idle() && state->getConvertedImage(0);
    }));
    auto *strip = findFeel<IV_DockStripMain>(dock);
    ASSERT_NE(strip, nullptr);
    const std::vector<IV_StateSelect *> &selectors = strip->getSelectors();
    ASSERT_EQ(selectors.size(), 5u);
    IV_StateSelect *channel = selectors[0];
    IV_StateSelect *zoom = selectors[1];

    // The selector's pixels, split into the icon (left of the text) and the
    // text.
    auto pixelsOf = [&](IV_StateSelect *select, bool text) {
        const std::vector<unsigned long> px = shot();
        const RE_Rect box = boxInTop(select, top.get());
        std::vector<unsigned long> out;
        const int split = box.x + box.height;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = text ? split : box.x; x < (text ? box.x + box.width : split); ++x)
                out.push_back(px[size_t(y * W + x)] & 0xffffff);
        return out;
    };
    const std::vector<unsigned long> rgbText = pixelsOf(channel, true);
    const std::vector<unsigned long> rgbIcon = pixelsOf(channel, false);
    state->setViewChannel(2, 0);
    pump();
    EXPECT_NE(pixelsOf(channel, true), rgbText) << "\"Blue\" drawn in place of \"RGB\"";
    EXPECT_EQ(pixelsOf(channel, false), rgbIcon);
    state->setViewChannel(-2, 0);
    pump();
    EXPECT_EQ(pixelsOf(channel, true), rgbText) << "\"RGB\" again";

    const std::vector<unsigned long> normal = pixelsOf(zoom, true);
    state->setZoomFactor(2, 2);
    pump();
    EXPECT_NE(pixelsOf(zoom, true), normal);
    state->setZoomFactor(1, 1);
    pump();
    EXPECT_EQ(pixelsOf(zoom, true), normal);
}
