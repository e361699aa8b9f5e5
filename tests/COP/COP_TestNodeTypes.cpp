/*
 * Puts the built-in node types into the image node table for a test, and lets the test set a
 * source's image, load parameters from text and cook nodes by name. The base set-up has to run
 * first, because the replacements go into a table that it starts.
 */
#include "COP_TestNodeTypes.h"

#include "COP_ChannelSwap.h"
#include "COP_Color.h"
#include "COP_Diff.h"
#include "COP_Dissolve.h"
#include "COP_Table.h"
#include "OP_Creator.h"

void
COP_NodeTypesFixture::SetUp()
{
    COP_ReaderFixture::SetUp();
    COPreplaceType(new OP_Creator(&COP_Color::create, &COP_Color::define, nullptr));
    COPreplaceType(
        new OP_Creator(&COP_ChannelSwap::create, &COP_ChannelSwap::define, nullptr));
    COPreplaceType(new OP_Creator(&COP_Dissolve::create, &COP_Dissolve::define, nullptr));
    COPreplaceType(new OP_Creator(&COP_Diff::create, &COP_Diff::define, nullptr));
    COPaddTestType<COP_TestSource>("src", "Source", 0, 0, 1, 1);
}

void
COP_NodeTypesFixture::setSource(const char *name, int width, int height, int depth,
                                int channels, float aspect, int premultiplied)
{
    auto *src = get<COP_TestSource>(name);
    ASSERT_NE(src, nullptr) << name;
    IM_ImgDesc desc(IM_Region(width, height), depth, channels);
    desc.setPixelAspect(aspect);
    desc.setPremultiplied(premultiplied);
    src->setDesc(desc);
    // setDesc only stores the descriptor, so the change is announced here for the full frame
    // range.
    src->setOutOfDate(UTfullFrameRange, OP_Base::NEW_CHANGE_STAMP);
}

EXEC_ProcessNode *
COP_NodeTypesFixture::cook(const char *name, EXEC_ProcessList &list, const IM_Context &context)
{
    OP_Node *n = node(name);
    // EXPECT, not ASSERT: an ASSERT returns without a value, which a function returning a pointer
    // cannot do.
    EXPECT_NE(n, nullptr) << name;
    return n ? n->getOutputOp(context, list) : nullptr;
}

void
COP_NodeTypesFixture::setParms(const char *name, const std::string &statements)
{
    OP_Node *n = node(name);
    ASSERT_NE(n, nullptr) << name;
    ASSERT_TRUE(n->reloadFromText(statements.c_str())) << statements;
}
