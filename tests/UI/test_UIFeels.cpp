// Feels without windows: natural and requested size, the layout protocol
// with one coalesced request per layout root, lazy placement through the
// parents' transforms, value notices, ancestry and window variables.

#include "LO_Look.h"
#include "MSG_Handlers.h"
#include "RE_Rect.h"
#include "RE_Window.h"
#include "UI_Action.h"
#include "UI_Event.h"
#include "UI_Feel.h"
#include "UI_TestSupport.h"
#include "UI_Value.h"
#include "UT_Matrix3.h"

#include <vector>

namespace {

// A look of a fixed natural size that fills its background.
class StubLook : public LO_Look
{
public:
    StubLook(unsigned kind = LO_Look::KIND_FILL) : LO_Look(nullptr, kind) {}
    void getNaturalSize(int &width, int &height) override
    {
        width = 40;
        height = 12;
    }
};

// Records the layout requests and refreshes that reach it; optionally
// zooms its children by a scale and an offset.
class RecordingFeel : public UI_Feel
{
public:
    RecordingFeel(int width = 0, int height = 0) : UI_Feel(new StubLook, width, height) {}

    MSG_Message *handleMessage(MSG_Message *msg) override
    {
        return theHandlers.handle(*this, msg, [&] { return UI_Feel::handleMessage(msg); });
    }
    void refresh(UI_RefreshMode mode, const RE_Rect *area) override
    {
        myRefreshes.push_back(mode);
        UI_Feel::refresh(mode, area);
    }
    void interestDeleted(UI_Object *deleted) override
    {
        myDeleted.push_back(deleted);
        UI_Feel::interestDeleted(deleted);
    }
    bool buildTransform(UT_Matrix3 &m, bool withAncestors, bool withOwnOffset) override
    {
        bool answer = UI_Feel::buildTransform(m, withAncestors, withOwnOffset);
        if (myZoom == 1.0f)
            return answer;
        m.scale(myZoom, myZoom);
        return true;
    }

    // A member an event can carry.
    void heard(UI_Event *event) { myHeard.push_back(event->getType()); }

    std::vector<MSG_Address> myLayoutRequests;
    std::vector<int> myRefreshes;
    std::vector<UI_Object *> myDeleted;
    std::vector<int> myHeard;
    float myZoom = 1.0f;

private:
    void onLayout(const UI_Action &action)
    {
        myLayoutRequests.push_back(action.getSender());
        setLayoutPosted(false);
    }
    static const MSG_Handlers<RecordingFeel> theHandlers;
};

const MSG_Handlers<RecordingFeel> RecordingFeel::theHandlers = {
    MSG_Handlers<RecordingFeel>::on<&RecordingFeel::onLayout>(UI_Action::getTable(),
                                                             UI_Action::LAYOUT_CONTENTS),
};

class UIFeels : public UI_Fixture
{
};

} // namespace

TEST_F(UIFeels, ConstructionFlagsAndNaturalSize)
{
    RecordingFeel feel(0, 20);
    EXPECT_TRUE(feel.isEnabled());
    EXPECT_TRUE(feel.isClipsChildren());
    EXPECT_FALSE(feel.isOpen());
    EXPECT_FALSE(feel.isTransparent());
    EXPECT_TRUE(feel.isNaturalWidth());
    EXPECT_FALSE(feel.isNaturalHeight());
    EXPECT_TRUE(feel.followsNaturalWidth());
    EXPECT_FALSE(feel.followsNaturalHeight());
    EXPECT_FALSE(feel.isStretchHorizontal());
    EXPECT_FALSE(feel.isStretchVertical());

    int w = 0, h = 0;
    feel.getNaturalSize(w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);
    feel.setSize(30, 20);
    feel.getNaturalSize(w, h);
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 20);

    // A look that does not fill its background, or fills it only while
    // pressed, shows the parent through.
    feel.setLook(new StubLook(0));
    EXPECT_TRUE(feel.isTransparent());
    feel.setLook(new StubLook(LO_Look::KIND_FILL | LO_Look::KIND_FILL_WHEN_PRESSED));
    EXPECT_TRUE(feel.isTransparent());
    feel.setLayoutNatural(false, true);
    EXPECT_TRUE(feel.followsNaturalHeight());

    // A look of the theme's is shared: the feel never deletes it.
    StubLook shared(LO_Look::KIND_FILL | LO_Look::KIND_SHARED);
    {
        RecordingFeel holder;
        holder.setLook(&shared);
    }
    EXPECT_TRUE(shared.hasKindFlag(LO_Look::KIND_FILL));
}

