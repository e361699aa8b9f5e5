// Kernel-filtering nodes: their filter options group, its reading and the
// enable rules.

#include "COP_BlurOp.h"
#include "COP_TestNodes.h"

#include "OP_Operator.h"
#include "PRM_Base.h"
#include "PRM_DeclList.h"
#include "PRM_List.h"
#include "PRM_Parm.h"

#include <memory>

namespace {

class TestBlur : public COP_BlurOp
{
public:
    TestBlur(const char *name, OP_Operator *op) : COP_BlurOp(name, nullptr, op, true) {}
    bool reloadFromText(const char *) override { return false; }
};

class COPBlurOp : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        PRM_DeclList templates;
        COP_BlurOp::addFilterOptions(&templates);
        COP_BlurOp::addFilterOptions(nullptr);
        myOp.reset(new OP_Operator("vblur", "VBlur", &templates, nullptr, "", 1, 2, 1, 1, 0));
        node.reset(new TestBlur("vblur", myOp.get()));
    }
    void TearDown() override
    {
        node.reset();
        myOp.reset();
        COP_Fixture::TearDown();
    }
    PRM_Parm *member(const char *name)
    {
        PRM_List *group = node->getParmList("filtops");
        return group ? dynamic_cast<PRM_Parm *>(group->findChild(name)) : nullptr;
    }
    bool enabled(const char *name) { return member(name)->getFlags() & PRM_Base::FLAG_ENABLED; }

    std::unique_ptr<OP_Operator> myOp;
    std::unique_ptr<TestBlur> node;
};

} // namespace

TEST_F(COPBlurOp, ReadsTheGroup)
{
    ASSERT_TRUE(node->getParmList("filtops"));
    EXPECT_FALSE(member("filter"));
    EXPECT_FALSE(member("blurfact"));
    int kernel = -1, window = -1;
    float b = 0, c = 0, alpha = 0;
    ASSERT_TRUE(COP_BlurOp::getFilterOptions(*node, kernel, window, b, c, alpha, UT_Frame(1.0f)));
    EXPECT_EQ(kernel, 2);
    EXPECT_EQ(window, 0);
    EXPECT_FLOAT_EQ(b, 0.33333334f);
    EXPECT_FLOAT_EQ(c, 0.33333334f);
    EXPECT_FLOAT_EQ(alpha, 6.5f);

    member("filttype")->setInt(9, UT_Frame(1.0f), true, true);
    member("windtype")->setInt(2, UT_Frame(1.0f), true, true);
    member("mitb")->setFloat(-4.0f, UT_Frame(1.0f), true, true);
    member("mitc")->setFloat(0.75f, UT_Frame(1.0f), true, true);
    member("kaisa")->setFloat(12.0f, UT_Frame(1.0f), true, true);
    ASSERT_TRUE(COP_BlurOp::getFilterOptions(*node, kernel, window, b, c, alpha, UT_Frame(1.0f)));
    EXPECT_EQ(kernel, 9);
    EXPECT_EQ(window, 2);
    EXPECT_FLOAT_EQ(b, -1.0f);
    EXPECT_FLOAT_EQ(c, 0.75f);
    EXPECT_FLOAT_EQ(alpha, 12.0f);
    EXPECT_EQ(errors(), "");

    OP_Operator bare("bare", "Bare", nullptr, nullptr, "", 1, 2, 1, 1, 0);
    TestBlur plain("plain", &bare);
    EXPECT_FALSE(COP_BlurOp::getFilterOptions(plain, kernel, window, b, c, alpha, UT_Frame(1.0f)));
    EXPECT_NE(errors(), "");
    COP_BlurOp::updateFilterOptionFlags(plain);
    EXPECT_EQ(errors(), "");
}

TEST_F(COPBlurOp, EnableRules)
{
    const struct
    {
        int kernel, window;
        bool mitchell, windowed, kaiser;
    } cases[] = {
        {5, 3, true, false, false},  // mitchell
        {7, 0, false, true, false},  // sinc, hann
        {7, 3, false, true, true},   // sinc, kaiser
        {8, 3, false, true, true},   // bessel, kaiser
        {10, 3, false, false, false}, // lanczos3
    };
    for (const auto &t : cases)
    {
        SCOPED_TRACE(testing::Message() << "kernel " << t.kernel << " window " << t.window);
        member("filttype")->setInt(t.kernel, UT_Frame(1.0f), true, true);
        member("windtype")->setInt(t.window, UT_Frame(1.0f), true, true);
        COP_BlurOp::updateFilterOptionFlags(*node);
        EXPECT_TRUE(enabled("filttype"));
        EXPECT_EQ(enabled("mitb"), t.mitchell);
        EXPECT_EQ(enabled("mitc"), t.mitchell);
        EXPECT_EQ(enabled("windtype"), t.windowed);
        EXPECT_EQ(enabled("kaisa"), t.kaiser);
    }
}
