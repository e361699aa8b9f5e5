/*
 * Exercises the command manager from registration to running: which commands are accepted, how
 * they are ordered, how modifier bits enter a command's text and what running it does. A message
 * command is expanded, turned into a message and handed to a receiver object that notes what
 * arrived; a system command goes to a shell whose exit status decides the result. The fixture
 * starts the queue before the manager and stops them in the opposite order.
 */
#include "CMD_Manager.h"
#include "MSG_Message.h"
#include "MSG_MessageFactory.h"
#include "MSG_Name.h"
#include "MSG_OwnedInterface.h"
#include "MSG_Queue.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

namespace {

// Notes the type name and sender of each message handed to it, in order of arrival, so a test can
// compare the record before and after a run. Its address comes from myInterface, so it must
// outlive the runs that send to that address.
class Receiver
{
public:
    Receiver() : myInterface(this) {}
    MSG_Message *handleMessage(MSG_Message *msg)
    {
        myTypes.push_back(msg->getTypeName());
        mySenders.push_back(msg->getSender());
        return nullptr;
    }
    std::vector<std::string> myTypes;
    std::vector<MSG_Address> mySenders;
    MSG_OwnedInterface<Receiver> myInterface;
};

class Commands : public ::testing::Test
{
protected:
    // A failed ASSERT leaves SetUp at once; googletest then skips the test body but still calls
    // TearDown, so no test uses mgr when the manager did not start.
    void SetUp() override
    {
        ASSERT_TRUE(MSG_Name::start());
        ASSERT_TRUE(MSG_Queue::start());
        ASSERT_TRUE(CMD_Manager::start());
        mgr = CMD_Manager::get();
    }
    void TearDown() override
    {
        CMD_Manager::stop();
        MSG_Queue::stop();
    }
    // Registers and captures what was printed.
    bool reg(std::string &out, const char *name, const char *context,
             const std::vector<const char *> &items, int interp, const char *text)
    {
        // The capture begins and ends around this one call, so out holds just what this
        // registration printed and an earlier report can't leak into the comparison.
        testing::internal::CaptureStdout();
        bool ok = mgr->registerCommand(name, context, items, interp, text, false);
        out = testing::internal::GetCapturedStdout();
        return ok;
    }

