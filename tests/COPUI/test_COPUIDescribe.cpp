// The one-line node, output and connection descriptions, and the items of
// the resolutions menu.

#include "COPUI_Environment.h"
#include "COPUI_ResolutionsMenuList.h"
#include "COPUI_TestSupport.h"
#include "COP_Network.h"
#include "COP_Resolutions.h"
#include "IM_Context.h"
#include "OP_Error.h"
#include "PJ_Project.h"
#include "UT_CharString.h"

#include <string>

namespace {

// A source whose full size is 100x50 whatever its window.
class TEST_Sized : public COP_TestSource
{
public:
    using COP_TestSource::COP_TestSource;
    bool computeFullSize(int &width, int &height, const IM_Context &) override
    {
        width = 100;
        height = 50;
        return true;
    }
};

std::string
str(const UT_CharString &s)
{
    // A UT_CharString may hold a null buffer, and building a std::string from a null pointer is
    // undefined, so null becomes an empty string here.
    return s.buffer() ? s.buffer() : "";
}

class COPUIDescribe : public COPUI_Fixture
{
};

TEST_F(COPUIDescribe, TextsOfNodesOutputsAndConnections)
{
    // The type has to be registered before the createChild calls below, which ask for it by the
    // name "sized".
    COPaddTestType<TEST_Sized>("sized", "Sized Source", 0, 0, 1, 1);
    COPUI_Environment env(newProject().c_str());
    COP_Network *net = env.getProject()->getNetwork();
    auto *whole = dynamic_cast<TEST_Sized *>(net->createChild("sized", "whole"));
    auto *part = dynamic_cast<TEST_Sized *>(net->createChild("sized", "part"));
    auto *moved = dynamic_cast<TEST_Sized *>(net->createChild("sized", "moved"));
    OP_Node *filter = net->createChild("filter", "f");
    ASSERT_TRUE(whole && part && moved && filter);
    // The window decides the first part of the text. 100x50 equals the full size and stands alone,
    // 40x20 at the origin adds "( 40x20 )", and an offset of 3,4 adds "@ 3,4". The last argument
    // shows up as the channels: 4 reads "RGBA", 1 "1 Chan" and 7 "7 Chans".
    whole->setDesc(IM_ImgDesc(IM_Region(100, 50), 0, 4));
    part->setDesc(IM_ImgDesc(IM_Region(40, 20), 0, 1));
    moved->setDesc(IM_ImgDesc(IM_Region(40, 20, 3, 4), 0, 7));
    whole->setRange(UT_FrameRange(UT_Frame(1.0f), 10.0f));
    filter->setInput(0, whole, 0);
    IM_Context context(UT_Frame(1.0f));

    struct Case
    {
        OP_Node *node;
        std::string expected;
    } cases[] = {
        {whole, "100x50, RGBA, 8 bit, Linear, 1 to 10"},
        {part, "100x50 ( 40x20 ), 1 Chan, 8 bit, Linear"},
        {moved, "100x50 ( 40x20 @ 3,4 ), 7 Chans, 8 bit"},
    };
    for (const Case &c : cases)
    {
        UT_CharString text;
        COPUI_Environment::describeOutputInfo(&env, context, c.node, 0, text);
        // Only the start of the text is compared, cut to the length of the expected string, so
        // whatever follows it is left unchecked. A text that is too short still fails.
        EXPECT_EQ(str(text).substr(0, c.expected.size()), c.expected) << str(text);
    }

    UT_CharString node, output, connection, none;
    env.describeNode(context, whole, node);
    // rfind with position 0 can match only at the very start, so a result of 0 means "starts
    // with".
    EXPECT_EQ(str(node).rfind("whole(Sized Source): 100x50, RGBA", 0), 0u) << str(node);
    env.describeOutput(context, whole, 0, output);
    // Outputs and inputs are passed as 0 but shown counted from 1, hence "output 1" here and
    // "input 1" below.
    EXPECT_EQ(str(output).rfind("whole (Sized Source) : output 1 - ", 0), 0u) << str(output);
    env.describeConnection(context, whole, 0, filter, 0, connection);
    EXPECT_EQ(str(connection).rfind("whole to f (input 1 - ", 0), 0u) << str(connection);
    EXPECT_NE(str(connection).find("): 100x50, RGBA"), std::string::npos) << str(connection);
    // Without an environment there is no frame range; a missing node adds nothing.
    COPUI_Environment::describeOutputInfo(nullptr, context, whole, 0, none);
    EXPECT_EQ(str(none).find(" to "), std::string::npos) << str(none);
    env.describeNode(context, nullptr, none);
    env.describeConnection(context, whole, 0, nullptr, 0, none);
    // The connection call was given a valid source and no target, so the name "whole" would turn
    // up here if the text were begun before the target was tested.
    EXPECT_EQ(str(none).find("whole"), std::string::npos);

    // A node with an error shows it in place of the image information.
    part->beginErrors();
    part->warning(OP_Error::NOT_CONNECTED, "Source");
    part->endErrors();
    UT_CharString warned, messages;
    part->getErrors().getMessages(messages);
    env.describeNode(context, part, warned);
    // The expected text takes the messages from the node's own error list, so it does not depend
    // on their wording. Full equality also proves that no image information follows them.
    EXPECT_EQ(str(warned), "part(Sized Source): Warning: " + str(messages));
}

TEST_F(COPUIDescribe, ResolutionItemsInTableOrder)
{
    COPUI_ResolutionsMenuList menu;
    // The menu object is made before the table is started and reports no items. The same object
    // shows the whole table afterwards, so it looks the table up at each call.
    EXPECT_EQ(menu.getNumItems(), 0);
    ASSERT_TRUE(COP_Resolutions::start());
    EXPECT_EQ(menu.getNumItems(), COP_Resolutions::get()->getNumResolutions());
    EXPECT_STREQ(menu.getItemLabel(0), "4k 4:3 4096x3072");
    EXPECT_STREQ(menu.getItemLabel(3), "512 4:3 512x318");
    // The divider has no label.
    EXPECT_EQ(menu.getItemLabel(4), nullptr);
    // The divider at 4 takes up an index like the other items, so menu indices stay equal to table
    // indices. The static getters below accept the same index 6 and agree with the 720x486 of this
    // label.
    EXPECT_STREQ(menu.getItemLabel(6), "NTSC (CCIR 601) 720x486");
    EXPECT_EQ(COPUI_ResolutionsMenuList::getWidth(6), 720);
    EXPECT_EQ(COPUI_ResolutionsMenuList::getHeight(6), 486);
    EXPECT_FLOAT_EQ(COPUI_ResolutionsMenuList::getPixelAspect(6), 0.9f);
    // An index equal to the count gives null, just as the divider does, so a null label alone does
    // not mark the end of the menu.
    EXPECT_EQ(menu.getItemLabel(menu.getNumItems()), nullptr);
    COP_Resolutions::stop();
}

} // namespace
