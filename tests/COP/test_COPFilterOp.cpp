// Resampling nodes: the filter group, the settings it gives for a request
// and a transform, and the members' enable rules.

#include "COP_Error.h"
#include "COP_FilterOp.h"
#include "COP_TestNodes.h"

#include "IM_Context.h"
#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"
#include "UT_Matrix3.h"

#include <memory>

namespace {

// Concrete node for the fixture; its reloadFromText() override refuses every text, since these
// tests build their nodes directly.
class TestResample : public COP_FilterOp
{
public:
    TestResample(const char *name, OP_Operator *op) : COP_FilterOp(name, nullptr, op) {}
    bool reloadFromText(const char *) override { return false; }
};

// Stands for a transform by its first two diagonal entries alone. No other entry is written, so
// the rest stays as UT_Matrix3's constructor leaves it.
UT_Matrix3
diagonal(float x, float y)
{
    UT_Matrix3 m;
    m(0, 0) = x;
    m(1, 1) = y;
    return m;
}

class COPFilterOp : public COP_Fixture
{
protected:
    // The order matters: the operator is built from the filled template list, and the node is
    // built from the operator. The call with nullptr checks that a missing list is tolerated,
    // because a crash there would stop every test of this fixture.
    void SetUp() override
    {
        COP_Fixture::SetUp();
        PRM_DeclList templates;
        COP_FilterOp::addFilterParms(&templates);
        COP_FilterOp::addFilterParms(nullptr);
        myOp.reset(new OP_Operator("resample", "Resample", &templates, nullptr, "", 1, 1, 1, 1, 0));
        node.reset(new TestResample("resample", myOp.get()));
    }
    // Releases the node before the operator whose pointer it was given, and both before the base
    // fixture is taken down.
    void TearDown() override
    {
        node.reset();
        myOp.reset();
        COP_Fixture::TearDown();
    }
    // Gives null both when the node has no "filtops" group and when the child is missing or is not
    // a PRM_Parm.
    PRM_Parm *member(const char *name)
    {
        PRM_List *group = node->getParmList("filtops");
        return group ? dynamic_cast<PRM_Parm *>(group->findChild(name)) : nullptr;
    }
    // A failed ASSERT here leaves only this helper, not the calling test. The flags are refreshed
    // after each write so that a following enabled() sees the new state.
    void setInt(const char *name, int value)
    {
        ASSERT_TRUE(member(name));
        ASSERT_TRUE(member(name)->setInt(value, UT_Frame(1.0f), true, true));
        node->updateParmFlags();
    }
    // The name must exist, because the result of member() is dereferenced unchecked.
    bool enabled(const char *name) { return member(name)->getFlags() & PRM_Base::FLAG_ENABLED; }
    // Uses frame 1, the same frame at which the tests write their values.
    IM_Context context(int quality)
    {
        IM_Context c{UT_Frame(1.0f)};
        c.setQuality(quality);
        return c;
    }

    // Declared before the node, so that the default destruction order also destroys the node
    // first.
    std::unique_ptr<OP_Operator> myOp;
    std::unique_ptr<TestResample> node;
};

} // namespace

TEST_F(COPFilterOp, GroupAndMenu)
{
    PRM_List *group = node->getParmList("filtops");
    ASSERT_TRUE(group);
    const char *names[] = {"filter", "filttype", "blurfact", "mitb", "mitc", "windtype", "kaisa"};
    for (const char *name : names)
        EXPECT_TRUE(member(name)) << name;
    // The caller owns the returned menu. An item's index is the value stored in "filter", so
    // "bestnat" is 2 and the user-set entry is 4.
    std::unique_ptr<PRM_NameList> menu(COP_FilterOp::buildFilterMenu());
    ASSERT_EQ(menu->size(), 5u);
    EXPECT_STREQ((*menu)[2].getName().buffer(), "bestnat");
    EXPECT_STREQ((*menu)[4].getLabel().buffer(), "Advanced - User Set");

    // Defaults: "bestnat", quadratic kernel, hann window.
    COP_FilterOp::FilterSettings s;
    // A scale of exactly 1 does not count as a reduction: it gives kernel 10, where a scale of 0.5
    // on either axis gives kernel 5.
    ASSERT_TRUE(node->getFilterSettings(*node, context(IM_Context::HIGH), diagonal(1, 1), s));
    EXPECT_EQ(s.mode, 2);
    EXPECT_EQ(s.kernel, 10);
    EXPECT_EQ(s.window, 3);
    EXPECT_FLOAT_EQ(s.blur, 1.0f);
}

