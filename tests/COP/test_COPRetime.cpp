// The retime node: its definition, the accessors the retimer reads, the
// identity curve a new source range gives, the parameter enabling; and the
// same sample-range action on an image input node.

#include "COP_RetimeTest.h"

#include "COP_ImageIn.h"
#include "COP_Retime.h"
#include "IM_Context.h"
#include "IM_Read.h"
#include "OP_Action.h"
#include "OP_ActionSampleRange.h"
#include "OP_Operator.h"
#include "PRM_Parm.h"
#include "PRM_SampleRemap.h"
#include "UT_Value.h"

#include <cmath>
#include <memory>

namespace {

class COPRetime : public COP_RetimeFixture
{
protected:
    // The curve's value at the output frame.
    float retimeAt(float frame)
    {
        float value = -1.0f;
        EXPECT_TRUE(myNode->getRetimeParm()->getFloat(value, UT_Frame(frame)));
        return value;
    }
    void sampleRange(OP_Node *node, int start, int end, const char *parm = nullptr)
    {
        OP_ActionSampleRange action(node->getAddress(), OP_ACTION_SET_SAMPLE_RANGE, start, end,
                                    1);
        if (parm)
            action.setParmId(node->findParm(parm)->getId());
        node->handleMessage(&action);
    }
    bool enabled(const char *parm) const
    {
        return (myNode->findParm(parm)->getFlags() & PRM_Base::FLAG_ENABLED) != 0;
    }
};

} // namespace