// An unchanged size invalidates nothing; a deep size change invalidates up
// to the ancestor being laid out, and the request goes once to the
// topmost invalid feel.
TEST_F(UIFeels, LayoutRequestsCoalesce)
{
    RecordingFeel top(100, 100), mid(50, 50), low(20, 20), leaf(10, 10);
    mid.setParent(&top);
    low.setParent(&mid);
    leaf.setParent(&low);
    for (UI_Feel *f : {static_cast<UI_Feel *>(&top), static_cast<UI_Feel *>(&mid),
                       static_cast<UI_Feel *>(&low), static_cast<UI_Feel *>(&leaf)})
    {
        f->layout();
        f->setOpen(true);
    }
    ASSERT_TRUE(top.isLayoutValid());
    leaf.getPlacedX();
    ASSERT_TRUE(leaf.isPlacementValid());

    leaf.setSize(10, 10);
    EXPECT_TRUE(leaf.isPlacementValid());
    EXPECT_TRUE(leaf.isLayoutValid());
    EXPECT_TRUE(top.isLayoutValid());

    leaf.setSize(12, 10);
    for (UI_Feel *f : {static_cast<UI_Feel *>(&top), static_cast<UI_Feel *>(&mid),
                       static_cast<UI_Feel *>(&low), static_cast<UI_Feel *>(&leaf)})
        EXPECT_FALSE(f->isLayoutValid());
    EXPECT_EQ(leaf.findLayoutRoot(), &top);
    leaf.requestLayout();
    low.requestLayout();
    EXPECT_TRUE(top.isLayoutPosted());
    dispatch();
    EXPECT_EQ(top.myLayoutRequests, std::vector<MSG_Address>{leaf.getAddress()});
    EXPECT_TRUE(mid.myLayoutRequests.empty());

    // Under a feel being laid out the invalidation stops there.
    top.layout();
    mid.layout();
    low.layout();
    leaf.layout();
    bool previous = mid.beginLayout();
    leaf.setSize(14, 10);
    EXPECT_FALSE(low.isLayoutValid());
    EXPECT_TRUE(mid.isLayoutValid());
    EXPECT_TRUE(top.isLayoutValid());
    mid.endLayout(previous);
    EXPECT_EQ(leaf.findLayoutRoot(), &low);
    leaf.requestLayout();
    dispatch();
    EXPECT_EQ(low.myLayoutRequests.size(), 1u);
    EXPECT_EQ(top.myLayoutRequests.size(), 1u);

    // Laying out a feel of no requested size gives it its natural size.
    RecordingFeel natural;
    natural.layout();
    EXPECT_EQ(natural.getRequestedWidth(), 40);
    EXPECT_EQ(natural.getRequestedHeight(), 12);
    EXPECT_TRUE(natural.isLayoutValid());
}

// Placement waits for a reader; the parents' transforms map it, zooming
// included, and a moved feel is placed again when next read.
TEST_F(UIFeels, LazyPlacementThroughTransforms)
{
    RecordingFeel window(300, 300), zoom(200, 200), child(10, 6);
    zoom.setParent(&window);
    zoom.setPosition(5, 7);
    child.setParent(&zoom);
    child.setPosition(3, 4);
    EXPECT_FALSE(child.isPlacementValid());
    EXPECT_EQ(child.getRawPlacedWidth(), 0);
    EXPECT_EQ(child.getPlacedX(), 8);
    EXPECT_EQ(child.getPlacedY(), 11);
    EXPECT_EQ(child.getPlacedWidth(), 10);
    EXPECT_TRUE(child.isPlacementValid());

    // The zoom scales after the offset; the corners are mapped, so the
    // size is one less than twice the requested one.
    zoom.myZoom = 2.0f;
    child.invalidatePlacement();
    EXPECT_EQ(child.getPlacedX(), 16);
    EXPECT_EQ(child.getPlacedY(), 22);
    EXPECT_EQ(child.getPlacedWidth(), 19);
    EXPECT_EQ(child.getPlacedHeight(), 11);
    int x = 1, y = 1;
    child.toAncestor(&window, x, y);
    EXPECT_EQ(x, 17);
    EXPECT_EQ(y, 23);

    child.setPosition(0, 0);
    EXPECT_FALSE(child.isPlacementValid());
    EXPECT_EQ(child.getPlacedX(), 10);

    // Placed sizes are never below 1; overlaps use inclusive bounds.
    RecordingFeel tiny(0, 0);
    tiny.setPlacedRect(4, 4, 0, -3);
    EXPECT_EQ(tiny.getRawPlacedWidth(), 1);
    EXPECT_EQ(tiny.getRawPlacedHeight(), 1);
    tiny.setPlacementValid(true);
    EXPECT_TRUE(tiny.overlaps(4, 4, 1, 1));
    EXPECT_FALSE(tiny.overlaps(5, 4, 3, 3));
}

