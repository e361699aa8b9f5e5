// A screenshot of a three-node chain drawn by its tiles and wires on a
// real X server: the selected tile's colour, the red cross of the
// passed-through node and the dashes of a single-channel wire, each at the
// place the tile and wire arithmetic gives.

#include "COPUI_Environment.h"
#include "COPUI_Looks.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "COP_TestNodes.h"
#include "EXEC_Notify.h"
#include "LO_AttrCache.h"
#include "LO_AttributesList.h"
#include "IS_ThumbnailGenerator.h"
#include "LO_ClassicStyle.h"
#include "MSG_Timer.h"
#include "MSG_Undo.h"
#include "OP_Selection.h"
#include "PJ_Project.h"
#include "RE_Render.h"
#include "RE_Server.h"
#include "RE_TestSupport.h"
#include "WS_AttributesList.h"
#include "WS_CloneLink.h"
#include "WS_Connection.h"
#include "WS_Input.h"
#include "WS_Looks.h"
#include "WS_Network.h"
#include "WS_Node.h"
#include "WS_Preferences.h"
#include "WS_State.h"
#include "WS_PixelFixture.h"
#include "WS_TestSupport.h"
#include "SI_Icons.h"
#include "SI_Looks.h"
#include "SI_TestSupport.h"
#include "RE_Font.h"
#include "WS_TileGeometry.h"
#include "WS_ScrollInfinite.h"
#include "WS_StackingLayer.h"
#include "RE_Event.h"
#include "UI_Settings.h"
#include "UI_Value.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

class WSChainPixels : public WS_PixelFixture
{
};