// A fresh definition each call, outside the node-type table; the output
// format defaults to tiff, the vectors to a numbered file.
TEST_F(COPRetime, DefinitionAndDefaults)
{
    std::unique_ptr<OP_Operator> other(COP_Retime::buildOperator());
    EXPECT_NE(other.get(), myType.get());
    EXPECT_EQ(std::string(myType->getName().buffer()), "retime");
    EXPECT_EQ(std::string(myType->getLabel().buffer()), "Retime");
    EXPECT_EQ(myType->getMaxInputs(), 0);
    EXPECT_EQ(evalString(myNode.get(), "output.path.format"), "tiff");
    EXPECT_EQ(evalString(myNode.get(), "input.path.user_format"), "automatic");
    EXPECT_EQ(myNode->getOperation(), COP_Retime::FLOWMOTIC);
    UT_CharString vectors, manager;
    ASSERT_TRUE(myNode->getVectorPath(vectors, manager));
    EXPECT_EQ(std::string(vectors.buffer()), "vectors.$F4.dat");
    EXPECT_EQ(std::string(manager.buffer()), "filemanager");
    // The default curve is the identity.
    EXPECT_FLOAT_EQ(retimeAt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(retimeAt(37.0f), 37.0f);
}

// Settings as the interpolation takes them: apertures as fractions of a
// frame, within their clamps; methods outside the menu answer 3.
TEST_F(COPRetime, SettingsAndOperation)
{
    const struct
    {
        float in, out, wantIn, wantOut;
    } cases[] = {
        {90.0f, 180.0f, 0.25f, 0.5f},
        {0.0f, 360.0f, 0.0f, 1.0f},
        {400.0f, 900.0f, 170.0f / 360.0f, 2.0f},
    };
    for (const auto &c : cases)
    {
        set(myNode.get(), "interpolation.aperture_in", UT_Value(c.in));
        set(myNode.get(), "interpolation.aperture_out", UT_Value(c.out));
        float smooth = 0, in = 0, out = 0;
        int breaking = 0, quality = 0, overwrite = 0, blur = 0;
        ASSERT_TRUE(myNode->getRetimeSettings(smooth, breaking, quality, overwrite, blur, in, out));
        EXPECT_FLOAT_EQ(in, c.wantIn) << c.in;
        EXPECT_FLOAT_EQ(out, c.wantOut) << c.out;
        EXPECT_EQ(breaking, 2);
    }
    set(myNode.get(), "analysis.smoothness", UT_Value(7.0f));
    EXPECT_FLOAT_EQ(evalFloat(myNode.get(), "analysis.smoothness"), 4.0f);

    set(myNode.get(), "operation", UT_Value("frame_rounding"));
    EXPECT_EQ(myNode->getOperation(), COP_Retime::FRAME_ROUNDING);
    // A value past the menu (an edited file, say).
    set(myNode.get(), "operation", UT_Value(7));
    EXPECT_EQ(myNode->getOperation(), COP_Retime::UNKNOWN_OPERATION);
}

// A new source range makes the curve the identity over it, constant
// outside, until the user sets the curve.
TEST_F(COPRetime, SampleRangeGivesTheIdentityUnlessUserSet)
{
    sampleRange(myNode.get(), 1, 100);
    EXPECT_FLOAT_EQ(retimeAt(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(retimeAt(50.0f), 50.0f);
    EXPECT_FLOAT_EQ(retimeAt(200.0f), 100.0f);
    EXPECT_FLOAT_EQ(retimeAt(-5.0f), 1.0f);
    EXPECT_FALSE(myNode->getRetimeParm()->isUserSet());

    ASSERT_TRUE(myNode->reloadFromText("retime: constant 4@1 linear 8@9 constant;\n"));
    myNode->getRetimeParm()->setFlag(PRM_Base::FLAG_USER_SET, true);
    sampleRange(myNode.get(), 10, 20);
    EXPECT_FLOAT_EQ(retimeAt(5.0f), 6.0f);
}

// The analysis and interpolation settings are live for the motion-vector
// method only; the apertures only with motion blur on.
TEST_F(COPRetime, EnablingFollowsTheMethod)
{
    EXPECT_TRUE(enabled("analysis"));
    EXPECT_TRUE(enabled("interpolation.motion_blur"));
    EXPECT_FALSE(enabled("interpolation.aperture_in"));
    set(myNode.get(), "interpolation.motion_blur", UT_Value(1));
    myNode->updateParmFlags();
    EXPECT_TRUE(enabled("interpolation.aperture_in"));
    EXPECT_TRUE(enabled("interpolation.aperture_out"));
    set(myNode.get(), "operation", UT_Value(1));
    myNode->updateParmFlags();
    for (const char *parm : {"analysis", "analysis.breaking", "analysis.vector", "interpolation",
                             "interpolation.motion_blur", "interpolation.aperture_in"})
        EXPECT_FALSE(enabled(parm)) << parm;
    EXPECT_TRUE(enabled("operation"));
}

// The source as the retimer reads it: the disk format when the user left
// "automatic", the sequence's range from the file manager, a reader of any
// frame; no range for a sequence that is not there.
TEST_F(COPRetime, InputPathAndReader)
{
    for (int f = 3; f <= 5; ++f)
        writeRaw(path("src." + std::string(f < 10 ? "000" : "00") + std::to_string(f) + ".rvid"),
                 3, 2, 3, 8, 0, std::vector<double>(18, 10.0 * f));
    set(myNode.get(), "input.path.file_id", UT_Value(path("src.$F4.rvid").c_str()));
    set(myNode.get(), "input.path.disk_format", UT_Value("rawvid"));
    UT_CharString id, manager, format;
    int first = 0, last = 0;
    ASSERT_TRUE(myNode->getInputPath(id, manager, format, first, last));
    EXPECT_EQ(std::string(format.buffer()), "rawvid");
    EXPECT_EQ(first, 3);
    EXPECT_EQ(last, 5);
    set(myNode.get(), "input.path.user_format", UT_Value("tiff"));
    ASSERT_TRUE(myNode->getInputPath(id, manager, format, first, last));
    EXPECT_EQ(std::string(format.buffer()), "tiff");

    IM_ImgDesc desc;
    IM_Read *read = myNode->createReadOp(IM_Context{UT_Frame(4.0f)}, desc);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(desc.getWindow().getWidth(), 3);
    EXPECT_EQ(desc.getWindow().getHeight(), 2);
    IM_Op::decRef(read);

    set(myNode.get(), "input.path.file_id", UT_Value(path("none.$F4.rvid").c_str()));
    EXPECT_FALSE(myNode->getInputPath(id, manager, format, first, last));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
    EXPECT_EQ(myNode->createReadOp(IM_Context{UT_Frame(4.0f)}, desc), nullptr);
}

// On an image input node the same action sets the sequence range from the
// file parameter it names, unless the user set the range.
TEST_F(COPRetime, ImageInputTakesTheSampleRangeUnlessUserSet)
{
    writeRaw(path("plate.rvid"), 2, 2, 3, 8, 0, std::vector<double>(12, 20.0));
    COP_ImageIn *in = makeIn();
    ASSERT_NE(in, nullptr);
    set(in, "full.file_info.file_id", UT_Value(path("plate.rvid").c_str()));
    sampleRange(in, 5, 20, "full.file_info");
    UT_FrameRange range;
    ASSERT_TRUE(in->getSampleRange(range, 1, 0));
    EXPECT_EQ(std::floor(float(range.getStart()) + 0.5f), 5.0f);
    EXPECT_EQ(std::floor(float(range.getLast()) + 0.5f), 20.0f);

    // Another parameter named, or a range the user set, changes nothing.
    sampleRange(in, 7, 9, "add_alpha");
    in->getSampleRemap()->setFlag(PRM_Base::FLAG_USER_SET, true);
    sampleRange(in, 30, 40, "full.file_info");
    ASSERT_TRUE(in->getSampleRange(range, 1, 0));
    EXPECT_EQ(std::floor(float(range.getStart()) + 0.5f), 5.0f);
    EXPECT_EQ(std::floor(float(range.getLast()) + 0.5f), 20.0f);
}
