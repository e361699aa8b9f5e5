// Standard image-node parameters: converters, menus, project ranges with
// their curve texts, and each project's "Node Defaults".

#include "COP_ParmStd.h"
#include "COP_TestNodes.h"

#include "OP_Operator.h"
#include "PREF_Group.h"
#include "PREF_Manager.h"
#include "PREF_Value.h"
#include "PRM_Decl.h"
#include "PRM_DeclList.h"
#include "PRM_Parm.h"

#include <functional>
#include <memory>

namespace {

// Runs each test with the preference manager and the standard parameters started on top of
// COP_Fixture. A test can therefore add project ranges and preference groups straight away through
// the two singletons.
class COPParmStd : public COP_Fixture
{
protected:
    void SetUp() override
    {
        COP_Fixture::SetUp();
        // A failed ASSERT leaves SetUp and skips the test body, but googletest still calls
        // TearDown. Both stop functions can therefore run after a start that failed.
        ASSERT_TRUE(PREF_Manager::start());
        ASSERT_TRUE(COP_ParmStd::start());
    }
    void TearDown() override
    {
        // Stops in the reverse order of SetUp, so the preferences are still there while the
        // standard parameters shut down.
        COP_ParmStd::stop();
        PREF_Manager::stop();
        COP_Fixture::TearDown();
    }
    static std::string text(const UT_Value &value)
    {
        return value.getType() == UT_Value::STRING && value.getString() ? value.getString()
                                                                        : "<none>";
    }
};

} // namespace