TEST_F(COPFilterOp, SettingsByModeQualityAndScale)
{
    // Advanced settings that every preset must override or keep.
    setInt("filttype", 7);
    setInt("windtype", 1);
    // These values differ from what the presets report, so a result shows whether it came from the
    // user or from a preset.
    ASSERT_TRUE(member("blurfact")->setFloat(2.5f, UT_Frame(1.0f), true, true));
    ASSERT_TRUE(member("mitb")->setFloat(0.5f, UT_Frame(1.0f), true, true));
    ASSERT_TRUE(member("mitc")->setFloat(-0.25f, UT_Frame(1.0f), true, true));
    ASSERT_TRUE(member("kaisa")->setFloat(3.0f, UT_Frame(1.0f), true, true));

    const float third = 0.33333334f;
    // The first four columns are input, the rest expected output. Filter 2 gives kernel 10 at
    // scale 2,2 but kernel 5 as soon as one axis is below 1, while filter 3 gives kernel 5 even at
    // scale 2. Lower quality caps the mode: LOW turns 4 into 0 and MEDIUM turns 3 into 1. Modes 0,
    // 1 and 4 report the user's kernel 7 and window 1.
    const struct
    {
        int filter, quality;
        float sx, sy;
        int mode, kernel, window;
        float b, c, alpha;
    } cases[] = {
        {2, IM_Context::HIGH, 2, 2, 2, 10, 3, 0.5f, -0.25f, 6.5f},
        {2, IM_Context::HIGH, 0.5f, 1, 2, 5, 1, third, third, 3.0f},
        {2, IM_Context::HIGH, 1, 0.5f, 2, 5, 1, third, third, 3.0f},
        {2, IM_Context::HIGH, 0, 0, 2, 5, 1, third, third, 3.0f}, // 90 degree rotation
        {3, IM_Context::HIGH, 2, 2, 3, 5, 1, third, third, 3.0f},
        {4, IM_Context::HIGH, 0.5f, 0.5f, 4, 7, 1, 0.5f, -0.25f, 3.0f},
        {4, IM_Context::LOW, 2, 2, 0, 7, 1, 0.5f, -0.25f, 3.0f},
        {3, IM_Context::MEDIUM, 2, 2, 1, 7, 1, 0.5f, -0.25f, 3.0f},
        {0, IM_Context::HIGH, 2, 2, 0, 7, 1, 0.5f, -0.25f, 3.0f},
        {1, IM_Context::HIGH, 2, 2, 1, 7, 1, 0.5f, -0.25f, 3.0f},
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "filter " << t.filter << " quality " << t.quality
                                        << " scale " << t.sx << "," << t.sy);
        setInt("filter", t.filter);
        COP_FilterOp::FilterSettings s;
        ASSERT_TRUE(node->getFilterSettings(*node, context(t.quality), diagonal(t.sx, t.sy), s));
        EXPECT_EQ(s.mode, t.mode);
        EXPECT_EQ(s.kernel, t.kernel);
        EXPECT_EQ(s.window, t.window);
        // The user's blur comes through in every row, presets included.
        EXPECT_FLOAT_EQ(s.blur, 2.5f);
        EXPECT_FLOAT_EQ(s.mitchellB, t.b);
        EXPECT_FLOAT_EQ(s.mitchellC, t.c);
        EXPECT_FLOAT_EQ(s.kaiserAlpha, t.alpha);
    }
    EXPECT_EQ(errors(), "");
}