TEST_F(UIFeels, ValueNoticesAndAncestry)
{
    struct Case
    {
        int reason;
        bool redraws;
    };
    const Case cases[] = {{UI_NO_REASON, false},    {UI_VALUE_CHANGED, true},
                          {UI_VALUE_ACTIVE, true},  {UI_VALUE_START, true},
                          {UI_VALUE_RANGE_CHANGED, false}, {UI_VALUE_NEW, true}};
    RecordingFeel feel(10, 10);
    feel.valueChanged(UI_VALUE_CHANGED);
    feel.setOpen(true);
    feel.valueChanged(UI_VALUE_CHANGED);
    EXPECT_TRUE(feel.myRefreshes.empty());
    feel.setValueSensitive(true);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.reason);
        feel.myRefreshes.clear();
        feel.valueChanged(c.reason);
        EXPECT_EQ(feel.myRefreshes, c.redraws ? std::vector<int>{2} : std::vector<int>{});
    }

    // The feel listens to its value and forgets it when it is deleted.
    auto *value = new UI_Value(1);
    feel.myRefreshes.clear();
    feel.setValue(value);
    EXPECT_EQ(feel.myRefreshes, std::vector<int>{2});
    EXPECT_TRUE(value->getInterface().hasListener(feel.getAddress()));
    delete value;
    EXPECT_EQ(feel.getValue(), nullptr);

    // A child's deletion reaches its parent at once.
    RecordingFeel parent, other;
    auto *child = new RecordingFeel;
    child->setParent(&parent);
    EXPECT_TRUE(child->isDescendantOf(&parent));
    EXPECT_FALSE(child->isDescendantOf(child));
    EXPECT_FALSE(child->isDescendantOf(nullptr));
    EXPECT_FALSE(child->isDescendantOf(&other));
    RecordingFeel grandchild;
    grandchild.setParent(child);
    EXPECT_TRUE(grandchild.isDescendantOf(&parent));
    EXPECT_FALSE(parent.isDescendantOf(&grandchild));
    grandchild.setParent(nullptr);
    delete child;
    EXPECT_EQ(parent.myDeleted, std::vector<UI_Object *>{child});
    EXPECT_EQ(UI_Feel::castFromAddress(parent.getAddress()), &parent);
    UI_Value notAFeel(2);
    EXPECT_EQ(UI_Feel::castFromAddress(notAFeel.getAddress()), nullptr);
}

TEST_F(UIFeels, WindowVariables)
{
    RecordingFeel top, mid, leaf;
    mid.setParent(&top);
    leaf.setParent(&mid);
    UI_Feel::WindowVariables map;
    UT_CharString name;
    EXPECT_FALSE(UI_Feel::findWindowVariable(&leaf, map, name));
    UI_Feel::nameWindowVariable(&top, map, name);
    EXPECT_STREQ(name.buffer(), "winvar1");
    UI_Feel::nameWindowVariable(&mid, map, name);
    EXPECT_STREQ(name.buffer(), "winvar2");
    ASSERT_TRUE(UI_Feel::findWindowVariable(&leaf, map, name));
    EXPECT_STREQ(name.buffer(), "winvar2");
    // Naming again replaces the name with the next number.
    UI_Feel::nameWindowVariable(&mid, map, name);
    EXPECT_STREQ(name.buffer(), "winvar3");
    EXPECT_EQ(map.size(), 2u);
    ASSERT_TRUE(UI_Feel::findWindowVariable(&leaf, map, name));
    EXPECT_STREQ(name.buffer(), "winvar3");
}

