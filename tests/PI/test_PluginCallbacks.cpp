// The two callback types a plug-in hands the host, built by a C plug-in and
// called the way the node framework and the viewer call them.

#include "PI_EvalOp.h"
#include "PI_PluginMgr.h"
#include "PI_PluginNode.h"
#include "plugins/callback_record.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// An operation context that keeps what fpiStartExecution hands it, as the
// viewer's toolbar context does until its execution is done.
class StartingOp : public PI_EvalOp
{
public:
    void *getInputOp(int, float, unsigned char, float, float) override { return nullptr; }
    void *addImageOp(const char *, void *, void **, int) override { return nullptr; }
    int unnamedOperation() override { return 0; }
    void *createPrivateData(const char *) override { return nullptr; }
    int destroyPrivateData(void *) override { return 0; }
    float getCurrentXScale() override { return 1.0f; }
    float getCurrentYScale() override { return 1.0f; }
    int createNewExecList() override { return 1; }
    int startExecution(CPI_ExecutionDoneFunc function, void *data, void *operation) override
    {
        done = function;
        userData = data;
        op = operation;
        return 0;
    }
    int getSourceImage(int, CPI_Image &) override { return 0; }
    int getConvertedImage(int, CPI_Image &) override { return 0; }
    int setImageViewerTime(float) override { return 1; }
    float getImageViewerTime() override { return 0.0f; }
    int getFlipbookRange(float &, float &) override { return 0; }

    CPI_ExecutionDoneFunc done = nullptr;
    void *userData = nullptr;
    void *op = nullptr;
};
} // namespace

TEST(PIPluginCallbacks, ButtonAndExecutionDoneGetTheirDocumentedArguments)
{
    ASSERT_TRUE(PI_PluginMgr::start(PI_PluginMgr::NODE, PI_PluginMgr::FileList()));
    PI_PluginMgr::FileList files;
    files.emplace_back((std::string(VONK_BINARY_DIR) + "/tests/PI/plugins/callbacks.so").c_str());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(PI_PluginMgr::get()->initialize(files));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    PI_PluginNode *node = PI_PluginMgr::get()->findNode("cbnode");
    ASSERT_NE(node, nullptr);
    CPI_ButtonFunc press = node->findButton(UT_CharString("cbnode.go"));
    ASSERT_NE(press, nullptr);

    // The button: node name, button name, frame as a float, user data.
    int operation = 0;
    CallbackRecord record = {};
    record.op = &operation;
    StartingOp context;
    PI_PluginMgr::get()->pushOpContext(&context);
    press("blur3", "go", 12.0f, &record);
    PI_PluginMgr::get()->popOpContext();
    EXPECT_EQ(record.buttonCalls, 1);
    EXPECT_STREQ(record.nodeName, "blur3");
    EXPECT_STREQ(record.buttonName, "go");
    EXPECT_EQ(record.buttonFrame, 12.0f);
    EXPECT_EQ(record.started, 0);

    // The execution the button started: what the plug-in gave arrives, and
    // the completion gets the image record, the user data, the instance
    // data of every operation, their count and the frame.
    ASSERT_NE(context.done, nullptr);
    EXPECT_EQ(context.userData, &record);
    EXPECT_EQ(context.op, &operation);
    CPI_Image image = {};
    image.width = 640;
    int first = 0, second = 0;
    void *handles[2] = {&first, &second};
    context.done(&image, context.userData, handles, 2, 7.0f);
    EXPECT_EQ(record.doneCalls, 1);
    EXPECT_EQ(record.image, &image);
    EXPECT_EQ(record.imageWidth, 640);
    EXPECT_EQ(record.handles, handles);
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.lastHandle, &second);
    EXPECT_EQ(record.doneFrame, 7.0f);

    testing::internal::CaptureStdout();
    PI_PluginMgr::stop();
    testing::internal::GetCapturedStdout();
}