TEST_F(WSChainPixels, SelectedTileCrossAndDashedWireShowWhereComputed)
{
    // a and a one-channel plate feed b (passed through), which feeds c; a
    // is selected.
    OP_Node *a = node("plate", "a", 0, 0.5f);
    OP_Node *mono = node("plate", "mono", 0, 2.5f);
    dynamic_cast<COP_TestSource *>(mono)->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 1));
    OP_Node *b = node("filter", "b", 3, 0.5f);
    OP_Node *c = node("filter", "c", 6, 0.5f);
    ASSERT_TRUE(a && mono && b && c);
    ASSERT_TRUE(b->setInput(0, a, 0) && b->setInput(1, mono, 0) && c->setInput(0, b, 0));
    ASSERT_TRUE(c->shareParms(b));
    b->setDisabled(true);
    ASSERT_TRUE(b->isDisabled());
    project->getSelection()->add(a->getAddress());
    project->notifySelectionChanged();
    dispatch();
    WS_Node *ta = network->findTile(a), *tm = network->findTile(mono);
    WS_Node *tb = network->findTile(b), *tc = network->findTile(c);
    ASSERT_TRUE(ta && tm && tb && tc);

    // Draw what the canvas's layers hold, bottom up: wires, then tiles.
    std::vector<UI_Feel *> wires, tiles{ta, tm, tb, tc};
    ASSERT_NE(tc->getCloneLink(), nullptr);
    wires.push_back(tc->getCloneLink());
    for (WS_Node *t : {ta, tm, tb, tc})
        for (WS_Input *stub : t->getInputs())
            wires.push_back(stub->getConnection());
    ASSERT_TRUE(r->begin(window, RE_Rect(), false));
    r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    r->fillRectI(0, 0, W, H);
    std::vector<UI_Feel *> stubs;
    for (WS_Input *stub : tc->getInputs())
        stubs.push_back(stub);
    for (std::vector<UI_Feel *> *layer : {&wires, &tiles, &stubs})
        for (UI_Feel *f : *layer)
        {
            f->setOpen(true);
            f->place(true);
            f->draw(*r);
        }
    r->end();
    std::vector<unsigned long> px = readBack(RE_Server::get()->getDisplay(), window->getBackPixmap(), W, H);
    ASSERT_EQ(px.size(), size_t(W) * H);
    WS_AttributesList *list = WS_AttributesList::get();
    const unsigned long white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));

    // The selected tile's body, below its name, in the selected colour;
    // the unselected c in the normal colour.
    const int ay = ta->getRequestedY() + ta->getRequestedHeight() - 6;
    EXPECT_EQ(at(px, ta->getRequestedX() + 6, ay), pixelOf(list->getSelectedColor()));
    EXPECT_EQ(at(px, tc->getRequestedX() + 6, ay), pixelOf(list->getNormalStateColor()));

    // The red cross through the middle of b's interior.
    const unsigned long red = pixelOf(UT_Color(UT_Color::RGB, 1, 0, 0));
    const int bx = tb->getRequestedX() + tb->getRequestedWidth() / 2;
    const int by = tb->getRequestedY() + tb->getRequestedHeight() / 2;
    EXPECT_EQ(at(px, bx, by), red);
    EXPECT_NE(at(px, tc->getRequestedX() + tc->getRequestedWidth() / 2, by), red);

    // The wire out of the one-channel plate starts with a horizontal run
    // of one stub width, dashed 4 on and 4 off; a's wire is solid in the
    // selected-wire colour.
    auto columns = [&](const WS_WireRoute::Wire &w, unsigned long colour) {
        std::vector<bool> on;
        for (int x = w.from.x + 1; x < w.from.x + w.stub - 1; ++x)
        {
            bool any = false;
            for (int y = w.from.y - 1; y <= w.from.y + 1; ++y)
                any = any || at(px, x, y) == colour;
            on.push_back(any);
        }
        return on;
    };
    WS_Connection *monoWire = tb->getInputs()[1]->getConnection();
    WS_Connection *aWire = tb->getInputs()[0]->getConnection();
    ASSERT_EQ(monoWire->getLevel(), 1);
    ASSERT_TRUE(aWire->isSelected());
    const std::vector<bool> dashes = columns(monoWire->getWire(), pixelOf(list->getConnectionColor(1)));
    int onCount = 0;
    for (bool on : dashes)
        onCount += on ? 1 : 0;
    EXPECT_GT(onCount, 2);
    EXPECT_LT(onCount, int(dashes.size()) - 2);
    for (bool on : columns(aWire->getWire(), pixelOf(list->getConnectionColor(6))))
        EXPECT_TRUE(on);
    // c is a clone: its second state mark is filled in the clone colour,
    // the first (no animated parameters) shows the body.
    WS_TileGeometry::Rect body = WS_TileGeometry::body(WS_TileGeometry::Rect{
        tc->getRequestedX(), tc->getRequestedY(), tc->getRequestedWidth(), tc->getRequestedHeight()});
    WS_TileGeometry::Rect in{body.x + 2, body.y + 2, body.width - 4, body.height - 4};
    WS_TileGeometry::Rect animated, clone;
    WS_TileGeometry::stateMarks(in, network->getOutputWidth(), network->getStateMarkSize(), animated,
                                clone);
    ASSERT_GT(clone.width, 2);
    ASSERT_GT(clone.height, 0);
    EXPECT_EQ(at(px, clone.x + clone.width / 2, clone.y + clone.height / 2),
              pixelOf(list->getCloneColor()));
    EXPECT_EQ(at(px, animated.x + animated.width / 2, animated.y + animated.height / 2),
              pixelOf(list->getNormalStateColor()));

    // The clone link runs around below b and c, one stub below their
    // bottom edges, from two thirds of b's width to two thirds of c's.
    const WS_Preferences::Sizes sizes;
    const int bottom = WS_Geometry::round(b->getY() * float(sizes.nodeH)) +
                       WS_Geometry::round(b->getHeight() * float(sizes.nodeH)) - 1;
    const int linkY = bottom + network->getInputWidth();
    const int w = WS_Geometry::round(b->getWidth() * float(sizes.nodeW));
    const int bx2 = 3 * sizes.nodeW + (2 * w) / 3, cx2 = 6 * sizes.nodeW + (2 * w) / 3;
    const unsigned long cloneColour = pixelOf(list->getCloneColor());
    EXPECT_EQ(at(px, (bx2 + cx2) / 2, linkY), cloneColour);
    EXPECT_EQ(at(px, bx2, linkY - 2), cloneColour);
    EXPECT_NE(at(px, (bx2 + cx2) / 2, linkY + 3), cloneColour);

    // c's free inputs show their round stubs left of the tile; its
    // connected first input shows none there.
    ASSERT_GE(tc->getInputs().size(), 2u);
    WS_Input *free = tc->getInputs()[1];
    EXPECT_FALSE(free->isConnected());
    EXPECT_NE(at(px, free->getRequestedX() + free->getRequestedWidth() / 2,
                 free->getRequestedY() + 1),
              white);
    const WS_TileGeometry::Pixel unused = tc->getStubPoint(0);
    EXPECT_TRUE(tc->getInputs()[0]->isConnected());
    EXPECT_NE(unused.x, free->getRequestedX() + free->getRequestedWidth() / 2);

    // Off the wires the background stays.
    EXPECT_EQ(at(px, 200, 130), white);
}

} // namespace