    CMD_Manager *mgr = nullptr;
};

std::string
expanded(const char *text, int bits)
{
    // The command is built directly, so expansion is tested without a manager or a registration.
    CMD_Command c("x", "", CMD_Command::INTERP_MESSAGE, text, false);
    UT_CharString out;
    c.expand(out, bits);
    return out.buffer() ? out.buffer() : "";
}

TEST(CommandExpansion, Table)
{
    struct Case
    {
        const char *text;
        // Modifier bits: 1 is Alt, 2 is Ctrl and 4 is Shift. So 7 has all three down, and 6 is
        // Ctrl with Shift, which makes $CMD_ALT_KEY false.
        int bits;
        const char *result;
    } cases[] = {
        {"ui_action pan left true", 7, "ui_action pan left true"},
        {"a $HOME b", 7, "a $HOME b"},                      // no "$CMD": unchanged
        {"make $CMD_CTRL_KEY $CMD_SHIFT_KEY", 2, "make true false"},
        {"make $CMD_CTRL_KEY $CMD_SHIFT_KEY", 4, "make false true"},
        {"make $CMD_ALT_KEY", 1, "make true"},
        {"make $CMD_ALT_KEY", 6, "make false"},
        {"$CMD_SHIFT_KEY$CMD_SHIFT_KEY", 4, "truetrue"},
        // A "$" that starts no variable stops every later replacement.
        {"cost $5 $CMD_CTRL_KEY $CMD_SHIFT_KEY", 2, "cost $5 $CMD_CTRL_KEY $CMD_SHIFT_KEY"},
        {"$CMD_CTRL_KEY $x $CMD_CTRL_KEY", 2, "true $x $CMD_CTRL_KEY"},
        {"$CMD_UNKNOWN_KEY $CMD_ALT_KEY", 1, "$CMD_UNKNOWN_KEY $CMD_ALT_KEY"},
        // At most four replacements.
        {"$CMD_ALT_KEY $CMD_ALT_KEY $CMD_ALT_KEY $CMD_ALT_KEY $CMD_ALT_KEY", 1,
         "true true true true $CMD_ALT_KEY"},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(expanded(c.text, c.bits), c.result);
    }
}

TEST_F(Commands, RegistrationRulesAndKeyOrder)
{
    std::string out;
    EXPECT_TRUE(reg(out, "Edit Preferences", "Window", {}, 0, "ui_action prefs"));
    EXPECT_EQ(out, "");
    // Context and name together form the key: a second command under the same key is refused with
    // a report, and the first one's text stays in place.
    EXPECT_FALSE(reg(out, "Edit Preferences", "Window", {}, 0, "ui_action other"));
    EXPECT_EQ(out, "A command 'Window/Edit Preferences' already exists...\n");
    EXPECT_STREQ(mgr->findCommand("Window", "Edit Preferences")->getCommandText(),
                 "ui_action prefs");

    // An empty or null name, an empty or null text and INTERP_NONE are all refused with this one
    // report.
    const char *missing = "registerCommand is missing information\n";
    EXPECT_FALSE(reg(out, "", "Window", {}, 0, "x"));
    EXPECT_EQ(out, missing);
    EXPECT_FALSE(reg(out, nullptr, "Window", {}, 0, "x"));
    EXPECT_EQ(out, missing);
    EXPECT_FALSE(reg(out, "A", "Window", {}, 0, ""));
    EXPECT_EQ(out, missing);
    EXPECT_FALSE(reg(out, "A", "Window", {}, 0, nullptr));
    EXPECT_EQ(out, missing);
    EXPECT_FALSE(reg(out, "A", "Window", {}, CMD_Command::INTERP_NONE, "x"));
    EXPECT_EQ(out, missing);

    // Two context items collide when one begins with the other, whichever is longer, and the
    // earlier one stays. Here 'Node View' and 'No' both lose to 'Node', so four items become two,
    // while the registration itself still succeeds.
    EXPECT_TRUE(reg(out, "Blur", "Node Creation", {"Node", "Node View", "Worksheet", "No"},
                    0, "op_action create blur $CMD_CTRL_KEY $CMD_SHIFT_KEY"));
    EXPECT_EQ(out,
              "Command Context items 'Node View' and 'Node' collide - ignoring 'Node View'\n"
              "Command Context items 'No' and 'Node' collide - ignoring 'No'\n");
    CMD_Command *blur = mgr->findCommand("Node Creation", "Blur");
    ASSERT_NE(blur, nullptr);
    EXPECT_EQ(blur->getNumContextItems(), 2);
    EXPECT_STREQ(blur->getContextItem(0), "Node");
    EXPECT_STREQ(blur->getContextItem(1), "Worksheet");
    EXPECT_EQ(blur->getContextItem(2), nullptr);
    EXPECT_TRUE(blur->hasVariables());

    EXPECT_TRUE(mgr->registerCommand("Toggle", nullptr, "Node View", 0, "ui_action toggle", true));
    EXPECT_TRUE(mgr->findCommand("", "Toggle")->isHidden());

    // Key order: no context ("/Toggle") first, then "Node Creation", then "Window".
    ASSERT_EQ(mgr->getNumCommands(), 3);
    // There are three commands because the refused registrations added none. '/' sorts before the
    // letters, which puts '/Toggle' ahead of 'Node Creation/Blur'.
    EXPECT_STREQ(mgr->getCommand(0)->getName(), "Toggle");
    EXPECT_STREQ(mgr->getCommand(1)->getName(), "Blur");
    EXPECT_STREQ(mgr->getCommand(2)->getName(), "Edit Preferences");
    // An index outside 0 to 2 gives null at either end.
    EXPECT_EQ(mgr->getCommand(3), nullptr);
    EXPECT_EQ(mgr->getCommand(-1), nullptr);

    EXPECT_TRUE(mgr->unregisterCommand("Window", "Edit Preferences"));
    EXPECT_FALSE(mgr->unregisterCommand("Window", "Edit Preferences"));
    EXPECT_EQ(mgr->getNumCommands(), 2);
}

// runCommand returns false for a message command whether or not it arrived, so the receiver's
// record is what tells delivery from failure.
TEST_F(Commands, MessageCommandsReportFalseEvenWhenDelivered)
{
    Receiver r;
    ASSERT_TRUE(mgr->registerCommand("Changed", "Test", 0, "undo changed", false));
    ASSERT_TRUE(mgr->registerCommand("Broken", "Test", 0, "undo $CMD_SHIFT_KEY", false));
    const MSG_Address to = r.myInterface.getAddress();

    EXPECT_FALSE(mgr->runCommand(mgr->findCommand("Test", "Changed"), to, 0));
    ASSERT_EQ(r.myTypes, std::vector<std::string>{"undo"});
    EXPECT_EQ(r.mySenders[0], mgr->getAddress());

    // "undo true" is no message: nothing is delivered.
    EXPECT_FALSE(mgr->runCommand(mgr->findCommand("Test", "Broken"), to, 4));
    EXPECT_EQ(r.myTypes.size(), 1u);
    EXPECT_FALSE(mgr->runCommand(nullptr, to, 0));
    EXPECT_FALSE(mgr->execute(CMD_Command::INTERP_MESSAGE, nullptr, to));
    EXPECT_FALSE(mgr->execute(CMD_Command::INTERP_NONE, "undo changed", to));
    EXPECT_EQ(r.myTypes.size(), 1u);
}

namespace {

// A message type whose creator keeps the words it was handed, and where
// they lay.
class Probe : public MSG_Message
{
public:
    const char *getTypeName() const override { return "probe"; }
};

std::vector<std::string> theProbeWords;
MSG_WordList theProbePointers;

MSG_Message *
makeProbe(const MSG_WordList &words)
{
    theProbeWords.assign(words.begin(), words.end());
    theProbePointers = words;
    // The caller takes ownership; the test below holds its probe in a unique_ptr.
    return new Probe;
}

} // namespace

TEST_F(Commands, MessageCommandsAreSplitOnceForEveryModifierState)
{
    ASSERT_TRUE(MSG_MessageFactory::addType("probe", &makeProbe));
    Receiver r;
    const MSG_Address to = r.myInterface.getAddress();
    const char *const texts[] = {
        "probe nudge left false",
        "probe pan $CMD_SHIFT_KEY {a b} \"c d\" $CMD_CTRL_KEY $CMD_ALT_KEY",
        "probe",
    };
    for (const char *text : texts)
    {
        SCOPED_TRACE(text);
        ASSERT_TRUE(mgr->registerCommand(text, "Test", 0, text, false));
        const CMD_Command *command = mgr->findCommand("Test", text);
        ASSERT_NE(command, nullptr);
        // 0 to 7 covers each combination of the three modifier bits.
        for (int bits = 0; bits < 8; ++bits)
        {
            SCOPED_TRACE(bits);
            // What the factory makes of the expanded text is what the
            // command delivers.
            UT_CharString expandedText;
            command->expand(expandedText, bits);
            // Cleared first so that words from the previous round can't pass for this one's.
            theProbeWords.clear();
            std::unique_ptr<MSG_Message> fromText(
                MSG_MessageFactory::createMessage(expandedText.buffer()));
            ASSERT_NE(fromText, nullptr);
            // A copy is needed because runCommand leads to makeProbe again, which overwrites
            // theProbeWords.
            const std::vector<std::string> expected = theProbeWords;

            const size_t before = r.myTypes.size();
            EXPECT_FALSE(mgr->runCommand(command, to, bits));
            ASSERT_EQ(r.myTypes.size(), before + 1);
            EXPECT_EQ(r.myTypes.back(), "probe");
            EXPECT_EQ(r.mySenders.back(), mgr->getAddress());
            EXPECT_EQ(theProbeWords, expected);

            // The words handed over are those split when the command was
            // made, not a new reading of its text.
            EXPECT_EQ(theProbePointers, CMD_Command::wordsOf(command->getParsed(bits)));
        }
    }
    MSG_MessageFactory::removeType("probe");
}

TEST_F(Commands, SystemCommandsRunThroughTheShell)
{
    EXPECT_TRUE(mgr->execute(CMD_Command::INTERP_SYSTEM, "exit 0", MSG_Address()));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mgr->execute(CMD_Command::INTERP_SYSTEM, "exit 3", MSG_Address()));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Unable to spawn system command 'exit 3'\n");

