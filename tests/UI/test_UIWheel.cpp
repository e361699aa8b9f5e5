// The wheel as feels take it: a step over a feel that does not take it goes
// up the chain, in each parent's window, to the nearest feel that does (a
// scroll area scrolls by 20); a feel that takes it keeps it from its
// ancestors.

#include "RE_Event.h"
#include "UI_ClockTestSupport.h"
#include "UI_Container.h"
#include "UI_Layout.h"
#include "UI_ScrollInfinite.h"
#include "UI_ScrollValue.h"

namespace {

// Leaves the children where they were put.
class FixedLayout : public UI_Layout
{
public:
    FixedLayout() : UI_Layout(FILL, 0) {}
    void arrange(UI_Container &) override {}
    void getNaturalSize(UI_Container &, int &width, int &height) override
    {
        width = height = 10;
    }
};

// Counts the steps it takes.
class WheelFeel : public UI_Feel
{
public:
    WheelFeel() : UI_Feel(nullptr, 20, 20) {}
    void wheel(RE_Event &event) override { mySteps.push_back(event.getType()); }
    std::vector<int> mySteps;
};

class UIWheel : public UI_ClockFixture
{
};

} // namespace

TEST_F(UIWheel, StepsGoUpToTheNearestFeelThatTakesThem)
{
    UI_ScrollInfinite area(new FixedLayout, nullptr, 300, 200);
    UI_ScrollValue x(1, 10, -1000, 1000), y(1, 10, -1000, 1000);
    area.setScrollX(&x);
    area.setScrollY(&y);
    auto *box = new UI_Container(new FixedLayout, nullptr, 100, 100);
    auto *plain = new UI_Feel(nullptr, 20, 20);
    auto *taker = new WheelFeel;
    box->addChild(plain);
    box->addChild(taker);
    area.addChild(box);

    // Two levels below the area, through a container that has no use for it.
    RE_Event down(plain->getAddress(), RE_Event::WHEEL_DOWN, nullptr, 0, 5, 5);
    delete plain->handleMessage(&down);
    EXPECT_FLOAT_EQ(y.getFloat(), 20);
    EXPECT_FLOAT_EQ(x.getFloat(), 0);
    RE_Event up(plain->getAddress(), RE_Event::WHEEL_UP, nullptr, 0, 5, 5);
    delete plain->handleMessage(&up);
    delete plain->handleMessage(&up);
    EXPECT_FLOAT_EQ(y.getFloat(), -20);

    // A feel that takes the steps keeps them.
    delete taker->handleMessage(&down);
    delete taker->handleMessage(&up);
    EXPECT_EQ(taker->mySteps, (std::vector<int>{RE_Event::WHEEL_DOWN, RE_Event::WHEEL_UP}));
    EXPECT_FLOAT_EQ(y.getFloat(), -20);
    area.setScrollX(nullptr);
    area.setScrollY(nullptr);
}