TEST_F(COPFilterOp, ClampedMembers)
{
    COP_FilterOp::FilterSettings s;
    // Choice 4 reports the user's own values, so the limits show in the result.
    setInt("filter", 4);
    member("blurfact")->setFloat(0.25f, UT_Frame(1.0f), true, true);
    member("mitb")->setFloat(3.0f, UT_Frame(1.0f), true, true);
    member("mitc")->setFloat(-3.0f, UT_Frame(1.0f), true, true);
    ASSERT_TRUE(node->getFilterSettings(*node, context(IM_Context::HIGH), diagonal(1, 1), s));
    // Blur 0.25 is raised to 1, while 3 and -3 are cut to 1 and -1. The later 7 passes unchanged,
    // so blur is not held to the upper limit of the other two.
    EXPECT_FLOAT_EQ(s.blur, 1.0f);
    EXPECT_FLOAT_EQ(s.mitchellB, 1.0f);
    EXPECT_FLOAT_EQ(s.mitchellC, -1.0f);
    member("blurfact")->setFloat(7.0f, UT_Frame(1.0f), true, true);
    ASSERT_TRUE(node->getFilterSettings(*node, context(IM_Context::HIGH), diagonal(1, 1), s));
    EXPECT_FLOAT_EQ(s.blur, 7.0f);
}

TEST_F(COPFilterOp, Failures)
{
    COP_FilterOp::FilterSettings s;
    // A filter choice outside the menu fails, naming the node and member.
    member("filter")->setInt(9, UT_Frame(1.0f), true, true);
    EXPECT_FALSE(node->getFilterSettings(*node, context(IM_Context::HIGH), diagonal(1, 1), s));
    EXPECT_EQ(errors(), "Parameter 'filtops.filter' of node 'resample' has no menu item 9");

    // A node without the group reports the parameter error.
    OP_Operator bare("bare", "Bare", nullptr, nullptr, "", 1, 1, 1, 1, 0);
    TestResample plain("plain", &bare);
    EXPECT_FALSE(plain.getFilterSettings(plain, context(IM_Context::HIGH), diagonal(1, 1), s));
    EXPECT_NE(errors(), "");
    plain.updateParmFlags(); // nothing to enable, nothing reported
    EXPECT_EQ(errors(), "");
}

TEST_F(COPFilterOp, EnableRules)
{
    const char *all[] = {"filttype", "blurfact", "mitb", "mitc", "windtype", "kaisa"};
    node->updateParmFlags();
    for (const char *name : all)
        EXPECT_FALSE(enabled(name)) << name;
    // The choice itself stays enabled under a preset, otherwise the user could not leave it.
    EXPECT_TRUE(enabled("filter"));

    setInt("filter", 4);
    setInt("filttype", 7); // sinc: windowed
    EXPECT_TRUE(enabled("filttype"));
    EXPECT_TRUE(enabled("blurfact"));
    EXPECT_TRUE(enabled("windtype"));
    EXPECT_FALSE(enabled("kaisa"));
    EXPECT_FALSE(enabled("mitb"));
    // "kaisa" needs two things at once: a windowed kernel (7 or 8) and windtype 3.
    setInt("windtype", 3);
    EXPECT_TRUE(enabled("kaisa"));
    setInt("filttype", 8); // bessel: windowed too
    EXPECT_TRUE(enabled("kaisa"));
    // windtype still holds 3 here, yet "kaisa" goes off because kernel 5 takes no window.
    setInt("filttype", 5); // mitchell
    EXPECT_FALSE(enabled("windtype"));
    EXPECT_FALSE(enabled("kaisa"));
    EXPECT_TRUE(enabled("mitb"));
    EXPECT_TRUE(enabled("mitc"));

    // Leaving choice 4 disables all six again, whatever filttype and windtype still hold.
    setInt("filter", 3);
    for (const char *name : all)
        EXPECT_FALSE(enabled(name)) << name;
}
