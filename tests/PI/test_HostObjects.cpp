/*
 * Checks the host-side wrappers for nodes, overlays, LUTs and image ops, first with a name no
 * plug-in answers to and then with a node record built by hand. The first test pins down the
 * fallback answers a caller gets without a plug-in. The second uses plain functions as the node's
 * callbacks; two of them report which context the manager held while they ran, so the test can see
 * that the wrapper installs it for the callback and removes it afterwards.
 */
#include "PI_FakeEvalContext.h"
#include "PI_ImageOp.h"
#include "PI_LUT.h"
#include "PI_Node.h"
#include "PI_Overlay.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class PIHostObjects : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(PI_PluginMgr::start(0x37F7, PI_PluginMgr::FileList()));
    }
    void TearDown() override
    {
        testing::internal::CaptureStdout();
        PI_PluginMgr::stop();
        testing::internal::GetCapturedStdout();
    }
};

// The context that was current inside parmChanged. It's also null when the callback got private
// data other than the address createNode returned, so one check covers both.
PI_EvalContext *theSeen = nullptr;
int theData = 42;

void *
createNode()
{
    return &theData;
}

void
parmChanged(void *data, const char *)
{
    theSeen = data == &theData ? PI_PluginMgr::get()->getContext() : nullptr;
}

// Hands back the op context in force during the call, so the result of PI_Node::createOp shows
// what was installed.
void *
createOp(void *, float, int, int, int, float, float)
{
    return PI_PluginMgr::get()->getOpContext();
}
} // namespace

TEST_F(PIHostObjects, UnknownPluginsAnswerTheirDefaults)
{
    FakeEvalContext ctx;
    testing::internal::CaptureStdout();
    PI_Node node("nosuch", &ctx);
    PI_Overlay overlay("nosuch");
    PI_LUT lut("nosuch");
    PI_ImageOp op("nosuch");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Node Plugin 'nosuch' doesn't exist or is invalid\n"
              "Overlay Plugin 'nosuch' doesn't exist or is invalid\n"
              "LUT Plugin 'nosuch' doesn't exist or is invalid\n"
              "Image Op Plugin 'nosuch' doesn't exist of is invalid\n");
    EXPECT_STREQ(node.getInputLabel(3), "Input Image");
    EXPECT_STREQ(node.getOutputLabel(0), "Output Image");
    EXPECT_STREQ(node.getViewerOutputLabel(0), "Viewer Output");
    EXPECT_EQ(node.getMinInputs(), 1);
    EXPECT_EQ(node.getMaxInputs(), 1);
    EXPECT_FALSE(node.hasVariableInputs());
    EXPECT_TRUE(node.destroy());
    EXPECT_TRUE(node.checkInputs(&ctx, 1));
    EXPECT_EQ(node.createOp(nullptr, &ctx, 1, 2, 0, false, 1, 1), nullptr);
    // Some calls above were given ctx; none may leave it behind as the current context.
    EXPECT_EQ(PI_PluginMgr::get()->getContext(), nullptr);
    // Without the plug-in's function the first input's range is used, the
    // end one past its last frame.
    int start = 0, end = 0;
    EXPECT_TRUE(node.getFrameRange(start, end, 0, false));
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 11);
    int width = 0, height = 0;
    EXPECT_TRUE(node.getFullSize(width, height, 1, 0, false));
    EXPECT_EQ(width, 640);

    CPI_ImageDesc desc{};
    EXPECT_EQ(lut.rate(desc), 0);
    EXPECT_EQ(lut.getTable(0, 0, 0, 0), nullptr);
    EXPECT_FALSE(lut.process(&ctx, desc));
    EXPECT_EQ(lut.createContext(), nullptr);
    EXPECT_EQ(op.destroy(), 1);
    EXPECT_EQ(op.prepare(), 1);
    EXPECT_EQ(op.finish(0), 1);
    EXPECT_EQ(op.processLines(nullptr, nullptr, 0), 0);
    EXPECT_FALSE(op.hasExecute());
    EXPECT_EQ(op.getNumInputs(), 1);
    EXPECT_EQ(op.isMultiThreaded(), 1);
    EXPECT_EQ(op.getProcessFlag(), 0);
}

TEST_F(PIHostObjects, NodeCallsRunUnderTheirContexts)
{
    CPI_NodeInfo info{};
    info.name = "testnode";
    info.create = createNode;
    info.parmChanged = parmChanged;
    info.createOp = createOp;
    info.minInputs = 2;
    info.maxInputs = 4;
    info.variableInputs = 1;
    PI_PluginNode record(info);
    // Two contexts, so the check can tell that parmChanged runs under the one passed in, not the
    // one given to the constructor.
    FakeEvalContext nodeContext, changeContext;
    PI_Node node(&record, &nodeContext);
    node.create();
    EXPECT_EQ(node.getPrivateData(), &theData);
    node.parmChanged(&changeContext, nullptr);
    EXPECT_EQ(theSeen, &changeContext);
    EXPECT_EQ(PI_PluginMgr::get()->getContext(), nullptr);
    // The address of an int serves as an op pointer that is compared here and never dereferenced.
    int opContext = 0;
    PI_EvalOp *fakeOp = reinterpret_cast<PI_EvalOp *>(&opContext);
    EXPECT_EQ(node.createOp(fakeOp, &nodeContext, 1, 2, 0, false, 1, 1), fakeOp);
    EXPECT_EQ(PI_PluginMgr::get()->getOpContext(), nullptr);
    EXPECT_EQ(node.getMinInputs(), 2);
    EXPECT_EQ(node.getMaxInputs(), 4);
    EXPECT_TRUE(node.hasVariableInputs());
}
