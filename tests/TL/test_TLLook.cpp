// What the clip editor draws and how its drags leave and re-enter the
// canvas, against a real X server: the canvas background with the current
// frame's column marked, nothing at all without a project, a strip's bar
// over its frames, and the drag-and-drop of a strip dragged out of the
// canvas with the node's name in its window.

#include "COPUI_Environment.h"
#include "COPUI_NodeMenuStripNoInputs.h"
#include "COPUI_Request.h"
#include "COPUI_RequestRecorder.h"
#include "LO_AttrCache.h"
#include "LO_Attributes.h"
#include "FC_SampleRemap.h"
#include "OP_Node.h"
#include "PRM_SampleRemap.h"
#include "PJ_Project.h"
#include "RE_Event.h"
#include "RE_Render.h"
#include "TL_AttributesList.h"
#include "TL_Dock.h"
#include "TL_DragStripWindow.h"
#include "TL_State.h"
#include "TL_Strip.h"
#include "TL_StripLook.h"
#include "UT_FrameRange.h"
#include "TL_TestSupport.h"
#include "TL_Timeline.h"
#include "TL_TimelineLook.h"
#include "TL_WorkArea.h"
#include "UI_Value.h"

#include <memory>
#include <string>

namespace {

// Draws a canvas without a dock: the fixture owns the state and the work area itself, and the
// tests compare pixels read back from the test window.
class TLLook : public TL_DrawFixture
{
protected:
    void TearDown() override
    {
        COPUI_Request::setRecorder(nullptr);
        // The work area was built on a plain pointer to the state, so it goes first. The canvas
        // was fetched from the area and is not to be used after this.
        area.reset();
        state.reset();
        TL_DrawFixture::TearDown();
    }
    void build(COPUI_Environment *environment)
    {
        state = std::make_unique<TL_State>(environment);
        area = std::make_unique<TL_WorkArea>(environment, state.get());
        canvas = area->getTimeline();
        state->setGap(16);
        // Called after the gap is set: a 60-pixel cell and a gap of 16 make the 76-pixel column
        // that P stands for, and the pixel positions in the tests are computed from it.
        state->updateGeometry();
        // No layout runs here, so the canvas is given the size of the test window by hand.
        canvas->setGeometry(0, 0, W, H);
        canvas->updateThumbnails();
    }
    // The canvas is drawn into the test window as its window would draw
    // it, its strips shown.
    std::vector<unsigned long> drawCanvas()
    {
        for (int i = 0; i < canvas->getNumChildren(); ++i)
            if (!canvas->getChild(i)->isOpen())
                canvas->getChild(i)->open();
        // Starting from white lets a test tell what the canvas drew from what it left alone.
        beginWhite();
        canvas->draw(*r);
        return endAndRead();
    }
    // The colour as a pixel value of the test's display, so that it can be compared directly with
    // what was read back.
    unsigned long setColor(int set, bool foreground)
    {
        LO_Attributes *a = TL_AttributesList::get()->getAttributes(set);
        return pixelOf(foreground ? a->getForeground() : a->getBackground());
    }
    static RE_Event event(int type, int x, int y)
    {
        return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
    }

