// Growable nodes: the node's own input notifications reach the three
// per-input operations; other notifications and other nodes' do not.

#include "COP_Growable.h"
#include "COP_TestNodes.h"

#include "MSG_Address.h"
#include "OP_Notify.h"
#include "OP_NotifyInputOutput.h"
#include "OP_Operator.h"

#include <memory>
#include <string>

namespace {

// Records each operation call as "added 2", "changed 0", ...
class TestGrowable : public COP_Growable
{
public:
    TestGrowable(const char *name, OP_Operator *op) : COP_Growable(name, nullptr, op) {}
    bool reloadFromText(const char *) override { return false; }
    // Each call appends to the record, so a notification delivered twice would show as "added
    // 2;added 2;" and fail the comparison.
    void inputAdded(unsigned index) override { calls += "added " + std::to_string(index) + ";"; }
    void inputChanged(unsigned index) override
    {
        calls += "changed " + std::to_string(index) + ";";
    }
    void inputRemoved(unsigned index) override
    {
        calls += "removed " + std::to_string(index) + ";";
    }
    std::string calls;
};

class COPGrowable : public COP_Fixture
{
};

TEST_F(COPGrowable, OwnInputNotificationsReachTheMatchingOperation)
{
    OP_Operator op("grow", "Grow", nullptr, nullptr, "", 1, 9999, 1, 1, 0);
    TestGrowable node("g", &op);
    // Supplies a foreign address; it shares the operator, so only the address tells the two nodes
    // apart.
    TestGrowable other("h", &op);

    struct Case
    {
        int code;
        // Selects whose address the notification carries. The receiver is the same node in every
        // row.
        bool toSelf;
        unsigned index;
        const char *expected;
    };
    // The first three rows must each reach one operation. The next two carry the node's own
    // address with codes that must be ignored, and the last has a matching code with the wrong
    // address.
    const Case cases[] = {
        {OP_NOTIFY_INPUT_ADDED, true, 2, "added 2;"},
        {OP_NOTIFY_INPUT_CHANGED, true, 0, "changed 0;"},
        {OP_NOTIFY_INPUT_REMOVED, true, 5, "removed 5;"},
        {OP_NOTIFY_INPUT_EXPORTED, true, 1, ""},
        {OP_NOTIFY_OUTPUT_ADDED, true, 1, ""},
        {OP_NOTIFY_INPUT_ADDED, false, 3, ""},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.code) + (c.toSelf ? " self" : " other"));
        // Drops the record of the previous row, which would otherwise be compared again.
        node.calls.clear();
        OP_NotifyInputOutput note(MSG_Address(), c.code,
                                  c.toSelf ? node.getAddress() : other.getAddress(), c.index);
        node.handleMessage(&note);
        EXPECT_EQ(node.calls, c.expected);
    }
    // If both addresses were equal, the row with toSelf false would prove nothing.
    EXPECT_NE(node.getAddress(), other.getAddress());
}

} // namespace
