// "dock_action" and "dock_internal_action": texts read through the message
// factory, texts written back, clones, and the internal actions' refusal to
// have a text form.

#include "DOCK_ActionReplace.h"
#include "DOCK_ActionSwap.h"
#include "DOCK_ActionToggle.h"
#include "DOCK_ChildCreator.h"
#include "DOCK_InternalActionXYEdge.h"
#include "DOCK_TestSupport.h"
#include "UT_CharString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Adds one registered creator to the dock fixture, so that the tag "nodepanel" can be parsed into
// a child identifier and written back as a tag.
class DOCKActions : public DOCK_Fixture
{
protected:
    void SetUp() override
    {
        DOCK_Fixture::SetUp();
        // Registered once the base has started the creator list, and removed in TearDown before
        // the base stops it.
        DOCK_ChildCreator::registerCommands(&myNodePanel);
    }
    void TearDown() override
    {
        DOCK_ChildCreator::unregisterCommands(&myNodePanel);
        DOCK_Fixture::TearDown();
    }

    // The identifier (8, 3, 3) is what the replace test expects "nodepanel" to parse into. The
    // null creating function will do because these tests parse and print the tag without making a
    // view.
    DOCK_ChildCreator myNodePanel{"Node Panel", "nodepanel", DOCK_ChildId(8, 3, 3), 0xce000,
                                  nullptr};
};

TEST_F(DOCKActions, TextsLoadOrReport)
{
    struct Case
    {
        const char *text;
        const char *saved;  // null: no message
        const char *report;
    };
    // The argument counts in the reports include the sub-type word: "child_swap 7" has two of its
    // three, and "child_toggle" alone one of its two. Surplus words are dropped, so "child_shutter
    // x y" is saved as "child_shutter". Arguments are written back in braces even if they were
    // read without them. A plain number such as 42 is accepted as an address, while a path that
    // leads to nothing is reported.
    const Case cases[] = {
        {"dock_action", nullptr, "dock_action message: Missing sub type"},
        {"dock_action child_toggle", nullptr,
         "dock_action message: child_toggle needs 2 arguments"},
        {"dock_action child_toggle {nosuch}", nullptr,
         "dock_action message: child_toggle argument child cannot parse 'nosuch' into child "
         "tag"},
        {"dock_action child_flip x", nullptr, "dock_action message: Unknown sub type child_flip"},
        {"dock_action child_shutter x y", "child_shutter", ""},
        {"dock_action child_toggle {nodepanel}", "child_toggle {nodepanel}", ""},
        {"dock_action child_replace nodepanel", "child_replace {nodepanel}", ""},
        {"dock_action child_replace nodepanel 42", "child_replace {nodepanel} {42}", ""},
        {"dock_action child_replace nodepanel /no/such", nullptr,
         "dock_action message: child_replace argument address cannot parse '/no/such' into an "
         "child address"},
        {"dock_action child_swap 7", nullptr,
         "dock_action message: child_swap needs 3 arguments"},
        {"dock_action child_swap 7 9", "child_swap {7} {9}", ""},
        {"dock_action child_swap 7 /none", nullptr,
         "dock_action message: child_swap argument address two cannot parse '/none' into an "
         "child address"},
    };
    for (const Case &c : cases)
    {
        std::string reports;
        std::unique_ptr<MSG_Message> msg = read(c.text, reports);
        // Compared in full and for every case, so a text that loads must also leave the report
        // empty.
        EXPECT_EQ(reports, c.report) << c.text;
        if (!c.saved)
        {
            EXPECT_FALSE(msg) << c.text;
            continue;
        }
        // The message is dereferenced next, so a missing one has to end the test here.
        ASSERT_TRUE(msg) << c.text;
        EXPECT_EQ(UImessageText(*msg), std::string("dock_action ") + c.saved) << c.text;
    }
}