    const int P = 76;
    std::unique_ptr<TL_State> state;
    std::unique_ptr<TL_WorkArea> area;
    TL_Timeline *canvas = nullptr;
};

TEST_F(TLLook, AttributeSetsFromTheTheme)
{
    const LO_AttrCache *theme = LO_AttrCache::get();
    // Finds a theme colour by its key, passing over indices that have no key. An unknown key is
    // reported as a failure and gives 0, so the other sets are still checked.
    auto color = [&](const char *key) {
        for (int i = 0; i < LO_AttrCache::NUM_COLORS; ++i)
            if (const char *k = LO_AttrCache::getColorKey(i))
                if (std::string(k) == key)
                    return pixelOf(theme->getColor(i));
        ADD_FAILURE() << key;
        return 0ul;
    };
    struct Set
    {
        int set;
        const char *background;
        int option;
    } sets[] = {
        {0, "Base Background Color", 0},
        {1, "Button Background Color", 2},
        {2, "Base Background Color", 1},
        {3, "Time Scooter Background Color", 0},
    };
    // Fatal, because the loop below asks for sets 0 to 3 by number.
    ASSERT_EQ(TL_AttributesList::get()->getNumAttributes(), 4);
    for (const Set &s : sets)
    {
        LO_Attributes *a = TL_AttributesList::get()->getAttributes(s.set);
        EXPECT_EQ(pixelOf(a->getBackground()), color(s.background)) << s.set;
        EXPECT_EQ(a->getBevelType(), s.option) << s.set;
        EXPECT_EQ(a->getFont(), theme->getFont(LO_AttrCache::BASE_FONT)) << s.set;
    }
}

TEST_F(TLLook, BackgroundMarksTheCurrentFrame)
{
    build(env.get());
    const unsigned long highlight = setColor(TL_AttributesList::HIGHLIGHT, true);
    const unsigned long background = setColor(TL_AttributesList::BACKGROUND, false);
    const unsigned long grid = setColor(TL_AttributesList::BACKGROUND, true);
    // Were the two colours equal, the checks below would pass without any mark being drawn.
    ASSERT_NE(highlight, background);
    std::vector<unsigned long> pixels = drawCanvas();
    // Column n starts at n x 76, so this is x = 114, the middle of column 1 and clear of the lines
    // between columns.
    EXPECT_EQ(at(pixels, P + P / 2, H / 2), highlight) << "frame 1 is column 1";
    EXPECT_EQ(at(pixels, 3 * P + P / 2, H / 2), background);
    int lines = 0;
    // Starts at 152, behind the highlighted column, and stops 4 pixels before the window's right
    // edge. Only the presence of lines is checked, not their place.
    for (int x = 2 * P; x < W - 4; ++x)
        lines += at(pixels, x, H / 2) == grid;
    EXPECT_GT(lines, 0) << "the column grid";

    // Both columns are looked at again afterwards, so a mark left behind on frame 1 would be
    // noticed as well as one missing on frame 3.
    project->setCurrentSample(UT_Frame(3.0f));
    pixels = drawCanvas();
    EXPECT_EQ(at(pixels, 3 * P + P / 2, H / 2), highlight);
    EXPECT_EQ(at(pixels, P + P / 2, H / 2), background);
}

TEST_F(TLLook, NothingWithoutAProject)
{
    COPUI_Environment none(nullptr);
    build(&none);
    const unsigned long white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
    const std::vector<unsigned long> pixels = drawCanvas();
    int drawn = 0;
    for (unsigned long p : pixels)
        drawn += p != white;
    EXPECT_EQ(drawn, 0) << "not even the bevel";
    // Both were built on the local environment, which dies at the end of the test, before
    // TearDown() would release them.
    area.reset();
    state.reset();
}

TEST_F(TLLook, StripBarCoversItsFrames)
{
    OP_Node *a = clip("a");
    // The canvas makes strips for nodes with this flag on; it is set before build() so that strip
    // 0 exists at once.
    a->setTimeline(true);
    dispatch();
    build(env.get());
    TL_Strip *strip = canvas->getStrip(0);
    ASSERT_NE(strip, nullptr);
    int first = 0, last = 0;
    ASSERT_TRUE(strip->getColumns(first, last));
    // The middle of the first column has to be inside the 600-pixel window, or at() would read
    // from the wrong row or past the end.
    ASSERT_LT(first * P + P / 2, W);
    const unsigned long bar = setColor(TL_AttributesList::STRIP, false);
    std::vector<unsigned long> pixels = drawCanvas();
    const int y = strip->getStripHeight() - 3;
    EXPECT_EQ(at(pixels, first * P + P / 2, y), bar);
    EXPECT_NE(at(pixels, first * P - P / 2, y), bar) << "nothing before the first frame";
    EXPECT_NE(at(pixels, first * P + P / 2, strip->getStripHeight() + 4), bar) << "the 8-pixel gap";

    // Scrolled by one column, the bar starts a column further left.
    ASSERT_GE(first, 1);
    state->getViewOffsetXValue()->setFloat(float(P));
    pixels = drawCanvas();
    EXPECT_EQ(at(pixels, (first - 1) * P + P / 2, y), bar);
}

TEST_F(TLLook, RulerShowsFrameNumbersAtTheLabelSpacing)
{
    build(env.get());
    // The numbers and the grid lines share this colour, so the count below has to keep away from
    // the lines.
    const unsigned long text = setColor(TL_AttributesList::BACKGROUND, true);
    auto drawn = [&](bool labelled) {
        // The look is drawn by itself, without the canvas, once as a plain background and once as
        // the ruler.
        TL_TimelineLook look(env.get(), state.get(), labelled);
        beginWhite();
        look.draw(r, 0, 0, W, 20, nullptr);
        const std::vector<unsigned long> pixels = endAndRead();
        // Foreground pixels inside the first label's box, off its line.
        int n = 0;
        for (int y = 2; y < 18; ++y)
            for (int x = 4; x < P - 2; ++x)
                n += at(pixels, x, y) == text;
        return n;
    };
    // This pass is also the control: it proves that no grid line falls into the counted box, so
    // the pixels found in the next one are digits.
    EXPECT_EQ(drawn(false), 0) << "the canvas's background has no numbers";
    EXPECT_GT(drawn(true), 0) << "the ruler writes frame 0 in column 0";
}

TEST_F(TLLook, OneNodeMenuOfSourcesForAllClipEditors)
{
    COPUI_NodeMenuStrip *menu = TL_Dock::getNodeMenu(0);
    ASSERT_NE(dynamic_cast<COPUI_NodeMenuStripNoInputs *>(menu), nullptr);
    EXPECT_EQ(TL_Dock::getNodeMenu(0), menu) << "made on first use, then shared";
    // Nothing here called TL_Dock::start(), yet asking for the menu made a shared one, so the test
    // ends with the stop itself.
    TL_Dock::stop();
}

class TLDragAndDrop : public TLLook
{
};

TEST_F(TLDragAndDrop, BeyondTenTimesTheSensitivityAndBack)
{
    OP_Node *a = clip("a");
    a->setTimeline(true);
    dispatch();
    build(env.get());
    COPUI_RequestRecorder recorder;
    COPUI_Request::setRecorder(&recorder);
    // Ten times a drag sensitivity of 3 pixels: at y = -30 the drag is still the canvas's own, at
    // -31 it is not.
    const int M = 10 * 3;

    RE_Event press = event(RE_Event::LEFT_PRESS, 100, 10);
    TL_Strip *strip = canvas->findStrip(a->getAddress());
    strip->leftPress(press);
    strip->leftRelease(press);
    // The click before this is complete, press and release at one point; the drag is then begun on
    // the canvas directly, from the same press.
    canvas->beginStripDrag(press, a->getAddress());
    RE_Event edge = event(RE_Event::MOTION, 100 + P, -M);
    canvas->leftDrag(edge);
    EXPECT_FALSE(canvas->isDragSource()) << "within 10 x sensitivity the drag stays";
    EXPECT_TRUE(state->isDragActive());
    RE_Event beyond = event(RE_Event::MOTION, 100 + P, -M - 1);
    canvas->leftDrag(beyond);
    ASSERT_TRUE(canvas->isDragSource()) << "one pixel more is a drag-and-drop";
    EXPECT_FALSE(state->isDragActive());
    // The mode outlives the canvas's own drag, which has just ended, so the canvas still knows
    // what to resume when the pointer returns.
    EXPECT_EQ(canvas->getDragMode(), TL_Timeline::DRAG_STRIPS);
    auto *window = dynamic_cast<TL_DragStripWindow *>(UI_Feel::getDraggedFeel());
    ASSERT_NE(window, nullptr);
    EXPECT_STREQ(window->getText(), "a");
    EXPECT_EQ(UI_Feel::getDragData(), a->getAddress());

    // Released outside: no timing is sent.
    RE_Event release = event(RE_Event::LEFT_RELEASE, 100 + P, -200);
    canvas->buttonRelease(release);
    EXPECT_FALSE(canvas->isDragSource());
    // The pointer had moved one column to the right, but a release outside drops that move and
    // empties the list of dragged nodes.
    EXPECT_TRUE(recorder.getEntries().empty());
    EXPECT_TRUE(state->getDragNodes().empty());

    // Out and back in: the canvas's drag goes on from the first press.
    canvas->beginStripDrag(press, a->getAddress());
    canvas->leftDrag(beyond);
    ASSERT_TRUE(canvas->isDragSource());
    int sx = 100 + 2 * P, sy = 10;
    // dragOver() gets its position in window coordinates, while leftDrag() and leftRelease() take
    // the canvas's own; only this event is converted.
    canvas->toWindow(sx, sy);
    RE_Event over = event(RE_Event::MOTION, sx, sy);
    EXPECT_EQ(canvas->dragOver(a->getAddress(), over, nullptr), nullptr) << "no drop here";
    EXPECT_FALSE(canvas->isDragSource());
    EXPECT_TRUE(state->isDragActive());
    RE_Event inside = event(RE_Event::MOTION, 100 + 2 * P, 10);
    canvas->leftDrag(inside);
    RE_Event up = event(RE_Event::LEFT_RELEASE, 100 + 2 * P, 10);
    canvas->leftRelease(up);
    // From x = 100 to 252 is 152 pixels, two whole columns, so there is a move to send, and it
    // goes out as a single request for the node.
    ASSERT_EQ(recorder.getEntries().size(), 1u);
    EXPECT_EQ(recorder.getEntries()[0].target, a->getAddress());
}


// Cells and gaps in the button background; at a segment boundary the gap
// shows the end and start handles: lines at its edges and middle in the
// foreground colour.
TEST_F(TLLook, SegmentBoundaryShowsItsHandles)
{
    OP_Node *a = clip("a");
    a->setTimeline(true);
    // Cut after the clip's third frame.
    a->getSampleRemap()->getRemap()->splitAt(UT_Frame(3.5f));
    dispatch();
    build(env.get());
    TL_Strip *strip = canvas->getStrip(0);
    ASSERT_NE(strip, nullptr);
    ASSERT_EQ(strip->getEditedCurve().getNumSpans(), 2u);
    ASSERT_FLOAT_EQ(float(strip->getEditedCurve().getKey(0).getTime()), 0.5f);
    const unsigned long back = setColor(TL_AttributesList::STRIP, false);
    const unsigned long fore = setColor(TL_AttributesList::STRIP, true);
    ASSERT_NE(back, fore);
    std::vector<unsigned long> pixels = drawCanvas();
    // Column n starts at n x 76; a cell starts 8 in and is 60 wide, its
    // gap the 16 after it. The clip starts at column 1.
    const int G = 16, Wc = 60;
    const int y = strip->getStripHeight() - 3;
    // The left edge of the gap behind the clip's frame at this offset. For offset 2 it is 76 x 3 +
    // 8 + 60 = 296, with the middle at 304 and the last pixel at 311.
    auto gapAfter = [&](int offset) { return P * (1 + offset) + G / 2 + Wc; };
    EXPECT_EQ(at(pixels, gapAfter(0) - Wc / 2, y), back) << "a cell";
    EXPECT_EQ(at(pixels, gapAfter(1) + G / 2, y), back) << "a gap inside a segment";
    EXPECT_EQ(at(pixels, gapAfter(2), y), fore) << "the boundary's left edge";
    EXPECT_EQ(at(pixels, gapAfter(2) + G / 2, y), fore) << "its middle";
    EXPECT_EQ(at(pixels, gapAfter(2) + G - 1, y), fore) << "its right edge";
    EXPECT_EQ(at(pixels, gapAfter(2) + 3, y), back) << "between the lines";
    area.reset();
    state.reset();
}


// With thumbnails on, only the frames whose cells are in view (and one
// either side) are asked for, however long the clip; scrolling moves them.
TEST_F(TLLook, ThumbnailsOnlyForVisibleCells)
{
    OP_Node *a = clip("a");
    a->setTimeline(true);
    a->getSampleRemap()->getRemap()->reset(UT_FrameRange(UT_Frame(1.0f), 1000.0f));
    dispatch();
    build(env.get());
    state->setThumbnailDisplay(true);
    canvas->updateThumbnails();
    TL_Strip *strip = canvas->getStrip(0);
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(strip->showsThumbnails());
    ASSERT_NE(strip->getStripLook(), nullptr);
    EXPECT_EQ(strip->getStripLook()->getDisplayMode(), 0);
    strip->rebuildThumbnails();
    const int frames = strip->getStripLook()->getFrameCount();
    // The clip has to be much longer than the window is wide, or the limits on the count below
    // would hold without any restriction to visible cells.
    ASSERT_GE(frames, 100) << "one thumbnail per frame of the node";
    // Drawn before the range is read, here and after scrolling, so that the range belongs to the
    // current offset.
    std::vector<unsigned long> pixels = drawCanvas();
    int first = -1, count = -1;
    strip->getStripLook()->getVisibleFrames(first, count);
    // 600 pixels of 76-pixel columns: 8 columns, with a margin either side.
    EXPECT_GE(count, 7);
    EXPECT_LE(count, 11);
    // The clip starts in column 1 and has nothing before its first frame, so the left margin is
    // cut off here.
    EXPECT_LE(first, 1);
    const int seen = count;
    // Column 50 is now at the left edge. It holds the clip's frame with index 49, and the margin
    // makes that 48, the lowest start accepted below.
    state->getViewOffsetXValue()->setFloat(float(50 * P));
    pixels = drawCanvas();
    strip->getStripLook()->getVisibleFrames(first, count);
    EXPECT_GE(count, seen) << "the margin before the first cell is back";
    EXPECT_LE(count, seen + 1);
    EXPECT_GE(first, 48);
    EXPECT_LE(first, 51);
    area.reset();
    state.reset();
}

} // namespace