namespace {

// An upstream change that leaves plates with one channel: the level
// look-up a moment later takes the level of the wire the view shows; the
// wire beyond the view keeps its stale mark and, drawn later (the view
// panned onto it), shows the new level, not the four-channel one it had.
TEST_F(WSChainPixels, AWireBeyondTheViewIsDrawnWithItsNewLevel)
{
    // a feeds b in the view; p feeds c beyond it, to the right.
    OP_Node *a = node("plate", "a", 0, 0.5f);
    OP_Node *b = node("filter", "b", 2, 0.5f);
    OP_Node *p = node("plate", "p", 4, 0.5f);
    OP_Node *c = node("filter", "c", 6, 0.5f);
    ASSERT_TRUE(a && b && p && c);
    ASSERT_TRUE(b->setInput(0, a, 0) && c->setInput(0, p, 0));
    dispatch();
    WS_Node *tb = network->findTile(b), *tc = network->findTile(c);
    ASSERT_TRUE(tb && tc);
    WS_Connection *ab = tb->getInputs()[0]->getConnection();
    WS_Connection *pc = tc->getInputs()[0]->getConnection();
    ASSERT_TRUE(ab && pc);
    ASSERT_EQ(pc->getLevel(), 4);
    // The view ends between b and p.
    const WS_Preferences::Sizes sizes;
    state.setVisibleSize(float(3 * sizes.nodeW + sizes.nodeW / 2), float(H));

    MSG_Timer *timer = MSG_Timer::get();
    ASSERT_NE(timer, nullptr);
    OS_Time now = timer->getTime();
    timer->setTestTime(now);
    // Both plates now give one channel; the filters hear of it.
    for (OP_Node *plate : {a, p})
    {
        dynamic_cast<COP_TestSource *>(plate)->setDesc(IM_ImgDesc(IM_Region(64, 32), 0, 1));
        plate->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    }
    dispatch();
    EXPECT_TRUE(ab->isLevelStale());
    EXPECT_TRUE(pc->isLevelStale());
    now.addSeconds(0.5f);
    timer->setTestTime(now);
    timer->processEvents();
    dispatch();
    timer->clearTestTime();
    EXPECT_FALSE(ab->isLevelStale());
    EXPECT_EQ(ab->getLevel(), 1);
    EXPECT_TRUE(pc->isLevelStale()) << "beyond the view";

    ASSERT_TRUE(r->begin(window, RE_Rect(), false));
    r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
    r->fillRectI(0, 0, W, H);
    pc->setOpen(true);
    pc->place(true);
    pc->draw(*r);
    r->end();
    const std::vector<unsigned long> px =
        readBack(RE_Server::get()->getDisplay(), window->getBackPixmap(), W, H);
    ASSERT_EQ(px.size(), size_t(W) * H);
    EXPECT_FALSE(pc->isLevelStale());
    WS_AttributesList *list = WS_AttributesList::get();
    const unsigned long mono = pixelOf(list->getConnectionColor(1));
    const unsigned long full = pixelOf(list->getConnectionColor(4));
    ASSERT_NE(mono, full);
    // The run out of p's output, one stub long: some pixels in the
    // one-channel colour, none in the four-channel one.
    const WS_WireRoute::Wire &w = pc->getWire();
    ASSERT_LT(w.from.x + w.stub, W);
    int monoPixels = 0, fullPixels = 0;
    for (int x = w.from.x + 1; x < w.from.x + w.stub - 1; ++x)
        for (int y = w.from.y - 1; y <= w.from.y + 1; ++y)
        {
            monoPixels += at(px, x, y) == mono ? 1 : 0;
            fullPixels += at(px, x, y) == full ? 1 : 0;
        }
    EXPECT_GT(monoPixels, 0);
    EXPECT_EQ(fullPixels, 0);

    // Drawn, it is marked again by the next change upstream.
    p->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
    dispatch();
    EXPECT_TRUE(pc->isLevelStale());
}

} // namespace