TEST_F(DOCKActions, ReplaceWithSourceRoundTripsAndClones)
{
    std::string reports;
    std::unique_ptr<MSG_Message> msg = read("dock_action child_replace nodepanel", reports);
    auto *replace = dynamic_cast<DOCK_ActionReplace *>(msg.get());
    ASSERT_TRUE(replace) << reports;
    EXPECT_EQ(replace->getChild(), DOCK_ChildId(8, 3, 3));
    // Without a third argument the source stays null; the text form then leaves it out, as the
    // table above shows.
    EXPECT_TRUE(replace->getSource().isNull());

    // clone() returns the base type, so the cast proves that the copy is still a replace action
    // and not a sliced DOCK_Action.
    std::unique_ptr<DOCK_Action> copy(replace->clone());
    auto *clone = dynamic_cast<DOCK_ActionReplace *>(copy.get());
    ASSERT_TRUE(clone);
    // Changing the clone and then looking at the original shows that the two share no source.
    clone->setSource(MSG_Address(1234));
    EXPECT_TRUE(replace->getSource().isNull());
    std::string text = UImessageText(*clone);
    EXPECT_EQ(text, "dock_action child_replace {nodepanel} {1234}");

    // Reading the clone's own text closes the circle: 1234 goes out as {1234} and must come back
    // as the same address.
    std::unique_ptr<MSG_Message> back = read(text, reports);
    auto *again = dynamic_cast<DOCK_ActionReplace *>(back.get());
    ASSERT_TRUE(again) << reports;
    EXPECT_EQ(again->getChild(), DOCK_ChildId(8, 3, 3));
    EXPECT_EQ(again->getSource(), MSG_Address(1234));
}

TEST_F(DOCKActions, ClonesKeepClassAndMembers)
{
    DOCK_ActionSwap swap(MSG_Address(3), DOCK_Action::CHILD_SWAP, MSG_Address(5),
                         MSG_Address(6));
    std::unique_ptr<DOCK_Action> swapCopy(swap.clone());
    auto *s = dynamic_cast<DOCK_ActionSwap *>(swapCopy.get());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getSender(), MSG_Address(3));
    EXPECT_EQ(s->getAddressTwo(), MSG_Address(6));

    // The six arguments are all different, so a member copied into the wrong place would show. The
    // state 0x21 has to survive as left button and Shift down with Ctrl up.
    DOCK_InternalActionXYEdge edge(MSG_Address(4), DOCK_InternalAction::BEGIN_RESIZE, 0x21,
                                   10, 20, 265);
    std::unique_ptr<DOCK_InternalAction> edgeCopy(edge.clone());
    auto *e = dynamic_cast<DOCK_InternalActionXYEdge *>(edgeCopy.get());
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getEdge(), 265);
    EXPECT_EQ(e->getX(), 10);
    EXPECT_TRUE(e->isLeftDown());
    EXPECT_TRUE(e->isShiftDown());
    EXPECT_TRUE(e->isModifierDown());
    EXPECT_FALSE(e->isCtrlDown());
    EXPECT_STREQ(e->getSubTypeKeyword(), "begin_resize");
}

TEST_F(DOCKActions, NoTextFormIsReportedAndTheProgramGoesOn)
{
    DOCK_InternalActionXYEdge edge(MSG_Address(4), DOCK_InternalAction::BEGIN_RESIZE, 0, 1, 2,
                                   257);
    UT_CharString out;
    // The complaint goes to standard output, so it is captured around the call alone. Fetching the
    // text ends the capture, which has to happen before the next capture starts.
    testing::internal::CaptureStdout();
    edge.saveToString(out);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(out.isEmpty());
    // Searched for as a part of the output, so whatever else is printed around it does not matter.
    EXPECT_NE(printed.find("should not have been reached"), std::string::npos) << printed;
    EXPECT_NE(printed.find("DOCK_InternalActionXYEdge: Cannot saveString"), std::string::npos)
        << printed;

    std::string reports;
    testing::internal::CaptureStdout();
    // The type word is known to the factory, so the text gets as far as the action's own loading,
    // which prints the refusal; no message comes back.
    std::unique_ptr<MSG_Message> msg = read("dock_internal_action begin_split", reports);
    printed = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(msg);
    EXPECT_NE(printed.find("DOCK_InternalActionXY: Cannot loadString"), std::string::npos)
        << printed;

    // Actions that were never given a sub-type, or one without a keyword.
    for (int code : {int(DOCK_Action::NO_TYPE), 17})
    {
        // The constructor takes either code without complaint; the trouble shows only on saving.
        DOCK_Action bad(code);
        UT_CharString text;
        testing::internal::CaptureStdout();
        bad.saveToString(text);
        printed = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(text.isEmpty());
        // The two codes fail in different ways: NO_TYPE is reported as uninitialized, while 17 is
        // looked up in the type table and not found. Both leave the text empty.
        EXPECT_NE(printed.find(code == 17 ? "Don't have 17 in type table"
                                          : "Attempting to save uninitialized DOCK Action"),
                  std::string::npos)
            << printed;
    }
}

} // namespace
