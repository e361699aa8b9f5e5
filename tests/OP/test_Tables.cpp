#include "MSG_SubTypeTable.h"
#include "OP_Action.h"
#include "OP_BlocType.h"
#include "OP_Error.h"
#include "OP_Notify.h"
#include "OP_Query.h"
#include "OP_Return.h"
#include "OP_TestSupport.h"
#include "UT_CharString.h"
#include "UT_ErrorList.h"
#include "UT_ErrorMgr.h"

#include <memory>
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

// The notification, query and answer tables: their sizes, unique codes
// and names, and that every row that text makes gives a message of its own
// family and code.
TEST_F(Tables, NotifyQueryReturnTables)
{
    struct Family
    {
        const MSG_SubTypeTable &table;
        const char *typeName;
        int size;
        int unknown;
        bool request;
        int (*code)(const MSG_Message &);
    } families[] = {
        {OP_Notify::getTable(), "op_notify", 49, 48, false,
         [](const MSG_Message &m) { return dynamic_cast<const OP_Notify &>(m).getType(); }},
        {OP_Query::getTable(), "op_query", 12, 11, true,
         [](const MSG_Message &m) { return dynamic_cast<const OP_Query &>(m).getType(); }},
        {OP_Return::getTable(), "op_return", 8, 7, false,
         [](const MSG_Message &m) { return dynamic_cast<const OP_Return &>(m).getType(); }},
    };
    for (const Family &f : families)
    {
        SCOPED_TRACE(f.typeName);
        ASSERT_EQ(f.table.getNumEntries(), f.size);
        EXPECT_STREQ(f.table.getTypeName(), f.typeName);
        EXPECT_EQ(f.table.getUnknownCode(), f.unknown);
        EXPECT_STREQ(f.table.findName(f.unknown), "unknown");
        std::set<int> codes;
        std::set<std::string> names;
        for (int i = 0; i < f.size; ++i)
        {
            const MSG_SubTypeTable::Entry &e = f.table.getEntry(i);
            codes.insert(e.code);
            names.insert(e.name);
            if (!e.maker)
                continue;
            std::unique_ptr<MSG_Message> msg(e.maker(e.code));
            EXPECT_STREQ(msg->getTypeName(), f.typeName);
            EXPECT_EQ(msg->isRequest(), f.request);
            EXPECT_EQ(f.code(*msg), e.code) << e.name;
        }
        // Codes 0 to the unknown one, each once.
        EXPECT_EQ(int(codes.size()), f.size);
        EXPECT_EQ(int(names.size()), f.size);
        EXPECT_EQ(*codes.rbegin(), f.unknown);
    }
    // Rows without a class: "unknown" everywhere, "addtreenode" for queries.
    EXPECT_EQ(OP_Query::getTable().findEntry("addtreenode")->maker, nullptr);
    EXPECT_EQ(OP_Return::getTable().findEntry("parm_curve")->code, 5);
    EXPECT_STREQ(OP_Notify(OP_NOTIFY_FLAG_CHANGED).getKeyword(), "flag_changed");
    EXPECT_STREQ(OP_Query(40).getKeyword(), "");
    EXPECT_STREQ(OP_Return(OP_RETURN_PARM_ID).getKeyword(), "parm_id");
}

TEST_F(Tables, SavingANotifyQueryOrReturnWithoutKeywordStops)
{
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Notify(OP_NOTIFY_UNKNOWN))),
                 "lib/OP/OP_Notify, line [0-9]+ should not have been reached:\n\t"
                 "Attempting to save uninitialized OP Notify");
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Notify(49))),
                 "should not have been reachedDon't have 49 in type table");
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Query(OP_QUERY_UNKNOWN))),
                 "lib/OP/OP_Query, line [0-9]+ should not have been reached:\n\t"
                 "Attempting to save uninitialized OP Query");
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Return(OP_RETURN_UNKNOWN))),
                 "lib/OP/OP_Return, line [0-9]+ should not have been reached:\n\t"
                 "Attempting to save uninitialized OP Return");
    EXPECT_DEATH((dup2(2, 1), OPmessageText(OP_Return(-1))),
                 "Don't have -1 in type table");
    // No text makes a plain answer; reading one is a consistency failure.
    std::string text = "node_input 3";
    OP_Return plain(OP_RETURN_NODE_INPUT);
    EXPECT_DEATH((dup2(2, 1), plain.loadFromString(OPsplit(text))),
                 "OP_Return::loadString should never be called");
    // A plain query refuses words without stopping.
    OP_Query query(OP_QUERY_CREATE);
    EXPECT_FALSE(query.loadFromString(OPsplit(text)));
}