TEST_F(COPParmStd, Converters)
{
    // The string looks like a number on purpose: converters must not parse it, so getChannelMask
    // gives 0 for it and not 7. The 0.5 tells a test for non-zero from a truncation, as isOn gives
    // 1 for it.
    const UT_Value text("7"), undefined, real(0.5f);
    // Each row holds a converter, its input and the expected number. A menu index need not equal
    // the result: border index 0 gives 2 and index 3 gives 0. Bad input of different kinds can
    // have different answers, so they are listed apart: the border index 7 gives 1 but a string
    // gives 0, and the filter kernel gives 10 for -1 but 11 for a float.
    const struct
    {
        // A std::function lets static members and lambdas share one table; the lambdas turn the
        // bool answers of isOn and isTrue into int.
        std::function<int(const UT_Value &)> convert;
        UT_Value value;
        int result;
    } cases[] = {
        {&COP_ParmStd::getBorderMode, UT_Value(3), 0},   // none
        {&COP_ParmStd::getBorderMode, UT_Value(0), 2},   // hold
        {&COP_ParmStd::getBorderMode, UT_Value(2), 3},   // mirror
        {&COP_ParmStd::getBorderMode, text, 0},
        {&COP_ParmStd::getBorderMode, UT_Value(7), 1},
        {&COP_ParmStd::getFilterKernel, UT_Value(-1), 10},
        {&COP_ParmStd::getFilterKernel, UT_Value(4), 4},
        {&COP_ParmStd::getFilterKernel, real, 11},
        {&COP_ParmStd::getWindow, UT_Value(9), 0},
        {&COP_ParmStd::getWindow, undefined, 4},
        {&COP_ParmStd::getOutputChannels, real, 0},
        {&COP_ParmStd::getOutputChannels, UT_Value(5), 2},
        {&COP_ParmStd::getOutputChannels, UT_Value(1), 1},
        {&COP_ParmStd::getMaskMode, UT_Value(0), 1},
        {&COP_ParmStd::getMaskMode, UT_Value(1), 0},
        {&COP_ParmStd::getMaskMode, UT_Value(4), 1},
        {&COP_ParmStd::getMaskMode, text, 2},
        {&COP_ParmStd::getBitDepth, UT_Value(2), 2},
        {&COP_ParmStd::getBitDepth, UT_Value(3), 3},
        {&COP_ParmStd::isFloatDataType, UT_Value(1), 1},
        {&COP_ParmStd::isFloatDataType, real, 0},
        {&COP_ParmStd::getTransformOrder, UT_Value(5), 5},
        {&COP_ParmStd::getTransformOrder, UT_Value(6), 0},
        {&COP_ParmStd::getLuminanceModel, UT_Value(2), 2},
        // Strings and undefined values hold no number.
        {&COP_ParmStd::getChannelMask, UT_Value(13), 13},
        {&COP_ParmStd::getChannelMask, text, 0},
        {&COP_ParmStd::getChannelIndex, undefined, 0},
        {[](const UT_Value &v) { return int(COP_ParmStd::isOn(v)); }, text, 0},
        {[](const UT_Value &v) { return int(COP_ParmStd::isOn(v)); }, real, 1},
        {[](const UT_Value &v) { return int(COP_ParmStd::isTrue(v)); }, UT_Value(true), 1},
    };
    int i = 0;
    for (const auto &c : cases)
        EXPECT_EQ(c.convert(c.value), c.result) << "case " << i++;

    // Tests both sides of each limit: up to 8 bits gives 0, 9 to 16 gives 1, 17 to 32 gives 2, and
    // 33, beyond the largest depth, falls back to 0.
    const int bits[][2] = {{1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {32, 2}, {33, 0}};
    for (const auto &b : bits)
        EXPECT_EQ(COP_ParmStd::bitDepthFromBits(b[0]).getInt(), b[1]) << b[0];
    EXPECT_EQ(COP_ParmStd::bitDepthMenuValue(5).getInt(), 0);
}

TEST_F(COPParmStd, Menus)
{
    // The build functions hand over a new list that the caller must delete, hence the unique_ptr
    // here and below.
    std::unique_ptr<PRM_NameList> action(COP_ParmStd::buildMaskActionMenu());
    int index = -1;
    EXPECT_TRUE(COP_ParmStd::findMenuToken("binary", *action, index));
    EXPECT_EQ(index, 1);
    // A miss still writes the index, which goes from 1 to 2 here. Callers must go by the returned
    // bool and not by an unchanged index.
    EXPECT_FALSE(COP_ParmStd::findMenuToken("Mix", *action, index));
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(COP_ParmStd::findMenuToken(nullptr, *action, index));

    // A count of 0 gives the same items as 4. Three or more channels start with the colour names,
    // and those after alpha are numbered from one, so the fifth is "channel5". Two channels get
    // numbered names only.
    const struct
    {
        int count;
        const char *tokens;
    } cases[] = {{0, "red green blue alpha "},
                 {4, "red green blue alpha "},
                 {6, "red green blue alpha channel5 channel6 "},
                 {2, "channel1 channel2 "},
                 {3, "red green blue "}};
    for (const auto &c : cases)
    {
        // A fresh list for each count keeps the items of the previous case out of the joined text.
        PRM_NameList items;
        COP_ParmStd::addChannelItems(&items, c.count);
        std::string tokens;
        // Every token is followed by a space, the last one too, which is why the expected strings
        // end in one.
        for (const PRM_Name &item : items)
            tokens += std::string(item.getName().buffer()) + " ";
        EXPECT_EQ(tokens, c.tokens) << c.count;
    }
    // A null list has to be accepted; the check is simply that the call returns.
    COP_ParmStd::addChannelItems(nullptr, 4);
    std::unique_ptr<PRM_NameList> border(COP_ParmStd::buildBorderMenu(true));
    EXPECT_EQ(border->size(), 4u);
    std::unique_ptr<PRM_NameList> channels(COP_ParmStd::buildMaskChannelMenu());
    // An ASSERT, because the next check reads element 9, which a shorter list would not have.
    // Indices start at 0 and labels at 1, so element 9 is "Channel 10".
    ASSERT_EQ(channels->size(), 10u);
    EXPECT_STREQ((*channels)[9].getLabel().buffer(), "Channel 10");
    std::unique_ptr<PRM_NameList> kernels(COP_ParmStd::buildFilterKernelMenu());
    EXPECT_EQ(kernels->size(), 11u);

    // No and Off must answer with the integer zero default, Yes and On with the integer one, so a
    // change to either shared default reaches all its names.
    EXPECT_EQ(COP_ParmStd::getNoDefault(), COP_ParmStd::getIntZeroDefault());
    EXPECT_EQ(COP_ParmStd::getOffDefault(), COP_ParmStd::getIntZeroDefault());
    EXPECT_EQ(COP_ParmStd::getYesDefault(), COP_ParmStd::getIntOneDefault());
    EXPECT_EQ(COP_ParmStd::getOnDefault(), COP_ParmStd::getIntOneDefault());
    EXPECT_EQ(COP_ParmStd::getBorderDefault()->getValue().getInt(), 1);
    // No project "x" was added, so this is the fallback value.
    EXPECT_EQ(COP_ParmStd::getOutputChannelsDefault()->getValue("x").getInt(), 2);
}

TEST_F(COPParmStd, ProjectRangesAndCurveTexts)
{
    COP_ParmStd *std = COP_ParmStd::get();
    // The base class accessor must return this same instance, so code that knows only OP_ParmStd
    // reaches the image-node version.
    ASSERT_EQ(OP_ParmStd::get(), std);
    EXPECT_EQ(std->getFrameRange("proj"), nullptr);
    EXPECT_EQ(COP_ParmStd::getSequenceRangeDefault()->getValue("proj").getType(),
              UT_Value::UNDEFINED);

    // The range is a start and a length, here frames 1 to 100. The open curve runs from half a
    // frame before the first to half a frame after the last: 1 - 0.5 = 0.5 and 1 + 100 - 0.5 =
    // 100.5.
    std->setProjectRange("proj", UT_FrameRange(UT_Frame(1.0f), 100.0f));
    EXPECT_EQ(text(COP_ParmStd::getSequenceRangeDefault()->getValue("proj")),
              "\"float\" \"undefined\" {{0.5} {0.5}} \"linear\" {{100.5} {100.5}} \"undefined\"");
    // The held curve has no half-frame shift: it goes from the start, 1, to start plus length,
    // 101, with "constant" outside in place of "undefined".
    EXPECT_EQ(text(COP_ParmStd::getHeldSequenceRangeDefault()->getValue("proj")),
              "\"float\" \"constant\" {{1} {1}} \"linear\" {{101} {101}} \"constant\"");
    ASSERT_NE(std->getFrameRange("proj"), nullptr);
    EXPECT_FLOAT_EQ(std->getFrameRange("proj")->getLength(), 100.0f);

    // Setting a range again replaces the old one, and the texts follow: 10 - 0.5 = 9.5 and 10 + 5
    // - 0.5 = 14.5.
    std->setProjectRange("proj", UT_FrameRange(UT_Frame(10.0f), 5.0f));
    EXPECT_EQ(text(std->getOpenCurve("proj")),
              "\"float\" \"undefined\" {{9.5} {9.5}} \"linear\" {{14.5} {14.5}} \"undefined\"");
    // Numbers are written with six significant digits, so 1000000 and 1000002 both come out as
    // 1e+06.
    std->setProjectRange("big", UT_FrameRange(UT_Frame(1000000.0f), 2.0f));
    EXPECT_EQ(text(std->getHeldCurve("big")),
              "\"float\" \"constant\" {{1e+06} {1e+06}} \"linear\" {{1e+06} {1e+06}} "
              "\"constant\"");
}

TEST_F(COPParmStd, NodeDefaultsPerProject)
{
    COP_ParmStd *std = COP_ParmStd::get();
    PREF_Manager *prefs = PREF_Manager::get();
    // addProject puts "Node Defaults" into an existing preference group of the project's name, so
    // the groups have to be made first.
    ASSERT_NE(prefs->createGroup("proj"), nullptr);
    ASSERT_NE(prefs->createGroup("other"), nullptr);
    // No preference group: no "Node Defaults", the fallbacks answer.
    std->addProject("lost");
    EXPECT_EQ(std->getNodeDefaults("lost"), nullptr);
    EXPECT_EQ(COP_ParmStd::getChannelSelectDefault()->getValue("lost").getInt(), 31);
    EXPECT_EQ(COP_ParmStd::getMaskChannelDefault()->getValue("lost").getInt(), 4);
    EXPECT_EQ(COP_ParmStd::getLog90WhiteDefault()->getValue("lost").getInt(), 685);

    std->addProject("proj");
    // Adding a project twice must change nothing: the counts below would show a second "Node
    // Defaults" group or doubled values.
    std->addProject("proj");
    std->addProject("other");
    PREF_Group *group = std->getNodeDefaults("proj");
    ASSERT_NE(group, nullptr);
    // This is the number of preferences in the group, so it has to change whenever a default is
    // added or dropped.
    EXPECT_EQ(group->getNumChildren(), 25);
    EXPECT_EQ(prefs->findGroup("proj")->getNumChildren(), 1);
    EXPECT_FLOAT_EQ(COP_ParmStd::getVideoGammaDefault()->getValue("proj").getFloat(), 2.2f);
    EXPECT_EQ(text(COP_ParmStd::getRenderedFileDefault()->getValue("proj")), "output.$F4.tiff");

    // A size default seen by nodes made after the change only, in that
    // project only.
    PRM_DeclList templates;
    templates.append(PRM_Decl(PRM_TYPE_INT, 0, PRM_Name("width"),
                              *COP_ParmStd::getSizeDefaults(), PRM_DeclRange(), PRM_UI_BY_TYPE));
    // The declarations and operators are declared before the nodes that use them and so are
    // destroyed after them.
    OP_Operator op("sized", "Sized", &templates, nullptr, "", 0, 0, 1, 1, 0);
    OP_Operator netOp("net", "Net", nullptr, nullptr, "", 0, 0, 0, 0, 0);
    // These two act as the project networks. Their names match the preference groups, which is how
    // a child node's default finds the right project.
    COP_TestFilter proj("proj", nullptr, &netOp), other("other", nullptr, &netOp);
    auto widthOf = [](OP_Parameters &node) {
        // Starts at -1 so that a failed evaluation cannot pass for a real width.
        int width = -1;
        node.evalInt("width", width, UT_Frame(1.0f));
        return width;
    };
    COP_TestFilter before("before", &proj, &op);
    EXPECT_EQ(widthOf(before), 720);
    prefs->findValue("proj/Node Defaults/Default Size X")->setInt(2048);
    COP_TestFilter after("after", &proj, &op);
    COP_TestFilter elsewhere("elsewhere", &other, &op);
    EXPECT_EQ(widthOf(before), 720);
    EXPECT_EQ(widthOf(after), 2048);
    EXPECT_EQ(widthOf(elsewhere), 720);

    // The mask action is the index of its token; anything else is 0.
    prefs->findValue("proj/Node Defaults/Default Mask Action")->setString("binary");
    EXPECT_EQ(COP_ParmStd::getMaskActionDefault()->getValue("proj").getInt(), 1);
    prefs->findValue("proj/Node Defaults/Default Mask Action")->setString("Binary");
    // Tokens are matched with their case, so "Binary" is a miss and gives 0, whatever index the
    // menu search leaves behind.
    EXPECT_EQ(COP_ParmStd::getMaskActionDefault()->getValue("proj").getInt(), 0);
    EXPECT_FLOAT_EQ(COP_ParmStd::getBackingColorDefaults()[0].getValue("proj").getFloat(), 0.0f);

    // Removal takes away only "Node Defaults"; the preference group itself stays, with no
    // children. A name that was never added is ignored.
    std->removeProject("proj");
    std->removeProject("nothing");
    EXPECT_EQ(std->getNodeDefaults("proj"), nullptr);
    EXPECT_EQ(prefs->findGroup("proj")->getNumChildren(), 0);
    EXPECT_NE(std->getNodeDefaults("other"), nullptr);
}