    // With bit 4 the shell runs 'test true = true', which exits 0 and gives true; with no bits it
    // runs 'test false = true', which exits 1 and gives false.
    ASSERT_TRUE(mgr->registerCommand("Check", "Test", 1,
                                     "test $CMD_SHIFT_KEY = true", false));
    CMD_Command *check = mgr->findCommand("Test", "Check");
    EXPECT_TRUE(mgr->runCommand(check, MSG_Address(), 4));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(mgr->runCommand(check, MSG_Address(), 0));
    testing::internal::GetCapturedStdout();
}

TEST_F(Commands, NameAndAddress)
{
    UT_CharString name;
    mgr->getAddress().getName(name);
    EXPECT_STREQ(name.buffer(), "Command Manager");
    MSG_Address a;
    EXPECT_FALSE(a.fromName("Command Manager"));    // not in the name table
    MSG_Address out;
    // An empty path leads to the manager itself; a path with a child name finds nothing.
    EXPECT_TRUE(mgr->findChild({}, out));
    EXPECT_EQ(out, mgr->getAddress());
    EXPECT_FALSE(mgr->findChild({"child"}, out));
}

// The redirect is part of the tested statement, so it happens in the death test's child process
// and leaves this process's output alone.
TEST_F(Commands, ABadInterpreterStopsTheProgram)
{
    // The report goes to standard output; the death test reads standard error.
    EXPECT_DEATH((dup2(2, 1), mgr->execute(7, "x", MSG_Address())),
                 "File lib/CMD/CMD_Manager, line [0-9]+ should not have been reached:\n"
                 "\tBad interpreter type value");
}

} // namespace