namespace {

// A move that goes more than ten times the mouse sensitivity outside the
// network becomes a drag and drop with a node-sized window; coming back
// resumes the move, which ends with the node moved.
TEST_F(WSChainPixels, MovesDragOutAndBackIn)
{
    OP_Node *a = node("plate", "a", 0, 0);
    ASSERT_NE(a, nullptr);
    dispatch();
    ASSERT_NE(network->findTile(a), nullptr);
    network->setGeometry(0, 0, 400, 300);
    network->place(true);
    const int s = UI_Settings::get() ? UI_Settings::get()->getMouseSensitivity() : 3;
    auto ev = [](int type, int x, int y) {
        return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
    };
    RE_Event press = ev(RE_Event::LEFT_PRESS, 10, 10);
    network->beginMoveDrag(press, a->getAddress());
    RE_Event near = ev(RE_Event::MOTION, 400 + 10 * s - 1, 20);
    network->leftDrag(near);
    EXPECT_TRUE(state.isDragging());
    EXPECT_FALSE(network->isDragSource());

    RE_Event out = ev(RE_Event::MOTION, 400 + 10 * s + 5, 20);
    network->leftDrag(out);
    EXPECT_FALSE(state.isDragging());
    EXPECT_TRUE(network->isDragSource());
    EXPECT_EQ(state.firstDragged(), MSG_Address());
    EXPECT_EQ(state.getDragList(), std::vector<MSG_Address>{a->getAddress()});

    RE_Event back = ev(RE_Event::MOTION, 50, 20);
    EXPECT_EQ(network->dragOver(a->getAddress(), back, nullptr), nullptr);
    EXPECT_TRUE(state.isDragging());
    EXPECT_FALSE(network->isDragSource());
    RE_Event release = ev(RE_Event::LEFT_RELEASE, 50, 20);
    network->leftRelease(release);
    dispatch();
    EXPECT_FALSE(state.isDragging());
    // 40 pixels right snap to 40 of the 10-pixel grid: half a node.
    EXPECT_FLOAT_EQ(a->getX(), 40.0f / float(WS_Preferences::Sizes().nodeW));
    EXPECT_FLOAT_EQ(a->getY(), 10.0f / float(WS_Preferences::Sizes().nodeH));
}

} // namespace

namespace {

// While a band is dragged out on empty canvas its rectangle is drawn over
// the layers, from the press point to the pointer.
TEST_F(WSChainPixels, TheBandShowsWhileDragged)
{
    ASSERT_TRUE(SI_Looks::start());
    canvas->setGeometry(0, 0, W, H);
    canvas->setOpen(true);
    canvas->place(true);
    auto ev = [](int type, int x, int y) {
        return RE_Event(MSG_Address(), type, nullptr, 0, x, y);
    };
    auto shot = [&]() {
        EXPECT_TRUE(r->begin(window, RE_Rect(), false));
        r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
        r->fillRectI(0, 0, W, H);
        canvas->draw(*r);
        r->end();
        return readBack(RE_Server::get()->getDisplay(), window->getBackPixmap(), W, H);
    };
    const unsigned long white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
    RE_Event press = ev(RE_Event::LEFT_PRESS, 20, 30);
    canvas->leftPress(press);
    RE_Event drag = ev(RE_Event::MOTION, 120, 90);
    canvas->leftDrag(drag);
    ASSERT_EQ(canvas->getMode(), WS_ScrollInfinite::BAND_SELECT);
    std::vector<unsigned long> px = shot();
    ASSERT_EQ(px.size(), size_t(W) * H);
    // The band's edges, not its inside nor beyond it.
    EXPECT_NE(at(px, 70, 30), white);
    EXPECT_NE(at(px, 20, 60), white);
    EXPECT_NE(at(px, 120, 60), white);
    EXPECT_NE(at(px, 70, 90), white);
    EXPECT_EQ(at(px, 70, 60), white);
    EXPECT_EQ(at(px, 130, 60), white);
    // Released, the band is gone.
    RE_Event release = ev(RE_Event::LEFT_RELEASE, 120, 90);
    canvas->leftRelease(release);
    px = shot();
    EXPECT_EQ(at(px, 70, 30), white);
    canvas->setOpen(false);
    SI_Looks::stop();
}

} // namespace

