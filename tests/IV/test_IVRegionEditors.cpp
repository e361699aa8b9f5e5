// The region editors driven by pointer events carrying pick values, as the
// canvas hands them on: the wipe region written to the viewer while
// dragging, edges that stop before crossing, Shift on a corner keeping the
// aspect, and the region of interest rounded to image pixels on release.

#include "IM_Region.h"
#include "IV_EditBox.h"
#include "IV_Notify.h"
#include "IV_OverlayObject.h"
#include "IV_ROIObject.h"
#include "IV_State.h"
#include "IV_ViewInfo.h"
#include "IV_WipeRegionObject.h"
#include "RE_Event.h"
#include "UI_Feel.h"

#include "IV_TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

enum Kind
{
    PRESS,
    DRAG,
    RELEASE
};

class IVRegionEditors : public IV_StateFixture
{
protected:
    void TearDown() override
    {
        if (UI_Feel *grab = UI_Feel::getGrabFeel())
            grab->setGrab(false);
        IV_StateFixture::TearDown();
    }
    // One left-button event at the canvas pixel over the handle.
    static void send(IV_OverlayObject &object, Kind kind, int handle, int sub, int x, int y,
                     bool shift = false)
    {
        RE_Event e(MSG_Address(), RE_Event::MOTION, nullptr, shift ? unsigned(RE_Event::SHIFT_KEY) : 0u,
                   x, y);
        e.setData(int(IV_OverlayObject::makePick(handle, sub)));
        switch (kind)
        {
        case PRESS: object.leftPress(e); break;
        case DRAG: object.leftDrag(e); break;
        case RELEASE: object.leftRelease(e); break;
        }
    }
    std::vector<float> wipe() const
    {
        float region[4];
        state->getWipeRegion(region);
        return {region[0], region[1], region[2], region[3]};
    }
};

void
expectNear(const std::vector<float> &got, const std::vector<float> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-4) << "field " << i;
}

} // namespace

// The box arithmetic both editors share.
TEST(IVEditBox, EdgesStopBeforeCrossingAndShiftKeepsTheAspect)
{
    IV_EditBox box;
    box.left = 0.2f;
    box.right = 0.6f;
    box.bottom = 0.1f;
    box.top = 0.3f;
    box.moveEdge(0, 0.7f);
    EXPECT_FLOAT_EQ(box.left, 0.2f) << "left past right";
    box.moveEdge(0, 0.5f);
    EXPECT_FLOAT_EQ(box.left, 0.5f);
    box.moveEdge(0, 0.6f);
    EXPECT_FLOAT_EQ(box.left, 0.5f) << "left onto right";
    box.moveEdge(3, 0.05f);
    EXPECT_FLOAT_EQ(box.top, 0.3f) << "top below bottom";
    box.moveEdge(2, 0.2f);
    EXPECT_FLOAT_EQ(box.bottom, 0.2f);

    // Aspect 2: the right-top corner dragged to distances 0.5 and 0.3 from
    // the opposite edges makes the box 0.4 wide and 0.2 high.
    IV_EditBox b2;
    b2.left = 0.0f;
    b2.right = 0.4f;
    b2.bottom = 0.0f;
    b2.top = 0.2f;
    const float aspect = b2.aspect();
    EXPECT_FLOAT_EQ(aspect, 2.0f);
    b2.moveCorner(3, 0.5f, 0.3f, true, aspect);
    EXPECT_FLOAT_EQ(b2.right, 0.4f);
    EXPECT_FLOAT_EQ(b2.top, 0.2f);
    b2.moveCorner(3, 0.7f, 0.5f, true, aspect);
    EXPECT_FLOAT_EQ(b2.width(), 0.6f);
    EXPECT_FLOAT_EQ(b2.height(), 0.3f);
    // The left-bottom corner keeps the right-top one fixed and may turn
    // the box inside out.
    b2.moveCorner(0, 0.9f, 0.6f, true, aspect);
    EXPECT_FLOAT_EQ(b2.right, 0.6f);
    EXPECT_FLOAT_EQ(b2.top, 0.3f);
    EXPECT_LT(b2.width(), 0.0f);
    // Without Shift each edge keeps its own side.
    b2 = IV_EditBox();
    b2.moveCorner(1, 0.5f, 1.5f, false, 1.0f);
    EXPECT_FLOAT_EQ(b2.right, 0.5f);
    EXPECT_FLOAT_EQ(b2.bottom, 0.0f) << "bottom above top";
}

