// The viewer's selector buttons: each shows its state's setting as the
// chosen item of its menu and hands a user choice (a menu change with
// reason 1) back to the state.

#include "IM_BitDepth.h"
#include "IM_ImgDesc.h"
#include "IS_ImgGenerator.h"
#include "IV_ChannelSelect.h"
#include "IV_NoticeArea.h"
#include "IV_Notify.h"
#include "IV_PixelRatioSelect.h"
#include "IV_ROISelect.h"
#include "IV_SizeSelect.h"
#include "IV_State.h"
#include "IV_ZoomSelect.h"
#include "SI_DynMenuList.h"
#include "UI_Action.h"
#include "UI_Container.h"
#include "UI_Event.h"
#include "UT_Frame.h"

#include "IV_TestSupport.h"

#include <string>
#include <vector>

namespace {


class IVSelectors : public IV_StateFixture
{
protected:
    // What the user does: picks the item of the selector's menu.
    void choose(IV_StateSelect &select, int item)
    {
        select.getMenu()->setInt(item);
        select.getMenu()->changed(nullptr, UI_VALUE_CHANGED);
        pump();
    }
    static std::string shown(IV_StateSelect &select)
    {
        const char *label = select.getMenu()->getChosenLabel();
        return label ? label : "(none)";
    }
    void giveImage(int buffer, int channels, int width, int height)
    {
        auto *generator = new IS_ImgGenerator();
        generator->setSource(new IS_FakeSource(
            IM_ImgDesc(IM_Region(width, height), IM_BitDepth::FLOAT32, channels), {0.5f}));
        state->setImageGenerator(generator, buffer);
    }
};

TEST_F(IVSelectors, ChannelMenuFollowsTheImageAndSetsTheViewChannel)
{
    giveImage(0, 3, 8, 8);
    IV_ChannelSelect select(state.get(), 0);
    ASSERT_EQ(select.getMenu()->getNumItems(), 5);
    const char *labels[] = {"RGB", "Luminance", "Red", "Green", "Blue"};
    for (int i = 0; i < 5; ++i)
        EXPECT_STREQ(select.getMenu()->getItemLabel(i), labels[i]) << i;

    struct Case
    {
        int item;
        int channel;
    } cases[] = {{4, 2}, {3, 1}, {1, -1}, {0, -2}};
    for (const Case &c : cases)
    {
        choose(select, c.item);
        EXPECT_EQ(state->getViewChannel(0), c.channel) << "item " << c.item;
    }

    // A stored channel past the image's shows RGB; one it has shows itself.
    state->setViewChannel(3, 0);
    EXPECT_EQ(shown(select), "RGB");
    state->setViewChannel(1, 0);
    EXPECT_EQ(shown(select), "Green");
}

TEST_F(IVSelectors, ZoomShowsTheStateAndOtherZoomsComeFirst)
{
    IV_ZoomSelect select(state.get());
    EXPECT_EQ(shown(select), "Normal");
    struct Case
    {
        int zoom;
        const char *label;
        int items;
    } cases[] = {{5, "5 X", 12}, {-5, "1/5", 12}, {4, "4 X", 12}, {-16, "1/16", 12}};
    for (const Case &c : cases)
    {
        state->setZoomFactor(c.zoom, c.zoom);
        EXPECT_EQ(shown(select), c.label) << c.zoom;
        EXPECT_EQ(select.getMenu()->getNumItems(), c.items) << c.zoom;
    }
    // Picking "2 X" sets both axes.
    for (int i = 0; i < select.getMenu()->getNumItems(); ++i)
        if (std::string(select.getMenu()->getItemLabel(i)) == "2 X")
            choose(select, i);
    int x = 0, y = 0;
    state->getZoomFactor(false, x, y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);
    EXPECT_EQ(shown(select), "2 X");
}

TEST_F(IVSelectors, PixelRatioAndRegionOfInterestGoBothWays)
{
    IV_PixelRatioSelect ratio(state.get());
    IV_ROISelect roi(state.get());
    EXPECT_EQ(shown(ratio), "Off");
    EXPECT_EQ(shown(roi), "Off");

    // A change elsewhere (a command) updates the selector.
    state->setPixelRatioMode(IV_State::RATIO_ACCURATE);
    EXPECT_EQ(shown(ratio), "Accurate");
    choose(ratio, 1);
    EXPECT_EQ(state->getPixelRatioMode(), IV_State::RATIO_CHEAP);

    struct Case
    {
        int item;
        bool use;
        bool edit;
    } cases[] = {{2, true, true}, {1, true, false}, {0, false, false}};
    for (const Case &c : cases)
    {
        choose(roi, c.item);
        EXPECT_EQ(state->getUseROI(), c.use) << c.item;
        EXPECT_EQ(state->getEditROI(), c.edit) << c.item;
    }
    state->setROIMode(true, true);
    EXPECT_EQ(shown(roi), "Edit");
    state->setROIMode(true, false);
    EXPECT_EQ(shown(roi), "Active");
}

TEST_F(IVSelectors, SizeFitFollowsTheViewerAndTheImage)
{
    giveImage(0, 3, 2000, 2000);
    state->setViewerSize(1000, 500);
    IV_SizeSelect select(state.get());
    const int fit = select.getMenu()->getNumItems() - 1;
    ASSERT_STREQ(select.getMenu()->getItemLabel(fit), "Fit");
    EXPECT_EQ(shown(select), "Full");

    choose(select, fit);
    float x = 0, y = 0;
    state->getScaleFactor(x, y);
    EXPECT_FLOAT_EQ(x, 0.25f);
    EXPECT_FLOAT_EQ(y, 0.25f);

    // While Fit stays chosen the scale follows the viewer.
    state->setViewerSize(1000, 1000);
    state->getScaleFactor(x, y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_EQ(shown(select), "Fit");

    // A scale set elsewhere chooses its item.
    state->setScaleFactor(1.0f, 1.0f);
    EXPECT_EQ(shown(select), "Full");
}

// Each selector takes the notices it shows, and every other notice of its
// state ends at it: none goes up to the strip, which hears the state for
// itself. A request none of them takes still goes up.
TEST_F(IVSelectors, EveryViewerNoticeEndsAtTheSelector)
{
    giveImage(0, 3, 8, 8);
    IV_NoticeArea strip(400, 40);
    std::vector<IV_StateSelect *> selects = {
        new IV_ChannelSelect(state.get(), 0), new IV_ZoomSelect(state.get()),
        new IV_PixelRatioSelect(state.get()), new IV_ROISelect(state.get()),
        new IV_SizeSelect(state.get())};
    for (IV_StateSelect *select : selects)
        ASSERT_TRUE(strip.addChild(select));
    for (IV_StateSelect *select : selects)
        for (int code = IV_Notify::SOURCE_CHANGED; code <= IV_Notify::CACHE_CHANGED; ++code)
        {
            IV_Notify notice(state->getAddress(), code);
            delete select->handleMessage(&notice);
        }
    EXPECT_TRUE(strip.myCodes.empty()) << strip.myCodes.size() << " notices reached the strip";
    EXPECT_EQ(strip.myRequests, 0);
    for (IV_StateSelect *select : selects)
    {
        UI_Action group(UI_Action::GROUP);
        delete select->handleMessage(&group);
    }
    EXPECT_EQ(strip.myRequests, int(selects.size()));
    // The notices still showed the state's values.
    EXPECT_EQ(shown(*selects[1]), "Normal");
    EXPECT_EQ(shown(*selects[2]), "Off");
}

} // namespace