namespace {

// An output box is a one-pixel bevel: its shadow outline around the face
// in the output colour. A node with its thumbnail switch on (its tile three
// rows high) gets a generator over its image sized to the room below its
// name; the picture's place is drawn there, the body around it, and
// switching the thumbnail off drops the generator again.
TEST_F(WSChainPixels, OutputBevelsAndTheThumbnailPlace)
{
    OP_Node *a = node("plate", "a", 0, 0.5f);
    ASSERT_NE(a, nullptr);
    dispatch();
    WS_Node *ta = network->findTile(a);
    ASSERT_NE(ta, nullptr);
    EXPECT_EQ(ta->getGenerator(), nullptr) << "no thumbnail until asked for";
    a->setThumbnail(true);
    dispatch();
    ASSERT_NE(ta->getGenerator(), nullptr);
    int rw = 0, rh = 0;
    ta->getThumbnailRoom(rw, rh);
    int tw = 0, th = 0;
    ta->getGenerator()->getThumbnailSize(tw, th);
    EXPECT_GT(rw, 20);
    EXPECT_GT(rh, 20);
    EXPECT_EQ(tw, rw);
    EXPECT_EQ(th, rh);
    EXPECT_EQ(ta->getFrameCount(), 1);

    std::vector<unsigned long> px = drawTile(ta);
    ASSERT_EQ(px.size(), size_t(W) * H);
    WS_AttributesList *list = WS_AttributesList::get();
    auto *style = dynamic_cast<LO_ClassicStyle *>(LO_RenderStyle::getCurrent());
    ASSERT_NE(style, nullptr);
    typedef LO_ClassicStyle::ColorCacheItem S;
    const WS_TileGeometry::Rect tile{ta->getRequestedX(), ta->getRequestedY(),
                                     ta->getRequestedWidth(), ta->getRequestedHeight()};
    const WS_TileGeometry::Rect body = WS_TileGeometry::body(tile);
    const WS_TileGeometry::Rect in{body.x + 2, body.y + 2, body.width - 4, body.height - 4};
    std::vector<WS_TileGeometry::Rect> boxes =
        WS_TileGeometry::outputBoxes(in, network->getOutputWidth(), 1);
    ASSERT_EQ(boxes.size(), 1u);
    const WS_TileGeometry::Rect b = boxes[0];
    const UT_Color &output = list->getConnectionColor(0);
    EXPECT_EQ(at(px, b.x, b.y + b.height / 2), pixelOf(style->getColorCacheItem(output)[S::SHADOW]));
    EXPECT_EQ(at(px, b.x + b.width - 1, b.y + 1), pixelOf(style->getColorCacheItem(output)[S::SHADOW]));
    EXPECT_EQ(at(px, b.x + 1, b.y + 1), pixelOf(output));

    // The picture's place: the room centred below the name, left of the
    // outputs; the thumbnail, or its outline in the text colour until the
    // picture is ready. Beside it the body shows.
    const unsigned long face = pixelOf(list->getNormalStateColor());
    const int right = in.x + in.width - network->getOutputWidth() - 3;
    const int left = right - rw;
    const int bottom = in.y + in.height - network->getStateMarkSize();
    const int topY = bottom - rh;
    EXPECT_NE(at(px, left, topY + rh / 2), face);
    EXPECT_NE(at(px, left + rw / 2, topY), face);
    EXPECT_NE(at(px, left + rw - 1, topY + rh / 2), face);
    EXPECT_EQ(at(px, left + rw / 2, topY - 2), face);

    a->setThumbnail(false);
    dispatch();
    EXPECT_EQ(ta->getGenerator(), nullptr);
    EXPECT_EQ(ta->getFrameCount(), 0);
}

} // namespace