// The wipe region lives in viewer coordinates, px / (width - 1) and rows
// from the bottom; every drag writes it to the viewer.
TEST_F(IVRegionEditors, WipeRegionIsWrittenWhileDragging)
{
    state->setViewerSize(101, 101);
    const float start[4] = {0.25f, 0.25f, 0.5f, 0.5f};
    state->setWipeRegion(start);
    IV_WipeRegionObject object(state.get());
    expectNear({object.getBox().left, object.getBox().bottom, object.getBox().right,
                object.getBox().top},
               {0.25f, 0.25f, 0.75f, 0.75f});
    int px = 0, py = 0;
    object.toPixels(0.25f, 0.75f, px, py);
    EXPECT_EQ(px, 25);
    EXPECT_EQ(py, 25);

    // The left edge (handle 2, sub-id 0) dragged to column 10: written at
    // once, before any release; past the right edge it stays.
    send(object, PRESS, 2, 0, 25, 50);
    send(object, DRAG, 2, 0, 10, 50);
    expectNear(wipe(), {0.10f, 0.25f, 0.65f, 0.5f});
    send(object, DRAG, 2, 0, 90, 50);
    expectNear(wipe(), {0.10f, 0.25f, 0.65f, 0.5f});
    send(object, RELEASE, 2, 0, 90, 50);
    expectNear(wipe(), {0.10f, 0.25f, 0.65f, 0.5f});
    EXPECT_EQ(UI_Feel::getGrabFeel(), nullptr);

    // The whole box (handle 1) follows the pointer's movement: 10 columns
    // right and 10 rows up.
    send(object, PRESS, 1, 0, 50, 50);
    send(object, DRAG, 1, 0, 55, 45);
    expectNear(wipe(), {0.15f, 0.30f, 0.65f, 0.5f});
    send(object, RELEASE, 1, 0, 60, 40);
    expectNear(wipe(), {0.20f, 0.35f, 0.65f, 0.5f});

    // Shift on the right-top corner (handle 3, sub-id 3) keeps the aspect
    // 1.3 of the box at the press.
    send(object, PRESS, 3, 3, 85, 15);
    send(object, DRAG, 3, 3, 90, 10, true);
    std::vector<float> w = wipe();
    EXPECT_NEAR(w[0], 0.20f, 1e-4);
    EXPECT_NEAR(w[1], 0.35f, 1e-4);
    EXPECT_NEAR(w[2] / w[3], 0.65f / 0.5f, 1e-3);
    EXPECT_NEAR(w[2], ((0.90f - 0.20f) + (0.90f - 0.35f)) / 2, 1e-4);
    send(object, RELEASE, 3, 3, 90, 10, true);

    // The viewer's own change reaches the editor through its notice.
    const float other[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    state->setWipeRegion(other);
    pump();
    EXPECT_NEAR(object.getBox().right, 1.0f, 1e-5);
}

// The region of interest in frame coordinates over a 100 x 50 displayed
// image at 1:1, written back in image pixels on release only.
TEST_F(IVRegionEditors, RegionOfInterestEdgesCornersAndRounding)
{
    {
        IV_ROIObject first(state.get());
        EXPECT_TRUE(state->getUseROI());
        EXPECT_TRUE(state->getEditROI()) << "the editor switches both flags on";
    }
    // The flags and the region reset the view to the default image: the
    // displayed image is set afterwards.
    state->setROI(IM_Region(40, 20, 10, 10));
    state->setViewerSize(200, 100);
    state->updateViewInfo(100, 50);
    const IV_ViewInfo &view = state->getViewInfo();
    ASSERT_EQ(view.myDisplayWidth, 100);
    ASSERT_EQ(view.myDisplayHeight, 50);
    IV_ROIObject object(state.get());
    expectNear({object.getBox().left, object.getBox().right, object.getBox().bottom,
                object.getBox().top},
               {0.1f, 0.5f, 0.2f, 0.6f});
    auto at = [&](float u, float v, int &x, int &y) { view.unitToViewer(u, v, x, y); };
    int x, y;

    // The left edge (handle 1, sub-id 0) past the right edge stops; the
    // region changes on release only.
    at(0.1f, 0.4f, x, y);
    send(object, PRESS, 1, 0, x, y);
    at(0.8f, 0.4f, x, y);
    send(object, DRAG, 1, 0, x, y);
    EXPECT_NEAR(object.getBox().left, 0.1f, 1e-5) << "past the right edge";
    at(0.3f, 0.4f, x, y);
    send(object, DRAG, 1, 0, x, y);
    EXPECT_EQ(state->getROI(), IM_Region(40, 20, 10, 10)) << "before the release";
    send(object, RELEASE, 1, 0, x, y);
    // Column 30 of the 100 displayed is frame x 30/99, image pixel 30.
    EXPECT_EQ(state->getROI(), IM_Region(20, 20, 30, 10));
    // A new region resets the view without an image: it is set again.
    auto again = [&] {
        state->updateViewInfo(100, 50);
        object.readRegion();
    };
    again();

    // Shift on the left-bottom corner keeps the aspect with the right-top
    // corner fixed.
    const float aspect = object.getBox().width() / object.getBox().height();
    at(0.35f, 0.2f, x, y);
    send(object, PRESS, 2, 0, x, y);
    at(0.2f, 0.1f, x, y);
    send(object, DRAG, 2, 0, x, y, true);
    EXPECT_NEAR(object.getBox().right, 0.5f, 1e-5);
    EXPECT_NEAR(object.getBox().top, 0.6f, 1e-5);
    EXPECT_NEAR(object.getBox().width() / object.getBox().height(), aspect, 1e-3);
    send(object, RELEASE, 2, 0, x, y, true);
    again();
    const IM_Region r = state->getROI();
    EXPECT_EQ(r.getX() + r.getWidth(), 50);
    EXPECT_EQ(r.getY() + r.getHeight(), 30);

    // The whole box (handle 3) moves keeping its size.
    const IM_Region before = state->getROI();
    at(0.4f, 0.4f, x, y);
    send(object, PRESS, 3, 0, x, y);
    int x2, y2;
    at(0.5f, 0.5f, x2, y2);
    send(object, DRAG, 3, 0, x2, y2);
    send(object, RELEASE, 3, 0, x2, y2);
    const IM_Region moved = state->getROI();
    EXPECT_EQ(moved.getWidth(), before.getWidth());
    EXPECT_EQ(moved.getHeight(), before.getHeight());
    // Pointer rows are counted over height - 1, the region over the
    // height: a tenth of the frame is 4.9 or 5 rows.
    EXPECT_EQ(moved.getX() - before.getX(), 10);
    EXPECT_NEAR(moved.getY() - before.getY(), 5, 1);
}

// Frame coordinates round to the nearest image pixel: an edge between two
// pixel columns goes to the nearer one.
TEST_F(IVRegionEditors, RegionOfInterestRoundsToTheNearestPixel)
{
    state->setROIMode(true, true);
    state->setViewerSize(200, 100);
    state->updateViewInfo(100, 50);
    IV_ROIObject object(state.get());
    // At half size the edges round to the pixels shown, then double: an
    // edge a quarter pixel past a shown column stays on it (rounding after
    // doubling would take the next full-size pixel).
    struct
    {
        float scale;
        float left, right, bottom, top;
        IM_Region want;
    } cases[] = {
        {1.0f, 0.104f, 0.506f, 0.2f, 0.6f, IM_Region(41, 20, 10, 10)},
        {1.0f, 0.096f, 0.494f, 0.21f, 0.59f, IM_Region(39, 19, 10, 11)},
        {1.0f, 0.0f, 1.0f, 0.0f, 1.0f, IM_Region(100, 50, 0, 0)},
        {0.5f, 5.25f / 50, 25.0f / 50, 5.0f / 25, 15.0f / 25, IM_Region(40, 20, 10, 10)},
        {0.5f, 5.75f / 50, 24.7f / 50, 4.6f / 25, 15.4f / 25, IM_Region(38, 20, 12, 10)},
    };
    for (const auto &c : cases)
    {
        state->setScaleFactor(c.scale, c.scale);
        state->updateViewInfo(100, 50);
        // A reduced image is shown at the full size's place.
        ASSERT_EQ(state->getViewInfo().myDisplayWidth, 100);
        IV_EditBox box;
        box.left = c.left;
        box.right = c.right;
        box.bottom = c.bottom;
        box.top = c.top;
        EXPECT_EQ(object.toRegion(box), c.want) << c.scale << ": " << c.left << " " << c.right;
    }
    // The box read back from a region at half size is the one written.
    state->setROI(IM_Region(40, 20, 10, 10));
    state->updateViewInfo(100, 50);
    object.readRegion();
    EXPECT_EQ(object.toRegion(object.getBox()), IM_Region(40, 20, 10, 10));
}