// The toolkit's events open, close, enable and disable the feel; one that
// carries a member runs the member instead and leaves the feel as it was.
TEST_F(UIFeels, ToolkitEventsSetTheFeelUnlessTheyCarryAMember)
{
    struct Case
    {
        int type;
        bool openBefore, enabledBefore;
        bool openAfter, enabledAfter;
    };
    const Case cases[] = {
        {UI_Event::OPEN, false, true, true, true},
        {UI_Event::CLOSE, true, true, false, true},
        {UI_Event::ENABLE, true, false, true, true},
        {UI_Event::DISABLE, true, true, true, false},
    };
    const UI_EventMethod heard = static_cast<UI_EventMethod>(&RecordingFeel::heard);
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.type);
        for (bool withMember : {false, true})
        {
            SCOPED_TRACE(withMember ? "with a member" : "without a member");
            RecordingFeel feel(10, 10);
            feel.setOpen(c.openBefore);
            feel.setEnabled(c.enabledBefore);
            UI_Event event(nullptr, &feel, withMember ? heard : nullptr, nullptr, c.type,
                           UI_NO_REASON);
            EXPECT_EQ(feel.handleMessage(&event), nullptr);
            EXPECT_EQ(feel.isOpen(), withMember ? c.openBefore : c.openAfter);
            EXPECT_EQ(feel.isEnabled(), withMember ? c.enabledBefore : c.enabledAfter);
            EXPECT_EQ(feel.myHeard, withMember ? std::vector<int>{c.type} : std::vector<int>{});
        }
    }
}

namespace {

// A feel with a window of its own (no X window: the damage is the
// window's bookkeeping) that records each redraw and the area it covers.
class RedrawFeel : public UI_Feel
{
public:
    RedrawFeel(int width, int height) : UI_Feel(new StubLook, width, height) {}

    void redraw(bool first, bool fromParent) override
    {
        RE_Rect area;
        if (getVisibleArea(area))
            myAreas.push_back(area);
        UI_Feel::redraw(first, fromParent);
    }

    std::vector<RE_Rect> myAreas;
};

} // namespace

// Damage of one turn is drawn once: two refreshes post one redraw, which
// covers the bounding box of both areas, in the window's coordinates.
TEST_F(UIFeels, TwoRefreshesGiveOneRedraw)
{
    RedrawFeel top(100, 80);
    top.setPosition(300, 200);
    top.setWindow(new RE_Window(top.getAddress(), nullptr));
    top.layout();
    top.setOpen(true);
    dispatch();
    ASSERT_EQ(top.myAreas.size(), 1u);
    EXPECT_EQ(top.myAreas[0].x, 0);
    EXPECT_EQ(top.myAreas[0].width, 100);
    EXPECT_EQ(top.myAreas[0].height, 80);
    top.myAreas.clear();

    RecordingFeel a(10, 10), b(20, 5);
    a.setParent(&top);
    b.setParent(&top);
    a.setGeometry(5, 6, 10, 10);
    b.setGeometry(40, 30, 20, 5);
    for (RecordingFeel *f : {&a, &b})
    {
        f->layout();
        f->setOpen(true);
    }
    dispatch();
    top.myAreas.clear();
    top.getOwnWindow()->clearDamage();

    a.refresh(UI_REFRESH_POSTED, nullptr);
    b.refresh(UI_REFRESH_POSTED, nullptr);
    dispatch();
    ASSERT_EQ(top.myAreas.size(), 1u);
    const RE_Rect &area = top.myAreas[0];
    EXPECT_EQ(area.x, 5);
    EXPECT_EQ(area.y, 6);
    EXPECT_EQ(area.width, 55);
    EXPECT_EQ(area.height, 29);
    // Drawn: the damage is gone, and a new refresh posts again.
    RE_Rect damage;
    top.getOwnWindow()->getDamage(damage);
    EXPECT_LT(damage.width, 1);
    a.refresh(UI_REFRESH_POSTED, nullptr);
    dispatch();
    EXPECT_EQ(top.myAreas.size(), 2u);
    a.setParent(nullptr);
    b.setParent(nullptr);
}