namespace {

// The thumbnail takes the place of the type's icon: a type whose icon has
// a 24 x 14 picture gets a 24 x 14 generator, whose picture's place shows
// centred in the area below the name, left of the outputs; the body shows
// around it.
TEST_F(WSChainPixels, TheThumbnailTakesTheSizeOfTheTypeIcon)
{
    ASSERT_TRUE(SI_Icons::start());
    ASSERT_TRUE(COPUI_Looks::start());
    SIregisterPicture("ws_test_plate.tiff", 24, 14, 0, 128, 255);
    // Icons go by the type's label.
    SI_Icons::defineIcon("Nodes/Plate", "ws_test_plate.tiff", nullptr, nullptr, nullptr, nullptr,
                         nullptr, UT_Color(UT_Color::RGB, 1, 0, 1));
    OP_Node *a = node("plate", "a", 0, 0.5f);
    ASSERT_NE(a, nullptr);
    a->setThumbnail(true);
    dispatch();
    WS_Node *ta = network->findTile(a);
    ASSERT_NE(ta, nullptr);
    ASSERT_NE(ta->getGenerator(), nullptr);
    int rw = 0, rh = 0, tw = 0, th = 0;
    ta->getThumbnailRoom(rw, rh);
    ta->getGenerator()->getThumbnailSize(tw, th);
    EXPECT_EQ(rw, 24);
    EXPECT_EQ(rh, 14);
    EXPECT_EQ(tw, 24);
    EXPECT_EQ(th, 14);

    const std::vector<unsigned long> px = drawTile(ta);
    ASSERT_EQ(px.size(), size_t(W) * H);

    const WS_TileGeometry::Rect area = pictureArea(ta);
    ASSERT_GT(area.width, 24 + 4);
    ASSERT_GT(area.height, 14 + 4);
    // Everything in the area that is not the body is the picture's place.
    const unsigned long face = pixelOf(WS_AttributesList::get()->getNormalStateColor());
    int x0 = W, y0 = H, x1 = -1, y1 = -1;
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (at(px, x, y) != face)
            {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    const WS_TileGeometry::Rect place = WS_TileGeometry::centred(area, 24, 14);
    EXPECT_EQ(x0, place.x);
    EXPECT_EQ(y0, place.y);
    EXPECT_EQ(x1 - x0 + 1, 24);
    EXPECT_EQ(y1 - y0 + 1, 14);
    ta->setOpen(false);
    // The tiles and their icon looks go before the icon catalogue.
    network.reset();
    COPUI_Looks::stop();
    SI_Icons::stop();
}

} // namespace

namespace {

// A canvas drawn with the placements and the index of its layers as the
// changes before left them shows what a canvas placed and indexed afresh
// shows: after pans, a tile moved, a node added, two nodes grouped, the
// grouping undone and a node deleted.
TEST_F(WSChainPixels, EachChangeDrawsAsAFreshCanvas)
{
    ASSERT_TRUE(SI_Looks::start());
    std::vector<OP_Node *> chain;
    for (int i = 0; i < 6; ++i)
    {
        const std::string name = "n" + std::to_string(i);
        chain.push_back(node(i ? "filter" : "plate", name.c_str(), 2.0f * float(i), 0.5f));
        ASSERT_NE(chain.back(), nullptr);
        if (i)
        {
            ASSERT_TRUE(chain[size_t(i)]->setInput(0, chain[size_t(i) - 1], 0));
        }
    }
    dispatch();
    canvas->setGeometry(0, 0, W, H);
    canvas->setOpen(true);
    auto shot = [&]() {
        canvas->place(true);
        EXPECT_TRUE(r->begin(window, RE_Rect(), false));
        r->setColor(UT_Color(UT_Color::RGB, 1, 1, 1));
        r->fillRectI(0, 0, W, H);
        canvas->draw(*r);
        r->end();
        return readBack(RE_Server::get()->getDisplay(), window->getBackPixmap(), W, H);
    };
    // Every item of every layer unplaced, and the layers' grids made anew
    // (a layer looks at its items again when their flags are recomputed).
    auto fresh = [&]() {
        canvas->invalidatePlacement();
        for (int l = 0; l < WS_ScrollInfinite::NUM_LAYERS; ++l)
        {
            WS_StackingLayer *layer = canvas->getLayer(l);
            for (UI_Feel *item : layer->getChildren())
                item->invalidatePlacement();
            layer->updateChildFlags();
        }
        return shot();
    };
    const unsigned long white = pixelOf(UT_Color(UT_Color::RGB, 1, 1, 1));
    auto same = [&](const char *what) {
        SCOPED_TRACE(what);
        const std::vector<unsigned long> now = shot();
        ASSERT_EQ(now.size(), size_t(W) * H);
        EXPECT_NE(std::count(now.begin(), now.end(), white), std::ptrdiff_t(now.size()))
            << "nothing drawn";
        EXPECT_TRUE(now == fresh());
    };
    same("the first drawing");
    canvas->scrollBy(37, -11);
    same("a pan");
    canvas->scrollBy(-150, 20);
    same("a second pan");
    // The last tile, beyond the right edge, into the view's empty corner.
    ASSERT_TRUE(chain[5]->setXY(-1.0f, 3.5f));
    dispatch();
    same("a tile moved");
    OP_Node *extra = node("filter", "extra", 5.0f, 2.5f);
    ASSERT_NE(extra, nullptr);
    ASSERT_TRUE(extra->setInput(0, chain[1], 0));
    dispatch();
    same("a node added");

    MSG_Undo *undo = MSG_Undo::get();
    OP_Selection selection;
    selection.add(chain[3]->getAddress());
    selection.add(chain[4]->getAddress());
    undo->beginUndo("group");
    auto *group = dynamic_cast<COP_Network *>(node("group", "g", 8.0f, 1.5f));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(group->groupNodes(selection));
    undo->endUndo();
    dispatch();
    same("two nodes grouped");
    undo->undo();
    dispatch();
    same("the grouping undone");

    top->removeChild(extra);
    delete extra;
    dispatch();
    same("a node deleted");
    canvas->scrollBy(90, 5);
    same("a pan after the changes");
    // Zoomed, a pan places the items again instead of moving them.
    UI_Value *zoom = canvas->getScaleX();
    ASSERT_NE(zoom, nullptr);
    zoom->setFloat(0.6f);
    zoom->changed(nullptr, UI_VALUE_CHANGED);
    dispatch();
    same("zoomed");
    canvas->scrollBy(-70, 9);
    same("a zoomed pan");
    canvas->scrollBy(200, -30);
    same("a second zoomed pan");
    canvas->setOpen(false);
    SI_Looks::stop();
}

TEST_F(WSChainPixels, TilesShowTheCookStateWhereverTheyWereWhenItChanged)
{
    // One tile in view, one far beyond its right edge; the cook states
    // come from the nodes as an executioner's notices would.
    OP_Node *near = node("plate", "near", 2.0f, 0.5f);
    OP_Node *far = node("plate", "far", 200.0f, 0.5f);
    ASSERT_TRUE(near && far);
    dispatch();
    canvas->setGeometry(0, 0, W, H);
    canvas->setOpen(true);
    WS_Node *nearTile = network->findTile(near);
    WS_Node *farTile = network->findTile(far);
    ASSERT_TRUE(nearTile && farTile);
    auto draw = [&]() {
        canvas->place(true);
        EXPECT_TRUE(r->begin(window, RE_Rect(), false));
        canvas->draw(*r);
        r->end();
    };
    draw();
    const WS_AttributesList &colors = *WS_AttributesList::get();
    const int B = EXEC_Notify::EXECBEGIN, X = EXEC_Notify::EXECUTING,
              C = EXEC_Notify::EXECCACHING, E = EXEC_Notify::EXECEND;
    const struct
    {
        std::vector<int> turn;
        const UT_Color *shown;
    } turns[] = {
        {{B}, &colors.getPendingColor()},
        {{X}, &colors.getExecutingColor()},
        {{C, E, B}, &colors.getPendingColor()},
        {{C}, &colors.getCachingColor()},
        {{E}, &colors.getNormalStateColor()},
        {{B, X, E}, &colors.getNormalStateColor()},
    };
    for (const auto &t : turns)
    {
        SCOPED_TRACE(testing::Message() << t.turn.size() << " notices from " << t.turn[0]);
        for (int type : t.turn)
            for (OP_Node *n : {near, far})
            {
                EXEC_Notify note(type);
                delete n->handleMessage(&note);
            }
        dispatch();
        draw();
        EXPECT_TRUE(nearTile->getBodyColor() == *t.shown) << "the tile in view";
        // The other one as it is drawn once the view moves onto it.
        const int across = farTile->getRequestedX() - nearTile->getRequestedX();
        ASSERT_TRUE(canvas->scrollBy(across, 0));
        draw();
        EXPECT_TRUE(farTile->getBodyColor() == *t.shown) << "the tile out of view";
        ASSERT_TRUE(canvas->scrollBy(-across, 0));
        draw();
    }
}

} // namespace
