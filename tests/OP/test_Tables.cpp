#include "MSG_SubTypeTable.h"
#include "OP_Action.h"
#include "OP_BlocType.h"
#include "OP_Error.h"
#include "OP_TestSupport.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <set>
#include <unistd.h>
#include <string>

namespace {

class Tables : public OP_Fixture
{
};

} // namespace

TEST_F(Tables, BlocTypesBothWays)
{
    struct Case
    {
        const char *name;
        int value;
    } cases[] = {{"parm", 0}, {"location", 1}, {"continuous", 2}, {"unknown", 3}};
    for (const Case &c : cases)
    {
        EXPECT_STREQ(OP_BlocType::getName(c.value), c.name);
        EXPECT_EQ(OP_BlocType::fromName(c.name), c.value);
    }
    EXPECT_EQ(OP_BlocType::fromName("Continuous"), OP_BlocType::UNKNOWN);
    EXPECT_EQ(OP_BlocType::fromName(""), OP_BlocType::UNKNOWN);
    EXPECT_EQ(OP_BlocType::fromName(nullptr), OP_BlocType::UNKNOWN);
    EXPECT_DEATH((dup2(2, 1), OP_BlocType::getName(4)), "Unknown bloc type \\( 4 \\)");
    EXPECT_DEATH((dup2(2, 1), OP_BlocType::getName(-1)), "lib/OP/OP_BlocType");
}

TEST_F(Tables, ErrorTableFormats)
{
    const char *const *formats = OP_Error::getFormats();
    EXPECT_STREQ(formats[OP_Error::NODE_NOT_FOUND], "Could not find node %s\n");
    EXPECT_STREQ(formats[OP_Error::UNKNOWN_NODE_TYPE], "Unknown node type '%s'");

    UT_ErrorList list;
    UT_ErrorMgr::get()->pushErrorList(&list);
    UT_ErrorMgr::get()->addAbort("OP", OP_Error::TOO_MANY_INPUTS, 4, 2);
    UT_ErrorMgr::get()->addAbort("OP", OP_Error::PARM_SET_VALUE, "size", "12");
    UT_ErrorMgr::get()->addAbort("OP", OP_Error::OUTPUT_BEYOND_END, 3, 1);
    UT_ErrorMgr::get()->popErrorList();
    UT_CharString text;
    list.getMessages(text);
    EXPECT_STREQ(text.buffer(), "Cannot add input, asking for 4, 2 allowed\n"
                                "Unable to set parameter 'size' to a value of '12'\n"
                                "Beyond end of outputs, asking for 3, 1 available");
}

TEST_F(Tables, KeywordTable)
{
    const MSG_SubTypeTable &table = OP_Action::getTable();
    ASSERT_EQ(table.getNumEntries(), 64);
    EXPECT_STREQ(table.getTypeName(), "op_action");

    // Codes 0 to 65 without 33 and 43, each once, each name once.
    std::set<int> codes;
    std::set<std::string> names;
    for (int i = 0; i < table.getNumEntries(); ++i)
    {
        codes.insert(table.getEntry(i).code);
        names.insert(table.getEntry(i).name);
    }
    EXPECT_EQ(codes.size(), 64u);
    EXPECT_EQ(names.size(), 64u);
    EXPECT_EQ(*codes.begin(), 0);
    EXPECT_EQ(*codes.rbegin(), 65);
    EXPECT_EQ(codes.count(33), 0u);
    EXPECT_EQ(codes.count(43), 0u);

    struct Case
    {
        int code;
        const char *keyword;
    } cases[] = {{0, "beginbloc"},     {14, "nodemoveextraparm"}, {22, "save_preset"},
                 {34, "delete_undo"},  {44, "deletekey"},         {46, "movelistprm"},
                 {54, "deltreenode"},  {57, "createitem"},        {64, "renderstop"},
                 {65, "unknown"}};
    for (const Case &c : cases)
    {
        EXPECT_STREQ(OP_Action(c.code).getKeyword(), c.keyword);
        int code = -1;
        EXPECT_TRUE(table.findCode(c.keyword, code));
        EXPECT_EQ(code, c.code);
    }
    EXPECT_EQ(OP_Action(OP_ACTION_VIEWER_OUTPUT).getKeyword(), nullptr);
    EXPECT_EQ(OP_Action(OP_ACTION_SHAPE_POINTS).getKeyword(), nullptr);
    EXPECT_STREQ(table.getName(43), "");
    int code = 7;
    EXPECT_FALSE(table.findCode("Undo", code));
    EXPECT_EQ(code, 7);

    // Every row that text makes gives an action of its own code.
    for (int i = 0; i < table.getNumEntries(); ++i)
    {
        const MSG_SubTypeTable::Entry &e = table.getEntry(i);
        if (!e.maker)
            continue;
        std::unique_ptr<MSG_Message> msg(e.maker(e.code));
        auto *action = dynamic_cast<OP_Action *>(msg.get());
        ASSERT_NE(action, nullptr) << e.name;
        EXPECT_EQ(action->getType(), e.code);
        EXPECT_TRUE(action->isRequest());
        EXPECT_STREQ(action->getTypeName(), "op_action");
    }
}

TEST_F(Tables, SavingAnActionWithoutKeywordStops)
{
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Action(OP_ACTION_UNKNOWN))),
                 "lib/OP/OP_Action, line [0-9]+ should not have been reached:\n\t"
                 "Attempting to save uninitialized OP Action");
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Action(OP_ACTION_VIEWER_OUTPUT))),
                 "should not have been reachedDon't have 33 in type table");
}
