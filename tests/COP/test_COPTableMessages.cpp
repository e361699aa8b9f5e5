// The node-type table and the two image node messages.

#include "COP_Action.h"
#include "COP_ActionNode.h"
#include "COP_Query.h"
#include "COP_QuerySelection.h"
#include "COP_Table.h"
#include "COP_TestNodes.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "OP_Creator.h"
#include "OP_Operator.h"

#include <memory>

namespace {

OP_Operator *
defineBlur()
{
    return new OP_Operator("probe", "Probe", nullptr, nullptr, "", 1, 2, 1, 1, 0);
}

// The same name in capitals: the table ignores case, so adding this one hits the entry of the
// lower-case type.
OP_Operator *
defineUpperBlur()
{
    return new OP_Operator("PROBE", "Probe", nullptr, nullptr, "", 1, 1, 1, 1, 0);
}

class COPTableMessages : public COP_Fixture
{
protected:
    // The type name and a space come first whatever the message saves, so one that writes nothing
    // gives "cop_action " with the space at its end.
    std::string text(const MSG_Message &msg)
    {
        UT_CharString out(msg.getTypeName());
        out.append(' ');
        msg.saveToString(out);
        return out.buffer();
    }
    // The caller owns the message; text that the factory refuses gives null, with the reason left
    // in errors().
    std::unique_ptr<MSG_Message> build(const char *words)
    {
        return std::unique_ptr<MSG_Message>(MSG_MessageFactory::createMessage(words));
    }
};

} // namespace

TEST_F(COPTableMessages, TypeTable)
{
    COP_Table *table = COP_Table::get();
    ASSERT_NE(table, nullptr);
    // Before the test adds its own type, the table holds the registered types and no others.
    EXPECT_EQ(table->getNumCreators(), int(COP_Table::getRegistrations().size()));

    auto *blur = new OP_Creator(&COPmakeTestNode<COP_TestFilter>, &defineBlur, nullptr);
    table->add(blur);
    EXPECT_EQ(table->find("PROBE"), blur);
    EXPECT_EQ(table->find("Probe"), blur);
    std::unique_ptr<OP_Node> node(table->createNode("pRoBe", nullptr, "probe1"));
    ASSERT_NE(node, nullptr);
    EXPECT_NE(dynamic_cast<COP_Node *>(node.get()), nullptr);
    EXPECT_EQ(table->createNode("nothing", nullptr, "x"), nullptr);
    EXPECT_EQ(errors(), "Unknown node type 'nothing'");
    // The node goes before its type is replaced, because the table then deletes the creator that
    // made it.
    node.reset();

    // A repeated name replaces the entry; the table deletes the replaced
    // creator (checked under ASan).
    auto *upper = new OP_Creator(&COPmakeTestNode<COP_TestFilter>, &defineUpperBlur, nullptr);
    table->add(upper);
    EXPECT_EQ(table->find("probe"), upper);

    COP_Node::stop();
    // Stopping drops the table, and starting builds a fresh one from the registrations, so the
    // type added by hand is gone afterwards.
    EXPECT_EQ(COP_Table::get(), nullptr);
    ASSERT_TRUE(COP_Node::start());
    EXPECT_EQ(COP_Table::get()->find("probe"), nullptr);
}

TEST_F(COPTableMessages, MessageTexts)
{
    const struct
    {
        const char *text;
        // Unlike node type names, sub types are matched by case, so EXPLODESUBNET is unknown. The
        // two arguments an explode needs include the sub type word itself: one word is too few and
        // three are too many.
        const char *error;
    } refused[] = {
        {"cop_action", "cop_action message: Missing sub type"},
        {"cop_action explode", "cop_action message: Unknown sub type explode"},
        {"cop_action EXPLODESUBNET 2", "cop_action message: Unknown sub type EXPLODESUBNET"},
        {"cop_action explodesubnet", "cop_action message: explodesubnet needs 2 arguments"},
        {"cop_action explodesubnet 2 3", "cop_action message: explodesubnet needs 2 arguments"},
        {"cop_action explodesubnet /no/such/node",
         "cop_action message: explodesubnet argument node address cannot parse "
         "'/no/such/node' into address"},
        {"cop_query", "cop_query message: Missing sub type"},
        {"cop_query createsubnet", "cop_query message: Unknown sub type createsubnet"},
    };
    for (const auto &r : refused)
    {
        EXPECT_EQ(build(r.text), nullptr) << r.text;
        EXPECT_EQ(errors(), r.error) << r.text;
    }

    // An explode request written back: the sub-type and the address.
    COP_TestFilter group("grp", nullptr, nullptr);
    // The address is passed as its number, the same form in which the message writes it back, so
    // the two texts can be compared whole.
    const std::string address = std::to_string(group.getAddress().getValue());
    auto msg = build(("cop_action explodesubnet " + address).c_str());
    ASSERT_NE(msg, nullptr) << errors();
    auto *action = dynamic_cast<COP_ActionNode *>(msg.get());
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->getNode(), group.getAddress());
    EXPECT_STREQ(action->getSubTypeName(), "explodesubnet");
    EXPECT_EQ(text(*msg), "cop_action explodesubnet " + address);

    // A query built in code writes its sub-type.
    OP_Selection selection;
    selection.add(group.getAddress());
    COP_QuerySelection query(MSG_Address(), COP_Query::CREATE_SUBNET, selection);
    EXPECT_TRUE(query.getSelection().contains(group.getAddress()));
    // The selection stays out of the text: a query saves its sub type alone.
    EXPECT_EQ(text(query), "cop_query createsubnet");

    // An uninitialised message is reported and writes nothing.
    COP_Action unset(COP_Action::UNKNOWN);
    // These complaints go to standard output and not to errors(), so the output is captured around
    // the save.
    testing::internal::CaptureStdout();
    EXPECT_EQ(text(unset), "cop_action ");
    EXPECT_NE(testing::internal::GetCapturedStdout().find(
                  "Attempting to save uninitialized COP Action"),
              std::string::npos);
    COP_Query odd(7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(text(odd), "cop_query ");
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Don't have 7 in type table"),
              std::string::npos);
    // A type outside the table still has a name that can be read, the empty string and not null.
    EXPECT_STREQ(odd.getSubTypeName(), "");
}
